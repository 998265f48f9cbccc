// The race day on the bundle the build makes: the loader's stages and its
// loading scene, the pre-race state it leaves, the start's countdown, the
// frame step at double speed, the racers run to the end of the race through
// the race core, the race menu, and the race days that cannot run or fail
// while they run, each ending in the room.
#include "RaceFixture.h"

#include "engine/surfaces/GamePad.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

using namespace racefixture;
using RaceFormTest = RaceFixture;

TEST_F(RaceFormTest, ARaceDayLoadsToItsPreRaceStateWithItsFieldTablesAndView) {
    lineUp(1);
    raceDayOf(kRookieCup);
    const int racesRun = gameInt(GameInt::RACES_RUN);
    showRace();
    RaceForm* r = race();
    const RaceDay& day = r->day;

    EXPECT_EQ(r->loaderStep, 16);
    EXPECT_EQ(r->state, RaceForm::PRE_RACE);
    EXPECT_EQ(day.phase, 2);
    EXPECT_EQ(std::vector<int>(day.phaseQueue.begin(), day.phaseQueue.end()),
              (std::vector<int>{3, 4, 5, 12, 13}));
    EXPECT_EQ(r->viewZoom, 125);
    EXPECT_EQ(r->zoom, 125);
    EXPECT_EQ(r->panelWidth, 183) << "the racer card's width";
    EXPECT_EQ(r->bannerKind, -1);
    EXPECT_TRUE(searchDensityFolders);
    EXPECT_EQ(gameInt(GameInt::RACES_RUN), racesRun + 1);
    EXPECT_EQ(app().gameRecord->longs.at(1), day.seed);

    // The circuit: map, mini-map, tile sets, circuit pictures, race pack.
    ASSERT_NE(app().map, nullptr);
    EXPECT_TRUE(app().map->isBuilt);
    EXPECT_NE(app().raceImage, nullptr);
    ASSERT_NE(app().chipPacks.at(2), nullptr);
    EXPECT_EQ(app().chipPacks[2]->images.length, 2) << "the course's two tile sets";
    ASSERT_NE(app().chipPacks.at(1), nullptr);
    EXPECT_GT(app().chipPacks[1]->sebs.length, 0) << "the circuit's set of pictures and banks";
    EXPECT_NE(app().racePack, nullptr);
    // The race image covers the zoom of 200: on this 320 x 460 canvas
    // (scale 133.33) 460 x 150 / 100 + 1.
    ASSERT_NE(app().offscreenImage, nullptr);
    EXPECT_EQ(app().offscreenImage->getTexture()->getName().text, "RaceForm off 1");
    EXPECT_EQ(app().offscreenImage->getWidth(), 691);
    EXPECT_EQ(app().offscreenImage2->getWidth(), 691);

    // The field: the team's car first, then the three rivals; a row each.
    ASSERT_EQ(day.core.players.size(), 1u);
    Human* mine = day.core.players[0];
    EXPECT_EQ(mine->team, 0);
    EXPECT_EQ(mine->crew, app().groups.get(0));
    EXPECT_EQ(mine->car, app().cars.get(0));
    EXPECT_EQ(app().humans.size(), 4);
    ASSERT_EQ(day.resultRows.size(), 4u);
    std::vector<int> positions;
    for (const std::vector<int>& row : day.resultRows) {
        ASSERT_EQ(row.size(), 9u);
        Human* racer = RaceDay::figureOf(app(), row);
        ASSERT_NE(racer, nullptr);
        EXPECT_EQ(racer->team, row[RaceDay::TEAM]);
        EXPECT_EQ(racer->position, row[RaceDay::POSITION]);
        EXPECT_EQ(racer->motion, Human::MOTION_ENTERED) << "not on the grid yet";
        EXPECT_GT(row[RaceDay::QUALIFYING_TIME], 0);
        positions.push_back(row[RaceDay::POSITION]);
    }
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(day.standingRows.size(), 4u) << "four teams";
    EXPECT_EQ(day.core.ranking.size(), 4u);
    EXPECT_EQ(day.tableRows, 4);
    EXPECT_EQ(gameInt(GameInt::RACE_DRIVER1), mine->driver);
    EXPECT_EQ(gameInt(GameInt::RACE_CAR1_SERIAL), mine->car->serial);
    EXPECT_EQ(gameInt(GameInt::RACE_DRIVER2), -1);
    EXPECT_EQ(gameInt(GameInt::RACE_RESEARCH_DATA), 0);

    // The view: course00 starts towards sector 2 from its marker cell; the
    // view stands at the first waypoint, within the map.
    const std::vector<int> centre = app().toIsoCentre(40, 9);
    const std::array<int, 2> w2 = {centre[0] - 80, centre[1] - 50};
    EXPECT_EQ(day.viewWaypoints[2], w2);
    EXPECT_EQ(day.viewWaypoints[1], (std::array<int, 2>{w2[0] + 80, w2[1]}));
    EXPECT_EQ(day.viewWaypoints[0], (std::array<int, 2>{w2[0] + 80, w2[1] - 80}));
    EXPECT_EQ(gameInt(GameInt::RACE_VIEW_X), day.viewWaypoints[0][0]);
    EXPECT_EQ(gameInt(GameInt::RACE_VIEW_Y), day.viewWaypoints[0][1]);
    auto* menu = dynamic_cast<SubForm*>(r->menuForm);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->mode, 5);
    EXPECT_EQ(menu->posX, 5);
    EXPECT_EQ(menu->posY, 25);

    // The engine reads the race through the game's hooks.
    const GameHooks::RaceView seen = hooks.raceView(r);
    EXPECT_TRUE(seen.started);
    EXPECT_FALSE(seen.scenePainted);
    EXPECT_FALSE(seen.mapDrawn);
    EXPECT_EQ(seen.width, r->getViewWidth());
    EXPECT_EQ(seen.height, r->getViewHeight());
    EXPECT_EQ(hooks.raceMapImage(), app().offscreenImage);
    EXPECT_EQ(hooks.effectResources(), app().racePack);
    r->layoutWidth = 0;
    hooks.resetLayout(r);
    EXPECT_EQ(r->layoutWidth, GameView::getInstance()->getLogicalWidth());

    // A display setting changed above the race lays its view out afresh.
    auto* above = new ProbeForm();
    showAndRun(above);
    EXPECT_NE(r->layoutWidth, INT_MAX);
    above->setValue(MyFormBase::KEY_DISPLAY_MODE, 1);
    EXPECT_EQ(r->layoutWidth, INT_MAX);
    EXPECT_EQ(r->layoutHeight, INT_MAX);
}

TEST_F(RaceFormTest, FromTheRoomTheRaceDayScreenLeadsToTheLoadedRace) {
    ASSERT_NO_FATAL_FAILURE(enterTheRoom());
    auto* room = form<RoomForm>(app().roomForm);
    rookieCupWeekWithoutALineUp();
    // The room's race day: the line-up puts the ready car with the group's
    // driver, select on its start button starts, the room shows the
    // race-day panel and a tap goes to the race.
    openTheRaceDay(room);
    frames(2);
    press(KeyState::kSelect);
    // The pre-race talk is answered on the way.
    for (int i = 0; i < 200 && room->state != 2; ++i) {
        if (i % 20 == 19 && top() != room) canvas()->tapKey(KeyState::kSelect);
        frame();
    }
    ASSERT_EQ(room->state, 2);
    EXPECT_EQ(gameInt(GameInt::RACER1_GROUP), 0);
    EXPECT_EQ(gameInt(GameInt::RACER1_CAR), 0);
    frames(75);
    press(KeyState::kSelect);
    for (int i = 0; i < 200 && !onStack(race()); ++i)
        frame();
    ASSERT_TRUE(onStack(race()));
    for (int i = 0; i < 200 && race()->loaderStep < RaceForm::LOADER_STAGES; ++i)
        frame();
    frames(2);
    EXPECT_EQ(top(), race());
    EXPECT_EQ(race()->state, RaceForm::PRE_RACE);
    EXPECT_EQ(race()->day.core.players.size(), 1u);
    EXPECT_EQ(race()->day.resultRows.size(), 4u);
    EXPECT_TRUE(raceLines().empty());
}

// A finger on the line-up's "出発する": down in one frame, up in the next,
// as the executable's touches come. The release's select is a new press on
// the update that follows, so the day starts.
TEST_F(RaceFormTest, ATapOnTheLineUpsStartButtonStartsTheDay) {
    ASSERT_NO_FATAL_FAILURE(enterTheRoom());
    auto* room = form<RoomForm>(app().roomForm);
    rookieCupWeekWithoutALineUp();
    SubForm* screen = openTheRaceDay(room);
    frames(3);
    ASSERT_EQ(top(), screen);
    // The button's middle, below the racer button's reach; (160, 282) in
    // the 320 x 480 window.
    tapDesignPoint(120, 196);
    frames(3);
    EXPECT_EQ(gameInt(GameInt::RACER1_GROUP), 0) << "the line-up started the day";
    EXPECT_FALSE(onStack(screen));
}

// A finger on a line's name on the line-up opens that line's picker, in
// either language: the machine's the car picker (52), the racer's the group
// picker (51). Every line keeps its own touch box.
struct LineTap {
    bool japanese;
    int x, y, mode;
};

class LineUpTapTest : public RaceFixture, public testing::WithParamInterface<LineTap> {};

TEST_P(LineUpTapTest, AFingerOnALinesNameOpensItsPicker) {
    const LineTap& c = GetParam();
    enginetest::LanguageScope language(c.japanese);
    ASSERT_NO_FATAL_FAILURE(enterTheRoom());
    lineUp(1);
    raceDayOf(kRookieCup);
    SubForm* screen = openTheRaceDay(form<RoomForm>(app().roomForm));
    frames(3);
    ASSERT_EQ(top(), screen);
    tapDesignPoint(c.x, c.y);
    frames(3);
    ASSERT_NE(topSubForm(), nullptr);
    EXPECT_EQ(topSubForm()->mode, c.mode);
}

// The names' middles in the view's units: Japanese centred at 142, English
// from 110; the machine's line's text from y 149, the racer's from 166.
INSTANTIATE_TEST_SUITE_P(Lines, LineUpTapTest,
                         testing::Values(LineTap{true, 142, 155, 52}, LineTap{true, 142, 172, 51},
                                         LineTap{false, 125, 155, 52}, LineTap{false, 125, 172, 51}));

TEST_F(RaceFormTest, ARaceDayFromTheRoomToItsResultsAndBackTurnedByTaps) {
    ASSERT_NO_FATAL_FAILURE(enterTheRoom());
    auto* room = form<RoomForm>(app().roomForm);
    lineUp(1);
    // A fast car: the team reaches the podium.
    for (size_t d : {0u, 1u, 2u})
        app().cars.get(0)->params.at(d) *= 3;
    raceDayOf(kRookieCup);
    gameInt(GameInt::RACE_SPEED) = 1;
    EntryData* entry = app().entries.get(kRookieCup);
    CircuitData* circuit = entry->getCurrentCircuit();
    circuit->bestLap = -1;
    const long long money = app().gameRecord->longs.at(0);
    const int won = gameInt(GameInt::RACES_WON);
    openTheRaceDay(room);
    for (int i = 0; i < 200 && !onStack(race()); ++i) {
        if (i % 20 == 19) canvas()->tapKey(KeyState::kSelect);
        frame();
    }
    ASSERT_TRUE(onStack(race()));
    // Qualifying, the race, the result pages (and the ceremony), a tap every
    // 20 frames, back to the room; the moments of the day on the way.
    std::set<std::string> moments;
    const auto moment = [&moments](const char* name) {
        if (moments.insert(name).second) windowShot(name);
    };
    // Which states wait for select (an input script's answer presses it).
    std::map<int, std::set<bool>> waits;
    ASSERT_TRUE(tapUntilCurrent(roomForm(), 20 * 60 * 15, [&] {
        const RaceForm* r = race();
        if (!onStack(race())) return;
        if (r->active && top() == race()) waits[r->state].insert(race()->waitsForSelect());
        if (r->state == RaceForm::PRE_RACE && r->day.phase == RaceResults::PHASE_WAIT) moment("qualifying");
        if (r->state == RaceForm::RACING && r->raceClock > 300) moment("race");
        if (r->state == RaceForm::RESULTS &&
            (r->day.phase == RaceResults::PHASE_PRIZE ||
             (r->day.phase == RaceResults::PHASE_RACE_RESULT && r->day.phaseFrame > 10)))
            moment("results");
        if (r->state == RaceForm::CEREMONY && r->day.ceremonyStage == RaceResults::STAGE_PODIUM &&
            r->day.ceremonyTimer >= 14)
            moment("podium"); // the third place raises the trophy
    }));
    EXPECT_EQ(moments, (std::set<std::string>{"qualifying", "race", "results", "podium"}));
    EXPECT_EQ(waits, (std::map<int, std::set<bool>>{{RaceForm::PRE_RACE, {true}},
                                                     {RaceForm::START, {false}},
                                                     {RaceForm::RACING, {false}},
                                                     {RaceForm::RESULTS, {true}},
                                                     {RaceForm::CEREMONY, {true}}}));
    EXPECT_TRUE(raceLines().empty());
    ASSERT_NE(entry->standings, nullptr);
    const RaceRecord* record = entry->standings->get(0);
    ASSERT_NE(record, nullptr);
    const int place = record->finishingPlace(0);
    ASSERT_NE(place, -1) << "the team's car finished";
    EXPECT_EQ(gameInt(GameInt::LAST_RACE_RESULT), place);
    const int prize = entry->getPrize(0, place);
    EXPECT_EQ(app().gameRecord->longs.at(2), prize);
    EXPECT_GE(app().gameRecord->longs.at(0), money + prize) << "the prize paid (events may pay more)";
    EXPECT_EQ(entry->standings->teamRows.size(), 4u);
    EXPECT_EQ(circuit->bestLap, record->finishRows[static_cast<size_t>(place)][2]);
    EXPECT_EQ(gameInt(GameInt::RACES_WON), won + (place == 0 ? 1 : 0));
    for (Group* group : app().groups.data)
        if (group != nullptr) EXPECT_NE(group->task, Group::REPAIR);
}

TEST_F(RaceFormTest, TheLoaderRunsSixteenStagesUnderTheLoadingBar) {
    // course03 shows the loading scene on every device.
    lineUp(1);
    raceDayOf(kJuniorSeries, kJuniorLastRace);
    // A full 320 x 480 screen of scale 133.33.
    canvas()->setFullScreen(true);
    RaceForm* r = race();
    r->init();
    ASSERT_NE(r->loadPack, nullptr);
    Graphics* g = GameView::getInstance()->getOffscreen()->getGraphics();
    std::vector<int> bars;
    int calls = 0;
    while (r->run() == 0) {
        ++calls;
        canvas()->beginGraphics(g);
        r->paintLoadingScene(g, String("loading"), r->loaderStep, r->loaderSteps);
        bars.push_back(barWidth(g));
        ASSERT_LE(calls, 16);
    }
    EXPECT_EQ(calls, 16);
    EXPECT_EQ(r->loaderSteps, 15);
    EXPECT_EQ(bars.front(), 4) << "one stage of fifteen";
    EXPECT_EQ(bars.at(14), 70) << "after stage 14";
    EXPECT_EQ(bars.back(), 74) << "between the last stage and the call that ends the loader";
    EXPECT_TRUE(searchDensityFolders);
    EXPECT_EQ(r->state, RaceForm::PRE_RACE);
    EXPECT_EQ(app().map->getColumnCount(), 96) << "course03";
    EXPECT_EQ(app().offscreenImage->getWidth(), 721) << "480 x 150 / 100 + 1";
}

TEST_F(RaceFormTest, TheViewZoomsWithinItsRangeAndStaysOnTheMap) {
    lineUp(2);
    raceDayOf(kRookieCup);
    showRace();
    RaceForm* r = race();
    const Map& map = *app().map;
    GameView* view = GameView::getInstance();
    const int width = view->getLogicalWidth();
    const std::array<int, 2> range = r->getZoomRange();
    EXPECT_EQ(range, (std::array<int, 2>{width < 240 ? 60 : 75, 200}));
    // The view's size at zoom 125: on the logical size in integers, or on
    // the surface's own size in floats.
    r->setValue(MyFormBase::KEY_DISPLAY_MODE, 1);
    EXPECT_EQ(r->getViewWidth(), static_cast<int>(static_cast<float>(view->getWidth()) * 100.0f / 125.0f));
    EXPECT_EQ(r->getViewHeight(), static_cast<int>(static_cast<float>(view->getHeight()) * 100.0f / 125.0f));
    r->setValue(MyFormBase::KEY_DISPLAY_MODE, 0);
    EXPECT_EQ(r->getViewWidth(), width * 100 / 125);
    EXPECT_EQ(r->getViewHeight(), view->getLogicalHeight() * 100 / 125);

    // The camera stays on the map; the saved centre is the view's.
    r->setCamera(-100000, -100000);
    EXPECT_EQ(r->cameraX, map.boundsX);
    EXPECT_EQ(r->cameraY, map.boundsY);
    EXPECT_EQ(gameInt(GameInt::RACE_VIEW_X), map.boundsX + r->getViewWidth() / 2);
    r->setCamera(100000, 100000);
    EXPECT_EQ(r->cameraX, map.boundsX + map.boundsWidth - r->getViewWidth());
    EXPECT_EQ(r->cameraY, map.boundsY + map.boundsHeight - r->getViewHeight());
    // Centring saves the target held inside the map, not the camera's centre.
    r->centreViewOn(100000, 100000);
    EXPECT_EQ(gameInt(GameInt::RACE_VIEW_X), map.boundsX + map.boundsWidth - 6);
    EXPECT_EQ(gameInt(GameInt::RACE_VIEW_Y), map.boundsY + map.boundsHeight - 28);
    EXPECT_EQ(r->cameraX, map.boundsX + map.boundsWidth - r->getViewWidth());

    // A zoom keeps the view's centre and stops at the range.
    const int mx = map.boundsX + map.boundsWidth / 2;
    const int my = map.boundsY + map.boundsHeight / 2;
    r->centreViewOn(mx, my);
    const int centreX = r->cameraX + r->getViewWidth() / 2;
    r->setZoom(1000);
    EXPECT_EQ(r->viewZoom, 200);
    EXPECT_NEAR(r->cameraX + r->getViewWidth() / 2, centreX, 1);
    r->setZoom(0);
    EXPECT_EQ(r->viewZoom, range[0]);

    // The pinch sticks at the natural zoom for its first 40 points above it.
    TouchEvent pinch(TouchEvent::kPinch, nullptr);
    r->zoom = 100;
    r->setZoom(100);
    struct Step {
        int amount;
        int asked;
        int shown;
    };
    for (const Step& step :
         {Step{30, 130, 100}, Step{30, 160, 120}, Step{200, 240, 200}, Step{-500, range[0], range[0]}}) {
        pinch.amount = step.amount;
        r->handleZoomGesture(TouchEvent::kPinch, pinch);
        EXPECT_EQ(r->zoom, step.asked);
        EXPECT_EQ(r->viewZoom, step.shown);
    }
    r->handleZoomGesture(TouchEvent::kPinchStart, pinch);
    EXPECT_EQ(r->zoom, range[0]) << "only the pinch's move zooms";

    // The follow point: the followed racer, then once it has finished the
    // start of the course.
    Human* second = r->day.core.players.at(1);
    second->pixelX = 123;
    second->pixelY = 45;
    r->setValue(RaceForm::KEY_RACER, 3);
    EXPECT_EQ(r->getFollowPoint(), (std::array<int, 2>{123, 45}));
    second->finished = true;
    EXPECT_EQ(r->getFollowPoint(), (std::array<int, 2>{static_cast<int>(map.startPosition.getX()),
                                                       static_cast<int>(map.startPosition.getZ())}));

    // The card panel slides over five frames to show the second card.
    const int m = view->getPadMargin();
    const int usable = std::max(width, 2 * m + 240) - 2 * m;
    r->panelState = 0;
    r->panelSide = 0;
    r->panelOffset = 0;
    std::vector<int> offsets;
    for (int i = 0; i < 7; ++i) {
        r->stepPanel();
        offsets.push_back(r->panelOffset);
    }
    const int hidden = 2 * r->panelWidth - usable;
    EXPECT_EQ(offsets.back(), -hidden);
    EXPECT_EQ(offsets.at(5), -hidden) << "placed by the call that ends the slide";
    EXPECT_EQ(r->panelState, 2);
    if (hidden > 0) {
        EXPECT_LT(offsets.at(0), 0) << "the call that starts the slide moves it";
        EXPECT_GT(offsets.at(0), -hidden);
    }
}

TEST_F(RaceFormTest, TheCountdownBeepsThreeTimesAndStartsTheRace) {
    lineUp(2);
    raceDayOf(kRookieCup);
    showRace();
    RaceForm* r = race();
    ASSERT_EQ(r->day.core.players.size(), 2u);
    const int twoCars = 272;
    ASSERT_FALSE(app().isEventDone(twoCars));
    startByHand();
    effects();
    std::vector<std::pair<int, int>> heard;
    int eventStep = -1;
    for (int step = 1; step <= 104; ++step) {
        r->stepFrame(0);
        for (int e : effects())
            heard.emplace_back(step, e);
        if (eventStep == -1 && app().isEventDone(twoCars)) eventStep = step;
        if (step < 104) {
            ASSERT_EQ(r->state, RaceForm::START) << step;
        }
    }
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{29, 11}, {54, 11}, {79, 11}, {104, 12}}));
    EXPECT_EQ(eventStep, 28);
    EXPECT_EQ(r->state, RaceForm::RACING);
    EXPECT_EQ(r->softLabel2.text, "メニュー");
    for (const Human* racer : r->day.core.players)
        EXPECT_TRUE(racer->clockRunning);
}

TEST_F(RaceFormTest, DoubleSpeedRunsTwoStepsOnlyInTheRace) {
    lineUp(1);
    raceDayOf(kRookieCup);
    showRace();
    RaceForm* r = race();
    gameInt(GameInt::RACE_SPEED) = 1;
    // Before the start: one step a frame whatever the setting.
    int before = r->stateFrame;
    frame();
    EXPECT_EQ(r->stateFrame, before + 1);
    startByHand();
    frame();
    EXPECT_EQ(r->raceClock, 1) << "one step at the start";
    r->setState(RaceForm::RACING);
    before = r->raceClock;
    const int updates = r->updateCount;
    frame();
    EXPECT_EQ(r->updateCount, updates + 1);
    EXPECT_EQ(r->stateFrame, 2) << "two steps in the race";
    EXPECT_EQ(r->raceClock, before + 2);

    // The key of mask 4 toggles the setting only with the display option on.
    app().settingsRecord.ints.at(11) = 0;
    press(4);
    EXPECT_EQ(gameInt(GameInt::RACE_SPEED), 1);
    app().settingsRecord.ints.at(11) = 1;
    press(4);
    EXPECT_EQ(gameInt(GameInt::RACE_SPEED), 0);
    const int frameBefore = r->stateFrame;
    frame();
    EXPECT_EQ(r->stateFrame, frameBefore + 1);

}

TEST_F(RaceFormTest, TheKeysChooseWhichOfTwoCarsTheViewFollows) {
    lineUp(2);
    raceDayOf(kRookieCup);
    showRace();
    RaceForm* r = race();
    startByHand();
    r->setState(RaceForm::RACING);
    frame();
    ASSERT_EQ(r->selectedRacer, 0);
    ASSERT_EQ(r->panelState, 2);
    const int side = r->panelSide;
    r->autoFollow = true;
    press(KeyState::kRight);
    EXPECT_EQ(r->selectedRacer, 1);
    EXPECT_FALSE(r->autoFollow);
    EXPECT_NE(r->panelSide, side) << "the other card comes to the front";
    EXPECT_NE(r->panelState, 2) << "the panel slides";
    // While the panel slides the keys choose nothing.
    press(KeyState::kLeft);
    EXPECT_EQ(r->selectedRacer, 1);
    frames(6);
    press(KeyState::kLeft);
    EXPECT_EQ(r->selectedRacer, 0);
    // A racer index from the cards counts modulo the team's cars.
    r->setValue(RaceForm::KEY_RACER, 5);
    EXPECT_EQ(r->selectedRacer, 1);

    // 80 steps after the followed car's finish the view goes to the other
    // car while it still races, and stays there.
    r->autoFollow = true;
    r->autoFollowFrames = 79;
    r->stepFrame(0);
    EXPECT_EQ(r->selectedRacer, 1) << "80 steps";
    r->stepFrame(0);
    EXPECT_EQ(r->selectedRacer, 0) << "81 steps";
    EXPECT_TRUE(r->autoFollow);
    r->day.core.players[1]->wrecked = true;
    r->stepFrame(0);
    EXPECT_EQ(r->selectedRacer, 0) << "a wrecked car is not followed";
}

TEST_F(RaceFormTest, WithTheGridSetUpTheRaceRunsToItsEnd) {
    lineUp(1);
    raceDayOf(kRookieCup);
    showRace();
    RaceForm* r = race();
    startByHand();
    // Updates alone, the frames' painting left out: ten minutes of race at most.
    int updates = 0;
    while (r->state != RaceForm::RESULTS && updates < 20 * 60 * 10) {
        r->update();
        ++updates;
        ASSERT_EQ(top(), r) << "the race runs on at update " << updates;
    }
    EXPECT_EQ(r->state, RaceForm::RESULTS) << "the team's car finished";
    EXPECT_TRUE(r->day.core.players[0]->finished);
    EXPECT_FALSE(r->day.finishQueue.empty());
    EXPECT_TRUE(raceLines().empty());
    // The result pages, turned by taps, hand back to the room with the
    // team's result in the entry's record.
    ASSERT_TRUE(tapUntilCurrent(roomForm()));
    EXPECT_EQ(app().map, nullptr) << "released";
    const RaceRecord* record = app().entries.get(kRookieCup)->standings->get(0);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->finishingPlace(0), -1) << "the team's car has its time";
}

TEST_F(RaceFormTest, TheSameSeedGivesTheSameRace) {
    auto runOnce = [this] {
        // The same new game each time.
        AppData::seedRandom(1);
        data()->newGame(0, String("T"), 2);
        setClock([] { return 1234567890LL; });
        lineUp(1);
        raceDayOf(kRookieCup);
        showRace();
        RaceForm* r = race();
        std::vector<std::vector<int>> rows = r->day.resultRows;
        startByHand();
        for (int i = 0; i < 400; ++i)
            r->update();
        std::vector<int> places;
        for (const std::array<long long, 3>& entry : r->day.core.ranking)
            places.push_back(static_cast<int>(entry[0]));
        rows.push_back(places);
        // Back in the room without its opening talks, whose next talk would
        // open over the second race when the stack lets go of the first.
        app().markEventRun(100);
        forms()->changeForm(roomForm());
        for (int i = 0; i < 20 && onStack(race()); ++i)
            frame();
        return rows;
    };
    const auto first = runOnce();
    const auto second = runOnce();
    EXPECT_EQ(first, second);
    setClock({});
}

TEST_F(RaceFormTest, AWreckedCarIsLostToTheTeamAsItsMessageSays) {
    lineUp(1);
    raceDayOf(kRookieCup);
    showRace();
    RaceForm* r = race();
    startByHand();
    for (int i = 0; i < 200 && r->state != RaceForm::RACING; ++i)
        frame();
    ASSERT_EQ(r->state, RaceForm::RACING);
    Human* mine = r->day.core.players.at(0);
    Car* car = mine->car;
    ASSERT_EQ(app().cars.get(0), car);
    // Its last point of durability worn away in this frame.
    car->durability = 1;
    mine->wear = 1000;
    frame();
    ASSERT_TRUE(mine->wrecked);
    EXPECT_EQ(app().cars.get(0), nullptr) << "out of the garage";
    EXPECT_EQ(app().groups.get(0)->car, nullptr);
    // The first wreck of the game says so.
    auto* scene = dynamic_cast<SubForm*>(top());
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->tabTexts.empty());
    const EntryData* entry = app().entries.get(kRookieCup);
    EXPECT_EQ(scene->tabTexts[0].text,
              MyFormBase::format(String("<0>でマシンがクラッシュしました…大破したマシンは失われました"),
                                 MyFormBase::localize(entry->name))
                  .text);

    // The race day ends and the room has no such car.
    ASSERT_TRUE(tapUntilCurrent(roomForm()));
    for (Car* left : app().cars.data)
        EXPECT_NE(left, car);
    EXPECT_EQ(app().countRepairableCars(), 0);
    EXPECT_EQ(app().groups.get(0)->car, nullptr);
    EXPECT_EQ(app().findRacerByCar(car), nullptr) << "no figure of it on the garage floor";
}

TEST_F(RaceFormTest, TheRaceMenuGivesTheRaceUp) {
    RaceForm* r = rookieCupUnderWay();
    frame();
    press(KeyState::kSoftKey2); // "メニュー"
    ASSERT_EQ(top(), r->menuForm);
    auto* menu = dynamic_cast<SubForm*>(r->menuForm);
    ASSERT_NE(menu, nullptr);
    menu->cursor = 2;
    press(KeyState::kSelect); // "リタイア"
    press(KeyState::kLeft);
    press(KeyState::kSelect); // "はい"
    frame();
    EXPECT_EQ(r->state, RaceForm::RESULTS);
    EXPECT_EQ(top(), r);
}

TEST_F(RaceFormTest, AStringThrownByTheFrameStepIsLoggedWithTheSeedAndTheLineUp) {
    lineUp(1);
    raceDayOf(kRookieCup);
    showRace();
    RaceForm* r = race();
    // The stored log: settings text 10.
    String& log = app().settingsRecord.strings.at(10);
    log = String("");
    // The grid phase places the cars, and placing one fails.
    const Human::CoursePositionStep step = Human::coursePositionStep;
    static bool failNext;
    failNext = true;
    Human::coursePositionStep = [](Human&) {
        if (std::exchange(failNext, false)) throw String("IllegalStateException");
    };
    // The qualifying pages turned by taps up to the grid.
    for (int i = 0; i < 600 && !r->abandoned; ++i) {
        if (i % 20 == 19) canvas()->tapKey(KeyState::kSelect);
        frame();
    }
    Human::coursePositionStep = step;
    EXPECT_EQ(log.text, "sedd=" + std::to_string(r->day.seed) + "\nentry1=0,0\nentry2=-1,-1\n");
    expectBackInTheRoom("a failing frame step");
}

TEST_F(RaceFormTest, AFailureWhileTheDayPaintsGivesTheDayUpAsOneWhileItRuns) {
    RaceForm* r = rookieCupUnderWay();
    frame();
    // The race pack's pictures gone under its banks: the start banner's part
    // names a picture past the list.
    app().racePack->images = Ary<Image>();
    r->bannerKind = 0;
    frame();
    EXPECT_TRUE(r->abandoned);
    expectBackInTheRoom("a failing paint");
    ASSERT_EQ(raceLines().size(), 1u);
    EXPECT_EQ(raceLines()[0].rfind("the race day stopped: vector::_M_range_check", 0), 0u) << raceLines()[0];
}

TEST_F(RaceFormTest, ARacersFaultIsSaidOnTheGamesConsole) {
    RaceForm* r = rookieCupUnderWay();
    // A rival whose driver is no person: reading the driver's aura fails.
    Human* broken = nullptr;
    for (const std::vector<int>& row : r->day.resultRows)
        if (row[RaceDay::TEAM] != 0) broken = RaceDay::figureOf(app(), row);
    ASSERT_NE(broken, nullptr);
    broken->driver = 999;
    consoleLines.clear();
    r->update();
    const std::string line = "err control index=" + std::to_string(app().humans.indexOf(broken));
    EXPECT_NE(std::find(consoleLines.begin(), consoleLines.end(), line), consoleLines.end()) << line;
    EXPECT_FALSE(r->abandoned) << "the race goes on";
}

TEST_F(RaceFormTest, ARaceFormDestroyedBeforeItsDayEndsGivesBackWhatTheDayHolds) {
    lineUp(1);
    raceDayOf(kRookieCup);
    // A race form of its own, its race day loaded and never ended.
    auto* other = new RaceForm();
    other->init();
    for (int i = 0; i < 200 && Thread::getInstance()->contains(other); ++i)
        frame();
    ASSERT_FALSE(Thread::getInstance()->contains(other));
    ASSERT_FALSE(other->abandoned);
    // What the day holds: the map, the race, tile and circuit packs, the
    // mini-map, the two race images and the figures.
    const auto held = [this] {
        return std::vector<bool>{app().map != nullptr,          app().racePack != nullptr,
                                 app().chipPacks.at(1) != nullptr, app().chipPacks.at(2) != nullptr,
                                 app().raceImage != nullptr,    app().offscreenImage != nullptr,
                                 app().offscreenGraphics != nullptr, app().offscreenImage2 != nullptr,
                                 app().humans.size() > 0};
    };
    ASSERT_EQ(held(), std::vector<bool>(9, true));
    app().cars.get(0)->bonus.at(0) = 30;

    delete other;
    EXPECT_EQ(held(), std::vector<bool>(9, false));
    EXPECT_EQ(app().cars.get(0)->bonus.at(0), 0) << "the car's setting ends with its race day";
}

TEST_F(RaceFormTest, RaceDaysThatCannotRunEndInTheRoom) {
    struct Case {
        const char* why;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"an entry index outside the entries", [this] { gameInt(GameInt::RACE_ENTRY_INDEX) = 999; }},
        {"a missing course file",
         [this] {
             for (std::string& name : app().courseMapFiles)
                 if (name == "course00.mab") name = "elsewhere.mab";
         }},
        {"no car of the team lined up", [this] { gameInt(GameInt::RACER1_CAR) = -1; }},
        {"more than twelve cars",
         [this] {
             EntryData* entry = app().entries.get(kRookieCup);
             while (entry->rivals.size() < 12)
                 entry->rivals.push_back(entry->rivals.front());
         }},
        {"fewer grid slots than cars",
         [this] {
             // course00 with its first three grid slots only: the slot count
             // follows the header's six bytes, each slot four bytes.
             const ByteArray* course = app().courseMaps.get(0);
             std::vector<char> bytes(course->data, course->data + course->length);
             bytes[6] = 3;
             bytes.erase(bytes.begin() + 7 + 3 * 4, bytes.begin() + 7 + 12 * 4);
             app().courseMaps.set(0, new ByteArray(bytes));
         }},
    };
    const std::vector<char> course(app().courseMaps.get(0)->data,
                                   app().courseMaps.get(0)->data + app().courseMaps.get(0)->length);
    for (const Case& c : cases) {
        consoleLines.clear();
        lineUp(1);
        raceDayOf(kRookieCup);
        EntryData* entry = app().entries.get(kRookieCup);
        const std::vector<std::vector<int>> rivals = entry->rivals;
        c.prepare();
        forms()->changeForm(race());
        expectBackInTheRoom(c.why);
        entry->rivals = rivals;
        for (std::string& name : app().courseMapFiles)
            if (name == "elsewhere.mab") name = "course00.mab";
        app().courseMaps.set(0, new ByteArray(course));
    }
}

TEST_F(RaceFormTest, ACeremonyDayWithoutTheTeamsCarsLoads) {
    gameInt(GameInt::RACER1_GROUP) = -1;
    gameInt(GameInt::RACER2_GROUP) = -1;
    raceDayOf(kJuniorSeries, kJuniorLastRace);
    race()->ceremonyOnly = true;
    showRace();
    EXPECT_TRUE(race()->day.core.players.empty());
    EXPECT_TRUE(raceLines().empty());
    EXPECT_TRUE(app().isEventDone(161)) << "the champion's message";
    // The champion's message answered and the stage tapped, the champion
    // prize is paid and the ceremony hands back to the room.
    const long long prizes = app().gameRecord->longs.at(2);
    ASSERT_TRUE(tapUntilCurrent(roomForm()));
    EXPECT_EQ(app().gameRecord->longs.at(2), prizes + app().entries.get(kJuniorSeries)->getPrize(0));
    EXPECT_FALSE(race()->ceremonyOnly) << "cleared by the release";
}

} // namespace


namespace {

// A copy of the built bundle (its files linked) whose prize pack has one
// byte changed: it fails its checksum when the ceremony opens it.
class DamagedPrizeBundle {
  public:
    DamagedPrizeBundle() {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(std::getenv("PITWALL_BUILD_DIR")) / "bundle";
        for (const fs::directory_entry& file : fs::directory_iterator(built))
            if (file.path().filename() != "prize.dat")
                fs::create_symlink(file.path(), fs::path(dir.path()) / file.path().filename());
        std::ifstream in(built / "prize.dat", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes.at(bytes.size() / 2) ^= 1;
        std::ofstream(fs::path(dir.path()) / "prize.dat", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string path() const { return dir.path(); }

  private:
    TempDir dir;
};

} // namespace

TEST_F(RaceFormTest, ADayGivenUpAtAnyPhaseBooksItsRaceOnceAndTheRoomTakesIt) {
    ASSERT_NO_FATAL_FAILURE(enterTheRoom());
    auto* room = form<RoomForm>(app().roomForm);
    EntryData* entry = app().entries.get(kRookieCup);
    // A fast car: the team reaches the podium, and with it the ceremony (on
    // the first day, before the car wears).
    lineUp(1);
    for (size_t d : {0u, 1u, 2u})
        app().cars.get(0)->params.at(d) *= 3;
    gameInt(GameInt::RACE_SPEED) = 1;
    const std::string builtBundle = std::string(std::getenv("PITWALL_BUILD_DIR")) + "/bundle";
    DamagedPrizeBundle damagedPrize;
    // The race pack's pictures taken from under the day's painting, given
    // back once the day is over.
    Ary<Image> racePictures;
    const auto takeRacePictures = [this, &racePictures] { std::swap(app().racePack->images, racePictures); };
    struct Case {
        const char* phase;
        // Whether the day has reached the moment of its failure.
        std::function<bool(const RaceForm&)> reached;
        std::function<void()> fail;
        const char* line;
    };
    const Case cases[] = {
        {"ceremony", [](const RaceForm& r) { return r.state == RaceForm::RESULTS && r.day.raceBooked; },
         [&damagedPrize] { setBundleRoot(damagedPrize.path()); },
         "the race day stopped: prize.dat: its content does not match its checksum in keys.bin"},
        {"loading", [](const RaceForm&) { return true; },
         [this] {
             for (std::string& name : app().courseMapFiles)
                 if (name == "course00.mab") name = "elsewhere.mab";
         },
         "the race day stopped: "},
        {"start", [](const RaceForm& r) { return r.state == RaceForm::START; }, takeRacePictures,
         "the race day stopped: vector::_M_range_check"},
        {"race", [](const RaceForm& r) { return r.state == RaceForm::RACING && r.raceClock > 100; },
         takeRacePictures, "the race day stopped: vector::_M_range_check"},
        {"results", [](const RaceForm& r) { return r.state == RaceForm::RESULTS && r.day.raceBooked; },
         takeRacePictures, "the race day stopped: vector::_M_range_check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        consoleLines.clear();
        delete entry->standings;
        entry->standings = nullptr;
        entry->state = 1;
        raceDayOf(kRookieCup);
        gameInt(GameInt::LAST_RACE_RESULT) = -1;
        bool failed = false;
        if (std::string(c.phase) == "loading") {
            c.fail();
            failed = true;
        }
        openTheRaceDay(room);
        for (int i = 0; i < 200 && !onStack(race()); ++i) {
            if (i % 20 == 19) canvas()->tapKey(KeyState::kSelect);
            frame();
        }
        ASSERT_TRUE(tapUntilCurrent(roomForm(), 20 * 60 * 15, [&] {
            if (!failed && onStack(race()) && c.reached(*race())) {
                c.fail();
                failed = true;
            }
        }));
        ASSERT_TRUE(failed);
        if (racePictures.length > 0) takeRacePictures();
        setBundleRoot(builtBundle);
        for (std::string& name : app().courseMapFiles)
            if (name == "elsewhere.mab") name = "course00.mab";
        // The room takes the result once its opening pause is over; its
        // windows answered.
        for (int i = 0; i < 100 && gameInt(GameInt::LAST_RACE_RESULT) != -1; ++i)
            frame();
        ASSERT_TRUE(tapUntilCurrent(roomForm()));
        // Given up with one line; the race booked once, and the room took
        // its result.
        ASSERT_EQ(raceLines().size(), 1u) << testing::PrintToString(consoleLines);
        EXPECT_EQ(raceLines()[0].rfind(c.line, 0), 0u) << raceLines()[0];
        ASSERT_NE(entry->standings, nullptr);
        EXPECT_EQ(entry->standings->racesRun, 1);
        EXPECT_EQ(entry->raceIndex, 1) << "the room went on to the next race";
        EXPECT_EQ(gameInt(GameInt::LAST_RACE_RESULT), -1) << "the result taken by the room";
    }
}
