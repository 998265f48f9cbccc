/*
 * Checks that entering a state puts that state's pair of captions on a form's soft keys, and that
 * a press is then recognised by the caption a key shows, not by its position. The first test goes
 * through setState and then calls the table functions build and apply directly. The second latches
 * captions with applySoftLabels and feeds each tap through tapKey and updateKeys before asking for
 * it.
 */
#include "game/screens/StateCaptions.h"
#include "ScreensFixture.h"
#include "game/screens/BootForm.h"
#include "game/screens/RoomForm.h"
#include "game/screens/TitleForm.h"

namespace {

using StateCaptionsTest = ScreensTest;

std::pair<std::string, std::string> labels(FormBase* f) {
    return {f->softLabel1.text, f->softLabel2.text};
}

TEST_F(StateCaptionsTest, EachStateShowsItsRecordsCaptions) {
    start();
    auto* room = form<RoomForm>(data()->roomForm);
    room->setState(0);
    EXPECT_EQ(labels(room), (std::pair<std::string, std::string>{"セーブ", "メニュー"}));
    room->setState(1);
    EXPECT_EQ(labels(room), (std::pair<std::string, std::string>{"", "戻る"}));
    EXPECT_EQ(room->state, 1);
    EXPECT_EQ(room->stateCounter, 0);

    auto* title = form<TitleForm>(data()->titleForm);
    title->setState(0);
    EXPECT_EQ(labels(title), (std::pair<std::string, std::string>{"ｻｲﾄ", ""}));

    auto* boot = form<BootForm>(data()->bootForm);
    for (int state = 0; state < 7; ++state) {
        // A non-zero value first, so that the zero expected below can only come from setState.
        boot->frameCounter = 3;
        boot->setState(state);
        EXPECT_EQ(labels(boot), (std::pair<std::string, std::string>{"", ""})) << state;
        EXPECT_EQ(boot->frameCounter, 0);
    }

    // A second construction finds the table filled.
    RoomForm another;
    EXPECT_EQ(RoomForm::stateCaptions.size(), 5);
    Vector<NumArray<int>> table;
    stateCaptions::build(table, stateCaptions::lineup);
    stateCaptions::build(table, stateCaptions::rank);
    EXPECT_EQ(table.size(), 2);
    // A record without values leaves the captions as they are.
    table.setElementAt(new NumArray<int>(), 1);
    // The room is still in state 1, so its pair is "" and "戻る"; the empty record at index 1 must
    // leave exactly that.
    stateCaptions::apply(room, table, 1);
    EXPECT_EQ(labels(room), (std::pair<std::string, std::string>{"", "戻る"}));
}

TEST_F(StateCaptionsTest, ASoftKeyCountsAsTheCaptionItShows) {
    start();
    frame();
    // The captions shown from the next latch on.
    canvas()->setSoftLabels(String("セーブ"), String("戻る"));
    canvas()->applySoftLabels();
    struct Case {
        int tapped;
        int caption;
        bool pressed;
    };
    // The first key shows セーブ and the second 戻る, so caption 6 matches only the first and caption 2
    // only the second.
    const Case cases[] = {
        {KeyState::kSoftKey2, 2, true},  {KeyState::kSoftKey1, 2, false}, {KeyState::kSoftKey1, 6, true},
        {KeyState::kSoftKey2, 6, false}, {KeyState::kSelect, 0, false},
    };
    for (const Case& c : cases) {
        canvas()->tapKey(c.tapped);
        canvas()->updateKeys();
        EXPECT_EQ(data()->isSoftKeyPressed(c.caption), c.pressed) << c.tapped << " " << c.caption;
        EXPECT_FALSE(data()->isSoftKeyPressed(c.caption)) << "a press is reported once";
        canvas()->updateKeys();
    }
    // The key mask counts as the same action.
    canvas()->tapKey(KeyState::kSelect);
    canvas()->updateKeys();
    // Caption 2 belongs to the second soft key, which was not tapped; the mask lets the select key
    // answer for it.
    EXPECT_TRUE(data()->isSoftKeyPressed(2, KeyState::kSelect));
    // Caption 0 is a blank key.
    canvas()->setSoftLabels(String(""), String("戻る"));
    canvas()->applySoftLabels();
    canvas()->tapKey(KeyState::kSoftKey1);
    canvas()->updateKeys();
    EXPECT_TRUE(data()->isSoftKeyPressed(0));
}

} // namespace
