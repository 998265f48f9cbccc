// Property::load over arbitrary bytes, into an empty tree and into a template.
#include "FuzzCommon.h"

#include "core/ByteArray.h"
#include "core/Property.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes = asBytes(data, size);
    expectedFailuresOnly([&] {
        Property empty;
        empty.load(new ByteArray(bytes));
        Property back;
        back.load(new ByteArray(empty.toBytes())); // what was read writes and reads again
    });
    expectedFailuresOnly([&] {
        Property shaped;
        shaped.ints = {1, 2, 3};
        shaped.longs = {4};
        shaped.strings = {String("a"), String("b")};
        shaped.byteArrays = {{1, 2}};
        shaped.children = Ary<Property>(2);
        shaped.children.set(0, new Property(&shaped));
        shaped.load(new ByteArray(bytes));
        (void)shaped.toBytes();
    });
    endFrame();
    return 0;
}
