// Hiring and dismissal, the renewal of a contract that has run out and the
// contract expiry dialog (74).
#include <string>

#include "engine/Console.h"
#include "engine/app/Canvas.h"
#include "engine/app/Program.h"
#include "engine/forms/FormManager.h"
#include "game/data/AppData.h"
#include "game/data/Character.h"
#include "game/data/GameInt.h"
#include "game/data/Group.h"
#include "game/menus/StaffScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kIncome = 0;
constexpr int kExpense = 1;
constexpr int kDrivers = 2;
constexpr int kStaff = 3;
constexpr int kFarewell = 124;
constexpr int kRenewed = 186;
constexpr int kMonthsOfAContract = 12;
constexpr int kRenew = 0;
constexpr int kModeContract = 74;

// Callers do this before they start the script or event, so that the person's id is already in the
// record when it runs.
void speaker(AppData* app, const Character* person) {
    app->gameRecord->ints.at(GameInt::EVENT_STAMP) = person->id;
}

// The fee band's event of a hire.
int hiringEvent(Character* person) {
    // The mechanic test comes first, so a mechanic with a negative fee gets 183, not 179. The
    // upper bounds are inclusive: a driver at 1200 gets 180, at 1201 gets 181.
    const int fee = person->fee;
    if (person->hasFlag(Character::FLAG_MECHANIC)) return fee <= 300 ? 183 : fee <= 600 ? 184 : 185;
    if (fee < 0) return 179;
    return fee <= 1200 ? 180 : fee <= 2500 ? 181 : 182;
}

long long money(AppData* app) {
    return app->gameRecord->longs.at(AppData::MONEY);
}

} // namespace

// Neither money nor room is checked here; the hiring page does both before it calls. The order is
// payment, then the event, then joining the group.
void StaffScreens::hire(SubForm& form, int group, Character* person) {
    AppData* app = form.appData;
    speaker(app, person);
    const int fee = person->fee;
    const int category = person->hasFlag(Character::FLAG_DRIVER) ? kDrivers : kStaff;
    // A negative fee is money the person brings: -50 is booked as an income of 50 and added to the
    // funds.
    if (fee < 0) {
        app->addLedger(kIncome, category, -fee);
        app->addMoney(-fee);
    } else {
        app->addLedger(kExpense, category, fee);
        app->spendMoney(fee);
    }
    // A person's own script takes the place of the fee band's event.
    if (!person->list17.empty()) {
        app->runScript(&person->list17, String(""), nullptr, 0);
    } else {
        app->runEvent(hiringEvent(person), String(""), nullptr);
    }
    app->groups.get(group)->addMember(person);
    app->layoutGroupMembers(group);
}

// Someone without a group is left alone, with no farewell. The group index is kept from before the
// removal because the layout still needs it afterwards.
void StaffScreens::dismiss(SubForm& form, Character* person) {
    AppData* app = form.appData;
    const int group = person->findGroupIndex();
    if (group == -1) return;
    app->groups.get(group)->removeMember(person);
    speaker(app, person);
    if (!person->list19.empty()) {
        app->runScript(&person->list19, String(""), nullptr, 0);
    } else {
        app->runEvent(kFarewell, String(""), nullptr);
    }
    app->layoutGroupMembers(group);
}

// Unlike a hire, a fee of zero or less moves no money here, and the expense is booked under
// drivers whoever the person is.
void StaffScreens::renewContract(SubForm& form, Character* person) {
    AppData* app = form.appData;
    const int fee = person->getRenewalFee();
    if (fee > 0) {
        app->addLedger(kExpense, kDrivers, fee);
        app->spendMoney(fee);
    }
    const int group = person->findGroupIndex();
    // A person in a group is passed to addMember once more; the twelve months are set directly
    // just for someone without a group.
    if (group >= 0 && app->groups.get(group) != nullptr) {
        app->groups.get(group)->addMember(person);
    } else {
        person->contractMonths = kMonthsOfAContract;
    }
    speaker(app, person);
    app->runEvent(kRenewed, String(""), nullptr);
    // The room's trace names the booking, which moves money outside a payday.
    if (isRoomTraceRun()) consoleWrite("renewal fee=" + std::to_string(fee > 0 ? fee : 0));
}

// An index outside the table gives null, so callers can pass -1 or a list heading's negative value
// without testing it first.
Character* StaffScreens::personAt(AppData* app, int index) {
    return index >= 0 && index < app->characters.length ? app->characters.get(index) : nullptr;
}

Character* StaffScreens::shownPerson(SubForm& form) {
    AppData* app = form.appData;
    // The contract dialog shows its target, or the first of its values when no target is set. The
    // other screens show the person at their tab, or null when the tab is out of range.
    if (form.mode == 74) {
        if (Character* person = form.target.get()) return person;
        return form.values.empty() ? nullptr : personAt(app, form.values[0]);
    }
    if (form.tab < 0 || form.tab >= static_cast<int>(form.values.size())) return nullptr;
    return personAt(app, form.values[static_cast<size_t>(form.tab)]);
}

// Funds equal to the fee are enough. A free renewal, or no person at all, is not greyed.
bool StaffScreens::renewalGreyed(SubForm& form) {
    Character* person = shownPerson(form);
    const int fee = person != nullptr ? person->getRenewalFee() : 0;
    return fee > 0 && money(form.appData) < fee;
}

SubFormRequest::Answer SubForm::answer() {
    if (mode == kModeContract) {
        // Selecting a renewal that cannot be paid would just bring up the message about missing
        // money, so the answer is to move to the other choice.
        if (cursor == kRenew && StaffScreens::renewalGreyed(*this)) return ANSWER_RIGHT;
        return ANSWER_SELECT;
    }
    // The release's question opens over the dialog on "いいえ".
    const int below = manager != nullptr ? manager->indexOf(this) - 1 : -1;
    auto* opener = below >= 0 ? dynamic_cast<SubForm*>(manager->getForm(below)) : nullptr;
    // This holds for a message box that is the contract dialog's own child, with the dialog on
    // release and the box's cursor off 0. Moving left comes first, as updateContract carries out
    // the release on result 0.
    if (mode == MESSAGE_BOX && opener != nullptr && opener->mode == kModeContract && opener->childForm == this &&
        opener->cursor != kRenew && cursor != 0)
        return ANSWER_LEFT;
    return ANSWER_SELECT;
}

// The dialog's cursor records what was asked, so the child's result is handled before any key can
// move it. Result 0 carries the choice out and closes; any other result goes on to the keys in the
// same update.
int StaffScreens::updateContract(SubForm& form) {
    AppData* app = form.appData;
    Character* person = shownPerson(form);
    if (person == nullptr) return form.close();
    if (form.childForm != nullptr) {
        if (form.takeChildResult() == 0) {
            if (form.cursor == kRenew) {
                renewContract(form, person);
            } else {
                dismiss(form, person);
            }
            return form.close();
        }
    }
    if (form.canvas->isKeyRepeat(KeyState::kLeft) || form.canvas->isKeyRepeat(KeyState::kRight))
        form.cursor = 1 - form.cursor;
    if (!form.canvas->isKeyPressed(KeyState::kSelect)) return 1;
    if (form.cursor != kRenew)
        return form.openChild(SubForm::createConfirmAt(String("契約を解除します"), SubForm::yesNoButtons, 1));
    const int fee = person->getRenewalFee();
    // A fee below 1 is asked about without a price and skips the funds check. Otherwise the funds
    // are checked before the question, so a renewal that cannot be paid is not offered for
    // confirmation.
    if (fee < 1)
        return form.openChild(SubForm::createConfirm(String("契約を更新します"), SubForm::yesNoButtons));
    if (money(app) < fee) return form.openForm(SubForm::createMessageBox(String("お金が足りません")));
    const String text = MyFormBase::format(String("更新料 <0>を支払い\n契約を更新します"),
                                           MyFormBase::formatMoney(String("万円"), fee));
    return form.openChild(SubForm::createConfirm(text, SubForm::yesNoButtons));
}
