/*
 * Pins down how the settings record gets its defaults, is written, read back, refused and
 * replaced. A typical test fills settingsRecord in one AppData, saves it, calls restart() and
 * loads through the next state, so the compared values have passed through the save folder. A load
 * that throws must leave the loading state's record as it was. The carry-over tests add a second
 * layer, in which rows of ints are packed into the record's byte arrays; there the tables must be
 * loaded before loadCarryOver, because their sizes give the number of rows.
 */
#include "GameStateFixture.h"
#include "TableRows.h"

#include "core/RecordStore.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Binary mode keeps the bytes exact on platforms that translate line ends. A file that can't be
// opened yields an empty vector, not an error, so a missing file shows up as a failed comparison.
std::vector<char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream closes on return, so a following fileBytes sees the new
// content.
void writeFile(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

class SettingsRecordTest : public GameStateFixture {
protected:
    // The game state of a new run over the same save folder.
    AppData& restart()
    {
        // The pool is emptied before game() is asked again, so that the new run does not get the
        // state the earlier one filled. The files stay, which is what lets one run read what
        // another saved.
        instancePool.removeAllElements();
        useSaveFolder();
        return game();
    }

    // Tables of 2 car bodies, 1 part, 3 people and 2 sponsors.
    void loadSmallTables(AppData& g)
    {
        g.loadTable(String("carBodies.txt"), tableLines(fullRows("carBodies.txt", 2)));
        g.loadTable(String("parts.txt"), tableLines(fullRows("parts.txt", 1)));
        g.loadTable(String("charas.txt"), tableLines(fullRows("charas.txt", 3)));
        g.loadTable(String("sponsors.txt"), tableLines(idRows("sponsors.txt", {"0", "1"})));
    }
};

TEST_F(SettingsRecordTest, AResetRecordHoldsTheDefaults)
{
    AppData& g = game();
    g.resetSettings();
    const Property& s = g.settingsRecord;
    EXPECT_EQ(s.getCount(0), 0);
    EXPECT_EQ(s.ints, (std::vector<int>{100, 0, 0, 3, 3, 0, -1, -1, -1, -1, 0, 0, 0, -1, 0, 0, -1, 1, 1, 1, 1}));
    EXPECT_EQ(s.longs, (std::vector<long long>{0, 0, 0, 0}));
    const std::vector<std::string> texts = {"記録がありません", "記録がありません", "", "", "", "", "5000", "5000",
        "5000", "5000", ""};
    ASSERT_EQ(s.strings.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(s.strings[i].text, texts[i]) << i;
    }
    EXPECT_EQ(s.byteArrays, std::vector<std::vector<char>>(3));

    EXPECT_EQ(s.toBytes().size(), 280u);
    g.saveSystem();
    // The file is 8 bytes longer than the 280 of the record itself: a header stands before the
    // payload. The damage test further down relies on this offset.
    EXPECT_EQ(fileBytes(saveFolder / "SAVE_0").size(), 288u);
}

TEST_F(SettingsRecordTest, FirstStartFindsNoRecord)
{
    AppData& g = game();
    EXPECT_FALSE(g.loadSystem());
    EXPECT_FALSE(g.loadSystemOrDefaults());
    // A missing record is answered with false, not an exception, and getCount(1) is still 0 after
    // both calls. A damaged record differs: there loadSystemOrDefaults puts the 21 default ints in
    // place.
    EXPECT_EQ(g.settingsRecord.getCount(1), 0);
}

TEST_F(SettingsRecordTest, SettingsAreWrittenAndReadBackByTheRecordStore)
{
    AppData& g = game();
    g.resetSettings();
    g.settingsRecord.ints[3] = 5;
    // Too large for 32 bits, so a long cut to an int on the way would show.
    g.settingsRecord.longs[2] = 123456789012LL;
    g.settingsRecord.strings[3] = String("チーム");
    g.settingsRecord.byteArrays[0] = {1, 0, 1};
    g.saveSystem();
    const std::vector<char> saved = g.settingsRecord.toBytes();

    AppData& next = restart();
    EXPECT_TRUE(next.loadSystem());
    EXPECT_EQ(next.settingsRecord.ints[3], 5);
    EXPECT_EQ(next.settingsRecord.longs[2], 123456789012LL);
    EXPECT_EQ(next.settingsRecord.strings[3].text, "チーム");
    EXPECT_EQ(next.settingsRecord.byteArrays[0], (std::vector<char>{1, 0, 1}));
    EXPECT_EQ(next.settingsRecord.toBytes(), saved);
}

TEST_F(SettingsRecordTest, AnOlderRecordWithFewerValuesKeepsTheLaterDefaults)
{
    Property old(Ary<Property>(), std::vector<int>(18, 1), {9}, {String("x")}, {});
    RecordStore store(0);
    store.setRecord(0, old.toBytes());

    AppData& g = restart();
    ASSERT_TRUE(g.loadSystem());
    // The old record ends at slot 17. Slots 18 to 20 keep their default, which is also 1, hence 21
    // equal values; longs, strings and byte arrays are filled up in the same way.
    EXPECT_EQ(g.settingsRecord.ints, std::vector<int>(21, 1));
    EXPECT_EQ(g.settingsRecord.longs, (std::vector<long long>{9, 0, 0, 0}));
    EXPECT_EQ(g.settingsRecord.strings[0].text, "x");
    EXPECT_EQ(g.settingsRecord.strings[1].text, "記録がありません");
    EXPECT_EQ(g.settingsRecord.byteArrays.size(), 3u);
}

TEST_F(SettingsRecordTest, AnUnreadableRecordIsKeptAsideAndTheDefaultsTakeItsPlace)
{
    const struct {
        const char* damage;
        bool cutShort;
        const char* failure;
    } cases[] = {
        {"a flipped payload byte", false, "IllegalFileException()"},
        {"a payload cut short under a valid header", true, "IllegalFileException()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        AppData& g = restart();
        g.resetSettings();
        g.saveSystem();
        std::vector<char> stored = fileBytes(saveFolder / "SAVE_0");
        if (c.cutShort) {
            // Goes through the store, so the header fits the shortened payload of 240 bytes and
            // the failure has to come from parsing the record.
            RecordStore(0).setRecord(0, std::vector<char>(stored.begin() + 8, stored.end() - 40));
        } else {
            // Byte 20 lies behind the 8 header bytes. Writing the file directly leaves the header
            // as it was for the undamaged payload.
            stored[20] ^= 1;
            writeFile(saveFolder / "SAVE_0", stored);
        }
        const std::vector<char> damaged = fileBytes(saveFolder / "SAVE_0");

        AppData& next = restart();
        // A marker no default has: finding it after the exception proves that the failed load
        // replaced nothing.
        next.settingsRecord.ints = {42};
        try {
            next.loadSystem();
            ADD_FAILURE() << "the damaged record was read";
        } catch (const String& what) {
            EXPECT_EQ(what.text.rfind(c.failure, 0), 0u) << what.text;
        }
        EXPECT_EQ(next.settingsRecord.ints, std::vector<int>{42});

        testing::internal::CaptureStderr();
        EXPECT_FALSE(next.loadSystemOrDefaults());
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 1) << console;
        EXPECT_NE(console.find("SAVE_0-damaged"), std::string::npos) << console;
        EXPECT_EQ(next.settingsRecord.ints.size(), 21u);
        EXPECT_EQ(next.settingsRecord.toBytes().size(), 280u);
        // The copy must hold the damaged bytes themselves, not the defaults. In the second round a
        // copy from the first is already there and has to be overwritten.
        EXPECT_EQ(fileBytes(saveFolder / "SAVE_0-damaged"), damaged);
    }
}

TEST_F(SettingsRecordTest, ARecordWithAValueOutsideItsRangeIsRefused) {
    const struct {
        const char* what;
        size_t slot;
        int value;
        // When set, this edits the record and slot and value are ignored; otherwise value goes
        // into ints at slot.
        std::function<void(Property&)> change = nullptr;
    } cases[] = {
        {"a save stamp of month 12", 6, 1200},
        {"an automatic stamp of week 4", 9, 20304},
        {"a negative stamp other than none", 7, -2},
        {"the last slot 2", 10, 2},
        {"a team colour past the ten", 15, 10},
        {"a showcase colour below 0", 14, -1},
        {"a currency 2", 17, 2},
        {"a pad mode 3", 18, 3},
        {"a rotation 4", 16, 4},
        {"a music level below 0", 3, -1},
        // Texts and amounts as the game writes them.
        {"best money no addition reaches", 0, 0,
         [](Property& p) { p.longs.at(2) = AppData::MONEY_REACH + 1; }},
        {"a best team that is no team name", 0, 0, [](Property& p) { p.strings.at(1) = String("<co=1>"); }},
        {"a summary's team name of 40 letters", 0, 0,
         [](Property& p) { p.strings.at(3) = String(std::string(40, 'x')); }},
        {"a summary's team name that is no UTF-8", 0, 0, [](Property& p) { p.strings.at(4) = String("\xff"); }},
        {"a money text that is no number", 0, 0, [](Property& p) { p.strings.at(6) = String("5,000"); }},
        {"a money text past the reach", 0, 0,
         [](Property& p) { p.strings.at(8) = String("9223372036854775807"); }},
        {"a log longer than the kept 1024 characters", 0, 0,
         [](Property& p) { p.strings.at(10) = String(std::string(1025, 'l')); }},
        {"a log that is no UTF-8", 0, 0, [](Property& p) { p.strings.at(10) = String("\xe3\x81"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppData& g = restart();
        g.resetSettings();
        if (c.change)
            c.change(g.settingsRecord);
        else
            g.settingsRecord.ints.at(c.slot) = c.value;
        // Saving does not check the values, so the file is well formed and the refusal must come
        // from the range checks in loadSystem.
        g.saveSystem();
        AppData& next = restart();
        next.resetSettings();
        const std::vector<char> before = next.settingsRecord.toBytes();
        try {
            next.loadSystem();
            ADD_FAILURE() << "read";
        } catch (const String& what) {
            EXPECT_EQ(what.text, "IllegalFileException()");
        }
        EXPECT_EQ(next.settingsRecord.toBytes(), before);
    }
}

TEST_F(SettingsRecordTest, TheTextsAGameWritesAreTaken) {
    AppData& g = restart();
    g.resetSettings();
    std::vector<String>& texts = g.settingsRecord.strings;
    // A name typed in the entry (with its closing mark), the title's
    // proposal as written and in English, a money text below zero.
    texts.at(0) = String("ﾁｰﾑ ABCDEFGH\x08");
    texts.at(1) = String(AppData::PROPOSED_TEAM_NAME);
    texts.at(2) = String("Koro Koro Racing");
    texts.at(7) = String("-123");
    // The longest log and, below, the largest amount still accepted; one more of either is refused
    // in the test above.
    texts.at(10) = String(std::string(1024, 'l'));
    g.settingsRecord.longs.at(2) = AppData::MONEY_REACH;
    g.saveSystem();
    const std::vector<char> saved = g.settingsRecord.toBytes();
    AppData& next = restart();
    EXPECT_TRUE(next.loadSystem());
    EXPECT_EQ(next.settingsRecord.toBytes(), saved);
}

TEST_F(SettingsRecordTest, CarryOverRowsKeepTheirStoredWidths)
{
    AppData& g = game();
    g.resetSettings();
    loadSmallTables(g);
    g.loadCarryOver();
    EXPECT_EQ(g.carryCars, std::vector<std::vector<int>>(2, std::vector<int>(10, 0)));
    EXPECT_EQ(g.carryParts, std::vector<std::vector<int>>(1, std::vector<int>(8, 0)));
    EXPECT_EQ(g.carryPeople, std::vector<std::vector<int>>(3, std::vector<int>(7, 0)));

    // The first four values of a car take two bytes and the other six take one, 14 in all. Values
    // too wide wrap on reading: 40000 - 65536 = -25536 in the fourth, 300 - 256 = 44 in the sixth,
    // while 300 fits in the second.
    g.carryCars[1] = {1, 300, -2, 40000, 7, 300, -1, 2, 3, 4};
    g.carryParts[0] = {1, 2, 3, 4, 5, -6, 7, 128};
    g.carryPeople[2] = {1, 2, 3, 4, 5, 6, -7};
    g.saveTables();
    // Rows of 14, 13 and 7 bytes, no counts.
    EXPECT_EQ(g.settingsRecord.byteArrays[1].size(), 2u * 14 + 13 + 3 * 7);

    AppData& next = restart();
    ASSERT_TRUE(next.loadSystem());
    loadSmallTables(next);
    next.loadCarryOver();
    EXPECT_EQ(next.carryCars[0], std::vector<int>(10, 0));
    EXPECT_EQ(next.carryCars[1], (std::vector<int>{1, 300, -2, -25536, 7, 44, -1, 2, 3, 4}));
    EXPECT_EQ(next.carryParts[0], (std::vector<int>{1, 2, 3, 4, 5, -6, 7, -128}));
    EXPECT_EQ(next.carryPeople[2], (std::vector<int>{1, 2, 3, 4, 5, 6, -7}));
}

TEST_F(SettingsRecordTest, ARecordFromSmallerTablesIsPaddedNeverCut)
{
    AppData& g = game();
    g.resetSettings();
    loadSmallTables(g);
    // Written when the tables had 1 person, no sponsor and 1 car body.
    g.settingsRecord.byteArrays[0] = {1};
    // One car row, low byte first: 1, 0 is 1 and 5, 0 is 5, up to the fourth value; from 8 on each
    // byte is a value. The second car finds no bytes and reads as zeros.
    g.settingsRecord.byteArrays[1] = {1, 0, 5, 0, 6, 0, 7, 0, 8, 9, 10, 11, 12, 13};
    g.settingsRecord.byteArrays[2] = {};
    g.loadCarryOver();
    // One entry per person here and one per sponsor in array 2, padded with 0 to the 3 and 2 rows
    // loaded.
    EXPECT_EQ(g.settingsRecord.byteArrays[0], (std::vector<char>{1, 0, 0}));
    EXPECT_EQ(g.settingsRecord.byteArrays[2], (std::vector<char>{0, 0}));
    EXPECT_EQ(g.carryCars[0], (std::vector<int>{1, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(g.carryCars[1], std::vector<int>(10, 0));
    EXPECT_EQ(g.carryPeople[2], std::vector<int>(7, 0));

    // From larger tables: nothing is cut.
    g.settingsRecord.byteArrays[0] = {1, 1, 1, 1, 1};
    g.loadCarryOver();
    EXPECT_EQ(g.settingsRecord.byteArrays[0].size(), 5u);
}
