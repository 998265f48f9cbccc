// The sub-screen's paint: where its origin lies and when it draws at all.
#include "SubFormFixture.h"
#include "game/screens/RoomForm.h"

namespace {

class SubFormPaintTest : public SubFormTest {
  protected:
    // form shown on top, set up, and as after its first update.
    template <class F> F* shown(F* form) {
        forms()->showForm(form);
        form->init();
        if (auto* screen = dynamic_cast<SubForm*>(static_cast<FormBase*>(form)))
            screen->awaitingFirstUpdate = false;
        return form;
    }
    void setLogicalSize(int w, int h) {
        GameView::getInstance()->setScale(100);
        GameView::getInstance()->setSize(static_cast<float>(w), static_cast<float>(h));
    }
    // The top left corner of the first thing the form fills: the stand-in's
    // box, or a menu's frame once it has opened.
    std::string corner(SubForm* form) {
        form->animStep = 3;
        const std::vector<std::string> lines = painted(form);
        EXPECT_EQ(g.getOriginX(), 0) << "the origin is reset";
        EXPECT_EQ(g.getOriginY(), 0);
        for (const std::string& line : lines)
            if (line.rfind("fill ", 0) == 0) return line.substr(5, line.find(' ', 5) - 5);
        return "nothing";
    }
    void clear(std::initializer_list<FormBase*> list) {
        for (FormBase* f : list)
            forms()->closeForm(f);
        frame();
    }
};

TEST_F(SubFormPaintTest, FullScreensAreCentredAndMenusOverTheRoomKeepTheirPlace) {
    // The stand-in's box of a full screen is at (20, 106) of the design area.
    const struct {
        int w, h;
        const char* corner;
    } sizes[] = {{240, 240, "20,106"}, {320, 240, "60,106"}, {240, 400, "20,186"}, {320, 200, "60,86"}};
    for (const auto& s : sizes) {
        auto* sheet = shown(new SubForm(23));
        setLogicalSize(s.w, s.h);
        EXPECT_EQ(corner(sheet), s.corner) << s.w << "x" << s.h;
        clear({sheet});
    }

    // The slot menu over the title moves with the design area (in English
    // its box stands 6 further right).
    auto* slots = shown(new SubForm(17, 136, 97));
    setLogicalSize(320, 240);
    EXPECT_EQ(corner(slots), "182,97");
    clear({slots});

    // The room menu over the room stays where it was put.
    loadTables();
    startGame();
    auto* room = form<RoomForm>(data()->roomForm);
    forms()->changeForm(room);
    ASSERT_TRUE(runUntilCurrent(room));
    frames(2); // the title released
    ASSERT_EQ(forms()->getForm(0), room);
    auto* menu = shown(new SubForm(2, 5, 25));
    setLogicalSize(320, 240);
    EXPECT_EQ(corner(menu), "5,25");
    auto* sheet = shown(new SubForm(23));
    setLogicalSize(320, 240);
    EXPECT_EQ(corner(sheet), "60,106") << "a full screen over the room is centred";
}

TEST_F(SubFormPaintTest, NothingIsDrawnBeforeTheFirstUpdateOrWhileWaiting) {
    auto* screen = new SubForm(18);
    forms()->showForm(screen);
    screen->init();
    EXPECT_TRUE(painted(screen).empty()) << "before its first update";
    screen->awaitingFirstUpdate = false;
    screen->delayFrames = 2;
    EXPECT_TRUE(painted(screen).empty()) << "while it waits";
    screen->delayFrames = 0;
    EXPECT_FALSE(painted(screen).empty());
}

TEST_F(SubFormPaintTest, AScreenBelowTheTopIsDrawnUnderMenusAndTheSameModeOnly) {
    struct Case {
        const char* what;
        int below;
        int top; // -1 a form that is no sub-screen
        int delayFrames, delayStyle;
        bool drawn;
    };
    const Case cases[] = {
        {"under a form that is no sub-screen", 18, -1, 0, 0, false},
        {"under a menu", 18, 17, 0, 0, true},
        {"under a screen of its mode", 18, 18, 0, 0, true},
        {"under a screen of another mode", 18, 19, 0, 0, false},
        {"a menu under anything", 17, -1, 0, 0, true},
        {"under a wait screen that keeps it drawn", 18, 13, 5, 1, true},
        {"under a plain wait screen", 18, 13, 5, 0, false},
        {"under a wait screen that has waited", 18, 13, 0, 1, false},
    };
    for (const Case& c : cases) {
        auto* below = shown(new SubForm(c.below));
        FormBase* top = c.top < 0 ? static_cast<FormBase*>(new ProbeForm()) : new SubForm(c.top);
        if (auto* screen = dynamic_cast<SubForm*>(top)) {
            screen->delayFrames = c.delayFrames;
            screen->delayStyle = c.delayStyle;
        }
        forms()->showForm(top);
        EXPECT_EQ(!painted(below).empty(), c.drawn) << c.what;
        clear({top, below});
    }

    // The painting screen stays drawn under its own confirmation box, not
    // under another one.
    startGame();
    game().cars.set(0, new Car(1, 0, 0));
    auto* painting = shown(new SubForm(76));
    auto* confirmation = new SubForm(1);
    painting->openChild(confirmation);
    EXPECT_FALSE(painted(painting).empty());
    painting->childForm = nullptr;
    EXPECT_TRUE(painted(painting).empty());
    painting->childForm = confirmation;
}

} // namespace
