#pragma once

#include "GameStateFixture.h"
#include "TableRows.h"

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "game/data/SubFormRequest.h"

#include <deque>
#include <string>
#include <vector>

// A game in progress whose tables the test writes, with the random draws
// under the test's control.
class TeamFixture : public GameStateFixture {
protected:
    AppData& g()
    {
        if (!started) {
            gameInProgress();
            started = true;
        }
        return game();
    }

    void load(const char* file, const std::vector<std::string>& rows) { g().loadTable(String(file), tableLines(rows)); }

    // The next draws of AppData::random give these values, in order (each
    // value v with 0 <= v < n gives v for random(n)); afterwards the draws
    // give 0.
    void drawValues(const std::vector<int>& values)
    {
        draws.clear();
        for (int v : values) {
            draws.push_back(HALF + 1);
            draws.push_back(HALF + v);
        }
        AppData::setRandomSource([this] {
            if (draws.empty()) {
                return HALF;
            }
            const int v = draws.front();
            draws.pop_front();
            return v;
        });
    }

    // One group at index 0 (and a second one when asked for).
    Group* addGroups(int count = 1)
    {
        g().groups = Ary<Group>(count);
        for (int i = 0; i < count; ++i) {
            g().groups.set(i, new Group(i));
        }
        return g().groups.get(0);
    }

    // A room design (a stand-in pack the fake hooks answer for) whose bank 0
    // puts the spot of group g at spots[g].
    ResourceManager* roomDesign(const std::vector<std::pair<int, int>>& spots)
    {
        auto* design = reinterpret_cast<ResourceManager*>(&designToken);
        std::vector<SebTrackState> tracks;
        for (const auto& [x, y] : spots) {
            SebTrackState spot;
            spot.offsetX = x;
            spot.offsetY = y;
            tracks.push_back(spot);
        }
        hooks.banks[{design, 0}] = {tracks};
        return design;
    }

    // The text of notice i.
    std::string noticeText(int i) { return dynamic_cast<String*>(g().notices.elementAt(i)->elementAt(0))->text; }

    // The forms of the game state's own form stack, bottom first.
    int shownCount() { return g().standInForms.getFormCount(); }
    SubFormRequest* shown(int i) { return dynamic_cast<SubFormRequest*>(g().standInForms.getForm(i)); }

    template <class Record>
    static std::vector<char> blockOf(Record& record)
    {
        ByteArrayOutputStream out;
        record.save(&out);
        return out.toByteVector();
    }

    // Loads record from bytes; the bytes left over.
    template <class Record>
    static int loadBlock(Record& record, const std::vector<char>& bytes)
    {
        ByteArrayInputStream in(bytes);
        record.load(&in);
        return in.available();
    }

private:
    static constexpr int HALF = 1073741823;
    bool started = false;
    std::deque<int> draws;
    int designToken = 0;
};
