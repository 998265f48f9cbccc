#include "SeasonPlayer.h"

#include "SavedRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>

#include "core/ByteArray.h"
#include "core/Property.h"
#include "core/RecordStore.h"
#include "core/SystemTime.h"
#include "core/Thread.h"
#include "engine/app/ExceptionText.h"
#include "engine/app/Main.h"
#include "engine/forms/FormManager.h"
#include "engine/forms/TouchValueAccessor.h"
#include "engine/surfaces/GamePad.h"
#include "engine/surfaces/GameView.h"
#include "game/data/Car.h"
#include "game/data/CarData.h"
#include "game/data/Character.h"
#include "game/data/CircuitData.h"
#include "game/data/EntryRecord.h"
#include "game/data/GameInt.h"
#include "game/data/Group.h"
#include "game/data/ItemData.h"
#include "game/data/PartsData.h"
#include "game/data/RaceRecord.h"
#include "game/data/SponsorData.h"
#include "game/menus/CarScreens.h"
#include "game/menus/MenuLabels.h"
#include "game/menus/SubForm.h"
#include "game/race/RaceDay.h"
#include "game/race/view/RaceForm.h"
#include "game/screens/RoomForm.h"

namespace {

// Screen modes.
constexpr int kModeBox = 1;
constexpr int kModeRoomMenu = 2;
constexpr int kModeSystemMenu = 4;
constexpr int kModeImprovementMenu = 7;
constexpr int kModeSlotMenu = 17;
constexpr int kModeHeadquarters = 6;
constexpr int kModeSave = 11;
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
constexpr int kModePartImprovements = 35;
constexpr int kModePartPage = 36;
constexpr int kModeBodyImprovements = 37;
constexpr int kModeBodyPage = 38;
constexpr int kModeImprovementGroup = 48;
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
constexpr int kModeDismantling = 73;
constexpr int kModeContract = 74;
constexpr int kModePainting = 76;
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

// The room's soft keys that open its menu ("メニュー") and save.
constexpr int kCaptionMenu = 7;
constexpr int kCaptionSave = 6;
// The garage's actions (its cursor) and the progress flag and body flag of
// painting.
constexpr int kGarageSell = 1;
constexpr int kGarageDismantle = 2;
constexpr int kGaragePaint = 3;
constexpr int kPaintingOpen = 0x20;
constexpr int kPaintable = 8;
// The cost of a car body with a drive (-1: the body alone), as the
// development screen checks it.
constexpr int kCostParam = 14;
// A car below this share of its durability is worn: it is repaired before
// the groups take new work.
constexpr int kDurability = 3;
constexpr int kWornPercent = 35;
// Frames a goal may take before the player backs out of it.
constexpr int kGoalFrames = 1500;
// Frames the date may stand still, and one screen stay on top, outside a
// race day before the play counts as stuck.
constexpr int kStuckFrames = 20000;
constexpr int kWindowFrames = 3000;
// Frames a finger rests after a tap, as the screen answers it.
constexpr int kSettleFrames = 2;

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
    // Over the title, between a game left and the game loaded: the last date.
    if (data()->gameRecord == nullptr) return lastStamp;
    const std::vector<int>& ints = data()->gameRecord->ints;
    lastStamp = stampOf(ints.at(GameInt::YEAR), ints.at(GameInt::MONTH), ints.at(GameInt::WEEK));
    return lastStamp;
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
    for (EntryData* entry : data()->entries.data)
        if (entry != nullptr) balance.firstPrizes.emplace_back(entry->id, entry->getPrize(0));
    balanceYear();
}

void SeasonPlayer::playFrame() {
    if (settleFrames > 0) {
        // After a tap the finger rests while the screen answers, and the
        // last of these frames is painted for the next look.
        paintNext = --settleFrames == 0;
        runFrame();
        return;
    }
    aimKey = 0;
    const int key = chooseKey();
    if (key != 0 && !(byTouch && tapFor(key))) canvas()->tapKey(key);
    runFrame();
}

void SeasonPlayer::runFrame() {
    const bool painted = paintNext;
    if (painted) FormManager::setPainting(FormManager::Painting::kEveryFrame);
    paintNext = false;
    clock.beginFrame(frameIndex++);
    ++framesRun;
    try {
        Main::getInstance()->mainLoop();
    } catch (...) {
        fault("the frame failed: " + exceptionText(std::current_exception()));
        stopped = true;
    }
    if (painted) {
        FormManager::setPainting(FormManager::Painting::kNone);
        paintedFrame = frameIndex;
        paintedTop = top();
    }
    if (onFrame) onFrame();
    if (data()->gameRecord == nullptr) return;
    // The money moves with the year's ledger, which starts again in the
    // frame the year changes: what it holds then is what that frame booked
    // since, and what it held before is kept here.
    const long long balance = data()->ledgerBalance(1);
    const int year = data()->gameRecord->ints.at(GameInt::YEAR);
    booked += year != lastYear ? balance : balance - lastYearBalance;
    if (year != lastYear) {
        yearToCheck = lastYear;
        for (SeasonBalance::Year& y : this->balance.years)
            if (y.year == lastYear) y.ledger = lastLedger;
    }
    lastYear = year;
    lastYearBalance = balance;
    if (data()->ledger.size() > 1) lastLedger = data()->ledger[1];
    watchBalance();
}

// ----- By touch.

namespace {

// The value key that a button of id 0 sets to its sub as a finger enters it.
constexpr int kLineKey = 0x30000;

// The value key in a packed button value's high half.
int valueKeyOf(int sub) {
    return sub & static_cast<int>(0xffff0000);
}

// The signed value in a packed button value's low half.
int packedValue(int sub) {
    return static_cast<int16_t>(sub & 0xffff);
}

// The ids whose release (or click) applies their packed value and selects.
bool selects(const TouchComponent& area) {
    switch (area.id) {
    case 2:
    case 3:
    case 8:
    case 9:
    case 10:
    case 11:
        return (area.sub >> 16) != 0;
    default:
        return false;
    }
}

// The key mask a button of the game view taps, 0 for none: ids 1 and 18 by
// their key code, 4 to 7, 20 and 21 by a sub that is a key code (0 select).
int keyOfButton(const TouchComponent& area) {
    switch (area.id) {
    case 1:
    case 18:
        return area.sub >= 0 && area.sub < 31 ? 1 << area.sub : 0;
    case 4:
    case 5:
    case 6:
    case 7:
    case 20:
    case 21:
        if ((area.sub >> 16) != 0 || area.sub >= 31) return 0;
        return 1 << (area.sub == 0 ? 20 : area.sub);
    default:
        return 0;
    }
}

std::string keyName(int key) {
    switch (key) {
    case KeyState::kLeft:
        return "left";
    case KeyState::kRight:
        return "right";
    case KeyState::kUp:
        return "up";
    case KeyState::kDown:
        return "down";
    case KeyState::kSelect:
        return "select";
    case KeyState::kSoftKey1:
        return "soft key 1";
    case KeyState::kSoftKey2:
        return "soft key 2";
    default:
        return "key " + std::to_string(key);
    }
}

} // namespace

bool SeasonPlayer::tapFor(int key) {
    // The areas are those of the frame painted last, with the same form on
    // top: else this frame is painted to show them, and the player looks
    // again in the next.
    if (paintedFrame != frameIndex || paintedTop != top()) {
        paintNext = true;
        return true;
    }
    SurfaceBase* surface = nullptr;
    const TouchComponent* area = areaFor(key, surface);
    // A page still counting that takes no finger yet: the finger waits (a
    // window that never takes one does not close, which is a fault).
    if (area == nullptr && key == KeyState::kSelect && GameView::getInstance()->getComponentCount() == 0)
        return true;
    if (area == nullptr) {
        std::string where = "a form";
        if (auto* window = dynamic_cast<SubForm*>(top())) where = "mode " + std::to_string(window->mode);
        if (auto* room = dynamic_cast<RoomForm*>(top())) where = "the room in state " + std::to_string(room->state);
        if (auto* race = dynamic_cast<RaceForm*>(top())) where = "the race in state " + std::to_string(race->state);
        if (dynamic_cast<TitleForm*>(top()) != nullptr) where = "the title";
        touchActionsMissing.push_back(where + ": " + keyName(key) +
                                      (aimKey != 0 ? " toward " + std::to_string(aimKey >> 16) + ":" +
                                                         std::to_string(aimValue)
                                                   : std::string()));
        return false;
    }
    tapAt(*surface, *area);
    return true;
}

TouchComponent* SeasonPlayer::areaFor(int key, SurfaceBase*& surface) {
    // The pad's keys carry their key mask.
    GamePad* pad = GamePad::getInstance();
    for (int i = 0; i < pad->getComponentCount(); ++i) {
        TouchComponent* area = pad->getComponent(i);
        if (area->id <= 7 && area->sub == key) {
            surface = pad;
            return area;
        }
    }
    GameView* view = GameView::getInstance();
    surface = view;
    const int count = view->getComponentCount();
    // The screen on top registers last: the areas are looked at from the
    // last. The row or page the arrows walk to, which a tap takes at once.
    for (int i = count - 1; i >= 0 && aimKey != 0; --i) {
        TouchComponent* area = view->getComponent(i);
        if (selects(*area) && valueKeyOf(area->sub) == aimKey && packedValue(area->sub) == aimValue)
            return area;
    }
    auto* values = dynamic_cast<TouchValueAccessor*>(top());
    // Else an area that moves that value toward it without taking it (a
    // page arrow).
    for (int i = count - 1; i >= 0 && aimKey != 0 && values != nullptr; --i) {
        TouchComponent* area = view->getComponent(i);
        if (keyOfButton(*area) != 0 || (area->id != 4 && area->id != 20 && area->id != 21)) continue;
        if (valueKeyOf(area->sub) != aimKey) continue;
        const int now = values->getValue(aimKey);
        const int to = packedValue(area->sub);
        if (to != now && (to - now) * (aimValue - now) > 0 && std::abs(aimValue - to) < std::abs(aimValue - now))
            return area;
    }
    for (int i = count - 1; i >= 0; --i) {
        TouchComponent* area = view->getComponent(i);
        if (keyOfButton(*area) == key) return area;
    }
    if (key != KeyState::kSelect) return nullptr;
    // The row under the cursor, taken.
    for (int i = count - 1; i >= 0 && values != nullptr; --i) {
        TouchComponent* area = view->getComponent(i);
        if (selects(*area) && valueKeyOf(area->sub) == SubForm::KEY_CURSOR &&
            values->getValue(SubForm::KEY_CURSOR) == packedValue(area->sub))
            return area;
    }
    // A line of id 0 (its entry sets the line, value key 0x30000, to its
    // sub; its release selects): the line the cursor is on.
    for (int i = count - 1; i >= 0 && values != nullptr; --i) {
        TouchComponent* area = view->getComponent(i);
        if (area->id == 0 && values->getValue(kLineKey) == area->sub) return area;
    }
    // A tap anywhere: ids 0 and 2 select on the release and the click.
    for (int i = count - 1; i >= 0; --i) {
        TouchComponent* area = view->getComponent(i);
        if (area->id == 0 || (area->id == 2 && (area->sub >> 16) == 0)) return area;
    }
    return nullptr;
}

void SeasonPlayer::tapAt(SurfaceBase& surface, const TouchComponent& area) {
    // Down in one frame, painted, so that the areas are those of the finger
    // on the screen; up in the next, painted too for the next look.
    const auto [x, y] = screenCentre(surface, area);
    TouchRecord down;
    TouchRecord up;
    down.add(0, x, y);
    up.add(1, x, y);
    canvas()->dispatchTouch(down);
    paintNext = true;
    runFrame();
    canvas()->dispatchTouch(up);
    settleFrames = kSettleFrames;
    ++taps;
}

int SeasonPlayer::press(int key) {
    // A tap takes frames of its own.
    return byTouch || frameIndex % 2 == 0 ? key : 0;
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
        aim(SubForm::KEY_CURSOR, row);
        return press(row == menu.cursor ? KeyState::kSelect : upDown(menu.cursor, row));
    }
    return backKey(menu);
}

int SeasonPlayer::rowKey(SubForm& list, int value) {
    const auto at = std::find(list.values.begin(), list.values.end(), value);
    if (at == list.values.end()) return backKey(list);
    const int row = static_cast<int>(at - list.values.begin());
    aim(SubForm::KEY_CURSOR, row);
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
    if (dynamic_cast<TitleForm*>(current) != nullptr) {
        // The title's slot window on the game's own slot: its saved game
        // continued, or a new one in an empty slot.
        if (goal == kSaveAndLoad) {
            savedForLoad = false;
            titleSeen = true;
        }
        return press(KeyState::kSelect);
    }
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
        // Back in the room from the title: the game was loaded.
        if (goal == kSaveAndLoad && titleSeen) {
            titleSeen = false;
            ++loads;
        }
        // The goal's screens are closed again; a menu that did not open yet
        // is asked for again.
        if (goal == kSaveAndLoad && goalOpened && savedForLoad && loads == deedsBefore) {
            // Saved: now to the title through the system menu.
            goalOpened = false;
            goalFrames = 0;
            return press(softKey(openingCaption()));
        } else if (goalOpened || ++goalFrames > 20) {
            if (deedCount(goal) != deedsBefore) ++done[deedOf(goal)];
            triedOn[goal] = stamp() + 1;
            goal = kNoGoal;
            savedForLoad = false;
        } else {
            return press(softKey(openingCaption()));
        }
    }
    // The goals in their order; with every deed, first those not done yet,
    // then from the one after the goal tried last, so that each gets its
    // turn at the group and the cars.
    const int first = everyDeed ? lastGoal % (kGoalCount - 1) + 1 : kEnterRace;
    for (int k = everyDeed ? 0 : kGoalCount - 1; k < 2 * (kGoalCount - 1); ++k) {
        const int g = (first - 1 + k) % (kGoalCount - 1) + 1;
        const Goal candidate = static_cast<Goal>(g);
        if (k < kGoalCount - 1 && done[deedOf(candidate)] > 0) continue;
        if (triedOn[g] == stamp() + 1) continue;
        if (!wanted(candidate)) continue;
        goal = candidate;
        lastGoal = g;
        goalOpened = false;
        goalFrames = 0;
        deedsBefore = deedCount(goal);
        return press(softKey(openingCaption()));
    }
    return 0;
}

int SeasonPlayer::openingCaption() {
    // The save of the room's soft key, before the game is left.
    return goal == kSaveAndLoad && !savedForLoad ? kCaptionSave : kCaptionMenu;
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
    case kSellCar:
        for (Car* car : app->cars.data)
            if (car != nullptr) ++n;
        return n;
    case kFitPart:
        for (Car* car : app->cars.data)
            for (const std::vector<int>& slot : car != nullptr ? car->parts : std::vector<std::vector<int>>{})
                if (!slot.empty() && slot[0] != -1) ++n;
        return n;
    case kImprovePart:
    case kImproveBody:
        // The groups at the work: the goal needed one idle.
        for (int i = 0; i < app->groups.length; ++i) {
            Group* group = app->groups.get(i);
            if (group != nullptr &&
                group->task == (g == kImprovePart ? Group::DEVELOP_PART : Group::DESIGN_BODY))
                ++n;
        }
        return n;
    case kPaint: {
        Car* car = target >= 0 && target < app->cars.length ? app->cars.get(target) : nullptr;
        return car != nullptr ? car->paint : -1;
    }
    case kDismantle:
        for (Car* car : app->cars.data)
            if (car != nullptr) ++n;
        return n;
    case kSaveAndLoad:
        return loads;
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
    case kImprovePart:
        if (!everyDeed || (flags & MenuLabels::kResearchOpen) == 0 || freeGroup() == -1) return false;
        target = choosePartImprovement();
        return target != -1;
    case kImproveBody:
        if (!everyDeed || (flags & MenuLabels::kResearchOpen) == 0 || freeGroup() == -1) return false;
        target = chooseBodyImprovement(target2);
        return target != -1;
    case kPaint:
        if (!everyDeed || done[kPainted] > 0 || (flags & kPaintingOpen) == 0) return false;
        target = readyCar(true);
        return target != -1;
    case kDismantle:
        // Once, from two ready cars: one stays to race.
        if (!everyDeed || done[kDismantled] > 0 || readyCars() < 2) return false;
        target = readyCar(false);
        return target != -1;
    case kSaveAndLoad:
        // Once, after the first two months.
        return everyDeed && done[kSavedAndLoaded] == 0 && weeks >= 8;
    case kSellCar:
        target = chooseSale();
        return target != -1 && freeGroup() != -1;
    default:
        return false;
    }
}

int SeasonPlayer::choosePartImprovement() {
    AppData* app = data();
    const int points = app->gameRecord->ints.at(GameInt::RESEARCH_DATA);
    for (PartsData* p : app->parts.data)
        if (p != nullptr && p->state == PartsData::STATE_OWNED && p->upgradeLevel < p->maxUpgradeLevel &&
            app->findGroupIndexInState6(p->id) == -1 && p->getUpgradeCost() <= points)
            return p->id;
    return -1;
}

int SeasonPlayer::chooseBodyImprovement(int& param) {
    AppData* app = data();
    const int points = app->gameRecord->ints.at(GameInt::RESEARCH_DATA);
    for (CarData* body : app->carBodies.data) {
        if (body == nullptr || body->state != 1 || app->findGroupIndexInState5(body->id) != -1) continue;
        for (param = 0; param < static_cast<int>(body->upgradeLevels.size()); ++param)
            if (body->upgradeLevels[static_cast<size_t>(param)] < body->maxUpgradeLevel &&
                body->getUpgradeCost(param) <= points)
                return body->id;
    }
    return -1;
}

int SeasonPlayer::readyCar(bool paintable) {
    AppData* app = data();
    int found = -1;
    for (int slot = 0; slot < app->cars.length; ++slot) {
        Car* car = app->cars.get(slot);
        if (car == nullptr || car->state != Car::READY) continue;
        if (paintable && !car->getCarData()->hasFlag(kPaintable)) continue;
        // The last one: a dismantled car leaves the first to race.
        found = slot;
        if (paintable) break;
    }
    return found;
}

int SeasonPlayer::readyCars() {
    int n = 0;
    for (Car* car : data()->cars.data)
        if (car != nullptr && car->state == Car::READY) ++n;
    return n;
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
    // A worn car is repaired before new work starts: the idle groups take
    // it up themselves.
    for (Car* car : app->cars.data)
        if (car != nullptr && car->state == Car::READY &&
            car->durability * 100 < car->getParam(kDurability) * kWornPercent)
            return -1;
    for (int g = 0; g < app->groups.length; ++g) {
        Group* group = app->groups.get(g);
        if (group != nullptr && group->getMemberCount() > 0 && group->task == Group::IDLE) return g;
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
    // With every deed, a body that can be painted comes first.
    bool bestPaintable = false;
    for (int b = 0; b < app->carBodies.length; ++b) {
        CarData* body = app->carBodies.get(b);
        if (body == nullptr || body->state != 1 || !withinReach(body)) continue;
        const int cost = body->getParam(drive, kCostParam);
        if (cost > money() || body->getParam(-1, kCostParam) > money()) continue;
        const bool paintable = everyDeed && body->hasFlag(kPaintable);
        if ((paintable && !bestPaintable) || (paintable == bestPaintable && cost > bestCost)) {
            best = b;
            bestCost = cost;
            bestPaintable = paintable;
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

namespace {

int drivingSum(CarData* body, int drive) {
    return body->getParam(drive, 0) + body->getParam(drive, 1) + body->getParam(drive, 2);
}

int drivingSum(Car* car) {
    return car->getParam(0, true, false) + car->getParam(1, true, false) + car->getParam(2, true, false);
}

} // namespace

bool SeasonPlayer::withinReach(CarData* body) {
    // A body the groups' forecast says they build as designed or better.
    for (Group* group : data()->groups.data)
        if (group != nullptr && group->getMemberCount() > 0 && group->getForecastLevel(body->rank, false) >= 3)
            return true;
    return false;
}

int SeasonPlayer::chooseSale() {
    AppData* app = data();
    Car* weakest = nullptr;
    int slot = -1;
    int ready = 0;
    for (int s = 0; s < app->cars.length && s < app->getGarageCapacity(); ++s) {
        Car* car = app->cars.get(s);
        if (car == nullptr) return -1;
        if (car->state != Car::READY) continue;
        ++ready;
        if (weakest == nullptr || drivingSum(car) < drivingSum(weakest)) {
            weakest = car;
            slot = s;
        }
    }
    if (weakest == nullptr || ready < 2) return -1;
    // The body the development would choose with the sale's money, a tenth
    // better than the weakest car.
    int drive = -1;
    for (int d = 0; d < app->drives.length && drive == -1; ++d)
        if (app->drives.get(d) != nullptr && app->drives.get(d)->state == 1) drive = d;
    if (drive == -1) return -1;
    const long long budget = money() + weakest->getSellPrice();
    for (CarData* body : app->carBodies.data) {
        if (body == nullptr || body->state != 1 || !withinReach(body) || body->getParam(drive, kCostParam) > budget)
            continue;
        if (drivingSum(body, drive) * 10 >= drivingSum(weakest) * 11) return slot;
    }
    return -1;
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
        aim(SubForm::KEY_CURSOR, 2);
        return press(window.cursor != 2 ? KeyState::kDown : KeyState::kSelect);
    }
    if (goal != kNoGoal) {
        goalOpened = true;
        if (mode == kModeSave && goal == kSaveAndLoad) savedForLoad = true;
        if (++goalFrames > kGoalFrames) {
            // Stuck in the goal's screens: out of them, answering what the
            // game opened over them meanwhile.
            if (answeredBySelect(mode)) return press(KeyState::kSelect);
            if (mode == kModeContract) return keyForContract(window);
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
                                           (opener->mode == kModeDismissal && goal == kHire) ||
                                           (opener->mode == kModeGarage && goal == kSellCar) ||
                                           (opener->mode == kModeSystemMenu && goal == kSaveAndLoad));
    if (yes && box.choices.size() > 1) {
        aim(SubForm::KEY_CURSOR, 0);
        return press(box.cursor != 0 ? KeyState::kLeft : KeyState::kSelect);
    }
    return press(KeyState::kSelect);
}

int SeasonPlayer::keyForContract(SubForm& window) {
    // Renewed when the money pays its fee, else released.
    Character* person = window.target.get();
    if (person == nullptr && !window.values.empty()) person = data()->characters.get(window.values[0]);
    const bool renew = person != nullptr && person->getRenewalFee() <= money();
    const int wantedCursor = renew ? 0 : 1;
    aim(SubForm::KEY_CURSOR, wantedCursor);
    if (window.cursor != wantedCursor) return press(KeyState::kRight);
    if (&window != answeredContract) {
        answeredContract = &window;
        ++done[renew ? kRenewed : kReleased];
    }
    return press(KeyState::kSelect);
}

int SeasonPlayer::keyForLineUp(SubForm& window) {
    // The line-up the game proposes starts: its cursor (the second value)
    // stands on the start.
    if (window.values.size() > 1) aim(SubForm::KEY_VALUE_1, window.values[1]);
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
                                               MenuLabels::kGarage,
                                               MenuLabels::kImprovement,
                                               MenuLabels::kImprovement,
                                               MenuLabels::kGarage,
                                               MenuLabels::kGarage,
                                               MenuLabels::kSystem,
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
    case kModeGarage:
        return keyForGarage(window);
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
        aim(SubForm::KEY_CURSOR, 1);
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
        aim(SubForm::KEY_CURSOR, row);
        return press(row != window.cursor ? upDown(window.cursor, row) : KeyState::kSelect);
    }
    case kModePartsChoice: {
        // The part chosen for the slot, on the tab shown. Without every
        // deed the player takes the row under the cursor, as the season
        // recorded in the reference save was played.
        if (goal != kFitPart) return 0;
        if (!everyDeed) return press(KeyState::kSelect);
        if (window.tab < 0 || window.tab >= static_cast<int>(window.rows.size())) return 0;
        const std::vector<int>& list = window.rows[static_cast<size_t>(window.tab)];
        const auto at = std::find(list.begin(), list.end(), target3);
        if (at == list.end()) return backKey(window);
        const int row = static_cast<int>(at - list.begin());
        const int cursor = window.tabCursors.at(static_cast<size_t>(window.tab));
        aim(SubForm::KEY_TAB_CURSOR, row);
        return press(row != cursor ? upDown(cursor, row) : KeyState::kSelect);
    }
    case kModeImprovementMenu:
        if (goal != kImprovePart && goal != kImproveBody) return 0;
        return menuKey(window, goal == kImprovePart ? MenuLabels::kPartImprovement : MenuLabels::kBodyImprovement);
    case kModeSystemMenu:
        return goal == kSaveAndLoad && window.childForm == nullptr ? menuKey(window, MenuLabels::kToTitle) : 0;
    case kModeSlotMenu:
        // Over the title: the saved game continued.
        return goal == kSaveAndLoad ? menuKey(window, MenuLabels::kContinue) : 0;
    case kModePartImprovements: {
        // Tab 0 lists every part: the row of the part, then its page.
        if (goal != kImprovePart || window.childForm != nullptr || window.rows.empty()) return 0;
        if (window.tab != 0) return press(KeyState::kLeft);
        const std::vector<int>& list = window.rows[0];
        const auto at = std::find(list.begin(), list.end(), target);
        if (at == list.end()) return backKey(window);
        const int row = static_cast<int>(at - list.begin());
        const int cursor = window.tabCursors.at(0);
        aim(SubForm::KEY_TAB_CURSOR, row);
        return press(row != cursor ? upDown(cursor, row) : KeyState::kSelect);
    }
    case kModeBodyImprovements:
        if (goal != kImproveBody || window.childForm != nullptr) return 0;
        return rowKey(window, target);
    case kModePartPage:
        if (goal != kImprovePart || window.childForm != nullptr) return 0;
        return pageKey(window, window.values, target, window.tab);
    case kModeBodyPage: {
        if (goal != kImproveBody || window.childForm != nullptr) return 0;
        const auto at = std::find(window.values.begin(), window.values.end(), target);
        if (at == window.values.end()) return backKey(window);
        const int page = static_cast<int>(at - window.values.begin());
        if (page != window.tab) return press(across(window.tab, page, static_cast<int>(window.values.size())));
        aim(SubForm::KEY_CURSOR, target2);
        return press(window.cursor != target2 ? upDown(window.cursor, target2) : KeyState::kSelect);
    }
    case kModeImprovementGroup: {
        if (goal != kImprovePart && goal != kImproveBody) return 0;
        const int g = freeGroup();
        if (g == -1) return backKey(window);
        const int key = across(window.tab, g, app->groups.length);
        return press(key != 0 ? key : KeyState::kSelect);
    }
    case kModePainting: {
        // The next colour, paid for.
        if (goal != kPaint || window.childForm != nullptr || window.values.empty()) return 0;
        Car* car = app->cars.get(target);
        const int n = static_cast<int>(window.values.size());
        const int wantedColour = car != nullptr ? (car->paint + 1) % n : 0;
        return pageKey(window, window.values, wantedColour, window.tab);
    }
    case kModeDismantling:
        return goal == kDismantle ? press(KeyState::kSelect) : 0;
    default:
        return 0;
    }
}

int SeasonPlayer::keyForGarage(SubForm& window) {
    AppData* app = data();
    if (goal != kDevelopCar && goal != kFitPart && goal != kPaint && goal != kDismantle && goal != kSellCar) return 0;
    const int slots = static_cast<int>(window.values.size());
    int page = -1;
    for (int i = 0; i < slots && page == -1; ++i) {
        Car* car = app->cars.get(window.values[static_cast<size_t>(i)]);
        if (goal == kDevelopCar ? car == nullptr : window.values[static_cast<size_t>(i)] == target) page = i;
    }
    // Painted: out again.
    if (goal == kPaint && deedCount(kPaint) != deedsBefore) return backKey(window);
    if (page == -1 || window.childForm != nullptr) return backKey(window);
    if (page != window.tab) return press(across(window.tab, page, slots));
    // The action: parts fitting on the card's first page, the sale, painting
    // and dismantling on its second.
    const int action = goal == kPaint       ? kGaragePaint
                       : goal == kDismantle ? kGarageDismantle
                       : goal == kSellCar   ? kGarageSell
                                            : 0;
    if (goal != kDevelopCar) aim(SubForm::KEY_CURSOR, action);
    if (goal != kDevelopCar && window.cursor != action) return press(upDown(window.cursor, action));
    return press(KeyState::kSelect);
}

// ----- The race day.

int SeasonPlayer::keyForRace(RaceForm& race) {
    // The race runs by itself; every other state waits for select. A
    // finger taps a page when it waits, its arrow blinking (the keys hurry
    // the others on).
    if (race.state == RaceForm::RACING || race.state == RaceForm::START) return 0;
    if (byTouch && race.state != RaceForm::CEREMONY && !race.resultArrowShown()) return 0;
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
            closeBalanceYear(data()->gameRecord->ints.at(GameInt::YEAR));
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
    closeBalanceYear(year);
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

// ----- The balance of the game.

SeasonBalance::Year& SeasonPlayer::balanceYear() {
    const int year = data()->gameRecord->ints.at(GameInt::YEAR);
    if (balance.years.empty() || balance.years.back().year != year) {
        balance.years.emplace_back();
        balance.years.back().year = year;
    }
    return balance.years.back();
}

Car* SeasonPlayer::bestCar() {
    Car* best = nullptr;
    int bestSum = -1;
    for (Car* car : data()->cars.data) {
        if (car == nullptr || car->state == Car::UNDER_DEVELOPMENT) continue;
        const int sum = drivingSum(car);
        if (sum > bestSum) {
            best = car;
            bestSum = sum;
        }
    }
    return best;
}

void SeasonPlayer::watchBalance() {
    AppData* app = data();
    auto* window = dynamic_cast<SubForm*>(top());
    // A race day starts with its line-up (once more after a withdrawal).
    const bool lineUp = window != nullptr && window->mode == kModeLineUp;
    if (lineUp && !lineUpShown) raceDayStart = frameIndex;
    lineUpShown = lineUp;
    auto* race = form<RaceForm>(app->raceForm);
    if (race != nullptr && forms()->indexOf(race) >= 0) {
        if (race->state == RaceForm::START || race->state == RaceForm::RACING) {
            SeasonBalance::Year& y = balanceYear();
            for (Human* h : race->day.core.players) {
                if (h == nullptr || h->car == nullptr) continue;
                if (std::none_of(startDurability.begin(), startDurability.end(),
                                 [h](const auto& c) { return c.first == h->car; }))
                    startDurability.emplace_back(h->car, h->car->durability);
                if (race->state == RaceForm::RACING && !h->finished && !h->wrecked) {
                    y.topGear = std::max(y.topGear, h->getGear());
                    y.topSpeed = std::max(y.topSpeed, h->speed);
                }
            }
        } else if (race->state == RaceForm::RESULTS && !raceRecorded) {
            recordRace(*race);
            raceRecorded = true;
        }
        return;
    }
    std::vector<std::pair<Car*, int>> now;
    for (Car* car : app->cars.data)
        if (car != nullptr) now.emplace_back(car, car->durability);
    for (const auto& [car, d] : now)
        for (const auto& [before, was] : lastDurability)
            if (before == car && d > was) balanceYear().repaired += d - was;
    lastDurability = std::move(now);
    if (raceRecorded && top() == roomForm()) {
        SeasonBalance::Year& y = balanceYear();
        ++y.raceDays;
        if (raceDayStart != -1) y.longestRaceDay = std::max(y.longestRaceDay, static_cast<int>(frameIndex - raceDayStart));
        raceRecorded = false;
        startDurability.clear();
        raceDayStart = -1;
    }
}

void SeasonPlayer::recordRace(RaceForm& race) {
    AppData* app = data();
    SeasonBalance::Year& y = balanceYear();
    RaceDay& day = race.day;
    if (day.circuit == nullptr || day.event == nullptr) return;
    SeasonBalance::Race r;
    r.circuit = day.circuit->id;
    r.cars = static_cast<int>(day.resultRows.size());
    r.playerTime = -1;
    Human* best = nullptr;
    r.rivalFastest = -1;
    for (const std::vector<int>& row : day.resultRows) {
        const int time = row.at(RaceDay::QUALIFYING_TIME);
        if (row.at(RaceDay::TEAM) == 0) {
            if (r.playerTime == -1 || time < r.playerTime) {
                r.playerTime = time;
                best = RaceDay::figureOf(*app, row);
            }
        } else {
            if (r.rivalFastest == -1 || time < r.rivalFastest) r.rivalFastest = time;
            r.rivalSlowest = std::max(r.rivalSlowest, time);
            y.estimates[r.circuit].push_back(time);
        }
    }
    for (const std::vector<int>& row : day.resultRows) {
        if (row.at(RaceDay::QUALIFYING_TIME) < r.playerTime) ++r.place;
        if (row.at(RaceDay::TEAM) == 0 && row.at(RaceDay::POSITION) == 0) ++y.wins;
    }
    if (best != nullptr && best->car != nullptr) {
        for (int k = 0; k < 3; ++k) {
            r.ownSum += best->car->getParam(k, true, false);
            r.setSum += best->car->getParam(k, true, true);
        }
    }
    for (const std::vector<int>& rival : day.event->rivals)
        r.rivalSum += rival.at(3) + rival.at(4) + rival.at(5);
    if (!day.event->rivals.empty()) r.rivalSum /= static_cast<int>(day.event->rivals.size());
    y.races.push_back(r);
    // The rivals' laps: their race times (the standing start included, an
    // unfinished race's extrapolated as the results do) over the laps.
    const int laps = day.event->getCurrentRace() != nullptr ? day.event->getCurrentRace()->at(2) : 1;
    for (const std::vector<int>& row : day.resultRows)
        if (row.at(RaceDay::TEAM) != 0 && row.at(RaceDay::RACE_TIME) != std::numeric_limits<int>::max())
            y.laps[r.circuit].push_back(row.at(RaceDay::RACE_TIME) / std::max(laps, 1));
    for (Human* h : day.core.players) {
        if (h == nullptr || h->car == nullptr) continue;
        const int grade = AppData::gradeOf(h->car->getParam(11 + day.circuit->surface));
        ++y.roadGrades[static_cast<size_t>(grade)];
        if (h == best) y.races.back().grade = grade;
        if (h->wrecked) ++y.wrecks;
        const int full = std::max(h->car->getParam(3), 1);
        for (const auto& [car, before] : startDurability) {
            if (car != h->car) continue;
            const int lost = (h->wrecked ? before : before - h->car->durability) * 1000 / full;
            y.lowestStart = std::min(y.lowestStart, before * 1000 / full);
            if (before * 100 / full < 30) ++y.slowStarts;
            y.wearMost = std::max(y.wearMost, lost);
            y.wearSum += lost;
            ++y.wornRacers;
        }
    }
}

void SeasonPlayer::closeBalanceYear(int year) {
    SeasonBalance::Year* y = nullptr;
    for (SeasonBalance::Year& each : balance.years)
        if (each.year == year) y = &each;
    if (y == nullptr) {
        balance.years.emplace_back();
        y = &balance.years.back();
        y->year = year;
    }
    y->moneyAtEnd = money();
    if (Car* car = bestCar()) {
        for (size_t k = 0; k < 3; ++k) {
            y->bestValues[k] = car->getParam(static_cast<int>(k), true, false);
            y->bestFills[k] = CarScreens::barFill(y->bestValues[k]);
        }
    }
    for (Group* group : data()->groups.data)
        if (group != nullptr) y->bestTech = std::max(y->bestTech, group->getSkill(8));
    y->places = data()->getGarageCapacity();
    y->groups = data()->groups.length;
    y->cars = 0;
    for (Car* car : data()->cars.data)
        if (car != nullptr) ++y->cars;
    y->researchData = data()->gameRecord->ints.at(GameInt::RESEARCH_DATA);
    balance.entries.clear();
    for (EntryData* entry : data()->entries.data)
        if (entry != nullptr) balance.entries.push_back({entry->id, entry->entryCount, entry->wins, entry->bestResult});
    y->itemsDone = 0;
    for (ItemData* item : data()->items.data)
        if (item != nullptr && item->state == ItemData::RESEARCHED) ++y->itemsDone;
    y->appealGrades = {};
    y->repairGrades = {};
    for (CarData* body : data()->carBodies.data) {
        if (body == nullptr || body->state != 1) continue;
        ++y->appealGrades[static_cast<size_t>(AppData::gradeOf(body->getParam(-1, 5)))];
        ++y->repairGrades[static_cast<size_t>(AppData::gradeOf(body->getParam(-1, 6)))];
    }
}

std::string SeasonPlayer::joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

int SeasonPlayer::median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string SeasonPlayer::balanceReport() const {
    static const char* const marks[4] = {"×", "△", "○", "◎"};
    auto counts = [](const std::array<int, 4>& c) {
        std::string out;
        for (size_t g = 0; g < 4; ++g)
            out += std::string(g > 0 ? " " : "") + marks[g] + std::to_string(c[g]);
        return out;
    };
    auto seconds = [](int ms) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", ms / 1000.0);
        return std::string(text);
    };
    std::string out;
    for (const SeasonBalance::Year& y : balance.years) {
        out += "year " + std::to_string(y.year + 1) + ": money " + std::to_string(y.moneyAtEnd) + " at its end; " +
               std::to_string(y.raceDays) + " race days, the longest " + seconds(y.longestRaceDay * 50) +
               " s from the line-up to the room; " + std::to_string(y.cars) + " cars in " +
               std::to_string(y.places) + " places, " + std::to_string(y.groups) + " groups; research data " +
               std::to_string(y.researchData) + ", " + std::to_string(y.itemsDone) + " items researched\n";
        out += "  best car " + std::to_string(y.bestValues[0]) + "/" + std::to_string(y.bestValues[1]) + "/" +
               std::to_string(y.bestValues[2]) + ", bars " + std::to_string(y.bestFills[0] / 10) + "/" +
               std::to_string(y.bestFills[1] / 10) + "/" + std::to_string(y.bestFills[2] / 10) +
               " %; raced on roads graded " + counts(y.roadGrades) + "; bodies' appeal " + counts(y.appealGrades) +
               ", repair " + counts(y.repairGrades) + "\n";
        int poles = 0;
        int within = 0;
        int behind = 0;
        for (const SeasonBalance::Race& r : y.races) {
            if (r.place == 0) ++poles;
            if (r.playerTime >= r.rivalFastest && r.playerTime <= r.rivalSlowest) ++within;
            if (r.playerTime > r.rivalSlowest) ++behind;
        }
        out += "  qualifying: pole " + std::to_string(poles) + ", within the rivals' spread " +
               std::to_string(within) + ", behind it " + std::to_string(behind) + " of " +
               std::to_string(y.races.size()) + " races; places";
        for (const SeasonBalance::Race& r : y.races)
            out += " " + std::to_string(r.place + 1) + "/" + std::to_string(r.cars) + "(" +
                   std::to_string(r.ownSum) + "+" + std::to_string(r.setSum - r.ownSum) + ":" +
                   std::to_string(r.rivalSum) + ")";
        out += "\n  laps against the rivals' estimate:";
        for (const auto& [circuit, estimates] : y.estimates) {
            const auto laps = y.laps.find(circuit);
            const int lap = laps != y.laps.end() ? median(laps->second) : 0;
            const int estimate = median(estimates);
            out += " circuit " + std::to_string(circuit) + " " + seconds(lap) + "/" + seconds(estimate) + " s";
        }
        out += "\n  top gear " + std::to_string(y.topGear) + " (speed " + seconds(static_cast<int>(y.topSpeed * 1000)) +
               "); wins " + std::to_string(y.wins) + "; wrecks " + std::to_string(y.wrecks) + "; a race took at most " + std::to_string(y.wearMost / 10) +
               " % of a car's durability, " +
               std::to_string(y.wornRacers > 0 ? y.wearSum / y.wornRacers / 10 : 0) + " % on average, the lowest start " + std::to_string(y.lowestStart / 10) + " % (" +
               std::to_string(y.slowStarts) + " below 30 %); repaired " +
               std::to_string(y.repaired) + "; the best group's Tech " + std::to_string(y.bestTech) + "\n";
        if (y.ledger.size() == 2) {
            out += "  ledger in/out:";
            for (size_t c = 0; c < y.ledger[0].size(); ++c)
                out += " " + std::to_string(y.ledger[0][c]) + "/" + std::to_string(y.ledger[1][c]);
            out += "\n";
        }
    }
    out += "entries (entered, won, best place):";
    for (const std::array<int, 4>& e : balance.entries)
        out += " " + std::to_string(e[0]) + ":" + std::to_string(e[1]) + "," + std::to_string(e[2]) + "," +
               std::to_string(e[3] + 1);
    out += "\nfirst places:";
    for (const auto& [entry, prize] : balance.firstPrizes)
        out += " entry " + std::to_string(entry) + " " + std::to_string(prize);
    return out + "\n";
}
