// The room of a new game on the built bundle, its opening talks answered,
// with sub-screens over it, on the heap settings of the game's executable.
// Each round times two frames in which every form of the stack is
// repainted, in turns: the frame as the executable draws it (FrameBench.h:
// the game view's passes, its composition into the view, the pad, flushed
// and finished) and the forms' own drawing alone (painted into a screen
// renderer and flushed). Each case reports ms_per_frame and
// cpu_ms_per_frame of the whole frame, own_ms_per_frame and
// composition_ratio (the whole frame over the forms' own drawing); each
// sub-screen's goal line says its whole frame against 5 ms.
#include <cstdlib>
#include <functional>
#include <string>

#include "FrameBench.h"
#include "ScreensFixture.h"
#include "engine/gl/GLRender.h"
#include "engine/graphics/Graphics.h"
#include "game/data/AppData.h"
#include "game/data/GameInt.h"
#include "game/data/Human.h"
#include "game/data/TrainingData.h"
#include "game/screens/RoomForm.h"
#include "platform/RendererMemory.h"

namespace {

class BenchScreens : public ScreensTest {
  public:
    void TestBody() override {}
    // The built bundle booted, a new game in the room with its opening
    // talks answered, then the screens that make opens over it, each past
    // its first update.
    void start(const std::function<void(BenchScreens&)>& make) {
        SetUp();
        setBundleRoot(PITWALL_BENCH_BUNDLE);
        ScreensTest::start();
        data()->newGame(0, String("BENCH"), 1);
        data()->markEventRun(100);
        room = form<RoomForm>(data()->roomForm);
        forms()->changeForm(room);
        runUntilCurrent(room);
        frames(2);
        if (!answerUntilCurrent(room)) std::abort();
        if (make) make(*this);
        frames(2);
    }
    void stop() { TearDown(); }
    // The room's clock moves on and every form is to be repainted.
    void nextFrame() {
        room->roomTick = MyFormBase::nextCount(room->roomTick);
        forms()->repaintAll();
    }
    // The whole frame, as the executable draws it.
    void wholeFrame() {
        nextFrame();
        framebench::drawExecutableFrame(enginetest::glHost(), *forms());
    }
    // The forms' own drawing: painted into a screen renderer, flushed.
    void ownDrawing() {
        nextFrame();
        HostViewTarget(enginetest::glHost()).beginFrame(getScreenWidth(), getScreenHeight());
        forms()->paint(&g);
        screen.flush(false);
        screen.clear();
    }
    using ScreensTest::showAndRun;

    RoomForm* room = nullptr;
    GLRender screen;
    Graphics g{&screen};
};

// Paints the frames of a case; what names its goal line (none when empty).
void paintFrames(benchmark::State& state, const std::function<void(BenchScreens&)>& make,
                 const std::string& what) {
    // The heap as the game's executable keeps it.
    platform::keepRendererMemory();
    BenchScreens bench;
    bench.start(make);
    framebench::FrameTimes whole, own;
    for (auto _ : state) {
        const double before = whole.wallMs;
        whole.time([&] { bench.wholeFrame(); });
        state.SetIterationTime((whole.wallMs - before) / 1000.0);
        own.time([&] { bench.ownDrawing(); });
    }
    framebench::report(state, whole, own);
    if (!what.empty())
        framebench::setGoalLine("sub-screen " + what, framebench::frameGoalLine("a frame of " + what, whole));
    bench.stop();
}

void BM_RoomAlone(benchmark::State& state) {
    paintFrames(state, nullptr, "");
}

void BM_RoomUnderTheRoomMenu(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) { b.showAndRun(new SubForm(2, 5, 25)); },
                "the room menu over the room");
}

// The room's own menu with the system menu open beside its last row, as the
// player sees them while choosing.
void BM_RoomUnderTheRoomMenuAndASubMenu(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) {
        SubForm* menu = b.room->menuForm;
        b.showAndRun(menu);
        menu->cursor = static_cast<int>(menu->menuItems.size()) - 1;
        b.showAndRun(new SubForm(4, menu->posX + 74, menu->cursor * 23 + menu->posY));
    }, "the room menu and a sub-menu over the room");
}

void BM_RoomUnderAScreenAndAWaitThatKeepsItDrawn(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) {
        b.showAndRun(new SubForm(18));
        SubForm* wait = SubForm::create(1 << 30);
        wait->delayStyle = 1;
        b.showAndRun(wait);
    }, "a screen and a wait screen that keeps it drawn over the room");
}

// The heaviest window: an event scene's animated picture with its bouncing
// figures, side sprites and rolling caption.
void BM_RoomUnderAnEventScene(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) {
        b.showAndRun(SubForm::createEventScene(String("0&<0>が完成しました！\t1&優勝賞金を獲得しました！"),
                                               String("BENCH")));
    }, "an event scene over the room");
}

// The garage card of a ready car: its picture, bars, gauge, parts and grades.
void BM_RoomUnderTheGarage(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) {
        AppData* app = AppData::getInstance();
        auto* car = new Car(1, 0, 0);
        for (int d = 0; d < Car::PARAM_COUNT; ++d)
            car->params.at(static_cast<size_t>(d)) = app->carBodies.get(0)->getParam(0, d);
        car->durability = car->getParam(3);
        app->cars.set(0, car);
        b.showAndRun(new SubForm(54));
    }, "the garage over the room");
}

// A result screen over the room: its stage picture, the car, the group's
// figures and the rows counted up.
void BM_RoomUnderAMachineResult(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) {
        AppData* app = AppData::getInstance();
        auto* car = new Car(1, 0, 0);
        app->cars.set(0, car);
        app->groups.get(0)->setCar(car);
        auto* result = new SubForm(68);
        result->targetIndex = 0;
        b.showAndRun(result);
        result->cursor = 3;
    }, "a machine's work result over the room");
}

// The final score sheet over the room, its second page complete: the rows,
// their points and the button.
void BM_RoomUnderTheScoreSheet(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) {
        auto* sheet = new SubForm(14);
        b.showAndRun(sheet);
        sheet->tab = 1;
        sheet->cursor = 11;
    }, "the score sheet over the room");
}

// The driver training over the room, in its result: the person in the
// scene, the status, the result word and the gains popping up in the grid.
void BM_RoomUnderTheTraining(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) {
        AppData* app = AppData::getInstance();
        for (TrainingData* t : app->trainings.data)
            t->state = 1;
        auto* training = new SubForm(41);
        training->subIndex = 0;
        b.showAndRun(training);
        training->state = 2;
        training->animStep = 60;
        training->values2.assign(13, 3);
        training->counter = 6;
        training->flag2 = true;
    }, "the driver training over the room");
}

// The practice run: its sky and road strip, the car driving along it and
// the three values rolling under the car's parameters.
void BM_RoomUnderThePracticeRun(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) {
        AppData* app = AppData::getInstance();
        app->markEventRun(208);
        auto* car = new Car(1, 0, 0);
        for (int d = 0; d < Car::PARAM_COUNT; ++d)
            car->params.at(static_cast<size_t>(d)) = app->carBodies.get(0)->getParam(0, d);
        car->durability = car->getParam(3);
        app->cars.set(0, car);
        auto* racer = new Human();
        racer->driver = app->groups.get(0)->getDriverId();
        racer->setCar(car);
        racer->car = car;
        app->humans.addElement(racer);
        auto* practice = new SubForm(65);
        practice->values = {app->humans.size() - 1, 0, -1};
        b.showAndRun(practice);
    }, "the practice run over the room");
}

// Parts fitting over the room: a car with a fitted part, a planned one and
// an empty slot, the group proposed, its cost and skill.
void BM_RoomUnderThePartsFitting(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) {
        AppData* app = AppData::getInstance();
        auto* car = new Car(1, 0, 0);
        car->parts = {{0, 0, 0, 104, 1}, {-1, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}};
        app->cars.set(0, car);
        auto* fitting = new SubForm(67);
        fitting->targetIndex = 0;
        b.showAndRun(fitting);
        fitting->rows.at(1) = {6, 1};
    }, "the parts fitting over the room");
}

BENCHMARK(BM_RoomAlone)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RoomUnderTheRoomMenu)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RoomUnderTheRoomMenuAndASubMenu)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RoomUnderAScreenAndAWaitThatKeepsItDrawn)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RoomUnderAnEventScene)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RoomUnderTheGarage)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RoomUnderAMachineResult)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RoomUnderTheScoreSheet)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RoomUnderTheTraining)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RoomUnderThePracticeRun)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RoomUnderThePartsFitting)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
