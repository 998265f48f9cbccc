// The menus painted on the bundle the build makes: the box and its rows,
// opening, kept on the screen and wider in English; the room menu's side
// panel and coming races; the room menu with a sub-menu and the settings
// screen as pictures; every menu in English without a Japanese character.
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "engine/app/DeviceFacts.h"
#include "engine/touch/TouchComponent.h"
#include "game/screens/RoomForm.h"

namespace {

class MenuPaintTest : public BundleGameTest {
  protected:
    void SetUp() override {
        BundleGameTest::SetUp();
        data()->markEventRun(100);
        room = form<RoomForm>(data()->roomForm);
        forms()->changeForm(room);
        ASSERT_TRUE(runUntilCurrent(room));
        frame();
    }
    // Design units on a 240 x 240 view: the painters' coordinates as they
    // are.
    void designView() {
        GameView::getInstance()->setScale(100);
        GameView::getInstance()->setSize(240, 240);
        g.clearClip();
    }
    // menu on top of the room, set up and past its opening.
    SubForm* shown(SubForm* menu, int animStep = 3) {
        forms()->showForm(menu);
        menu->init();
        menu->awaitingFirstUpdate = false;
        menu->animStep = animStep;
        return menu;
    }
    // The menu box alone, drawn at the origin (x, y).
    std::vector<std::string> box(SubForm* menu, int style, int x, int y) {
        screen.clear();
        GameView* view = GameView::getInstance();
        view->resetComponents();
        view->beginPaint(&g);
        g.setOrigin(x, y);
        menu->drawMenu(&g, style);
        g.setOrigin(0, 0);
        return recorded();
    }
    static int count(const std::vector<std::string>& lines, const std::string& prefix) {
        int n = 0;
        for (const std::string& line : lines)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int rowButtons(int kind) {
        GameView* view = GameView::getInstance();
        int n = 0;
        for (int i = 0; i < view->getComponentCount(); ++i)
            n += view->getComponent(i)->id == kind ? 1 : 0;
        return n;
    }
    int& gameInt(int slot) { return data()->gameRecord->ints.at(static_cast<size_t>(slot)); }
    // The room with the first single race and the first series entered, 3
    // and 12 weeks before their races, matched with the golden image name.
    void expectCountdownSigns(const std::string& name) {
        enterFirstRaces(3, 12);
        ASSERT_NE(gameInt(GameInt::SINGLE_ENTRY_ID), -1);
        ASSERT_NE(gameInt(GameInt::DOZAD_DOVU_ENTRY_ID), -1);
        GameView::getInstance()->setScale(100);
        GameView::getInstance()->setSize(240, 360);
        g.clearClip();
        enginetest::beginFrame();
        room->paint(&g);
        screen.flush(true);
        enginetest::expectMatchesGolden(enginetest::cropFrame(enginetest::readFrame(), 240, 360), name,
                                        "tests/game/menus/golden");
    }

    RoomForm* room = nullptr;
    enginetest::LanguageScope japanese{true};
};

// The same, booted in English.
class MenuEnglishTest : public MenuPaintTest {
  protected:
    enginetest::LanguageScope english{false};
};

TEST_F(MenuPaintTest, TheBoxGrowsOpenStaysOnTheScreenAndGreysWhatIsDisabled) {
    designView();
    SubForm* menu = shown(new SubForm(4, 20, 20));
    ASSERT_EQ(menu->menuItems.size(), 5u);
    std::vector<std::string> lines = box(menu, 1, 0, 0);
    EXPECT_TRUE(has(lines, "fill 0,0 1x118")) << "5 rows: 118 high\n" << testing::PrintToString(lines);
    EXPECT_TRUE(has(lines, "fill 80,0 1x118")) << "80 wide";
    EXPECT_EQ(count(lines, "quad menu.png"), 5) << "a row button each";
    EXPECT_EQ(count(lines, "text "), 5);
    EXPECT_EQ(rowButtons(9), 5);
    EXPECT_TRUE(has(lines, "text 'タイトルへ'")) << "ﾀｲﾄﾙへ is written out\n"
                                                 << testing::PrintToString(lines);

    // Opening: no frame, no row buttons, but the labels.
    menu->animStep = 0;
    lines = box(menu, 1, 0, 0);
    EXPECT_EQ(count(lines, "fill "), 0);
    EXPECT_EQ(count(lines, "quad menu.png"), 0);
    EXPECT_EQ(count(lines, "text "), 5);
    menu->animStep = 3;

    // A box that would leave the screen moves back onto it.
    lines = box(menu, 1, 200, 200);
    EXPECT_TRUE(has(lines, "fill 160,122 1x118")) << testing::PrintToString(lines);

    // A disabled entry under the cursor is grey.
    menu->menuItems.at(2).at(1) = 0;
    menu->cursor = 2;
    screen.clear();
    GameView::getInstance()->resetComponents();
    GameView::getInstance()->beginPaint(&g);
    menu->drawMenu(&g, 1);
    std::vector<int> colours;
    for (int i = 0; i < screen.getCommandCount(0); ++i)
        if (screen.getCommand(0, i)->kind == RenderObj::kText)
            colours.push_back(screen.getCommand(0, i)->colour);
    screen.clear();
    ASSERT_EQ(colours.size(), 5u);
    EXPECT_EQ(colours.at(2), 0x808080);
    EXPECT_EQ(colours.at(0), 0x000000);

    // No entries: a frame 3 high, no rows.
    SubForm* empty = shown(new SubForm(3, 20, 20));
    lines = box(empty, 1, 0, 0);
    EXPECT_TRUE(has(lines, "fill 0,0 1x3"));
    EXPECT_EQ(rowButtons(9), 0);
}

TEST_F(MenuEnglishTest, InEnglishEveryBoxIsWiderAndThePopUpsMoveRight) {
    designView();
    SubForm* menu = shown(new SubForm(4, 20, 20));
    std::vector<std::string> lines = box(menu, 1, 0, 0);
    EXPECT_TRUE(has(lines, "fill 6,0 1x118")) << testing::PrintToString(lines);
    EXPECT_TRUE(has(lines, "fill 92,0 1x118")) << "86 wide";
    SubForm* side = shown(new SubForm(2, 5, 25));
    lines = box(side, 0, 0, 0);
    EXPECT_TRUE(has(lines, "fill 0,0 1x118"));
    EXPECT_TRUE(has(lines, "fill 80,0 1x118")) << "80 wide";
}

TEST_F(MenuPaintTest, TheRoomMenuListsTheEnteredRacesOnlyWhileOnTop) {
    designView();
    EntryData* single = nullptr;
    EntryData* series = nullptr;
    for (int i = 0; i < data()->entries.length; ++i) {
        EntryData* e = data()->entries.get(i);
        if (single == nullptr && e->kind == EntryData::SINGLE) {
            single = e;
            gameInt(GameInt::SINGLE_ENTRY_ID) = i;
        }
        if (series == nullptr && e->kind == EntryData::SERIES) {
            series = e;
            gameInt(GameInt::DOZAD_DOVU_ENTRY_ID) = i;
        }
    }
    ASSERT_NE(single, nullptr);
    ASSERT_NE(series, nullptr);
    series->raceIndex = 1;
    SubForm* menu = shown(new SubForm(2, 5, 25));
    const std::string seriesRace = "text 'R2/" + std::to_string(series->races.size()) + "'";
    auto namesFrom = [&](const std::vector<std::string>& lines) {
        std::vector<std::string> names;
        for (const std::string& line : lines)
            if (line == "text '" + single->name.text + "'" || line == "text '" + series->name.text + "'")
                names.push_back(line);
        return names;
    };
    std::vector<std::string> lines = painted(menu);
    EXPECT_TRUE(has(lines, seriesRace)) << testing::PrintToString(lines);
    EXPECT_EQ(count(lines, "quad menus.png"), 3) << "the side panel and two plates";
    // Drawn bottom up: the single race first in Japanese.
    EXPECT_EQ(namesFrom(lines), (std::vector<std::string>{"text '" + single->name.text + "'",
                                                          "text '" + series->name.text + "'"}));

    // Under another form the races are left out, the panel and menu stay.
    forms()->showForm(new SubForm(4, 79, 117));
    lines = painted(menu);
    EXPECT_FALSE(has(lines, seriesRace));
    EXPECT_EQ(count(lines, "quad menus.png"), 1);
    EXPECT_EQ(count(lines, "quad menu.png"), 5);
}

TEST_F(MenuPaintTest, TheRoomMenuWithTheSystemMenuOverTheRoom) {
    GameView::getInstance()->setScale(100);
    GameView::getInstance()->setSize(240, 360);
    g.clearClip();
    SubForm* side = shown(new SubForm(2, 5, 25));
    side->cursor = 4;
    SubForm* system = shown(new SubForm(4, 79, 117));
    system->cursor = 1;
    enginetest::beginFrame();
    for (FormBase* f :
         {static_cast<FormBase*>(room), static_cast<FormBase*>(side), static_cast<FormBase*>(system)})
        f->paint(&g);
    screen.flush(true);
    enginetest::expectMatchesGolden(enginetest::cropFrame(enginetest::readFrame(), 240, 360), "room-menus",
                                    "tests/game/menus/golden");
}

// The countdown signs of an entered single race and series over the room,
// their weeks on the boards; in English the weeks stand above the boards'
// left ends.
TEST_F(MenuPaintTest, TheRoomsCountdownSigns) {
    expectCountdownSigns("room-countdown");
}
TEST_F(MenuEnglishTest, TheRoomsCountdownSigns) {
    expectCountdownSigns("room-countdown-english");
}

TEST_F(MenuPaintTest, TheSettingsScreen) {
    const int kept = deviceClass;
    deviceClass = 2;
    designView();
    SubForm* settings = shown(new SubForm(9));
    settings->cursor = 1;
    expectPicture(settings, "settings");
    deviceClass = kept;
}

TEST_F(MenuEnglishTest, InEnglishNoMenuShowsAJapaneseCharacter) {
    designView();
    gameInt(GameInt::STORY_FLAGS) |= 1 | 2 | 8;
    gameInt(GameInt::SINGLE_ENTRY_ID) = 0;
    for (int mode : {2, 4, 5, 6, 7, 9, 17, 45, 59, 63}) {
        SubForm* menu = shown(mode == 9 ? new SubForm(9) : new SubForm(mode, 20, 20));
        for (int row = 0; row < 7; ++row) {
            menu->cursor = row;
            for (const std::string& line : painted(menu))
                if (line.rfind("text '", 0) == 0) EXPECT_FALSE(hasJapanese(line)) << mode << ": " << line;
        }
        forms()->closeForm(menu);
        frames(2);
    }
}

} // namespace
