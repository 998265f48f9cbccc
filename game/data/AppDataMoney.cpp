#include "game/data/AppData.h"

#include "core/DegreeMath.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

const int BEST_SCORE = 0;
const int RECORD_VALUE_1 = 1;
const int BEST_MONEY = 2;
const int RECORD_VALUE_3 = 3;
const int BEST_MONEY_TEAM = 1;
const int RESEARCH_MAX = 999;
const int CATEGORIES = 6;

std::function<int()> randomSource;

// Seeded with the time in seconds when the program starts; a program option
// or a test seeds it again to replay a run.
[[maybe_unused]] const bool seededAtStart = (std::srand(static_cast<unsigned>(std::time(nullptr))), true);

int nextRandom()
{
    return randomSource ? randomSource() : std::rand();
}

// money + amount held within the money bounds. The sum saturates instead of
// wrapping, so a huge balance never turns into a huge debt.
long long moneySum(long long money, long long amount)
{
    long long sum = 0;
    if (__builtin_add_overflow(money, amount, &sum)) {
        return amount > 0 ? AppData::MONEY_MAX : AppData::MONEY_MIN;
    }
    return clampLong(sum, AppData::MONEY_MIN, AppData::MONEY_MAX);
}

} // namespace

long long AppData::addMoney(int amount)
{
    long long& money = gameRecord->longs.at(MONEY);
    money = moneySum(money, amount);
    // Best money: only before the game's ending, and only a balance above
    // the record counts; the settings are not saved here.
    if (gameRecord->ints.at(GameInt::GAME_CLEARED) == 0 && money > settingsRecord.longs.at(BEST_MONEY)) {
        settingsRecord.strings.at(BEST_MONEY_TEAM) = gameRecord->strings.at(TEAM_NAME);
        settingsRecord.longs.at(BEST_MONEY) = money;
    }
    return money;
}

long long AppData::spendMoney(int amount)
{
    long long& money = gameRecord->longs.at(MONEY);
    money = moneySum(money, -static_cast<long long>(amount));
    return money;
}

int AppData::addResearchData(int n)
{
    int& research = gameRecord->ints.at(GameInt::RESEARCH_DATA);
    research = static_cast<int>(clampLong(static_cast<long long>(research) + n, 0, RESEARCH_MAX));
    return research;
}

int AppData::useResearchData(int n)
{
    int& research = gameRecord->ints.at(GameInt::RESEARCH_DATA);
    research = static_cast<int>(clampLong(static_cast<long long>(research) - n, 0, RESEARCH_MAX));
    return research;
}

void AppData::resetLedger()
{
    ledger.assign(2, std::vector<std::vector<long long>>(2, std::vector<long long>(CATEGORIES, 0)));
}

void AppData::addLedger(int row, int category, int amount)
{
    for (auto& table : ledger) {
        table.at(static_cast<size_t>(row)).at(static_cast<size_t>(category)) += amount;
    }
}

long long AppData::ledgerBalance(size_t t) const
{
    if (t >= ledger.size()) {
        return 0;
    }
    long long balance = 0;
    const std::vector<std::vector<long long>>& table = ledger[t];
    for (size_t row = 0; row < table.size() && row < 2; ++row) {
        for (long long v : table[row]) {
            balance += row == 0 ? v : -v;
        }
    }
    return balance;
}

long long AppData::getBestMoney()
{
    return settingsRecord.longs.at(BEST_MONEY);
}

void AppData::setBestMoney(long long value)
{
    settingsRecord.longs.at(BEST_MONEY) = value;
}

long long AppData::getBestScore()
{
    return settingsRecord.longs.at(BEST_SCORE);
}

void AppData::setBestScore(long long value)
{
    settingsRecord.longs.at(BEST_SCORE) = value;
}

long long AppData::getRecordValue1()
{
    return settingsRecord.longs.at(RECORD_VALUE_1);
}

long long AppData::getRecordValue3()
{
    return settingsRecord.longs.at(RECORD_VALUE_3);
}

int AppData::random(int n)
{
    // No range to draw from: nothing is drawn.
    if (n < 1) {
        return 0;
    }
    const int r1 = nextRandom();
    const int r2 = nextRandom();
    const long long product = static_cast<long long>(r2 - 1073741823) * (r1 - 1073741823);
    // The low 32 bits as a signed int; the remainder keeps its sign, so the
    // absolute value is taken after it.
    const int p = static_cast<int>(static_cast<std::uint32_t>(product));
    return std::abs(p % n);
}

void AppData::seedRandom(int seed)
{
    std::srand(static_cast<unsigned>(seed));
}

void AppData::setRandomSource(std::function<int()> source)
{
    randomSource = std::move(source);
}

int AppData::gradeOf(int value)
{
    if (value <= 69) {
        return 0;
    }
    if (value <= 90) {
        return 1;
    }
    return value <= 100 ? 2 : 3;
}

int AppData::round(float x)
{
    const int sign = x < 0 ? -1 : 1;
    return sign * static_cast<int>(std::abs(x) + 0.5f);
}

bool AppData::isNightHour(int seconds)
{
    const int hour = seconds / 3600;
    return hour < 5 || hour > 20;
}

bool AppData::isNight()
{
    return isNightHour(gameRecord->ints.at(GameInt::TICK));
}

int AppData::getGarageCapacity()
{
    switch (gameRecord->ints.at(GameInt::GARAGE_LEVEL)) {
    case 0:
        return 2;
    case 1:
        return 4;
    default:
        return 6;
    }
}
