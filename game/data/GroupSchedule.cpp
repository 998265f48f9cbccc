/*
 * Plans at the start of a task what each step of the work will yield, and hands out occasional
 * bonuses to the group's people. Both planners lay out points along the work, turn a random result
 * within the forecast band into amounts, spread these over the points, shuffle them and store them
 * through keepPlan. They read work and taskStage, and planDevelopment also progress, so startTask
 * has to come first. rollMemberBonus is independent of the schedule and lives on bonusPoints,
 * which carries over between calls.
 */
#include "game/data/Group.h"

#include "game/data/AppData.h"
#include "game/data/EngineHooks.h"

#include <algorithm>
#include <string>

namespace {

// A planned entry {point, target, amount, mark}.
using Entry = std::vector<int>;
const int POINT = 0;
const int TARGET = 1;
const int AMOUNT = 2;
const int MARK = 3;
// Marks an entry that received a large extra portion; 0 is an ordinary entry and -1 one that
// carries next to nothing.
const int MARK_SHARE = 1;
const int MARK_FILLER = -1;

const int FIRST_POINT = 40;
const int SET_UP_STEP = 30;
// The low end of the first outcome row: a developed parameter starts at
// least at this share of its goal.
const int LOWEST_START_PERCENT = 20;
// The aura kind that startTask uses for both developing a car and setting up parts.
const int DEVELOPMENT_AURA = 3;
const int BONUS_STEP = 1000;
const int RESEARCH_DATA_OUTCOME = 6;
const int ANALYSIS = 10;
const int MARK_RESEARCH_DATA = 6;
const int MARK_FIRST_SKILL = 14;
const int MARK_FRAMES = 60;
const int RESEARCH_DATA_FOUND = 223;
const int SKILL_GAINED = 224;

// The list must not be empty; callers check that or use preferred, which falls back to the full
// list.
int pick(const std::vector<int>& indexes)
{
    return indexes[static_cast<size_t>(AppData::random(static_cast<int>(indexes.size())))];
}

// Exchanges what two entries plan; each keeps its point.
void swapContents(Entry& a, Entry& b)
{
    // Starts at TARGET and leaves POINT alone, so a list in ascending order of points stays
    // ascending however its contents move.
    for (int k = TARGET; k <= MARK; ++k) {
        std::swap(a[static_cast<size_t>(k)], b[static_cast<size_t>(k)]);
    }
}

void shuffle(std::vector<Entry>& list)
{
    const int n = static_cast<int>(list.size());
    for (int d = 0; d < n; ++d) {
        const int r = AppData::random(n);
        if (r != d) {
            swapContents(list[static_cast<size_t>(d)], list[static_cast<size_t>(r)]);
        }
    }
}

// With the driver's development aura the first entry carries a share when
// one exists, else a normal entry.
void leadWithShare(std::vector<Entry>& list)
{
    if (list.empty() || (list[0][MARK] != MARK_FILLER && list[0][MARK] != 0)) {
        return;
    }
    // Searches the whole list for a share before settling for an ordinary entry. If the others are
    // all fillers, the list stays as it is.
    for (int wanted : {MARK_SHARE, 0}) {
        for (size_t k = 1; k < list.size(); ++k) {
            if (list[k][MARK] == wanted) {
                swapContents(list[0], list[k]);
                return;
            }
        }
    }
}

// Among the entries at indexes, those whose amount lies strictly between
// the bounds; all of them when none does.
std::vector<int> preferred(const std::vector<Entry>& entries, const std::vector<int>& indexes, int low, int high)
{
    std::vector<int> inside;
    for (int k : indexes) {
        const int amount = entries[static_cast<size_t>(k)][AMOUNT];
        if (amount > low && amount < high) {
            inside.push_back(k);
        }
    }
    // The fallback keeps the result usable for pick whenever indexes itself has entries.
    return inside.empty() ? indexes : inside;
}

} // namespace

// Looks at activeAuraKind and not at aura, so an aura the driver merely holds does not count.
bool Group::hasDevelopmentAura()
{
    Character* d = driver();
    return d != nullptr && d->activeAuraKind == DEVELOPMENT_AURA;
}

// With stopAtZero the first entry without an amount ends the plan, and what follows it is dropped.
// planPartSetup passes false because its fillers have amount 0 and must be kept.
void Group::keepPlan(const std::vector<std::vector<int>>& plan, bool stopAtZero)
{
    for (const Entry& e : plan) {
        if (stopAtZero && e[AMOUNT] == 0) {
            break;
        }
        long long amount = e[AMOUNT];
        // Splits what a saved byte cannot hold: 300 becomes 127, 127 and 46. The test comes last
        // so that an amount of 0 is still stored once.
        do {
            const long long part = std::clamp<long long>(amount, -128, 127);
            schedule.addElement(new NumArray<int>(4, e[POINT], e[TARGET], static_cast<int>(part), e[MARK]));
            amount -= part;
        } while (amount != 0);
    }
}

void Group::planDevelopment()
{
    // Cleared before the checks, so a group without car or people ends with an empty plan and not
    // with the previous one.
    schedule.removeAllElements();
    if (car == nullptr || getMemberCount() == 0) {
        return;
    }
    CarData* body = car->getCarData();
    const int rank = body->rank;
    // A copy, because getForecastLevel below runs forecast again and rewrites the vector behind
    // the reference.
    const std::vector<int> band = forecast(rank, true);
    // From here on the band is in tenths of a percent, which gives the random result finer steps.
    long long lo = static_cast<long long>(band[0]) * 10;
    const long long hi = static_cast<long long>(band[1]) * 10;
    // Experience with the body lifts the low end only. A band of 1000 to 1100 starts at 1020 after
    // two or three builds and at 1025 after more.
    if (body->builtCount > 3) {
        lo += (hi - lo) / 4;
    } else if (body->builtCount >= 2) {
        lo += (hi - lo) / 5;
    }

    struct Goal {
        int param;
        long long remaining;
        long long gap;
    };
    std::vector<Goal> goals;
    for (int i = 0; i < CarData::PARAM_COUNT; ++i) {
        if ((BaseData::valueAt(CarData::paramFlags.values, i) & CarData::FLAG_DEVELOPED) == 0) {
            continue;
        }
        const long long target = body->getParam(car->driveType, i);
        int& base = car->params.at(static_cast<size_t>(i));
        // Writes through the reference into the car, so planning already changes its parameters
        // before any work is done.
        base = static_cast<int>(std::max<long long>(base, target * LOWEST_START_PERCENT / 100));
        // The floor of 1 keeps the random range valid when both ends of the band coincide.
        const long long r = lo + AppData::random(static_cast<int>(std::max<long long>(hi - lo, 1)));
        long long dev = target * r / 1000 - target;
        // Dampens large gains in two stages and leaves losses whole. A target of 1000 at 1200 per
        // mille deviates by 200, which becomes 25 + 87 = 112 and then 50 + 31 = 81.
        if (dev > 25) {
            dev = 25 + (dev - 25) / 2;
            if (dev > 50) {
                dev = 50 + (dev - 50) / 2;
            }
        }
        const long long gap = target - base;
        // Remaining is what the schedule has to add to reach target plus deviation. It can be zero
        // or negative, and such a goal is dealt nothing.
        goals.push_back({i, gap + dev, gap});
    }

    const int level = getForecastLevel(rank, true);
    // A better forecast gives more points. With 200 units of work left, a step of 90 yields points
    // 40 and 130, while a step of 60 yields 40, 100 and 160.
    const int step = level <= 1 ? 90 : level == 2 ? 60 : level <= 4 ? 30 : 20;
    std::vector<Entry> points;
    for (long long p = FIRST_POINT; p < static_cast<long long>(work) - progress; p += step) {
        points.push_back({static_cast<int>(p), -1, 0, 0});
    }
    // Without points or goals there is nothing to plan: the work simply
    // runs to its end.
    if (points.empty() || goals.empty()) {
        return;
    }
    const int n = static_cast<int>(points.size());
    long long gaps = 0;
    for (const Goal& g : goals) {
        gaps += g.gap;
    }
    // At least 1: parameters above their goals never stop the dealing.
    const int avg = static_cast<int>(std::clamp<long long>(gaps / n + 1, 1, 1000000));

    // Deal the goals out over the points in turn.
    std::vector<std::vector<int>> pointsOf(goals.size());
    int firstUndealt = n;
    for (int b = 0; b < n; ++b) {
        // Each point serves one goal. The random start varies which goal comes first, and the loop
        // moves on to the next goal that still needs something.
        const int start = AppData::random(static_cast<int>(goals.size()));
        bool dealt = false;
        for (size_t t = 0; t < goals.size(); ++t) {
            const size_t gi = (static_cast<size_t>(start) + t) % goals.size();
            Goal& g = goals[gi];
            if (g.remaining > 0) {
                const int amt = static_cast<int>(std::min<long long>(avg, g.remaining));
                g.remaining -= amt;
                points[static_cast<size_t>(b)][TARGET] = g.param;
                points[static_cast<size_t>(b)][AMOUNT] = amt;
                pointsOf[gi].push_back(b);
                dealt = true;
                break;
            }
        }
        if (!dealt) {
            // Nothing remains to be dealt, so the points from here on are leftovers for the step
            // below.
            firstUndealt = b;
            break;
        }
    }

    // Even out each parameter's points.
    const int low = std::min(avg * 90 / 100, avg - 1);
    // The bounds differ from avg by at least 1, so there is some variation even for small
    // portions: 31 gives 27 to 34, and 1 gives 0 to 2.
    const int high = std::max(avg * 110 / 100, avg + 1);
    for (const std::vector<int>& list : pointsOf) {
        if (list.empty()) {
            continue;
        }
        Entry& last = points[static_cast<size_t>(list.back())];
        // Only the last portion can be smaller than avg. It takes 1 from each earlier point in
        // turn while the level to reach drops by 1 per round, so the loop ends: 10, 10, 3 becomes
        // 9, 9, 5 and then 8, 8, 7.
        for (int t = avg - 1; last[AMOUNT] < t; --t) {
            for (size_t k = 0; k + 1 < list.size() && last[AMOUNT] < t; ++k) {
                Entry& e = points[static_cast<size_t>(list[k])];
                if (e[AMOUNT] > 1) {
                    e[AMOUNT] -= 1;
                    last[AMOUNT] += 1;
                }
            }
        }
        // Varies the points in pairs without changing their sum: 31 and 31 with r = 34 become 34
        // and 28. An odd last point keeps its amount.
        for (size_t k = 0; k + 1 < list.size(); k += 2) {
            const int r = low + AppData::random(high - low + 1);
            Entry& first = points[static_cast<size_t>(list[k])];
            Entry& second = points[static_cast<size_t>(list[k + 1])];
            second[AMOUNT] -= r - first[AMOUNT];
            first[AMOUNT] = r;
        }
    }

    // Points left over take a filler or split an earlier point.
    int extraCount = 0;
    int firstExtra = -1;
    for (int b = firstUndealt; b < n; ++b) {
        std::vector<int> larger;
        // Earlier leftovers are included, so a point that came from a split can be split again.
        for (int k = 0; k < b; ++k) {
            if (points[static_cast<size_t>(k)][AMOUNT] > 1) {
                larger.push_back(k);
            }
        }
        Entry& e = points[static_cast<size_t>(b)];
        int touched = b;
        if (larger.empty()) {
            e[TARGET] = AppData::random(3);
            e[AMOUNT] = 1;
            e[MARK] = MARK_FILLER;
        } else {
            touched = pick(larger);
            Entry& d = points[static_cast<size_t>(touched)];
            e[TARGET] = d[TARGET];
            // The split keeps the total: an entry of 31 hands 30 to the new point and stays behind
            // as a filler of 1.
            e[AMOUNT] = d[AMOUNT] - 1;
            d[AMOUNT] = 1;
            d[MARK] = MARK_FILLER;
        }
        ++extraCount;
        if (firstExtra == -1) {
            firstExtra = touched;
        }
    }

    // The rest of each goal goes to its points; a large share is marked. A
    // goal without any point keeps nothing.
    const int half = avg / 2;
    const int twice = avg * 2;
    const int big = avg * 75 / 100;
    int bigCount = 0;
    int firstBig = -1;
    for (Goal& g : goals) {
        std::vector<int> own;
        for (int k = 0; k < n; ++k) {
            if (points[static_cast<size_t>(k)][TARGET] == g.param) {
                own.push_back(k);
            }
        }
        // Ends because avg is at least 1. A rest of 40 goes out as 31, which is marked, and 9,
        // which is not.
        while (g.remaining > 0 && !own.empty()) {
            const int amt = static_cast<int>(std::min<long long>(avg, g.remaining));
            const int k = pick(preferred(points, own, half, twice));
            points[static_cast<size_t>(k)][AMOUNT] += amt;
            g.remaining -= amt;
            if (amt >= big) {
                points[static_cast<size_t>(k)][MARK] = MARK_SHARE;
                ++bigCount;
                if (firstBig == -1) {
                    firstBig = k;
                }
            }
        }
    }

    // Only contents move, so the parameters come in mixed order while the points still ascend.
    shuffle(points);

    // A highlight comes in the first half of the work.
    const bool aura = hasDevelopmentAura();
    if (bigCount > 0 || extraCount > 0) {
        std::vector<int> early;
        for (int k = 0; k < n; ++k) {
            if (points[static_cast<size_t>(k)][POINT] < work / 2) {
                early.push_back(k);
            }
        }
        if (!early.empty()) {
            const bool fromExtra = extraCount >= bigCount;
            const int source = fromExtra ? firstExtra : firstBig;
            const int g = !fromExtra && aura ? early[0] : pick(early);
            swapContents(points[static_cast<size_t>(g)], points[static_cast<size_t>(source)]);
        }
    }
    if (aura) {
        // Comes after all other moves, so that nothing displaces the leading entry again.
        leadWithShare(points);
    }
    keepPlan(points, true);
}

void Group::planPartSetup()
{
    schedule.removeAllElements();
    if (car == nullptr || getMemberCount() == 0) {
        return;
    }
    Ary<PartsData>& parts = AppData::getInstance()->parts;
    std::vector<int> slots;
    for (size_t k = 0; k < car->parts.size(); ++k) {
        const std::vector<int>& slot = car->parts[k];
        // Takes slots that hold a part, with -1 meaning none, and whose value at index 4 is still
        // 0.
        if (!slot.empty() && slot[0] != -1 && BaseData::valueAt(slot, 4) == 0) {
            slots.push_back(static_cast<int>(k));
        }
    }
    if (slots.empty()) {
        return;
    }
    std::vector<int> gains;
    for (int k : slots) {
        const std::vector<int>& slot = car->parts[static_cast<size_t>(k)];
        const std::vector<int> band = forecast(parts.get(slot[0])->rank, true);
        // Draws a result from the part's own band and subtracts what value 3 of the slot already
        // has. A band of 95 to 105 with 90 present gives a gain of 5 to 14; a result below the
        // present value counts as 0 and takes nothing away.
        const int gain =
            band[0] + AppData::random(std::max(band[1] - band[0], 1)) - BaseData::valueAt(slot, 3);
        gains.push_back(gain < 1 ? 0 : gain);
    }

    // Cannot divide by zero, since an empty slot list has returned above.
    const long long per = static_cast<long long>(static_cast<unsigned int>(work) / slots.size());
    std::vector<std::vector<Entry>> lists(slots.size());
    long long p = FIRST_POINT;
    for (size_t k = 0; k < slots.size(); ++k) {
        // The position runs on from slot to slot, so each slot owns one stretch of the work. With
        // taskStage at -1, work 300 and two slots, the first gets points 40 to 130 and the second
        // 160 to 280.
        while (p + taskStage < per * static_cast<long long>(k + 1)) {
            lists[k].push_back({static_cast<int>(p), slots[k], 0, 0});
            p += SET_UP_STEP;
        }
    }

    const bool aura = hasDevelopmentAura();
    std::vector<Entry> plan;
    for (size_t k = 0; k < slots.size(); ++k) {
        std::vector<Entry>& list = lists[k];
        // A slot without a point gets nothing of its gain.
        if (list.empty()) {
            continue;
        }
        int rem = gains[k];
        // Spreads up to about 100 percent evenly. With four points the unit is 25, so a gain of 40
        // becomes 25, 15 and two fillers, while 130 fills all four and leaves 30 for the loop
        // below.
        const int unit = 100 / static_cast<int>(list.size());
        for (Entry& e : list) {
            const int a = std::min(unit, rem);
            if (a == 0) {
                e[MARK] = MARK_FILLER;
            } else {
                e[AMOUNT] = a;
                rem -= a;
            }
        }
        const int half = unit / 2;
        // With more than 100 points the unit is 0; without the floor of 1 the loop below would
        // never reduce the rest.
        const int twice = std::max(unit * 2, 1);
        std::vector<int> all;
        for (size_t i = 0; i < list.size(); ++i) {
            all.push_back(static_cast<int>(i));
        }
        while (rem > 0) {
            const int a = std::min(twice, rem);
            Entry& e = list[static_cast<size_t>(pick(preferred(list, all, half, twice)))];
            e[AMOUNT] += a;
            e[MARK] = MARK_SHARE;
            rem -= a;
        }
        // Shuffled per slot and not across the plan, so the parts are still set up one after
        // another.
        shuffle(list);
        if (k == 0 && aura) {
            leadWithShare(list);
        }
        plan.insert(plan.end(), list.begin(), list.end());
    }
    keepPlan(plan, false);
}

void Group::rollMemberBonus()
{
    std::vector<int> people;
    if (driverId != -1) {
        people.push_back(driverId);
    }
    for (int i = 0; i < members.size(); ++i) {
        people.push_back(members.elementAt(i)->value);
    }
    if (people.empty()) {
        return;
    }
    AppData* app = AppData::getInstance();
    const int n = static_cast<int>(people.size());
    // A group of three gains 30 to 69 points per call, so a bonus falls due after 15 to 34 calls
    // when starting from 0.
    bonusPoints += 15 + 5 * n + AppData::random((n + 1) * 10);
    if (bonusPoints < BONUS_STEP) {
        return;
    }
    const int id = pick(people);
    Character* p = person(id);
    Human* figure = app->findPersonFigure(id);
    // The points stay for a later try.
    if (p == nullptr || figure == nullptr || figure->isBusy()) {
        return;
    }
    const bool repairing = task == REPAIR;
    // Outcomes 0 to 5 each raise a skill and 6 yields research data. A mechanic cannot get the
    // first three, so during a repair research data has 300 of 600, an even chance.
    std::vector<int> weights(7, 100);
    if (p->hasFlag(Character::FLAG_MECHANIC)) {
        weights[0] = weights[1] = weights[2] = 0;
    }
    if (repairing) {
        weights[RESEARCH_DATA_OUTCOME] *= 3;
    }
    int sum = 0;
    for (int w : weights) {
        sum += w;
    }
    const int r = AppData::random(sum);
    int outcome = 0;
    for (int running = 0; outcome < 7; ++outcome) {
        running += weights[static_cast<size_t>(outcome)];
        // The strict comparison skips outcomes of weight 0, even when r is 0.
        if (running > r) {
            break;
        }
    }
    EngineHooks& hooks = engineHooks();
    const std::string name = hooks.getLocalizedText(p->name).text;
    if (outcome == RESEARCH_DATA_OUTCOME) {
        // Uses the skill of the whole group, not that of the person picked. A value of 160 is cut
        // to 130, which makes b 8 and the amount 8 to 15.
        int s = getSkill(ANALYSIS);
        if (s > 100) {
            s = 100 + (s - 100) / 2;
        }
        const int b = s / 20 + 2;
        const int amount = b + AppData::random(b);
        figure->showMark(MARK_RESEARCH_DATA, MARK_FRAMES);
        figure->markValue = amount;
        app->addResearchData(amount);
        if (!app->isEventDone(RESEARCH_DATA_FOUND)) {
            app->runEvent(RESEARCH_DATA_FOUND, String(name + "\t" + std::to_string(amount)), nullptr);
        }
    } else {
        // Outcomes map to the even skill slots; the odd slot after each serves only as the
        // yardstick below.
        const int slot = 2 * outcome;
        // A skill under half of its neighbour can gain up to 3 points, others up to 2. During a
        // repair the limit is 2 for everyone.
        const bool steady = repairing || p->getSkill(slot) >= p->getSkill(slot + 1) / 2;
        const int gain = 1 + AppData::random(steady ? 2 : 3);
        figure->showMark(MARK_FIRST_SKILL + outcome, MARK_FRAMES);
        figure->markValue = gain;
        // Extends a short skill list with zeros so that the addition below has an element to write
        // to.
        if (p->skills.size() <= static_cast<size_t>(slot)) {
            p->skills.resize(static_cast<size_t>(slot) + 1, 0);
        }
        p->skills[static_cast<size_t>(slot)] += gain;
        if (!app->isEventDone(SKILL_GAINED)) {
            const String attribute = hooks.getLocalizedText(*Character::skillNames.slots.at(static_cast<size_t>(slot)));
            app->runEvent(SKILL_GAINED, String(name + "\t" + attribute.text + "\t" + std::to_string(gain)), nullptr);
        }
    }
    // Subtracts the price and does not clear the counter, so 1,040 leaves 40 towards the next
    // bonus.
    bonusPoints -= BONUS_STEP;
}
