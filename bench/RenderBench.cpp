// A typical frame of the screen renderer on the headless 320x480 surface: 500 textured quads
// and 40 short texts recorded, then flushed and finished by GL.
//
// On Mesa's llvmpipe every change of the bound texture between two draws costs tens of
// microseconds (a new rasteriser state), far more than a quad. A screen draws its pictures
// sheet by sheet (tiles of one chip image, then the sprites of each sheet), so the typical
// frame takes its 500 quads from five sheets in runs of 100, and each of the 40 texts has a
// texture of its own. The worst case switches the sheet at every quad.
#include <benchmark/benchmark.h>

#include "engine/gl/GLFont.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLState.h"
#include "engine/gl/GLTexture.h"
#include "platform/GL.h"
#include "platform/Host.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

platform::Host& host() {
    static std::unique_ptr<platform::Host> h = [] {
        std::string error;
        auto made = platform::createHeadlessHost({}, error);
        if (!made) {
            std::fprintf(stderr, "no headless GL context: %s\n", error.c_str());
            std::exit(1);
        }
        return made;
    }();
    return *h;
}

void beginFrame() {
    platform::Host& h = host();
    h.makeCurrent();
    platform::gl::glBindFramebufferOES(GL_FRAMEBUFFER_OES, h.frameFramebuffer());
    glViewport(0, 0, h.width(), h.height());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void frame(benchmark::State& state, bool switchEveryQuad) {
    beginFrame();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, 320, 480, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glStateInit();
    glStateEnableVertexArray();

    // Five 64x64 sprite sheets.
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(i * 7), pixels[i + 1] = static_cast<uint8_t>(i >> 4);
        pixels[i + 2] = 128, pixels[i + 3] = 255;
    }
    std::vector<std::unique_ptr<GLTexture>> sheets;
    for (int i = 0; i < 5; ++i)
        sheets.emplace_back(GLTexture::create("sheet", pixels.data(), 64, 64));
    std::vector<std::string> labels;
    for (int i = 0; i < 40; ++i)
        labels.push_back("P" + std::to_string(i + 1) + " Lap " + std::to_string(i % 12));
    GLFont font;
    font.setSizeClass(0);
    GLRender r;
    long long frame = 0;
    for (auto _ : state) {
        beginFrame();
        r.clear();
        for (int i = 0; i < 500; ++i) {
            r.setLayer(i / 100, false);
            const float x = static_cast<float>((i * 37) % 300);
            const float y = static_cast<float>((i * 53) % 460);
            GLTexture* sheet = sheets[static_cast<size_t>(switchEveryQuad ? i % 5 : i / 100)].get();
            r.drawTexture(sheet, x, y, 16, 16, static_cast<float>((i % 4) * 16), 0, 16, 16);
        }
        r.setLayer(9, false);
        r.setColor(0xFFFFFF);
        for (int i = 0; i < 40; ++i) {
            // One text, a clock, changes every frame; the others stay.
            const String text(i == 0 ? "Time " + std::to_string(frame) : labels[static_cast<size_t>(i)]);
            r.drawString(&font, text, static_cast<float>((i % 4) * 80), static_cast<float>((i / 4) * 46), 17);
        }
        r.flush(true);
        glFinish();
        ++frame;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_TypicalFrame(benchmark::State& state) {
    frame(state, false);
}
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SheetSwitchAtEveryQuad(benchmark::State& state) {
    frame(state, true);
}
BENCHMARK(BM_SheetSwitchAtEveryQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Context {
    Context() {
        const char* lp = std::getenv("LP_NUM_THREADS");
        benchmark::AddCustomContext("LP_NUM_THREADS", lp != nullptr ? lp : "(unset: llvmpipe picks)");
        benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));
    }
} context;

} // namespace
