// A painted room frame: two groups at work with their figures, a car being
// set up, a label and a notice; the room's objects queued and sorted, the
// frame drawn into the game's renderer and flushed by GL on the headless
// surface (software renderer). The room is the test fixture's, packs and all.
#include <benchmark/benchmark.h>

#include "RoomPaintFixture.h"

namespace {

class BenchRoom : public roompainttest::RoomPaintTest {
  public:
    void TestBody() override {}
    void start() {
        SetUp();
        twoGroupsAtWork(1);
        for (int i = 0; i < 5; ++i)
            person(i, 60.0f + 30 * i, 90.0f + 10 * i);
        carFigure(0, 110, 120);
        app().gameRecord->ints.at(23) = 0;
        app().gameRecord->ints.at(24) = 1;
        app().queueMessage(0, String("Tuning done"));
        app().standInForms.showForm(nullptr, room);
    }
    void stop() { TearDown(); }
    // One frame: painted into the renderer, then flushed by GL.
    void frame(bool flush) {
        enginetest::beginFrame();
        room->roomTick = MyFormBase::nextCount(room->roomTick);
        paint();
        if (flush) screen.flush(false);
        screen.clear();
    }
};

void paintRoom(benchmark::State& state, bool flush) {
    BenchRoom bench;
    bench.start();
    for (auto _ : state) {
        bench.frame(flush);
        if (flush) glFinish();
    }
    bench.stop();
}

void BM_RoomFramePainted(benchmark::State& state) { paintRoom(state, false); }
void BM_RoomFrameFlushed(benchmark::State& state) { paintRoom(state, true); }

BENCHMARK(BM_RoomFramePainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomFrameFlushed)->Unit(benchmark::kMicrosecond);

} // namespace
