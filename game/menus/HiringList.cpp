// The hiring list (60) and the hiring page (61): the people who can be
// hired, then one candidate a page, hired into a group chosen with the
// picker (49) when there are two groups or more. A group without room
// offers the dismissal list (62) to make room first.
#include <algorithm>
#include <string>

#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/data/Character.h"
#include "game/data/GameInt.h"
#include "game/data/Group.h"
#include "game/menus/StaffScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeHiringPage = 61;
constexpr int kModeGroupPicker = 49;
constexpr int kModeDismissal = 62;
constexpr int kVisibleRows = 7;
// Headings share the list with character indices. Those are 0 or more, so a negative value cannot
// be mistaken for a person.
constexpr int kDriverHeading = -10;
constexpr int kMechanicHeading = -15;
constexpr int kMechanicsOpen = 16;
constexpr int kDriverSlot = 1;
constexpr int kOneHire = 1;
constexpr int kPageCost = 5;
constexpr int kPageSkills = 3;
// Events: the list's help, the hiring page's.
constexpr int kFirstList = 203;
constexpr int kFirstListDone = 204;
constexpr int kFirstBringsMoney = 205;
constexpr int kMechanicSeats = 206;
constexpr int kNoMechanics = 256;
constexpr int kChooseGroup = 148;
constexpr int kDriverSeatTaken = 149;
constexpr int kMechanicSeatsFull = 150;
constexpr int kHiredMore = 178;

Character* person(AppData* app, int index) {
    return StaffScreens::personAt(app, index);
}

bool isDriver(Character* p) {
    return p->hasFlag(Character::FLAG_DRIVER);
}

String nameOf(Character* p) {
    return MyFormBase::localize(p->name);
}

void run(AppData* app, int event, const String& text = String("")) {
    app->runEvent(event, text, nullptr);
}

String counted(const char* pattern, int n) {
    return MyFormBase::format(String(pattern), String(std::to_string(n)));
}

// Every person whose new marker was counted on screen is not new any more.
void clearNewMarkers(AppData* app, const std::vector<int>& counts) {
    // The counts are indexed by character, so position i is also the index in the character table.
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0)
            if (Character* p = person(app, static_cast<int>(i))) p->isNew = false;
}

// Both ways out pass through here: 0 after a hire that ends the list, -1 on back. The markers are
// cleared in either case, and the closing event runs unless it is already done.
int leaveList(SubForm& form, int result) {
    AppData* app = form.appData;
    clearNewMarkers(app, form.tabCursors);
    if (!app->isEventDone(kFirstListDone)) run(app, kFirstListDone);
    return form.close(result);
}

// After a page: the people hired since leave the list.
void refreshList(SubForm& form, int lastShown) {
    AppData* app = form.appData;
    std::vector<int> rows;
    for (int v : form.values) {
        Character* p = person(app, v);
        // Negative values are headings and stay. A person stays while their team is -1, that is,
        // while nobody has hired them.
        if (v < 0 || (p != nullptr && p->team == -1)) rows.push_back(v);
    }
    form.values = rows;
    const auto at = std::find(rows.begin(), rows.end(), lastShown);
    // The cursor follows the person last shown on the page, if still listed; -1 means there is
    // none to follow.
    if (lastShown >= 0 && at != rows.end()) form.cursor = static_cast<int>(at - rows.begin());
    // If the last of five rows has gone, cursor 4 becomes 3. The inner max keeps the upper limit
    // at 0 for an empty list, since clamp needs it to be no less than the lower one.
    form.cursor = std::clamp(form.cursor, 0, std::max(0, static_cast<int>(rows.size()) - 1));
    form.adjustScroll(static_cast<int>(rows.size()), kVisibleRows);
}

// The page takes people without headings, so the cursor's row is translated: rows {-10, 4, 7, -15,
// 9} with cursor 4 give candidates {4, 7, 9} and tab 2. A cursor on a heading gives tab 0, and a
// list without people opens nothing.
void openPage(SubForm& form) {
    std::vector<int> candidates;
    for (int v : form.values)
        if (v >= 0) candidates.push_back(v);
    if (candidates.empty()) return;
    auto* page = new SubForm(kModeHiringPage);
    page->values = candidates;
    page->tab = 0;
    if (form.cursor >= 0 && form.cursor < static_cast<int>(form.values.size())) {
        const auto at =
            std::find(candidates.begin(), candidates.end(), form.values[static_cast<size_t>(form.cursor)]);
        if (at != candidates.end()) page->tab = static_cast<int>(at - candidates.begin());
    }
    // The counts travel along so that hired can clear the markers, and the group, kind and
    // one-hire setting so that the page knows where a hire goes and when to stop.
    page->values2 = form.tabCursors;
    page->subIndex = form.subIndex;
    page->targetIndex = form.targetIndex;
    page->targetIndex3 = form.targetIndex3;
    form.openChild(page);
}

// --- The hiring page.

// The candidate's hire is done: the page goes on with the others or closes.
int hired(SubForm& form, Character* p) {
    AppData* app = form.appData;
    clearNewMarkers(app, form.values2);
    // The values are indices in the character table but are compared with an id, so the two must
    // agree for the entry to be removed.
    const auto at = std::find(form.values.begin(), form.values.end(), p->id);
    if (at != form.values.end()) form.values.erase(at);
    const int n = static_cast<int>(form.values.size());
    // After the last of five candidates is hired, tab 4 becomes 3. With nobody left it becomes -1,
    // but the page then closes below.
    form.tab = std::min(form.tab, n - 1);
    const bool driverIntoDriverSlot = isDriver(p) && form.targetIndex == kDriverSlot;
    // The page stays open when candidates remain, more than one hire is allowed and the hire did
    // not fill a driver's place. The 0 returned otherwise closes the list as well.
    if (n > 0 && form.targetIndex3 != kOneHire && !driverIntoDriverSlot) {
        run(app, kHiredMore);
        return 1;
    }
    return form.close(0);
}

// The dismissal list in its picking form: it names the person who makes
// room, and dismisses nobody itself.
int offerDismissal(SubForm& form, Character* candidate, std::vector<int> members) {
    auto* list = new SubForm(kModeDismissal);
    list->target = candidate;
    list->targetIndex = 1;
    list->values = std::move(members);
    return form.openChild(list);
}

// Hires at once if the group has room, else offers its occupants for dismissal. Drivers compete
// for the single driver's place, all others for the garage's capacity.
int assign(SubForm& form, Character* p, int g) {
    AppData* app = form.appData;
    // The group is remembered because updateHiringPage hires into subIndex once the dismissal list
    // has named someone.
    form.subIndex = g;
    Group* group = app->groups.get(g);
    if (!isDriver(p)) {
        // With a capacity of 3, a group of 2 members takes one more, while a group of 3 offers all
        // its members for dismissal.
        if (group->members.size() < app->getGarageCapacity()) {
            StaffScreens::hire(form, g, p);
            return hired(form, p);
        }
        run(app, kMechanicSeatsFull, nameOf(p));
        std::vector<int> mechanics;
        for (int i = 0; i < group->members.size(); ++i)
            mechanics.push_back(group->members.elementAt(i)->value);
        return offerDismissal(form, p, mechanics);
    }
    Character* driver = person(app, group->getDriverId());
    if (driver == nullptr) {
        StaffScreens::hire(form, g, p);
        return hired(form, p);
    }
    // The event takes one string, with the candidate's name first and the present driver's after
    // the tab.
    run(app, kDriverSeatTaken, String(nameOf(p).text + "\t" + nameOf(driver).text));
    return offerDismissal(form, p, {driver->id});
}

} // namespace

// The kind is 0 for everyone, 1 for drivers and 2 for mechanics. The list is filtered, sorted and,
// for kind 0, divided by headings, before the help events that depend on its counts.
void StaffScreens::setUpHiringList(SubForm& form) {
    AppData* app = form.appData;
    const int kind = form.targetIndex;
    const bool mechanicsOpen =
        app->gameRecord != nullptr && (app->gameRecord->ints.at(GameInt::STORY_FLAGS) & kMechanicsOpen) != 0;
    std::vector<int> people;
    for (int i = 0; i < app->characters.length; ++i) {
        Character* p = app->characters.get(i);
        // What is left is a person with a state other than 0, in no team, who is an applicant.
        if (p == nullptr || p->state == 0 || p->team != -1 || !p->isApplicant()) continue;
        if (kind == 1 && !isDriver(p)) continue;
        if (kind == 2 && !p->hasFlag(Character::FLAG_MECHANIC)) continue;
        // Until the story flag is set mechanics are left out for every kind, so kind 2 then gives
        // an empty list.
        if (p->hasFlag(Character::FLAG_MECHANIC) && !mechanicsOpen) continue;
        people.push_back(i);
    }
    // The weights make newness count before being a driver, and that before the fee: a new
    // mechanic at 300 scores 100000300, a known driver at 2000 scores 1002000. This holds while
    // fees stay well below the gaps between the weights.
    auto key = [app](int i) {
        Character* p = app->characters.get(i);
        return static_cast<long long>(p->fee) + (isDriver(p) ? 1000000 : 0) + (p->isNew ? 100000000 : 0);
    };
    // Highest score first; the stable sort keeps people with equal scores in table order.
    std::stable_sort(people.begin(), people.end(), [&](int a, int b) { return key(a) > key(b); });
    int drivers = 0;
    for (int i : people)
        if (isDriver(app->characters.get(i))) ++drivers;
    const int others = static_cast<int>(people.size()) - drivers;
    // One counter for each character in the table, not for each row, because clearNewMarkers reads
    // the position as a character index.
    form.tabCursors.assign(static_cast<size_t>(app->characters.length), 0);
    form.values2 = {kPageCost, kPageSkills};
    // Each part keeps the sorted order, and a heading appears when there is someone below it. Row
    // 0 is then a heading, so the cursor starts on 1; with no rows at all, stepListCursor and
    // openPage stop before using it.
    if (kind == 0) {
        std::vector<int> rows;
        if (drivers > 0) rows.push_back(kDriverHeading);
        for (int i : people)
            if (isDriver(app->characters.get(i))) rows.push_back(i);
        if (others > 0) rows.push_back(kMechanicHeading);
        for (int i : people)
            if (!isDriver(app->characters.get(i))) rows.push_back(i);
        people = rows;
        form.cursor = 1;
    }
    form.values = people;
    if (!app->isEventDone(kMechanicSeats) && others > 0)
        run(app, kMechanicSeats, String(std::to_string(app->getGarageCapacity())));
    // The help is skipped once either of its two events is done. Its text counts drivers,
    // mechanics or both, with the joining word added when both are present.
    if (!app->isEventDone(kFirstList) && !app->isEventDone(kNoMechanics)) {
        std::string text;
        if (drivers > 0) text = counted("ﾄﾞﾗｲﾊﾞｰが <0>人", drivers).text;
        if (others > 0) {
            if (drivers > 0) text += MyFormBase::localize(String("と、")).text;
            text += counted("ﾒｶﾆｯｸが <0>人", others).text;
        }
        run(app, kind == 2 && others == 0 ? kNoMechanics : kFirstList, String(text));
    }
}

// The column pages turn even when the list is empty, which is why the tab is stepped before the
// early return.
int StaffScreens::stepListCursor(SubForm& form) {
    const int n = static_cast<int>(form.values.size());
    form.tab = form.pageAcross(form.tab, static_cast<int>(form.values2.size()));
    if (n == 0) return 1;
    // The two headings, -10 and -15, fail this test, so the cursor passes over them.
    auto selectable = [&form](int row) { return form.values[static_cast<size_t>(row)] > -10; };
    const int before = form.cursor;
    if (form.canvas->isKeyRepeat(KeyState::kUp))
        form.cursor = SubForm::searchCursor(n, form.cursor, -1, selectable);
    if (form.canvas->isKeyRepeat(KeyState::kDown))
        form.cursor = SubForm::searchCursor(n, form.cursor, 1, selectable);
    if (form.cursor != before) {
        form.adjustScroll(n, kVisibleRows);
        // Row 0 may be a heading the cursor cannot reach, so arriving at row 1 scrolls up by one
        // more to bring it back into view.
        if (form.scrollTop == 1 && form.cursor == 1) form.scrollTop = 0;
    }
    return 1;
}

int StaffScreens::updateHiringList(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr) {
        auto* page = dynamic_cast<SubForm*>(form.childForm);
        // The person is read from the page before its result is taken, as the page is not used
        // after that.
        const Character* last = page != nullptr ? shownPerson(*page) : nullptr;
        const int result = form.takeChildResult();
        if (result == 0) return leaveList(form, 0);
        refreshList(form, last != nullptr ? last->id : -1);
    }
    stepListCursor(form);
    if (form.canvas->isKeyPressed(KeyState::kSelect)) {
        openPage(form);
        return 1;
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return leaveList(form, -1);
    return 1;
}

int StaffScreens::updateHiringPage(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr) {
        auto* child = dynamic_cast<SubForm*>(form.childForm);
        const int childMode = child != nullptr ? child->mode : -1;
        const int result = form.takeChildResult();
        Character* shown = shownPerson(form);
        // The picker's result is a group index; one outside the table, such as -1, leaves the page
        // as it was.
        if (shown != nullptr && childMode == kModeGroupPicker && result >= 0 && result < app->groups.length)
            return assign(form, shown, result);
        if (shown != nullptr && childMode == kModeDismissal) {
            if (Character* leaving = person(app, result)) {
                // The dismissal has to come first, since it frees the place the new hire takes.
                // The result is the index of the person leaving, and subIndex is the group that
                // assign stored.
                dismiss(form, leaving);
                hire(form, form.subIndex, shown);
                return hired(form, shown);
            }
        }
    }
    form.tab = form.pageAcross(form.tab, static_cast<int>(form.values.size()));
    Character* p = shownPerson(form);
    if (p == nullptr) return app->isSoftKeyPressed(SubForm::CAPTION_BACK) ? form.close() : 1;
    // The first candidate who brings money is explained once, with the sign turned round so that
    // the amount reads as positive. That update handles no select or back key.
    if (p->fee < 0 && !app->isEventDone(kFirstBringsMoney)) {
        run(app, kFirstBringsMoney,
            String(nameOf(p).text + "\t" + MyFormBase::formatMoney(String("万円"), -p->fee).text));
        return 1;
    }
    if (form.canvas->isKeyPressed(KeyState::kSelect)) {
        // A fee of zero or less needs no funds, so it skips this check.
        if (p->fee > 0 && app->gameRecord->longs.at(AppData::MONEY) < p->fee)
            return form.openForm(SubForm::createMessageBox(String("お金が足りません")));
        // A list opened for one kind has its group in subIndex already, and -1 there makes select
        // do nothing. Otherwise a lone group is used directly, and the picker opens from two
        // groups on.
        if (form.targetIndex != 0) return form.subIndex == -1 ? 1 : assign(form, p, form.subIndex);
        if (app->groups.length < 2) return assign(form, p, 0);
        run(app, kChooseGroup, nameOf(p));
        return form.openChild(new SubForm(kModeGroupPicker));
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}
