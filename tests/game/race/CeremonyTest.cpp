// The ceremony: the stand, the podium and its confetti, the fade to the
// season champion's stage, the champion prize, the stage's figures and the
// closing phases back to the room.
#include "ResultsFixture.h"

namespace {

// Plays the ceremony one updateCeremony call per frame and checks the stage, fade, money and phase
// reached after exact frame counts. A test prepares the day with entry or wonSeries, enters
// through podium or setupCeremony, then moves time on with step. A tap is a press followed by a
// step, because the press is only acted on in the next update. The helpers all work on the
// fixture's one day, so the looping tests that need a clean start assign a new RaceDay first.
class CeremonyTest : public ResultsFixture {
  protected:
    // A series of two races whose last one the team has just won, ahead in
    // the standings.
    void wonSeries(int prizeBase) {
        // This has to come first, as the lines below write through day.event.
        entry(3);
        day.event->kind = EntryData::SERIES;
        day.event->prize = prizeBase;
        day.event->races = {{0, 1, 3, 1000, 0}, {0, 2, 3, 1000, 0}};
        // The index counts from zero, so 1 is the last of the two races.
        day.event->raceIndex = 1;
        day.event->startStandings();
        // The rows stand in ranking order and team 0 is the player's, here leading with 30 against
        // 10.
        day.event->standings->teamRows = {{0, 30}, {1, 10}};
        day.standingRows = {{0, 1, 0, 0, 0, 0, 30, 0}};
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            results().updateCeremony();
    }
    // The podium ceremony entered as phase 14 does.
    void podium(int place) {
        // Places count from zero: 0 is the winner, 1 is second place.
        results().podiumPlace = place;
        day.phaseQueue = {RaceResults::PHASE_PODIUM};
        results().nextResultPhase();
    }
    long long money() { return g().gameRecord->longs.at(AppData::MONEY); }
};

TEST_F(CeremonyTest, TheStandRisesThenThePodiumTakesATap) {
    entry(3);
    podium(1);
    EXPECT_EQ(screen().state, 4);
    int frames = 0;
    // The limit of 100 keeps a stand that never finishes from hanging the test; the count below
    // then fails instead.
    while (day.ceremonyStage == RaceResults::STAGE_STAND && frames < 100) {
        step();
        frames += 1;
    }
    EXPECT_EQ(frames, 41);
    EXPECT_EQ(day.standScroll, 0);
    // Second place: no confetti.
    step(100);
    EXPECT_TRUE(day.confetti.empty());
    press();
    step();
    EXPECT_EQ(day.phase, RaceResults::PHASE_RECORDS);
    step();
    EXPECT_EQ(day.phase, RaceResults::PHASE_PAUSE);
    // Six steps of the closing pause, then the room.
    step(5);
    EXPECT_EQ(screen().roomShown, 0);
    step();
    EXPECT_EQ(screen().roomShown, 1);
}

TEST_F(CeremonyTest, AWinnersPodiumScattersConfettiAtFrame80) {
    entry(3);
    podium(0);
    // 41 frames bring the stand up. After 80 more there is still no confetti, and the next one
    // scatters it.
    step(41);
    step(80);
    EXPECT_TRUE(day.confetti.empty());
    step();
    EXPECT_FALSE(day.confetti.empty());
}

TEST_F(CeremonyTest, ConfettiRowsThinOutUpwards) {
    entry(3);
    struct Case {
        int mode;
        size_t flakes;
    };
    // 56 rows of 115 flakes down to 2, and 28 rows of 58 down to 3.
    for (const Case& c : {Case{2, 434}, Case{1, 281}}) {
        SCOPED_TRACE(c.mode);
        results().scatterConfetti(c.mode);
        // The flakes are not cleared between the cases, so a scatter has to replace the old ones:
        // 281 is expected, not 434 + 281.
        EXPECT_EQ(day.confetti.size(), c.flakes);
    }
}

TEST_F(CeremonyTest, FlakesSwingAndFallOffTheScreen) {
    entry(3);
    struct Case {
        int phase;
        int dx;
        int dy;
    };
    // Draws: 0 for the fall (1 pixel) and for the phase step (1).
    for (const Case& c : {Case{10, 1, 1}, Case{15, 1, 1}, Case{35, -1, 1}, Case{28, 0, 0}, Case{1, 0, 0}}) {
        SCOPED_TRACE(c.phase);
        day.confetti = {{100, 50, 4, c.phase}};
        drawValues({0, 0});
        results().moveConfetti();
        ASSERT_EQ(day.confetti.size(), 1u);
        EXPECT_EQ(day.confetti[0][0], 100 + c.dx);
        EXPECT_EQ(day.confetti[0][1], 50 + c.dy);
        // The third value's parity follows the phase after its step: 28 becomes 29 and leaves it
        // even, 35 becomes 36 and makes it odd.
        EXPECT_EQ(day.confetti[0][2] % 2, c.phase + 1 < 30 ? 0 : 1);
    }
    day.confetti = {{100, RaceResults::CONFETTI_FLOOR, 0, 10}};
    results().moveConfetti();
    EXPECT_TRUE(day.confetti.empty());
}

TEST_F(CeremonyTest, WinningTheSeriesFadesToTheChampionsStageAndPaysItsPrize) {
    wonSeries(1234);
    lineUp(1);
    podium(0);
    step(41);
    press();
    step();
    EXPECT_EQ(day.fadeKind, 1);
    // The fade to the champion's stage takes 10 frames, and script 161 has run after 11 more, 21
    // in all.
    step(10);
    EXPECT_EQ(day.fadeKind, 2);
    EXPECT_EQ(day.ceremonyStage, RaceResults::STAGE_CHAMPION);
    EXPECT_EQ(runs(161), 0);
    step(11);
    EXPECT_EQ(runs(161), 1);
    // A tap before the stage's 21st frame does nothing.
    const long long before = money();
    // 19 plain frames and the tapped one make 20, so this tap comes too early; after one more
    // frame the next tap counts.
    step(19);
    press();
    step();
    EXPECT_FALSE(day.ceremonyDone);
    step();
    press();
    step();
    EXPECT_TRUE(day.ceremonyDone);
    EXPECT_EQ(runs(162), 1);
    // The fixture's event scripts pay 100 of their own.
    EXPECT_EQ(money(), before + 1230 + 100);
    // Both hold the prize alone, 1234 rounded down to tens, without the scripts' 100.
    EXPECT_EQ(g().gameRecord->longs.at(2), 1230);
    EXPECT_EQ(g().ledger.at(0).at(0).at(0), 1230);
    step();
    EXPECT_EQ(day.phase, RaceResults::PHASE_RECORDS);
}

TEST_F(CeremonyTest, APodiumAfterTheLastRaceFadesToTheChampionOnlyWhenTheTeamLeads) {
    const struct {
        const char* name;
        std::vector<std::vector<int>> standings;
        bool champion;
    } cases[] = {
        {"leading", {{0, 30}, {1, 10}}, true},
        {"second", {{1, 30}, {0, 10}}, false},
        {"not listed", {{1, 30}, {2, 10}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        day = RaceDay();
        wonSeries(1234);
        day.event->standings->teamRows = c.standings;
        lineUp(1);
        // Taken before the podium so that the check below counts this case's runs alone.
        const int announced = runs(161);
        podium(0);
        step(41);
        press();
        step();
        EXPECT_EQ(day.fadeKind, c.champion ? 1 : 0);
        if (!c.champion) EXPECT_EQ(day.phase, RaceResults::PHASE_RECORDS);
        // The same 21 frames as the full fade, enough for a wrongly started champion's stage to
        // show.
        step(21);
        EXPECT_EQ(day.ceremonyStage == RaceResults::STAGE_CHAMPION, c.champion);
        EXPECT_EQ(runs(161) - announced, c.champion ? 1 : 0);
    }
}

TEST_F(CeremonyTest, EachWonSeriesPaysItsOwnPrizeOnce) {
    long long total = 0;
    for (int base : {1234, 5000}) {
        SCOPED_TRACE(base);
        day = RaceDay();
        wonSeries(base);
        results().setupCeremony();
        step(21);
        press();
        step();
        // The first tap already ends the ceremony; this second one must not pay the prize again.
        press();
        step();
        total += base / 10 * 10;
        // The record outlives each new RaceDay, so the sums add up: 1230, then 1230 + 5000 = 6230.
        EXPECT_EQ(g().gameRecord->longs.at(2), total);
        EXPECT_EQ(g().ledger.at(0).at(0).at(0), total);
        EXPECT_EQ(runs(162), 1);
    }
}

TEST_F(CeremonyTest, TheStageShowsTheTeamsDriversAndMembers) {
    entry(3);
    struct Case {
        std::vector<int> drivers;
        std::vector<std::array<int, 3>> front;
    };
    // A figure is an id, its place and its row, 0 for drivers and 1 for members. One driver stands
    // at place 1, two at 0 and 2, and with none the id is -1.
    const Case cases[] = {
        {{5}, {{5, 1, 0}}},
        {{}, {{-1, 1, 0}}},
        {{5, 6}, {{5, 0, 0}, {6, 2, 0}}},
    };
    for (const Case& c : cases) {
        // At least one group is needed even without drivers, since group 0 holds the members.
        addGroups(std::max<int>(1, static_cast<int>(c.drivers.size())));
        for (size_t i = 0; i < c.drivers.size(); ++i)
            g().groups.get(static_cast<int>(i))->driverId = c.drivers[i];
        g().groups.get(0)->members.addElement(new Integer(8));
        g().groups.get(0)->members.addElement(new Integer(9));
        results().setupCeremony();
        std::vector<std::array<int, 3>> expected = c.front;
        expected.push_back({8, 1, 1});
        expected.push_back({9, 2, 1});
        EXPECT_EQ(results().ceremonyFigures, expected);
    }
}

TEST_F(CeremonyTest, ACeremonyOnlyDayWithoutCarsRunsItsCeremony) {
    wonSeries(1000);
    // Cleared so that the 4 below can only come from setupCeremony.
    screen().state = 0;
    results().setupCeremony();
    EXPECT_EQ(screen().state, 4);
    EXPECT_EQ(day.ceremonyStage, RaceResults::STAGE_CHAMPION);
    EXPECT_EQ(screen().blackedOut, 1);
    step(21);
    press();
    step();
    EXPECT_TRUE(day.ceremonyDone);
    // One frame to the records, one to the pause and six of the pause make 8.
    step(8);
    EXPECT_EQ(screen().roomShown, 1);
    // No race was run: the last result is not written.
    EXPECT_EQ(g().gameRecord->ints.at(GameInt::LAST_RACE_RESULT), -1);
}

} // namespace
