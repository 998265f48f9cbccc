#pragma once

// The staff screens over a new game of the data tests' whole game: people to
// hire, groups to fill, answers to the boxes the screens open.
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "game/menus/StaffScreens.h"

constexpr int kRex = 4; // a driver nobody has hired
constexpr int kDot = 3; // a mechanic nobody has hired

class StaffScreensTest : public SubFormTest {
  protected:
    void SetUp() override {
        SubFormTest::SetUp();
        startPlaying();
    }

    int speakerStamp() { return game().gameRecord->ints.at(GameInt::EVENT_STAMP); }
    Character* person(int id) { return game().characters.get(id); }
    Group* group(int g) { return game().groups.get(g); }
    // Person id on the market, in no team, with flags and fee.
    Character* candidate(int id, int flags, int fee) {
        Character* p = person(id);
        p->flags = flags;
        p->fee = fee;
        p->team = -1;
        p->state = 1;
        p->marketWeeks = 0;
        p->isNew = false;
        p->list17.clear();
        p->list19.clear();
        return p;
    }
    // A driver of group 0 whose contract has run out and whose renewal fee is fee.
    Character* expiringDriver(int fee) {
        Character* d = person(group(0)->getDriverId());
        d->results.clear();
        // Half the contract value: a fifth of the base fee and 300, below the fee.
        d->fee = 5000;
        d->baseFee = 5 * (2 * fee - 300);
        d->contractMonths = 0;
        return d;
    }
};
