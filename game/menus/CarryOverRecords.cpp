// The records a finished game leaves for the next: the best level of each
// sponsor, the best car bodies and parts (each replaced only by a strictly
// better total) and each person's gains over the base attributes. They are
// kept with the system data.
#include <algorithm>

#include "game/data/AppData.h"
#include "game/menus/SponsorScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kSponsorLevels = 2;
constexpr int kNotRecorded = 0x10;
constexpr int kAttributes = 6;
constexpr int kBodyParams = 4;
// Entries of a part's record: 1 to 5 the bonus per parameter row, 6 the
// upgrade level, 7 the experience level.
constexpr size_t kPartUpgrade = 6;
constexpr size_t kPartExperience = 7;
constexpr size_t kPartBonusRows = 5;

// Negative entries are left out and do not lower the total: 5, -1 and 3 give 8.
int sumOfPositive(const std::vector<int>& values) {
    int sum = 0;
    for (int v : values)
        if (v > 0) sum += v;
    return sum;
}

void recordSponsorLevels(AppData* app) {
    std::vector<char>& best = app->settingsRecord.byteArrays.at(kSponsorLevels);
    // The list grows to the number of sponsors, new entries starting at level 0, and is never
    // shortened.
    if (best.size() < static_cast<size_t>(app->sponsors.length))
        best.resize(static_cast<size_t>(app->sponsors.length), 0);
    for (int i = 0; i < app->sponsors.length; ++i) {
        SponsorData* s = app->sponsors.get(i);
        char& stored = best[static_cast<size_t>(i)];
        // The stored byte is read back as signed, so the comparison does not depend on whether the
        // platform's char is signed.
        if (s != nullptr && s->level > static_cast<signed char>(stored)) stored = static_cast<char>(s->level);
    }
}

// A record holds a flag at 0, the four parameters at 1 to 4, their upgrade levels at 5 to 8 and
// the experience level at 9, hence the ten entries required. The sums decide and the record is
// replaced as a whole: 12, 9, 10, 10 (41) replaces 10, 10, 10, 10 (40), although one value falls.
void recordBodies(AppData* app, std::vector<std::vector<int>>& notices) {
    for (int j = 0; j < app->carBodies.length && j < static_cast<int>(app->carryCars.size()); ++j) {
        CarData* body = app->carBodies.get(j);
        std::vector<int>& record = app->carryCars[static_cast<size_t>(j)];
        if (body == nullptr || body->state != 1 || record.size() < 10) continue;
        int recorded = 0;
        int now = 0;
        for (int d = 0; d < kBodyParams; ++d) {
            recorded += record[static_cast<size_t>(d + 1)];
            now += body->params.at(static_cast<size_t>(d));
        }
        if (recorded >= now) continue;
        // A notice is the kind (0 body, 1 part), the index, and 1 if a record existed before. It
        // must be built before the flag is set, or a first record would look like an improved one.
        notices.push_back({0, j, record[0] == 1 ? 1 : 0});
        record[0] = 1;
        for (int d = 0; d < kBodyParams; ++d) {
            record[static_cast<size_t>(d + 1)] = body->params.at(static_cast<size_t>(d));
            record[static_cast<size_t>(d + 5)] = body->upgradeLevels.at(static_cast<size_t>(d));
        }
        record[9] = body->expLevel;
    }
}

void recordParts(AppData* app, std::vector<std::vector<int>>& notices) {
    for (int j = 0; j < app->parts.length && j < static_cast<int>(app->carryParts.size()); ++j) {
        PartsData* part = app->parts.get(j);
        std::vector<int>& record = app->carryParts[static_cast<size_t>(j)];
        if (part == nullptr || part->state != PartsData::STATE_OWNED || record.size() <= kPartExperience)
            continue;
        const int now = sumOfPositive(*part->getParams(true));
        // The recorded total is not stored but worked out again: the part's values at the recorded
        // levels, plus the recorded bonuses. This is a copy, so adding to it leaves the part
        // alone.
        std::vector<int> kept = *part->getParams(false, record[kPartExperience], record[kPartUpgrade]);
        // Five rows at most, so u + 1 stays below the upgrade level's entry at 6.
        const size_t rows = std::min(part->paramRows.size(), kPartBonusRows);
        for (size_t u = 0; u < rows; ++u) {
            const std::vector<int>& row = part->paramRows[u];
            if (row.empty() || row[0] < 0 || static_cast<size_t>(row[0]) >= kept.size()) continue;
            // Bonus u belongs to the parameter that row u names first: if row 1 begins with 3,
            // record[2] is added to kept[3].
            kept[static_cast<size_t>(row[0])] += record[u + 1];
        }
        if (sumOfPositive(kept) >= now) continue;
        notices.push_back({1, j, record[0] == 1 ? 1 : 0});
        // Cleared because the bonuses are summed up below: 2, 0 and 1, 3 leave 3 and 3. Old
        // bonuses would otherwise be counted again.
        std::fill(record.begin(), record.end(), 0);
        record[0] = 1;
        record[kPartUpgrade] = part->upgradeLevel;
        record[kPartExperience] = part->expLevel;
        for (size_t u = 0; u < rows; ++u)
            for (const std::vector<int>& bonus : part->upgradeBonus)
                if (u < bonus.size()) record[u + 1] += bonus[u];
    }
}

// Unlike bodies and parts, each attribute keeps its own best gain, so one record can mix several
// games. No notices are made.
void recordPeople(AppData* app) {
    for (int j = 0; j < app->characters.length && j < static_cast<int>(app->carryPeople.size()); ++j) {
        Character* person = app->characters.get(j);
        std::vector<int>& record = app->carryPeople[static_cast<size_t>(j)];
        if (person == nullptr || person->state != 1 || person->hasFlag(kNotRecorded) ||
            record.size() <= static_cast<size_t>(kAttributes))
            continue;
        record[0] = 1;
        for (int k = 0; k < kAttributes; ++k) {
            const size_t slot = static_cast<size_t>(2 * k);
            if (slot >= person->skills.size() || slot >= person->baseSkills.size()) continue;
            // Attributes lie at the even slots 0 to 10. The gain is in whole tens, the rest
            // dropped: 475 over a base of 300 gives 17.
            const int gain = (person->skills[slot] - person->baseSkills[slot]) / 10;
            record[static_cast<size_t>(k + 1)] = std::max(record[static_cast<size_t>(k + 1)], gain);
        }
    }
}

} // namespace

// Saving comes last so that it takes in all four kinds of record. Body notices come before part
// notices.
std::vector<std::vector<int>> SponsorScreens::recordCarryOver(SubForm& form) {
    AppData* app = form.appData;
    std::vector<std::vector<int>> notices;
    recordSponsorLevels(app);
    recordBodies(app, notices);
    recordParts(app, notices);
    recordPeople(app);
    app->saveTables();
    return notices;
}
