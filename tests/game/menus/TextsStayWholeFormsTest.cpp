// The forms of the game whose texts are not a sub-screen's, on the bundle
// the build makes, in Japanese and in English (one process each): the title
// with its save slots, the new-game window and the high scores (portrait
// only: the title keeps the device upright), the room's bands, banners and
// notices, and the race day's loading scene, panels, result pages and
// ceremony, portrait and turned. Each text lies inside the panel behind it,
// meets no other text and no picture, is not cut, keeps no template hole
// and, in English, no Japanese character.
#include <string>
#include <vector>

#include "TextsStayWhole.h"
#include "game/data/Character.h"
#include "game/data/EntryRecord.h"
#include "game/data/Human.h"
#include "game/data/ItemData.h"
#include "game/data/RoomScreen.h"
#include "game/screens/RoomForm.h"

namespace {

using namespace racefixture;

using textsstaywhole::TextsStayWhole;

// ----- The title, its save slots, the new-game window and the high scores

TEST_P(TextsStayWhole, TitleSaveSlotsAndNewGame) {
    // A game saved in slot 0 (both its rows), slot 1 empty.
    app().saveGame(false);
    app().saveGame(true);
    title()->checkSavedGames();
    expectWhole(titleForm(), "title", false);
    for (int line : {0, 1}) {
        title()->menuCursor = line;
        expectWhole(titleForm(), "title menu line " + std::to_string(line), false);
    }
    title()->menuCursor = 0;
    press(KeyState::kSelect);
    ASSERT_EQ(title()->state, 1);
    for (int slot : {0, 1})
        for (int row : {TitleForm::ROW_SUSPEND, TitleForm::ROW_SAVE}) {
            title()->slot = slot;
            title()->slotRow = row;
            expectWhole(titleForm(), "save slot " + std::to_string(slot) + " row " + std::to_string(row),
                        false);
        }
    // The slot menu over the window.
    title()->slot = 0;
    title()->slotRow = TitleForm::ROW_SAVE;
    press(KeyState::kSelect);
    SubForm* menu = topSubForm();
    ASSERT_NE(menu, nullptr);
    for (int row = 0; row < 3; ++row) {
        menu->cursor = row;
        menu->animStep = 3;
        expectWhole(menu, "slot menu row " + std::to_string(row), false);
    }
    press(KeyState::kSoftKey2);
    frames(2);
    ASSERT_EQ(top(), titleForm());
    // The new-game window of the empty slot, every row and the pickers.
    title()->slot = 1;
    title()->slotRow = TitleForm::ROW_SAVE;
    press(KeyState::kSelect);
    SubForm* setup = topSubForm();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->mode, TitleForm::MODE_NEW_GAME);
    for (int row = 0; row < 5; ++row) {
        setup->cursor = row;
        expectWhole(setup, "new game row " + std::to_string(row), false);
    }
    // The second game's window: a car model and a part carried over.
    setup->state = 1;
    setup->values = {0, 0};
    for (int row = 0; row < 5; ++row) {
        setup->cursor = row;
        expectWhole(setup, "second game's new game row " + std::to_string(row), false);
    }
    press(KeyState::kSoftKey2);
    frames(2);
    ASSERT_EQ(top(), titleForm());
    press(KeyState::kSoftKey2);
    frames(2);
    // The high scores.
    ASSERT_EQ(title()->state, 0);
    title()->menuCursor = 1;
    press(KeyState::kSelect);
    auto* rank = dynamic_cast<RankForm*>(top());
    ASSERT_NE(rank, nullptr);
    frames(30);
    expectWhole(rank, "high scores", false);
}

// ----- The room

TEST_P(TextsStayWhole, RoomBandsBannersAndNotices) {
    lineUp(1);
    // The first single race and the first series entered, a few weeks before
    // their races.
    enterFirstRaces(3, 12);
    ASSERT_NO_FATAL_FAILURE(enterTheRoom());
    auto* room = form<RoomForm>(app().roomForm);
    frames(5);
    expectWholeBothWays(room, "the room");
    // A notice between the bands.
    app().queueNotice(0, String("新しいレースが追加されました"), -1, 0, 60, 0);
    frames(12);
    expectWholeBothWays(room, "the room with a notice");
    // The championship panel with its chart, browsing each race, and the
    // race day's.
    room->loadEntryAssets();
    for (int race = 0; race < 3; ++race) {
        room->selectedRace = race;
        expectWholeBothWays(room, "the championship panel on race " + std::to_string(race));
    }
    // The race day's map, of the single race and of a series' race.
    for (const auto& [entry, race] : {std::pair{kRookieCup, 0}, std::pair{kJuniorSeries, 0}}) {
        raceDayOf(entry, race);
        room->startRaceDeparture();
        room->panelCounter = 60;
        expectWholeBothWays(room, "the race day's map of entry " + std::to_string(entry));
    }
    room->setState(0);
}

TEST_P(TextsStayWhole, RoomNoticesPanelsAndBalloons) {
    lineUp(1);
    enterFirstRaces(3, 12);
    ASSERT_NO_FATAL_FAILURE(enterTheRoom());
    auto* room = form<RoomForm>(app().roomForm);
    frames(5);
    // The notices the game queues with the names they take: every item that
    // can be researched, every driver's contract renewal.
    std::vector<std::string> notices;
    const String pattern = MyFormBase::localize(String("『<co=0,0,200><0></co>』が研究出来ます"));
    for (ItemData* item : app().items.data)
        if (item != nullptr && !item->name.text.empty())
            notices.push_back(MyFormBase::format(pattern, MyFormBase::localize(item->name)).text);
    for (int id = 0; id < app().characters.length; ++id) {
        Character* person = app().characters.get(id);
        if (person != nullptr && person->hasFlag(Character::FLAG_DRIVER))
            notices.push_back(MyFormBase::format(String("来月は<co=000080><0></co>選手の契約更新"),
                                                 MyFormBase::localize(person->name))
                                  .text);
    }
    for (size_t n = 0; n < notices.size(); ++n) {
        app().notices.removeAllElements();
        app().queueMessage(0, String(notices[n]));
        frames(12);
        expectWholeBothWays(room, "the room with notice " + std::to_string(n));
    }
    app().notices.removeAllElements();
    // A group at work on its car: the panel over it with the changes of its
    // values, and a figure's balloon with a number.
    Group* group = app().groups.get(0);
    Car* car = group->car;
    ASSERT_NE(car, nullptr);
    group->startTask(Group::DEVELOP_CAR, 1);
    car->setState(Car::UNDER_DEVELOPMENT);
    group->progress = 0;
    frames(3);
    RoomScreen::GroupPanel& panel = room->groupPanel(0);
    panel.changes = {8, -3, 12};
    panel.timers = {80, 80, 80};
    for (int i = 0; i < app().humans.size(); ++i) {
        Human* h = app().humans.elementAt(i);
        if (h == nullptr || !h->drawn) continue;
        h->markKind = 6;
        h->markDelay = 0;
        h->markValue = 0;
        h->markElapsed = 30;
        h->balloon = std::vector<int>(h->balloon.size(), 0);
        h->balloon.at(1) = 39;
        break;
    }
    expectWholeBothWays(room, "the room at work");
}

// ----- The race day

TEST_P(TextsStayWhole, RaceDayOfASingleRace) {
    expectWholeRaceDay(kRookieCup, 0, "the rookie cup");
}

TEST_P(TextsStayWhole, RaceDayOfASeries) {
    expectWholeRaceDay(kJuniorSeries, kJuniorLastRace, "the junior series");
}

} // namespace
