// The sponsor menu (26) and the sponsor cards: the candidates (27), the
// sponsors under contract (28) and an introduction (75). A card's confirm
// box is its child, read in the update after it closed.
#include <string>

#include "core/Property.h"
#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/data/GameInt.h"
#include "game/menus/SponsorScreens.h"
#include "game/menus/SubForm.h"

namespace {

// Handles the input of the sponsor menu and of the three card screens it shares helpers with. The
// menu fills a child form's values with sponsor ids, and on a card tab is the index into them.
// Each card update first reads the answer of a confirm box opened earlier, then turns pages, then
// looks at the keys. That order matters: the answer applies to the sponsor on the page, so it has
// to be used before tab can change. Signing, cancelling and unlocking happen only after a "はい".
constexpr int kModeCandidates = 27;
constexpr int kModeContracted = 28;
constexpr int kEventSponsorHelp = 215;
constexpr int kEventLeftMenu = 240;
constexpr int kEventNoCandidates = 159;
constexpr int kEventCandidates = 116;
constexpr int kEventSigned = 132;
constexpr int kEventLimitReached = 118;
constexpr int kEventCancelled = 115;
constexpr int kRowContracted = 0;
constexpr int kAvailable = 1;

SponsorData* sponsorAt(AppData* app, int id) {
    return id >= 0 && id < app->sponsors.length ? app->sponsors.get(id) : nullptr;
}

// The sponsor of the page shown; null for an empty list.
SponsorData* onPage(SubForm& form) {
    if (form.tab < 0 || form.tab >= static_cast<int>(form.values.size())) return nullptr;
    return sponsorAt(form.appData, form.values[static_cast<size_t>(form.tab)]);
}

// Returns a reference, so callers can write the slot as well as read it. Without a game record
// gameOf throws before any slot is touched.
int& gameInt(AppData* app, int slot) {
    return SponsorScreens::gameOf(app).ints.at(static_cast<size_t>(slot));
}

// The answer of the closed confirm box: true for "はい" (the box is let go
// of either way).
bool confirmed(SubForm& form) {
    // 0 is the first button of the box, "はい". Callers check childForm first, so this runs only
    // when there is a box to read.
    return form.takeChildResult() == 0;
}

void confirm(SubForm& form, const char* pattern, const SponsorData* sponsor) {
    // The sponsor's localized name takes the place of <0> in the pattern. The sponsor must not be
    // null; callers test it before asking.
    form.openChild(SubForm::createConfirm(
        MyFormBase::format(String(pattern), MyFormBase::localize(sponsor->name)), SubForm::yesNoButtons));
}

// The new marks of every sponsor whose page the painter showed.
void clearShownMarks(SubForm& form) {
    AppData* app = form.appData;
    // values2 is indexed by sponsor id, not by page, so the index goes straight to the record.
    // Sponsors whose counter is still 0 keep their mark for the next visit.
    for (size_t id = 0; id < form.values2.size(); ++id)
        if (form.values2[id] > 0)
            if (SponsorData* s = sponsorAt(app, static_cast<int>(id))) s->isNew = false;
}

int openCandidates(SubForm& form) {
    AppData* app = form.appData;
    std::vector<int> candidates;
    for (int id = 0; id < app->sponsors.length; ++id) {
        SponsorData* s = app->sponsors.get(id);
        // Both tests must hold: being available is not enough if the state says otherwise, as with
        // a sponsor already under contract.
        if (s != nullptr && s->isAvailable() && s->state == kAvailable) candidates.push_back(id);
    }
    if (candidates.empty()) {
        // With nobody to show, only the event runs and the menu stays open; no empty card screen
        // is created.
        app->runEvent(kEventNoCandidates, String(""), nullptr);
        return 1;
    }
    app->runEvent(kEventCandidates, String(std::to_string(candidates.size())), nullptr);
    auto* screen = new SubForm(kModeCandidates);
    screen->values = candidates;
    return form.openChild(screen);
}

int openContracted(SubForm& form) {
    AppData* app = form.appData;
    if (app->contractedSponsors.size() == 0)
        return form.openForm(SubForm::createMessageBox(String("契約しているｽﾎﾟﾝｻｰ\nが一社もありません")));
    auto* screen = new SubForm(kModeContracted);
    // The cards work on plain ids in values, so the list of Integer objects is turned into ints
    // here.
    AppData::toIntVector(screen->values, &app->contractedSponsors);
    return form.openChild(screen);
}

} // namespace

Property& SponsorScreens::gameOf(AppData* app) {
    // Thrown as a String, so a handler has to catch that type.
    if (app->gameRecord == nullptr) throw String("there is no game in hand");
    return *app->gameRecord;
}

void SponsorScreens::setUpSponsorMenu(SubForm& form) {
    AppData* app = form.appData;
    if (!app->isEventDone(kEventSponsorHelp))
        app->runEvent(kEventSponsorHelp, String(std::to_string(gameInt(app, GameInt::SPONSOR_LIMIT))),
                      nullptr);
}

int SponsorScreens::updateSponsorMenu(SubForm& form) {
    AppData* app = form.appData;
    // With two rows, up and down do the same thing: each switches to the other row.
    if (form.canvas->isKeyRepeat(KeyState::kUp) || form.canvas->isKeyRepeat(KeyState::kDown))
        form.cursor = form.cursor == 0 ? 1 : 0;
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) {
        if (!app->isEventDone(kEventLeftMenu)) {
            // The event names one sponsor only, the first under contract in table order. If there
            // is none, no event runs and the menu just closes.
            for (SponsorData* s : app->sponsors.data) {
                if (s == nullptr || s->state != SponsorData::UNDER_CONTRACT) continue;
                app->runEvent(kEventLeftMenu, MyFormBase::localize(s->name), nullptr);
                break;
            }
        }
        return form.close();
    }
    if (form.canvas->isKeyPressed(KeyState::kSelect))
        return form.cursor == kRowContracted ? openContracted(form) : openCandidates(form);
    return 1;
}

void SponsorScreens::setUpCandidates(SubForm& form) {
    form.values2.assign(static_cast<size_t>(form.appData->sponsors.length), 0);
}

int SponsorScreens::updateCandidates(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr) {
        // A "いいえ" falls through to the paging and key handling below, so the card carries on in
        // the same update.
        if (confirmed(form)) {
            SponsorData* s = onPage(form);
            if (s != nullptr) {
                app->signSponsor(s);
                // Written before runEvent, so the slot already holds this sponsor's value when the
                // event starts.
                gameInt(app, GameInt::EVENT_STAMP) = s->rewardValue;
                app->runEvent(kEventSigned,
                              String(MyFormBase::localize(s->name).text + "\t" + s->subText.text), nullptr);
            }
            clearShownMarks(form);
            return form.close();
        }
    }
    form.tab = form.pageAcross(form.tab, static_cast<int>(form.values.size()));
    SponsorData* s = onPage(form);
    if (s != nullptr && form.canvas->isKeyPressed(KeyState::kSelect)) {
        const int limit = gameInt(app, GameInt::SPONSOR_LIMIT);
        // Strictly below the limit: with a limit of 2 and one contract the box opens, with two
        // contracts the limit event runs instead and the card stays open.
        if (app->contractedSponsors.size() < limit) {
            confirm(form, "<0>と\nｽﾎﾟﾝｻｰ契約を結びます", s);
        } else {
            app->runEvent(kEventLimitReached,
                          String(std::to_string(limit) + "\t" + MyFormBase::localize(s->name).text), nullptr);
        }
        return 1;
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) {
        clearShownMarks(form);
        return form.close();
    }
    return 1;
}

int SponsorScreens::updateContracted(SubForm& form) {
    AppData* app = form.appData;
    // The test of childForm comes first, so confirmed is not called when no box was opened.
    if (form.childForm != nullptr && confirmed(form)) {
        app->endSponsorContract(onPage(form));
        app->runEvent(kEventCancelled, String(""), nullptr);
        // Closes rather than paging on, because values still lists the sponsor just cancelled.
        return form.close();
    }
    form.tab = form.pageAcross(form.tab, static_cast<int>(form.values.size()));
    SponsorData* s = onPage(form);
    if (s != nullptr && form.canvas->isKeyPressed(KeyState::kSelect)) {
        confirm(form, "<0>との\nｽﾎﾟﾝｻｰ契約を解除します", s);
        return 1;
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}

// Only a "はい" closes this screen; after a "いいえ" the player can page on and choose another sponsor.
// The choice unlocks the sponsor but signs no contract.
int SponsorScreens::updateIntroduction(SubForm& form) {
    if (form.childForm != nullptr && confirmed(form)) {
        if (SponsorData* s = onPage(form)) s->unlock();
        return form.close();
    }
    form.tab = form.pageAcross(form.tab, static_cast<int>(form.values.size()));
    SponsorData* s = onPage(form);
    if (s != nullptr && form.canvas->isKeyPressed(KeyState::kSelect))
        confirm(form, "<0>を\n紹介してもらいます", s);
    return 1;
}
