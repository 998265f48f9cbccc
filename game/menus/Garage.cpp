// The garage (54): the player's garage slots one at a time. On an empty
// slot select starts a new car; on a ready car up and down choose the
// action (parts fitting, sale, dismantling and, once it is open, painting)
// and select takes it; "改名" renames the car. And the race car picker (52),
// which pages through the slots its opener lists.
#include "core/String.h"
#include "engine/app/Canvas.h"
#include "engine/app/IApplication.h"
#include "game/data/AppData.h"
#include "game/menus/CarScreens.h"
#include "game/menus/SubForm.h"

namespace {

// Runs the garage on three pieces of form state: tab for the slot, cursor for the action and the
// child form for an open question. Each update settles a closed child through takeChild before it
// pages, moves the cursor or hands the select key to select. A question opened by confirm carries
// its purpose in exitCode, and takeChild reads that back in a later update to carry out the sale
// or open the dismantling. The car picker shares the paging but none of these steps.
constexpr int kModeNewCar = 31;
constexpr int kModeFitting = 67;
constexpr int kModeDismantling = 73;
constexpr int kModePainting = 76;
// The actions: 0 parts fitting, 1 sale, 2 dismantling, 3 painting.
constexpr int kFitting = 0;
constexpr int kSale = 1;
constexpr int kDismantling = 2;
constexpr int kPainting = 3;
// What a confirmation of the garage was asked for.
constexpr int kConfirmSale = 100;
constexpr int kConfirmDismantling = 101;
constexpr int kConfirmNothing = 102;
// Bit of the STORY_FLAGS number that adds painting as the fourth action.
constexpr int kPaintingOpen = 0x20;
constexpr int kPaintable = 8;
constexpr int kFirstDismantling = 250;
constexpr int kPaintingChosen = 225;
constexpr int kNoPartOwned = 230;
constexpr int kSoldEvent = 146;
constexpr int kNameLength = 7;
constexpr int kIncome = 0;
constexpr int kOther = 5;

// at() throws on an empty list, so updateGarage deals with that case before it asks for the car.
int slotOnScreen(SubForm& form) {
    return form.values.at(static_cast<size_t>(form.tab));
}

// Null for an empty slot; select takes that as the wish for a new car.
Car* carOnScreen(SubForm& form) {
    return form.appData->cars.get(slotOnScreen(form));
}

// Gaps in the parts table are skipped, and one part in the owned state is enough for the fitting
// to open.
bool anyPartOwned(AppData* app) {
    for (PartsData* part : app->parts.data)
        if (part != nullptr && part->state == PartsData::STATE_OWNED) return true;
    return false;
}

// The purpose has to be on the box before it opens: when the box has closed, it is all that tells
// a sale from a dismantling.
void confirm(SubForm& form, const String& pattern, const String& name, int purpose) {
    SubForm* box = SubForm::createConfirm(MyFormBase::format(pattern, name), SubForm::yesNoButtons);
    box->exitCode = purpose;
    form.openChild(box);
}

// The same price goes to the ledger and to the money, so the finance report and the balance move
// together. Price and name are read while the car still has its slot; giving up the slot comes
// last.
void sell(SubForm& form) {
    AppData* app = form.appData;
    Car* car = carOnScreen(form);
    const int price = car->getSellPrice();
    app->addLedger(kIncome, kOther, price);
    app->addMoney(price);
    app->runEvent(kSoldEvent,
                  String(MyFormBase::localize(car->name).text + "\t" +
                         MyFormBase::formatMoney(String("万円"), price).text),
                  nullptr);
    app->unassignCar(slotOnScreen(form));
}

// A closed child: 1 when the update goes on, else what ended it.
int takeChild(SubForm& form, bool& goOn) {
    // A child that isn't a SubForm casts to null and counts as purpose 0.
    auto* child = dynamic_cast<SubForm*>(form.childForm);
    const int answer = form.childForm->result;
    const int purpose = child != nullptr ? child->exitCode : 0;
    goOn = true;
    // The dismantling screen is told by its mode, whatever its result; a result of 0 would
    // otherwise go on to the switch as if it were a "yes". Any answer but 0 simply drops the
    // child, and the update goes on in the same call.
    if ((child != nullptr && child->mode == kModeDismantling) || answer != 0) {
        form.takeChildResult();
        return 1;
    }
    switch (purpose) {
    case kConfirmSale:
        sell(form);
        form.takeChildResult();
        return 1;
    case kConfirmDismantling: {
        // The answered question is taken off before the next child is opened in its place. With
        // goOn false the update returns at once and reads no keys for the garage under the new
        // screen.
        form.takeChildResult();
        auto* dismantling = new SubForm(kModeDismantling);
        dismantling->targetIndex = slotOnScreen(form);
        goOn = false;
        return form.openChild(dismantling);
    }
    case kConfirmNothing:
        form.takeChildResult();
        return 1;
    // An answer of 0 from a child with none of these purposes closes the garage as well.
    default:
        goOn = false;
        return form.close();
    }
}

int select(SubForm& form, Car* car) {
    AppData* app = form.appData;
    const int slot = slotOnScreen(form);
    if (car == nullptr) {
        auto* development = new SubForm(kModeNewCar);
        // The new car screen gets the page number, the others the slot; the two are equal because
        // setUpGarage lists slot i at position i.
        development->param7 = form.tab;
        form.openForm(development);
        return form.close();
    }
    switch (form.cursor) {
    case kSale:
        confirm(form, String("<0>を\n売却します"), car->name, kConfirmSale);
        return 1;
    case kDismantling: {
        const String name = MyFormBase::localize(car->name);
        // The event comes ahead of the question, and only while it isn't marked as done.
        if (!app->isEventDone(kFirstDismantling)) app->runEvent(kFirstDismantling, name, nullptr);
        confirm(form, String("<0>を分解して\n研究データを取り出します"), name, kConfirmDismantling);
        return 1;
    }
    case kPainting: {
        if (!car->getCarData()->hasFlag(kPaintable))
            return form.openForm(SubForm::createMessageBox(String("この車種はﾍﾟｲﾝﾄ出来ません")));
        app->runEvent(kPaintingChosen, String(""), nullptr);
        auto* painting = new SubForm(kModePainting);
        painting->targetIndex = slot;
        return form.openForm(painting);
    }
    // Fitting, action 0, lands here. It needs a ready car and at least one owned part; without a
    // part an event runs in place of the screen.
    default:
        if (car->state != Car::READY) return 1;
        if (!anyPartOwned(app)) {
            app->runEvent(kNoPartOwned, String(""), nullptr);
            return 1;
        }
        auto* fitting = new SubForm(kModeFitting);
        fitting->targetIndex = slot;
        return form.openChild(fitting);
    }
}

} // namespace

// Lists empty slots too, so that a new car can be started from their pages. Clearing first keeps a
// second set-up from doubling the list.
void CarScreens::setUpGarage(SubForm& form) {
    form.values.clear();
    for (int slot = 0; slot < form.appData->cars.length; ++slot)
        form.values.push_back(slot);
}

int CarScreens::updateGarage(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr) {
        bool goOn = true;
        const int ended = takeChild(form, goOn);
        if (!goOn) return ended;
    }
    form.tab = form.pageAcross(form.tab, static_cast<int>(form.values.size()));
    // With no slots only back is answered; going on would make carOnScreen throw.
    if (form.values.empty()) return app->isSoftKeyPressed(SubForm::CAPTION_BACK) ? form.close() : 1;
    Car* car = carOnScreen(form);

    // The count is what the cursor wraps on, so painting can't be reached before it is open: up
    // from 0 gives (0 - 1 + 3) % 3 = 2, dismantling, and with four actions 3, painting.
    const int actions = (app->gameRecord->ints.at(GameInt::STORY_FLAGS) & kPaintingOpen) != 0 ? 4 : 3;
    if (car != nullptr && car->state == Car::READY) {
        if (form.canvas->isKeyRepeat(KeyState::kUp)) {
            form.cursor = (form.cursor - 1 + actions) % actions;
        } else if (form.canvas->isKeyRepeat(KeyState::kDown)) {
            form.cursor = (form.cursor + 1 + actions) % actions;
        }
    }
    // Set afresh on each update from the cursor: 0 for fitting, 1 for the other actions.
    form.scrollTop = form.cursor != kFitting ? 1 : 0;

    if (car != nullptr && app->isSoftKeyPressed(SubForm::CAPTION_RENAME)) {
        // The soft key labels are blanked and applied before the text input is asked for. The
        // input gets the address of the car's own name, so the car must stay in existence while
        // the input holds it.
        form.setSoftLabels(String(""), String(""));
        form.canvas->applySoftLabels();
        form.app->requestTextInput(MyFormBase::localize(String("マシンの名前")), car->name, kNameLength,
                                   &car->name);
        return 1;
    }
    if (form.canvas->isKeyPressed(KeyState::kSelect)) return select(form, car);
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}

int CarScreens::updateCarPicker(SubForm& form) {
    const int n = static_cast<int>(form.values.size());
    form.tab = form.pageAcross(form.tab, n);
    // The test of n keeps at() off an empty list. The result is the listed number, not the page:
    // with values 2 and 5, page 1 gives 5.
    if (n > 0 && form.canvas->isKeyPressed(KeyState::kSelect)) {
        form.result = form.values.at(static_cast<size_t>(form.tab));
        return form.close();
    }
    if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}
