// The stream readers driven by the input: the first byte picks the reads,
// the rest is the stream.
#include "FuzzCommon.h"

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/DataInputStream.h"
#include "core/StreamFunctions.h"
#include "core/StringUtils.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const unsigned plan = data[0];
    // A one-byte input leaves an empty stream, so the loop is skipped and only readAllBytes at the
    // end meets it.
    const std::vector<char> bytes = asBytes(data + 1, size - 1);
    expectedFailuresOnly([&] {
        ByteArrayInputStream in(bytes);
        // Wraps the same stream object, so case 5 draws on the bytes the other cases read from.
        DataInputStream wrapped(&in);
        // The plan byte gives a repeatable mix of at most sixteen reads: a plan of 0 takes steps
        // 0, 1, 6, 31 and 156, thus cases 0, 1, 6, 4 and 3. A read that throws ends the whole
        // sequence.
        for (unsigned step = plan, n = 0; n < 16 && in.available() > 0; ++n, step = step * 5 + 1) {
            switch (step % 9) {
            case 0:
                (void)bytesToInt(readFully(&in, readBuffer, 4));
                break;
            case 1:
                (void)bytesToLong(readFully(&in, readBuffer, 8));
                break;
            case 2:
                (void)readString(&in);
                break;
            case 3:
                (void)readByteBlock(&in, true);
                break;
            case 4:
                delete readByteArrayBlock(&in, true);
                break;
            case 5:
                (void)wrapped.readShort();
                break;
            case 6:
                (void)readBytes(&in, bytesToShort(readFully(&in, readBuffer, 2)));
                break;
            case 7:
                (void)readLines(&in, (step & 16) != 0);
                break;
            default:
                (void)readAll(&in);
                break;
            }
        }
        // Takes what the loop left, which may be nothing.
        delete readAllBytes(&in);
    });
    endFrame();
    return 0;
}
