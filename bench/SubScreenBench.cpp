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
//
// The floor of the composition, timed in the same turns: the bare GL context
// doing only what composing a frame must, a 240x360 image scaled to the view
// (the forms' place on the screen) and the pad, as raw GL ES 1.1 (the pad as
// it drew itself over the case's screens, read back once into a texture of
// its own). composition_over_floor is what the whole frame spends beyond the
// forms' own drawing, over the floor's frame; the goal line of each case
// holds it beside composition_ratio.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FrameBench.h"
#include "ScreensFixture.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLState.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GamePad.h"
#include "engine/surfaces/GameView.h"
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

    // The floor's textures: the image (240x360 of a 256x512 texture, as the forms' image
    // is) and the pad as it draws itself over the case's screens, read back from a
    // transparent frame, drawn in the bands of rows it covers.
    void makeFloor() {
        const int w = getScreenWidth(), h = getScreenHeight();
        std::vector<uint8_t> pixels(static_cast<size_t>(256) * 512 * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (i % 4) == 3 ? 255 : static_cast<uint8_t>(i * 7 / 3);
        glGenTextures(1, &floorImage);
        glBindTexture(GL_TEXTURE_2D, floorImage);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glSetTextureParameters(GL_LINEAR);
        HostViewTarget(enginetest::glHost()).beginFrame(w, h);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        GLRender padRender;
        Graphics padGraphics(&padRender);
        GamePad::getInstance()->paint(&padGraphics);
        padRender.flush(false);
        std::vector<uint8_t> frame(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
        // The pad's bands: runs of rows it draws into, each as wide as its pixels reach.
        padBands.clear();
        for (int y = 0; y < h; ++y) {
            int x0 = w, x1 = 0;
            for (int x = 0; x < w; ++x)
                if (frame[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] != 0)
                    x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
            if (x0 >= x1) continue;
            if (!padBands.empty() && padBands.back()[1] + padBands.back()[3] == y) {
                std::array<int, 4>& band = padBands.back();
                const int right = std::max(band[0] + band[2], x1);
                band[0] = std::min(band[0], x0);
                band[2] = right - band[0];
                band[3] += 1;
            } else {
                padBands.push_back({x0, y, x1 - x0, 1});
            }
        }
        glGenTextures(1, &floorPad);
        glBindTexture(GL_TEXTURE_2D, floorPad);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
        glSetTextureParameters(GL_NEAREST);
        glClearColor(0, 0, 0, 1);
        restoreCachedState();
        forms()->repaintAll();
    }
    void dropFloor() {
        glDeleteTextures(1, &floorImage);
        glDeleteTextures(1, &floorPad);
    }
    // The floor's frame: the frame started as the GL view starts it, the image scaled to
    // the view without blending, the pad blended over it, presented.
    void floorFrame() {
        HostViewTarget target(enginetest::glHost());
        target.beginFrame(getScreenWidth(), getScreenHeight());
        GameView* view = GameView::getInstance();
        const float vx = view->getX(), vy = view->getY(), vw = view->getWidth(), vh = view->getHeight();
        const float u1 = 240.0f / 256, v1 = 360.0f / 512;
        std::vector<GLfloat> xy = {vx, vy, vx + vw, vy, vx, vy + vh, vx, vy + vh, vx + vw, vy, vx + vw, vy + vh};
        std::vector<GLfloat> uv = {0, 0, u1, 0, 0, v1, 0, v1, u1, 0, u1, v1};
        // The pad's rows were read bottom first.
        const auto sw = static_cast<float>(getScreenWidth()), sh = static_cast<float>(getScreenHeight());
        for (const std::array<int, 4>& band : padBands) {
            const auto x = static_cast<float>(band[0]), y = static_cast<float>(band[1]);
            const auto bw = static_cast<float>(band[2]), bh = static_cast<float>(band[3]);
            const float top = sh - y - bh, s0 = x / sw, s1 = (x + bw) / sw, t0 = (y + bh) / sh, t1 = y / sh;
            xy.insert(xy.end(), {x, top, x + bw, top, x, top + bh, x, top + bh, x + bw, top, x + bw, top + bh});
            uv.insert(uv.end(), {s0, t0, s1, t0, s0, t1, s0, t1, s1, t0, s1, t1});
        }
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glColor4ub(255, 255, 255, 255);
        glVertexPointer(2, GL_FLOAT, 0, xy.data());
        glTexCoordPointer(2, GL_FLOAT, 0, uv.data());
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, floorImage);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, floorPad);
        glDrawArrays(GL_TRIANGLES, 6, static_cast<GLsizei>(xy.size() / 2 - 6));
        target.present();
        restoreCachedState();
    }

    RoomForm* room = nullptr;
    GLRender screen;
    Graphics g{&screen};

  private:
    // GL put back into the states the engine's cache holds, as the raw draws found them.
    static void restoreCachedState() {
        const GLStateSnapshot cached = glStateSnapshot();
        glStateResyncTexture();
        if (!cached.textureOn) glDisable(GL_TEXTURE_2D);
        if (cached.blendOn) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        const uint32_t c = cached.colour;
        const uint32_t a = c >> 24;
        glColor4ub(static_cast<GLubyte>((c >> 16 & 0xFF) * a / 255), static_cast<GLubyte>((c >> 8 & 0xFF) * a / 255),
                   static_cast<GLubyte>((c & 0xFF) * a / 255), static_cast<GLubyte>(a));
    }

    GLuint floorImage = 0;
    GLuint floorPad = 0;
    // {x, y, w, h}, rows counted from the screen's bottom.
    std::vector<std::array<int, 4>> padBands;
};

// Paints the frames of a case; what names its goal line (none when empty).
void paintFrames(benchmark::State& state, const std::function<void(BenchScreens&)>& make,
                 const std::string& what) {
    // The heap as the game's executable keeps it.
    platform::keepRendererMemory();
    BenchScreens bench;
    bench.start(make);
    bench.makeFloor();
    framebench::FrameTimes whole, own, floor;
    for (auto _ : state) {
        const double before = whole.wallMs;
        whole.time([&] { bench.wholeFrame(); });
        state.SetIterationTime((whole.wallMs - before) / 1000.0);
        own.time([&] { bench.ownDrawing(); });
        floor.time([&] { bench.floorFrame(); });
    }
    bench.dropFloor();
    framebench::report(state, whole, own);
    const double overFloor = (whole.wallPerFrame() - own.wallPerFrame()) / std::max(floor.wallPerFrame(), 1e-9);
    state.counters["floor_ms_per_frame"] = floor.wallPerFrame();
    state.counters["composition_over_floor"] = overFloor;
    if (!what.empty()) {
        framebench::setGoalLine("sub-screen " + what, framebench::frameGoalLine("a frame of " + what, whole));
        char line[400];
        std::snprintf(line, sizeof line,
                      "goal: the composition of %s <= 1.15 x the floor (composition_over_floor) or <= 1.15 x its "
                      "own drawing (composition_ratio): %.2f, %.2f (whole %.2f ms, own %.2f ms, floor %.2f ms)",
                      what.c_str(), overFloor, whole.wallPerFrame() / std::max(own.wallPerFrame(), 1e-9),
                      whole.wallPerFrame(), own.wallPerFrame(), floor.wallPerFrame());
        framebench::setGoalLine("sub-screen composition " + what, line);
    }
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
