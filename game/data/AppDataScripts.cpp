/*
 * Runs event scripts, which are lists of steps made of a code and its arguments. runScript walks a
 * script and gives each step to executeStep, which changes records or opens a window. A wait step
 * or an opened window ends the walk, and the remaining steps are kept as a DelayEvent holding the
 * script's number and the step to resume at. stepDelayEvents counts the waiting events down and
 * resumeScript takes a run up again. getScriptId and getScript turn a script into its number and
 * back, while scriptName, scriptParams and the event stamp carry a run's values from step to step.
 */
#include "game/data/AppData.h"

#include "core/StringUtils.h"
#include "game/data/EngineHooks.h"
#include "game/data/EntryRecord.h"
#include "game/data/RaceScreen.h"
#include "game/data/RoomScreen.h"
#include "game/data/SubFormRequest.h"
#include "game/data/SubScreenFactory.h"

#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using Script = AppData::Script;

// Arguments from PARAM_BASE to PARAM_BASE + 99 stand for parameter 0 to 99
// of the run.
const long long PARAM_BASE = INT_MIN;
const int PARAM_REFERENCES = 100;
const int INCOME = 0;
const int EXPENSE = 1;
const int OTHER_FINANCES = 5;
// The numbers form twelve blocks of 1000, one for each script column, so only the first 1000
// records of a table can have distinct numbers within their block.
const int SCRIPT_ID_END = 12000;
const int FIRST_SPONSOR_SCRIPT = 9000;
const int SPONSOR_IN_OFFERS = 4;
// runScript handles this code itself. In executeStep it would fall to the default case and do
// nothing.
const int WAIT = 5;
const char* const newIssue = "最新号\nが発行されました";
const char* const promotionQuestion = "<0>へ昇格しますか？";
// The exit code of the promotion question's box.
const int PROMOTION_QUESTION = 3;

// The record that a step names. An index outside the table or an empty
// place raises the containers' range failure.
template <class X>
X* stepRecord(Ary<X>& table, int index)
{
    X* record = table.get(index);
    if (record == nullptr) {
        throw std::out_of_range("no record at " + std::to_string(index));
    }
    return record;
}

// |amount| within the int range.
int magnitude(int amount)
{
    // The int range reaches one further below zero than above, so INT_MIN has no positive
    // counterpart and takes the largest int instead.
    return amount == INT_MIN ? INT_MAX : std::abs(amount);
}

// The values text of the string-table lines named by the step's arguments
// from position from on, each filled from values; values itself when the
// step has none.
String stringTableValues(const std::vector<int>& step, size_t from, const String& values)
{
    if (step.size() <= from) {
        return String(values.text);
    }
    std::string joined;
    for (size_t k = from; k < step.size(); ++k) {
        const String line(*EventData::stringTable.get(step[k]));
        joined += (k > from ? "\t" : "") + std::string(fillPlaceholders(line, values));
    }
    return String(joined);
}

// Gives the address of the column inside the record, so the pointer is good only as long as the
// record is. An empty place gives nullptr.
template <class X>
Script* scriptOf(Ary<X>& table, int index, Script X::*column)
{
    X* record = table.get(index);
    return record != nullptr ? &(record->*column) : nullptr;
}

// Compares contents, not addresses, so records with equal scripts share the number of the first.
// Records are walked before columns: character 3's last column is tried before character 4's
// first. A match in item 12 with base 7000 gives 7012.
template <class X>
int findScript(Ary<X>& table, const Script& script, std::initializer_list<std::pair<Script X::*, int>> columns)
{
    for (int n = 0; n < table.length; ++n) {
        X* record = table.get(n);
        if (record == nullptr) {
            continue;
        }
        for (const auto& [column, base] : columns) {
            if (record->*column == script) {
                return base + n;
            }
        }
    }
    return -1;
}

} // namespace

int AppData::eventStamp() const
{
    return gameRecord != nullptr ? gameRecord->ints.at(GameInt::EVENT_STAMP) : -1;
}

// Returns the window that stopped the run. nullptr means that the script ended, is waiting, or was
// null. A negative startStep counts as 0.
SubFormRequest* AppData::runScript(Script* script, const String& values, const std::vector<int>* params, int startStep)
{
    if (script == nullptr) {
        return nullptr;
    }
    // The arguments are copied first because they may refer to scriptName or scriptParams, which
    // are overwritten here. An empty text is replaced by the team's name from the game record.
    const String text(values.text);
    scriptName = text.text.empty() && gameRecord != nullptr ? gameRecord->strings.at(TEAM_NAME) : text;
    const std::vector<int> given = params != nullptr ? *params : std::vector<int>();
    scriptParams = given;
    SubFormRequest* result = nullptr;
    for (int i = startStep < 0 ? 0 : startStep; i < static_cast<int>(script->size()); ++i) {
        std::vector<int>& step = (*script)[static_cast<size_t>(i)];
        if (!step.empty() && step[0] == WAIT) {
            // Resumes at i + 1 so that the wait itself is not repeated. The step {5, 48} at
            // position 2 parks the script from step 3 with a delay of 48 and, lacking a third
            // value, no particular hour.
            delayEvents.addElement(new DelayEvent(getScriptId(script), i + 1, BaseData::valueAt(step, 1),
                step.size() > 2 ? step[2] : -1, eventStamp(), scriptName, &scriptParams));
            break;
        }
        // A nested run may have replaced the run's values: the later steps
        // take them as they are now.
        result = executeStep(&step, String(scriptName.text), &scriptParams, script);
        if (result != nullptr) {
            // The remaining steps go with the window instead of into delayEvents. After the last
            // step there is nothing to continue.
            if (i + 1 < static_cast<int>(script->size())) {
                result->setContinuation(
                    new DelayEvent(getScriptId(script), i + 1, 0, -1, eventStamp(), scriptName, &scriptParams));
            }
            break;
        }
    }
    return result;
}

// Returns the window that must halt the run, or nullptr to let it go on. script matters only to
// code 17, which finds the sponsor by the script's number.
SubFormRequest* AppData::executeStep(std::vector<int>* step, const String& values, const std::vector<int>* params,
    Script* script)
{
    if (step == nullptr || step->empty()) {
        return nullptr;
    }
    std::vector<int>& s = *step;
    // The values are written into the step itself, so later runs of a stored
    // script see the first run's values.
    for (size_t k = 1; k < s.size(); ++k) {
        // The wider type keeps the difference from overflowing. An argument of INT_MIN + 2 gives 2
        // and is replaced by params[2], while an ordinary 5 gives 2147483653 and stays.
        const long long reference = static_cast<long long>(s[k]) - PARAM_BASE;
        if (reference < PARAM_REFERENCES) {
            if (params == nullptr || reference >= static_cast<long long>(params->size())) {
                throw std::out_of_range("script parameter " + std::to_string(reference));
            }
            s[k] = (*params)[static_cast<size_t>(reference)];
        }
    }
    // Read after the replacement above, so that it holds the real value and not a reference.
    const int arg = BaseData::valueAt(s, 1);
    SubScreenFactory& screens = subScreens();
    EngineHooks& hooks = engineHooks();
    auto open = [this](SubFormRequest* window) {
        openFormAboveActive(window);
        return window;
    };
    switch (s[0]) {
    case 0:
        // The ledger takes the amount without its sign, and the sign picks the column: -500 is
        // booked as an expense of 500 and then spent. Zero counts as income.
        addLedger(arg < 0 ? EXPENSE : INCOME, OTHER_FINANCES, magnitude(arg));
        if (arg < 0) {
            spendMoney(magnitude(arg));
        } else {
            addMoney(arg);
        }
        return nullptr;
    case 1: {
        // During a run params points at scriptParams, which a nested run sets anew, so the event
        // gets a copy. A window that it returns halts the outer script too.
        const std::vector<int> copy = params != nullptr ? *params : std::vector<int>();
        return runEvent(arg, String(values.text), &copy);
    }
    case 2:
        return open(screens.createTalk(arg, hooks.getLocalizedText(stringTableValues(s, 2, values))));
    case 3: {
        // The news is looked up before anything opens.
        (void)newsTexts.at(static_cast<size_t>(arg));
        open(screens.createMessageBox(String(
            hooks.getLocalizedText(magazineTitle).text + hooks.getLocalizedText(String(newIssue)).text)));
        // Directly above the active form, so beneath the notice.
        return open(screens.createTextEntry(arg, values));
    }
    case 4: {
        const String message(*eventMessages.get(arg));
        return open(screens.createEventMessage(message, stringTableValues(s, 2, values)));
    }
    case 6: {
        SubFormRequest* screen = screens.createWithParam(arg);
        // Set before the screen opens, so that the style is in place when it is first shown.
        if (s.size() > 2 && s[2] == 1) {
            screen->delayStyle = 1;
        }
        return open(screen);
    }
    case 7:
        // The argument is a bit mask, so one step can set several flags: 5 sets bits 0 and 2. Code
        // 8 clears by the same kind of mask and leaves the other bits alone.
        gameRecord->ints.at(GameInt::STORY_FLAGS) |= arg;
        return nullptr;
    case 8:
        gameRecord->ints.at(GameInt::STORY_FLAGS) &= ~arg;
        return nullptr;
    case 9:
        stepRecord(parts, arg)->obtain();
        return nullptr;
    case 10:
        stepRecord(sponsors, arg)->unlock();
        return nullptr;
    case 11:
        stepRecord(items, arg)->unlock();
        return nullptr;
    case 12:
        stepRecord(carBodies, arg)->unlock();
        return nullptr;
    case 13:
        stepRecord(drives, arg)->unlock();
        return nullptr;
    case 14:
        if (arg < 0) {
            useResearchData(magnitude(arg));
        } else {
            addResearchData(arg);
        }
        return nullptr;
    case 15: {
        EntryData* entry = stepRecord(entries, arg);
        // A missing state and state 1 both go through unlock: {15, 4} and {15, 4, 1} do the same,
        // while {15, 4, 2} sets state 2 directly.
        if (s.size() > 2 && s[2] != 1) {
            entry->setState(s[2]);
        } else {
            entry->unlock();
        }
        return nullptr;
    }
    case 16:
        stepRecord(trainings, arg)->unlock();
        return nullptr;
    case 17: {
        // The offer's own sponsor is the one whose script runs; a script that
        // is not a sponsor's offers the first two candidates only.
        const int id = getScriptId(script);
        SponsorData* own = nullptr;
        // The three sponsor blocks share this rule: 9003, 10003 and 11003 all mean sponsor 3. A
        // null script has the number -1 and leaves own empty.
        if (id >= FIRST_SPONSOR_SCRIPT && id < SCRIPT_ID_END && id % 1000 < sponsors.length) {
            own = sponsors.get(id % 1000);
        }
        std::vector<int> candidates;
        for (int i = 0; i < sponsors.length; ++i) {
            SponsorData* sponsor = sponsors.get(i);
            if (sponsor != nullptr && sponsor->hasFlag(SPONSOR_IN_OFFERS) && sponsor->state == 0) {
                candidates.push_back(i);
            }
        }
        // Neighbours swap only when the earlier is strictly greater: equal
        // targets keep table order.
        for (size_t i = 0; i + 1 < candidates.size(); ++i) {
            for (size_t j = 0; j + 1 < candidates.size() - i; ++j) {
                if (sponsors.get(candidates[j])->pointsTarget > sponsors.get(candidates[j + 1])->pointsTarget) {
                    std::swap(candidates[j], candidates[j + 1]);
                }
            }
        }
        // The two lowest targets are offered whatever their category, then up to two more of the
        // own sponsor's category, so at most four. If own has category 1 and the sorted categories
        // are 0, 1, 2, 1, 1, the offer takes places 0, 1, 3 and 4.
        const size_t first = std::min<size_t>(2, candidates.size());
        std::vector<int> offer(candidates.begin(), candidates.begin() + static_cast<long>(first));
        int sameCategory = 0;
        for (size_t k = first; own != nullptr && k < candidates.size() && sameCategory < 2; ++k) {
            if (sponsors.get(candidates[k])->category == own->category) {
                offer.push_back(candidates[k]);
                ++sameCategory;
            }
        }
        // With nobody to offer, the talk is left out as well and the script goes on with its next
        // step.
        if (offer.empty()) {
            return nullptr;
        }
        (void)talkLines.get(arg);
        // The talk's line and values are looked up before a window opens, so an index that fails
        // leaves no offer list standing alone.
        const String talkValues = stringTableValues(s, 2, values);
        open(screens.create(SubFormRequest::SPONSOR_OFFER, offer));
        // Beneath the offer list: the list shows first, the talk after it.
        return open(screens.createTalk(arg, talkValues));
    }
    case 18:
        stepRecord(characters, arg)->setState(1);
        return nullptr;
    case 19:
        // These actions return nullptr even after opening the question, so the script's next step
        // does not wait for the answer.
        switch (arg) {
        case 1:
            raceForm->ceremonyOnly = true;
            forms().changeForm(raceForm);
            break;
        case 2:
            forms().changeForm(roomForm);
            break;
        case 3: {
            // The promotion leads to the entry after the current league, so the table must hold
            // one there; otherwise the step fails before a box is made.
            EntryData* next = stepRecord(entries, gameRecord->ints.at(GameInt::LEAGUE) + 1);
            // In the language shown: the question and the series' name.
            EngineHooks& hooks = engineHooks();
            const String question(fillPlaceholders(hooks.getLocalizedText(String(promotionQuestion)),
                                                   hooks.getLocalizedText(next->name)));
            SubFormRequest* box = screens.createConfirm(question, {String("はい"), String("いいえ")});
            roomForm->setPendingBox(box);
            box->exitCode = PROMOTION_QUESTION;
            openFormAboveActive(box);
            break;
        }
        case 4:
            roomForm->startGarageExpansion();
            break;
        default:
            break;
        }
        return nullptr;
    default:
        return nullptr;
    }
}

// Without a script, code 17 knows no sponsor of its own and offers two candidates at most, and a
// window returned from here gets no continuation.
SubFormRequest* AppData::runStep(std::vector<int>* step, const String& values, const std::vector<int>* params)
{
    return executeStep(step, String(values.text), params, nullptr);
}

// Only the script's number is kept, so the script must stand in one of the tables; a number of -1
// later runs nothing. A delay of 1 or less runs in the next pass of stepDelayEvents, a delay of 2
// in the one after.
void AppData::scheduleScript(Script* script, const String& values, const std::vector<int>* params, int delay)
{
    delayEvents.addElement(new DelayEvent(getScriptId(script), 0, delay, -1, eventStamp(), values, params));
}

// Collects the events that fit the car, driver and series, then draws one by weight. With grade 1,
// a stamina of 45 and no series, events 235 and 238 weigh 100 each: a draw below 100 gives 235, a
// higher one 238.
void AppData::runRaceDayEvent(EntryData* entry, CircuitData* circuit, Car* car, Group* group)
{
    std::vector<std::pair<int, int>> weighted;
    // Grades other than 0, 1 and 3 add no event.
    switch (gradeOf(car->getParam(11 + circuit->surface))) {
    case 0:
        weighted.emplace_back(234, 100);
        break;
    case 1:
        weighted.emplace_back(235, 100);
        break;
    case 3:
        weighted.emplace_back(236, 100);
        break;
    default:
        break;
    }
    // A group without a driver has no stamina to tell of.
    if (group->getDriverId() != -1) {
        const int stamina = stepRecord(characters, group->getDriverId())->stamina;
        // A stamina of 29 gives 239, 30 to 59 gives 238, and 60 or more gives 237.
        weighted.emplace_back(stamina < 30 ? 239 : stamina < 60 ? 238 : 237, 100);
    }
    // The other events weigh 200 together at most, so 10000 makes the first or last race's event
    // come up about 98 times in 100. The first race is tested first, so a series of a single race
    // counts as opening.
    if (entry->kind == EntryData::SERIES) {
        if (entry->raceIndex == 0) {
            weighted.emplace_back(233, 10000);
        } else if (entry->raceIndex == static_cast<int>(entry->races.size()) - 1) {
            const EntryRecord* standings = entry->standings;
            // Missing or empty standings count as not leading and give event 231.
            const bool leads = standings != nullptr && !standings->teamRows.empty() &&
                               BaseData::valueAt(standings->teamRows[0], 0) == 0;
            weighted.emplace_back(leads ? 232 : 231, 10000);
        }
    }
    int sum = 0;
    for (const auto& pair : weighted) {
        sum += pair.second;
    }
    const int r = random(sum);
    int running = 0;
    for (const auto& [event, weight] : weighted) {
        running += weight;
        if (running > r) {
            if (gameRecord != nullptr) {
                // Set before the event runs, because steps that park a script store this stamp
                // with it. Without a driver it is -1.
                gameRecord->ints.at(GameInt::EVENT_STAMP) = group->getDriverId();
            }
            runEvent(event, String(""), nullptr);
            return;
        }
    }
}

void AppData::stepDelayEvents()
{
    if (gameRecord == nullptr) {
        return;
    }
    // An hour is 3600 ticks, so tick 7300 falls in hour 2.
    const int hour = gameRecord->ints.at(GameInt::TICK) / 3600;
    // The events of the pass, held while their scripts run; those parked
    // meanwhile wait for the next pass.
    Vector<DelayEvent> pass;
    pass = delayEvents;
    for (int i = 0; i < pass.size(); ++i) {
        DelayEvent* event = pass.elementAt(i);
        // A script run earlier in this pass may have taken the event out of the queue.
        if (event == nullptr || delayEvents.indexOf(event) < 0) {
            continue;
        }
        // An event with an hour does not count down until that hour comes, and then counts without
        // regard to it. With hour 9 and a delay of 3 it runs on the third pass, counted from the
        // first one in hour 9.
        if (event->option != -1) {
            if (event->option != hour) {
                continue;
            }
            event->option = -1;
        }
        // The guard keeps the count from overflowing below INT_MIN. Delays already at 0 or less
        // run in this pass.
        if (event->delay > INT_MIN) {
            event->delay -= 1;
        }
        if (event->delay > 0) {
            continue;
        }
        // Taken out before it runs, so that its script does not meet it as still waiting.
        delayEvents.removeElement(event);
        resumeScript(*event);
    }
}

// The stamp is put back first, so that whatever the resumed script parks carries the same stamp
// on. If the number leads to no script, runScript returns without doing anything.
SubFormRequest* AppData::resumeScript(const DelayEvent& event)
{
    if (gameRecord != nullptr) {
        gameRecord->ints.at(GameInt::EVENT_STAMP) = event.stamp;
    }
    return runScript(getScript(event.scriptId), event.text, &event.params, event.resumeStep);
}

// True from INT_MIN to INT_MIN + 99. It must agree with the test in executeStep that replaces such
// arguments.
bool AppData::isScriptParameter(int value)
{
    return static_cast<long long>(value) - PARAM_BASE < PARAM_REFERENCES;
}

// The thousands pick the table and column and the rest the record: 5012 is the reward script of
// entry 12. The blocks must match the bases in getScriptId, or parked scripts would resume as
// others.
AppData::Script* AppData::getScript(int id)
{
    if (id < 0 || id >= SCRIPT_ID_END) {
        return nullptr;
    }
    const int n = id % 1000;
    switch (id / 1000) {
    case 0:
        return scriptOf(events, n, &EventData::script);
    case 1:
        return scriptOf(characters, n, &Character::unlockScript);
    case 2:
        return scriptOf(characters, n, &Character::list17);
    case 3:
        return scriptOf(characters, n, &Character::list19);
    case 4:
        return scriptOf(entries, n, &EntryData::unlockScript);
    case 5:
        return scriptOf(entries, n, &EntryData::rewardScript);
    case 6:
        return scriptOf(entries, n, &EntryData::otherRewardScript);
    case 7:
        return scriptOf(items, n, &ItemData::resultScript);
    case 8:
        return scriptOf(trainings, n, &TrainingData::unlockScript);
    case 9:
        return scriptOf(sponsors, n, &SponsorData::unlockScript);
    case 10:
        return scriptOf(sponsors, n, &SponsorData::rewardScript);
    // The range test above leaves only block 11 for this case.
    default:
        return scriptOf(sponsors, n, &SponsorData::otherRewardScript);
    }
}

// Goes by content, so an event with the same steps as an item's script wins. executeStep writes
// values into stored steps, so a copy made before a run may no longer be found and gives -1.
int AppData::getScriptId(const Script* script)
{
    if (script == nullptr) {
        return -1;
    }
    const Script& s = *script;
    // The tables in this order; the first match wins.
    int id = findScript(events, s, {{&EventData::script, 0}});
    if (id == -1) {
        id = findScript(characters, s,
            {{&Character::unlockScript, 1000}, {&Character::list17, 2000}, {&Character::list19, 3000}});
    }
    if (id == -1) {
        id = findScript(entries, s,
            {{&EntryData::unlockScript, 4000}, {&EntryData::rewardScript, 5000},
                {&EntryData::otherRewardScript, 6000}});
    }
    if (id == -1) {
        id = findScript(items, s, {{&ItemData::resultScript, 7000}});
    }
    if (id == -1) {
        id = findScript(trainings, s, {{&TrainingData::unlockScript, 8000}});
    }
    if (id == -1) {
        id = findScript(sponsors, s,
            {{&SponsorData::unlockScript, 9000}, {&SponsorData::rewardScript, 10000},
                {&SponsorData::otherRewardScript, 11000}});
    }
    return id;
}
