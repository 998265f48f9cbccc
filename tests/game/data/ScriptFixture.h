#pragma once

#include "TeamFixture.h"

#include "game/data/DelayEvent.h"
#include "game/data/RaceFormStandIn.h"
#include "game/data/RoomFormStandIn.h"
#include "game/data/SubFormStandIn.h"

#include <string>
#include <vector>

// A game in progress for running scripts: steps written as in the tables,
// talk lines, event messages and news texts given by the test.
class ScriptFixture : public TeamFixture {
protected:
    static AppData::Script script(const std::string& text) { return BaseData::parseCondition(String(text)); }

    static Ary<String> texts(const std::vector<std::string>& lines)
    {
        Ary<String> out(static_cast<int>(lines.size()));
        for (size_t i = 0; i < lines.size(); ++i) {
            out.set(static_cast<int>(i), new String(lines[i]));
        }
        return out;
    }

    // Events by id, each with its script; the run counts start at 0.
    void events(const std::vector<std::pair<std::string, std::string>>& idAndScript)
    {
        std::vector<std::string> rows;
        for (const auto& [id, steps] : idAndScript) {
            rows.push_back(EventRow{.id = id, .script = steps}.line());
        }
        load("events.txt", rows);
        g().eventRunCounts.assign(static_cast<size_t>(g().events.length), 0);
    }

    void setHour(int hour) { g().gameRecord->ints[GameInt::TICK] = hour * 3600; }
    int& storyFlags() { return g().gameRecord->ints[GameInt::STORY_FLAGS]; }
    long long money() { return g().gameRecord->longs[0]; }
    int researchData() { return g().gameRecord->ints[22]; }

    // The room form shown, its step running.
    void showRoom()
    {
        g().standInForms.showForm(nullptr, g().roomForm);
        g().standInForms.activeForm = g().roomForm;
    }

    // The game state's own room.
    RoomFormStandIn* roomStandIn() { return dynamic_cast<RoomFormStandIn*>(g().roomForm); }

    // The top form of the stand-in stack as a sub-screen.
    SubFormRequest* top() { return dynamic_cast<SubFormRequest*>(g().standInForms.getCurrentForm()); }
    // A screen of the stand-in factory, with what it was asked to show.
    static SubFormStandIn* kept(SubFormRequest* screen) { return dynamic_cast<SubFormStandIn*>(screen); }
    // Closes the top form, which runs its continuation.
    void closeTop() { g().standInForms.closeForm(g().standInForms.getCurrentForm()); }
};
