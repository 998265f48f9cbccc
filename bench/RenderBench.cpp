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

#include <algorithm>
#include <chrono>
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

// The engine against the floor: raw GL ES 1.1 that draws the same quads, one draw for each
// run of quads on one sheet (the vertices built each frame, as a game's moving quads need).
// The two take turns frame by frame; the ratio is that of their median frame times. Each
// frame starts with a clear and ends with glFinish. The engine's state cache is set up once,
// as the GL view does for its context; the raw frame draws the same pictures from textures of
// its own and leaves GL in the states the cache holds after an engine frame (texturing and
// blending on, white), the engine's last texture bound again after it.
struct Quad {
    float x, y, sx;
    size_t sheet;
};

std::vector<Quad> quadsOf(int count, int sheets, bool switchEveryQuad) {
    std::vector<Quad> quads;
    for (int i = 0; i < count; ++i) {
        const int sheet = switchEveryQuad ? i % sheets : i * sheets / count;
        quads.push_back({static_cast<float>((i * 37) % 300), static_cast<float>((i * 53) % 460),
                         static_cast<float>((i % 4) * 16), static_cast<size_t>(sheet)});
    }
    return quads;
}

void rawFrame(const std::vector<Quad>& quads, const std::vector<GLuint>& sheets, std::vector<GLfloat>& v,
              std::vector<GLfloat>& t) {
    v.clear();
    t.clear();
    for (const Quad& q : quads) {
        const float W = 64, u0 = q.sx / W, u1 = u0 + 16 / W, vt = 1, vb = (W - 16) / W;
        const GLfloat xy[] = {q.x, q.y,      q.x + 16, q.y, q.x,      q.y + 16,
                              q.x, q.y + 16, q.x + 16, q.y, q.x + 16, q.y + 16};
        const GLfloat uv[] = {u0, vt, u1, vt, u0, vb, u0, vb, u1, vt, u1, vb};
        v.insert(v.end(), xy, xy + 12);
        t.insert(t.end(), uv, uv + 12);
    }
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(255, 255, 255, 255);
    glVertexPointer(2, GL_FLOAT, 0, v.data());
    glTexCoordPointer(2, GL_FLOAT, 0, t.data());
    for (size_t first = 0; first < quads.size();) {
        size_t end = first + 1;
        while (end < quads.size() && quads[end].sheet == quads[first].sheet)
            ++end;
        glBindTexture(GL_TEXTURE_2D, sheets[quads[first].sheet]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((end - first) * 6));
        first = end;
    }
    glFinish();
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void engineAgainstRaw(benchmark::State& state, int count, int sheetCount, bool switchEveryQuad) {
    beginFrame();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, 320, 480, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(i * 7), pixels[i + 1] = static_cast<uint8_t>(i >> 4);
        pixels[i + 2] = 128, pixels[i + 3] = 255;
    }
    std::vector<std::unique_ptr<GLTexture>> sheets;
    for (int i = 0; i < sheetCount; ++i)
        sheets.emplace_back(GLTexture::create("sheet", pixels.data(), 64, 64));
    // Raw GL draws the same pictures from textures of their own (the engine's may share a
    // page of its atlas).
    std::vector<GLuint> rawSheets(static_cast<size_t>(sheetCount));
    glGenTextures(sheetCount, rawSheets.data());
    for (GLuint sheet : rawSheets) {
        glBindTexture(GL_TEXTURE_2D, sheet);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    const std::vector<Quad> quads = quadsOf(count, sheetCount, switchEveryQuad);
    GLRender r;
    std::vector<GLfloat> v, t;
    std::vector<double> engineMs, rawMs;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    glStateInit();
    glStateEnableVertexArray();
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        beginFrame();
        r.clear();
        for (const Quad& q : quads)
            r.drawTexture(sheets[q.sheet].get(), q.x, q.y, 16, 16, q.sx, 0, 16, 16);
        r.flush(true);
        glFinish();
        Clock::time_point between = Clock::now();
        beginFrame();
        rawFrame(quads, rawSheets, v, t);
        engineMs.push_back(ms(start, between));
        rawMs.push_back(ms(between, Clock::now()));
        // The engine's state cache holds its own last texture: bound again for its next frame.
        glBindTexture(GL_TEXTURE_2D, glStateSnapshot().boundTexture);
    }
    glDeleteTextures(sheetCount, rawSheets.data());
    const double engine = medianOf(engineMs), raw = medianOf(rawMs);
    state.counters["engine_ms"] = engine;
    state.counters["raw_ms"] = raw;
    state.counters["ratio"] = raw > 0 ? engine / raw : 0;
    state.SetLabel("ratio goal <= 1.10");
}

void BM_EngineAgainstRawGL_500QuadsOn5Sheets(benchmark::State& state) {
    engineAgainstRaw(state, 500, 5, false);
}
BENCHMARK(BM_EngineAgainstRawGL_500QuadsOn5Sheets)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_EngineAgainstRawGL_2000QuadsOn1Sheet(benchmark::State& state) {
    engineAgainstRaw(state, 2000, 1, false);
}
BENCHMARK(BM_EngineAgainstRawGL_2000QuadsOn1Sheet)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_EngineAgainstRawGL_500QuadsSwitchingSheets(benchmark::State& state) {
    engineAgainstRaw(state, 500, 5, true);
}
BENCHMARK(BM_EngineAgainstRawGL_500QuadsSwitchingSheets)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

struct Context {
    Context() {
        const char* lp = std::getenv("LP_NUM_THREADS");
        benchmark::AddCustomContext("LP_NUM_THREADS", lp != nullptr ? lp : "(unset: llvmpipe picks)");
        benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));
    }
} context;

} // namespace
