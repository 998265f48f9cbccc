/*
 * Plays the screens through the real frame loop on the small test bundle: title, new game, room,
 * menus, contracts, race day and event scripts. Tests either press keys as a player would or put a
 * SubForm on an opener, a probe form that collects the child's result in results once the child
 * has left the stack. A result therefore arrives some frames after the key that closed the screen,
 * which is why short runs of frames stand before many checks. Screens are told apart by their mode
 * number, and the game state is read back to see what an answer changed.
 */
#include <set>

#include "ProbeForm.h"
#include "ScreensFixture.h"
#include "game/data/EntryRecord.h"
#include "game/menus/ScreenTable.h"
#include "game/race/view/RaceForm.h"
#include "game/screens/BootForm.h"
#include "game/screens/RoomForm.h"
#include "game/screens/TitleForm.h"

namespace {

class StandInsTest : public ScreensTest {
  protected:
    // Boots before the test body runs, so the forms exist and the boot form has had its frames to
    // hand over to the title.
    void SetUp() override {
        ScreensTest::SetUp();
        start();
    }
    FormBase* titleForm() { return form<FormBase>(data()->titleForm); }
    FormBase* roomForm() { return form<FormBase>(data()->roomForm); }
    SubForm* topSubForm() { return dynamic_cast<SubForm*>(top()); }
    // Hides the fixture's function of the same name, which returns the stored content; here an
    // empty content counts as not saved.
    static bool stored(const std::string& key) { return !WholeGameFixture::stored(key).empty(); }
    static std::vector<std::string> texts(const std::vector<String>& list) {
        std::vector<std::string> out;
        for (const String& s : list)
            out.push_back(s.text);
        return out;
    }
    // The captions of a menu's rows.
    static std::vector<std::string> labels(const SubForm* menu) {
        std::vector<std::string> out;
        for (const std::vector<int>& row : menu->menuItems)
            out.push_back(SubForm::menuLabels.slots.at(static_cast<size_t>(row.at(0)))->text);
        return out;
    }
};

TEST_F(StandInsTest, ANewGameFromTheTitleStartsInTheRoom) {
    loadTables();
    ASSERT_TRUE(runUntilCurrent(titleForm()));
    press(KeyState::kSelect); // "スタート"
    form<TitleForm>(data()->titleForm)->slot = 0;
    press(KeyState::kSelect); // the empty save row
    SubForm* setup = topSubForm();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->mode, 18);
    EXPECT_EQ(setup->targetIndex, 0);
    ASSERT_EQ(setup->objects.size(), 10);
    // The ten objects are figures in the order of their colours, so the last one, index 9, wears
    // colour 9.
    EXPECT_EQ(dynamic_cast<Human*>(setup->objects.elementAt(9))->colour, 9);
    EXPECT_EQ(form<TitleForm>(data()->titleForm)->childForm, setup);

    // Back: the title again, the screen gone.
    press(KeyState::kSoftKey2);
    EXPECT_EQ(top(), titleForm());
    // The title is on top as soon as the screen closes, but it lets go of its child in a later
    // update, so one more frame is needed before childForm is null.
    frame();
    EXPECT_EQ(form<TitleForm>(data()->titleForm)->childForm, nullptr);

    // Again: the colour row's right arrow, then the start row.
    press(KeyState::kSelect);
    ASSERT_NE(topSubForm(), nullptr);
    press(KeyState::kDown);
    // One step to the right of colour 0 gives the colour 1 that the team is checked for below.
    press(KeyState::kRight);
    press(KeyState::kDown);
    press(KeyState::kSelect);
    ASSERT_TRUE(runUntilCurrent(roomForm()));
    EXPECT_EQ(forms()->getFormCount(), 1) << "every other form left";
    EXPECT_EQ(g().gameRecord->strings.at(0).text, "ころころﾚｰｼﾝｸﾞ") << "the title's caption";
    EXPECT_EQ(g().teams.get(0)->colour, 1) << "the colour chosen";
    EXPECT_EQ(g().characters.get(0)->name.text, "Ace") << "the people as the file describes them";
}

TEST_F(StandInsTest, TheRoomSavesAndGoesBackToTheTitleThroughItsMenu) {
    startGame(); // slot 1
    forms()->changeForm(roomForm());
    ASSERT_TRUE(runUntilCurrent(roomForm()));
    frame();
    EXPECT_EQ(roomForm()->softLabel1.text, "セーブ");

    // The save screen saves in its second update and waits for the player.
    press(KeyState::kSoftKey1);
    frames(3);
    ASSERT_NE(topSubForm(), nullptr);
    EXPECT_EQ(topSubForm()->mode, 11);
    EXPECT_EQ(topSubForm()->title.text, "ゲームセーブ完了");
    // The storage key counts from 1 while slots count from 0, so slot 1 is found under SAVE_2.
    EXPECT_TRUE(stored("SAVE_2")) << "saved in slot 1";
    press(KeyState::kSelect);
    EXPECT_EQ(top(), roomForm());

    press(KeyState::kSoftKey2);
    SubForm* menu = topSubForm();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, form<RoomForm>(data()->roomForm)->menuForm);
    EXPECT_EQ(menu->mode, 2);
    EXPECT_EQ(menu->posX, 5);
    EXPECT_EQ(menu->posY, 25);
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"ﾚｰｽ", "ｶﾞﾚｰｼﾞ", "人材", "本部", "ｼｽﾃﾑ"}));
    press(KeyState::kSoftKey2); // "戻る"
    EXPECT_EQ(top(), roomForm());

    // "ｼｽﾃﾑ", then "ﾀｲﾄﾙへ" and "はい".
    press(KeyState::kSoftKey2);
    ASSERT_EQ(topSubForm(), menu) << "the same menu again";
    // Index 4 is the fifth label of the list checked above. The cursor is written directly, which
    // spares the test four key presses.
    menu->cursor = 4;
    press(KeyState::kSelect);
    SubForm* system = topSubForm();
    ASSERT_NE(system, menu);
    EXPECT_EQ(system->mode, 4);
    system->cursor = 4;
    press(KeyState::kSelect);
    ASSERT_NE(topSubForm(), system) << "the question";
    // This question opens on its other answer, so the cursor has to move before select means yes.
    // The renewal question in the contract tests takes yes without that move.
    press(KeyState::kLeft);
    press(KeyState::kSelect);
    ASSERT_TRUE(runUntilCurrent(titleForm()));
}

TEST_F(StandInsTest, TheSlotMenuClosesWithTheChosenItem) {
    opener(new SubForm(17, 136, 97));
    SubForm* menu = topSubForm();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"続きから", "最初から", "削除する"}));
    EXPECT_EQ(menu->softLabel2.text, "戻る");
    // The menu has three rows: up from 0 wraps to 2, the first down wraps back to 0 and the second
    // reaches 1.
    press(KeyState::kUp); // wraps to the last
    EXPECT_EQ(menu->cursor, 2);
    press(KeyState::kDown);
    press(KeyState::kDown);
    EXPECT_EQ(menu->cursor, 1);
    menu->setValue(SubForm::KEY_CURSOR, 2);
    EXPECT_EQ(menu->getValue(SubForm::KEY_CURSOR), 2);
    // "削除する" asks first; "はい" hands it over.
    press(KeyState::kSelect);
    ASSERT_NE(topSubForm(), menu);
    press(KeyState::kLeft);
    press(KeyState::kSelect);
    // Gives the question and the menu time to close and the opener an update in which it takes the
    // result.
    frames(2);
    EXPECT_EQ(results, std::vector<int>{2});

    opener(new SubForm(17, 136, 144));
    press(KeyState::kSoftKey2);
    frames(2);
    // The chosen row's index is the result, and leaving by the back key gives -1, so a caller can
    // tell it from row 0. The 2 is still there because results gathers across openers.
    EXPECT_EQ(results, (std::vector<int>{2, -1}));
}

TEST_F(StandInsTest, ModesWithoutAScreenCloseAtOnceNamingTheirMode) {
    // Every other mode has its screen.
    const std::vector<int> unbuilt = {23, 24, 25, 30, 33, 34, 55, 56};
    std::vector<int> without;
    for (int mode = 0; mode < SubForm::MODE_COUNT; ++mode)
        if (!ScreenTable::isBuilt(mode)) without.push_back(mode);
    EXPECT_EQ(without, unbuilt);
    for (int mode : unbuilt) {
        SCOPED_TRACE(mode);
        // Cleared for each mode, so that exactly one result and one console line can be demanded
        // of the mode under test.
        results.clear();
        consoleLines.clear();
        opener(new SubForm(mode));
        frames(2);
        // The opener still gets an answer, the same -1 as for a cancelled screen, so a form that
        // asks for such a mode does not wait for ever.
        EXPECT_EQ(results, std::vector<int>{-1});
        EXPECT_EQ(consoleLines, std::vector<std::string>{"SubForm " + std::to_string(mode) +
                                                         ": no screen has this mode; closed"});
    }
}

TEST_F(StandInsTest, TheRaceDayLineUpStartsWithTheReadyCarItPicked) {
    startGame();
    std::vector<int>& ints = g().gameRecord->ints;
    ints.at(GameInt::RACE_ENTRY_INDEX) = 0;
    ints.at(GameInt::LAST_RACE_RESULT) = -1;
    // A car under development is not lined up: the start asks for a car.
    auto* car = new Car(1, 0, 0);
    // The car goes into slot 1 and its group is group 0, so the two indices cannot be confused in
    // the line-up checked at the end.
    g().cars.set(1, car);
    g().groups.get(0)->setCar(car);
    car->setState(Car::UNDER_DEVELOPMENT);
    opener(new SubForm(20));
    press(KeyState::kSelect);
    auto* box = dynamic_cast<SubForm*>(top());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title.text, "出場するマシンが\n設定されていません");
    press(KeyState::kSelect);
    // A ready one is, and select on the start button starts the race day.
    car->setState(Car::READY);
    // A leftover second racer from before: the line-up has to overwrite it, as there is just one
    // ready car.
    ints.at(GameInt::RACER2_GROUP) = 0;
    results.clear();
    opener(new SubForm(20));
    press(KeyState::kSelect);
    frames(2);
    EXPECT_EQ(results, std::vector<int>{1}) << "the room starts the race day";
    // Reads the four neighbouring values from the first racer's group to the second racer's car;
    // the + 1 makes the range include the last. Expected are group 0 with car 1, then -1 twice for
    // no second racer.
    EXPECT_EQ(std::vector<int>(ints.begin() + GameInt::RACER1_GROUP, ints.begin() + GameInt::RACER2_CAR + 1),
              (std::vector<int>{0, 1, -1, -1}));
}

// The bundle's race packs are empty, so the race form cannot show a race. It must still have the
// race counted in the standings and hand over to the room, or the game would be stuck on race day.
TEST_F(StandInsTest, ARaceDayOnABundleWithoutCoursesEndsInTheRoom) {
    startGame();
    g().gameRecord->ints.at(GameInt::RACE_ENTRY_INDEX) = 0;
    g().gameRecord->ints.at(GameInt::LAST_RACE_RESULT) = -1;
    auto* race = form<RaceForm>(data()->raceForm);
    // Drops the lines of the boot and the game start, so that the count below covers the race day
    // alone.
    consoleLines.clear();
    forms()->changeForm(race);
    ASSERT_TRUE(runUntilCurrent(roomForm()));
    // The race form's release, then the room's init.
    for (int i = 0; i < 5 && roomForm()->state == FormBase::kCreated; ++i)
        frame();
    EXPECT_EQ(consoleLines.size(), 1u) << "one line says why";
    EXPECT_FALSE(race->active) << "released";
    EntryData* entry = g().entries.get(0);
    ASSERT_NE(entry->standings, nullptr);
    EXPECT_EQ(entry->standings->racesRun, 1) << "the race was run without the player";
    // The room waits five frames in state 4, then takes the result.
    auto* room = form<RoomForm>(data()->roomForm);
    EXPECT_EQ(room->state, 4);
    // Eight frames cover the five of waiting and leave some for taking the result, which puts the
    // state back to 0 and the last result back to -1.
    frames(8);
    EXPECT_EQ(room->state, 0);
    EXPECT_EQ(g().gameRecord->ints.at(GameInt::LAST_RACE_RESULT), -1);
}

TEST_F(StandInsTest, AnEndingContractIsRenewedForTwelveMonths) {
    startGame();
    // The starting driver is drawn at random: group 0's.
    const int id = g().groups.get(0)->getDriverId();
    ASSERT_GE(id, 0);
    Character* driver = g().characters.get(id);
    ASSERT_GE(driver->findGroupIndex(), 0);
    driver->contractMonths = 0;
    // Money and fee are read before the dialog opens, because the renewal changes the first and
    // the check needs the amount asked at that moment.
    const long long money = g().gameRecord->longs.at(0);
    const int fee = driver->getRenewalFee();
    auto* dialog = new SubForm(74);
    dialog->values = {id};
    opener(dialog);
    press(KeyState::kSelect); // "再契約する"
    ASSERT_NE(topSubForm(), nullptr);
    ASSERT_EQ(topSubForm()->mode, 1);
    press(KeyState::kSelect); // "はい"
    frame();
    EXPECT_EQ(results, std::vector<int>{-1});
    EXPECT_EQ(driver->contractMonths, 12);
    // A fee of zero or less costs nothing; it must not add to the money.
    EXPECT_EQ(g().gameRecord->longs.at(0), money - (fee > 0 ? fee : 0));
    EXPECT_EQ(g().gameRecord->ints.at(8), id) << "the person speaks for the renewal event";
}

TEST_F(StandInsTest, AContractScreenFindsItsPersonAgainAfterThePeopleAreRebuilt) {
    startGame();
    const int id = g().groups.get(0)->getDriverId();
    ASSERT_GE(id, 0);
    auto* dialog = new SubForm(74);
    // The person is given by target here and not through values as in the test before, so the
    // screen holds on to a person that the rebuild then replaces.
    dialog->target = g().characters.get(id);
    // A load or a new game makes every person afresh while the screen waits.
    g().rebuildCharacters();
    // Fetched anew by id, because the table now holds a different object; the contract has to be
    // renewed on this one.
    Character* rebuilt = g().characters.get(id);
    rebuilt->contractMonths = 0;
    opener(dialog);
    press(KeyState::kSelect); // "再契約する"
    press(KeyState::kSelect); // "はい"
    frame();
    EXPECT_EQ(results, std::vector<int>{-1});
    EXPECT_EQ(rebuilt->contractMonths, 12);
}

// Checks that what the game state asks of its screen factory comes back as a SubForm of the right
// mode and content. The requests are not put on the stack here, so the test owns them and deletes
// them itself.
TEST_F(StandInsTest, TheGameStatesSubScreensAreSubForms) {
    SubScreenFactory& screens = subScreens();
    SubFormRequest* box = screens.createMessageBox(String("text"));
    auto* shown = dynamic_cast<SubForm*>(box);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->mode, 1);
    EXPECT_EQ(shown->title.text, "text");
    EXPECT_EQ(texts(shown->choices), std::vector<std::string>{"了解"});
    delete box;
    SubFormRequest* confirm = screens.createConfirm(String("q"), {String("はい"), String("いいえ")});
    EXPECT_EQ(confirm->mode, 1);
    delete confirm;
    SubFormRequest* talk = screens.createTalk(0, String("A"));
    EXPECT_EQ(talk->mode, 0);
    // The text comes from row 0 of the bundle's talk table.
    EXPECT_EQ(dynamic_cast<SubForm*>(talk)->pages.at(0).text, "hello");
    delete talk;
    SubFormRequest* scene = screens.createEventMessage(String("1&<0> wins"), String("A"));
    EXPECT_EQ(scene->mode, 8);
    // The part before the & is not shown, and <0> is replaced by the argument, so "1&<0> wins"
    // with "A" reads "A wins".
    EXPECT_EQ(texts(dynamic_cast<SubForm*>(scene)->tabTexts), std::vector<std::string>{"A wins"});
    delete scene;
    SubFormRequest* notice = screens.create(53, {0, 1});
    EXPECT_EQ(notice->values, (std::vector<int>{0, 1}));
    EXPECT_EQ(notice->getId(), 5);
    delete notice;

    std::set<int> menus;
    for (int mode = 0; mode < SubForm::MODE_COUNT; ++mode) {
        // Constructed but not shown: the menu flag depends on the mode alone. The fixture's
        // answerUntilCurrent relies on it to avoid pressing select on menus.
        SubForm screen(mode);
        if (screen.isModeFlagSet()) menus.insert(mode);
    }
    EXPECT_EQ(menus, (std::set<int>{2, 3, 4, 5, 6, 7, 17, 44, 45, 59, 63}));

    SubFormRequest* wait = screens.createWithParam(4);
    EXPECT_EQ(wait->mode, 13);
    EXPECT_EQ(wait->delayFrames, 4);
    delete wait;
}

TEST_F(StandInsTest, AScriptGoesOnWhenItsWindowIsReleased) {
    // One event with three commands divided by &: 6,4 waits four updates, 2,0 opens talk 0, and
    // 7,16 sets the story flags to 16. The flags stay 0 until the script gets to its end, so they
    // show how far it has come.
    events({{"0", "6,4&2,0&7,16"}});
    storyFlags() = 0;
    auto* f = new ProbeForm();
    showAndRun(f);
    // Run from the form's update, as the room runs its events.
    f->onUpdate = [this, f] {
        f->onUpdate = nullptr;
        g().runEvent(0, String(""), nullptr);
    };
    // Steps the forms once outside a frame, so the wait screen is open before the counting of its
    // updates begins.
    forms()->step();
    auto* wait = topSubForm();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->mode, 13);
    // The wait screen waits its four updates; the script goes on once it has
    // closed.
    FormBase* waiting = top();
    int updates = 0;
    // The bound of ten ends the loop if the wait screen stays, and the count then fails the check
    // instead of hanging the test.
    for (; updates < 10 && top() == waiting; ++updates)
        frame();
    EXPECT_EQ(updates, 4);
    // The talk it opened next waits for the player; answered, the script
    // goes on.
    auto* talk = topSubForm();
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->mode, 0);
    // Longer than the wait before it, to show that the talk does not run out by itself and holds
    // the script back.
    frames(5);
    EXPECT_EQ(top(), talk);
    EXPECT_EQ(storyFlags(), 0);
    press(KeyState::kSelect);
    EXPECT_EQ(top(), f);
    EXPECT_EQ(storyFlags(), 16);
}

} // namespace
