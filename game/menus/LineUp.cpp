// The race line-up (20): on race day the player puts a car and a racer (a
// group with a driver) into each starting place, one place for a team of
// one group and two otherwise, looks at the course or withdraws. Starting
// writes the line-up the race takes (game ints 26 to 29) and closes with
// 1; a withdrawal runs the race without the team and closes with -1.
#include <string>
#include <vector>

#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/menus/RaceScreenParts.h"
#include "game/menus/RaceScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeCoursePages = 19;
constexpr int kModeRacerPicker = 51;
constexpr int kModeCarPicker = 52;
constexpr int kEventWithdrawn = 138;
constexpr int kEventWithdrawnBeforeLast = 139;
constexpr int kEventTwoCars = 257;
// A row of form.rows is one starting place: the car's slot, then the group's index, with -1 for
// empty. The same two numbers name the lines of a place under the cursor.
constexpr int kCar = 0;
constexpr int kGroup = 1;
// The road parameters follow one another from here, so surface 2 reads parameter 13.
constexpr int kOnRoad = 11;
constexpr int kDurability = 3;

using raceparts::recordAt;

// Returns a reference, so callers can also write the slot. It needs a game record, which is why
// setUpLineUp and updateLineUp check for one before anything else.
int& gameInt(AppData* app, int slot) {
    return app->gameRecord->ints.at(static_cast<size_t>(slot));
}

EntryData* raceEntry(AppData* app) {
    return raceparts::entryAt(app, gameInt(app, GameInt::RACE_ENTRY_INDEX));
}

// Null when there is no entry, so callers need one check for both cases.
CircuitData* raceCircuit(AppData* app) {
    EntryData* entry = raceEntry(app);
    return entry != nullptr ? entry->getCurrentCircuit() : nullptr;
}

// Garage slots can be empty, so a null car counts as unable to race.
bool canRace(const Car* car) {
    return car != nullptr && car->state != Car::UNDER_DEVELOPMENT;
}

int places(const SubForm& form) {
    return static_cast<int>(form.rows.size());
}

// (speed + acceleration + cornering) x condition / durability x the road
// parameter of the course / 100; a car without durability rates 0.
long long rating(Car* car, int surface) {
    const int durability = car->getParam(kDurability);
    if (durability <= 0) return 0;
    // The sum is made in long long and the divisions come after the multiplications, so little is
    // lost to rounding. Driving 150 at condition 80 of 100 gives 120, and a road parameter of 90
    // makes that 108.
    const long long driving = static_cast<long long>(car->getParam(0)) + car->getParam(1) + car->getParam(2);
    return driving * car->durability / durability * car->getParam(kOnRoad + surface) / 100;
}

// The same three skills are added up in the driving column of paintPlace; change both together.
int driving(Group* group) {
    return group->getSkill(0) + group->getSkill(2) + group->getSkill(4);
}

// The previous line-up's places whose driver still leads a group and whose
// car is still in the garage.
void takeOverPreviousLineUp(SubForm& form) {
    AppData* app = form.appData;
    // Counts the places filled so far and not the old ones, so if just the second old pair is
    // still valid it moves up to the first place.
    size_t next = 0;
    for (int s = 0; s < 2 && next < form.rows.size(); ++s) {
        const int driver = gameInt(app, GameInt::RACE_DRIVER1 + 2 * s);
        // The old line-up is kept as driver id and car serial, not as list positions, so both are
        // looked up again in the present lists.
        const int serial = gameInt(app, GameInt::RACE_CAR1_SERIAL + 2 * s);
        if (driver == -1 || serial == -1) continue;
        int group = -1;
        for (int g = 0; g < app->groups.length && group == -1; ++g)
            if (Group* found = app->groups.get(g); found != nullptr && found->getDriverId() == driver)
                group = g;
        int slot = -1;
        for (int j = 0; j < app->cars.length && slot == -1; ++j)
            if (Car* car = app->cars.get(j); canRace(car) && car->serial == serial) slot = j;
        // A pair is taken over whole or not at all; half a pair would leave a place that cannot
        // start.
        if (group == -1 || slot == -1) continue;
        form.rows[next++] = {slot, group};
    }
}

void chooseBestPair(SubForm& form) {
    AppData* app = form.appData;
    int group = -1;
    int best = 0;
    for (int g = 0; g < app->groups.length; ++g) {
        Group* candidate = app->groups.get(g);
        if (candidate == nullptr || candidate->getDriverId() == -1) continue;
        const int value = driving(candidate);
        // The first candidate is taken whatever its value, even 0, and on a tie the earlier group
        // stays. The car search below works the same way.
        if (group == -1 || value > best) {
            group = g;
            best = value;
        }
    }
    CircuitData* circuit = raceCircuit(app);
    // Without a course the cars are compared on surface 0.
    const int surface = circuit != nullptr ? circuit->surface : 0;
    int slot = -1;
    long long bestRating = 0;
    for (int j = 0; j < app->cars.length; ++j) {
        Car* car = app->cars.get(j);
        if (!canRace(car)) continue;
        const long long value = rating(car, surface);
        if (slot == -1 || value > bestRating) {
            slot = j;
            bestRating = value;
        }
    }
    // Fills the first place alone; a second one stays empty for the player. Either half is -1 when
    // no candidate was found.
    form.rows[0] = {slot, group};
}

// The cars or groups a place may take: not the other place's.
std::vector<int> candidates(SubForm& form, int place, int line) {
    AppData* app = form.appData;
    // With a single place there is nothing to exclude. The place's own present choice stays in the
    // list, so openPicker can put the cursor on it.
    const int other =
        places(form) == 2 ? form.rows[static_cast<size_t>(1 - place)][static_cast<size_t>(line)] : -1;
    std::vector<int> out;
    if (line == kCar) {
        for (int j = 0; j < app->cars.length; ++j)
            if (canRace(app->cars.get(j)) && (other == -1 || j != other)) out.push_back(j);
    } else {
        for (int g = 0; g < app->groups.length; ++g) {
            Group* group = app->groups.get(g);
            if (group != nullptr && group->getDriverId() != -1 && (other == -1 || g != other))
                out.push_back(g);
        }
    }
    return out;
}

int openPicker(SubForm& form, int place, int line) {
    std::vector<int> list = candidates(form, place, line);
    // An empty list is answered with a message, so a picker has at least one entry to choose from.
    if (list.empty())
        return form.openForm(SubForm::createMessageBox(
            String(line == kCar ? "出走可能なマシンがありません" : "ドライバーがいません")));
    auto* picker = new SubForm(line == kCar ? kModeCarPicker : kModeRacerPicker);
    // The picker opens on the present choice, or on its first entry when the place is empty. This
    // search must come before the list is moved into the picker.
    const int current = form.rows[static_cast<size_t>(place)][static_cast<size_t>(line)];
    picker->tab = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == current) picker->tab = static_cast<int>(i);
    picker->values = std::move(list);
    return form.openChild(picker);
}

int start(SubForm& form) {
    AppData* app = form.appData;
    bool carMissing = false;
    bool racerMissing = false;
    std::vector<std::vector<int>> pairs;
    for (const std::vector<int>& row : form.rows) {
        // Only complete pairs race. The two flags note half-filled places and serve to word the
        // message when no pair is complete: a car without a racer asks for the racer, while both
        // kinds, or neither, ask for both.
        if (row[kCar] == -1 && row[kGroup] != -1) carMissing = true;
        if (row[kCar] != -1 && row[kGroup] == -1) racerMissing = true;
        if (row[kCar] != -1 && row[kGroup] != -1) pairs.push_back(row);
    }
    if (pairs.empty()) {
        const char* text = carMissing && !racerMissing ? "出場するマシンが\n設定されていません"
                           : racerMissing && !carMissing ? "出場するレーサーが\n設定されていません"
                                                         : "出場するﾏｼﾝとﾚｰｻｰを\n設定してください";
        return form.openForm(SubForm::createMessageBox(String(text)));
    }
    // All four ints are cleared first, so that starting with one pair leaves no second racer
    // behind from earlier. The loop relies on these slots being consecutive.
    for (int slot = GameInt::RACER1_GROUP; slot <= GameInt::RACER2_CAR; ++slot)
        gameInt(app, slot) = -1;
    for (size_t i = 0; i < pairs.size() && i < 2; ++i) {
        // Group and car alternate, so the second pair is written two slots further on, to 28 and
        // 29.
        gameInt(app, GameInt::RACER1_GROUP + 2 * static_cast<int>(i)) = pairs[i][kGroup];
        gameInt(app, GameInt::RACER1_CAR + 2 * static_cast<int>(i)) = pairs[i][kCar];
    }
    // Of two pairs one is drawn at random to appear in the race day event; with one pair no random
    // number is drawn.
    const std::vector<int>& talking = pairs.size() > 1 && AppData::random(2) != 0 ? pairs[1] : pairs[0];
    app->runRaceDayEvent(raceEntry(app), raceCircuit(app), recordAt(app->cars, talking[kCar]),
                         recordAt(app->groups, talking[kGroup]));
    return form.close(1);
}

int withdraw(SubForm& form) {
    AppData* app = form.appData;
    EntryData* entry = raceEntry(app);
    CircuitData* circuit = raceCircuit(app);
    if (entry == nullptr) return form.close(-1);
    // True while another race of the entry follows. With three races, index 1 gives 2 < 3 and the
    // event for an earlier race; index 2 gives the other.
    const bool later = entry->raceIndex + 1 < static_cast<int>(entry->races.size());
    app->runEvent(later ? kEventWithdrawnBeforeLast : kEventWithdrawn,
                  circuit != nullptr ? MyFormBase::localize(circuit->name) : String(""), nullptr);
    // Runs after the event, whose text and choice were taken while raceIndex still meant the race
    // being given up.
    entry->simulateRace();
    return form.close(-1);
}

// A closed picker or confirmation: 1 when the update goes on, else what
// ended it.
int takeChild(SubForm& form, bool& goOn) {
    auto* child = dynamic_cast<SubForm*>(form.childForm);
    // The mode is read before the result is taken, because it decides what the answer means: a
    // list position in the game for a picker, a button for the confirmation.
    const int mode = child != nullptr ? child->mode : -1;
    const int answer = form.takeChildResult();
    // The cursor has not moved since the picker opened, so it still tells which place asked. On
    // the start row the division gives the number of places, which the bounds check below refuses.
    const size_t place = static_cast<size_t>(form.values.at(1) / 2);
    goOn = true;
    // An answer of -1 leaves the place as it was.
    if ((mode == kModeCarPicker || mode == kModeRacerPicker) && answer != -1 && place < form.rows.size()) {
        form.rows[place][static_cast<size_t>(mode == kModeCarPicker ? kCar : kGroup)] = answer;
    } else if (mode != kModeCarPicker && mode != kModeRacerPicker && answer == 0) {
        goOn = false;
        return withdraw(form);
    }
    return 1;
}

void moveCursor(SubForm& form) {
    Canvas* canvas = form.canvas;
    const int n = places(form);
    // Two lines per place and the start button: five rows for two places, three for one.
    const int rowCount = 2 * n + 1;
    // References into form.values, so the moves below are stored in the form at once.
    int& column = form.values.at(0);
    int& row = form.values.at(1);
    const int before = row;
    if (canvas->isKeyRepeat(KeyState::kUp)) {
        // Adding rowCount keeps the remainder from going negative: up from row 0 of five gives 4,
        // the start button.
        row = (row - 1 + rowCount) % rowCount;
    } else if (canvas->isKeyRepeat(KeyState::kDown)) {
        row = (row + 1) % rowCount;
    }
    const bool onStart = row >= 2 * n;
    if (row != before) {
        // Coming back from the start row resets the column to 0, so the cursor lands on the value
        // button and not on the remove button beside it.
        if (before < 2 * n && onStart) column = 1;
        if (before >= 2 * n && !onStart) column = 0;
    }
    // The start row has one button, so any sideways move there ends on column 0.
    const int k = onStart ? 1 : 2;
    if (canvas->isKeyRepeat(KeyState::kLeft)) {
        column = (column - 1 + k) % k;
    } else if (canvas->isKeyRepeat(KeyState::kRight)) {
        column = (column + 1) % k;
    }
}

} // namespace

void RaceScreens::setUpLineUp(SubForm& form) {
    AppData* app = form.appData;
    const int n = app->groups.length < 2 ? 1 : 2;
    form.rows.assign(static_cast<size_t>(n), {-1, -1});
    // The cursor begins on the start button, so a line-up that was filled in beforehand can be
    // confirmed at once.
    form.values = {1, 2 * n};
    // Without a game in hand there is nothing to line up.
    if (app->gameRecord == nullptr) return;
    takeOverPreviousLineUp(form);
    bool any = false;
    for (const std::vector<int>& row : form.rows)
        if (row[kCar] != -1 || row[kGroup] != -1) any = true;
    // The automatic choice steps in when nothing was taken over; a partly restored line-up is left
    // alone.
    if (!any) chooseBestPair(form);
}

int RaceScreens::updateLineUp(SubForm& form) {
    AppData* app = form.appData;
    if (app->gameRecord == nullptr) return form.close(-1);
    // The event waits until two cars can race. The update ends after running it, so no key is
    // handled in the same pass.
    if (!app->isEventDone(kEventTwoCars)) {
        int usable = 0;
        for (Car* car : app->cars.data)
            if (canRace(car)) ++usable;
        if (usable >= 2) {
            app->runEvent(kEventTwoCars, String(std::to_string(usable)), nullptr);
            return 1;
        }
    }
    // moveCursor and the code after it index both vectors without further checks, so an unprepared
    // form is closed here.
    if (form.values.size() < 2 || form.rows.empty()) return form.close(-1);
    if (form.childForm != nullptr) {
        bool goOn = true;
        // The child is dealt with before the cursor moves, as takeChild needs the old position. A
        // picker's answer lets the update run on; a confirmed withdrawal ends it.
        const int ended = takeChild(form, goOn);
        if (!goOn) return ended;
    }
    moveCursor(form);
    const int n = places(form);
    const int row = form.values[1];
    if (form.canvas->isKeyPressed(KeyState::kSelect)) {
        if (row >= 2 * n) return start(form);
        const int place = row / 2;
        const int line = row % 2;
        // Column 1 is the remove button, which empties the line without asking.
        if (form.values[0] == 1) {
            form.rows[static_cast<size_t>(place)][static_cast<size_t>(line)] = -1;
            return 1;
        }
        return openPicker(form, place, line);
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_CIRCUIT)) {
        EntryData* entry = raceEntry(app);
        if (entry == nullptr) return 1;
        auto* pages = new SubForm(kModeCoursePages);
        pages->targetIndex = entry->id;
        pages->subIndex = form.subIndex;
        pages->values = {entry->raceIndex};
        return form.openForm(pages);
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_WITHDRAW)) {
        CircuitData* circuit = raceCircuit(app);
        const String name = circuit != nullptr ? MyFormBase::localize(circuit->name) : String("");
        // The answer comes back through takeChild, where 0 carries out the withdrawal.
        return form.openChild(SubForm::createConfirmAt(
            MyFormBase::format(String("<0>への出場\nを棄権しますか"), name), SubForm::yesNoButtons, 1));
    }
    return 1;
}
