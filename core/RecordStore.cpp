/*
 * Loads and saves numbered records, either as checksummed entries in the user defaults or as named
 * data files. All stores share one RecordState, so a scan, a buffer or a name list set through one
 * is seen by the others; a store itself carries only its mode. setDataFileNames has to run before
 * data files can be read, and scanRecords before getNumRecords has anything to count.
 */
#include "core/RecordStore.h"

#include "core/ByteArray.h"
#include "core/Checksum.h"
#include "core/ResourceConnection.h"
#include "core/StreamFunctions.h"
#include "core/UserDefaults.h"

#include <memory>
#include <string>

namespace {

struct RecordState {
    String keyPrefix {"SAVE_"};
    std::vector<int> slotLengths = std::vector<int>(5, 0);
    std::vector<char> recordBuffer;
    std::vector<String> dataFileNames;
    int recordCounter = 0;
};

RecordState& state()
{
    // Built on first use, so it is ready even when called while other static objects are being
    // initialised.
    static RecordState s;
    return s;
}

std::string keyOf(int k)
{
    return state().keyPrefix + std::to_string(k);
}

} // namespace

void RecordStore::forgetScan()
{
    RecordState& s = state();
    s.slotLengths.assign(5, 0);
    s.recordBuffer.clear();
    s.recordCounter = 0;
}

RecordStore* RecordStore::openRecordStore(int mode)
{
    return new RecordStore(mode);
}

void RecordStore::closeRecordStore()
{
    state().recordBuffer.clear();
}

void RecordStore::setDataFileNames(const std::vector<String>& names)
{
    state().dataFileNames.clear();
    for (const String& name : names) {
        state().dataFileNames.emplace_back(name.text);
    }
}

bool RecordStore::scanRecords()
{
    UserDefaults& store = standardUserDefaults();
    std::vector<char> value;
    for (int k = 0; k < 5; ++k) {
        const StoredValue found = store.readData(keyOf(k), value);
        if (found == StoredValue::Missing) {
            return false;
        }
        // An unreadable entry is there, and holds no record.
        state().slotLengths[static_cast<size_t>(k)] =
            found == StoredValue::Found ? static_cast<int>(value.size()) : 0;
    }
    return true;
}

bool RecordStore::hasRecords()
{
    return scanRecords();
}

bool RecordStore::checkRecords()
{
    return scanRecords();
}

int RecordStore::getNumRecords()
{
    int n = 0;
    for (int length : state().slotLengths) {
        n += length > 0 ? 1 : 0;
    }
    return n;
}

int RecordStore::addRecord(int /*size*/)
{
    return state().recordCounter++;
}

ByteArray* RecordStore::getRecord(int k)
{
    RecordState& s = state();
    // Mode 1 turns to the data files only once names have been set; with an empty list it reads
    // the save record like mode 0.
    if (mode == 1 && !s.dataFileNames.empty()) {
        if (k < 0 || static_cast<size_t>(k) >= s.dataFileNames.size()) {
            return nullptr;
        }
        return openResource(3, false, String(dataFileName(k)));
    }
    const std::string key = keyOf(k);
    std::vector<char> stored;
    const StoredValue found = standardUserDefaults().readData(key, stored);
    if (found == StoredValue::Missing) {
        throw String("not find game data = " + key);
    }
    // The size test comes before bytesToLong, which needs 8 bytes. Exactly 8 is allowed and means
    // an empty payload.
    if (found == StoredValue::Unreadable || stored.size() < 8) {
        throw String("IllegalFileException()");
    }
    const long long check = bytesToLong(stored);
    s.recordBuffer.assign(stored.begin() + 8, stored.end());
    if (crc32Of(s.recordBuffer) != check) {
        throw String("IllegalFileException()");
    }
    return new ByteArray(s.recordBuffer);
}

bool RecordStore::setRecord(int k, const std::vector<char>& payload)
{
    // A payload of 100 bytes gives 108 stored ones: the checksum in 0 to 7, the payload from 8.
    // The noted slot lengths are not touched, so getNumRecords reflects the write only after
    // another scan.
    std::vector<char> stored(payload.size() + 8, 0);
    longToBytes(crc32Of(payload), stored);
    arraycopy(payload, 0, stored, 8, static_cast<int>(payload.size()));
    return standardUserDefaults().setData(keyOf(k), stored);
}

std::string RecordStore::dataFileName(int k)
{
    const RecordState& s = state();
    if (k < 0 || static_cast<size_t>(k) >= s.dataFileNames.size()) {
        return std::string();
    }
    std::string name = s.dataFileNames[static_cast<size_t>(k)].text;
    // "map" becomes "map.dat", while "map.dat" stays as it is.
    if (!name.ends_with(".dat")) {
        name += ".dat";
    }
    return name;
}

ByteArray* RecordStore::loadRecord(int mode, int k)
{
    // The unique_ptr deletes the store even when getRecord throws.
    std::unique_ptr<RecordStore> store(openRecordStore(mode));
    ByteArray* bytes = store->getRecord(k);
    store->closeRecordStore();
    return bytes;
}
