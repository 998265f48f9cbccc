// The executable played headless in English by a script of a few taps and a
// single "answer 20" line, the pad left compact: the answer plays on through
// the game's windows, its contract renewals, its race day and its years.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "core/TempDir.h"

namespace {

// "Start", the empty save row, the new-game window's start row; from frame 22
// on the waiting screens answered every 20 frames. In the room the menu's
// "Garage" (the answers develop a car in its empty bay), and once the car
// is ready, at a quiet moment of the room, the menu's "Race" and "Club
// race" (the answers enter the race shown and play its race day). The taps'
// frames hold for this bundle and seed; the test says which milestone a
// changed season misses.
constexpr const char* kScript = "8 tap 260 310\n"
                                "14 tap 160 260\n"
                                "20 tap 160 295\n"
                                "22 answer 20\n"
                                "400 tap 280 437\n"
                                "406 tap 40 100\n"
                                "3100 tap 280 437\n"
                                "3106 tap 40 69\n"
                                "3112 tap 130 100\n";

TEST(AnsweredRunTest, OneAnswerLinePlaysPastTheRenewalsARaceDayAndTheYearsEnd) {
    ProgramRun program;
    TempDir saves;
    ASSERT_EQ(program.run(saves.path(), "--lang en --seed 7 --trace-room --frames 100000 " + program.script(kScript)),
              0)
        << program.consoleErrors();
    const std::regex step("room ([0-9]+),([0-9]+),([0-9]+),([0-9]+) money=.*");
    std::vector<std::string> faults;
    int lastYear = -1;
    int renewals = 0;
    int stepsAfterRenewal = 0;
    bool raced = false;
    bool backFromTheRace = false;
    for (const std::string& line : program.consoleLines()) {
        std::smatch m;
        if (std::regex_match(line, m, step)) {
            lastYear = std::stoi(m[1]);
            if (renewals > 0) ++stepsAfterRenewal;
        } else if (line.rfind("renewal fee=", 0) == 0) {
            ++renewals;
        } else if (line == "form=3") {
            raced = true;
        } else if (line == "form=2") {
            backFromTheRace = backFromTheRace || raced;
        } else if (line.rfind("notice ", 0) != 0 && line.rfind("form=", 0) != 0 &&
                   !std::regex_match(line, std::regex("system=[0-9]+|load total=[0-9]+ms"))) {
            faults.push_back(line);
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_GE(renewals, 1) << "a contract renewed";
    EXPECT_GT(stepsAfterRenewal, 48 * 200) << "a year of the room after the first renewal";
    EXPECT_TRUE(backFromTheRace) << "a race day, and the room after it";
    EXPECT_GE(lastYear, 1) << "past the first year's end";
}

} // namespace
