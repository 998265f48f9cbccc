// The pictures that follow the race on the built bundle: the result panel
// (its size, its opening, which pages wait for a tap, the record mark) and
// the ceremony (the podium revealed place by place, its caption), and the
// committed pictures of the panel, the podium and the race in landscape.
// PITWALL_UPDATE_GOLDEN=1 writes the pictures anew; a failing run leaves
// NAME-actual.png in the build folder's tests/game/screens/golden.
#include "RaceFixture.h"

#include <algorithm>

#include "game/data/CircuitData.h"
#include "game/data/SponsorData.h"

namespace {

using namespace racefixture;

// The panel's innermost fill and the colour of its column headers' outline.
constexpr int kPanelFill = 0x336699;

class RaceResultPaintTest : public RaceFixture {
  protected:
    void TearDown() override {
        setClock({});
        facts->setOrientation(0);
        RaceFixture::TearDown();
    }
    // The rookie cup (four cars) on a fixed clock, loaded.
    void loadCup() {
        setClock([] { return 1234567890LL; });
        lineUp(1);
        raceDayOf(kRookieCup);
        showRace();
    }
    // The race run a while and ended by hand: state 3, the result rows and
    // the podium set, the result phases queued.
    void finishByHand(int steps = 200) {
        RaceForm* r = race();
        startByHand();
        r->setState(RaceForm::RACING);
        for (int i = 0; i < steps; ++i)
            r->update();
        r->setState(RaceForm::RACING);
        r->stepRace(true);
        ASSERT_EQ(r->state, RaceForm::RESULTS);
    }
    // The panel's page: phase at frame, nothing queued after it.
    void showPage(int phase, int phaseFrame) {
        RaceForm* r = race();
        r->day.phaseQueue.clear();
        r->day.phase = phase;
        r->day.phaseFrame = phaseFrame;
    }
    // The height of the panel the last paint drew (its inner fill is 6
    // less); 0 without one.
    static int panelHeight() {
        const auto fills = fillsOf(kPanelFill);
        return fills.empty() ? 0 : fills.back()[3] + 6;
    }
    static bool drew(const std::vector<std::string>& texts, const String& text) {
        return std::find(texts.begin(), texts.end(), text.text) != texts.end();
    }
    // The frame of a turned device: the host's width both ways (the
    // layout of the surfaces in landscape), the rest stays black.
    static platform::RgbaImage landscapeFrame() {
        return enginetest::cropFrame(enginetest::readFrame(), 320, 320);
    }
    // The trophies the last paint drew.
    static int trophies() { return static_cast<int>(quadsOf("trophies.png").size()); }
};

TEST_F(RaceResultPaintTest, ThePanelIsSizedByItsRowsAndCentredInTheDesignArea) {
    struct Case {
        int rows, height, top;
    };
    for (const Case& c : {Case{10, 216, 12}, Case{8, 184, 28}, Case{4, 120, 60}}) {
        EXPECT_EQ(RaceForm::resultPanelHeight(c.rows), c.height) << c.rows;
        EXPECT_EQ(RaceForm::resultPanelTop(c.rows), c.top) << c.rows;
    }
}

TEST_F(RaceResultPaintTest, ThePanelOpensRowByRowAndItsHeadersComeLast) {
    loadCup();
    RaceForm* r = race();
    const String header = MyFormBase::localize(String("出場者"));
    struct Case {
        int frame, height;
        bool header;
    };
    const int full = RaceForm::resultPanelHeight(r->day.tableRows);
    for (const Case& c : {Case{10, 30, false}, Case{11, 40, false}, Case{32, std::min(250, full), false},
                          Case{33, std::min(260, full), true}}) {
        showPage(RaceResults::PHASE_PANEL, c.frame);
        paintRace();
        EXPECT_EQ(panelHeight(), c.height) << "frame " << c.frame;
        EXPECT_EQ(drew(textsDrawn(), header), c.header) << "frame " << c.frame;
        EXPECT_TRUE(r->panelShown);
    }
    // Pages without the panel leave the race form's layer see-through.
    for (int phase : {0, 1, 2, 12, 13, 18}) {
        showPage(phase, 50);
        paintRace();
        EXPECT_EQ(panelHeight(), 0) << "phase " << phase;
        EXPECT_FALSE(r->panelShown) << "phase " << phase;
    }
}

TEST_F(RaceResultPaintTest, TheArrowBlinksOnlyOnPagesThatWaitForATap) {
    loadCup();
    ASSERT_NO_FATAL_FAILURE(finishByHand());
    RaceForm* r = race();
    struct Case {
        int phase, frame;
        bool arrow;
    };
    r->results.sponsorGains = {0};
    r->results.expGains = {3};
    r->results.levelUps.emplace();
    for (const Case& c :
         {Case{3, 50, false}, Case{4, 50, false}, Case{5, 0, true}, Case{6, 10, false}, Case{6, 11, true},
          Case{7, 0, true}, Case{8, 200, false}, Case{10, 0, true}, Case{11, 0, false}}) {
        showPage(c.phase, c.frame);
        EXPECT_EQ(r->resultArrowShown(), c.arrow) << "phase " << c.phase << " frame " << c.frame;
    }
    showPage(RaceResults::PHASE_SPONSORS, 0);
    r->results.sponsorGains = {4};
    EXPECT_FALSE(r->resultArrowShown()) << "a gain still counting";
    showPage(RaceResults::PHASE_STANDINGS, 100);
    r->day.standingsTable = r->day.standingRows;
    EXPECT_TRUE(r->resultArrowShown());
    r->day.standingsTable.pop_back();
    EXPECT_FALSE(r->resultArrowShown()) << "rows still to come";

    // It blinks: drawn for 8 of every 16 frames.
    showPage(RaceResults::PHASE_PRIZE, 0);
    r->stateFrame = 7;
    paintRace();
    EXPECT_EQ(quadsOf("arrows.png").size(), 1u);
    r->stateFrame = 8;
    paintRace();
    EXPECT_TRUE(quadsOf("arrows.png").empty());
}

TEST_F(RaceResultPaintTest, OnlyTheTeamsFirstTimeUnderTheRecordIsMarked) {
    loadCup();
    ASSERT_NO_FATAL_FAILURE(finishByHand());
    RaceForm* r = race();
    showPage(RaceResults::PHASE_RACE_RESULT, 20);
    std::vector<std::vector<int>>& table = r->day.raceTable;
    table = r->day.resultRows;
    ASSERT_GE(table.size(), 3u);
    for (size_t i = 0; i < table.size(); ++i) {
        table[i][RaceDay::TEAM] = i < 3 ? 0 : 1;
        table[i][RaceDay::RACE_TIME] = 60000 + static_cast<int>(i) * 1000;
    }
    table[0][RaceDay::RACE_TIME] = Human::NO_TIME;
    struct Case {
        int record;
        long marks;
    };
    for (const Case& c : {Case{-1, 0}, Case{60500, 0}, Case{90000, 1}}) {
        r->day.circuit->bestLap = c.record;
        paintRace();
        // The record mark: its 14 x 12 cell of the common cards.
        const auto quads = quadsOf("cards.png");
        EXPECT_EQ(std::count(quads.begin(), quads.end(), std::array<int, 4>{40, 0, 14, 12}), c.marks)
            << "record " << c.record;
    }
    // A page of prize money never shows a time.
    showPage(RaceResults::PHASE_PRIZE, 0);
    paintRace();
    EXPECT_FALSE(drew(textsDrawn(), MyFormBase::localize(String("ﾀｲﾑ"))));
    EXPECT_TRUE(drew(textsDrawn(), MyFormBase::localize(String("賞金"))));
}

TEST_F(RaceResultPaintTest, TheSponsorsPageCountsTheSpectatorsOnItsLastRowAndAGoalOfNoneIsAnEmptyBar) {
    loadCup();
    ASSERT_NO_FATAL_FAILURE(finishByHand());
    RaceForm* r = race();
    app().contractedSponsors.removeAllElements();
    app().contractedSponsors.addElement(new Integer(0));
    SponsorData* sponsor = app().sponsors.get(0);
    sponsor->periodPoints = 40;
    r->results.sponsorGains = {0};
    r->day.audience = 12;
    showPage(RaceResults::PHASE_SPONSORS, 0);
    struct Case {
        int goal;
        size_t parts; // the gauge, and its bar when it has a share
    };
    for (const Case& c : {Case{80, 2}, Case{0, 1}, Case{-5, 1}}) {
        sponsor->pointsTarget = c.goal;
        paintRace();
        EXPECT_EQ(quadsOf("sponsorgauge.png").size(), c.parts) << "goal " << c.goal;
    }
    // One sponsor, more table rows: the spectators on the last, empty row.
    ASSERT_GT(r->day.tableRows, 1);
    const std::vector<std::string> texts = textsDrawn();
    const auto at = std::find(texts.begin(), texts.end(), MyFormBase::localize(String("観客動員数")).text);
    ASSERT_NE(at, texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        MyFormBase::format(String("<0>人"), AppData::formatWithCommas(2400)).text),
              texts.end());
}

TEST_F(RaceResultPaintTest, ATapAnywhereTurnsThePagesOfThePanelAndTheCeremonyOnly) {
    loadCup();
    RaceForm* r = race();
    // Whether the last paint made the whole screen the confirm button.
    const auto screenButton = [this] {
        GameView* view = GameView::getInstance();
        view->resetComponents();
        view->beginPaint(nullptr);
        paintRace();
        view->endPaint(nullptr);
        return view->findComponent(RaceForm::SCREEN_BUTTON) != nullptr;
    };
    struct Case {
        int phase;
        bool button;
    };
    // Before the race: the pan, the qualifying pages, the grid.
    for (const Case& c : {Case{2, false}, Case{3, true}, Case{4, true}, Case{5, true}, Case{12, false}}) {
        showPage(c.phase, 50);
        EXPECT_EQ(screenButton(), c.button) << "before the race, phase " << c.phase;
    }
    startByHand();
    r->setState(RaceForm::RACING);
    EXPECT_FALSE(screenButton()) << "the race";
    ASSERT_NO_FATAL_FAILURE(finishByHand());
    // After it: the pause, the result pages, the records and the way back.
    for (const Case& c : {Case{18, false}, Case{6, true}, Case{7, true}, Case{11, true}, Case{16, false},
                          Case{1, false}}) {
        showPage(c.phase, 0);
        EXPECT_EQ(screenButton(), c.button) << "after the race, phase " << c.phase;
    }
    // The ceremony goes on by a tap in every phase.
    r->setState(RaceForm::CEREMONY);
    for (int phase : {-1, 16, 1}) {
        showPage(phase, 0);
        EXPECT_TRUE(screenButton()) << "the ceremony, phase " << phase;
    }
}

TEST_F(RaceResultPaintTest, ThePodiumRevealsThirdSecondAndFirstWithTheirTrophies) {
    loadCup();
    ASSERT_NO_FATAL_FAILURE(finishByHand());
    RaceForm* r = race();
    ASSERT_EQ(r->results.podiumRecords.size(), 3u);
    r->setState(RaceForm::CEREMONY);
    r->day.standScroll = 0;
    r->day.ceremonyStage = RaceResults::STAGE_STAND;
    r->day.ceremonyTimer = 90;
    paintRace();
    EXPECT_EQ(trophies(), 0) << "the stand rising: nobody holds a trophy";

    r->day.ceremonyStage = RaceResults::STAGE_PODIUM;
    struct Case {
        int timer, trophies;
    };
    for (const Case& c : {Case{13, 0}, Case{14, 1}, Case{47, 1}, Case{48, 2}, Case{81, 2}, Case{82, 3}}) {
        r->results.podiumCounters = {};
        r->day.ceremonyTimer = c.timer;
        paintRace();
        EXPECT_EQ(trophies(), c.trophies) << "timer " << c.timer;
        EXPECT_TRUE(r->ceremonyPainted);
    }
    // The caption scrolls from the third place's line to the second's.
    const auto lineOf = [this](int place) {
        const std::vector<int>& record = race()->results.podiumRecords[static_cast<size_t>(place)];
        const char* labels[] = {"優勝", "準優勝", "3位"};
        return MyFormBase::localize(String(labels[place])).text + " " +
               MyFormBase::localize(app().teams.get(record[RaceDay::TEAM])->name).text;
    };
    r->day.ceremonyTimer = 13;
    paintRace();
    std::vector<std::string> texts = textsDrawn();
    EXPECT_NE(std::find(texts.begin(), texts.end(), lineOf(2)), texts.end());
    r->day.ceremonyTimer = 40;
    paintRace();
    texts = textsDrawn();
    EXPECT_NE(std::find(texts.begin(), texts.end(), lineOf(2)), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), lineOf(1)), texts.end());
}

TEST_F(RaceResultPaintTest, TheChampionsStageShowsItsSpriteFromTimer20WithOneSound) {
    loadCup();
    ASSERT_NO_FATAL_FAILURE(finishByHand());
    RaceForm* r = race();
    r->setState(RaceForm::CEREMONY);
    r->day.standScroll = 0;
    r->day.ceremonyStage = RaceResults::STAGE_CHAMPION;
    const int driver = app().groups.get(0)->driverId;
    r->results.ceremonyFigures = {{driver, 0, 0}, {-1, 2, 0}, {-1, 0, 2}};
    r->results.ceremonyCars = {app().cars.get(0)};
    const std::string caption =
        MyFormBase::format(String("総合優勝 <0>!!"), MyFormBase::localize(app().teams.get(0)->name)).text;
    effects();
    struct Case {
        int timer;
        bool sprite, caption, sound;
    };
    for (const Case& c :
         {Case{19, false, false, false}, Case{20, true, false, true}, Case{21, true, true, false}}) {
        r->day.ceremonyTimer = c.timer;
        paintRace();
        EXPECT_EQ(!quadsOf("burst.png").empty(), c.sprite) << "timer " << c.timer;
        EXPECT_EQ(drew(textsDrawn(), String(caption)), c.caption) << "timer " << c.timer;
        const std::vector<int> played = effects();
        EXPECT_EQ(std::count(played.begin(), played.end(), 14), c.sound ? 1 : 0) << "timer " << c.timer;
    }
    // From 21 on the team's members stand there, the empty places marked.
    EXPECT_EQ(quadsOf("emptyspot.png").size(), 2u);
    EXPECT_EQ(trophies(), 1) << "held by the driver around the trophy";
}

TEST_F(RaceResultPaintTest, TheSeasonPointsPageOpensInThePlacesBeforeTheRaceAndEndsInTheNewOnes) {
    setClock([] { return 1234567890LL; });
    lineUp(1);
    raceDayOf(kJuniorSeries);
    showRace();
    ASSERT_NO_FATAL_FAILURE(finishByHand());
    RaceForm* r = race();
    const int n = static_cast<int>(r->day.standingRows.size());
    ASSERT_GE(n, 3);
    // The standings rows of the round: each team's place before it (the
    // rows' order), its total then, this race's points, and the race
    // turning the places over.
    for (int i = 0; i < n; ++i) {
        std::vector<int>& row = r->day.standingRows[static_cast<size_t>(i)];
        row[3] = 2 * (i + 1);
        row[4] = 10 * (n - i);
        row[5] = i;
        row[6] = row[4] + row[3];
        row[7] = n - 1 - i;
    }
    // The team names the page drew, in its order.
    auto namesDrawn = [this] {
        std::vector<std::string> names;
        for (const std::string& text : textsDrawn())
            for (int t = 0; t < app().teams.length; ++t)
                if (app().teams.get(t) != nullptr && text == MyFormBase::localize(app().teams.get(t)->name).text)
                    names.push_back(text);
        return names;
    };
    // The rows in the order of the standings value at index, their names.
    auto namesBy = [this, r](size_t index) {
        std::vector<std::vector<int>> rows = r->day.standingRows;
        std::stable_sort(rows.begin(), rows.end(),
                         [index](const std::vector<int>& a, const std::vector<int>& b) { return a[index] < b[index]; });
        std::vector<std::string> names;
        for (const std::vector<int>& row : rows)
            names.push_back(MyFormBase::localize(app().teams.get(row[0])->name).text);
        return names;
    };
    const std::vector<std::string> oldOrder = namesBy(5);
    const std::vector<std::string> newOrder = namesBy(7);
    ASSERT_NE(oldOrder, newOrder) << "the race changed the places";

    // Its first frame: the places before the race, each team's total before
    // it, the race's points beside it in blue still to count.
    r->day.phaseQueue = {RaceResults::PHASE_POINTS, RaceResults::PHASE_STANDINGS};
    r->nextResultPhase();
    paintRace();
    EXPECT_EQ(namesDrawn(), oldOrder);
    const std::vector<std::string> texts = textsDrawn();
    for (const std::vector<int>& row : r->day.standingsTable) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(row[4])), texts.end()) << row[0];
        if (row[3] > 0)
            EXPECT_NE(std::find(texts.begin(), texts.end(), "+" + std::to_string(row[3])), texts.end()) << row[0];
    }
    // Without a tap the points count and the rows come back in the new
    // places, where the page waits.
    for (int i = 0; i < 300 && !r->resultArrowShown(); ++i)
        r->results.stepPhase();
    ASSERT_EQ(r->day.phase, RaceResults::PHASE_STANDINGS);
    paintRace();
    EXPECT_EQ(namesDrawn(), newOrder);
}

TEST_F(RaceResultPaintTest, ThePanelAndThePodiumMatchTheirPictures) {
    loadCup();
    RaceForm* r = race();
    // The qualifying's opening, half open.
    showPage(RaceResults::PHASE_PANEL, 40);
    frame();
    enginetest::expectMatchesGolden(enginetest::readFrame(), "race-panel-opening-portrait",
                                    "tests/game/screens/golden");

    ASSERT_NO_FATAL_FAILURE(finishByHand(400));
    // The race's times, every row shown.
    showPage(RaceResults::PHASE_RACE_RESULT, 0);
    for (int i = 0; i < 200 && (r->day.raceTable.size() < r->day.resultRows.size() || r->day.phaseFrame < 12);
         ++i)
        frame();
    ASSERT_EQ(r->day.phase, RaceResults::PHASE_RACE_RESULT);
    enginetest::expectMatchesGolden(enginetest::readFrame(), "race-panel-times-portrait",
                                    "tests/game/screens/golden");

    r->setState(RaceForm::CEREMONY);
    r->day.standScroll = 0;
    r->day.ceremonyStage = RaceResults::STAGE_PODIUM;
    r->day.ceremonyTimer = 85;
    r->day.confetti = {{40, 60, 0, 0}, {90, 100, 3, 0}, {160, 40, 5, 0}, {200, 120, 8, 0}};
    showPage(-1, 0);
    frame();
    enginetest::expectMatchesGolden(enginetest::readFrame(), "race-podium-portrait",
                                    "tests/game/screens/golden");
}

TEST_F(RaceResultPaintTest, TheRaceThePanelAndThePodiumInLandscape) {
    facts->setOrientation(1);
    loadCup();
    RaceForm* r = race();
    startByHand();
    for (int i = 0; i < 200 && r->state != RaceForm::RACING; ++i)
        frame();
    frames(30);
    EXPECT_EQ(r->getMinZoom(), 100) << "landscape";
    enginetest::expectMatchesGolden(landscapeFrame(), "race-under-way-landscape",
                                    "tests/game/screens/golden");

    r->stepRace(true);
    ASSERT_EQ(r->state, RaceForm::RESULTS);
    showPage(RaceResults::PHASE_PRIZE, 0);
    r->day.raceTable = r->day.resultRows;
    frame();
    enginetest::expectMatchesGolden(landscapeFrame(), "race-panel-prizes-landscape",
                                    "tests/game/screens/golden");

    r->setState(RaceForm::CEREMONY);
    r->day.standScroll = 0;
    r->day.ceremonyStage = RaceResults::STAGE_PODIUM;
    r->day.ceremonyTimer = 120;
    showPage(-1, 0);
    frame();
    enginetest::expectMatchesGolden(landscapeFrame(), "race-podium-landscape", "tests/game/screens/golden");
}

} // namespace
