#pragma once

// Sub-screens over the real application frame (the screens' fixture): a
// probe opener that keeps its children's results, and a recording renderer
// to paint single forms into and read back.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "WholeTexts.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"
#include "engine/gl/RenderObj.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "game/data/Car.h"
#include "game/data/Group.h"
#include "game/menus/SubForm.h"
#include "game/screens/ScreensFixture.h"

using wholetexts::hasJapanese;

class SubFormTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        start();
    }

    SubForm* topSubForm() { return dynamic_cast<SubForm*>(top()); }
    // The screen opened over a probe that keeps its result, after its
    // first update.
    SubForm* open(SubForm* screen) {
        opener(screen);
        return screen;
    }
    // A finger on the centre of the view's touch area of id and sub, as the
    // last painted frame registered it: down in one frame, up in the next;
    // false when no such area is registered.
    bool tapArea(int id, int sub) {
        GameView* view = GameView::getInstance();
        TouchComponent* area = view->findComponent(id, sub);
        if (area == nullptr) return false;
        const auto [x, y] = screenCentre(*view, *area);
        TouchRecord down;
        TouchRecord up;
        down.add(0, x, y);
        up.add(1, x, y);
        canvas()->dispatchTouch(down);
        frame();
        canvas()->dispatchTouch(up);
        frame();
        return true;
    }
    // The text of the message box on top, or "".
    std::string messageOnTop() {
        SubForm* box = topSubForm();
        return box != nullptr && box->mode == 1 ? box->title.text : std::string();
    }
    // Answers the box on top with its button (0 the first).
    void answer(int button) {
        SubForm* box = topSubForm();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->mode, 1);
        box->cursor = button;
        press(KeyState::kSelect);
        frame();
    }
    // A text a window drew: its text, colour and place.
    struct Drawn {
        std::string text;
        int colour;
        float x, y;
    };
    // The texts window paints, with their colours and places.
    std::vector<Drawn> textsOf(SubForm* window) {
        screen.clear();
        window->paint(&g);
        std::vector<Drawn> out;
        for (int i = 0; i < screen.getCommandCount(0); ++i) {
            const RenderObj* c = screen.getCommand(0, i);
            if (c->kind == RenderObj::kText) out.push_back({c->text.text, c->colour & 0xffffff, c->x, c->y});
        }
        screen.clear();
        return out;
    }
    // True when texts hold text in colour (-1: any colour).
    static bool drawsText(const std::vector<Drawn>& texts, const std::string& text, int colour = -1) {
        for (const Drawn& d : texts)
            if (d.text == text && (colour == -1 || d.colour == colour)) return true;
        return false;
    }
    AppData& game() { return *data(); }
    long long& cash() { return game().gameRecord->longs.at(0); }
    // Soft key 2: back out of the screen on top.
    void back() { press(KeyState::kSoftKey2); }
    // A car of body 0 with the body's values in garage slot, named name
    // (none: nullptr), with partSlots empty part slots; at full durability
    // when durable.
    Car* carOfBodyZero(int slot, int id, const char* name, int partSlots, bool durable) {
        auto* car = new Car(id, 0, 0);
        if (name != nullptr) car->name = String(name);
        for (int d = 0; d < Car::PARAM_COUNT; ++d)
            car->params.at(static_cast<size_t>(d)) = game().carBodies.get(0)->getParam(0, d);
        if (durable) car->durability = car->getParam(3);
        car->parts.assign(static_cast<size_t>(partSlots), {-1, 0, 0, 0, 0});
        game().cars.set(slot, car);
        return car;
    }
    // Groups 0 to n - 1, the first as the game made it, the others new.
    void groupsAfterTheFirst(int n) {
        Ary<Group> list(n);
        list.set(0, game().groups.get(0));
        for (int i = 1; i < n; ++i)
            list.set(i, new Group(i));
        game().groups = list;
    }
    // A new game whose events are all empty, with money to spend.
    void startPlaying() {
        startGame();
        emptyEvents();
        cash() = 100000;
    }
    // Paints window three times expecting no kana or kanji among at least
    // least texts, then closes it.
    void expectNoJapanese(SubForm* window, const std::string& what, size_t least) {
        size_t drawn = 0;
        for (int i = 0; i < 3; ++i)
            for (const Drawn& d : textsOf(window)) {
                EXPECT_FALSE(hasJapanese(d.text)) << what << ": '" << d.text << "'";
                ++drawn;
            }
        EXPECT_GE(drawn, least) << what << " draws its texts";
        forms()->closeForm(window);
        frame();
    }
    // Every event the screens run in the table with an empty script, so
    // that its runs count.
    void emptyEvents() {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int id = 0; id <= 273; ++id)
            rows.emplace_back(std::to_string(id), "");
        events(rows);
    }
    int runs(int event) { return game().eventRunCounts.at(static_cast<size_t>(event)); }
    // In place of start(): the bundle the build makes, booted up to the
    // title.
    void startOnTheBuiltBundle() {
        const char* build = std::getenv("PITWALL_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        setBundleRoot((std::filesystem::path(build) / "bundle").string());
        start();
        ASSERT_EQ(top(), form<FormBase>(data()->titleForm)) << "the built bundle boots";
    }

    // What form paints into the recording renderer, one line each: "fill
    // x,y wxh", "text 'T'" and "quad NAME x,y wxh <- sx,sy".
    std::vector<std::string> painted(FormBase* form) {
        screen.clear();
        form->paint(&g);
        return recorded();
    }
    // The lines recorded so far, then forgotten.
    std::vector<std::string> recorded() {
        std::vector<std::string> lines;
        for (int i = 0; i < screen.getCommandCount(0); ++i) {
            const RenderObj* c = screen.getCommand(0, i);
            char buffer[160];
            if (c->kind == RenderObj::kFill)
                std::snprintf(buffer, sizeof buffer, "fill %g,%g %gx%g", c->x, c->y, c->w, c->h);
            else if (c->kind == RenderObj::kText)
                std::snprintf(buffer, sizeof buffer, "text '%s'", c->text.text.c_str());
            else if (c->kind == RenderObj::kQuad)
                std::snprintf(buffer, sizeof buffer, "quad %s %g,%g %gx%g <- %g,%g",
                              c->texture != nullptr ? c->texture->getName().text.c_str() : "-", c->x, c->y,
                              c->w, c->h, c->srcX, c->srcY);
            else
                std::snprintf(buffer, sizeof buffer, "other");
            lines.push_back(buffer);
        }
        screen.clear();
        return lines;
    }

    // window on top of the stack, set up and as after its first update, so
    // that it paints.
    SubForm* shown(SubForm* window) {
        // Design units: the painters' coordinates as they are.
        GameView::getInstance()->setScale(100);
        GameView::getInstance()->setSize(240, 240);
        forms()->showForm(window);
        window->init();
        window->awaitingFirstUpdate = false;
        g.clearClip(); // the whole view, as a frame starts
        return window;
    }

    GLRender screen;
    Graphics g{&screen};
};

// Sub-screens painted over a new game on the bundle the build makes.
class BundleGameTest : public SubFormTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        startOnTheBuiltBundle();
        data()->newGame(0, String("PITWALL"), 1);
    }
    // The quads window paints from the picture file, "x,y wxh <- sx,sy"
    // each.
    std::vector<std::string> quadsOf(SubForm* window, const std::string& file) {
        std::vector<std::string> out;
        for (const std::string& line : painted(window))
            if (line.rfind("quad " + file + " ", 0) == 0) out.push_back(line.substr(6 + file.size()));
        return out;
    }
    // The design area's 240 x 240 as window paints it into a new frame
    // (over white when onWhite), matched with the golden image name.
    void expectPicture(FormBase* window, const std::string& name, bool onWhite = false) {
        enginetest::beginFrame();
        if (onWhite) {
            g.setColor(255, 255, 255);
            g.fillRect(0, 0, 240, 240);
        }
        window->paint(&g);
        screen.flush(true);
        enginetest::expectMatchesGolden(enginetest::cropFrame(enginetest::readFrame(), 240, 240), name,
                                        "tests/game/menus/golden");
    }
};
