// The sub-screen's frame: its mode records, the update's waiting, counters
// and key guard, the menu step, the value keys, failures and the answering
// of input scripts.
#include <set>

#include "SubFormFixture.h"
#include "engine/app/GameHooks.h"
#include "game/menus/ScreenTable.h"
#include "game/menus/StandInScreens.h"
#include "game/screens/RoomForm.h"

namespace {

std::string caption(int index) {
    return AppData::softKeyCaptions.slots.at(static_cast<size_t>(index))->text;
}

TEST_F(SubFormTest, ModeRecordsGiveTheSoftKeyCaptionsAndTheMenuFlag) {
    // The fields are the mode, the captions of the left and right soft keys, and whether the mode
    // counts as a menu. An empty caption is expected as an empty string, so a mode without a left
    // key is checked just as strictly as one with it.
    const struct {
        int mode;
        const char* left;
        const char* right;
        bool menu;
    } cases[] = {{0, "", "", false},          {1, "", "戻る", false},       {2, "セーブ", "戻る", true},
                 {3, "", "戻る", true},       {4, "ｻｲﾄ", "戻る", true},     {13, "", "", false},
                 {17, "", "戻る", true},      {20, "ｻｰｷｯﾄ", "棄権", false}, {38, "決定", "戻る", false},
                 {39, "詳細", "戻る", false}, {44, "", "戻る", true},       {59, "", "戻る", true},
                 {65, "", "スキップ", false}, {77, "解除", "戻る", false},  {80, "", "戻る", false}};
    for (const auto& c : cases) {
        SubForm form(c.mode);
        form.init();
        EXPECT_EQ(form.softLabel1.text, c.left) << c.mode;
        EXPECT_EQ(form.softLabel2.text, c.right) << c.mode;
        EXPECT_EQ(form.isModeFlagSet(), c.menu) << c.mode;
    }
    // The table above samples only some modes. This sweep collects the flagged ones over the whole
    // range, so a mode that gains or loses the flag by mistake fails here even if it has no row
    // above: 5, 6, 7, 45 and 63 are covered only by this set.
    std::set<int> menus;
    for (int mode = 0; mode < SubForm::MODE_COUNT; ++mode)
        if (SubForm::recordOf(mode).menu == 1) menus.insert(mode);
    EXPECT_EQ(menus, (std::set<int>{2, 3, 4, 5, 6, 7, 17, 44, 45, 59, 63}));
    EXPECT_EQ(SubForm::recordOf(81).right, 0) << "no record beyond the table";
}

TEST_F(SubFormTest, AdjustScrollKeepsTheCursorInAFullWindow) {
    SubForm list(19);
    const struct {
        int count, visible, top, cursor, expected;
    } cases[] = {{10, 7, 0, 9, 3}, {10, 7, 3, 2, 2}, {10, 7, 2, 0, 0}, {3, 7, 5, 2, 0}, {0, 7, 4, 9, 4}};
    for (const auto& c : cases) {
        list.scrollTop = c.top;
        list.adjustScroll(c.count, c.visible, c.cursor);
        EXPECT_EQ(list.scrollTop, c.expected) << c.count << " rows from " << c.top << ", cursor " << c.cursor;
    }
    // The search starts beside the given row, not on it: from 1 downwards it tries 2, 3 and 4.
    EXPECT_EQ(SubForm::searchCursor(5, 1, 1, [](int row) { return row == 4; }), 4);
    // From 1 upwards it tries 0, then wraps to 4, the last of the five rows.
    EXPECT_EQ(SubForm::searchCursor(5, 1, -1, [](int row) { return row == 4; }), 4) << "wrapping upwards";
    EXPECT_EQ(SubForm::searchCursor(5, 2, 1, [](int) { return false; }), 2)
        << "one cycle, then the cursor stays";
    // No rows give 0 rather than the starting row 2, even though the predicate would accept
    // anything.
    EXPECT_EQ(SubForm::searchCursor(0, 2, 1, [](int) { return true; }), 0);
}

TEST_F(SubFormTest, AWaitScreenRepaintsEveryFormUntilItClosesInItsLastUpdate) {
    // The number is how many updates the screen waits. Zero is included because it still takes one
    // update to close, hence the maximum with 1 below.
    for (int frames : {3, 1, 0}) {
        auto* f = new ProbeForm();
        showAndRun(f);
        int paints = 0;
        f->onPaint = [&paints](Graphics*) { ++paints; };
        SubForm* wait = SubForm::create(frames);
        f->openChild(wait);
        // One update a frame; the probe below is painted only in frames in
        // which every form is.
        std::vector<int> paintedBelow;
        // The bound of ten ends the loop if the screen does not close, so that the test fails on
        // the count instead of hanging.
        while (paintedBelow.size() < 10 && forms()->indexOf(wait) >= 0) {
            // The counter restarts before each frame, so an entry of the vector is the paints of
            // one frame and not a running total.
            paints = 0;
            frame();
            paintedBelow.push_back(paints);
        }
        EXPECT_EQ(paintedBelow.size(), static_cast<size_t>(std::max(frames, 1)))
            << "closes in its last update";
        if (frames > 0) EXPECT_EQ(paintedBelow, std::vector<int>(static_cast<size_t>(frames), 1)) << frames;
        EXPECT_EQ(f->takeChildResult(), -1);
        // The painter holds a reference to this pass's counter, so it is taken off before the form
        // is closed and the counter goes out of scope.
        f->onPaint = nullptr;
        forms()->closeForm(f);
        frame();
    }
}

TEST_F(SubFormTest, TwoDirectionsHeldMoveNothingAndSelectIsIgnored) {
    opener(new SubForm(17, 136, 97));
    SubForm* menu = topSubForm();
    ASSERT_NE(menu, nullptr);
    // Up and right held, select tapped with them: every key is cleared, and
    // stays so until pressed anew.
    canvas()->pressKey(KeyState::kUp | KeyState::kRight);
    canvas()->tapKey(KeyState::kSelect);
    // Three frames give the held pair and the tapped select time to act. The menu still on top
    // shows that select did not choose, and cursor 0 shows that up did not move.
    frames(3);
    EXPECT_EQ(top(), menu);
    EXPECT_EQ(menu->cursor, 0);
    // One direction held moves, wrapping, and repeats after the delay.
    canvas()->releaseKey(KeyState::kUp | KeyState::kRight);
    canvas()->pressKey(KeyState::kUp);
    frames(2);
    // Up from row 0 wraps to the last row, 2, as this menu has three rows.
    EXPECT_EQ(menu->cursor, 2);
    frames(canvas()->getKeyRepeatDelay());
    EXPECT_NE(menu->cursor, 2) << "repeated";
    // Up is let go first, so that select arrives alone and is not caught by another repeat of the
    // arrow.
    canvas()->releaseKey(KeyState::kUp);
    frame();
    press(KeyState::kSelect);
    frame();
    // The menu has closed and handed its opener exactly one result. Which row it was is left open,
    // because the repeats above may have moved the cursor more than once.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(SubFormTest, TheRoomMenuAndTheMenusOverItChooseWithRightAndCloseWithLeft) {
    // A slot menu over a probe: the arrows sideways do nothing.
    opener(new SubForm(17, 136, 97));
    SubForm* alone = topSubForm();
    press(KeyState::kRight);
    press(KeyState::kLeft);
    EXPECT_EQ(top(), alone);
    press(KeyState::kSoftKey2);
    frame();
    EXPECT_EQ(results, std::vector<int>{-1});

    // A menu directly over the room menu: right chooses the row, left closes
    // with -1; then the room menu itself closes with left.
    for (int key : {KeyState::kRight, KeyState::kLeft}) {
        ProbeForm* f = opener(nullptr);
        auto* roomMenu = new SubForm(2, 5, 25);
        f->openChild(roomMenu);
        frames(2);
        auto* menu = new SubForm(3, 79, 48);
        menu->addMenuItem(0, 1);
        menu->addMenuItem(1, 1);
        Vector<Object> kept; // read after it has closed
        kept.addElement(menu);
        roomMenu->openForm(menu);
        frames(2);
        ASSERT_EQ(top(), menu);
        // Down moves to the second row, so the 1 that right gives cannot be mistaken for a cursor
        // that did not move, nor for the -1 of closing.
        press(KeyState::kDown);
        press(key);
        EXPECT_LT(forms()->indexOf(menu), 0);
        EXPECT_EQ(menu->result, key == KeyState::kRight ? 1 : -1);
        frame();
        ASSERT_EQ(top(), roomMenu);
        press(KeyState::kLeft);
        frame();
    }
    // Only what reaches a probe is recorded here: the lone slot menu closed by its back key, then
    // the room menu closed with left in both passes. The inner menu's 1 or -1 goes to the room
    // menu, so it is read from the menu itself above.
    EXPECT_EQ(results, (std::vector<int>{-1, -1, -1}));
}

TEST_F(SubFormTest, AnEmptyMenuIgnoresTheArrowsAndSelectAndBackStillCloses) {
    opener(new SubForm(17, 136, 97));
    SubForm* menu = topSubForm();
    // The rows are removed once the menu is open. With a row count of zero the wrapping arrows
    // have no row to go to, and select has none to choose.
    menu->menuItems.clear();
    for (int key : {KeyState::kUp, KeyState::kDown, KeyState::kSelect})
        press(key);
    EXPECT_EQ(top(), menu);
    EXPECT_EQ(menu->cursor, 0);
    press(KeyState::kSoftKey2);
    frame();
    EXPECT_EQ(results, std::vector<int>{-1});
}

TEST_F(SubFormTest, ValueKeysSetTheScreensFields) {
    SubForm lineUp(20);
    lineUp.values = {0, 0};
    // Mode 20 splits the value into bytes: 0x305 puts 3 into the first field and 5 into the
    // second. Mode 19 below stores the same number whole in the first field.
    lineUp.setValue(SubForm::KEY_VALUE_0, 0x305);
    EXPECT_EQ(lineUp.values, (std::vector<int>{3, 5}));
    SubForm other(19);
    other.values = {0, 0};
    other.setValue(SubForm::KEY_VALUE_0, 0x305);
    other.setValue(SubForm::KEY_VALUE_1, 9);
    EXPECT_EQ(other.values, (std::vector<int>{0x305, 9}));
    EXPECT_EQ(other.getValue(SubForm::KEY_VALUE_0), 0x305);
    // This key packs the index into the high byte and the value into the low one: 0x107 writes 7
    // to field 1. 0x907 names field 9 of a list of two and is dropped.
    other.setValue(SubForm::KEY_VALUE_AT, 0x107);
    other.setValue(SubForm::KEY_VALUE_AT, 0x907);
    EXPECT_EQ(other.values, (std::vector<int>{0x305, 7})) << "an index outside the list changes nothing";
    other.setValue(SubForm::KEY_TAB_CURSOR, 4);
    EXPECT_EQ(other.getValue(SubForm::KEY_TAB_CURSOR), 0) << "no tab, no cursor";
    other.setValue(MyFormBase::makeKey(SubForm::KEY_SCROLL_TOP, 6), 6);
    other.setValue(SubForm::KEY_OPTION, -2);
    EXPECT_EQ(other.getValue(SubForm::KEY_SCROLL_TOP), 6);
    EXPECT_EQ(other.getValue(SubForm::KEY_OPTION), -2);
    SubForm empty(19);
    // Writing to an empty list does not make it grow, and reading a missing field gives 0 instead
    // of failing.
    empty.setValue(SubForm::KEY_VALUE_0, 1);
    EXPECT_TRUE(empty.values.empty());
    EXPECT_EQ(empty.getValue(SubForm::KEY_VALUE_1), 0);

    // The staff and hiring lists: a touch on the heading takes the first
    // person and keeps the heading in view.
    for (int mode : {57, 60}) {
        SubForm staff(mode);
        // The -10 in row 0 is the heading and the persons follow it. Cursor 0 therefore becomes 1,
        // and the top goes from 2 back to 0, not just to 1, which would hide the heading.
        staff.values = {-10, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        staff.scrollTop = 2;
        staff.setValue(SubForm::KEY_CURSOR, 0);
        EXPECT_EQ(staff.cursor, 1) << mode;
        EXPECT_EQ(staff.scrollTop, 0) << mode;
    }

    // A key the form does not answer reaches the form base: the music level.
    SubForm settings(9);
    settings.init();
    settings.setValue(MyFormBase::KEY_BGM_LEVEL, 2);
    EXPECT_EQ(settings.getValue(MyFormBase::KEY_BGM_LEVEL), 2);
}

TEST_F(SubFormTest, AKeyPressedOnTheOpeningFrameIsNotNewInTheFirstUpdate) {
    auto* f = new ProbeForm();
    showAndRun(f);
    bool opened = false;
    f->onUpdate = [f, &opened] {
        // The flag lets the probe open the menu once. Without it the probe's later updates would
        // open another.
        if (!opened) f->openChild(new SubForm(17, 136, 97));
        opened = true;
    };
    // Select is down in the frame whose update opens the menu.
    canvas()->tapKey(KeyState::kSelect);
    frames(3);
    SubForm* menu = topSubForm();
    ASSERT_NE(menu, nullptr);
    // The menu is still there after three frames, so the select that was already down when it
    // opened did not choose its first row.
    EXPECT_EQ(menu->mode, 17);
    press(KeyState::kSelect);
    EXPECT_NE(top(), menu) << "a new press chooses";
    EXPECT_EQ(menu->result, 0);
}

TEST_F(SubFormTest, AFailingStepPrintsOneLineAndTheNextUpdateClosesTheForm) {
    // A set-up that throws: the soft-key captions are missing.
    ProbeForm* f = opener(nullptr);
    // The captions are shared by the forms, so they are put back right after the frames and before
    // the first assertion that can leave the test early. Otherwise a failure here would spread to
    // later tests.
    StringArray captions = AppData::softKeyCaptions;
    AppData::softKeyCaptions = StringArray();
    consoleLines.clear();
    f->openChild(SubForm::create(20));
    frames(3);
    AppData::softKeyCaptions = captions;
    ASSERT_EQ(consoleLines.size(), 1u);
    // The 20 given to create() is a number of frames. The form it makes has mode 13, and that is
    // what the line names.
    EXPECT_EQ(consoleLines[0].rfind("SubForm 13: ", 0), 0u) << consoleLines[0];
    EXPECT_EQ(results, std::vector<int>{-1}) << "closed at once, not after its 20 frames";

    // A painter that throws (a menu row whose label is outside the table):
    // the paint leaves the form open, its next update closes it.
    auto* menu = new SubForm(17, 136, 97);
    f->openChild(menu);
    frames(2);
    menu->menuItems = {{99, 1}};
    consoleLines.clear();
    painted(menu);
    EXPECT_TRUE(menu->failed);
    // The second paint stops at the failed flag, so it does not throw again and the console keeps
    // its single line.
    EXPECT_TRUE(painted(menu).empty()) << "a failed form draws nothing";
    EXPECT_EQ(forms()->indexOf(menu), forms()->getFormCount() - 1) << "a paint never closes a form";
    ASSERT_EQ(consoleLines.size(), 1u);
    EXPECT_EQ(consoleLines[0].rfind("SubForm 17: ", 0), 0u) << consoleLines[0];
    frames(3);
    EXPECT_EQ(results, (std::vector<int>{-1, -1}));
    EXPECT_EQ(consoleLines.size(), 1u) << "the failed form draws nothing more";
}

TEST_F(SubFormTest, AnInputScriptsAnswerPressesTheKeyOfTheScreenThatWaits) {
    GameHooks& hooks = gameHooks();
    loadTables();
    ASSERT_TRUE(runUntilCurrent(form<FormBase>(data()->titleForm)));
    // The same kind of window is opened again over the room further down, where select answers it.
    // Here, over the title, a script gets no key, so the answer depends on what lies below as well
    // as on the window.
    showAndRun(new SubForm(18));
    EXPECT_EQ(hooks.answerKey(), 0) << "the new-game window over the title";
    startGame();
    auto* room = form<RoomForm>(data()->roomForm);
    forms()->changeForm(room);
    ASSERT_TRUE(runUntilCurrent(room));
    frames(2); // the title's forms released
    EXPECT_EQ(hooks.answerKey(), 0) << "the room";
    room->state = 2;
    EXPECT_EQ(hooks.answerKey(), KeyState::kSelect) << "the race-day panel waits for select";
    room->state = 0;
    auto* menu = new SubForm(2, 5, 25);
    showAndRun(menu);
    EXPECT_EQ(hooks.answerKey(), 0) << "a menu";
    auto* window = new SubForm(18);
    showAndRun(window);
    EXPECT_EQ(hooks.answerKey(), KeyState::kSelect) << "a window";
    // The carry-over list closes with its back key, whichever soft key
    // shows it.
    auto* list = new SubForm(80);
    showAndRun(list);
    frame();
    // The key is asked for and then pressed, so the test proves that the answer really closes the
    // list instead of fixing which side the caption is on.
    const int back = hooks.answerKey();
    ASSERT_TRUE(back == KeyState::kSoftKey1 || back == KeyState::kSoftKey2) << back;
    press(back);
    frame();
    EXPECT_EQ(top(), window) << "the list closed";
}

TEST_F(SubFormTest, BuiltModesNeverReachTheStandIns) {
    const std::vector<int> built = ScreenTable::builtModes();
    ASSERT_FALSE(built.empty());
    for (int mode : built) {
        // The counter is static and runs on across forms, so it is read anew before a mode opens
        // and compared with that reading.
        const int before = StandInScreens::updates;
        opener(new SubForm(mode));
        frames(3);
        EXPECT_EQ(StandInScreens::updates, before) << mode;
        EXPECT_NE(ScreenTable::row(mode).paint, nullptr) << mode;
    }
    // The counter-check: a mode without a screen of its own must raise the count. If it did not,
    // the unchanged counts above would prove nothing.
    const int before = StandInScreens::updates;
    opener(new SubForm(23));
    EXPECT_GT(StandInScreens::updates, before) << "a mode not built";
}

} // namespace
