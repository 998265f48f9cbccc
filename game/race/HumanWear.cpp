// Wear of the player's cars and the research data it teaches: driving,
// contacts and wall hits wear a car down; the durability it loses becomes
// research points, cashed in at the racer's research milestones.
#include "game/data/Human.h"

#include "core/Easing.h"
#include "game/race/RacerCourse.h"

#include <algorithm>

namespace {

const int DRIVE = 0;
const int CONTACT = 1;
const int DRIVE_OFF_ROAD = 2;
const int WALL = 3;
const int ANALYSIS = 10;
const int RESEARCH_MARK = 6;

} // namespace

bool Human::wears() const {
    return team == 0 && !finished && !finishing && !wrecked;
}

void Human::addWear(int amount, int kind) {
    wear += amount / 2;
    accrueResearch(amount, kind);
}

void Human::driveWear() {
    if (!wears() || !(speed > 0)) {
        return;
    }
    float w = std::max(5 * speed, speed * speed * 0.5f);
    if (speed < 8.0f) {
        w *= 0.5f;
    }
    if (speed < 7.5f) {
        w *= 0.5f;
    }
    if (isOffTrack()) {
        addWear(static_cast<int>(4 * w), DRIVE_OFF_ROAD);
    } else {
        addWear(static_cast<int>(2 * w), DRIVE);
    }
}

void Human::contactWear(float impact) {
    if (wears() && impact > 0) {
        addWear(static_cast<int>(impact * 0.4f * 1000), CONTACT);
    }
}

void Human::wallWear(float speedBefore, float speedAfter) {
    if (!wears()) {
        return;
    }
    const float e = speedBefore * speedBefore - speedAfter * speedAfter;
    if (e > 0) {
        addWear(static_cast<int>(e / 5 * 1000), WALL);
    }
}

void Human::accrueResearch(int amount, int kind) {
    if (car == nullptr) {
        return;
    }
    // A car without a durability to lose counts as in full condition: it
    // teaches nothing (and nothing divides by its maximum).
    const int maximum = car->getParam(3);
    if (amount > 0 && maximum > 0) {
        const int d = std::max(car->durability - amount / 1000, 0);
        if (d < condition) {
            const long long f = ease(200, 100, maximum, d, 0);
            long long s = crew != nullptr ? crew->getSkill(ANALYSIS) : 0;
            if (s > 50) {
                s = (s - 50) / 2 + 50;
            }
            long long v = static_cast<long long>(condition - d) * 10000 / maximum;
            v = f * v / 100;
            v = (s + 100) * v / 100;
            v = v * params.at(7) / 100;
            const long long h = v * 350 / 100 / 2;
            researchPoints = static_cast<int>(std::clamp<long long>(researchPoints + 3 * h, 0, 2147483647));
            car->researchMilli =
                static_cast<int>(std::clamp<long long>(car->researchMilli + h, 0, 2147483647));
            condition = d;
        }
    }
    if (kind == RESEARCH_MILESTONE) {
        CarData* body = car->getCarData();
        int r = body != nullptr ? body->capResearchData(researchPoints) : 0;
        if (r > 0) {
            r += AppData::random(2);
            showMark(RESEARCH_MARK, 60);
            markValue = r;
            AppData* a = racer::app();
            if (a->gameRecord != nullptr) {
                a->gameRecord->ints.at(GameInt::RACE_RESEARCH_DATA) += r;
            }
            researchPoints = 0;
            a->addResearchData(r);
        }
    }
}
