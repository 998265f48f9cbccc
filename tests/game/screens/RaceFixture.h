#pragma once

// The race day on the bundle the build makes: a new game of team "T", the
// team's cars lined up, the race day of an entry loaded through the race
// form, the grid set up by hand.
#include "TitleFixture.h"

#include "core/Thread.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "engine/touch/TouchEvent.h"
#include "game/data/EntryRecord.h"
#include "game/data/RaceRecord.h"
#include "game/menus/SubForm.h"
#include "game/race/Map.h"
#include "game/race/view/RaceForm.h"
#include "game/screens/RoomForm.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace racefixture {

// Entries of the bundle: the rookie cup (a single race on circuit 0 with
// three rivals) and the junior series, whose last race is on course03.
constexpr int kRookieCup = 0;
constexpr int kJuniorSeries = 2;
constexpr int kJuniorLastRace = 2;

// The variable that names the folder of the screenshots of a run in a
// window under a virtual display.
constexpr const char* kShotsVariable = "PITWALL_WINDOW_SHOTS";

// A new game on the built bundle, with the helpers that line the team up
// and load a race day.
class RaceFixture : public TitleFixture {
  protected:
    void SetUp() override {
        TitleFixture::SetUp();
        startAtTitle();
        // The bundle's tables, a new game of team "T" in slot 0.
        AppData::seedRandom(1);
        data()->newGame(0, String("T"), 2);
        previousHooks = &engineHooks();
        setEngineHooks(&sound);
    }
    void TearDown() override {
        setEngineHooks(previousHooks);
        TitleFixture::TearDown();
    }

    AppData& app() { return *data(); }
    RaceForm* race() { return form<RaceForm>(app().raceForm); }
    int& gameInt(int slot) { return app().gameRecord->ints.at(static_cast<size_t>(slot)); }

    // A ready car of body 0 in garage place slot.
    Car* readyCar(int slot) {
        auto* car = new Car(slot + 1, 0, 0);
        car->params = app().carBodies.get(0)->params;
        car->params.resize(Car::PARAM_COUNT, 0);
        car->durability = car->params.at(3);
        app().cars.set(slot, car);
        return car;
    }
    // The team's cars lined up: group 0 (with the starting driver) in car 0,
    // and with two, a second group of the next free driver in car 1.
    void lineUp(int count) {
        Group* first = app().groups.get(0);
        first->setCar(readyCar(0));
        gameInt(GameInt::RACER1_GROUP) = 0;
        gameInt(GameInt::RACER1_CAR) = 0;
        gameInt(GameInt::RACER2_GROUP) = -1;
        gameInt(GameInt::RACER2_CAR) = -1;
        if (count < 2) return;
        Ary<Group> groups(2);
        groups.set(0, first);
        groups.set(1, new Group(1));
        app().groups = groups;
        Group* second = app().groups.get(1);
        for (Character* person : app().characters.data) {
            // A free driver joins the team.
            if (person != nullptr && person->hasFlag(Character::FLAG_DRIVER) && person->team == -1) {
                second->driverId = person->id;
                person->team = 0;
                break;
            }
        }
        ASSERT_NE(second->driverId, -1);
        second->setCar(readyCar(1));
        gameInt(GameInt::RACER2_GROUP) = 1;
        gameInt(GameInt::RACER2_CAR) = 1;
    }
    // The race day's line-up (mode 20) opened over the room, as the room
    // opens it on a race week.
    SubForm* openTheRaceDay(RoomForm* room) {
        auto* screen = new SubForm(20);
        screen->exitCode = RoomForm::RACE_DAY_MARK;
        room->openChild(screen);
        return screen;
    }
    void raceDayOf(int entry, int raceIndex = 0) {
        gameInt(GameInt::RACE_ENTRY_INDEX) = entry;
        app().entries.get(entry)->raceIndex = raceIndex;
    }
    // A rookie-cup race week with one car ready and no line-up chosen yet.
    void rookieCupWeekWithoutALineUp() {
        lineUp(1);
        gameInt(GameInt::RACER1_GROUP) = -1;
        raceDayOf(kRookieCup);
    }
    bool loading() { return Thread::getInstance()->contains(race()); }
    // The room on top, its opening talks answered.
    void enterTheRoom() {
        forms()->changeForm(roomForm());
        for (int i = 0; i < 20 && roomForm()->state == FormBase::kCreated; ++i)
            frame();
        ASSERT_TRUE(answerUntilCurrent(roomForm()));
    }
    // The race form shown and its loader run to the end.
    void showRace() {
        forms()->changeForm(race());
        ASSERT_TRUE(runUntilCurrent(race()));
        // The form's init queues the loader on the next frame.
        for (int i = 0; i < 5 && static_cast<FormBase*>(race())->state == FormBase::kCreated; ++i)
            frame();
        for (int i = 0; i < 200 && loading(); ++i)
            frame();
        ASSERT_FALSE(loading());
        ASSERT_TRUE(onStack(race())) << "the race day runs";
        ASSERT_FALSE(race()->abandoned);
    }
    // The grid as the results will set it (the team's racers ready, every
    // car on its starting slot), then the start given by hand.
    void startByHand() {
        RaceForm* r = race();
        for (const std::vector<int>& row : r->day.resultRows) {
            Human* racer = RaceDay::figureOf(app(), row);
            if (racer->team == 0) RaceCore::prepare(racer);
            RaceCore::placeOnGrid(racer, row[RaceDay::POSITION]);
        }
        r->day.phaseQueue.clear();
        r->day.phase = -1;
        r->setState(RaceForm::START);
    }
    // The rookie cup with one car, loaded, the grid set up and the race
    // under way.
    RaceForm* rookieCupUnderWay() {
        lineUp(1);
        raceDayOf(kRookieCup);
        showRace();
        startByHand();
        race()->setState(RaceForm::RACING);
        return race();
    }
    static GLRender* screenRenderer() {
        return GameView::getInstance()->getOffscreen()->getGraphics()->getRenderer();
    }
    // The source rectangles {x, y, w, h} of the quads of picture name the
    // last frame drew on the screen, in drawing order.
    static std::vector<std::array<int, 4>> quadsOf(const std::string& name) {
        std::vector<std::array<int, 4>> out;
        GLRender* r = screenRenderer();
        for (int l = 0; l < GLRender::kLayers; ++l)
            for (int i = 0; i < r->getCommandCount(l); ++i) {
                const RenderObj* c = r->getCommand(l, i);
                if (c->kind == RenderObj::kQuad && c->texture != nullptr &&
                    c->texture->getName().text == name)
                    out.push_back({static_cast<int>(c->srcX), static_cast<int>(c->srcY),
                                   static_cast<int>(c->srcW), static_cast<int>(c->srcH)});
            }
        return out;
    }
    // The texts, and the rectangles {x, y, w, h} filled in colour, of the
    // last frame on the screen, in drawing order.
    static std::vector<std::string> textsDrawn() {
        std::vector<std::string> out;
        GLRender* r = screenRenderer();
        for (int l = 0; l < GLRender::kLayers; ++l)
            for (int i = 0; i < r->getCommandCount(l); ++i)
                if (r->getCommand(l, i)->kind == RenderObj::kText)
                    out.push_back(r->getCommand(l, i)->text.text);
        return out;
    }
    static std::vector<std::array<int, 4>> fillsOf(int colour) {
        std::vector<std::array<int, 4>> out;
        GLRender* r = screenRenderer();
        for (int l = 0; l < GLRender::kLayers; ++l)
            for (int i = 0; i < r->getCommandCount(l); ++i) {
                const RenderObj* c = r->getCommand(l, i);
                if (c->kind == RenderObj::kFill && c->colour == colour)
                    out.push_back({static_cast<int>(c->x), static_cast<int>(c->y), static_cast<int>(c->w),
                                   static_cast<int>(c->h)});
            }
        return out;
    }
    // One paint of the race form on the screen, the screen's last commands
    // dropped first.
    void paintRace() {
        screenRenderer()->clear();
        race()->paint(GameView::getInstance()->getOffscreen()->getGraphics());
    }
    // Sound effects played since the last call, by cue.
    std::vector<int> effects() {
        std::vector<int> out;
        for (const std::string& call : sound.calls)
            if (call.rfind("effect ", 0) == 0) out.push_back(std::stoi(call.substr(7)));
        sound.calls.clear();
        return out;
    }
    std::vector<std::string> raceLines() {
        std::vector<std::string> out;
        for (const std::string& line : consoleLines)
            if (line.find("race day") != std::string::npos) out.push_back(line);
        return out;
    }
    // The width of the loading bar the last paint of the scene drew (its
    // dark base, four pixels high at y 130 of the design area).
    static int barWidth(Graphics* g) {
        GLRender* r = g->getRenderer();
        int width = -1;
        for (int l = 0; l < GLRender::kLayers; ++l)
            for (int i = 0; i < r->getCommandCount(l); ++i) {
                const RenderObj* c = r->getCommand(l, i);
                if (c->kind == RenderObj::kFill && c->colour == 0x2f0705 && c->h == 4)
                    width = static_cast<int>(c->w);
            }
        return width;
    }
    // Taps the confirm key every 20 frames, as a player tapping the screen
    // would, whatever is on top, until form is the current form; each frame
    // is then shown (in a window, see windowShot) and handed to eachFrame.
    bool tapUntilCurrent(FormBase* form, int limit = 3000, const std::function<void()>& eachFrame = {}) {
        const bool window = std::getenv(kShotsVariable) != nullptr;
        for (int i = 0; i < limit && forms()->getCurrentForm() != form; ++i) {
            if (i % 20 == 19) canvas()->tapKey(KeyState::kSelect);
            frame();
            if (window) enginetest::glHost().present();
            if (eachFrame) eachFrame();
        }
        return forms()->getCurrentForm() == form;
    }
    // In the run in a window under a virtual display (the variable names
    // the folder of its screenshots): the frame shown in the window, then a
    // screenshot of the display as NAME.png. Elsewhere nothing.
    static void windowShot(const std::string& name) {
        const char* dir = std::getenv(kShotsVariable);
        if (dir == nullptr) return;
        platform::Host& host = enginetest::glHost();
        for (int i = 0; i < 3; ++i) {
            host.present();
            host.pollEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const std::string command = "import -window root PNG32:" + std::string(dir) + "/" + name + ".png";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    bool onStack(FormBase* f) {
        for (int k = 0; k < forms()->getFormCount(); ++k)
            if (forms()->getForm(k) == f) return true;
        return false;
    }
    // The room took over again after a race day that could not run (the
    // room's own windows may open over it).
    void expectBackInTheRoom(const char* why) {
        for (int i = 0; i < 20 && (onStack(race()) || !onStack(roomForm())); ++i)
            frame();
        ASSERT_TRUE(onStack(roomForm())) << why;
        EXPECT_FALSE(onStack(race())) << why;
        EXPECT_EQ(raceLines().size(), 1u) << why;
        EXPECT_TRUE(searchDensityFolders) << why;
        EXPECT_FALSE(race()->active) << why << ": released";
        frames(3);
        EXPECT_EQ(raceLines().size(), 1u) << why << ": said once";
    }

    RecordingServices sound;
    EngineHooks* previousHooks = nullptr;
};

} // namespace racefixture
