// RecordStore reads of arbitrary stored values.
#include "FuzzCommon.h"

#include "core/ByteArray.h"
#include "core/Checksum.h"
#include "core/RecordStore.h"
#include "core/StreamFunctions.h"
#include "core/UserDefaults.h"

#include <memory>

namespace {

// Ownership moves to the global defaults; the raw pointer stays usable only while this store
// remains installed.
MemoryUserDefaults* installStore()
{
    auto store = std::make_unique<MemoryUserDefaults>();
    MemoryUserDefaults* raw = store.get();
    setStandardUserDefaults(std::move(store));
    return raw;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryUserDefaults* store = installStore();
    const std::vector<char> bytes = asBytes(data, size);
    // Values left by the previous input would make a result depend on more than the current bytes.
    store->values.clear();
    store->values["SAVE_0"] = bytes;
    // The same payload behind a valid header, so reads get past the check.
    std::vector<char> framed(8, 0);
    longToBytes(crc32Of(bytes), framed);
    framed.insert(framed.end(), bytes.begin(), bytes.end());
    store->values["SAVE_1"] = framed;
    // Slot 0 holds the raw bytes, slot 1 the framed ones, and slot 2 nothing, which covers a
    // missing record.
    for (int k = 0; k < 3; ++k) {
        expectedFailuresOnly([&] {
            std::unique_ptr<ByteArray> record(RecordStore::loadRecord(0, k));
            // The header must be stripped: 5 input bytes are stored as 13 and must come back as 5.
            if (k == 1 && (!record || record->length != static_cast<int>(size))) {
                __builtin_trap();
            }
        });
    }
    (void)RecordStore::hasRecords();
    (void)RecordStore::getNumRecords();
    endFrame();
    return 0;
}
