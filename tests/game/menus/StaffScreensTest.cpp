// The staff screens over a new game of the data tests' whole game: hiring
// and dismissal, the contract expiry dialog, the hiring list and page.
#include <algorithm>
#include <string>
#include <vector>

#include "StaffFixture.h"
#include "game/menus/StaffScreens.h"

namespace {

// ----- Hiring and dismissal

TEST_F(StaffScreensTest, AHireIsPaidBookedAndAnnouncedByItsFeeBand) {
    // One hire and what it must leave behind. The signs matter: a positive fee is paid by the
    // player, a negative one is money the person brings in.
    struct Case {
        int flags;
        int fee;
        // Signed change of the cash, so the fee with its sign turned: a fee of 1200 gives -1200, a
        // fee of -30 gives +30.
        long long moneyMove;
        // Row 1 takes fees paid out and row 0 fees brought in, since the ledger keeps amounts
        // without a sign.
        int ledgerRow;
        // 2 in the driver cases and 3 in the mechanic cases, whichever way the money goes.
        int category;
        int event;
    };
    // 1200 and 1201 sit on both sides of a band edge: the first still runs event 180, the second
    // already 181. A changed comparison in the bands shows up here first.
    const Case cases[] = {
        {Character::FLAG_DRIVER, 1200, -1200, 1, 2, 180}, {Character::FLAG_DRIVER, 1201, -1201, 1, 2, 181},
        {Character::FLAG_DRIVER, -30, 30, 0, 2, 179},     {Character::FLAG_DRIVER, 2501, -2501, 1, 2, 182},
        {Character::FLAG_MECHANIC, -50, 50, 0, 3, 183},   {Character::FLAG_MECHANIC, 301, -301, 1, 3, 184},
        {Character::FLAG_MECHANIC, 601, -601, 1, 3, 185},
    };
    // The form is not opened, so its appData has to be set by hand before hire() gets it.
    SubForm form(60);
    form.appData = &game();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + " fee " + std::to_string(c.fee));
        // The ledger cells below are compared with the bare fee, so amounts left from the previous
        // case would add up. Cash and event runs are compared as differences and need no reset.
        game().resetLedger();
        Character* p = candidate(c.flags == Character::FLAG_DRIVER ? kRex : kDot, c.flags, c.fee);
        // Rex and Dot serve several cases, and each earlier pass left them in group 0. candidate()
        // resets the team but not the group's member list, so the membership is taken back here.
        group(0)->removeMember(p);
        p->team = -1;
        const long long before = cash();
        const int runsBefore = runs(c.event);
        StaffScreens::hire(form, 0, p);
        EXPECT_EQ(cash() - before, c.moneyMove);
        // A fee of -30 must be booked as 30 in row 0, and one of 1201 as 1201 in row 1.
        EXPECT_EQ(game().ledger[0][c.ledgerRow][c.category], c.fee < 0 ? -c.fee : c.fee);
        EXPECT_EQ(game().ledger[1][c.ledgerRow][c.category], c.fee < 0 ? -c.fee : c.fee) << "and this year";
        EXPECT_EQ(runs(c.event), runsBefore + 1);
        EXPECT_EQ(speakerStamp(), p->id);
        EXPECT_EQ(p->findGroupIndex(), 0);
        EXPECT_EQ(p->team, 0);
    }
}

// candidate() empties list17, so the one entry added below is all that sets this hire apart from
// an ordinary one. The fee of 100 lies between the 40 that runs event 183 in a later test and the
// 301 that runs 184.
TEST_F(StaffScreensTest, AHiringScriptOfThePersonsOwnReplacesTheFeeBandsEvent) {
    SubForm form(60);
    form.appData = &game();
    Character* p = candidate(kDot, Character::FLAG_MECHANIC, 100);
    p->list17 = {{0, 1}};
    StaffScreens::hire(form, 0, p);
    EXPECT_EQ(runs(183), 0) << "no fee band event: the script's own step ran instead";
    // The script replaces the announcement and not the hire: the person still joins the group.
    EXPECT_EQ(p->findGroupIndex(), 0);
}

TEST_F(StaffScreensTest, DismissingSomebodyInNoGroupChangesNothing) {
    SubForm form(62);
    form.appData = &game();
    Character* p = candidate(kRex, Character::FLAG_DRIVER, 100);
    // A marker value that is no result of the dismissal. If it is still there afterwards, no
    // speaker was stamped.
    game().gameRecord->ints.at(GameInt::EVENT_STAMP) = 77;
    StaffScreens::dismiss(form, p);
    EXPECT_EQ(runs(124), 0);
    EXPECT_EQ(speakerStamp(), 77);

    // The same call on a real member, which shows that the unchanged values above come from the
    // missing group and not from a dismissal that does nothing.
    Character* mechanic = person(group(0)->members.elementAt(0)->value);
    StaffScreens::dismiss(form, mechanic);
    EXPECT_EQ(runs(124), 1) << "the farewell";
    EXPECT_EQ(speakerStamp(), mechanic->id);
    EXPECT_EQ(mechanic->findGroupIndex(), -1);
    EXPECT_EQ(mechanic->team, -1);
}

// ----- The contract expiry dialog

TEST_F(StaffScreensTest, ARenewalFeeIsCheckedConfirmedAndBooked) {
    // With 300 the fixture sets a base fee of 5 * (600 - 300) = 1500, and half of 1500 / 5 + 300
    // is 300 again, well below the fee of 5000.
    Character* d = expiringDriver(300);
    ASSERT_EQ(d->getRenewalFee(), 300);
    // One short of the fee. The same key press is repeated below with exactly 300, which must be
    // enough.
    cash() = 299;
    auto* dialog = new SubForm(74);
    dialog->target = d;
    dialog->values = {d->id};
    open(dialog);
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "お金が足りません");
    answer(0);
    EXPECT_EQ(top(), dialog) << "the dialog stays until the player chooses";
    // Two frames give the dialog time to react to the back key, so that its still being on top
    // means something.
    back();
    frames(2);
    EXPECT_EQ(top(), dialog) << "it has no back key";

    cash() = 300;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(),
              "更新料 " + MyFormBase::formatMoney(String("万円"), 300).text + "を支払い\n契約を更新します");
    answer(0);
    frame();
    EXPECT_EQ(cash(), 0);
    // A renewal lands in the same cell as the hire of a driver: paid out, category 2.
    EXPECT_EQ(game().ledger[0][1][2], 300);
    EXPECT_EQ(d->contractMonths, 12);
    EXPECT_EQ(runs(186), 1);
    EXPECT_EQ(speakerStamp(), d->id);
    // The dialog closes with -1 even after a renewal, so the result does not tell its opener what
    // was chosen.
    EXPECT_EQ(results, std::vector<int>{-1});
}

// For a fee of 0 the base fee becomes 5 * (0 - 300) = -1500, and half of -1500 / 5 + 300 is 0.
// With no money at all the renewal must still be offered, and its question names no amount.
TEST_F(StaffScreensTest, AFreeRenewalAsksWithoutAMoneyCheckAndReleaseAsksWithNoPreselected) {
    Character* d = expiringDriver(0);
    cash() = 0;
    auto* dialog = new SubForm(74);
    dialog->target = d;
    open(dialog);
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "契約を更新します");
    answer(1); // "いいえ": nothing happens
    EXPECT_EQ(top(), dialog);
    EXPECT_EQ(runs(186), 0);

    press(KeyState::kRight);
    EXPECT_EQ(dialog->cursor, 1);
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "契約を解除します");
    // A second press of select would answer no, so a release takes a deliberate move to the other
    // button. The answer(0) below picks yes directly.
    EXPECT_EQ(topSubForm()->cursor, 1) << "いいえ preselected";
    answer(0);
    frame();
    EXPECT_EQ(d->findGroupIndex(), -1) << "released";
    EXPECT_EQ(group(0)->getDriverId(), -1);
    EXPECT_EQ(runs(124), 1);
    EXPECT_EQ(game().ledger[0][1][2], 0) << "nothing booked";
}

// answer() tells an input script which key to press next on the form on top. It has to depend on
// the money: a dialog that kept proposing a renewal it then refuses would hold the script forever,
// as it has no back key.
TEST_F(StaffScreensTest, AnAnswerTakesTheReleaseWhenTheMoneyCannotPayTheRenewal) {
    Character* d = expiringDriver(300);
    auto* dialog = new SubForm(74);
    dialog->target = d;
    dialog->values = {d->id};
    // Kept for the search in the form list at the end. By then the dialog has closed, so the
    // pointer is compared there and not followed.
    FormBase* dialogForm = dialog;
    open(dialog);
    cash() = 300;
    EXPECT_EQ(dialog->answer(), SubFormRequest::ANSWER_SELECT) << "a renewal the money pays";
    // One less than the fee turns the proposal from select, which renews, to right, which moves to
    // the release.
    cash() = 299;
    // What an input script's answer presses, step by step: over to the
    // release, its question (on "いいえ") over to "はい", taken.
    const struct {
        // What the form on top must propose before the key of the same step is pressed.
        SubFormRequest::Answer answer;
        int key;
    } steps[] = {{SubFormRequest::ANSWER_RIGHT, KeyState::kRight},
                 {SubFormRequest::ANSWER_SELECT, KeyState::kSelect},
                 {SubFormRequest::ANSWER_LEFT, KeyState::kLeft},
                 {SubFormRequest::ANSWER_SELECT, KeyState::kSelect}};
    // The form on top changes on the way: the first two steps go to the dialog, the last two to
    // the question it opened. That is why topSubForm() is asked again each time.
    for (const auto& step : steps) {
        ASSERT_NE(topSubForm(), nullptr);
        EXPECT_EQ(topSubForm()->answer(), step.answer) << "mode " << topSubForm()->mode;
        press(step.key);
    }
    frame();
    EXPECT_LT(forms()->indexOf(dialogForm), 0) << "the dialog closed";
    EXPECT_EQ(d->findGroupIndex(), -1) << "released";
    EXPECT_EQ(runs(124), 1);
    EXPECT_EQ(runs(186), 0) << "not renewed";
    EXPECT_EQ(cash(), 299);
}

// ----- The hiring list and page

TEST_F(StaffScreensTest, TheHiringListPutsNewPeopleFirstThenDriversByFallingFee) {
    game().gameRecord->ints.at(GameInt::STORY_FLAGS) |= 16;
    candidate(0, Character::FLAG_DRIVER, 30)->isNew = true;
    candidate(1, Character::FLAG_DRIVER, 50)->isNew = true;
    // Person 2 starts as a member of group 0, and candidate() does not take anybody out of a
    // group. Without this the person would still count as staff.
    group(0)->removeMember(person(2));
    candidate(2, Character::FLAG_MECHANIC, 2000);
    candidate(kDot, Character::FLAG_MECHANIC, 10)->isNew = true;
    candidate(kRex, Character::FLAG_DRIVER, 900);
    auto* list = new SubForm(60);
    open(list);
    // Row 0 is the drivers' heading (-10) and row 4 the mechanics' (-15). New drivers come first
    // by falling fee, 1 with 50 before 0 with 30, and Rex follows despite his 900. Likewise the
    // new Dot with 10 stands before person 2 with 2000.
    EXPECT_EQ(list->values, (std::vector<int>{-10, 1, 0, kRex, -15, kDot, 2}));
    EXPECT_EQ(list->cursor, 1);
    // Five people are listed, three of them new.
    EXPECT_EQ(list->values2, (std::vector<int>{5, 3}));
    EXPECT_EQ(runs(203), 1);
    EXPECT_EQ(runs(206), 1);

    // Up from the first person wraps past the heading to the last row; down
    // skips the mechanics' heading.
    press(KeyState::kUp);
    EXPECT_EQ(list->cursor, 6);
    press(KeyState::kDown);
    EXPECT_EQ(list->cursor, 1);
    // Row 3 is Rex, the last driver. Row 4 is the mechanics' heading, so one step down must end on
    // row 5.
    list->cursor = 3;
    press(KeyState::kDown);
    EXPECT_EQ(list->cursor, 5);
}

// Rows and headings by touch: a person's row is highlighted by its first tap
// and opened by its second; a heading only highlights the first person under
// it and opens nobody.
TEST_F(StaffScreensTest, TouchesOnTheHiringListHighlightThenOpenAndHeadingsOpenNobody) {
    // Everybody outside the groups is taken off the market first, so that the list holds just the
    // three candidates set up below and its row numbers are known.
    for (int i = 0; i < game().characters.length; ++i)
        if (person(i)->findGroupIndex() == -1) person(i)->state = 0;
    candidate(0, Character::FLAG_DRIVER, 30);
    candidate(kRex, Character::FLAG_DRIVER, 900);
    candidate(kDot, Character::FLAG_MECHANIC, 10);
    auto* list = new SubForm(60);
    open(list);
    // A copy of the rows: heading, Rex (900), person 0 (30), heading, Dot. The mechanics' heading
    // is therefore row 3.
    const std::vector<int> rows = list->values;
    ASSERT_EQ(rows.front(), -10);
    const auto mechanics = std::find(rows.begin(), rows.end(), -15);
    ASSERT_NE(mechanics, rows.end());
    const int mechanicsRow = static_cast<int>(mechanics - rows.begin());
    ASSERT_GT(static_cast<int>(rows.size()), mechanicsRow + 1);
    // Row k's middle, from the drivers' heading's area (row 0, 14 high, rows
    // 18 apart).
    GameView* view = GameView::getInstance();
    TouchComponent* heading = view->findComponent(7, SubForm::KEY_CURSOR + 1);
    ASSERT_NE(heading, nullptr) << "the heading's area";
    const int x = heading->x + heading->width / 2;
    const int firstRow = heading->y;
    auto tapRow = [&](int row) {
        // 7 is half the height of a row's area. For row 3 the tap falls 18 * 3 + 7 = 61 below the
        // top of the first heading.
        tapDesignPoint(x, firstRow + 18 * row + 7);
        frames(2);
    };
    tapRow(0);
    EXPECT_EQ(top(), list) << "the drivers' heading opens nobody";
    EXPECT_EQ(list->cursor, 1);
    tapRow(mechanicsRow);
    EXPECT_EQ(top(), list) << "nor does the mechanics' heading";
    EXPECT_EQ(list->cursor, mechanicsRow + 1) << "its first mechanic";
    // The tap on the heading moved the highlight to row 4, so row 2 is not highlighted yet and
    // this tap counts as its first.
    tapRow(2);
    EXPECT_EQ(top(), list) << "a first tap highlights";
    EXPECT_EQ(list->cursor, 2);
    tapRow(2);
    auto* page = dynamic_cast<SubForm*>(list->childForm);
    ASSERT_NE(page, nullptr) << "the second opens";
    EXPECT_EQ(page->mode, 61);
    // The page's tab counts people without the headings, so it differs from the list's row number.
    // The person's id is what has to match.
    EXPECT_EQ(page->values.at(static_cast<size_t>(page->tab)), rows[2]);
}

// With nobody to show, even the headings are left out. The cursor then has no row to stand on, and
// the keys must neither move it into the empty list nor open a page.
TEST_F(StaffScreensTest, AnEmptyHiringListIgnoresTheArrowsAndSelect) {
    for (int i = 0; i < game().characters.length; ++i)
        if (person(i)->findGroupIndex() == -1) person(i)->state = 0;
    auto* list = new SubForm(60);
    open(list);
    EXPECT_TRUE(list->values.empty());
    EXPECT_EQ(runs(203), 1) << "with an empty text";
    press(KeyState::kDown);
    press(KeyState::kUp);
    press(KeyState::kSelect);
    EXPECT_EQ(top(), list);
    EXPECT_EQ(list->childForm, nullptr);
    back();
    EXPECT_EQ(results, std::vector<int>{-1});
    // Event 204 runs when the list closes, here after backing out and in the next test after a
    // hire.
    EXPECT_EQ(runs(204), 1);
}

// With a single group there is no group to ask for, and a free place for a mechanic needs nobody
// dismissed. One press on the page therefore hires, and the empty list has no reason to stay open.
TEST_F(StaffScreensTest, WithOneGroupTheLastCandidateIsHiredStraightAwayAndBothScreensClose) {
    for (int i = 0; i < game().characters.length; ++i)
        if (person(i)->findGroupIndex() == -1) person(i)->state = 0;
    game().gameRecord->ints.at(GameInt::STORY_FLAGS) |= 16;
    Character* dot = candidate(kDot, Character::FLAG_MECHANIC, 40);
    dot->isNew = true;
    auto* list = new SubForm(60);
    open(list);
    ASSERT_EQ(list->values, (std::vector<int>{-15, kDot}));
    frame(); // the new marker is counted while it is painted
    // Indexed by the person's id, not by row. Set by hand to a marker already seen, so that Dot is
    // expected to be no longer new at the end.
    list->tabCursors.at(kDot) = 1;
    press(KeyState::kSelect);
    auto* page = dynamic_cast<SubForm*>(list->childForm);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mode, 61);
    EXPECT_EQ(page->values, std::vector<int>{kDot});
    frame();
    press(KeyState::kSelect);
    frames(2);
    EXPECT_EQ(dot->findGroupIndex(), 0);
    EXPECT_EQ(cash(), 100000 - 40);
    EXPECT_EQ(runs(183), 1);
    // 0 reports a hire, where backing out of the list gives -1.
    EXPECT_EQ(results, std::vector<int>{0}) << "the list closed with the page";
    EXPECT_FALSE(dot->isNew);
    EXPECT_EQ(runs(204), 1);
}

// The page checks the money before the seat: with 499 the shortage is reported and no dismissal is
// offered, though the driver's seat is taken all along.
TEST_F(StaffScreensTest, TheHiringPageChecksMoneyAndOffersToMakeRoom) {
    Character* rex = candidate(kRex, Character::FLAG_DRIVER, 500);
    cash() = 499;
    auto* page = new SubForm(61);
    page->values = {kRex};
    open(page);
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "お金が足りません");
    answer(0);

    cash() = 500;
    // Read before the hire, because afterwards the group's driver is Rex.
    const int driver = group(0)->getDriverId();
    press(KeyState::kSelect);
    EXPECT_EQ(runs(149), 1) << "the driver's seat is taken";
    auto* dismissal = dynamic_cast<SubForm*>(page->childForm);
    ASSERT_NE(dismissal, nullptr);
    EXPECT_EQ(dismissal->mode, 62);
    // Just the present driver is offered, as dismissing a mechanic would not free the driver's
    // seat.
    EXPECT_EQ(dismissal->values, std::vector<int>{driver});
    // The newcomer travels along as the target. Together with targetIndex 1 this makes the
    // dismissal list a picking form, whose choice goes back to the page.
    EXPECT_EQ(dismissal->target.get(), rex);
    EXPECT_EQ(dismissal->targetIndex, 1);
    // The driver picked there makes room.
    press(KeyState::kSelect);
    answer(0);
    frames(2);
    EXPECT_EQ(group(0)->getDriverId(), kRex);
    EXPECT_EQ(person(driver)->findGroupIndex(), -1);
    EXPECT_EQ(runs(124), 1) << "the farewell";
    // 500 less the fee of 500: the dismissal itself costs nothing.
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(results, std::vector<int>{0}) << "a driver into the driver's seat: the page closed";
}

TEST_F(StaffScreensTest, TwoGroupsAskForTheGroupAndABroughtInFeeIsExplainedOnce) {
    groupsAfterTheFirst(2);
    candidate(kRex, Character::FLAG_DRIVER, -80);
    auto* page = new SubForm(61);
    page->values = {kRex};
    open(page);
    EXPECT_EQ(runs(205), 1);
    frame();
    press(KeyState::kSelect);
    EXPECT_EQ(runs(148), 1);
    auto* picker = dynamic_cast<SubForm*>(page->childForm);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->mode, 49);
    // Closing the picker with 1 stands in for the player choosing group 1; the page takes the
    // result as the group's index.
    picker->close(1);
    frame();
    EXPECT_EQ(group(1)->getDriverId(), kRex) << "the empty group takes the driver at once";
    // A fee of -80 is added to the money, 100000 + 80, and booked as 80 in the income row.
    EXPECT_EQ(cash(), 100000 + 80);
    EXPECT_EQ(game().ledger[0][0][2], 80);
}

} // namespace

namespace {

// ----- The staff list, the member page and the dismissal list

class StaffPagesTest : public StaffScreensTest {
  protected:
    // A reference into the game record, so that tests can set the research data as well as read
    // it.
    int& research() { return game().gameRecord->ints.at(GameInt::RESEARCH_DATA); }
    int mechanic() { return group(0)->members.elementAt(0)->value; }
    // A groupIndex of -1 lists the staff of every group, and 0 or more just that group's.
    SubForm* list(int groupIndex, int purpose) {
        auto* screen = new SubForm(57);
        screen->targetIndex = groupIndex;
        screen->targetIndex2 = purpose;
        return open(screen);
    }
};

// Rows below zero are not people. With several groups, -100 less the group's index heads each
// group, so -101 is group 1. In the list of one group, -10 and -15 are the headings, -1 the empty
// driver's seat and -2 a free mechanic's place.
TEST_F(StaffPagesTest, TheStaffListsRowsFollowTheGroupsAndThePurpose) {
    const int driver = group(0)->getDriverId();
    EXPECT_EQ(list(-1, 0)->values, (std::vector<int>{driver, mechanic()})) << "one group: no heading";
    EXPECT_EQ(topSubForm()->cursor, 0);
    back();
    groupsAfterTheFirst(2);
    group(1)->addMember(candidate(kDot, Character::FLAG_MECHANIC, 10));
    EXPECT_EQ(list(-1, 1)->values, (std::vector<int>{-100, mechanic(), -101, kDot}))
        << "levelling up: mechanics";
    EXPECT_EQ(topSubForm()->cursor, 1);
    EXPECT_EQ(topSubForm()->values2, (std::vector<int>{4, 0, 1}));
    back();
    EXPECT_EQ(list(1, 0)->values, (std::vector<int>{-10, -1, -15, kDot, -2})) << "one group, seats free";
    EXPECT_EQ(topSubForm()->cursor, 1);
}

// The probe form lies under the list as its opener. The page must end up directly above it, which
// shows that the list was replaced and not covered. It receives everybody listed, with its tab on
// the chosen row.
TEST_F(StaffPagesTest, ThePersonsPageOpensInPlaceOfTheList) {
    auto* staff = new SubForm(57);
    staff->targetIndex = -1;
    staff->targetIndex2 = 2;
    ProbeForm* probe = opener(staff);
    press(KeyState::kDown);
    press(KeyState::kSelect);
    SubForm* page = topSubForm();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mode, 62);
    EXPECT_EQ(page->values, (std::vector<int>{group(0)->getDriverId(), mechanic()}));
    EXPECT_EQ(page->tab, 1);
    EXPECT_EQ(forms()->indexOf(page), forms()->indexOf(probe) + 1) << "in place of the list";
}

TEST_F(StaffPagesTest, AMechanicLevelsUpForResearchDataAndADriverGoesToTraining) {
    Character* m = person(mechanic());
    m->level = 1;
    const int cost = m->getLevelUpCost();
    // A cost of 0 would make the shortage below a negative amount of research data and the check
    // meaningless.
    ASSERT_GT(cost, 0);
    auto* page = new SubForm(58);
    page->values = {m->id, group(0)->getDriverId()};
    open(page);
    research() = cost - 1;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "研究データが足りません");
    answer(0);
    research() = cost;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(),
              MyFormBase::format(String("研究データを <0> 使い\nレベルアップします"), cost).text);
    answer(0);
    // The data is spent on the answer, before the level-up screen has run. The new level is
    // checked after that screen has been played out and confirmed.
    EXPECT_EQ(research(), 0);
    SubForm* levelUp = topSubForm();
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(levelUp->mode, 42) << "the level-up screen opened";
    EXPECT_EQ(levelUp->target.get(), m);
    // Long enough for the level-up to play to its end, so that the next select closes the screen.
    frames(150);
    press(KeyState::kSelect);
    EXPECT_EQ(m->level, 2);
    EXPECT_EQ(top(), page) << "and the page stays under it";

    m->level = 5;
    press(KeyState::kSelect);
    EXPECT_EQ(top(), page) << "nothing at the top level";
    // On to the second person of the page, the driver. The research data is then set to 0 to show
    // that his way to training does not ask for any.
    press(KeyState::kRight);
    research() = 0;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "") << "no research checked";
    SubForm* training = topSubForm();
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(training->mode, 41) << "the driver's training replaced the page";
    // The training screen is told the group and not the driver's id.
    EXPECT_EQ(training->subIndex, 0) << "the driver's group";
}

// Dot is alone in group 1, so dismissing him would leave its work with nobody to do it. While the
// task runs, event 264 takes the place of the question; once the group is idle the same key press
// asks and dismisses.
TEST_F(StaffPagesTest, TheOnlyMemberOfAWorkingGroupStaysAndTheLastDismissalCloses) {
    groupsAfterTheFirst(2);
    Character* dot = candidate(kDot, Character::FLAG_MECHANIC, 10);
    group(1)->addMember(dot);
    group(1)->task = Group::DEVELOP_CAR;
    auto* dismissal = new SubForm(62);
    dismissal->values = {kDot};
    open(dismissal);
    game().gameRecord->ints.at(GameInt::EVENT_STAMP) = -1;
    press(KeyState::kSelect);
    EXPECT_EQ(runs(264), 1);
    EXPECT_EQ(messageOnTop(), "");
    EXPECT_EQ(dot->findGroupIndex(), 1);

    group(1)->task = Group::IDLE;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "Dotさんを\n解雇しますか");
    EXPECT_EQ(topSubForm()->cursor, 1) << "いいえ preselected";
    answer(0);
    frame();
    EXPECT_EQ(dot->findGroupIndex(), -1);
    EXPECT_EQ(runs(124), 1);
    EXPECT_EQ(results, std::vector<int>{-1}) << "the empty list closed";
}

// As a picking form the list closes with the chosen person's id and leaves the group untouched.
// The opener does the dismissal, so a farewell here would make it run twice.
TEST_F(StaffPagesTest, ThePickingFormNamesThePersonAndDismissesNobody) {
    const int driver = group(0)->getDriverId();
    auto* picking = new SubForm(62);
    picking->values = {driver};
    picking->target = person(kRex);
    picking->targetIndex = 1;
    open(picking);
    press(KeyState::kSelect);
    answer(0);
    frame();
    EXPECT_EQ(results, std::vector<int>{driver});
    EXPECT_EQ(person(driver)->findGroupIndex(), 0);
    EXPECT_EQ(runs(124), 0);
}

} // namespace

namespace {

// ----- The group screen

class GroupScreenTest : public StaffScreensTest {
  protected:
    SubForm* groupScreen(int g) {
        auto* screen = new SubForm(43);
        screen->subIndex = g;
        return open(screen);
    }
    // A ready car in slot 0 worn below its durability.
    void wornCar() {
        // The params are copied from body 0 before the durability is set, since that is measured
        // against the car's own getParam(3). One point below it is enough to make the car
        // repairable.
        auto* car = new Car(10, 0, 0);
        for (int d = 0; d < Car::PARAM_COUNT; ++d)
            car->params.at(static_cast<size_t>(d)) = game().carBodies.get(0)->getParam(0, d);
        car->durability = car->getParam(3) - 1;
        car->parts.assign(2, {-1, 0, 0, 0, 0});
        // The game's car list receives the new car; nothing in this fixture deletes it.
        game().cars.set(0, car);
    }
    // Sets the position directly instead of pressing arrows, so it works wherever the step before
    // left the screen. Option 1 is the repair button; an untouched screen answers select with
    // training.
    void chooseRepair(SubForm* screen) {
        screen->cursor = 0;
        screen->scrollTop = 0;
        screen->option = 1;
        press(KeyState::kSelect);
    }
};

// Each step removes one obstacle and meets the next: a group without members, then no car to
// repair, then a group busy with other work. The order matters, as a busy group without a worn car
// hears about the car first.
TEST_F(GroupScreenTest, TheRepairButtonChecksMembersThenCarsThenWork) {
    groupsAfterTheFirst(2);
    SubForm* empty = groupScreen(1);
    EXPECT_EQ(empty->values, (std::vector<int>{-1, -2})) << "no driver, a free seat";
    chooseRepair(empty);
    EXPECT_EQ(messageOnTop(), "所属している人がいません");
    answer(0);
    back();

    SubForm* screen = groupScreen(0);
    chooseRepair(screen);
    EXPECT_EQ(messageOnTop(), "修理可能な車がありません");
    answer(0);
    wornCar();
    group(0)->task = Group::RESEARCH;
    chooseRepair(screen);
    EXPECT_EQ(messageOnTop(), "他の作業を行っています");
    answer(0);
    group(0)->task = Group::IDLE;
    chooseRepair(screen);
    SubForm* repair = topSubForm();
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->mode, 77) << "the repair order opened";
    EXPECT_EQ(repair->targetIndex, 0);
    EXPECT_EQ(repair->values, std::vector<int>{0}) << "the worn car";
    back();
    EXPECT_EQ(top(), screen) << "and backing out of it keeps the group screen";
}

// Group 1 has a mechanic but no driver, so training is refused although the group is not empty.
// The empty driver's seat is left out of the page that opens: its values hold Dot alone.
TEST_F(GroupScreenTest, TrainingNeedsADriverAndAMemberRowOpensItsPage) {
    groupsAfterTheFirst(2);
    group(1)->addMember(candidate(kDot, Character::FLAG_MECHANIC, 10));
    auto* screen = new SubForm(43);
    screen->subIndex = 1;
    ProbeForm* probe = opener(screen);
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "訓練するドライバーがいません");
    answer(0);
    press(KeyState::kDown);
    press(KeyState::kDown);
    EXPECT_EQ(screen->cursor, 2);
    EXPECT_EQ(screen->scrollTop, 1) << "a member row";
    press(KeyState::kSelect);
    SubForm* page = topSubForm();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mode, 58);
    EXPECT_EQ(page->values, std::vector<int>{kDot});
    EXPECT_EQ(forms()->indexOf(page), forms()->indexOf(probe) + 1) << "in place of the group screen";
}

} // namespace
