// The first season of a new game on the bundle the build makes, played in
// the room on the game's frame loop with every window answered: the story's
// events open the Dozad Dovu, the sponsors, research and improvement, the
// hiring of mechanics and the painting of cars, one after another, and no
// window or unlock tells of a thing before it is open. The room's rules run
// without its painting; the windows paint, as they step by it.
#include <map>
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "core/StringUtils.h"
#include "engine/forms/FormStackServices.h"
#include "game/data/EntryData.h"
#include "game/data/GameInt.h"
#include "game/menus/MenuLabels.h"
#include "game/screens/RoomForm.h"

namespace {

using namespace MenuLabels;

constexpr int kPaintingOpen = 0x20;
constexpr int kTalkMode = 0;
constexpr int kHiringList = 60;

// The program's services with the screen painted only while painting is on.
class PaintWhenAsked : public DefaultFormStackServices {
  public:
    void paintScreen(FormManager& forms) override {
        if (paint) DefaultFormStackServices::paintScreen(forms);
    }
    bool paint = true;
};

class FirstSeasonTest : public BundleGameTest {
  protected:
    void TearDown() override {
        setFormStackServices(nullptr);
        BundleGameTest::TearDown();
    }
    int flags() { return data()->gameRecord->ints.at(GameInt::STORY_FLAGS); }
    int stamp() {
        const std::vector<int>& i = data()->gameRecord->ints;
        return i.at(GameInt::YEAR) * 10000 + i.at(GameInt::MONTH) * 100 + i.at(GameInt::WEEK);
    }
    // The first page of talk line n as the player reads it.
    std::string firstPage(int n) {
        Ary<String>* fields = split(*data()->talkLines.get(n), String("\t"), true, false, false);
        return MyFormBase::localize(*fields->get(2)).text;
    }
    // The rows of the menu of mode, set up as it opens: label, enabled.
    std::map<int, int> menuRows(int mode) {
        auto* menu = shown(new SubForm(mode));
        std::map<int, int> rows;
        for (const std::vector<int>& row : menu->menuItems)
            rows[row.at(0)] = row.at(1);
        return rows;
    }

    enginetest::LanguageScope english{false};
    PaintWhenAsked services;
};

TEST_F(FirstSeasonTest, TheFirstYearOpensEveryMenuRowAndTheHiringOfMechanicsEachInTurn) {
    AppData& game = *data();
    auto* room = form<RoomForm>(game.roomForm);
    setFormStackServices(&services);
    forms()->changeForm(room);

    // The talks that tell of an opening, by the flag they need.
    const std::map<std::string, int> tellers = {
        {firstPage(4), kDozadDovuOpen}, {firstPage(77), kSponsorsOpen}, {firstPage(75), kSponsorsOpen},
        {firstPage(6), kResearchOpen},  {firstPage(7), kMechanicsOpen}, {firstPage(8), kPaintingOpen}};
    std::map<int, int> told;   // flag: talks shown
    std::map<int, int> opened; // flag: the date it opened
    auto states = [&game] {
        std::vector<int> s;
        for (ItemData* item : game.items.data)
            s.push_back(item->state);
        for (SponsorData* sponsor : game.sponsors.data)
            s.push_back(sponsor->state);
        for (EntryData* entry : game.entries.data)
            s.push_back(entry->kind == EntryData::SERIES ? entry->state : 0);
        return s;
    };
    std::vector<int> before = states();
    const int start = stamp();
    int frames = 0;
    SubForm* seen = nullptr;
    while (stamp() < start + 10000) {
        ASSERT_LT(++frames, 30000) << "the year does not end";
        auto* window = dynamic_cast<SubForm*>(top());
        if (window != nullptr && window != seen && window->mode == kTalkMode && !window->pages.empty()) {
            const auto teller = tellers.find(window->pages.front().text);
            if (teller != tellers.end()) {
                EXPECT_NE(flags() & teller->second, 0) << stamp() << ": \"" << teller->first << "\" before it";
                told[teller->second] += 1;
            }
        }
        seen = window;
        // Windows are answered as a player would, select every 20 frames.
        if (window != nullptr && frames % 20 == 0) canvas()->tapKey(KeyState::kSelect);
        services.paint = window != nullptr;
        const int flagsBefore = flags();
        frame();
        for (int bit : {kDozadDovuOpen, kSponsorsOpen, kResearchOpen, kMechanicsOpen, kPaintingOpen})
            if ((flags() & bit) != 0 && (flagsBefore & bit) == 0) opened[bit] = stamp();

        // An unlock that announces itself names a thing the player can reach.
        const std::vector<int> now = states();
        const size_t items = game.items.data.size();
        const size_t sponsors = game.sponsors.data.size();
        for (size_t i = 0; i < now.size(); ++i) {
            if (before[i] != 0 || now[i] != 1) continue;
            const int needs = i < items ? kResearchOpen : i < items + sponsors ? kSponsorsOpen : kDozadDovuOpen;
            EXPECT_NE(flags() & needs, 0) << stamp() << ": record " << i << " announced before flag " << needs;
        }
        before = now;
    }
    ASSERT_EQ(top(), room);

    // Each opening in its own week, in this order, each told by its talk.
    const std::vector<int> order = {kDozadDovuOpen, kSponsorsOpen, kResearchOpen, kMechanicsOpen, kPaintingOpen};
    for (size_t k = 0; k < order.size(); ++k) {
        ASSERT_EQ(opened.count(order[k]), 1u) << "flag " << order[k] << " never opened";
        if (k > 0) {
            EXPECT_LT(opened[order[k - 1]], opened[order[k]]) << "flag " << order[k];
        }
        EXPECT_GE(told[order[k]], 1) << "flag " << order[k] << " opened untold";
    }

    // Every gated row of the menus is there and can be chosen.
    std::map<int, int> rows = menuRows(2);
    EXPECT_EQ(rows[kResearch], 1);
    EXPECT_EQ(rows[kImprovement], 1);
    EXPECT_EQ(rows[kRace], 1);
    EXPECT_EQ(menuRows(6)[kSponsors], 1);
    EXPECT_EQ(menuRows(63)[kDozadDovu], 1);
    // A mechanic is on the hiring list.
    auto* hiring = shown(new SubForm(kHiringList));
    bool mechanic = false;
    for (int id : hiring->values)
        mechanic = mechanic || (id >= 0 && game.characters.get(id)->hasFlag(Character::FLAG_MECHANIC));
    EXPECT_TRUE(mechanic);
}

TEST_F(FirstSeasonTest, TheMechanicsHintOfARaceResultOpensTheHiringBeforeItsTalk) {
    AppData& game = *data();
    ASSERT_EQ(flags() & kMechanicsOpen, 0);
    game.runEvent(220, String("2"), nullptr);
    EXPECT_NE(flags() & kMechanicsOpen, 0);
    auto* talk = dynamic_cast<SubForm*>(top());
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->pages.front().text, "It seems there are 2 mechanics looking for work.");
    // The season's own opening of the hiring then stays away.
    EXPECT_FALSE(game.checkConditions(game.events.get(91)->conditions));
}

} // namespace
