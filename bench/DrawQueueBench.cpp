// A busy room frame through the game state's draw queue: 1,000 commands in
// four layers (250 each, queued in a scrambled order of depths as the figures
// of a scene walk about), cleared, queued and sorted; then the same frame
// drawn into the renderer (commands recorded), and drawn and flushed by GL on
// the headless 320x480 surface.
#include <benchmark/benchmark.h>

#include "core/ByteArray.h"
#include "engine/EngineTestSupport.h"
#include "engine/gl/GLRender.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "game/data/AppData.h"
#include "platform/GL.h"
#include "platform/Png.h"
#include "tools/bundle/PackWriter.h"
#include "tools/bundle/SpriteBank.h"

#include <string>
#include <vector>

namespace {

constexpr int kLayers = 4;
constexpr int kPerLayer = 250;

using enginetest::beginFrame;

// A common pack whose bank 6 shows eight 16 x 16 cells of one sheet.
ResourceManager* commonPack()
{
    platform::RgbaImage sheet(128, 16);
    for (size_t i = 0; i < sheet.pixels.size(); i += 4) {
        sheet.pixels[i] = static_cast<uint8_t>(i * 5);
        sheet.pixels[i + 1] = 200;
        sheet.pixels[i + 2] = static_cast<uint8_t>(i >> 3);
        sheet.pixels[i + 3] = 255;
    }
    std::vector<uint8_t> png;
    std::string error;
    platform::encodePng(sheet, png, error);
    SpriteBank bank;
    bank.frameCount = 8;
    bank.tracks.resize(1);
    for (int f = 0; f < 8; ++f) {
        BankKey k;
        k.frame = f;
        k.kind = 0;
        k.sx = 16 * f;
        k.w = 16;
        k.h = 16;
        k.offX = -8;
        k.offY = -16;
        bank.tracks[0].keys.push_back(k);
    }
    const std::string img = "0\tsheet.png\n";
    const std::string seb = "6\tcells.seb\n";
    const std::vector<char> bytes = encodePack({{"img.inf", std::vector<char>(img.begin(), img.end())},
        {"seb.inf", std::vector<char>(seb.begin(), seb.end())}, {"sheet.png", std::vector<char>(png.begin(), png.end())},
        {"cells.seb", encodeSpriteBank(bank)}});
    auto* pack = new ResourceManager(String("com"));
    pack->open(new ByteArray(bytes), false);
    return pack;
}

// The scene: each layer's depths in a scrambled order, the same every frame.
struct Scene {
    std::vector<std::vector<int>> depths;

    Scene()
    {
        unsigned state = 12345;
        depths.resize(kLayers);
        for (auto& layer : depths) {
            for (int i = 0; i < kPerLayer; ++i) {
                state = state * 1103515245u + 12345u;
                layer.push_back(static_cast<int>((state >> 8) % 24000u));
            }
        }
    }

    void queue(AppData& app) const
    {
        app.clearDrawQueue();
        for (int layer = 0; layer < kLayers; ++layer) {
            for (int i = 0; i < kPerLayer; ++i) {
                const int depth = depths[static_cast<size_t>(layer)][static_cast<size_t>(i)];
                app.addDrawCommand(layer, AppData::DRAW_COMMON_BANK, i, depth, 6, i % 8, (i * 37) % 300,
                    depth / 100 * 2 % 460);
            }
            app.sortDrawQueue(layer);
        }
    }
};

AppData& game()
{
    static AppData* app = [] {
        beginFrame();
        AppData* made = AppData::getInstance();
        made->comPack = commonPack();
        return made;
    }();
    return *app;
}

void BM_QueueAndSortARoomFrame(benchmark::State& state)
{
    AppData& app = game();
    const Scene scene;
    for (auto _ : state) {
        scene.queue(app);
        benchmark::DoNotOptimize(app.drawLayers[0][0][2]);
    }
    state.counters["commands"] = kLayers * kPerLayer;
}
BENCHMARK(BM_QueueAndSortARoomFrame)->Unit(benchmark::kMicrosecond);

void frame(benchmark::State& state, bool flush)
{
    AppData& app = game();
    const Scene scene;
    beginFrame();
    GLRender screen;
    Graphics g(&screen);
    for (auto _ : state) {
        beginFrame();
        screen.clear();
        g.reset();
        scene.queue(app);
        for (int layer = 0; layer < kLayers; ++layer) {
            g.setLayer(layer, false);
            app.drawQueue(&g, layer, -1);
        }
        if (flush) {
            screen.flush(true);
            glFinish();
        }
    }
}

void BM_QueueSortAndDrawARoomFrame(benchmark::State& state)
{
    frame(state, false);
}
BENCHMARK(BM_QueueSortAndDrawARoomFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_QueueSortDrawAndFlushARoomFrame(benchmark::State& state)
{
    frame(state, true);
}
BENCHMARK(BM_QueueSortDrawAndFlushARoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
