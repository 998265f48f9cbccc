#pragma once

// The real room form over a new game of the data tests' whole game: the
// game's frame has run once, the tables are in and the game has started.
// The events the room gates on are in the table (so they run rather than
// count as run), with empty scripts unless the test gives its own.

#include <string>
#include <utility>
#include <vector>

#include "ScreensFixture.h"
#include "game/screens/RoomForm.h"

class RoomTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        start();
        // The starting driver is drawn at random: the seed makes it Ace, which
        // the room tests take as the team's driver.
        AppData::seedRandom(1);
        startGame();
        ASSERT_EQ(g().groups.get(0)->getDriverId(), 0) << "Ace drives for the team";
        events({});
        g().settingsRecord.ints.at(17) = 0; // money in yen
        room = form<RoomForm>(data()->roomForm);
        ASSERT_NE(room, nullptr);
    }

    // Events 0 to 273 with empty scripts, event 100 run already; the given
    // ones with their scripts.
    void events(const std::vector<std::pair<int, std::string>>& scripts) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int id = 0; id <= 273; ++id) {
            std::string steps;
            for (const auto& [e, s] : scripts)
                if (e == id) steps = s;
            rows.emplace_back(std::to_string(id), steps);
        }
        ScriptFixture::events(rows);
        g().markEventRun(100);
    }
    int runs(int event) { return g().eventRunCounts.at(static_cast<size_t>(event)); }

    int& date(int slot) { return g().gameRecord->ints.at(static_cast<size_t>(slot)); }
    void setDate(int year, int month, int week, int tick) {
        date(0) = year;
        date(1) = month;
        date(2) = week;
        date(3) = tick;
    }
    long long& cash() { return g().gameRecord->longs.at(0); }

    // Every notice text queued so far.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (int i = 0; i < g().notices.size(); ++i)
            out.push_back(noticeText(i));
        return out;
    }
    // The forms above the room, bottom first.
    std::vector<SubForm*> screensAbove() {
        std::vector<SubForm*> out;
        for (int i = 0; i < forms()->getFormCount(); ++i)
            if (auto* s = dynamic_cast<SubForm*>(forms()->getForm(i))) out.push_back(s);
        return out;
    }
    SubForm* screenOfMode(int mode) {
        for (SubForm* s : screensAbove())
            if (s->mode == mode) return s;
        return nullptr;
    }
    // Group 0 at a task of work on a new car in garage slot 0 (of body 0),
    // the car in carState, no work schedule.
    Car* carAtWork(int task, int work, int carState) {
        auto* car = new Car(1, 0, 0);
        g().cars.set(0, car);
        Group* group = g().groups.get(0);
        group->setCar(car);
        group->startTask(task, work);
        car->setState(carState);
        group->schedule.removeAllElements();
        return car;
    }
    // The room shown and updated once.
    void showRoom() {
        forms()->changeForm(room);
        ASSERT_TRUE(runUntilCurrent(room));
    }

    enginetest::LanguageScope japanese{true};
    RoomForm* room = nullptr;
};
