#include "game/data/AppData.h"

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/RecordStore.h"
#include "core/StreamFunctions.h"
#include "core/StringUtils.h"
#include "core/UserDefaults.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Settings record: no children, 21 int32 (defaultSettingsInts), 4 int64,
// these 11 texts and 3 byte arrays (people met, carry-over, sponsor levels).
Ary<Property> AppData::defaultSettingsChildren;
std::vector<String> AppData::defaultSettingsStrings = {
    String("記録がありません"), String("記録がありません"), String(""), String(""), String(""), String(""),
    String("5000"), String("5000"), String("5000"), String("5000"), String(""),
};
std::vector<std::vector<char>> AppData::defaultSettingsByteArrays(3);

// Game record: one child (an empty tree), 53 int32, 3 int64, 2 texts and 22
// byte arrays that carry the serialised tables during a save or a load.
Ary<Property> AppData::defaultGameChildren(1);
std::vector<int> AppData::defaultGameInts = {
    // 0-9: year, month, week, tick, race view x and y, story flags, -, event stamp, screen mode
    0, 3, 0, 0, 0, 0, 0, 0, -1, 1,
    // 10-19: race speed, cleared, next figure serial, save version, month count, menu value, garage level,
    // last race result, -, next car serial
    0, 0, 0, AppData::CURRENT_SAVE_VERSION, 0, 1, 0, -1, 0, 0,
    // 20-29: week cycle, -, research data, single and series entry, race entry, the two racing pairs
    0, 0, 30, -1, -1, -1, -1, -1, -1, -1,
    // 30-39: the race day's two racers and their cars, sponsor limit, counter, race research data, league,
    // repair value and level
    -1, -1, -1, -1, 2, 0, 0, 0, 0, 0,
    // 40-49: two room states, -, -, -, menu value, unlock countdowns of check groups 2 to 5
    -1, -1, 0, 0, 0, 0, 0, 0, 0, 0,
    // 50-52: race total, races run, races won
    0, 0, 0,
};
std::vector<long long> AppData::defaultGameLongs = {5000, 0, 0};
std::vector<String> AppData::defaultGameStrings = {String(""), String("")};
std::vector<std::vector<char>> AppData::defaultGameByteArrays(22);

namespace {

// Byte widths of the values of one carry-over row: 1 a byte, 2 a short.
const std::vector<int> carryCarWidths = {1, 2, 2, 2, 2, 1, 1, 1, 1, 1};
const std::vector<int> carryPartWidths = {1, 2, 2, 2, 2, 2, 1, 1};
const std::vector<int> carryPersonWidths = {1, 1, 1, 1, 1, 1, 1};

const int SETTINGS_RECORD = 0;
const int PEOPLE_MET = 0;
const int CARRY_OVER = 1;
const int SPONSOR_LEVELS = 2;
// Where a settings record that cannot be read is kept.
const char* const damagedSettingsKey = "SAVE_0-damaged";

void writeRows(OutputStream* out, const std::vector<std::vector<int>>& rows, const std::vector<int>& widths)
{
    for (const std::vector<int>& row : rows) {
        for (size_t i = 0; i < widths.size(); ++i) {
            if (widths[i] == 1) {
                writeByte(out, row.at(i));
            } else {
                writeShort(out, static_cast<short>(row.at(i)));
            }
        }
    }
}

// Reads rows in their stored widths, sign-extended. Returns false when the
// bytes end first; the values read until then stay.
bool readRows(InputStream* in, std::vector<std::vector<int>>& rows, const std::vector<int>& widths)
{
    for (std::vector<int>& row : rows) {
        for (size_t i = 0; i < widths.size(); ++i) {
            if (in->available() < widths[i]) {
                return false;
            }
            readFully(in, readBuffer, widths[i]);
            row[i] = widths[i] == 1 ? static_cast<signed char>(readBuffer[0]) : bytesToShort(readBuffer);
        }
    }
    return true;
}

// Pads a byte array with zeros up to length; never shortens it.
void padTo(std::vector<char>& bytes, int length)
{
    if (static_cast<int>(bytes.size()) < length) {
        bytes.resize(static_cast<size_t>(length), 0);
    }
}

} // namespace

Property AppData::defaultSettings()
{
    return Property(defaultSettingsChildren, defaultSettingsInts.values, defaultSettingsLongs.values,
        defaultSettingsStrings, defaultSettingsByteArrays);
}

void AppData::resetSettings()
{
    settingsRecord = defaultSettings();
}

bool AppData::saveSystem()
{
    std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
    const bool kept = store->setRecord(SETTINGS_RECORD, settingsRecord.toBytes());
    store->closeRecordStore();
    return kept;
}

bool AppData::loadSystem()
{
    std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
    if (RecordStore::getNumRecords() == 0) {
        // A settings entry that is there but cannot be read (no regular
        // file) is a damaged record, not a first start.
        std::vector<char> entry;
        if (standardUserDefaults().readData("SAVE_0", entry) == StoredValue::Unreadable) {
            throw String("IllegalFileException()");
        }
        return false;
    }
    try {
        // Merged into a fresh default tree, which replaces the settings only
        // once the whole record has been read: a failure leaves them as they
        // were.
        Property loaded = defaultSettings();
        ByteArray* bytes = RecordStore::loadRecord(0, SETTINGS_RECORD);
        try {
            loaded.load(bytes);
        } catch (...) {
            // A payload that does not decode is a damaged record.
            throw String("IllegalFileException()");
        }
        checkLoadedSettings(loaded);
        settingsRecord = loaded;
    } catch (...) {
        store->closeRecordStore();
        throw;
    }
    store->closeRecordStore();
    return true;
}

void AppData::refreshSlotSummaries()
{
    auto summaries = [this] {
        std::vector<std::string> texts;
        for (const String& text : settingsRecord.strings) {
            texts.push_back(text.text);
        }
        return std::pair(settingsRecord.ints, texts);
    };
    const auto before = summaries();
    rebuildSlotSummaries();
    if (summaries() != before) {
        saveSystem();
    }
}

bool AppData::loadSystemOrDefaults()
{
    std::string failure;
    try {
        return loadSystem();
    } catch (const String& what) {
        failure = what.text;
    } catch (const std::string& what) {
        failure = what;
    } catch (const std::exception& what) {
        failure = what.what();
    }
    UserDefaults& store = standardUserDefaults();
    std::vector<char> damaged;
    const bool kept = store.dataForKey("SAVE_0", damaged) && store.setData(damagedSettingsKey, damaged);
    const std::string line = "settings record unreadable (" + failure + ")" +
                             (kept ? std::string(", kept as ") + damagedSettingsKey : std::string()) +
                             "; starting with the default settings and the saved games' summaries\n";
    std::fputs(line.c_str(), stderr);
    resetSettings();
    // No saved game becomes unreachable: the title finds each by its summary.
    rebuildSlotSummaries();
    saveSystem();
    return false;
}

void AppData::saveTables()
{
    ByteArrayOutputStream out;
    writeRows(&out, carryCars, carryCarWidths);
    writeRows(&out, carryParts, carryPartWidths);
    writeRows(&out, carryPeople, carryPersonWidths);
    settingsRecord.byteArrays.at(CARRY_OVER) = out.toByteVector();
    saveSystem();
}

void AppData::loadCarryOver()
{
    carryCars.assign(static_cast<size_t>(carBodies.length), std::vector<int>(carryCarWidths.size(), 0));
    carryParts.assign(static_cast<size_t>(parts.length), std::vector<int>(carryPartWidths.size(), 0));
    carryPeople.assign(static_cast<size_t>(characters.length), std::vector<int>(carryPersonWidths.size(), 0));
    // A record written with smaller tables is padded, so that a table index
    // always has its byte.
    padTo(settingsRecord.byteArrays.at(PEOPLE_MET), characters.length);
    padTo(settingsRecord.byteArrays.at(SPONSOR_LEVELS), sponsors.length);
    const std::vector<char>& stored = settingsRecord.byteArrays.at(CARRY_OVER);
    if (stored.empty()) {
        return;
    }
    // Rows that a record from smaller tables does not reach stay 0.
    ByteArrayInputStream in(stored);
    readRows(&in, carryCars, carryCarWidths) && readRows(&in, carryParts, carryPartWidths) &&
        readRows(&in, carryPeople, carryPersonWidths);
}

Property* AppData::newGameRecord()
{
    return new Property(
        defaultGameChildren, defaultGameInts, defaultGameLongs, defaultGameStrings, defaultGameByteArrays);
}

String AppData::replaceName(const String& text, const String& values)
{
    String filled(fillPlaceholders(text, values));
    if (gameRecord == nullptr) {
        return filled;
    }
    return String(replaceAll(filled, String("<name>"), gameRecord->strings.at(0)));
}
