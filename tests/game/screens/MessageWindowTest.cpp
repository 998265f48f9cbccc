#include "ProbeForm.h"
#include "ScreensFixture.h"

namespace {

struct Box {
    int id, x, y, w, h;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "id " << b.id << " (" << b.x << "," << b.y << "," << b.w << "," << b.h << ")";
}

// Where an arrow button was asked for: its place and frame argument.
struct Arrow {
    int x, y, frame, key;
    bool operator==(const Arrow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Arrow& a) {
    return out << "arrow (" << a.x << "," << a.y << ") frame " << a.frame << " key " << a.key;
}

class MessageWindowTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        start();
        window = new ProbeForm();
        window->onPaint = [this](Graphics* g) {
            // The design area at the view's origin, so that view units are
            // design units.
            g->setOrigin(0, 0);
            if (draw) draw(window, g);
        };
        showAndRun(window);
    }
    // The buttons the view holds after the last paint.
    std::vector<Box> bodies() {
        std::vector<Box> out;
        GameView* view = GameView::getInstance();
        for (int i = 0; i < view->getComponentCount(); ++i) {
            TouchComponent* c = view->getComponent(i);
            if (c->id == 4) out.push_back({c->id, c->x, c->y, c->width, c->height});
        }
        return out;
    }
    std::vector<Arrow> arrows() {
        std::vector<Arrow> out;
        GameView* view = GameView::getInstance();
        for (int i = 0; i < view->getComponentCount(); ++i) {
            TouchComponent* c = view->getComponent(i);
            if (c->id == 1) out.push_back({c->extra1, c->extra2, c->extra3, c->sub});
        }
        return out;
    }

    ProbeForm* window = nullptr;
    std::function<void(ProbeForm*, Graphics*)> draw;
};

TEST_F(MessageWindowTest, ThePartsExampleWindow) {
    draw = [](ProbeForm* f, Graphics* g) {
        f->drawWindow(g, 180, 180, String("Report"), 8, 37, 8, 70, 4, 1, 2, true);
    };
    EXPECT_TRUE(window->windowRect.empty()) << "before the first window";
    frame();
    EXPECT_EQ(window->windowRect, (std::vector<int>{46, 210, 210, 30, 83, 202, 202, 38}));
    EXPECT_EQ(bodies(), (std::vector<Box>{{4, 30, 46, 180, 164}}));
    // Two pages: both arrows, drifting out by one pixel every five windows.
    const int s = (window->windowBlinkCount % 20) / 5;
    EXPECT_EQ(arrows(), (std::vector<Arrow>{{44 - s, 37, 3, 16}, {193 + s, 37, 1, 18}}));
}

TEST_F(MessageWindowTest, TheArrowsDriftOutwardsAndSnapBack) {
    draw = [](ProbeForm* f, Graphics* g) { f->drawWindow(g, 100, 100, String("T"), 0, 0, 0, 10, 3); };
    window->windowBlinkCount = 18; // the next window is the 19th
    std::vector<int> offsets;
    for (int i = 0; i < 8; ++i) {
        frame();
        offsets.push_back(120 - 10 - 6 - arrows().at(0).x);
    }
    // The counter runs 19, 20, 21, ...: s = (count mod 20) / 5.
    EXPECT_EQ(offsets, (std::vector<int>{3, 0, 0, 0, 0, 0, 1, 1}));
}

TEST_F(MessageWindowTest, PagesOddSizesAndCoveredWindows) {
    // One page: the indicator alone, no arrows unless asked for.
    draw = [](ProbeForm* f, Graphics* g) {
        f->drawWindow(g, 181, 101, String("Report"), 5, 20, 6, 50, 0, 0, 1);
    };
    frame();
    EXPECT_TRUE(arrows().empty());
    EXPECT_TRUE(bodies().empty()) << "no touch area unless asked for";
    // Halves towards zero: w 181 is 30 .. 211, h 101 has its body at 136 - 50.
    EXPECT_EQ(window->windowRect, (std::vector<int>{86, 211, 171, 30, 106, 206, 165, 35}));

    // Covered by another form: no arrows and the counter stays; the
    // rectangles are written all the same (the view itself takes no buttons
    // from a covered form).
    draw = [](ProbeForm* f, Graphics* g) { f->drawWindow(g, 180, 180, String("T"), 8, 37, 8, 70, 3, true); };
    auto* cover = new ProbeForm(8);
    forms()->showForm(cover);
    frame();
    forms()->repaintAll();
    const int count = window->windowBlinkCount;
    frame();
    EXPECT_EQ(window->windowBlinkCount, count);
    EXPECT_TRUE(arrows().empty());
    EXPECT_EQ(window->windowRect[0], 46);
}

TEST_F(MessageWindowTest, ATapOnTheBodyIsSelect) {
    draw = [](ProbeForm* f, Graphics* g) { f->drawWindow(g, 180, 180, String("T"), 8, 37, 8, 70, 0, true); };
    int selects = 0;
    window->onUpdate = [&] {
        if (canvas()->isKeyPressed(KeyState::kSelect)) ++selects;
    };
    frame();
    tapDesignPoint(120, 120);
    frames(3);
    EXPECT_EQ(selects, 1);
}

} // namespace
