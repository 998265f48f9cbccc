// A new game played through one simulated year in the room, frame by frame
// on the game's own frame loop, headless.
#include <string>
#include <vector>

#include "RoomFixture.h"

namespace {

class RoomYearTest : public RoomTest {
  protected:
    long long monthBalance() { return g().ledgerBalance(0); }
    int stamp() { return date(0) * 10000 + date(1) * 100 + date(2); }
};

TEST_F(RoomYearTest, ANewGameRunsAYearInTheRoom) {
    g().characters.get(2)->fee = 40; // the mechanic's salary
    // The windows are answered by keys: only the frames that show or close a
    // form paint, as in a headless run of the executable.
    paintFrames(FormManager::Painting::kStackChanges);
    showRoom();
    consoleLines.clear();
    const int startStamp = stamp();
    int steps = 0;
    int weeks = 0;
    int paydays = 0;
    while (stamp() < startStamp + 10000) {
        // The windows that a week's rules open are answered as a player
        // would, select every 20 frames; waits run out by themselves.
        for (int waited = 1; top() != room; ++waited) {
            auto* screen = dynamic_cast<SubForm*>(top());
            ASSERT_NE(screen, nullptr);
            ASSERT_LT(waited, 2000) << "mode " << screen->mode << " waits for ever";
            if (waited % 20 == 0) canvas()->tapKey(KeyState::kSelect);
            const int week = stamp();
            const int tick = date(3);
            frame();
            // The frame that closes a window (the half-year payment, answered)
            // may run the room's next step in it, within the week.
            if (top() == room && date(3) != tick) {
                ASSERT_EQ(stamp(), week) << "step " << steps;
                ASSERT_EQ((date(3) - tick) % 432, 0) << "step " << steps;
                steps += (date(3) - tick) / 432;
            }
        }
        const int week = stamp();
        const int tick = date(3);
        const long long money = cash();
        const long long balance = monthBalance();
        frame();
        if (top() != room && stamp() == week && date(3) == tick) continue; // a screen took the frame
        // One step a frame; a sub-screen that closes at once may let the
        // room run a second update in its frame.
        const int advanced = (date(3) - tick + 86400) % 86400;
        ASSERT_EQ(advanced % 432, 0) << "step " << steps;
        ASSERT_GE(advanced, 432);
        steps += advanced / 432;
        if (stamp() != week) {
            ++weeks;
            EXPECT_EQ(g().settingsRecord.ints.at(9), week) << "the autosave holds the week just completed";
        }
        if (date(1) != week / 100 % 100) {
            EXPECT_EQ(cash(), money) << "no money moves at a month change";
        } else if (cash() != money) {
            EXPECT_EQ(cash() - money, monthBalance() - balance) << "money moves only through the ledgers";
            ++paydays;
        }
    }
    EXPECT_EQ(weeks, 48);
    EXPECT_EQ(steps, 48 * 200);
    EXPECT_EQ(paydays, 12);
    EXPECT_EQ(date(0), 1);
    EXPECT_EQ(date(1), 3);
    // The painted notices' texts are echoed by the text layout; anything
    // else on the console is a fault.
    std::vector<std::string> faults;
    for (const std::string& line : consoleLines)
        if (line.find("<co=") == std::string::npos) faults.push_back(line);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

} // namespace
