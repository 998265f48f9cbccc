// The room of a new game on the built bundle with sub-screens over it: every
// form of the stack painted into the game's renderer and flushed by GL on
// the headless surface (software renderer), as in a frame in which all forms
// are repainted, on the heap settings of the game's executable. Each case
// reports ms_per_frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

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
    // The built bundle booted, a new game in the room, then the screens
    // that make opens over it, each past its first update.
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
        if (make) make(*this);
        frames(2);
    }
    void stop() { TearDown(); }
    // One frame: every form painted, then flushed by GL.
    void frame() {
        enginetest::beginFrame();
        room->roomTick = MyFormBase::nextCount(room->roomTick);
        forms()->repaintAll();
        forms()->paint(&g);
        screen.flush(false);
        screen.clear();
    }
    using ScreensTest::showAndRun;

    RoomForm* room = nullptr;
    GLRender screen;
    Graphics g{&screen};
};

// The processor time of this thread, in ms.
double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The fitting's figure of the last run, said once as the program ends.
double fittingCpu = -1;

void sayFittingGoal() {
    if (fittingCpu >= 0)
        std::printf("goal: a frame of the parts fitting over the room <= 5 ms: %.2f ms of processor time\n",
                    fittingCpu);
}

// Paints the frames; returns the processor time of a frame in ms.
double paintFrames(benchmark::State& state, const std::function<void(BenchScreens&)>& make) {
    // The heap as the game's executable keeps it.
    platform::keepRendererMemory();
    BenchScreens bench;
    bench.start(make);
    std::chrono::duration<double, std::milli> spent{0};
    double processor = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const double cpuBegin = threadMilliseconds();
        bench.frame();
        glFinish();
        processor += threadMilliseconds() - cpuBegin;
        spent += std::chrono::steady_clock::now() - begin;
    }
    const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["ms_per_frame"] = spent.count() / frames;
    const double cpu = processor / frames;
    state.counters["cpu_ms_per_frame"] = cpu;
    bench.stop();
    return cpu;
}

void BM_RoomAlone(benchmark::State& state) {
    paintFrames(state, nullptr);
}

void BM_RoomUnderTheRoomMenu(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) { b.showAndRun(new SubForm(2, 5, 25)); });
}

// The room's own menu with the system menu open beside its last row, as the
// player sees them while choosing.
void BM_RoomUnderTheRoomMenuAndASubMenu(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) {
        SubForm* menu = b.room->menuForm;
        b.showAndRun(menu);
        menu->cursor = static_cast<int>(menu->menuItems.size()) - 1;
        b.showAndRun(new SubForm(4, menu->posX + 74, menu->cursor * 23 + menu->posY));
    });
    state.SetLabel("ms_per_frame goal <= 5");
}

void BM_RoomUnderAScreenAndAWaitThatKeepsItDrawn(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) {
        b.showAndRun(new SubForm(18));
        SubForm* wait = SubForm::create(1 << 30);
        wait->delayStyle = 1;
        b.showAndRun(wait);
    });
}

// The heaviest window: an event scene's animated picture with its bouncing
// figures, side sprites and rolling caption.
void BM_RoomUnderAnEventScene(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) {
        b.showAndRun(SubForm::createEventScene(String("0&<0>が完成しました！\t1&優勝賞金を獲得しました！"),
                                               String("BENCH")));
    });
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
    });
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
    });
}

// The final score sheet over the room, its second page complete: the rows,
// their points and the button.
void BM_RoomUnderTheScoreSheet(benchmark::State& state) {
    paintFrames(state, [](BenchScreens& b) {
        auto* sheet = new SubForm(14);
        b.showAndRun(sheet);
        sheet->tab = 1;
        sheet->cursor = 11;
    });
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
    });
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
    });
}

// Parts fitting over the room: a car with a fitted part, a planned one and
// an empty slot, the group proposed, its cost and skill.
void BM_RoomUnderThePartsFitting(benchmark::State& state) {
    const double cpu = paintFrames(state, [](BenchScreens& b) {
        AppData* app = AppData::getInstance();
        auto* car = new Car(1, 0, 0);
        car->parts = {{0, 0, 0, 104, 1}, {-1, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}};
        app->cars.set(0, car);
        auto* fitting = new SubForm(67);
        fitting->targetIndex = 0;
        b.showAndRun(fitting);
        fitting->rows.at(1) = {6, 1};
    });
    if (fittingCpu < 0) std::atexit(sayFittingGoal);
    fittingCpu = cpu;
}

BENCHMARK(BM_RoomAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomUnderTheRoomMenu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomUnderTheRoomMenuAndASubMenu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomUnderAScreenAndAWaitThatKeepsItDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomUnderAnEventScene)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomUnderTheGarage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomUnderAMachineResult)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomUnderTheScoreSheet)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomUnderTheTraining)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomUnderThePracticeRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoomUnderThePartsFitting)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
