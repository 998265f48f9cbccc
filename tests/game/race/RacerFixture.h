#pragma once

// A race day in hand over the small race field of RaceField.h: its tables,
// the player's line-up, and a circuit map read, built and made the game
// state's map, with racers made as the race makes them.

#include "CourseFixture.h"
#include "RaceField.h"

#include "game/data/Human.h"
#include "game/race/RaceCore.h"

#include <string>
#include <vector>

class RacerFixture : public CourseFixture {
  protected:
    void TearDown() override {
        g().map = nullptr;
        course.reset();
        CourseFixture::TearDown();
    }

    void raceTables(int rivals, int laps = 3) { racefield::loadTables(g(), rivals, laps); }
    void lineUp(int count) { racefield::lineUp(g(), count); }

    Map& useCourse(const std::vector<std::string>& lines) {
        course = racefield::useCourse(g(), lines);
        return *course;
    }
    // A sample circuit, over the sample chip models it is made of.
    Map& useSampleCourse(int number) {
        racefield::loadSampleChips(g());
        const std::vector<std::string> lines = racefield::sampleCourse(number);
        EXPECT_FALSE(lines.empty()) << "no sample circuit " << number;
        return useCourse(lines);
    }

    // A car figure of the racing body in a car of its own for team, set up
    // as the race sets up its racers.
    Human* racer(int team, int driver = -1) {
        auto* car = new Car(team, 1, 0);
        car->params = g().carBodies.get(1)->params;
        car->durability = car->params.at(3);
        Human* h = g().createFigure(Human::CAR_FIGURE, 1);
        h->team = team;
        h->driver = driver;
        h->setCar(car);
        return h;
    }

    Vector<Human>& field() { return *g().teamHumans.get(Human::CAR_FIGURE); }

    std::unique_ptr<Map> course;
};
