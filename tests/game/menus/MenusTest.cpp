// The menus over the room of a new game: the room menu's entries and what
// choosing them does (sub-menus beside the row, the first race's checks, the
// refusals, the screens opened and the menus closed), the race-day menu's
// withdrawal, the system menu's way to the title, the save screen, the
// how-to-play pages, the settings screen, the slot menu's questions and the
// menus nothing opens.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/DeviceFacts.h"
#include "engine/app/MainView.h"
#include "game/data/RaceScreen.h"
#include "game/screens/ManualPages.h"
#include "game/screens/RankForm.h"
#include "game/screens/RoomFixture.h"

namespace {

// A form standing for the race screen: it records the race steps asked of
// it.
class ProbeRace : public ProbeForm, public RaceScreen {
  public:
    // FormBase is a virtual base, since it is not a direct one and is still initialised here. The
    // most derived class therefore gives it its argument, and whatever ProbeForm's constructor
    // passes to FormBase is ignored.
    ProbeRace() : FormBase(3) {}
    int getViewWidth() override { return 0; }
    int getViewHeight() override { return 0; }
    void resetLayout() override {}
    void invalidateView() override {}
    // One element per call, holding its forced argument, so a comparison with the whole vector
    // checks the number of steps as well as their kind.
    void stepRace(bool forced) override { steps.push_back(forced); }
    std::vector<bool> steps;
};

// Each case starts in the room of a new game with one single race open. The helpers drive the
// menus by key presses and read back the stack above the room: openRoomMenu brings up the room
// menu, choose picks a row by its caption, and modesAbove tells which screens are left.
class MenusTest : public RoomTest {
  protected:
    void SetUp() override {
        RoomTest::SetUp();
        // The fixture's single race, open for entry.
        g().entries.get(0)->state = 1;
        // Both fields are set before the room is shown, so the room's first frame already runs
        // with the race open.
        g().entries.get(0)->coolDown = 0;
        showRoom();
        frame(); // the room's soft keys
    }
    // The room menu, opened with the room's "メニュー" soft key.
    SubForm* openRoomMenu() {
        // The key reaches the room only when the room is on top and has had a frame to set up its
        // soft keys. That is why cases that come back with changeForm wait for the room first. The
        // pointer is read after the press, so take it anew at each opening.
        press(KeyState::kSoftKey2);
        return room->menuForm;
    }
    // A row holds the index of its caption in menuLabels, then 1 or 0 for enabled. The captions
    // come back as stored, some in half-width kana, and the expected strings must use the same
    // form.
    static std::vector<std::string> labels(const SubForm* menu) {
        std::vector<std::string> out;
        for (const std::vector<int>& row : menu->menuItems)
            out.push_back(SubForm::menuLabels.slots.at(static_cast<size_t>(row.at(0)))->text);
        return out;
    }
    // The entry of the top menu with that caption, chosen with select.
    void choose(const std::string& label) {
        // The ASSERT lines end this helper, not the calling case, which goes on after a failed
        // choice. Callers that depend on the new top form check it themselves.
        SubForm* menu = topSubForm();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isModeFlagSet()) << "mode " << menu->mode;
        const std::vector<std::string> rows = labels(menu);
        const auto at = std::find(rows.begin(), rows.end(), label);
        ASSERT_NE(at, rows.end()) << label << " in " << testing::PrintToString(rows);
        // The cursor is put on the row directly, so a choice does not depend on where the cursor
        // stood; select then goes the way of a player's key press.
        menu->cursor = static_cast<int>(at - rows.begin());
        press(KeyState::kSelect);
    }
    // Null when the top form is not a SubForm, such as the room itself.
    SubForm* topSubForm() { return dynamic_cast<SubForm*>(top()); }
    // Ordered from the bottom up: {2, 6} is the room menu with a sub-menu over it.
    std::vector<int> modesAbove() {
        std::vector<int> out;
        for (SubForm* s : screensAbove())
            out.push_back(s->mode);
        return out;
    }

  public:
    // Public for the cases' preparations.
    using RoomTest::g;
    // Returns a reference, so cases can assign to a slot or set single bits in it. It is public,
    // like enteredOnce, because the preparations reach it through a MenusTest&, and a test class
    // derived from MenusTest may not use protected members that way.
    int& gameInt(int slot) { return g().gameRecord->ints.at(static_cast<size_t>(slot)); }
    // As if a race had been entered once: the first-race check is over.
    void enteredOnce() { g().entries.get(0)->entryCount = 1; }
};

TEST_F(MenusTest, TheRoomMenuGrowsItsResearchEntriesWithTheProgress) {
    SubForm* menu = openRoomMenu();
    ASSERT_EQ(top(), menu) << testing::PrintToString(modesAbove());
    EXPECT_EQ(menu->posX, 5);
    EXPECT_EQ(menu->posY, 25);
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"ﾚｰｽ", "ｶﾞﾚｰｼﾞ", "人材", "本部", "ｼｽﾃﾑ"}));
    EXPECT_EQ(menu->menuItems.at(0).at(1), 1) << "the fixture's single race is open";
    press(KeyState::kSoftKey2);
    ASSERT_EQ(top(), room);

    // Or-ing in bit 8 keeps the other story flags. It adds the rows 研究 and 改良 after the garage,
    // taking the menu from five rows to seven.
    gameInt(GameInt::STORY_FLAGS) |= 8;
    menu = openRoomMenu();
    EXPECT_EQ(labels(menu),
              (std::vector<std::string>{"ﾚｰｽ", "ｶﾞﾚｰｼﾞ", "研究", "改良", "人材", "本部", "ｼｽﾃﾑ"}))
        << "built afresh at every opening";
}

TEST_F(MenusTest, ASubMenuOpensBesideTheChosenRowAndTheRoomMenuStaysTouchable) {
    SubForm* menu = openRoomMenu();
    choose("本部"); // row 3
    SubForm* sub = topSubForm();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mode, 6);
    EXPECT_EQ(sub->posX, 79);
    // The sub-menu's top is level with the chosen row: the room menu starts at 25 and its rows are
    // 23 high, so row 3 gives 25 + 3 * 23 = 94.
    EXPECT_EQ(sub->posY, 94);
    EXPECT_EQ(labels(sub), (std::vector<std::string>{"ﾒﾝﾊﾞｰﾘｽﾄ", "収支情報", "ﾁｰﾑ情報"}));
    EXPECT_EQ(modesAbove(), (std::vector<int>{2, 6}));
    // The left arrow closes a sub-menu of the room menu.
    press(KeyState::kLeft);
    EXPECT_EQ(top(), menu);

    // An entry that opens a screen closes every menu.
    choose("本部");
    choose("ﾒﾝﾊﾞｰﾘｽﾄ");
    SubForm* list = topSubForm();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mode, 57);
    EXPECT_EQ(list->targetIndex, -1);
    EXPECT_EQ(list->targetIndex2, 0) << "the whole staff";
    EXPECT_EQ(screenOfMode(2), nullptr);
    EXPECT_EQ(screenOfMode(6), nullptr);
}

TEST_F(MenusTest, TheFirstRaceNeedsACar) {
    ASSERT_EQ(g().cars.get(0), nullptr) << "a new team has no car";
    openRoomMenu();
    choose("ﾚｰｽ");
    // Event 221 answers a missing car and event 222 one that is not finished. The counts run on
    // through the whole case, so a count still at 1 further down shows that the event did not run
    // again.
    EXPECT_EQ(runs(221), 1);
    EXPECT_EQ(runs(222), 0);
    EXPECT_NE(screenOfMode(54), nullptr) << "the garage";
    EXPECT_EQ(screenOfMode(2), nullptr) << "the menus closed";
    // Drops the garage and leaves the room alone on the stack. The change takes effect in later
    // frames, hence the wait before the next key.
    forms()->changeForm(room);
    ASSERT_TRUE(runUntilCurrent(room));
    frame(); // the room's soft keys

    // A car, still being built: only the explanation, the menus stay.
    g().cars.set(0, new Car(1, 0, 0));
    openRoomMenu();
    // Set while the menu is up: the room's own step would settle a car no
    // group works on.
    g().cars.get(0)->setState(Car::UNDER_DEVELOPMENT);
    choose("ﾚｰｽ");
    EXPECT_EQ(runs(221), 1);
    EXPECT_EQ(runs(222), 1);
    EXPECT_EQ(top(), room->menuForm);

    // Once a race has been entered the check is over: the single-race list
    // of the open races.
    enteredOnce();
    // The room menu is still open from the refusal above, so it is not opened again. The car is
    // still under development, which shows that the car no longer matters once a race has been
    // entered.
    choose("ﾚｰｽ");
    SubForm* races = screenOfMode(39);
    ASSERT_NE(races, nullptr);
    EXPECT_EQ(races->values, std::vector<int>{0});
    EXPECT_EQ(runs(222), 1);
    EXPECT_EQ(screenOfMode(2), nullptr);
}

TEST_F(MenusTest, RefusalsAreMessageBoxesOverTheMenusThatStay) {
    // path lists the captions chosen one after another, the last being the one refused. menus
    // lists the modes that must remain under the message box, from the bottom up.
    struct Case {
        const char* name;
        std::function<void(MenusTest&)> prepare;
        std::vector<std::string> path;
        const char* message;
        std::vector<int> menus;
    };
    // With no race open the refusal comes before the check for a car: this new team has none, yet
    // it gets the message and not event 221.
    const Case cases[] = {
        {"no race open",
         [](MenusTest& t) { t.g().entries.get(0)->state = 0; },
         {"ﾚｰｽ"},
         "開催予定のレースが\nありません",
         {2}},
        {"nothing to research",
         [](MenusTest& t) {
             t.gameInt(GameInt::STORY_FLAGS) |= 8;
             t.g().items.get(0)->state = 0;
         },
         {"研究"},
         "研究出来る物がありません",
         {2}},
        {"nobody hired",
         [](MenusTest& t) {
             // A group keeps its people in two places, the driver's id and the member list, so
             // both are emptied to leave nobody hired.
             for (Group* group : t.g().groups.data) {
                 group->driverId = -1;
                 group->members.removeAllElements();
             }
         },
         {"人材", "解雇する"},
         "１人も雇っていません",
         {2, 45}},
        {"no mechanic",
         [](MenusTest& t) {
             for (Group* group : t.g().groups.data)
                 group->members.removeAllElements();
         },
         {"人材", "ﾚﾍﾞﾙｱｯﾌﾟ"},
         "ﾚﾍﾞﾙｱｯﾌﾟ可能なﾒｶﾆｯｸがいません",
         {2, 45}},
        {"no Dozad Dovu open",
         [](MenusTest& t) {
             // Bit 1 makes ﾚｰｽ open the race menu, mode 63, instead of going straight to the
             // single races. The race counted as entered keeps the first-race check out of the
             // way.
             t.gameInt(GameInt::STORY_FLAGS) |= 1;
             t.enteredOnce();
         },
         {"ﾚｰｽ", "DOZADDOVU"},
         "開催予定のドザドドヴが\nありません",
         {2, 63}},
    };
    // The cases share one game and no preparation is undone: race 0 stays closed after the first
    // case, and the groups stay empty after the third. A new or moved case has to reckon with what
    // the earlier ones left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(*this);
        openRoomMenu();
        for (const std::string& label : c.path)
            choose(label);
        SubForm* box = topSubForm();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->mode, 1);
        EXPECT_EQ(box->title.text, c.message);
        // The message box, mode 1, lies on top of the menus: {2, 45} becomes {2, 45, 1}.
        std::vector<int> expected = c.menus;
        expected.push_back(1);
        EXPECT_EQ(modesAbove(), expected);
        press(KeyState::kSelect); // "了解"
        // The -1 stands for a top form that is no SubForm, so a menu closed by mistake fails the
        // comparison instead of dereferencing null.
        EXPECT_EQ(topSubForm() != nullptr ? topSubForm()->mode : -1, c.menus.back()) << "the menu again";
        forms()->changeForm(room);
        ASSERT_TRUE(runUntilCurrent(room));
    }
}

TEST_F(MenusTest, TheRaceMenuOffersWhatIsNotEnteredYet) {
    enteredOnce();
    gameInt(GameInt::STORY_FLAGS) |= 1;
    // An id of -1 means not entered, and 0 is enough to count as entered. Entering a kind removes
    // its own row, either entry adds 試合日程, and an entered series also adds ﾁｰﾑ順位.
    const struct {
        int single, series;
        std::vector<std::string> rows;
    } cases[] = {{-1, -1, {"DOZADDOVU", "草レース"}},
                 {0, -1, {"DOZADDOVU", "試合日程"}},
                 {-1, 0, {"草レース", "試合日程", "ﾁｰﾑ順位"}},
                 {0, 0, {"試合日程", "ﾁｰﾑ順位"}}};
    for (const auto& c : cases) {
        gameInt(GameInt::SINGLE_ENTRY_ID) = c.single;
        gameInt(GameInt::DOZAD_DOVU_ENTRY_ID) = c.series;
        // The menu is created after the two ids are set, because its rows are worked out from them
        // when it is set up.
        auto* menu = new SubForm(63, 79, 25);
        showAndRun(menu);
        EXPECT_EQ(labels(menu), c.rows) << c.single << " " << c.series;
        press(KeyState::kSoftKey2);
    }
    // "草レース": the list of the open single races; the menus close.
    gameInt(GameInt::SINGLE_ENTRY_ID) = -1;
    gameInt(GameInt::DOZAD_DOVU_ENTRY_ID) = -1;
    openRoomMenu();
    choose("ﾚｰｽ");
    ASSERT_EQ(topSubForm()->mode, 63);
    choose("草レース");
    SubForm* races = screenOfMode(39);
    ASSERT_NE(races, nullptr);
    EXPECT_EQ(races->values, std::vector<int>{0});
    EXPECT_EQ(screenOfMode(63), nullptr);
}

TEST_F(MenusTest, TheRaceDayMenuWithdrawsOnlyOnYes) {
    RaceScreen* kept = g().raceForm;
    auto* race = new ProbeRace();
    // The probe takes the place of the game's race screen before the menu opens, so the withdrawal
    // lands in its steps. The former pointer is put back at the end of the case.
    g().raceForm = race;
    showAndRun(race);
    auto* menu = new SubForm(5, 5, 25);
    race->openForm(menu);
    ASSERT_TRUE(runUntilCurrent(menu));
    frame(); // set up
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"設定変更", "遊び方", "リタイア"}));

    // The lambda returns the box, and ASSERT macros work only in functions returning void, so it
    // uses EXPECT and returns early on null. The same steps run before each of the three answers,
    // so each box is checked afresh.
    auto ask = [&] {
        choose("リタイア");
        SubForm* box = topSubForm();
        EXPECT_NE(box, menu);
        if (box == nullptr) return box;
        EXPECT_EQ(box->title.text, "レースを棄権します");
        EXPECT_EQ(box->cursor, 1) << "いいえ preselected";
        EXPECT_EQ(menu->childForm, box);
        return box;
    };
    ask();
    press(KeyState::kSelect); // "いいえ"
    EXPECT_EQ(top(), menu);
    ask();
    press(KeyState::kSoftKey2); // backed out of the box
    EXPECT_EQ(top(), menu);
    EXPECT_TRUE(race->steps.empty());
    EXPECT_EQ(menu->childForm, nullptr);

    ask();
    // The cursor starts on いいえ, row 1, so one step to the left is needed to reach はい.
    press(KeyState::kLeft);
    press(KeyState::kSelect); // "はい"
    frame();
    // Exactly one step, and a forced one. The two earlier refusals had left the list empty.
    EXPECT_EQ(race->steps, std::vector<bool>{true});
    EXPECT_EQ(top(), race) << "the menu closed";
    g().raceForm = kept;
}

TEST_F(MenusTest, TheSystemMenuAsksBeforeItLeavesForTheTitle) {
    openRoomMenu();
    choose("ｼｽﾃﾑ");
    SubForm* system = topSubForm();
    ASSERT_EQ(system->mode, 4);
    EXPECT_EQ(labels(system),
              (std::vector<std::string>{"セーブ", "設定変更", "遊び方", "ハイスコア", "ﾀｲﾄﾙへ"}));
    EXPECT_EQ(system->softLabel1.text, "ｻｲﾄ");

    choose("ﾀｲﾄﾙへ");
    SubForm* box = topSubForm();
    ASSERT_NE(box, system);
    EXPECT_EQ(box->title.text, "ゲームを終了して\nタイトルへ戻ります");
    EXPECT_EQ(box->cursor, 1);
    press(KeyState::kSelect); // "いいえ"
    EXPECT_EQ(top(), system);
    EXPECT_EQ(system->cursor, 4) << "the cursor as it was";
    choose("ﾀｲﾄﾙへ");
    press(KeyState::kSoftKey2);
    EXPECT_EQ(top(), system) << "backed out";

    // This is a global, set to -1 first so that a change can only come from leaving for the title,
    // and reset below so that later cases do not find it pending.
    pendingAutoOrientation = -1;
    choose("ﾀｲﾄﾙへ");
    press(KeyState::kLeft);
    press(KeyState::kSelect); // "はい"
    ASSERT_TRUE(runUntilCurrent(form<FormBase>(data()->titleForm)));
    EXPECT_EQ(forms()->getFormCount(), 1) << "the whole stack replaced";
    EXPECT_NE(pendingAutoOrientation, -1) << "the orientation to turn to";
    pendingAutoOrientation = -1;
}

TEST_F(MenusTest, TheSystemMenusScreensReplaceTheMenus) {
    const struct {
        const char* label;
        int mode;
    } cases[] = {{"セーブ", 11}, {"設定変更", 9}, {"遊び方", 10}};
    for (const auto& c : cases) {
        openRoomMenu();
        choose("ｼｽﾃﾑ");
        choose(c.label);
        // A single mode in the list shows that both the room menu and the system menu have gone,
        // not merely been covered.
        EXPECT_EQ(modesAbove(), std::vector<int>{c.mode}) << c.label;
        forms()->changeForm(room);
        ASSERT_TRUE(runUntilCurrent(room));
    }
    rankFromGame = 0;
    openRoomMenu();
    choose("ｼｽﾃﾑ");
    choose("ハイスコア");
    EXPECT_NE(dynamic_cast<RankForm*>(top()), nullptr);
    EXPECT_EQ(rankFromGame, 1) << "the running game's values";
    // The high score screen is a RankForm and not a SubForm, so it does not appear in this list;
    // empty means that no menu is left beneath it.
    EXPECT_TRUE(modesAbove().empty());
}

TEST_F(MenusTest, TheSaveScreenSavesOnceInItsSecondUpdate) {
    // The slot is emptied first, so data found in it later must come from this screen.
    standardUserDefaults().setData("SAVE_2", {});
    auto* save = new SubForm(11);
    room->openForm(save);
    ASSERT_TRUE(runUntilCurrent(save));
    frame(); // set up
    EXPECT_EQ(save->phase, 1) << "its first update";
    EXPECT_TRUE(stored("SAVE_2").empty()) << "a frame shows the notice first";
    EXPECT_EQ(save->title.text, "ゲームセーブ中");
    frame();
    EXPECT_EQ(save->phase, 2);
    EXPECT_FALSE(stored("SAVE_2").empty()) << "the game's slot 1";
    EXPECT_EQ(save->title.text, "ゲームセーブ完了");
    // Emptied once more after the save: a second save in one of the next three frames would fill
    // it again.
    standardUserDefaults().setData("SAVE_2", {});
    frames(3);
    EXPECT_TRUE(stored("SAVE_2").empty()) << "saved once";
    EXPECT_EQ(top(), save) << "it waits for the player";
    press(KeyState::kSelect);
    EXPECT_EQ(top(), room);
}

TEST_F(MenusTest, TheRoomMenusSaveSoftKeyOpensTheSaveScreen) {
    SubForm* menu = openRoomMenu();
    EXPECT_EQ(menu->softLabel1.text, "セーブ");
    press(KeyState::kSoftKey1);
    EXPECT_EQ(modesAbove(), std::vector<int>{11});
}

TEST_F(MenusTest, TheHowToPlayPagesWrapBothWays) {
    const std::vector<ManualPage> kept = manualPages;
    ASSERT_GE(kept.size(), 2u);
    // With two pages the wrap is easy to follow: left goes from 0 to 1, right back to 0, and two
    // selects go to 1 and to 0 again. The page list is global, so the copy is restored at the end.
    manualPages.resize(2); // the about page aside
    auto* pages = new SubForm(10);
    room->openForm(pages);
    ASSERT_TRUE(runUntilCurrent(pages));
    frame(); // set up
    press(KeyState::kLeft);
    EXPECT_EQ(pages->tab, 1) << "from the first to the last";
    press(KeyState::kRight);
    EXPECT_EQ(pages->tab, 0);
    press(KeyState::kSelect);
    press(KeyState::kSelect);
    EXPECT_EQ(pages->tab, 0) << "select turns the page too, and wraps";
    EXPECT_EQ(top(), pages);
    press(KeyState::kSoftKey2);
    EXPECT_EQ(top(), room);
    manualPages = kept;
}

TEST_F(MenusTest, TheSettingsRowsFollowTheDeviceAndEveryChangeIsLive) {
    const int kept = deviceClass;
    deviceClass = 0;
    // Opens a new settings screen and runs the frame that builds its rows. The row tables are
    // static members of SubForm, so each opening rewrites them for the current deviceClass.
    auto open = [this] {
        auto* settings = new SubForm(9);
        room->openForm(settings);
        EXPECT_TRUE(runUntilCurrent(settings));
        frame(); // set up
        return settings;
    };
    SubForm* settings = open();
    EXPECT_EQ(SubForm::settingNames.length, 6);
    EXPECT_EQ(SubForm::speedUnitRow, 5);
    press(KeyState::kSoftKey2);
    deviceClass = 2;
    settings = open();
    // Device class 2 has one row more than class 0, 画面回転 at index 5. Names and keys are parallel
    // tables and must keep the same length.
    ASSERT_EQ(SubForm::settingNames.length, 7) << "rebuilt, not appended";
    EXPECT_EQ(SubForm::settingNames.slots.at(5)->text, "画面回転");
    EXPECT_EQ(SubForm::settingKeys.size(), 7u);

    // A reference to the live record, so each key's effect can be read at once, before anything is
    // saved.
    std::vector<int>& system = g().settingsRecord.ints;
    // The volume wraps both ways; left and right at once change nothing.
    settings->cursor = SubForm::bgmRow;
    // The volume runs from 0 to 5: left from 0 gives 5, and right from 5 gives 0.
    system.at(3) = 0;
    press(KeyState::kLeft);
    EXPECT_EQ(system.at(3), 5);
    press(KeyState::kRight);
    EXPECT_EQ(system.at(3), 0);
    canvas()->tapKey(KeyState::kLeft | KeyState::kRight);
    frames(2);
    EXPECT_EQ(system.at(3), 0);

    // "画面" shows the stored value flipped: 1 is "描画優先".
    settings->cursor = SubForm::screenRow;
    gameInt(GameInt::SCREEN_MODE) = 1;
    press(KeyState::kRight);
    EXPECT_EQ(gameInt(GameInt::SCREEN_MODE), 0) << "速度優先";

    // "ｽﾋﾟｰﾄﾞ" waits for a cleared game.
    settings->cursor = SubForm::speedRow;
    system.at(11) = 0;
    gameInt(GameInt::RACE_SPEED) = 0;
    press(KeyState::kRight);
    EXPECT_EQ(gameInt(GameInt::RACE_SPEED), 0) << "locked";
    system.at(11) = 1;
    press(KeyState::kRight);
    EXPECT_EQ(gameInt(GameInt::RACE_SPEED), 1) << "高速";

    // "固定" keeps the orientation of now, "自動" is -1.
    settings->cursor = SubForm::rotationRow;
    system.at(16) = -1;
    press(KeyState::kRight);
    // The value kept depends on how the screen is turned at that moment, so the check asks only
    // for something other than -1. The next press returns to automatic.
    EXPECT_GE(system.at(16), 0);
    press(KeyState::kRight);
    EXPECT_EQ(system.at(16), -1);

    // Up from the first row wraps to the last.
    settings->cursor = 0;
    press(KeyState::kUp);
    EXPECT_EQ(settings->cursor, 6);

    // Back saves the settings record, changed or not.
    standardUserDefaults().setData("SAVE_0", {});
    // The record is emptied just before going back, so finding data afterwards proves that this
    // way out writes it.
    press(KeyState::kSoftKey2);
    EXPECT_EQ(top(), room);
    EXPECT_FALSE(stored("SAVE_0").empty());
    deviceClass = kept;
}

TEST_F(MenusTest, TheSlotMenuAsksBeforeItOverwritesOrDeletes) {
    // Each answer the opener gets: -1 after "いいえ" and back, else 1 or 2.
    for (const char* label : {"最初から", "削除する"}) {
        SCOPED_TRACE(label);
        results.clear();
        opener(new SubForm(17, 136, 97));
        SubForm* menu = topSubForm();
        EXPECT_EQ(labels(menu), (std::vector<std::string>{"続きから", "最初から", "削除する"}));
        choose(label);
        SubForm* box = topSubForm();
        ASSERT_NE(box, menu);
        EXPECT_EQ(box->cursor, 1);
        press(KeyState::kSelect); // "いいえ"
        EXPECT_EQ(top(), menu) << "kept open";
        const int chosen = std::string(label) == "最初から" ? 1 : 2;
        // The menu remembers the row asked about even after いいえ, yet backing out must hand the
        // opener -1 and not this value. The second round below checks that.
        EXPECT_EQ(menu->result, chosen) << "its answer kept";
        choose(label);
        press(KeyState::kLeft);
        press(KeyState::kSelect); // "はい"
        frames(2);
        // The opener receives the row's index: 1 for 最初から, 2 for 削除する. It gets nothing while the
        // question is open or after いいえ, as the menu has not closed.
        EXPECT_EQ(results, std::vector<int>{chosen});

        opener(new SubForm(17, 136, 97));
        choose(label);
        press(KeyState::kSelect); // "いいえ"
        press(KeyState::kSoftKey2);
        frames(2);
        // The results add up over both openings: for 最初から they read {1, -1}.
        EXPECT_EQ(results, (std::vector<int>{chosen, -1}));
    }
    results.clear();
    opener(new SubForm(17, 136, 97));
    choose("続きから");
    frames(2);
    EXPECT_EQ(results, std::vector<int>{0}) << "no question";
}

TEST_F(MenusTest, TheMenusNothingOpensCloseWithTheirRow) {
    // Without rows only back closes them.
    for (int mode : {3, 44}) {
        results.clear();
        ProbeForm* f = opener(new SubForm(mode, 20, 20));
        SubForm* menu = topSubForm();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->menuItems.empty());
        press(KeyState::kDown);
        press(KeyState::kSelect);
        EXPECT_EQ(top(), menu) << mode;
        // With no rows the cursor has nowhere to go, so down leaves it at 0 and select does not
        // close the menu.
        EXPECT_EQ(menu->cursor, 0);
        press(KeyState::kSoftKey2);
        frames(2);
        EXPECT_EQ(results, std::vector<int>{-1}) << mode;
        EXPECT_EQ(top(), f);
    }
    // The member menu: "配属替え" waits for a second group.
    ASSERT_EQ(g().groups.length, 1);
    results.clear();
    opener(new SubForm(59, 20, 20));
    SubForm* member = topSubForm();
    EXPECT_EQ(labels(member), (std::vector<std::string>{"解雇する", "配属替え"}));
    // With one group there is nowhere to move a member to, so the second row is marked 0,
    // disabled. Select on it below still closes the menu and hands over its index, 1, so the mark
    // alone does not stop a choice here.
    EXPECT_EQ(member->menuItems.at(1).at(1), 0);
    press(KeyState::kDown);
    press(KeyState::kSelect);
    frames(2);
    EXPECT_EQ(results, std::vector<int>{1}) << "the chosen row";
}

} // namespace
