#pragma once

// The game's surfaces over the real application frame: a first frame that
// makes the surface manager from a system pack of plain pictures, then frames
// driven one by one with touches handed to the input host, and forms that
// register buttons while they paint.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/BundleFiles.h"
#include "engine/EngineFakes.h"
#include "engine/app/Canvas.h"
#include "engine/app/Main.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/surfaces/GamePad.h"
#include "engine/surfaces/GameView.h"
#include "engine/surfaces/SurfaceManager.h"
#include "engine/surfaces/TouchEffectManager.h"

namespace enginetest {

// A form whose paint runs a script and whose values live in a map; every
// write is logged as "key=value" with the key in hexadecimal.
class TestForm : public FormBase {
  public:
    explicit TestForm(int id = 1) : FormBase(id) {}

    int getValue(int key) override {
        auto it = values.find(key);
        return it == values.end() ? 0 : it->second;
    }
    void setValue(int key, int value) override {
        values[key] = value;
        char line[32];
        std::snprintf(line, sizeof line, "%x=%d", static_cast<unsigned>(key), value);
        writes.push_back(line);
    }
    void paint(Graphics* g) override {
        ++paints;
        if (onPaint) onPaint(g);
    }
    int update() override {
        ++updates;
        if (onUpdate) onUpdate();
        return 1;
    }

    std::function<void(Graphics*)> onPaint;
    std::function<void()> onUpdate;
    std::map<int, int> values;
    std::vector<std::string> writes;
    int paints = 0;
    int updates = 0;
};

// The pad's and the view's pictures at `scale` times their design widths,
// encoded once in a process.
inline std::vector<PackEntry> systemPictures(int scale = 1) {
    static std::map<int, std::vector<PackEntry>> made;
    auto found = made.find(scale);
    if (found == made.end())
        found = made.emplace(scale, std::vector<PackEntry>{
                                        {"keypad01.png", pngBytes(picture(512 * scale, 256, 0x808080FFu))},
                                        {"keypad02.png", pngBytes(picture(512 * scale, 256, 0x606060FFu))},
                                        {"battery.png", pngBytes(picture(128 * scale, 64, 0xFFFFFFFFu))},
                                        {"buttoneffect.png", pngBytes(picture(128 * scale, 128, 0xFFC000FFu))}})
                    .first;
    return found->second;
}

class SurfacesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        bundle.write("title.dat", buildPack({{"softkey.txt", {}}, {"text.txt", {}}}));
        bundle.write("system.dat", buildPack(systemPictures()));
        setBundleRoot(bundle.path());
        // Saved settings with the compact pad: the status bar shows from the
        // start and the view is (0, 20, 320, 394).
        hooks.systemLoaded = true;
        hooks.settings = std::vector<int>(19, 0);
        hooks.settings[18] = 1;
    }
    void TearDown() override {
        setBundleRoot("");
        EngineTest::TearDown();
    }
    // The first frame: the game comes up with the settings of the hooks.
    void start() {
        beginFrame();
        Main::getInstance()->mainLoop();
    }
    // Shows the form on top and runs frames until it has been painted.
    void show(TestForm* form) {
        hooks.formManager()->showForm(form);
        while (form->paints == 0)
            frame();
    }
    void frame() {
        beginFrame();
        Main::getInstance()->mainLoop();
    }
    void touch(int action, float x, float y) {
        TouchRecord r;
        r.add(action, x, y);
        Canvas::getInstance()->dispatchTouch(r);
    }
    // Down in one frame, up in the next.
    void tap(float x, float y) {
        touch(0, x, y);
        frame();
        touch(1, x, y);
        frame();
    }
    GameView* view() { return GameView::getInstance(); }
    GamePad* pad() { return GamePad::getInstance(); }
    Canvas* canvas() { return Canvas::getInstance(); }

    TempDir bundle;
    FakeHooks hooks;
};

} // namespace enginetest
