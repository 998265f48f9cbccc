#pragma once

// The fixture of the TextsStayWhole tests: a new game of the bundle the
// build makes, booted in Japanese or in English (the test's parameter, one
// process each), and the paints whose texts are checked (WholeTexts.h), in
// portrait and turned.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "WholeTexts.h"
#include "engine/app/IApplication.h"
#include "engine/surfaces/GamePad.h"
#include "engine/surfaces/SurfaceManager.h"
#include "game/data/Car.h"
#include "game/data/CarData.h"
#include "game/data/Group.h"
#include "game/screens/RaceFixture.h"

namespace textsstaywhole {

class TextsStayWhole : public racefixture::RaceFixture, public testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        // The layouts say which runs of a text fall past their boxes.
        setConsoleDebug(true);
        // The first-time helps would open over the screens.
        for (int event : {100, 203, 206, 207, 208, 215, 256, 257, 261})
            app().markEventRun(event);
    }
    void TearDown() override {
        facts->setOrientation(0);
        facts->setScreenSize(320, 480);
        setConsoleDebug(false);
        RaceFixture::TearDown();
    }

    bool english() const { return GetParam(); }

    // One paint of form on the view of the device upright or turned, the
    // device turned first, as the race asks the application.
    void expectWhole(FormBase* form, const std::string& what, bool landscape) {
        const wholetexts::View on = viewFor(landscape);
        for (const std::string& fault : wholetexts::paintedFaults(
                 screen, g, pictures, english(), what, on, [&] { form->paint(&g); }, consoleLines))
            ADD_FAILURE() << fault;
    }
    // The view as the window lays it out for the device upright (with the
    // pad the settings name) or turned, and the pad's pictures and captions
    // where the pad paints them over it.
    wholetexts::View viewFor(bool landscape) {
        facts->setOrientation(landscape ? 1 : 0);
        // The window turns with the device.
        facts->setScreenSize(landscape ? 480 : 320, landscape ? 320 : 480);
        GameView* view = GameView::getInstance();
        view->setScale(IApplication::getCurrentApp()->getScreenScale());
        SurfaceManager::getInstance()->update();
        wholetexts::View on;
        on.scale = view->getScale();
        on.w = view->getLogicalWidth();
        on.h = view->getLogicalHeight();
        GLRender padScreen;
        Graphics padGraphics(&padScreen);
        GamePad* pad = GamePad::getInstance();
        pad->beginPaint(&padGraphics);
        pad->paint(&padGraphics);
        const float k = on.scale / 100;
        const wholetexts::Box shown{0, 0, static_cast<float>(on.w), static_cast<float>(on.h)};
        for (wholetexts::Piece p : wholetexts::piecesOf(padScreen, pictures)) {
            p.kind = wholetexts::Piece::kPicture;
            p.pad = true;
            p.box = {(p.box.x - view->getX()) / k, (p.box.y - view->getY()) / k, p.box.w / k, p.box.h / k};
            if (wholetexts::overlap(p.box, shown).w > 0) on.pad.push_back(p);
        }
        pad->resetComponents();
        return on;
    }
    // ... upright and turned, the device upright again afterwards.
    void expectWholeBothWays(FormBase* form, const std::string& what) {
        expectWhole(form, what, false);
        expectWhole(form, what, true);
        facts->setOrientation(0);
        facts->setScreenSize(320, 480);
    }
    // window shown and set up as after its first update, changed by ready,
    // painted both ways, then closed.
    void expectWholeWindow(SubForm* window, const std::string& what,
                           const std::function<void(SubForm*)>& ready = {}) {
        shown(window);
        if (ready) ready(window);
        expectWholeBothWays(window, what);
        forms()->closeForm(window);
        frame();
    }
    SubForm* shown(SubForm* window) {
        forms()->showForm(window);
        window->init();
        window->awaitingFirstUpdate = false;
        return window;
    }

    static SubForm* withValues(SubForm* window, std::vector<int> values) {
        window->values = std::move(values);
        return window;
    }
    static SubForm* about(int mode, int target) {
        auto* window = new SubForm(mode);
        window->targetIndex = target;
        return window;
    }
    // A car of body 0 with the body's values in garage slot, named name,
    // with partSlots empty part slots, at full durability.
    Car* carOfBodyZero(int slot, int id, const char* name, int partSlots) {
        auto* car = new Car(id, 0, 0);
        car->name = String(name);
        for (int d = 0; d < Car::PARAM_COUNT; ++d)
            car->params.at(static_cast<size_t>(d)) = app().carBodies.get(0)->getParam(0, d);
        car->durability = car->getParam(3);
        car->parts.assign(static_cast<size_t>(partSlots), {-1, 0, 0, 0, 0});
        app().cars.set(slot, car);
        return car;
    }
    // The race day of entry (its race raceIndex), two cars of the team in
    // it: the loading scene, the start, the race under way, every result page
    // and the ceremony's stages.
    void expectWholeRaceDay(int entry, int raceIndex, const std::string& what) {
        setClock([] { return 1234567890LL; });
        lineUp(2);
        raceDayOf(entry, raceIndex);
        forms()->changeForm(race());
        ASSERT_TRUE(runUntilCurrent(race()));
        for (int i = 0; i < 5 && static_cast<FormBase*>(race())->state == FormBase::kCreated; ++i)
            frame();
        // The loading scene, as its loader starts.
        expectWholeBothWays(race(), what + ", loading");
        for (int i = 0; i < 200 && loading(); ++i)
            frame();
        ASSERT_FALSE(loading());
        RaceForm* r = race();
        ASSERT_FALSE(r->abandoned);
        startByHand();
        frames(10);
        expectWholeBothWays(r, what + ", the start");
        r->setState(RaceForm::RACING);
        frames(30);
        expectWholeBothWays(r, what + ", under way");
        r->stepRace(true);
        ASSERT_EQ(r->state, RaceForm::RESULTS);
        r->day.raceTable = r->day.resultRows;
        r->day.qualifyingTable = r->day.resultRows;
        r->day.standingsTable = r->day.standingRows;
        // What the sponsors and the experience pages count up.
        r->results.sponsorGains.assign(static_cast<size_t>(app().contractedSponsors.size()), 4);
        // The experience of a car body and two parts, whatever the cars
        // raced with.
        r->results.expItems = {{0, 0}, {1, 0}, {1, 1}};
        r->results.expGains.assign(r->results.expItems.size(), 3);
        for (int phase : {RaceResults::PHASE_QUALIFYING, RaceResults::PHASE_RACE_RESULT,
                          RaceResults::PHASE_PRIZE, RaceResults::PHASE_POINTS, RaceResults::PHASE_STANDINGS,
                          RaceResults::PHASE_SPONSORS, RaceResults::PHASE_EXPERIENCE}) {
            r->day.phaseQueue.clear();
            r->day.phase = phase;
            r->day.phaseFrame = 200;
            expectWholeBothWays(r, what + ", the result page of phase " + std::to_string(phase));
        }
        r->setState(RaceForm::CEREMONY);
        r->day.phaseQueue.clear();
        r->day.phase = -1;
        r->day.standScroll = 0;
        for (int stage : {RaceResults::STAGE_PODIUM, RaceResults::STAGE_CHAMPION}) {
            r->day.ceremonyStage = stage;
            r->day.ceremonyTimer = 120;
            expectWholeBothWays(r, what + ", the ceremony's stage " + std::to_string(stage));
        }
        setClock({});
    }

    int mechanicId() {
        Group* group = app().groups.get(0);
        return group->members.size() > 0 ? group->members.elementAt(0)->value : -1;
    }

    GLRender screen;
    Graphics g{&screen};
    wholetexts::PictureCache pictures;
    enginetest::LanguageScope languageScope{!GetParam()};
};

} // namespace textsstaywhole
