// The executable played by taps from a new game to the ending of its last
// year, its score sheet, and a second new game that carries records over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ProgramRun.h"
#include "SavedRecords.h"
#include "core/ByteArray.h"
#include "core/Property.h"
#include "core/RecordStore.h"
#include "core/UserDefaults.h"
#include "game/data/AppData.h"
#include "game/data/CarData.h"
#include "game/data/GameInt.h"
#include "game/data/PartsData.h"
#include "game/data/SponsorData.h"
#include "game/data/TeamData.h"
#include "game/screens/RoomForm.h"
#include "game/screens/TitleFixture.h"

namespace {

// The save record of slot 0.
constexpr int kSlot0Record = 1;

// A new game in slot 0 through the new-game window: "スタート", the empty save
// row; the name row opens the text entry, whose field is emptied (the
// entry's delete key: nothing reaches the game) and given the name, "決定"; the colour row, its right arrow
// (blue); the start row. The opening's windows answered, then the room's "セーブ" and the saving box's
// "了解".
std::string newGameScript() {
    std::string script = "8 tap 260 310\n14 tap 160 260\n20 tap 190 201\n";
    for (int i = 0; i < 11; ++i)
        script += std::to_string(26 + 2 * i) + " key press backspace\n";
    return script + "50 text \"ピットウォール\"\n"
                    "52 tap 80 180\n"
                    "58 tap 195 250\n"
                    "62 tap 241 242\n"
                    "68 tap 160 295\n"
                    "70 answer 3\n"
                    "140 answer 0\n"
                    "146 tap 40 437\n"
                    "152 tap 160 269\n";
}

// The settings' byte array of the best sponsor levels.
constexpr size_t kSponsorLevels = 2;
// The body of the second car in the bundle's table ("ツアラー").
constexpr int kTourer = 1;

// "続きから" on slot 0, the windows answered every 20 frames through the
// ending, the score sheet and its talks, the carry-over list (closed by its
// "戻る") and its last talk. The room menu's "ｼｽﾃﾑ", "ﾀｲﾄﾙへ", "はい";
// "スタート", ▶ and slot 2's empty row:
// the new-game window with the carry-over rows. The body row (its value
// touched twice: the cursor, then the picker), ▶ to the second body and
// "設定する"; the part row, the part in its list touched twice; the start row
// touched twice; the opening's windows answered, "セーブ" and "了解".
constexpr const char* kEndingThenSecondGame = "8 tap 260 310\n14 tap 160 260\n20 tap 230 265\n"
                                              "28 answer 20\n760 answer 0\n"
                                              "770 tap 280 437\n780 tap 40 192\n"
                                              "790 tap 160 315\n800 tap 113 269\n"
                                              "820 tap 260 310\n830 tap 275 129\n840 tap 160 260\n"
                                              "850 tap 215 267\n856 tap 215 267\n"
                                              "870 tap 274 103\n880 tap 160 328\n"
                                              "890 tap 225 292\n896 tap 225 292\n"
                                              "930 tap 160 165\n936 tap 160 165\n"
                                              "950 tap 160 318\n956 tap 160 318\n"
                                              "958 answer 3\n1040 answer 0\n"
                                              "1046 tap 40 437\n1052 tap 160 269\n";

class FinishedGameRunTest : public TitleFixture {
  protected:
    int play(const std::string& script, int frames) {
        const std::string shots = ProgramRun::keptFrames("frame" + std::to_string(++runs) + "-");
        return program.run(saveFolder.string(), "--lang ja --seed 11 --frames " + std::to_string(frames) +
                                                    shots + " " + program.script(script));
    }

    ProgramRun program;
    int runs = 0;
};

TEST_F(FinishedGameRunTest, ANewGamePlayedToItsEndingThenASecondOneCarriesItsRecordsOver) {
    ASSERT_EQ(play(newGameScript(), 170), 0) << program.consoleErrors();
    EXPECT_EQ(program.consoleErrors(), "");
    // The team has developed a part and improved it once, and its first
    // sponsor has grown: the game loaded here, changed, saved again.
    useSaveFolder();
    startAtTitle();
    data()->loadGame(0, false);
    EXPECT_EQ(data()->teams.get(TeamData::PLAYER)->colour, 1) << "blue, by the colour row's arrow";
    PartsData* part = data()->parts.get(0);
    part->setState(PartsData::STATE_OWNED);
    part->upgradeLevel = 1;
    part->expLevel = 1;
    data()->sponsors.get(0)->maxLevel = 15;
    data()->sponsors.get(0)->level = 14;
    data()->saveGame(false);
    // Then the last weeks of the final year, at two room steps a frame.
    savedrecords::editRecord(kSlot0Record, [](Property& game) {
        // Typed text keeps its marker byte: it is never translated.
        EXPECT_EQ(game.strings.at(0).text, "ピットウォール\b");
        game.ints.at(GameInt::YEAR) = 13;
        game.ints.at(GameInt::MONTH) = 2;
        game.ints.at(GameInt::WEEK) = 2;
        game.ints.at(GameInt::TICK) = 0;
        game.ints.at(GameInt::RACE_SPEED) = 1;
    });

    ASSERT_EQ(play(kEndingThenSecondGame, 1070), 0) << program.consoleErrors();
    EXPECT_EQ(program.consoleErrors(), "");

    // The settings: the game played to its end, its score the best, the
    // carry-over records of the finished game.
    ASSERT_TRUE(data()->loadSystem());
    data()->loadCarryOver();
    const Property& settings = data()->settingsRecord;
    EXPECT_EQ(settings.ints.at(RoomForm::SETTINGS_CLEARED), 1);
    EXPECT_GT(data()->getBestScore(), 0);
    EXPECT_EQ(static_cast<int>(settings.byteArrays.at(kSponsorLevels).at(0)), 14);
    const std::vector<int>& body = data()->carryCars.at(kTourer);
    ASSERT_GE(body.size(), 10u);
    EXPECT_EQ(body[0], 1) << "the body recorded";
    const std::vector<int>& recordedPart = data()->carryParts.at(0);
    ASSERT_GE(recordedPart.size(), 8u);
    EXPECT_EQ(std::vector<int>({recordedPart[0], recordedPart[6], recordedPart[7]}),
              (std::vector<int>{1, 1, 1}))
        << "the part recorded with its levels";
    EXPECT_NE(settings.ints.at(7), -1) << "the second game listed in slot 2";
    EXPECT_EQ(settings.ints.at(17), 0) << "yen on a Japanese device";
    EXPECT_EQ(settings.ints.at(20), 0) << "km/h";

    // The second game started with what was carried over.
    data()->loadGame(1, false);
    SponsorData* sponsor = data()->sponsors.get(0);
    EXPECT_EQ(sponsor->level, 14);
    EXPECT_EQ(sponsor->maxLevel, 15);
    CarData* tourer = data()->carBodies.get(kTourer);
    EXPECT_EQ(tourer->state, 1);
    EXPECT_EQ(std::vector<int>(tourer->params.begin(), tourer->params.begin() + 4),
              std::vector<int>(body.begin() + 1, body.begin() + 5));
    PartsData* carried = data()->parts.get(0);
    EXPECT_EQ(carried->state, PartsData::STATE_OWNED);
    EXPECT_EQ(carried->upgradeLevel, 1);
    EXPECT_EQ(carried->expLevel, 1);
    EXPECT_GE(data()->eventRunCounts.at(213), 1) << "the carry-over event marked";

    // The second game's save as recorded.
    std::unique_ptr<ByteArray> saved(RecordStore::loadRecord(0, kSlot0Record + 1));
    ASSERT_NE(saved, nullptr);
    savedrecords::expectMatchesReference(std::vector<char>(saved->data, saved->data + saved->length), "second-game");
}

} // namespace
