// One simulation step of the room: in the room itself the team's whole life
// (events, notices, unlocks, staff routines, the groups' work, the clock, the
// figures); in the panel states and the garage expansion their own sequence.
#include <string>

#include "engine/Console.h"
#include "engine/app/Canvas.h"
#include "engine/app/Program.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "game/data/AppData.h"
#include "game/data/EngineHooks.h"
#include "game/data/RaceScreen.h"
#include "game/menus/SubForm.h"
#include "game/race/FigureFrames.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/RoomForm.h"

namespace {

// Advances the room by one step and hands that step to the sequence of the current state: the life
// of the room, the race browser, the race-day panel or the garage expansion. RoomForm::update
// calls roomStep once per frame, or twice at double speed, with the number of the call as
// stepIndex. stepRoom works in a fixed order: effects, queued notices and unlocks, then auras and
// group work, then the clock, then the figures. The panel sequences measure their times in steps
// through counters kept in the form.
constexpr int kModeEnding = 14;
constexpr int kModeRaceRow = 19;
// Year, month and week count from 0 and the status bar adds 1 to each, so these three values are
// shown as year 14, month 3, week 4.
constexpr int kLastYear = 13;
constexpr int kLastMonth = 2;
constexpr int kLastWeek = 3;

} // namespace

// Returns 0 on every path. A stepIndex of 1 is the second step of a double-speed frame; it is
// dropped while a child screen is open or when another form has become current, which the first
// step may have caused.
int RoomForm::roomStep(int stepIndex) {
    appData->flag1 = -1;
    appData->flag2 = 0;
    appData->flag4 = -1;
    appData->flag5 = -1;
    if (childForm != nullptr) {
        if (stepIndex == 1) return 0;
        takeChildResult();
    }
    stateCounter = nextCount(stateCounter);
    if (stepIndex == 1 && formManager->getCurrentForm() != this) return 0;
    // Event 100 goes before everything else: until it counts as done no state gets its step, so
    // the clock stands still as well.
    if (!eventDone(100)) {
        runEvent(100, appData->gameRecord->strings.at(0));
        return 0;
    }
    switch (state) {
    case 0:
        stepRoom(stepIndex);
        break;
    case 1:
        stepChampionshipPanel();
        break;
    case 2:
        stepRaceDayPanel();
        break;
    case 3:
        stepGarageExpansion();
        break;
    default:
        break;
    }
    return 0;
}

void RoomForm::stepRoom(int stepIndex) {
    if (!eventDone(251)) {
        int rewarded = 0;
        for (SponsorData* sponsor : appData->sponsors.data)
            if (sponsor != nullptr && sponsor->rewardGiven) rewarded += 1;
        if (rewarded >= 2) runEvent(251, String(""));
    }

    appData->ageTimedEffects();
    appData->stepEffects();

    // One waiting array is taken per step, and only while no notice is queued, so they come up one
    // by one in their order. Part 0 holds the actions, part 1 the kind and part 2 the text; a part
    // that is absent or of another type becomes null and is passed over, and without a kind the
    // message uses 0.
    if (appData->notices.size() == 0 && appData->sceneArrays.size() > 0) {
        Ary<Object>* notice = appData->sceneArrays.elementAt(0);
        auto part = [notice](int k) {
            return notice != nullptr && k < notice->length ? notice->get(k) : nullptr;
        };
        auto* actions = dynamic_cast<NumArray<int>*>(part(0));
        auto* kind = dynamic_cast<Integer*>(part(1));
        auto* text = dynamic_cast<String*>(part(2));
        // The room takes its own hold on the array before the list drops it, because actions, kind
        // and text still point into it. letGo gives that hold back after their last use.
        if (notice != nullptr) notice->addOwner(this);
        appData->sceneArrays.removeElementAt(0);
        if (actions != nullptr) appData->runStep(&actions->values, String(""), nullptr);
        if (text != nullptr && !text->text.empty())
            appData->queueMessage(kind != nullptr ? kind->value : 0, *text);
        letGo(this, notice);
    }

    appData->stepDelayEvents();

    // Only the first step of a frame moves these two animations, so they keep their pace when the
    // room runs at double speed.
    if (stepIndex == 0 && appData->comPack != nullptr) {
        for (int bank = 0; bank < 2 && bank < appData->comPack->sebs.length; ++bank)
            if (Seb* seb = appData->comPack->sebs.get(bank)) seb->nextFrame();
    }

    appData->runUnlockPass();
    stepPanels();
    chargeAuras();
    takeRepairRequests();
    endRepairAuras();
    repairAutomatically();
    stepGroupWork();
    recoverStamina();

    if (gameInt(GameInt::TRAININGS_PAID) == 0 && appData->groups.length > 0 &&
        gameInt(GameInt::SINGLE_ENTRY_ID) != -1 && !eventDone(202)) {
        Group* first = appData->groups.get(0);
        EntryData* entry = appData->entries.get(gameInt(GameInt::SINGLE_ENTRY_ID));
        // The race's week less the weeks already counted is the time left: a race in week 5 with
        // weekCount 4 gives 1, and the event runs one week ahead. The driver's id must be in
        // EVENT_STAMP before runEvent is called.
        if (first->driverId != -1 && entry->getCurrentRace()->at(1) - entry->weekCount == 1) {
            gameInt(GameInt::EVENT_STAMP) = first->driverId;
            runEvent(202, String(""));
        }
    }

    // The clock, then the end of the game, which ends the step.
    advanceTime(TICKS_PER_STEP);
    if (isRoomTraceRun()) traceStep();
    if (checkEnding()) return;

    Vector<Human>& figures = appData->humans;
    // Walked from the end, so that a figure leaving the list during its own update would shift
    // only figures already handled.
    for (int i = figures.size() - 1; i >= 0; --i)
        figures.elementAt(i)->update(-1, 1.0f);
    finishFigureFrames(appData);

    appData->stepNotices();
    offerDriverApplicant();
}

// True only in the step that would carry the clock to the end of the last week. GAME_CLEARED is
// set at once, so the ending cannot start twice. The flag in the settings is saved separately from
// the game record; update reads it to allow the speed toggle.
bool RoomForm::checkEnding() {
    if (gameInt(GameInt::GAME_CLEARED) != 0 || gameInt(GameInt::YEAR) != kLastYear ||
        gameInt(GameInt::MONTH) != kLastMonth || gameInt(GameInt::WEEK) != kLastWeek ||
        gameInt(GameInt::TICK) + TICKS_PER_STEP <= TICKS_PER_WEEK - 1)
        return false;
    gameInt(GameInt::GAME_CLEARED) = 1;
    appData->settingsRecord.ints.at(RoomForm::SETTINGS_CLEARED) = 1;
    appData->saveSystem();
    runEvent(101, String(appData->gameRecord->strings.at(0).text + "\t14"));
    openScreen(new SubForm(kModeEnding));
    return true;
}

// Shows the races of the DOZAD_DOVU entry, or of the single entry when the first id is -1. An id
// outside the table counts as no entry and leaves the keys without effect.
void RoomForm::stepChampionshipPanel() {
    int index = gameInt(GameInt::DOZAD_DOVU_ENTRY_ID);
    if (index == -1) index = gameInt(GameInt::SINGLE_ENTRY_ID);
    EntryData* entry = index >= 0 && index < appData->entries.length ? appData->entries.get(index) : nullptr;
    const int n = entry != nullptr ? static_cast<int>(entry->races.size()) : 0;
    // Without race rows there is nothing to browse or open.
    if (n == 0) return;
    const int before = selectedRace;
    // Adding n before the modulo keeps the index from going negative: with 5 races, stepping back
    // from 0 gives (0 + 5 - 1) % 5 = 4.
    if (canvas->isKeyRepeat(KeyState::kUp) || canvas->isKeyRepeat(KeyState::kLeft))
        selectedRace = (selectedRace + n - 1) % n;
    else if (canvas->isKeyRepeat(KeyState::kRight) || canvas->isKeyRepeat(KeyState::kDown))
        selectedRace = (selectedRace + 1) % n;
    if (selectedRace != before) resetPanelOffsets();
    if (canvas->isKeyPressed(KeyState::kSelect)) {
        auto* screen = new SubForm(kModeRaceRow);
        screen->targetIndex = entry->id;
        screen->subIndex = selectedGroup;
        screen->tab = selectedRace;
        for (int i = 0; i < n; ++i)
            screen->values.push_back(i);
        openScreen(screen);
    }
}

void RoomForm::stepRaceDayPanel() {
    EntryData* entry = appData->entries.get(gameInt(GameInt::RACE_ENTRY_INDEX));
    // The test for exactly 30 plays the circuit's sound once, since the counter goes up by one in
    // each step. A negative sound number means silence.
    if (panelCounter == 30 && selectedRace >= 0 && selectedRace < static_cast<int>(entry->races.size())) {
        CircuitData* circuit = appData->circuits.get(entry->races[static_cast<size_t>(selectedRace)].at(0));
        if (circuit != nullptr && circuit->sound >= 0) appData->playSe(circuit->sound + 15);
    }
    panelCounter += 1;
    if (panelFade != 0) panelFade += 1;
    // The key counts from the step in which panelCounter reaches 70. It sets panelFade to 1, the
    // next five steps raise it to 6, and only then are the panel's resources released and the race
    // form shown.
    if (panelCounter > 69 && panelFade == 0 && canvas->isKeyPressed(KeyState::kSelect)) {
        panelFade = 1;
        return;
    }
    if (panelFade > 5) {
        releasePanelResources();
        formManager->changeForm(dynamic_cast<FormBase*>(appData->raceForm));
    }
}

// Runs in two halves of ten steps. The garage grows at the turn between them, and the event
// follows at the end of the second half.
void RoomForm::stepGarageExpansion() {
    fadeCounter += 1;
    if (fadeCounter <= 9) return;
    if (fadeBack == 0) {
        appData->expandGarage();
        fadeBack = 1;
        fadeCounter = 0;
        return;
    }
    // The event is chosen by the old league, so it has to run before LEAGUE goes up: 191 for the
    // step from 0 to 1, 193 for later ones.
    runEvent(gameInt(GameInt::LEAGUE) == 0 ? 191 : 193, String(""));
    gameInt(GameInt::LEAGUE) += 1;
    setState(0);
}

void RoomForm::traceStep() {
    // The date stamps of the autosaves, one per slot, in the settings.
    constexpr size_t kSettingsAutosaveStamps = 8;
    // The balance of each finance ledger: its income row less its expense row.
    std::string balances;
    for (size_t t = 0; t < appData->ledger.size(); ++t)
        balances += " " + std::to_string(appData->ledgerBalance(t));
    // Each notice once, when it is queued, in the words the painted banner
    // shows: the same text queued again later is named again.
    for (int i = tracedNotices.size() - 1; i >= 0; --i)
        if (appData->notices.indexOf(tracedNotices.elementAt(i)) < 0) tracedNotices.removeElementAt(i);
    for (int i = 0; i < appData->notices.size(); ++i) {
        Vector<Object>* notice = appData->notices.elementAt(i);
        if (tracedNotices.indexOf(notice) >= 0) continue;
        tracedNotices.addElement(notice);
        if (const auto* text = dynamic_cast<String*>(notice->elementAt(0)))
            consoleWrite("notice " + engineHooks().getLocalizedText(*text).text);
    }
    const long long money = appData->gameRecord->longs.empty() ? 0 : appData->gameRecord->longs[0];
    // Written after the clock has moved, so the line carries the date at the end of the step.
    // substr(1) cuts the blank in front of the first balance.
    consoleWrite("room " + std::to_string(gameInt(GameInt::YEAR)) + "," +
                 std::to_string(gameInt(GameInt::MONTH)) + "," + std::to_string(gameInt(GameInt::WEEK)) +
                 "," + std::to_string(gameInt(GameInt::TICK)) + " money=" + std::to_string(money) +
                 " ledgers=" + balances.substr(1) + " autosave=" +
                 std::to_string(appData->settingsRecord.ints.at(kSettingsAutosaveStamps +
                                                                static_cast<size_t>(appData->currentSlot))));
}
