// The race-day states, the form's frame step with its failure handling, the
// touch hook of the race view and the queue of race actions.

#include <exception>
#include <string>
#include <utility>

#include "core/BundleFiles.h"
#include "core/RecordStore.h"
#include "core/Thread.h"
#include "engine/Console.h"
#include "engine/app/Canvas.h"
#include "engine/app/ExceptionText.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GamePad.h"
#include "engine/surfaces/GameView.h"
#include "engine/surfaces/TouchEffect.h"
#include "engine/touch/TouchComponent.h"
#include "engine/touch/TouchEvent.h"
#include "game/data/AppData.h"
#include "game/data/RoomScreen.h"
#include "game/data/SubScreenFactory.h"
#include "game/menus/SubForm.h"
#include "game/race/view/RaceForm.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/StateCaptions.h"

namespace {

constexpr int kCaptionSave = 6;
constexpr int kCaptionMenu = 7;
constexpr int kModeSave = 11;
// Settings int 11: the settings screen's "画面" option, which lets the
// double-speed key work.
constexpr int kSettingDisplayOption = 11;
// The ceremony packs: 11 + trophy kind, and the prize pack.
constexpr int kFirstCeremonyPack = 11;
constexpr int kPrizePack = 6;
constexpr int kCeremonyMusicOff = -1;
constexpr int kCeremonySound = 13;
// Touch effects: the highlight over a racer card and the racer's popup.
constexpr int kEffectHighlight = 4;
constexpr int kEffectPopup = 2;
constexpr int kCardWidth = 183;
constexpr int kCardHeight = 34;
constexpr int kDesignWidth = 240;

// A pack that is there but damaged is named in the failure.
ResourceManager* openPack(ResourceManager* group, int pack) {
    ByteArray* bytes = nullptr;
    try {
        bytes = RecordStore::loadRecord(1, pack);
        if (bytes != nullptr) group->open(bytes, false);
    } catch (...) {
        throw DamagedFile(RecordStore::dataFileName(pack), damageText(std::current_exception()));
    }
    if (bytes == nullptr) throw std::string("resource pack " + std::to_string(pack) + " is missing");
    return group;
}

} // namespace

void RaceForm::applyStateLabels(int s) {
    stateCaptions::apply(this, stateLabels, s);
}

void RaceForm::setState(int s) {
    applyStateLabels(s);
    stateFrame = 0;
    if (s == START) {
        bannerKind = 0;
        bannerTimer = 0;
        countdown = 0;
        raceClock = 0;
    }
    if (s == CEREMONY && state != CEREMONY) {
        // The groups are replaced even when their packs fail to load.
        const String images("img.inf");
        delete appData->raceImagePack;
        appData->raceImagePack = new ResourceManager(&images, nullptr, nullptr);
        delete appData->prizePack;
        appData->prizePack = new ResourceManager(String("prize"));
        day.standScroll = -40;
        day.ceremonyTimer = 0;
        day.confetti.clear();
        day.ceremonyStage = 0;
        // Column 4 of the entry, its grade, is the trophy kind 0 to 2. A
        // bundle without the ceremony's pictures still holds its ceremony:
        // the groups stay empty and show nothing.
        for (auto [group, pack] : {std::pair{appData->raceImagePack, kFirstCeremonyPack + day.event->grade},
                                   std::pair{appData->prizePack, kPrizePack}}) {
            try {
                openPack(group, pack);
            } catch (const std::string&) {
            }
        }
        appData->playBgm(kCeremonyMusicOff);
        appData->playSe(kCeremonySound);
    }
    takeChildResult();
    state = s;
}

int RaceForm::update() {
    // A race day given up waits for the room to take over.
    if (abandoned) return 1;
    try {
        stepUpdate();
    } catch (const String&) {
        logFailure();
        abandon(std::current_exception());
    } catch (...) {
        abandon(std::current_exception());
    }
    return 1;
}

void RaceForm::stepUpdate() {
    MyFormBase::update();
    std::vector<int>& settings = appData->settingsRecord.ints;
    if (canvas->isKeyPressed(KEY_DOUBLE_SPEED) && settings.size() > kSettingDisplayOption &&
        settings[kSettingDisplayOption] == 1)
        setValue(KEY_GAME_SPEED, (getValue(KEY_GAME_SPEED) + 1) % 2);
    const int steps = getValue(KEY_GAME_SPEED) == 1 && state == RACING ? 2 : 1;
    if (appData->isSoftKeyPressed(kCaptionMenu)) {
        if (menuForm != nullptr) openForm(menuForm);
        return;
    }
    if (appData->isSoftKeyPressed(kCaptionSave)) {
        openForm(new SubForm(kModeSave));
        return;
    }
    for (int i = 0; i < steps; ++i) {
        if (!appData->isCurrentForm(this)) break;
        if (state == CEREMONY)
            updateCeremony(i);
        else
            stepFrame(i);
        // A step that gave the day up leaves the rest of the frame alone.
        if (abandoned) return;
    }
    updateCount = nextCount(updateCount);
}

void RaceForm::logFailure() {
    const std::vector<int>& ints = appData->gameRecord->ints;
    auto value = [&ints](int slot) { return std::to_string(ints.at(static_cast<size_t>(slot))); };
    appData->appendLog(String("sedd=" + std::to_string(day.seed) +
                              "\nentry1=" + value(GameInt::RACER1_GROUP) + "," + value(GameInt::RACER1_CAR) +
                              "\nentry2=" + value(GameInt::RACER2_GROUP) + "," + value(GameInt::RACER2_CAR) +
                              "\n"));
}

void RaceForm::abandon(const std::exception_ptr& error) {
    abandoned = true;
    consoleWrite("the race day stopped: " + exceptionText(error)); // untranslated: a console line
    searchDensityFolders = true;
    // A race not booked yet is decided without the team, as a withdrawal
    // would; one the day booked stays as it is, and the champion's ceremony
    // alone has none.
    try {
        if (!ceremonyOnly && !results.keepBookedRace()) appData->simulateRaceDayEntry();
    } catch (...) {
    }
    returnToRoom();
}

void RaceForm::returnToRoom() {
    if (auto* room = dynamic_cast<FormBase*>(appData->roomForm)) formManager->changeForm(room);
}

int RaceForm::handleEvent(TouchEvent& event) {
    TouchComponent* component = event.component;
    if (component == nullptr) return 1;
    const int index = component->sub & 0xffff;
    const int n = static_cast<int>(day.core.players.size());
    auto popup = [this](Human* racer) {
        GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
        TouchEffect* effect = view->startEffect(kEffectPopup, 0, 0, -1, nullptr);
        // The effect holds the racer while it shows it.
        racer->addOwner(effect);
        effect->data = racer;
    };
    // The popup of the racer in the middle of the view, when its aura runs.
    auto auraPopup = [this, &popup, index, n] {
        Human* racer = index < n ? day.core.players[static_cast<size_t>(index)] : nullptr;
        if (racer == nullptr || !racer->isAuraActive() || racer->wrecked) return 0;
        popup(racer);
        return 1;
    };
    switch (component->id) {
    case MAP_VIEW:
        handleZoomGesture(event.kind, event);
        return 0;
    case FRONT_CARD: {
        if (event.kind != TouchEvent::kClick) return 1;
        canvas->tapKey(KEY_RACER);
        GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
        const int m = view->getPadMargin();
        const int width = std::max(view->getLogicalWidth(), 2 * m + kDesignWidth);
        const int left = gamePad != nullptr && gamePad->getMode() == 2 ? m : 0;
        const int height = view->getLogicalHeight();
        TouchEffect* effect = view->startEffect(kEffectHighlight, 0, 0, -1, component);
        effect->data = new NumArray<int>(7, index, index * kCardWidth + panelOffset + left,
                                         height - kCardHeight, left, 0, width - 2 * m, height);
        return auraPopup();
    }
    case FOLLOWED_RACER:
        if (event.kind != TouchEvent::kClick) return 1;
        canvas->tapKey(KEY_RACER);
        return auraPopup();
    case OTHER_CARD: {
        if (event.kind != TouchEvent::kClick) return 1;
        if (index >= n || day.core.players[static_cast<size_t>(index)]->wrecked) return 0;
        selectedRacer = index % n;
        if (n >= 2 && panelState == 2) {
            panelState = 0;
            panelSide = panelSide == 0 ? 1 : 0;
        }
        popup(day.core.players[static_cast<size_t>(selectedRacer)]);
        return 1;
    }
    default:
        return 1;
    }
}

void RaceForm::runActionQueue() {
    while (actionQueue.size() > 0) {
        NumArray<int>* action = actionQueue.elementAt(0);
        const int kind = action->length > 0 ? action->values[0] : -1;
        const int value = action->length > 1 ? action->values[1] : 0;
        switch (kind) {
        case 0:
            actionQueue.removeElementAt(0);
            appData->runEvent(value, appData->gameRecord->strings.at(AppData::TEAM_NAME), nullptr);
            return;
        case 1:
            actionQueue.removeElementAt(0);
            if (auto* wait = dynamic_cast<MyFormBase*>(subScreens().createWithParam(value))) openForm(wait);
            return;
        case 2:
            hideOverlays = value == 1;
            actionQueue.removeElementAt(0);
            break;
        case 3:
            actionQueue.removeElementAt(0);
            return;
        default:
            return;
        }
    }
}
