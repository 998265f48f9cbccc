/*
 * Rotates the drivers and mechanics offered for hire, and answers small questions about cars,
 * groups, ranks and sponsors. The rotation keeps its state in the people themselves: marketWeeks
 * from 0 up counts time on offer, and a negative value counts time away.
 */
#include "game/data/AppData.h"

#include <algorithm>
#include <utility>

namespace {

// Exchange sort, largest key first; neighbours are swapped only when the
// earlier key is strictly smaller, so equal keys keep their order.
template <class Key>
void sortLargestFirst(std::vector<Character*>& people, Key key)
{
    for (size_t i = 0; i + 1 < people.size(); ++i) {
        for (size_t j = people.size() - 1; j > i; --j) {
            if (key(people[j - 1]) < key(people[j])) {
                std::swap(people[j - 1], people[j]);
            }
        }
    }
}

} // namespace

void AppData::rotateHiringMarket(int weeks)
{
    std::vector<Character*> people;
    for (Character* p : characters.data) {
        if (p != nullptr && (p->hasFlag(Character::FLAG_DRIVER) || p->hasFlag(Character::FLAG_MECHANIC)) &&
            p->state != 0 && (p->team == -1 || p->team == 0)) {
            people.push_back(p);
        }
    }
    const int n = static_cast<int>(people.size());
    // People with team 0 count towards the size here, though only those with team -1 can be
    // offered. With 60 people the target is 5 + random(2).
    const int target = (n <= 59 ? 4 : n <= 79 ? 5 : 6) + random(2);
    int drop = 1;
    if (n > 9) {
        const int r = n <= 19 ? 120 : n <= 29 ? 150 : n <= 39 ? 180 : 210;
        // With 40 or more people random(210) / 100 + 1 gives 1, 2 or, for 200 to 209, 3. The
        // smallest target is 4, so at least one person stays on offer.
        drop = random(r) / 100 + 1;
    }

    std::vector<Character*> onMarket;
    std::vector<Character*> offMarket;
    for (Character* p : people) {
        if (p->team != -1) {
            continue;
        }
        // Drops by one per call whatever weeks is, and the person joins neither list in this call.
        if (p->hireCooldown > 0) {
            p->hireCooldown -= 1;
        } else if (p->marketWeeks >= 0) {
            p->marketWeeks += weeks;
            onMarket.push_back(p);
        } else {
            p->marketWeeks -= weeks;
            offMarket.push_back(p);
        }
    }
    sortLargestFirst(onMarket, [](Character* p) { return p->marketWeeks; });
    // Longest away first; the 1000 puts new people ahead of the rest.
    sortLargestFirst(offMarket, [](Character* p) { return -p->marketWeeks + (p->isNew ? 1000 : 0); });

    while (static_cast<int>(onMarket.size()) > target - drop) {
        // One of the two longest on offer leaves.
        const int k = random(std::min(static_cast<int>(onMarket.size()), 2));
        Character* p = onMarket[static_cast<size_t>(k)];
        p->marketWeeks = -1;
        offMarket.push_back(p);
        onMarket.erase(onMarket.begin() + k);
    }

    int drivers = 0;
    int mechanics = 0;
    for (Character* p : onMarket) {
        (p->hasFlag(Character::FLAG_DRIVER) ? drivers : mechanics) += 1;
    }
    while (static_cast<int>(onMarket.size()) < target && !offMarket.empty()) {
        std::vector<Character*> byRole[2];
        for (Character* p : offMarket) {
            byRole[p->hasFlag(Character::FLAG_DRIVER) ? 0 : 1].push_back(p);
        }
        // The role with fewer people on offer is filled first, and a tie goes to drivers. If that
        // group is empty the other cannot be, since offMarket still holds someone.
        int g = mechanics < drivers ? 1 : 0;
        if (byRole[g].empty()) {
            g = 1 - g;
        }
        const std::vector<Character*>& group = byRole[g];
        Character* p = group[static_cast<size_t>(random(std::min(static_cast<int>(group.size()), 3)))];
        p->marketWeeks = 0;
        onMarket.push_back(p);
        offMarket.erase(std::find(offMarket.begin(), offMarket.end(), p));
        (g == 0 ? drivers : mechanics) += 1;
    }
}

int AppData::countRepairableCars()
{
    int count = 0;
    for (Car* car : cars.data) {
        if (car != nullptr && car->state == Car::READY && car->durability < car->getParam(3)) {
            ++count;
        }
    }
    return count;
}

int AppData::sumGroupMemberSalaries()
{
    int sum = 0;
    for (Group* group : groups.data) {
        if (group != nullptr) {
            sum += group->getTotalFee();
        }
    }
    return sum;
}

int AppData::indexOfCar(Car* car)
{
    // cars may hold null slots, and the search would otherwise match one of them.
    if (car == nullptr) {
        return -1;
    }
    const auto it = std::find(cars.data.begin(), cars.data.end(), car);
    return it == cars.data.end() ? -1 : static_cast<int>(it - cars.data.begin());
}

Human* AppData::findPersonFigure(int id)
{
    return findInList(id, &humans);
}

int AppData::getRankValue(int rank)
{
    // A rank outside the table, negative ones included, makes at() throw.
    return rankValues.values.at(static_cast<size_t>(rank));
}

int AppData::saveVersion()
{
    return gameRecord != nullptr ? gameRecord->ints.at(GameInt::SAVE_VERSION) : CURRENT_SAVE_VERSION;
}

void AppData::signSponsor(SponsorData* sponsor)
{
    sponsor->periodPoints = 0;
    sponsor->monthsContracted = 0;
    sponsor->setState(SponsorData::UNDER_CONTRACT);
    // Call once per contract: the id is appended without a search for an earlier one.
    contractedSponsors.addElement(new Integer(sponsor->id));
}
