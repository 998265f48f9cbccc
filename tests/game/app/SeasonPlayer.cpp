#include "SeasonPlayer.h"

#include "SavedRecords.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>

#include "core/ByteArray.h"
#include "core/Property.h"
#include "core/RecordStore.h"
#include "core/SystemTime.h"
#include "core/Thread.h"
#include "engine/app/ExceptionText.h"
#include "engine/app/Main.h"
#include "engine/forms/FormManager.h"
#include "game/data/Character.h"
#include "game/data/EntryRecord.h"
#include "game/data/GameInt.h"
#include "game/data/Group.h"
#include "game/data/ItemData.h"
#include "game/data/PartsData.h"
#include "game/data/RaceRecord.h"
#include "game/data/SponsorData.h"
#include "game/menus/MenuLabels.h"
#include "game/menus/SubForm.h"
#include "game/race/view/RaceForm.h"
#include "game/screens/RoomForm.h"

namespace {

// Screen modes.
constexpr int kModeBox = 1;
constexpr int kModeRoomMenu = 2;
constexpr int kModeHeadquarters = 6;
constexpr int kModeWait = 13;
constexpr int kModeScoreSheet = 14;
constexpr int kModeWaitStyled = 15;
constexpr int kModeNewGame = 18;
constexpr int kModeLineUp = 20;
constexpr int kModeSponsorMenu = 26;
constexpr int kModeCandidates = 27;
constexpr int kModeResearch = 29;
constexpr int kModeDevelopment = 31;
constexpr int kModePartsChoice = 32;
constexpr int kModeSingleRaces = 39;
constexpr int kModeDozadDovus = 40;
constexpr int kModeStaffMenu = 45;
constexpr int kModeResearchGroup = 46;
constexpr int kModeDevelopmentGroup = 47;
constexpr int kModeHiringGroup = 49;
constexpr int kModeFittingGroup = 50;
constexpr int kModeGarage = 54;
constexpr int kModeHiringList = 60;
constexpr int kModeHiringPage = 61;
constexpr int kModeDismissal = 62;
constexpr int kModeRaceMenu = 63;
constexpr int kModeFitting = 67;
constexpr int kModeContract = 74;
constexpr int kModeRecordList = 80;

// The windows the game opens that select answers; every other screen the
// player did not open for a goal is left with back.
bool answeredBySelect(int mode) {
    switch (mode) {
    case 0:  // conversation
    case 1:  // message and confirmation boxes
    case 8:  // event scene
    case 11: // saving
    case 12: // news
    case 14: // score sheet
    case 16: // message box
    case 42: // level-up result
    case 53: // notice of something new
    case 65: // practice run
    case 66: // half-year sponsor payment
    case 68: // work results
    case 69:
    case 70: // level-up results
    case 71:
    case 72:
    case 75: // sponsor introduction
        return true;
    default:
        return false;
    }
}

// The room's soft key that opens its menu ("メニュー").
constexpr int kCaptionMenu = 7;
// The cost of a car body with a drive (-1: the body alone), as the
// development screen checks it.
constexpr int kCostParam = 14;
// Frames a goal may take before the player backs out of it.
constexpr int kGoalFrames = 1500;
// Frames the date may stand still, and one screen stay on top, outside a
// race day before the play counts as stuck.
constexpr int kStuckFrames = 20000;
constexpr int kWindowFrames = 3000;

} // namespace

void SeasonPlayer::SetUp() {
    TitleFixture::SetUp();
    // Every week writes the game's automatic save: on memory where the
    // machine has it.
    if (std::filesystem::is_directory("/dev/shm")) {
        char pattern[] = "/dev/shm/pitwall-season-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            std::filesystem::remove_all(saveFolder);
            saveFolder = pattern;
            useSaveFolder();
        }
    }
    setClock([this] { return clock.currentTimeMillis(); });
    Thread::setStepHook([this] { clock.onSchedulerStep(); });
}

void SeasonPlayer::TearDown() {
    FormManager::setPainting(FormManager::Painting::kEveryFrame);
    Thread::setStepHook({});
    TitleFixture::TearDown();
}

int SeasonPlayer::stamp() {
    const std::vector<int>& ints = data()->gameRecord->ints;
    return stampOf(ints.at(GameInt::YEAR), ints.at(GameInt::MONTH), ints.at(GameInt::WEEK));
}

long long SeasonPlayer::money() {
    return data()->gameRecord->longs.at(AppData::MONEY);
}

void SeasonPlayer::fault(const std::string& what) {
    const std::string date = data()->gameRecord != nullptr ? std::to_string(stamp()) : std::string("-");
    faults.push_back("week " + std::to_string(weeks) + " (" + date + "): " + what);
}

void SeasonPlayer::startNewGame(int seed) {
    startAtTitle();
    // From here on nothing is painted.
    FormManager::setPainting(FormManager::Painting::kNone);
    AppData::seedRandom(seed);
    for (int i = 0; i < 2000 && data()->gameRecord == nullptr && !stopped; ++i)
        playFrame();
    for (int i = 0; i < 2000 && top() != roomForm() && !stopped; ++i)
        playFrame();
    if (data()->gameRecord == nullptr || top() != roomForm()) {
        fault("no new game from the title");
        stopped = true;
        return;
    }
    // The boot's lines are the start's own.
    consoleSeen = consoleLines.size();
    lastYearBalance = data()->ledgerBalance(1);
    booked = lastYearBalance;
    startMoney = money() - booked;
    lastYear = data()->gameRecord->ints.at(GameInt::YEAR);
}

void SeasonPlayer::playFrame() {
    if (const int key = chooseKey()) canvas()->tapKey(key);
    clock.beginFrame(frameIndex++);
    ++framesRun;
    try {
        Main::getInstance()->mainLoop();
    } catch (...) {
        fault("the frame failed: " + exceptionText(std::current_exception()));
        stopped = true;
    }
    if (onFrame) onFrame();
    if (data()->gameRecord == nullptr) return;
    // The money moves with the year's ledger, which starts again in the
    // frame the year changes: what it holds then is what that frame booked
    // since, and what it held before is kept here.
    const long long balance = data()->ledgerBalance(1);
    const int year = data()->gameRecord->ints.at(GameInt::YEAR);
    booked += year != lastYear ? balance : balance - lastYearBalance;
    if (year != lastYear) yearToCheck = lastYear;
    lastYear = year;
    lastYearBalance = balance;
}

int SeasonPlayer::press(int key) {
    return frameIndex % 2 == 0 ? key : 0;
}

int SeasonPlayer::softKey(int caption) {
    const String& text = *AppData::softKeyCaptions.slots.at(static_cast<size_t>(caption));
    if (canvas()->getSoftLabel1().text == text.text) return KeyState::kSoftKey1;
    if (canvas()->getSoftLabel2().text == text.text) return KeyState::kSoftKey2;
    return 0;
}

int SeasonPlayer::backKey(SubForm& window) {
    if (const int key = softKey(SubForm::CAPTION_BACK)) return press(key);
    // The room menu and the menus over it close with the left arrow.
    if (window.isModeFlagSet()) return press(KeyState::kLeft);
    return 0;
}

int SeasonPlayer::across(int now, int wanted, int count) {
    if (now == wanted || count < 1) return 0;
    return (wanted - now + count) % count <= count / 2 ? KeyState::kRight : KeyState::kLeft;
}

int SeasonPlayer::upDown(int now, int wanted) {
    return now < wanted ? KeyState::kDown : now > wanted ? KeyState::kUp : 0;
}

int SeasonPlayer::menuKey(SubForm& menu, int label) {
    for (size_t i = 0; i < menu.menuItems.size(); ++i) {
        if (menu.menuItems[i].at(0) != label) continue;
        const int row = static_cast<int>(i);
        return press(row == menu.cursor ? KeyState::kSelect : upDown(menu.cursor, row));
    }
    return backKey(menu);
}

int SeasonPlayer::rowKey(SubForm& list, int value) {
    const auto at = std::find(list.values.begin(), list.values.end(), value);
    if (at == list.values.end()) return backKey(list);
    const int row = static_cast<int>(at - list.values.begin());
    return press(row != list.cursor ? upDown(list.cursor, row) : KeyState::kSelect);
}

int SeasonPlayer::pageKey(SubForm& window, const std::vector<int>& values, int value, int page) {
    const auto at = std::find(values.begin(), values.end(), value);
    if (at == values.end()) return backKey(window);
    const int key = across(page, static_cast<int>(at - values.begin()), static_cast<int>(values.size()));
    return press(key != 0 ? key : KeyState::kSelect);
}

int SeasonPlayer::chooseKey() {
    FormBase* current = top();
    if (current != lastTop) {
        lastTop = current;
        sameTopFrames = 0;
    }
    if (current == nullptr) return 0;
    if (dynamic_cast<TitleForm*>(current) != nullptr) return press(KeyState::kSelect);
    if (auto* window = dynamic_cast<SubForm*>(current)) {
        if (++sameTopFrames == kWindowFrames) fault("mode " + std::to_string(window->mode) + " does not close");
        return keyForWindow(*window);
    }
    if (auto* room = dynamic_cast<RoomForm*>(current)) return keyForRoom(*room);
    if (auto* race = dynamic_cast<RaceForm*>(current)) return keyForRace(*race);
    return 0;
}

// ----- The room and its goals.

int SeasonPlayer::keyForRoom(RoomForm& room) {
    // The race-day panel waits for select, the championship panel for back.
    if (room.state == 2) return press(KeyState::kSelect);
    if (room.state == 1) return press(softKey(SubForm::CAPTION_BACK));
    if (room.state != 0) return 0;
    if (goal != kNoGoal) {
        // The goal's screens are closed again; a menu that did not open yet
        // is asked for again.
        if (goalOpened || ++goalFrames > 20) {
            if (deedCount(goal) != deedsBefore) ++done[goal - 1];
            triedOn[goal] = stamp() + 1;
            goal = kNoGoal;
        } else {
            return press(softKey(kCaptionMenu));
        }
    }
    for (int g = kEnterRace; g < kGoalCount; ++g) {
        const Goal candidate = static_cast<Goal>(g);
        if (triedOn[g] == stamp() + 1) continue;
        if (!wanted(candidate)) continue;
        goal = candidate;
        goalOpened = false;
        goalFrames = 0;
        deedsBefore = deedCount(goal);
        return press(softKey(kCaptionMenu));
    }
    return 0;
}

long long SeasonPlayer::deedCount(Goal g) {
    AppData* app = data();
    long long n = 0;
    switch (g) {
    case kEnterRace:
        for (EntryData* entry : app->entries.data)
            if (entry != nullptr) n += entry->entryCount;
        return n;
    case kDevelopCar:
        return app->gameRecord->ints.at(GameInt::NEXT_CAR_SERIAL);
    case kHire:
        for (Character* p : app->characters.data)
            if (p != nullptr && p->team == 0) ++n;
        return n * 1000 + (target >= 0 && app->characters.get(target)->team == 0 ? 1 : 0);
    case kSponsor:
        return app->contractedSponsors.size();
    case kResearch:
        for (ItemData* item : app->items.data)
            if (item != nullptr && item->kind == 1 && item->state != ItemData::RESEARCHABLE) ++n;
        return n;
    case kFitPart:
        for (Car* car : app->cars.data)
            for (const std::vector<int>& slot : car != nullptr ? car->parts : std::vector<std::vector<int>>{})
                if (!slot.empty() && slot[0] != -1) ++n;
        return n;
    default:
        return 0;
    }
}

bool SeasonPlayer::wanted(Goal g) {
    AppData* app = data();
    const int flags = app->gameRecord->ints.at(GameInt::STORY_FLAGS);
    switch (g) {
    case kEnterRace: {
        bool raceable = false;
        for (Car* car : app->cars.data)
            if (car != nullptr && car->state != Car::UNDER_DEVELOPMENT) raceable = true;
        if (!raceable) return false;
        series = false;
        target = -1;
        if (app->gameRecord->ints.at(GameInt::SINGLE_ENTRY_ID) == -1) target = chooseEntry(false);
        if (target == -1 && (flags & MenuLabels::kDozadDovuOpen) != 0 &&
            app->gameRecord->ints.at(GameInt::DOZAD_DOVU_ENTRY_ID) == -1) {
            series = true;
            target = chooseEntry(true);
        }
        return target != -1;
    }
    case kDevelopCar:
        target = chooseBody(target2);
        return target != -1 && freeGroup() != -1;
    case kHire:
        return chooseHire(target2) != nullptr;
    case kSponsor: {
        if ((flags & MenuLabels::kSponsorsOpen) == 0) return false;
        if (app->contractedSponsors.size() >= app->gameRecord->ints.at(GameInt::SPONSOR_LIMIT)) return false;
        for (SponsorData* s : app->sponsors.data)
            if (s != nullptr && s->isAvailable() && s->state == 1) return true;
        return false;
    }
    case kResearch:
        if ((flags & MenuLabels::kResearchOpen) == 0) return false;
        target = chooseResearch();
        return target != -1 && freeGroup() != -1;
    case kFitPart:
        target = chooseFitting(target2, target3);
        return target != -1 && freeGroup() != -1;
    default:
        return false;
    }
}

int SeasonPlayer::chooseEntry(bool ofSeries) {
    // The open entry entered the fewest times, the first of them in the
    // table: over the seasons every entry gets its turn.
    int best = -1;
    for (EntryData* entry : data()->entries.data) {
        if (entry == nullptr || entry->state != 1 || entry->coolDown != 0) continue;
        if ((entry->kind == EntryData::SERIES) != ofSeries) continue;
        if (best == -1 || entry->entryCount < data()->entries.get(best)->entryCount) best = entry->id;
    }
    return best;
}

int SeasonPlayer::freeGroup() {
    AppData* app = data();
    for (int g = 0; g < app->groups.length; ++g) {
        Group* group = app->groups.get(g);
        if (group != nullptr && group->getMemberCount() > 0 && !group->isBusy()) return g;
    }
    return -1;
}

int SeasonPlayer::chooseBody(int& drive) {
    AppData* app = data();
    bool emptyPlace = false;
    for (int slot = 0; slot < app->cars.length && slot < app->getGarageCapacity(); ++slot)
        if (app->cars.get(slot) == nullptr) emptyPlace = true;
    if (!emptyPlace) return -1;
    // The dearest body the money pays for, with its first drive.
    int best = -1;
    int bestCost = -1;
    drive = -1;
    for (int d = 0; d < app->drives.length && drive == -1; ++d)
        if (app->drives.get(d) != nullptr && app->drives.get(d)->state == 1) drive = d;
    if (drive == -1) return -1;
    for (int b = 0; b < app->carBodies.length; ++b) {
        CarData* body = app->carBodies.get(b);
        if (body == nullptr || body->state != 1) continue;
        const int cost = body->getParam(drive, kCostParam);
        if (cost <= money() && body->getParam(-1, kCostParam) <= money() && cost > bestCost) {
            best = b;
            bestCost = cost;
        }
    }
    return best;
}

Character* SeasonPlayer::chooseHire(int& group) {
    AppData* app = data();
    const bool mechanicsOpen =
        (app->gameRecord->ints.at(GameInt::STORY_FLAGS) & MenuLabels::kMechanicsOpen) != 0;
    // The first group with an empty driver's seat, else with room for a
    // mechanic.
    bool driver = false;
    group = -1;
    for (int g = 0; g < app->groups.length && group == -1; ++g) {
        Group* candidate = app->groups.get(g);
        if (candidate != nullptr && candidate->getDriverId() == -1) {
            group = g;
            driver = true;
        }
    }
    for (int g = 0; g < app->groups.length && group == -1 && mechanicsOpen; ++g) {
        Group* candidate = app->groups.get(g);
        if (candidate != nullptr && candidate->members.size() < app->getGarageCapacity()) group = g;
    }
    if (group == -1) return nullptr;
    // The cheapest applicant of the kind the seat wants.
    Character* chosen = nullptr;
    for (Character* p : app->characters.data) {
        if (p == nullptr || p->state == 0 || p->team != -1 || !p->isApplicant()) continue;
        if (p->hasFlag(Character::FLAG_DRIVER) != driver) continue;
        if (!driver && !p->hasFlag(Character::FLAG_MECHANIC)) continue;
        if (p->fee > money()) continue;
        if (chosen == nullptr || p->fee < chosen->fee) chosen = p;
    }
    target = chosen != nullptr ? chosen->id : -1;
    return chosen;
}

int SeasonPlayer::chooseResearch() {
    AppData* app = data();
    const int points = app->gameRecord->ints.at(GameInt::RESEARCH_DATA);
    for (ItemData* item : app->items.data)
        if (item != nullptr && item->kind == 1 && item->state == ItemData::RESEARCHABLE &&
            (item->costLeft < 1 || item->costLeft <= points))
            return item->id;
    return -1;
}

int SeasonPlayer::chooseFitting(int& slot, int& part) {
    AppData* app = data();
    for (int c = 0; c < app->cars.length; ++c) {
        Car* car = app->cars.get(c);
        if (car == nullptr || car->state != Car::READY) continue;
        slot = -1;
        for (size_t s = 0; s < car->parts.size() && slot == -1; ++s)
            if (car->parts[s].empty() || car->parts[s][0] == -1) slot = static_cast<int>(s);
        if (slot == -1) continue;
        for (PartsData* p : app->parts.data) {
            if (p == nullptr || p->state != PartsData::STATE_OWNED || p->price > money()) continue;
            bool fitted = false;
            for (const std::vector<int>& s : car->parts)
                if (!s.empty() && s[0] == p->id) fitted = true;
            if (fitted) continue;
            part = p->id;
            return c;
        }
    }
    return -1;
}

// ----- The windows.

int SeasonPlayer::keyForWindow(SubForm& window) {
    const int mode = window.mode;
    if (mode == kModeWait || mode == kModeWaitStyled) return 0;
    if (mode == kModeNewGame) {
        // Down to the start row, then select.
        return press(window.cursor != 2 ? KeyState::kDown : KeyState::kSelect);
    }
    if (goal != kNoGoal) {
        goalOpened = true;
        if (++goalFrames > kGoalFrames) {
            // Stuck in the goal's screens: out of them.
            if (answeredBySelect(mode)) return press(KeyState::kSelect);
            return backKey(window);
        }
        if (const int key = keyForGoal(window)) return key;
    }
    if (mode == kModeBox) return keyForBox(window);
    if (mode == kModeContract) return keyForContract(window);
    if (mode == kModeLineUp) return keyForLineUp(window);
    if (mode == kModeRecordList) return backKey(window);
    if (mode == kModeScoreSheet && window.tab == 1 && window.amounts.size() == window.amounts2.size() &&
        window.amounts2 == window.amounts) {
        // The last page counted up: the sheet as it ends the game.
        scoreSheet = window.amounts;
    }
    if (answeredBySelect(mode)) return press(KeyState::kSelect);
    return backKey(window);
}

int SeasonPlayer::keyForBox(SubForm& box) {
    // A question of the player's own (a dismissal to make room, a contract
    // released) is answered "はい"; every other box as select answers it.
    const int count = forms()->getFormCount();
    auto* opener = count > 1 ? dynamic_cast<SubForm*>(forms()->getForm(count - 2)) : nullptr;
    const bool yes = opener != nullptr && (opener->mode == kModeContract ||
                                           (opener->mode == kModeDismissal && goal == kHire));
    if (yes && box.choices.size() > 1) return press(box.cursor != 0 ? KeyState::kLeft : KeyState::kSelect);
    return press(KeyState::kSelect);
}

int SeasonPlayer::keyForContract(SubForm& window) {
    // Renewed when the money pays its fee, else released.
    Character* person = window.target.get();
    if (person == nullptr && !window.values.empty()) person = data()->characters.get(window.values[0]);
    const bool renew = person != nullptr && person->getRenewalFee() <= money();
    const int wantedCursor = renew ? 0 : 1;
    if (window.cursor != wantedCursor) return press(KeyState::kRight);
    if (renew && &window != answeredContract) {
        answeredContract = &window;
        ++done[kRenewed];
    }
    return press(KeyState::kSelect);
}

int SeasonPlayer::keyForLineUp(SubForm& window) {
    // The line-up the game proposes starts.
    (void)window;
    return press(KeyState::kSelect);
}

int SeasonPlayer::keyForGoal(SubForm& window) {
    AppData* app = data();
    switch (window.mode) {
    case kModeRoomMenu: {
        static const int labels[kGoalCount] = {-1,
                                               MenuLabels::kRace,
                                               MenuLabels::kGarage,
                                               MenuLabels::kStaff,
                                               MenuLabels::kHeadquarters,
                                               MenuLabels::kResearch,
                                               MenuLabels::kGarage};
        return menuKey(window, labels[goal]);
    }
    case kModeRaceMenu:
        return goal == kEnterRace ? menuKey(window, series ? MenuLabels::kDozadDovu : MenuLabels::kSingleRace) : 0;
    case kModeStaffMenu:
        return goal == kHire ? menuKey(window, MenuLabels::kHire) : 0;
    case kModeHeadquarters:
        return goal == kSponsor ? menuKey(window, MenuLabels::kSponsors) : 0;
    case kModeSingleRaces:
    case kModeDozadDovus: {
        if (goal != kEnterRace || window.childForm != nullptr) return 0;
        return pageKey(window, window.values, target, window.tab);
    }
    case kModeGarage: {
        if (goal != kDevelopCar && goal != kFitPart) return 0;
        const int slots = static_cast<int>(window.values.size());
        int page = -1;
        for (int i = 0; i < slots && page == -1; ++i) {
            Car* car = app->cars.get(window.values[static_cast<size_t>(i)]);
            if (goal == kDevelopCar ? car == nullptr : window.values[static_cast<size_t>(i)] == target) page = i;
        }
        if (page == -1 || window.childForm != nullptr) return backKey(window);
        if (page != window.tab) return press(across(window.tab, page, slots));
        if (goal == kFitPart && window.cursor != 0) return press(KeyState::kUp);
        return press(KeyState::kSelect);
    }
    case kModeDevelopment: {
        if (goal != kDevelopCar) return 0;
        // The body's page, then the drive's.
        if (window.state == 1) return pageKey(window, window.values, target, window.tabCursors.at(0));
        if (window.state == 3 && window.childForm == nullptr)
            return pageKey(window, window.values2, target2, window.tabCursors.at(1));
        return 0;
    }
    case kModeDevelopmentGroup:
    case kModeResearchGroup:
    case kModeFittingGroup: {
        const int g = freeGroup();
        if (g == -1) return backKey(window);
        const int key = across(window.tab, g, app->groups.length);
        return press(key != 0 ? key : KeyState::kSelect);
    }
    case kModeHiringList: {
        if (goal != kHire || window.childForm != nullptr) return 0;
        return rowKey(window, target);
    }
    case kModeHiringPage: {
        if (goal != kHire || window.childForm != nullptr) return 0;
        return pageKey(window, window.values, target, window.tab);
    }
    case kModeHiringGroup: {
        if (goal != kHire) return 0;
        const int key = across(window.tab, target2, app->groups.length);
        return press(key != 0 ? key : KeyState::kSelect);
    }
    case kModeDismissal:
        // The game asks who makes room: the first one offered.
        return goal == kHire && window.childForm == nullptr ? press(KeyState::kSelect) : 0;
    case kModeSponsorMenu:
        if (goal != kSponsor) return 0;
        if (window.childForm != nullptr) return 0;
        return press(window.cursor != 1 ? KeyState::kDown : KeyState::kSelect);
    case kModeCandidates:
        if (goal != kSponsor || window.childForm != nullptr) return 0;
        return press(KeyState::kSelect);
    case kModeResearch: {
        if (goal != kResearch || window.childForm != nullptr) return 0;
        return rowKey(window, target);
    }
    case kModeFitting: {
        if (goal != kFitPart || window.childForm != nullptr) return 0;
        const int slots = static_cast<int>(window.rows.size());
        // The slot gets its part, then the fit row pays.
        const bool chosen = target2 < slots && window.rows[static_cast<size_t>(target2)].at(0) == target3;
        const int row = chosen ? slots + 1 : target2;
        return press(row != window.cursor ? upDown(window.cursor, row) : KeyState::kSelect);
    }
    case kModePartsChoice: {
        if (goal != kFitPart) return 0;
        return press(KeyState::kSelect);
    }
    default:
        return 0;
    }
}

// ----- The race day.

int SeasonPlayer::keyForRace(RaceForm& race) {
    // The race runs by itself; every other state waits for select.
    if (race.state == RaceForm::RACING || race.state == RaceForm::START) return 0;
    return press(KeyState::kSelect);
}

// ----- Weeks and checks.

bool SeasonPlayer::playWeek() {
    if (stopped || ended) return false;
    const int week = stamp();
    idleFrames = 0;
    while (!stopped && stamp() == week) {
        FormBase* race = form<FormBase>(data()->raceForm);
        const bool raceBefore = forms()->indexOf(race) >= 0;
        playFrame();
        const bool raceNow = forms()->indexOf(race) >= 0;
        if (raceBefore && !raceNow) ++raceDays;
        if (yearToCheck != -1 && top() == roomForm() && form<RoomForm>(data()->roomForm)->state == 0 &&
            goal == kNoGoal) {
            checkYear(yearToCheck);
            if (onYearEnd) onYearEnd(yearToCheck);
            yearToCheck = -1;
        }
        if (data()->gameRecord->ints.at(GameInt::GAME_CLEARED) != 0) {
            ended = true;
            break;
        }
        if (raceNow || ++idleFrames < kStuckFrames) continue;
        auto* window = dynamic_cast<SubForm*>(top());
        fault("the date stands still under " +
              (window != nullptr ? "mode " + std::to_string(window->mode) : std::string("a form")));
        stopped = true;
    }
    ++weeks;
    checkWeek();
    return !stopped && !ended;
}

void SeasonPlayer::playUntil(int until) {
    while (stamp() < until && playWeek()) {
    }
}

void SeasonPlayer::checkWeek() {
    if (money() != startMoney + booked)
        fault("money " + std::to_string(money()) + ", the start's " + std::to_string(startMoney) +
              " and the ledgers' " + std::to_string(booked));
    for (; consoleSeen < consoleLines.size(); ++consoleSeen)
        fault("console: " + consoleLines[consoleSeen]);
    checkStandings();
    try {
        data()->checkLoadedGame();
    } catch (...) {
        fault("the load checks refuse the live game: " + exceptionText(std::current_exception()));
    }
}

void SeasonPlayer::checkStandings() {
    for (EntryData* entry : data()->entries.data) {
        if (entry == nullptr || entry->standings == nullptr) continue;
        EntryRecord& record = *entry->standings;
        for (const std::vector<int>& row : record.teamRows) {
            int points = 0;
            for (int r = 0; r < record.racesRun; ++r) {
                RaceRecord* race = record.get(r);
                if (race == nullptr) continue;
                if (const std::vector<int>* teamRow = race->getTeamRow(row.at(0))) points += teamRow->at(1);
            }
            if (points != row.at(1))
                fault("entry " + std::to_string(entry->id) + ": team " + std::to_string(row.at(0)) + " stands at " +
                      std::to_string(row.at(1)) + " points, its races add up to " + std::to_string(points));
        }
    }
}

void SeasonPlayer::checkYear(int year) {
    // The game as saved, loaded back over the running one (which plays on
    // from there, as a game continued from the title does), saved again.
    AppData* app = data();
    ++yearsChecked;
    try {
        app->saveGame(false);
        const std::vector<char> saved = stored("SAVE_" + std::to_string(1 + app->currentSlot));
        app->loadGame(app->currentSlot, false);
        app->saveGame(false);
        const std::vector<char> again = stored("SAVE_" + std::to_string(1 + app->currentSlot));
        if (again != saved)
            fault("the save of year " + std::to_string(year) + " loads back to another save:\n" +
                  savedrecords::differences(saved, again));
    } catch (...) {
        fault("the save of year " + std::to_string(year) + " does not load back: " +
              exceptionText(std::current_exception()));
        stopped = true;
    }
}

void SeasonPlayer::finish() {
    if (!ended) {
        fault("the ending did not come");
        return;
    }
    // The ending's windows, the score sheet and the carry-over list, up to
    // the room of the finished game.
    for (int i = 0; i < kStuckFrames && !stopped; ++i) {
        playFrame();
        if (scoreSheet.empty() || top() != roomForm()) continue;
        if (form<RoomForm>(data()->roomForm)->state == 0) break;
    }
    for (; consoleSeen < consoleLines.size(); ++consoleSeen)
        fault("console: " + consoleLines[consoleSeen]);
    if (scoreSheet.size() != 11) {
        fault("the score sheet did not show");
        return;
    }
    // Its subtotal adds up the first four rows, its total the subtotal and
    // the next five.
    long long subtotal = 0;
    long long total = 0;
    for (size_t r = 0; r < 4; ++r)
        subtotal += scoreSheet[r];
    for (size_t r = 5; r < 10; ++r)
        total += scoreSheet[r];
    if (scoreSheet[4] != subtotal) fault("the score sheet's subtotal " + std::to_string(scoreSheet[4]) +
                                         " is not its rows' " + std::to_string(subtotal));
    if (scoreSheet[10] != subtotal + total)
        fault("the score sheet's total " + std::to_string(scoreSheet[10]) + " is not its rows' " +
              std::to_string(subtotal + total));
    // The settings as stored: the best score and the carry-over records.
    Property settings;
    try {
        settings.load(RecordStore::loadRecord(0, 0));
    } catch (...) {
        fault("the settings do not read back: " + exceptionText(std::current_exception()));
        return;
    }
    if (settings.longs.at(0) != scoreSheet[10])
        fault("the best score stored is " + std::to_string(settings.longs.at(0)) + ", the game's " +
              std::to_string(scoreSheet[10]));
    if (settings.ints.at(RoomForm::SETTINGS_CLEARED) != 1) fault("the settings do not hold the ending");
    if (settings.byteArrays.at(1).empty()) fault("no carry-over records stored");
}
