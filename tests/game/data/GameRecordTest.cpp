/*
 * Checks the game record, a Property made of int, long, string, byte-array and child slots. One
 * test fixes what a fresh record holds, one sends a changed record through toBytes, the record
 * store and load, and one shows how replaceName draws on the record's first string. Records from
 * newGameRecord belong to the caller, so the first two tests hold them in a unique_ptr.
 */
#include "GameStateFixture.h"

#include "core/RecordStore.h"

#include <memory>

using GameRecordTest = GameStateFixture;

TEST_F(GameRecordTest, AFreshRecordStartsInAprilOfYearZero)
{
    std::unique_ptr<Property> r(AppData::newGameRecord());
    ASSERT_EQ(r->ints.size(), 53u);
    const struct {
        int slot;
        int value;
    } ints[] = {{0, 0}, {1, 3}, {2, 0}, {3, 0}, {8, -1}, {9, 1}, {13, AppData::CURRENT_SAVE_VERSION}, {15, 1}, {16, 0}, {17, -1}, {22, 30},
        {23, -1}, {29, -1}, {33, -1}, {34, 2}, {40, -1}, {41, -1}, {52, 0}};
    for (const auto& c : ints) {
        EXPECT_EQ(r->ints[static_cast<size_t>(c.slot)], c.value) << c.slot;
    }
    EXPECT_EQ(r->longs, (std::vector<long long>{5000, 0, 0}));
    ASSERT_EQ(r->strings.size(), 2u);
    EXPECT_EQ(r->strings[0].text, "");
    EXPECT_EQ(r->byteArrays, std::vector<std::vector<char>>(22));
    ASSERT_EQ(r->children.length, 1);
    ASSERT_NE(r->children.get(0), nullptr);
    EXPECT_EQ(r->children.get(0)->toBytes().size(), 44u);
}

TEST_F(GameRecordTest, AGameRecordIsWrittenAndReadBackByTheRecordStore)
{
    std::unique_ptr<Property> played(AppData::newGameRecord());
    played->ints[0] = 3;
    played->ints[1] = 11;
    played->longs[0] = -12345;
    played->strings[0] = String("ﾁｰﾑ");
    played->byteArrays[3] = {1, 2, 3};
    played->children.get(0)->ints = {4, 0, 2};
    RecordStore(0).setRecord(1, played->toBytes());

    // The load below goes through a store object that did not exist when the record was set, so
    // setRecord must already have reached the folder.
    useSaveFolder();
    std::unique_ptr<Property> loaded(AppData::newGameRecord());
    loaded->load(RecordStore::loadRecord(0, 1));
    EXPECT_EQ(loaded->ints[1], 11);
    EXPECT_EQ(loaded->longs[0], -12345);
    EXPECT_EQ(loaded->strings[0].text, "ﾁｰﾑ");
    EXPECT_EQ(loaded->children.get(0)->ints, (std::vector<int>{4, 0, 2}));
    // Comparing the bytes also covers the slots not checked one by one.
    EXPECT_EQ(loaded->toBytes(), played->toBytes());
}

TEST_F(GameRecordTest, ReplaceNamePutsInTheTeamNameAndTheValues)
{
    AppData& g = gameInProgress();
    EXPECT_EQ(g.replaceName(String("<name>?"), String("")).text, "?");
    g.gameRecord->strings[0] = String("ﾎﾟﾁ");
    // Values are split at runs of blanks and tabs, so " 2 \t13" gives <0> = 2 and <1> = 13; a
    // placeholder without a value stays in the text.
    const struct {
        const char* text;
        const char* values;
        const char* result;
    } cases[] = {
        {"<name>と<0>、<name>", "3", "ﾎﾟﾁと3、ﾎﾟﾁ"},
        {"<0>位 <1>点", " 2 \t13", "2位 13点"},
        {"plain text", "x", "plain text"},
        {"<1> stays", "a", "<1> stays"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g.replaceName(String(c.text), String(c.values)).text, c.result) << c.text;
    }
}
