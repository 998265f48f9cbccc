// JarInflater over arbitrary pack bytes: the index, then every entry by name
// and by index.
#include "FuzzCommon.h"

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/JarInflater.h"
#include "core/StreamFunctions.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A pack whose index cannot be read ends here, before any entry is tried.
    expectedFailuresOnly([&] {
        JarInflater pack(new ByteArray(asBytes(data, size)));
        const std::vector<String> names = pack.names;
        for (size_t i = 0; i < names.size() && i < 64; ++i) {
            // Each read has its own wrapper, so an entry that fails one way is still tried the
            // other ways.
            expectedFailuresOnly([&] {
                if (ByteArrayInputStream* in = pack.getInputStream(names[i], -1)) {
                    (void)readAll(in);
                }
            });
            expectedFailuresOnly([&] {
                if (ByteArrayInputStream* in = pack.getInputStream(names[i], static_cast<int>(i))) {
                    (void)readAll(in);
                }
            });
            // The caller owns the returned bytes, and deleting null is harmless.
            expectedFailuresOnly([&] { delete pack.getBytes(names[i]); });
            expectedFailuresOnly([&] { (void)readLines(&pack, names[i], false); });
            expectedFailuresOnly([&] { (void)pack.getEntryInfo(names[i]); });
            (void)pack.exists(names[i]);
        }
        pack.close();
    });
    // Outside the wrapper, so refused packs are cleaned up too and statics do not pile up from one
    // input to the next.
    endFrame();
    return 0;
}
