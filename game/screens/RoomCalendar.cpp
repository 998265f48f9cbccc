// The game clock: ticks inside a week, four weeks a month, twelve months a
// year, and what happens when a quarter of a day, an hour, a week, a month,
// a half-year or a year goes by, up to the race days.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/app/ExceptionText.h"
#include "game/data/AppData.h"
#include "game/menus/SubForm.h"
#include "game/screens/RoomForm.h"

namespace {

constexpr int kModeSponsorSettlement = 66;
constexpr int kModeContractEnds = 74;
constexpr int kModeRaceDay = 20;
constexpr int kRescueMoney = 3000;
// The count must exceed this, so the grant comes on the 40th advance in a row with low money.
constexpr int kRescueAdvances = 39;
constexpr int kLowMoney = 1000;
// Compared with <=, so a series race can start from tick 7200 and a single race from tick 14400.
constexpr int kDozadDovuStart = 7199;
constexpr int kSingleRaceStart = 14399;
constexpr int kIncomeRow = 0;
constexpr int kExpenseRow = 1;
constexpr int kBringInColumn = 2;
constexpr int kSalaryColumn = 3;

// Clears the amounts but keeps the rows and columns, which are indexed by fixed numbers.
void zero(std::vector<std::vector<long long>>& table) {
    for (auto& row : table)
        std::fill(row.begin(), row.end(), 0);
}

} // namespace

// Adds the ticks, rolls full weeks over one by one, then compares the old date with the new one to
// run what each boundary calls for. The order matters: the month's rollover comes before contracts
// and sponsors are looked at, the ledgers are cleared before pay day books into them, and the race
// day is checked last, against the finished date.
void RoomForm::advanceTime(int ticks) {
    std::vector<int>& ints = appData->gameRecord->ints;
    // Copied before the loop, because ints refers to the live record and the comparisons below
    // need the date as it was.
    const int oldTick = ints.at(GameInt::TICK);
    const int oldYear = ints.at(GameInt::YEAR);
    const int oldMonth = ints.at(GameInt::MONTH);
    const int oldWeek = ints.at(GameInt::WEEK);

    // The autosave holds the last step of the week it completes.
    if (oldTick + ticks > TICKS_PER_WEEK - 1) autoSave();

    int tick = oldTick + ticks;
    // Keeps the tick within 0 .. TICKS_PER_WEEK - 1; a step longer than a week passes through the
    // loop once for each week.
    while (tick > TICKS_PER_WEEK - 1) {
        ints.at(GameInt::WEEK) += 1;
        tick -= TICKS_PER_WEEK;
        // The entries in these two slots count their weeks upwards, which checkRaceDay compares
        // with the schedule. Other entries in state 1 count a cool-down towards 0 instead. A slot
        // of -1 is empty.
        const int dozadDovu = ints.at(GameInt::DOZAD_DOVU_ENTRY_ID);
        const int single = ints.at(GameInt::SINGLE_ENTRY_ID);
        for (int slot : {dozadDovu, single})
            if (slot != -1) appData->entries.get(slot)->weekCount += 1;
        for (EntryData* entry : appData->entries.data) {
            if (entry != nullptr && entry->id != dozadDovu && entry->id != single && entry->state == 1 &&
                entry->coolDown > 0)
                entry->coolDown -= 1;
        }
        // Weeks run 0 to 3; completeMonth sets the week back to 0 and carries into the month and
        // year.
        if (ints.at(GameInt::WEEK) > 3) completeMonth();
        for (SponsorData* sponsor : appData->sponsors.data)
            if (sponsor != nullptr && sponsor->coolDownWeeks > 0) sponsor->coolDownWeeks -= 1;
    }
    // Stored before the steps below, since checkRaceDay reads the tick from the record.
    ints.at(GameInt::TICK) = tick;

    const bool quarterChanged = oldTick / TICKS_PER_QUARTER != tick / TICKS_PER_QUARTER;
    // A month's end also counts as a new week, since the number goes from 3 to 0.
    const bool weekChanged = ints.at(GameInt::WEEK) != oldWeek;
    const bool monthChanged = ints.at(GameInt::MONTH) != oldMonth;

    // Until event 248 is done, each new quarter looks for a group with a forecast level above 4.
    // The event then names the first body of rank 0 that has been built at least once, and the
    // break keeps it to one.
    if (quarterChanged && !eventDone(248)) {
        bool promising = false;
        for (Group* group : appData->groups.data)
            if (group != nullptr && group->getForecastLevel(0, false) > 4) promising = true;
        if (promising) {
            for (CarData* body : appData->carBodies.data) {
                if (body != nullptr && body->rank == 0 && body->builtCount > 0) {
                    runEvent(248, localize(body->name));
                    break;
                }
            }
        }
    }
    appData->stepCheckCountdowns(quarterChanged, weekChanged, monthChanged);

    // Counts advances, not days, with money below 1000. The 3000 is passed to event 104 as its
    // argument; what is queued here is just the notice.
    if (!eventDone(104)) {
        if (appData->gameRecord->longs.at(0) < kLowMoney) {
            lowMoneyCount += 1;
            if (lowMoneyCount > kRescueAdvances) {
                const std::vector<int> grant = {kRescueMoney};
                appData->runEvent(104, String(""), &grant);
                appData->queueMessage(0, format(String("臨時収入 <co=000080><0></co>を入手しました"),
                                                formatMoney(String("万円"), kRescueMoney)));
            }
        } else {
            // One advance at 1000 or more starts the count again, so the low spell has to be
            // unbroken.
            lowMoneyCount = 0;
        }
    }

    // Runs when the hour changes, but not during the first hour of a week, where tick is still
    // below TICKS_PER_HOUR.
    if (tick > TICKS_PER_HOUR - 1 && oldTick / TICKS_PER_HOUR != tick / TICKS_PER_HOUR) expireContracts();

    if (monthChanged) {
        zero(appData->ledger.at(0));
        ints.at(GameInt::MONTH_COUNT) += 1;
        appData->rotateHiringMarket(4);
        const int month = ints.at(GameInt::MONTH);
        // Months are 0-based, so 0 and 6 open the two half-years. With no sponsor under contract
        // there is no settlement.
        if ((month == 0 || month == 6) && appData->contractedSponsors.size() > 0) settleSponsors(month);
    }
    if (ints.at(GameInt::YEAR) != oldYear) zero(appData->ledger.at(1));

    // True for the one step that crosses PAYDAY_TICK in a month's first week. A step ending
    // exactly on it does not pay; the next one does.
    if (ints.at(GameInt::WEEK) == 0 && oldTick <= PAYDAY_TICK && tick > PAYDAY_TICK) payDay();

    checkRaceDay();
}

// A failed save does not stop the clock. The flag limits the log line and the player's message to
// the first failure of a run, and a successful save arms them again.
void RoomForm::autoSave() {
    try {
        appData->saveGame(true);
        autoSaveFailing = false;
    } catch (...) {
        if (!autoSaveFailing) {
            consoleWrite("the game was not saved: " + exceptionText(std::current_exception()));
            appData->queueMessage(0, String("ゲームをセーブできませんでした"));
        }
        autoSaveFailing = true;
    }
}

void RoomForm::completeMonth() {
    std::vector<int>& ints = appData->gameRecord->ints;
    ints.at(GameInt::WEEK) = 0;
    ints.at(GameInt::MONTH) += 1;

    std::vector<Character*> renewals;
    for (Group* group : appData->groups.data) {
        if (group == nullptr || group->driverId == -1) continue;
        Character* driver = appData->characters.get(group->driverId);
        // Tested before the decrement: a driver at 2 is announced and drops to 1, and the next
        // month's end brings 0, which expireContracts acts on.
        if (driver->contractMonths == 2) renewals.push_back(driver);
        // Held at 0, as an expired driver may stay on for a while before the contract screen
        // opens.
        driver->contractMonths = std::max(driver->contractMonths - 1, 0);
    }
    if (renewals.size() == 1)
        appData->queueMessage(0, format(String("来月は<co=000080><0></co>選手の契約更新"),
                                        localize(renewals[0]->name)));
    else if (renewals.size() > 1)
        appData->queueMessage(0, String("来月は所属ドライバー２名の契約更新です"));

    for (SponsorData* sponsor : appData->sponsors.data)
        if (sponsor != nullptr && sponsor->state == SponsorData::UNDER_CONTRACT) sponsor->monthsContracted += 1;

    // Months run 0 to 11; the twelfth rollover returns to 0 and adds a year.
    if (ints.at(GameInt::MONTH) > 11) {
        ints.at(GameInt::MONTH) = 0;
        ints.at(GameInt::YEAR) += 1;
    }
}

// Opens a contract screen for each group's driver whose months have reached 0, so two expiries on
// the same hour open two screens.
void RoomForm::expireContracts() {
    for (Group* group : appData->groups.data) {
        if (group == nullptr || group->driverId == -1) continue;
        Character* driver = appData->characters.get(group->driverId);
        // Nothing is marked on a driver passed over below, so the next qualifying hour looks at
        // the same driver again.
        if (driver->contractMonths > 0) continue;
        // A driver alone in a busy group finishes the work first.
        if (group->getMemberCount() == 1 && group->isBusy()) continue;
        runEvent(187, localize(driver->name));
        auto* screen = new SubForm(kModeContractEnds);
        screen->target = driver;
        screen->values = {driver->id};
        openScreen(screen);
    }
}

// Adds each sponsor's period points to its level points, announces the sponsors that rose, then
// opens the settlement screen. The loop covers every sponsor below its maximum level, not just
// those under contract.
void RoomForm::settleSponsors(int month) {
    runEvent(160, String(std::to_string(appData->contractedSponsors.size())));
    std::vector<SponsorData*> raised;
    for (SponsorData* sponsor : appData->sponsors.data) {
        if (sponsor == nullptr || sponsor->level >= sponsor->maxLevel) continue;
        sponsor->levelPoints += sponsor->periodPoints;
        // The threshold has to be exceeded, and one settlement gives one level at most: with a
        // threshold of 100, 80 + 30 points raises the level and the 10 left over are dropped.
        if (sponsor->levelPoints > sponsor->getLevelUpThreshold()) {
            sponsor->levelPoints = 0;
            sponsor->level += 1;
            raised.push_back(sponsor);
        }
    }
    auto raise = [](SponsorData* s) { return formatMoney(String("万円"), s->levelPayment).text; };
    if (raised.size() == 1) {
        runEvent(262, String(localize(raised[0]->name).text + "\t" + raise(raised[0])));
    } else if (raised.size() > 1) {
        runEvent(263, String(localize(raised[0]->name).text + "\t" + localize(raised[1]->name).text + "\t" +
                             raise(raised[0]) + "\t" + raise(raised[1])));
    }
    auto* screen = new SubForm(kModeSponsorSettlement);
    // Tells the screen which half-year has ended: 0 for the first (it is now month 6), 1 for the
    // second (it is now month 0).
    screen->targetIndex = month == 6 ? 0 : 1;
    openScreen(screen);
}

// Books salaries and drivers' bring-in money separately instead of netting them, so that the
// ledger shows both. Each part is skipped at 0, and with both at 0 no message is queued.
void RoomForm::payDay() {
    const int salaries = appData->sumGroupMemberSalaries();
    int bringIn = 0;
    for (Group* group : appData->groups.data) {
        if (group == nullptr || group->driverId == -1) continue;
        const int fee = appData->characters.get(group->driverId)->fee;
        // A negative fee is money the driver brings along: fees of -50 and 30 give a bringIn of
        // 50.
        if (fee < 0) bringIn -= fee;
    }
    if (salaries > 0) {
        appData->addLedger(kExpenseRow, kSalaryColumn, salaries);
        appData->spendMoney(salaries);
    }
    if (bringIn > 0) {
        appData->addLedger(kIncomeRow, kBringInColumn, bringIn);
        appData->addMoney(bringIn);
    }
    const String paid("給料 <co=c80000><0></co> 支払いました");
    const String received("持込金 <co=0000c8><0></co> 受け取りました");
    if (salaries > 0 && bringIn > 0) {
        // English gets two messages; other languages get one line, with the two amounts joined by
        // a tab for "<0>" and "<1>".
        if (isEnglish()) {
            appData->queueMessage(0, format(paid, formatMoney(String("万円"), salaries)));
            appData->queueMessage(0, format(received, formatMoney(String("万円"), bringIn)));
        } else {
            appData->queueMessage(0, format(String("給料 <co=c80000><0></co>支払い 持込金 <co=0000c8><1></co>入手"),
                                            String(formatMoney(String("万"), salaries).text + "\t" +
                                                   formatMoney(String("万"), bringIn).text)));
        }
    } else if (salaries > 0) {
        appData->queueMessage(0, format(paid, formatMoney(String("万円"), salaries)));
    } else if (bringIn > 0) {
        appData->queueMessage(0, format(received, formatMoney(String("万円"), bringIn)));
    }
}

// Starts at most one race per call, trying the DOZAD_DOVU slot before the single one. A race is
// due once its start tick has passed in the week its schedule names.
void RoomForm::checkRaceDay() {
    // A race whose result the room has not taken yet is still this race
    // day's: running it again would run the next step's race twice.
    if (gameInt(GameInt::LAST_RACE_RESULT) != -1) return;
    // One driver with the repair aura holds back both slots; the check is made again on the next
    // advance.
    for (Group* group : appData->groups.data) {
        if (group != nullptr && group->driverId != -1 &&
            appData->characters.get(group->driverId)->activeAuraKind == RoomForm::REPAIR_AURA)
            return;
    }
    const int tick = gameInt(GameInt::TICK);
    for (int slot : {GameInt::DOZAD_DOVU_ENTRY_ID, GameInt::SINGLE_ENTRY_ID}) {
        const int index = gameInt(slot);
        if (index == -1) continue;
        EntryData* entry = appData->entries.get(index);
        if (entry->kind == EntryData::SERIES && tick <= kDozadDovuStart) continue;
        if (entry->kind == EntryData::SINGLE && tick <= kSingleRaceStart) continue;
        // Item 1 of the race is compared with the weeks counted by advanceTime, and only an exact
        // match is due.
        if (entry->getCurrentRace()->at(1) != entry->weekCount) continue;

        const bool series = entry->kind == EntryData::SERIES;
        String label = series ? localize(entry->getCurrentCircuit()->name) : entry->name;
        gameInt(GameInt::RACE_ENTRY_INDEX) = entry->id;

        int drivers = 0;
        for (Group* group : appData->groups.data)
            if (group != nullptr && group->driverId != -1) drivers += 1;
        int usableCars = 0;
        for (Car* car : appData->cars.data)
            if (car != nullptr && car->state != Car::UNDER_DEVELOPMENT) usableCars += 1;
        // With no driver or no finished car the player cannot take part, so simulateRace handles
        // the race and no screen opens. Event 111 wins over 137 when both are lacking.
        if (drivers == 0 || usableCars == 0) {
            runEvent(drivers == 0 ? 111 : 137, label);
            entry->simulateRace();
            return;
        }
        if (series) {
            // raceIndex is 0-based, so index 2 is announced as race 3; the last index gets the
            // "最終戦" wording instead.
            const bool last = entry->raceIndex == static_cast<int>(entry->races.size()) - 1;
            label = last ? format(String("最終戦 <0>"), label)
                         : format(String("第<0>戦 <1>"),
                                  String(std::to_string(entry->raceIndex + 1) + "\t" + label.text));
        }
        // Lets go of a child still held, because openChild replaces childForm.
        takeChildResult();
        runEvent(105, label);
        auto* screen = new SubForm(kModeRaceDay);
        screen->exitCode = RoomForm::RACE_DAY_MARK;
        openChild(screen);
        // If both slots are due, the second waits for a later advance.
        return;
    }
}
