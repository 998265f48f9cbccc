// The room's frame: the sub-screen that has just closed, the return from a
// race, music, the promotion answer, the speed toggle, the result of the race
// just run, the keys, the build steps of new cars, hints, and the room steps.
#include <algorithm>
#include <string>

#include "engine/app/Canvas.h"
#include "engine/resources/ResourceManager.h"
#include "game/data/AppData.h"
#include "game/data/EngineHooks.h"
#include "game/data/EntryRecord.h"
#include "game/menus/SubForm.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/RoomForm.h"

namespace {

// Runs one frame of the room, from what other screens left behind to the simulation steps. Results
// come first: a closed race-day screen, the answer of the promotion box and the last race are
// taken in before the keys are read. The keys then change the panel, the selected group or the
// open screen, and some of them end the frame early. After that come the progress marks of new
// cars and the one-time hints, and last one or two calls of roomStep. digestRaceResult turns a
// finished race into events, records and messages, and clears the shared result so that it is
// handled once.
constexpr int kSpeedToggleKey = 4;
constexpr int kCaptionBack = 2;
constexpr int kCaptionSave = 6;
constexpr int kCaptionMenu = 7;
constexpr int kModeSave = 11;
constexpr int kModeGroup = 43;
// The race-day screen the calendar opens carries this first parameter.
constexpr int kCompletionBank = 15;
constexpr int kMaxSelectionAge = 1000;

std::string decimal(int n) { return std::to_string(n); }

} // namespace

// The number of extra steps a finished task spends before its result appears. A negative count is
// taken as 0, which lets the task end in the very step that fills its progress.
int RoomForm::completionFrames() {
    return std::max(engineHooks().getSebFrameCount(appData->bodyPack, kCompletionBank), 0);
}

int RoomForm::update() {
    MyFormBase::update();

    if (childForm != nullptr) {
        auto* raceDay = dynamic_cast<SubForm*>(childForm);
        // The mark tells a race-day screen from other children. Its answer is read here, before
        // takeChildResult deals with the child.
        if (raceDay != nullptr && raceDay->exitCode == RoomForm::RACE_DAY_MARK) {
            if (raceDay->result == 1) {
                startRaceDeparture();
            } else if (gameInt(GameInt::LAST_RACE_RESULT) == -1 && gameInt(GameInt::RACE_ENTRY_INDEX) != -1) {
                // Not raced: the race is run without the team, as a
                // withdrawal would.
                appData->entries.get(gameInt(GameInt::RACE_ENTRY_INDEX))->simulateRace();
            }
        }
        takeChildResult();
    }

    // State 4 is a short pause: until the counter passes 5 the frame stops here, without music
    // change, keys or room steps. roomStep is not reached either, so the counter has to be raised
    // in this place.
    if (state == 4) {
        stateCounter += 1;
        if (stateCounter <= 5) return 1;
        setState(0);
    }

    if (state == 2)
        appData->playBgm(-1);
    else
        appData->playBgm(gameInt(GameInt::LEAGUE) <= 1 ? 1 : 2);

    if (pendingForm != nullptr) {
        auto* box = dynamic_cast<FormBase*>(pendingForm);
        // The box has been answered once the form manager no longer lists it. Result 0 runs the
        // event for the present league, 190 or 192; another result, or a box that carries none,
        // runs 194. Clearing the pending box keeps the answer from being taken again in the next
        // frame.
        if (box == nullptr || formManager->indexOf(box) < 0) {
            auto* form = dynamic_cast<MyFormBase*>(pendingForm);
            const int answer = form != nullptr ? form->result : -1;
            if (answer == 0)
                runEvent(gameInt(GameInt::LEAGUE) == 0 ? 190 : 192, String(""));
            else
                runEvent(194, String(""));
            setPendingBox(nullptr);
        }
    }

    // The toggle works only after the game has been cleared once, as recorded in the settings, and
    // flips RACE_SPEED between 0 and 1.
    if (canvas->isKeyPressed(kSpeedToggleKey) && appData->settingsRecord.ints.at(RoomForm::SETTINGS_CLEARED) == 1)
        gameInt(GameInt::RACE_SPEED) = (gameInt(GameInt::RACE_SPEED) + 1) % 2;
    // Double speed applies to state 0 alone, so the panels and the garage expansion run at one
    // step per frame whatever the setting.
    const int steps = state == 0 && gameInt(GameInt::RACE_SPEED) == 1 ? 2 : 1;

    if (gameInt(GameInt::LAST_RACE_RESULT) != -1) digestRaceResult();

    if (appData->isSoftKeyPressed(kCaptionMenu)) {
        openForm(menuForm);
        return 1;
    }
    if (appData->isSoftKeyPressed(kCaptionSave)) {
        openScreen(new SubForm(kModeSave));
        return 1;
    }
    // Unlike the two keys above, this one does not end the frame: the room is in state 0 from here
    // on and still reads the group keys below.
    if (appData->isSoftKeyPressed(kCaptionBack)) {
        releasePanelResources();
        setState(0);
    }

    if (state == 0) {
        // Counts the frames since the selection last changed. The cap stops it from growing
        // without end while the player leaves the keys alone.
        selectionAge = std::min(selectionAge + 1, kMaxSelectionAge);
        const int count = appData->groups.length;
        const int before = selectedGroup;
        // Without groups there is nothing to select.
        if (count > 0) {
            if (canvas->isKeyRepeat(KeyState::kLeft))
                selectedGroup = (selectedGroup - 1 + count) % count;
            else if (canvas->isKeyRepeat(KeyState::kRight))
                selectedGroup = (selectedGroup + 1) % count;
        }
        if (selectedGroup != before) selectionAge = 0;

        // The key first serves as a skip. Each group whose work is full gets its stage set to the
        // last frame, so its next work step goes past the limit and finishes the task. Only when
        // there is no such group does the key open the group screen. Repairs are left out because
        // they end by the car's durability, not by a stage.
        if (canvas->isKeyPressed(KeyState::kSelect)) {
            bool finishing = false;
            for (Group* group : appData->groups.data) {
                if (group == nullptr || group->task == Group::IDLE || group->task == Group::REPAIR) continue;
                if (group->progress >= group->work) {
                    group->taskStage = completionFrames();
                    finishing = true;
                }
            }
            if (!finishing) {
                if (!eventDone(273)) runEvent(273, String(""));
                auto* screen = new SubForm(kModeGroup);
                screen->subIndex = selectedGroup;
                openChild(screen);
                return 1;
            }
        }
    }

    for (Group* group : appData->groups.data) {
        if (group == nullptr || group->car == nullptr || group->car->state != Car::UNDER_DEVELOPMENT) continue;
        // A flag of 0 has not started; any other value is its age in frames. Running flags age
        // first, so one started below stays at 1 until the next frame.
        std::vector<int>& steps = group->phaseFlags;
        for (int& s : steps)
            if (s != 0) s += 1;
        if (group->work > 0 && !steps.empty()) {
            // Spreads the flags evenly over the work: with 4 flags and 100 of 200 done, n is 2 and
            // flags 0 to 2 have started. The first one starts at progress 0. At full progress n
            // equals the number of flags, which is why the loop also checks the size.
            const unsigned n = static_cast<unsigned>(steps.size()) * static_cast<unsigned>(group->progress) /
                               static_cast<unsigned>(group->work);
            for (unsigned i = 0; i <= n && i < steps.size(); ++i)
                if (steps[i] == 0) steps[i] = 1;
        }
    }

    if (!eventDone(213)) {
        for (PartsData* part : appData->parts.data) {
            if (part != nullptr && part->state == 2) {
                runEvent(213, String(""));
                break;
            }
        }
    }
    if (!eventDone(214)) {
        for (SponsorData* sponsor : appData->sponsors.data) {
            if (sponsor != nullptr && sponsor->state == 1) {
                runEvent(214, String(""));
                break;
            }
        }
    }
    if (!eventDone(218) && (gameInt(GameInt::STORY_FLAGS) & 1) != 0) runEvent(218, String(""));

    // A car left in development or setup with no group working on it goes back to ready; otherwise
    // nothing would ever move it on.
    for (Car* car : appData->cars.data) {
        if (car != nullptr && (car->state == Car::UNDER_DEVELOPMENT || car->state == Car::SETTING_UP) &&
            appData->getGroupIndexByTarget(car) == -1)
            car->setState(Car::READY);
    }

    // The form is asked again before each step, because a step can open a screen and the room must
    // not run on beneath it.
    for (int i = 0; i < steps && appData->isCurrentForm(this); ++i)
        roomStep(i);

    roomTick = nextCount(roomTick);
    return 1;
}

// Takes in the race stored in LAST_RACE_RESULT, where 0 is a win and lower is better. Everything
// that concerns the race just run must come before raceIndex goes up, since the standings, the
// current race and its circuit are all found through it.
void RoomForm::digestRaceResult() {
    const int result = gameInt(GameInt::LAST_RACE_RESULT);
    EntryData* e = appData->entries.get(gameInt(GameInt::RACE_ENTRY_INDEX));
    const String entryName = localize(e->name);
    RaceRecord* race = e->standings != nullptr ? e->standings->get(e->raceIndex) : nullptr;

    // The four events are alternatives for the first race with a standing: once one of them is
    // done, none of the others runs here.
    if (race != nullptr && !eventDone(252) && !eventDone(253) && !eventDone(254) && !eventDone(255)) {
        const bool teamRow = race->indexOfTeam(0) >= 0;
        const bool carRow = std::any_of(race->finishRows.begin(), race->finishRows.end(),
                                        [](const std::vector<int>& row) { return !row.empty() && row[0] == 0; });
        if (teamRow && carRow) {
            const int pos = e->getTeamPosition(e->raceIndex, 0);
            if (pos == -1) {
                runEvent(253, entryName);
            } else if (pos == 0) {
                runEvent(255, entryName);
                // Event 255 already tells of the victory, so 242 is marked as run; otherwise the
                // win event further down would follow for the same race in the lowest league.
                appData->markEventRun(242);
            } else if (pos == static_cast<int>(race->finishRows.size()) - 1) {
                runEvent(254, entryName);
            } else {
                String rival("");
                for (const std::vector<int>& row : race->pointsRows) {
                    if (row.size() > 2 && row[2] == pos + 1) {
                        TeamData* team = row[0] >= 0 && row[0] < appData->teams.length ? appData->teams.get(row[0])
                                                                                       : nullptr;
                        if (team != nullptr) rival = localize(team->name);
                    }
                }
                // Places count from 0 and are told from 1: for pos 2 the event receives "3",
                // together with the team whose points row has 3 in its third field. Without such a
                // row the name stays empty.
                runEvent(252, String(entryName.text + "\t" + rival.text + "\t" + decimal(pos + 1)));
            }
        }
    }

    if (!eventDone(219)) {
        for (Car* car : appData->cars.data) {
            if (car == nullptr) continue;
            const int cap = car->getCarData()->getResearchCap();
            // The division rounds down, so the hint needs 70 percent: 139 of 200 gives 69 and is
            // too little, 140 gives 70. A cap of 0 is excluded first, as it would divide by zero.
            if (cap > 0 && car->getResearchData() * 100 / cap > 69) {
                runEvent(219, localize(car->name));
                break;
            }
        }
    }

    if (!eventDone(227) && result < 3) {
        Group* first = appData->groups.length > 0 ? appData->groups.get(0) : nullptr;
        if (first != nullptr) gameInt(GameInt::EVENT_STAMP) = first->driverId;
        runEvent(227, String(""));
    }

    if (!eventDone(220) && result < 4) {
        std::vector<Character*> mechanics;
        int applicants = 0;
        for (Character* p : appData->characters.data) {
            if (p == nullptr || !p->hasFlag(Character::FLAG_MECHANIC) || p->state == 0 || p->team != -1) continue;
            mechanics.push_back(p);
            if (p->isApplicant()) applicants += 1;
        }
        // With free mechanics but no applicant among them, one is picked at random and put on the
        // market, so the event can announce 1. With no free mechanic at all it announces 0.
        if (applicants == 0 && !mechanics.empty()) {
            mechanics[static_cast<size_t>(AppData::random(static_cast<int>(mechanics.size())))]->marketWeeks = 0;
            applicants = 1;
        }
        runEvent(220, String(decimal(applicants)));
    }

    std::vector<int>* row = e->getCurrentRace();
    CircuitData* circuit = appData->circuits.get(row->at(0));
    if (race != nullptr) {
        const std::vector<std::vector<int>>& cars = race->finishRows;
        for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
            if (cars[static_cast<size_t>(i)].empty() || cars[static_cast<size_t>(i)][0] != 0) continue;
            // A bestPlace of -1 means no finish on this circuit yet. Rows stand in finishing
            // order, so a row at or behind the old best changes nothing. Because a stored 0 cannot
            // be beaten, event 265 runs for the first win on a circuit only.
            if (circuit->bestPlace != -1 && i >= circuit->bestPlace) continue;
            if (i == 0) runEvent(265, localize(circuit->name));
            circuit->bestPlace = i;
            const int driver = cars[static_cast<size_t>(i)].size() > 1 ? cars[static_cast<size_t>(i)][1] : -1;
            if (i <= 2 && driver >= 0 && driver < appData->characters.length &&
                appData->characters.get(driver) != nullptr)
                appData->characters.get(driver)->raiseAura();
            break;
        }
    }

    // The clamp keeps the event numbers within 242 to 244 for single wins and 245 to 247 for
    // series; a league of 3 or more uses the last of each.
    const int level = std::clamp(gameInt(GameInt::LEAGUE), 0, 2);
    if (result == 0) {
        const int winEvent = 242 + level;
        if (!eventDone(winEvent))
            runEvent(winEvent, localize(e->kind == EntryData::SERIES ? circuit->name : e->name));
    }

    e->raceIndex += 1;
    if (e->raceIndex < static_cast<int>(e->races.size())) {
        // raceIndex already points at the coming race here, so this is the wait until that one:
        // week 9 with weekCount 6 gives 3 weeks.
        const int weeks = e->getCurrentRace()->at(1) - e->weekCount;
        const bool last = e->raceIndex == static_cast<int>(e->races.size()) - 1;
        appData->queueMessage(0, format(String(last ? "最終戦は <0>週間後 <1>です" : "次戦は <0>週間後 <1>です"),
                                        String(decimal(weeks) + "\t" +
                                               localize(e->getCurrentCircuit()->name).text)));
    } else {
        if (e->bestResult == -1 || e->bestResult >= result) e->bestResult = result;
        e->finish();
        if (result == 0) {
            e->wins += 1;
            // The reward belongs to the first win of the entry. The conditions only choose between
            // the two scripts; later wins raise the count and schedule nothing.
            if (e->wins == 1) {
                AppData::Script* script =
                    appData->checkConditions(e->rewardConditions) ? &e->rewardScript : &e->otherRewardScript;
                appData->scheduleScript(script, e->name, nullptr, 20);
            }
            if (e->kind == EntryData::SERIES) {
                if (e->id == 0 || e->id == 1) runEvent(e->id == 0 ? 188 : 189, entryName);
                for (Group* group : appData->groups.data) {
                    if (group != nullptr && group->driverId >= 0)
                        appData->characters.get(group->driverId)->raiseAura(true);
                }
                const int seriesEvent = 245 + level;
                if (!eventDone(seriesEvent)) runEvent(seriesEvent, entryName);
            }
        }
        appData->queueMessage(0, format(String("<co=0000c8><0></co>が終了しました"), localize(e->name)));
    }

    // Both values go back to -1 to mark the race as handled: this one stops update from digesting
    // it again, and the entry index is cleared at the end.
    gameInt(GameInt::LAST_RACE_RESULT) = -1;
    if (!eventDone(217)) {
        int won = 0;
        for (EntryData* entry : appData->entries.data)
            if (entry != nullptr && entry->state != 0 && entry->bestResult == 0) won += 1;
        // Needs three entries won. The best result was stored above, so an entry finished by this
        // very race is counted too.
        if (won > 2) runEvent(217, String(""));
    }
    gameInt(GameInt::RACE_ENTRY_INDEX) = -1;
}
