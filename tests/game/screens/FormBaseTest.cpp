/*
 * Exercises the behaviour that game screens share, using probe forms whose update step each test
 * can fill in: frame counters, settings keys, opening and closing of children, and touch. The
 * tests work on a started game and mostly on a form already shown and run. A child's result is
 * collected in its opener's update, so frames have to run between opening a child and checking
 * what it returned.
 */
#include <climits>

#include "ProbeForm.h"
#include "ScreensFixture.h"
#include "game/race/view/RaceForm.h"
#include "game/screens/RoomForm.h"

namespace {

class FormBaseTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        start();
        g(); // a game in progress
    }
    ProbeForm* shownProbe() {
        auto* f = new ProbeForm();
        showAndRun(f);
        return f;
    }
};

TEST_F(FormBaseTest, CountersWrapToZeroAndNeverTurnNegative) {
    ProbeForm f;
    // The counters run modulo 2147483647: 2147483646 plus one becomes 0, so the int addition never
    // overflows. INT_MAX itself counts as 0 and therefore steps to 1.
    f.frameCount = 2147483646;
    f.paintCount = 2147483646;
    f.update();
    f.paint(nullptr);
    EXPECT_EQ(f.frameCount, 0);
    EXPECT_EQ(f.paintCount, 0);
    f.update();
    EXPECT_EQ(f.frameCount, 1);
    EXPECT_EQ(MyFormBase::nextCount(INT_MAX), 1) << "even from a value the counters never hold";
}

TEST_F(FormBaseTest, SettingsKeysReadAndWriteTheirRecordSlots) {
    struct Case {
        int key;
        bool system;
        int slot;
    };
    const Case cases[] = {{0x60000, false, 9}, {0x70000, false, 10}, {0x80000, true, 3},  {0x90000, true, 4},
                          {0xa0000, true, 17}, {0xb0000, true, 16},  {0x130000, true, 20}};
    ProbeForm* f = shownProbe();
    for (const Case& c : cases) {
        // Bound by reference, so the check below reads the record that setValue has just written,
        // not an earlier copy.
        std::vector<int>& ints = c.system ? data()->settingsRecord.ints : data()->gameRecord->ints;
        // The low half of the key is not looked at.
        f->setValue(c.key | 0x1234, 1);
        EXPECT_EQ(ints.at(static_cast<size_t>(c.slot)), 1) << std::hex << c.key;
        EXPECT_EQ(f->getValue(c.key), 1) << std::hex << c.key;
        // With -1 the low 16 bits are all ones, so 0x80000 becomes 0x8ffff. This write must still
        // reach the slot that the plain key reads.
        f->setValue(MyFormBase::makeKey(c.key, -1), 0);
        EXPECT_EQ(f->getValue(c.key | 0xffff), 0) << std::hex << c.key;
    }
    EXPECT_EQ(MyFormBase::makeKey(0xb0000, -1), 0xbffff);
    const std::vector<int> before = data()->settingsRecord.ints;
    // 0x50000 belongs to no setting in the table above, so the write has to leave the system
    // settings untouched and the read gives 0.
    f->setValue(0x50000, 9);
    EXPECT_EQ(f->getValue(0x50000), 0);
    EXPECT_EQ(data()->settingsRecord.ints, before);
}

TEST_F(FormBaseTest, MusicAndEffectLevelsActOnlyOnAChange) {
    RecordingServices sound;
    // The recorder is a local object, so the installed hooks are remembered here and put back at
    // the end of the test, before the recorder goes away.
    EngineHooks* installed = &engineHooks();
    setEngineHooks(&sound);
    // Eight names make index 7 valid, which is the effect expected as the sample further down.
    data()->soundNames.assign(8, String("se"));
    data()->settingsRecord.ints[3] = 2;
    ProbeForm* f = shownProbe();
    // Whatever the title applied, the music plays at level 2 now.
    data()->setBgmVolume(2);
    sound.calls.clear();
    f->setValue(0x80000 | 5, 3);
    EXPECT_EQ(data()->settingsRecord.ints[3], 3);
    EXPECT_EQ(sound.calls, std::vector<std::string>{"music volume 3"});
    f->setValue(0x80000 | 5, 3);
    EXPECT_EQ(sound.calls, std::vector<std::string>{"music volume 3"}) << "the same level again does nothing";

    sound.calls.clear();
    f->setValue(0x90000, data()->settingsRecord.ints[4]);
    EXPECT_TRUE(sound.calls.empty());
    // This relies on the stored effect level being something other than 1, because an unchanged
    // level makes no sound.
    f->setValue(0x90000, 1);
    EXPECT_EQ(sound.calls, std::vector<std::string>{"effect 7"}) << "a sample at the new level";
    setEngineHooks(installed);
}

TEST_F(FormBaseTest, DisplayRotationCurrencyAndTapKeys) {
    ProbeForm* f = shownProbe();
    auto* race = form<RaceForm>(data()->raceForm);
    // A marker value: a new layout of the race screen would replace the 5.
    race->layoutWidth = 5;

    f->setValue(0x60000, 1);
    EXPECT_TRUE(canvas()->isSpeedPriority());
    EXPECT_TRUE(forms()->isPaintAllPending());
    EXPECT_EQ(race->layoutWidth, 5) << "the race screen is not at the bottom: the room's view is redrawn";
    f->setValue(0x60000, 0);
    EXPECT_FALSE(canvas()->isSpeedPriority());

    // Uses up the full paint still pending from the display switch. Without this frame the next
    // check could pass even if the currency key did nothing.
    frame();
    f->setValue(0xa0000, 1);
    EXPECT_TRUE(forms()->isPaintAllPending()) << "money texts are drawn anew";

    f->setValue(0xb0000, -1);
    EXPECT_TRUE(IApplication::isAutoRotate());
    f->setValue(0xb0000, 0);
    EXPECT_FALSE(IApplication::isAutoRotate()) << "locked in the orientation the device has";

    // Tapped keys form a bit mask, so code 3 sets bit 3, which is 8. A tap is an action and not a
    // stored setting, hence the 0 on reading. Code 40 has no bit in the mask and leaves it at 8.
    f->setValue(0x10000, 3);
    EXPECT_EQ(canvas()->getTappedKeys(), 8);
    EXPECT_EQ(f->getValue(0x10000), 0);
    f->setValue(0x10000, 40);
    EXPECT_EQ(canvas()->getTappedKeys(), 8) << "no key has code 40";

}

TEST_F(FormBaseTest, AChildHandsItsResultBackAndIsDeletedByItsOpener) {
    ProbeForm* opener = shownProbe();
    std::vector<int> results;
    // A childForm still set when the opener is updated means that a result is waiting. Taking it
    // must also clear childForm, or the same result would be added again on the next frame.
    opener->onUpdate = [&] {
        if (opener->childForm != nullptr) results.push_back(opener->takeChildResult());
    };
    bool childGone = false;
    auto* child = new ProbeForm(8);
    child->deleted = &childGone;
    child->onUpdate = [child] { child->close(2); };
    opener->openChild(child);
    ASSERT_TRUE(runUntilCurrent(opener));
    frame();
    EXPECT_EQ(results, std::vector<int>{2});
    EXPECT_TRUE(childGone);

    // Closed without an answer: -1.
    auto* quiet = new ProbeForm(8);
    quiet->onUpdate = [quiet] { quiet->close(); };
    opener->openChild(quiet);
    ASSERT_TRUE(runUntilCurrent(opener));
    frame();
    EXPECT_EQ(results, (std::vector<int>{2, -1}));
}

TEST_F(FormBaseTest, AFormShownAgainStartsAfresh) {
    ProbeForm* f = shownProbe();
    f->close(4);
    EXPECT_EQ(f->result, 4);
    f->addOwner(this->forms()); // kept while it is off the stack
    frames(2);
    forms()->showForm(f);
    frame();
    EXPECT_EQ(f->result, -1);
    EXPECT_EQ(f->frameCount, 1) << "init restarted the counters, then one update ran";
    // Gives back the extra hold taken above, which kept the closed form from being deleted before
    // it was shown a second time.
    f->removeOwner(this->forms());
}

TEST_F(FormBaseTest, DestroyingAnOpenerDeletesTheChildItHolds) {
    bool childGone = false;
    auto* opener = new ProbeForm();
    auto* child = new ProbeForm(8);
    child->deleted = &childGone;
    opener->childForm = child;
    // The child is never shown, so the opener is its only owner. Setting childForm alone would not
    // express that hold, and it is the release of it that deletes the child.
    child->addOwner(opener);
    delete opener;
    EXPECT_TRUE(childGone);
}

TEST_F(FormBaseTest, AMenuKeepsTheLayerFlagItIsGivenWhenItOpensAChild) {
    auto* menu = new SubForm(2, 5, 25);
    menu->retainText = true;
    forms()->showForm(menu);
    frame();
    menu->openForm(new ProbeForm(), false);
    EXPECT_FALSE(menu->retainText);
    EXPECT_EQ(forms()->indexOf(menu) + 1, forms()->getFormCount() - 1) << "the child is right above";

    auto* screen = new SubForm(19);
    // The false passed to openForm replaces retainText only on a menu, such as the form built with
    // 2. The form built with 19 keeps its true.
    screen->retainText = true;
    forms()->showForm(screen);
    screen->openForm(new ProbeForm(), false);
    EXPECT_TRUE(screen->retainText) << "not a menu";
}

TEST_F(FormBaseTest, TheFormsTouchHookAnswersTheGameView) {
    ProbeForm* f = shownProbe();
    TouchEvent e(TouchEvent::kPress, nullptr);
    EXPECT_EQ(f->handleEvent(e), 1);
    EXPECT_TRUE(hooks.handleEvent(f, e));
    enginetest::TestForm engineForm;
    EXPECT_TRUE(hooks.handleEvent(&engineForm, e)) << "a form that is no game form";
}

} // namespace
