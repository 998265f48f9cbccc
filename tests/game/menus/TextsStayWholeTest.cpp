// Every management screen the game opens, painted over a new game of the
// bundle the build makes, in Japanese and in English (one process each), in
// portrait and turned: each text lies inside the panel behind it, meets no
// other text and no picture, is not cut by a clip, keeps no template hole
// and, in English, no Japanese character. One test per family of screens,
// each over a table of the screens' states.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TextsStayWhole.h"
#include "core/NumArray.h"
#include "engine/text/TextLayout.h"
#include "game/data/AppData.h"
#include "game/data/Character.h"
#include "game/data/EntryRecord.h"
#include "game/data/GameInt.h"
#include "game/data/Human.h"
#include "game/data/ItemData.h"
#include "game/data/PartsData.h"
#include "game/data/TrainingData.h"
#include "game/screens/ManualPages.h"
#include "game/screens/RoomForm.h"

namespace {

using namespace racefixture;
using textsstaywhole::TextsStayWhole;

// ----- Dialogs and story windows

TEST_P(TextsStayWhole, DialogsAndStoryWindows) {
    // The messages run to one line or two and mix full-width with half-width kana, so the box is
    // tried with different widths and heights.
    for (const char* message : {"ロードに失敗しました", "契約しているｽﾎﾟﾝｻｰ\nが一社もありません",
                                "組み込み可能な\nﾊﾟｰﾂがありません", "開発するグループが\n設定されていません",
                                "研究データが不足しています", "お金が足りません"})
        expectWholeWindow(SubForm::createMessageBox(String(message)), std::string("message box ") + message);
    expectWholeWindow(SubForm::createConfirm(String("契約を解除します"), SubForm::yesNoButtons),
                      "confirmation");
    // Every page of every talk.
    for (int talk = 0; talk < app().talkLines.length; ++talk) {
        // The table of talks can have gaps, so an empty place is passed over.
        if (app().talkLines.get(talk) == nullptr) continue;
        // The tab-separated values feed the holes of the talk's text. A hole left unfilled would
        // be reported as a fault by the paint check.
        SubForm* window = SubForm::createConversation(talk, String("PITWALL\t14\t3\t5"));
        shown(window);
        for (size_t page = 0; page < window->pages.size(); ++page) {
            window->pageIndex = static_cast<int>(page);
            // The page is put into the layout by hand, because setting pageIndex alone leaves the
            // layout with the former text. showAll() must follow setText(), so that the check sees
            // the complete page and not just the part revealed so far.
            window->textLayout->setText(window->pages[page]);
            window->textLayout->showAll();
            expectWholeBothWays(window, "talk " + std::to_string(talk) + " page " + std::to_string(page));
        }
        forms()->closeForm(window);
        frame();
    }
    // Every page of every event message, opened and rolled down.
    for (int message = 0; message < app().eventMessages.length; ++message) {
        const String* text = app().eventMessages.get(message);
        // An absent message and an empty one are both passed over, as neither has a page to check.
        if (text == nullptr || text->text.empty()) continue;
        SubForm* scene = SubForm::createEventScene(*text, String("PITWALL\t14\t3\t5"));
        shown(scene);
        for (size_t page = 0; page < scene->tabTexts.size(); ++page) {
            // An event scene keeps its pages in tabTexts and picks one by tab, unlike a talk,
            // which goes through pageIndex and its layout.
            scene->tab = static_cast<int>(page);
            scene->animStep = 40;
            expectWholeBothWays(scene,
                                "event message " + std::to_string(message) + " page " + std::to_string(page));
        }
        forms()->closeForm(scene);
        frame();
    }
    // The values go in before the window is shown, so that its set-up can use them. The animation
    // step is set by the callback, which runs after init() and so is not overwritten by it. The
    // tables below follow the same split.
    for (int kind = 0; kind < 4; ++kind)
        expectWholeWindow(withValues(new SubForm(53), {kind, 0}), "notice of kind " + std::to_string(kind),
                          [](SubForm* w) { w->animStep = 40; });
    expectWholeWindow(new SubForm(11), "saving notice");
    for (int news = 0; news < static_cast<int>(app().newsTexts.size()); ++news)
        expectWholeWindow(SubForm::createNewsWindow(news, String("PITWALL")), "news " + std::to_string(news));
    auto* records = new SubForm(80);
    // The two records are added before the window is shown, so that its set-up finds them. They
    // differ in their first and last numbers, to give the list two different rows.
    records->objects.addElement(new NumArray<int>(3, 0, 0, 0));
    records->objects.addElement(new NumArray<int>(3, 1, 0, 1));
    expectWholeWindow(records, "carry-over list");
    // Every page of the manual, the about page too.
    auto* pages = shown(new SubForm(10));
    // The screen's own tab is the loop's counter, so advancing the loop turns the page. It ends
    // one past the last page, and the form is therefore closed before the next frame runs.
    for (pages->tab = 0; pages->tab < static_cast<int>(manualPages.size()); ++pages->tab)
        expectWholeBothWays(pages, "manual page " + std::to_string(pages->tab));
    forms()->closeForm(pages);
    frame();
}

// ----- Menus and the settings

TEST_P(TextsStayWhole, MenusAndSettings) {
    // Over the room, as the room opens them, research open; first with no
    // race entered, then with a single race and the second race of a series
    // entered, their races weeks away.
    gameInt(GameInt::STORY_FLAGS) |= 1 | 2 | 8;
    // A fatal failure inside a helper only leaves the helper. The wrapper ends the test here too,
    // before the menus are painted over a room that was not entered.
    ASSERT_NO_FATAL_FAILURE(enterTheRoom());
    // The room menu at its place, its sub-menus beside their rows (race,
    // improvement, staff, headquarters, system), the race day's and the
    // member page's menus.
    struct Menu {
        int mode, x, y;
    };
    // The sub-menus stand at x 79 beside the room menu's rows, which begin at y 25 and are 23
    // apart: row 3 gives 25 + 3 * 23 = 94, and rows 4, 5 and 6 give 117, 140 and 163. If the room
    // menu or its row height moves, these places must move with it.
    const Menu menus[] = {{2, 5, 25},   {63, 79, 25}, {7, 79, 94}, {45, 79, 117},
                          {6, 79, 140}, {4, 79, 163}, {5, 20, 20}, {59, 20, 20}};
    // The suffix names the state of the races in a fault's message, since the same menus are
    // painted once without races and once with them.
    auto paintMenus = [&](const std::string& when) {
        for (const Menu& m : menus)
            for (int row = 0; row < 7; ++row)
                expectWholeWindow(new SubForm(m.mode, m.x, m.y),
                                  "menu " + std::to_string(m.mode) + " row " + std::to_string(row) + when,
                                  [row](SubForm* menu) {
                                      // The cursor is set after the window's set-up, so the row
                                      // asked for is the one painted, whatever row the menu opened
                                      // on.
                                      menu->cursor = row;
                                      menu->animStep = 3;
                                  });
    };
    paintMenus("");
    enterFirstRaces(11, 11, 1);
    paintMenus(", races entered");
    // The room menu's rows of the races entered, with every entry's name.
    for (int entry = 0; entry < app().entries.length; ++entry) {
        EntryData* e = app().entries.get(entry);
        // Single races and series are remembered in separate slots, so the entry goes into the one
        // that fits its kind. The other slot keeps what was entered above, and the menu is painted
        // with both.
        const int slot =
            e->kind == EntryData::SINGLE ? GameInt::SINGLE_ENTRY_ID : GameInt::DOZAD_DOVU_ENTRY_ID;
        const int entered = gameInt(slot);
        const int raceIndex = e->raceIndex;
        gameInt(slot) = entry;
        // The last race is chosen: an entry of three races gets index 2.
        e->raceIndex = static_cast<int>(e->races.size()) - 1;
        expectWholeWindow(new SubForm(2, 5, 25),
                          "the room menu with entry " + std::to_string(entry) + " entered",
                          [](SubForm* menu) { menu->animStep = 3; });
        // Slot and race index are put back after the paint, so the next entry is tried against the
        // same starting state and not against what this pass left behind.
        gameInt(slot) = entered;
        e->raceIndex = raceIndex;
    }
    // Each row chosen, the arrows at either end of their swing.
    for (int row = 0; row < 7; ++row)
        for (int tick : {0, 15})
            expectWholeWindow(new SubForm(9),
                              "settings row " + std::to_string(row) + " at tick " + std::to_string(tick),
                              [row, tick](SubForm* s) {
                                  s->cursor = row;
                                  s->frameCount = tick;
                              });
}

// ----- Staff screens

TEST_P(TextsStayWhole, StaffScreens) {
    const int driver = app().groups.get(0)->getDriverId();
    const int mechanic = mechanicId();
    // Both lookups can give a negative number, mechanicId() for instance -1 when the group has no
    // members. The test stops here, because these numbers serve as indexes into the characters
    // below.
    ASSERT_GE(driver, 0);
    ASSERT_GE(mechanic, 0);
    for (int mode : {58, 62, 74})
        for (int id : {driver, mechanic})
            expectWholeWindow(withValues(new SubForm(mode), {id}),
                              "card " + std::to_string(mode) + " of " + std::to_string(id));
    // The hiring page of everybody who could be hired.
    for (int id = 0; id < app().characters.length; ++id) {
        Character* person = app().characters.get(id);
        // Only people on no team, team -1, who are drivers or mechanics get a page. This loop has
        // to run before the end of the test, where these people are put on the team and none would
        // be left to hire.
        if (person != nullptr && person->team == -1 &&
            (person->hasFlag(Character::FLAG_DRIVER) || person->hasFlag(Character::FLAG_MECHANIC)))
            expectWholeWindow(withValues(new SubForm(61), {id}), "hiring page of " + std::to_string(id));
    }
    // The flag is added to those already set, and before the lists are opened, so that their
    // set-up can see it.
    gameInt(GameInt::STORY_FLAGS) |= 16;
    for (int page : {0, 1})
        expectWholeWindow(new SubForm(60), "hiring list page " + std::to_string(page),
                          [page](SubForm* list) { list->tab = page; });
    for (TrainingData* t : app().trainings.data)
        t->state = 1;
    for (int state : {0, 1, 2})
        for (int row : {0, 4})
            expectWholeWindow(new SubForm(41),
                              "training in state " + std::to_string(state) + " row " + std::to_string(row),
                              [state, row](SubForm* training) {
                                  training->state = state;
                                  training->cursor = row;
                                  // Past the sliding in of the result word.
                                  training->animStep = 60;
                                  training->values2.assign(13, 2);
                                  training->counter = 6;
                              });
    // The steps catch the animation early, midway and late, so a text that overlaps only while
    // something moves is found as well.
    for (int step : {10, 45, 60}) {
        auto* levelUp = new SubForm(42);
        // The person is given before the window is shown, while the state and step wait for the
        // callback, after the set-up.
        levelUp->target = app().characters.get(mechanic);
        expectWholeWindow(levelUp, "level-up at step " + std::to_string(step), [step](SubForm* w) {
            w->state = 2;
            w->animStep = step;
            w->values2.assign(13, 1);
        });
    }
    for (int purpose : {0, 1, 2}) {
        auto* staff = new SubForm(57);
        staff->targetIndex = -1;
        staff->targetIndex2 = purpose;
        expectWholeWindow(staff, "staff list for purpose " + std::to_string(purpose));
    }
    for (int page : {0, 1}) {
        auto* group = new SubForm(43);
        group->subIndex = 0;
        // This screen keeps its page in scrollTop, where the hiring list above uses tab.
        expectWholeWindow(group, "group screen page " + std::to_string(page),
                          [page](SubForm* w) { w->scrollTop = page; });
    }
    // The staff as years of training leave them: skills of three digits, a
    // contract of months in two.
    for (int id : {driver, mechanic}) {
        Character* p = app().characters.get(id);
        // Every other skill, at indexes 0, 2, 4 and so on, becomes 108, so that three-digit
        // numbers are painted next to those the person already had. Ten months likewise gives the
        // contract a second digit.
        for (size_t s = 0; s < p->skills.size(); s += 2)
            p->skills[s] = 108;
        p->contractMonths = 10;
    }
    // The same cards as at the start of the test, now with the wider numbers. The names in the
    // messages end in "skilled", so a fault tells which of the two passes it came from.
    for (int mode : {58, 62, 74})
        for (int id : {driver, mechanic})
            expectWholeWindow(withValues(new SubForm(mode), {id}),
                              "card " + std::to_string(mode) + " of " + std::to_string(id) + ", skilled");
    for (int purpose : {0, 1, 2}) {
        auto* staff = new SubForm(57);
        staff->targetIndex = -1;
        staff->targetIndex2 = purpose;
        expectWholeWindow(staff, "staff list for purpose " + std::to_string(purpose) + ", skilled");
    }
    auto* group = new SubForm(43);
    group->subIndex = 0;
    expectWholeWindow(group, "group screen, skilled");
    // Every driver and mechanic of the bundle on the team, the longest
    // names among them, on the lists of the team's staff.
    for (Character* person : app().characters.data)
        if (person != nullptr &&
            (person->hasFlag(Character::FLAG_DRIVER) || person->hasFlag(Character::FLAG_MECHANIC))) {
            // This changes the characters themselves and is not undone within the test, so it
            // stays last: the pages before it need the team as the new game made it.
            person->team = 0;
            person->contractMonths = 10;
        }
    // Three purposes, four pages and three starting rows make 36 windows, and each is painted
    // upright and turned. The starting rows 0, 5 and 10 bring different people of the long lists
    // into view.
    for (int purpose : {0, 1, 2})
        for (int page : {0, 1, 2, 3})
            for (int top : {0, 5, 10}) {
                auto* staff = new SubForm(57);
                staff->targetIndex = -1;
                staff->targetIndex2 = purpose;
                expectWholeWindow(staff,
                                  "staff list for purpose " + std::to_string(purpose) + " page " +
                                      std::to_string(page) + " from row " + std::to_string(top) +
                                      ", everybody on the team",
                                  [page, top](SubForm* w) {
                                      w->tab = page;
                                      w->scrollTop = top;
                                  });
            }
}

// ----- Car screens

TEST_P(TextsStayWhole, CarScreens) {
    // The car stands in garage slot 0 with three empty part slots and full durability. The windows
    // below refer to it by that slot, and the result screens change it as they go, so their order
    // matters.
    Car* car = carOfBodyZero(0, 50, "Arrow", 3);
    gameInt(GameInt::STORY_FLAGS) |= 0x20;
    Group* group = app().groups.get(0);
    ASSERT_NE(group, nullptr);
    expectWholeWindow(new SubForm(31), "body page");
    // The same mode as the body page: state 3 turns it to its other page.
    expectWholeWindow(new SubForm(31), "drive page", [](SubForm* w) { w->state = 3; });
    for (int page : {0, 1})
        expectWholeWindow(new SubForm(54), "garage page " + std::to_string(page), [page](SubForm* w) {
            w->scrollTop = page;
            // The cursor follows the page, 3 on page 1 and 0 on page 0, so that the selection lies
            // on the page shown.
            w->cursor = page == 1 ? 3 : 0;
        });
    expectWholeWindow(new SubForm(54), "an empty slot", [](SubForm* w) { w->tab = 1; });
    for (int mode : {46, 47, 48, 49, 50}) {
        expectWholeWindow(about(mode, 0), "group picker " + std::to_string(mode));
        // With the work it is picked for, and the weeks that takes.
        auto* picker = about(mode, 0);
        // The item, the part and the body are given to every picker alike, so the loop need not
        // know which of them a mode uses.
        picker->param4 = app().items.get(0);
        picker->param5 = app().parts.get(0);
        picker->param6 = app().carBodies.get(0);
        expectWholeWindow(picker, "group picker " + std::to_string(mode) + " for its work");
    }
    expectWholeWindow(withValues(new SubForm(51), {0}), "driver-group picker");
    // With a second group the pickers page through the groups.
    {
        // The table is replaced by one of two places. Group 0 is carried over as the same object,
        // so the pointer taken at the top of the test still names the group in play when it is
        // given the car below.
        Ary<Group> groups(2);
        groups.set(0, app().groups.get(0));
        groups.set(1, new Group(1));
        app().groups = groups;
    }
    // The pickers are painted again because a second group adds what is needed to page between
    // groups, which a single group does not show.
    for (int mode : {46, 47, 48, 49, 50})
        expectWholeWindow(about(mode, 0), "group picker " + std::to_string(mode) + " of two groups");
    expectWholeWindow(withValues(new SubForm(51), {0, 1}), "driver-group picker of two groups");
    expectWholeWindow(withValues(new SubForm(52), {0}), "race car picker");
    for (int page : {0, 1})
        expectWholeWindow(new SubForm(64), "finance page " + std::to_string(page),
                          [page](SubForm* w) { w->tab = page; });
    group->setCar(car);
    for (int mode : {68, 69}) {
        // The part is written anew for both modes, so the second starts from the same record. Its
        // fourth number, 90, is the one read back below as the value of the part.
        car->parts.at(0) = {0, 0, 0, 90, 1};
        auto* result = about(mode, 0);
        result->tabScrollTops = {0};
        // Every row counted up to its result.
        expectWholeWindow(result, "result " + std::to_string(mode), [car, mode](SubForm* w) {
            // The rows are set to their final values: the car's own parameters for mode 68, the
            // part's 90 for mode 69. Both lookups are checked, so more rows than parameters would
            // throw instead of reading past the end.
            for (size_t i = 0; i < w->values.size(); ++i)
                w->values[i] = mode == 68 ? car->params.at(i) : car->parts.at(0).at(3);
            // The cursor goes one past the last row: with five rows it is 5, and none is left
            // still counting.
            w->cursor = static_cast<int>(w->values.size());
            w->animFrame = 20;
        });
    }
    auto* improved = about(71, 0);
    // Which body was improved is taken from the car, so the window and the car agree on it.
    improved->targetIndex2 = car->bodyIndex;
    improved->targetIndex3 = 1;
    expectWholeWindow(improved, "body improvement result", [](SubForm* w) {
        w->animStep = 80;
        w->state = 1;
    });
    auto* partResult = about(70, 0);
    partResult->targetIndex2 = 0;
    // The part's level is raised before the window is shown, so that its set-up finds a part that
    // has been improved.
    app().parts.get(0)->upgradeLevel = 1;
    expectWholeWindow(partResult, "part improvement result", [](SubForm* w) {
        w->animStep = 80;
        w->state = 1;
    });
    auto* levels = about(72, 0);
    levels->rows = {{0, car->bodyIndex, 3}};
    expectWholeWindow(levels, "level-up result", [](SubForm* w) {
        w->animStep = 80;
        w->state = 1;
    });
    // The car was made with its durability equal to parameter 3, its full value. One point less
    // gives the order something to repair: a full value of 40 would become 39.
    car->durability = car->getParam(3) - 1;
    expectWholeWindow(about(77, 0), "repair order");
    expectWholeWindow(withValues(new SubForm(78), {0, 1}), "carried-over body choice");
}

// ----- Parts screens

TEST_P(TextsStayWhole, PartsScreens) {
    // The parts are marked as owned before any window opens, because the lists are filled from the
    // state they find. Otherwise they could be painted nearly empty and pass.
    for (PartsData* part : app().parts.data)
        part->setState(PartsData::STATE_OWNED);
    Car* car = carOfBodyZero(0, 50, "Kart", 3);
    // Two of the three slots are filled and the third keeps the -1 it was made with, so the
    // fitting screen has occupied and empty places. The 104 gives a part a number of three digits.
    car->parts[0] = {0, 0, 0, 104, 1};
    car->parts[1] = {6, 0, 0, 0, 0};
    // Only items of kind 1 are opened for research, and empty places in the table are passed over.
    for (ItemData* item : app().items.data)
        if (item != nullptr && item->kind == 1) item->setState(ItemData::RESEARCHABLE);
    for (int row : {0, 1})
        expectWholeWindow(new SubForm(29), "research row " + std::to_string(row),
                          [row](SubForm* w) { w->cursor = row; });
    // The third row is changed after the set-up has made the rows. Done earlier, there would be no
    // row to write to.
    expectWholeWindow(about(67, 0), "fitting", [](SubForm* w) { w->rows[2] = {3, 1}; });
    for (int row : {0, 1}) {
        auto* choice = about(32, 0);
        // The choice begins with -1, the same mark an empty part slot carries, followed by four
        // parts.
        choice->values = {-1, 0, 2, 3, 6};
        expectWholeWindow(choice, "parts choice row " + std::to_string(row),
                          [row](SubForm* w) { w->tabCursors[0] = row; });
    }
    auto* carried = about(79, -1);
    carried->values = {0, 1, 2};
    expectWholeWindow(carried, "carried-over parts");
    for (int mode : {35, 37})
        expectWholeWindow(new SubForm(mode), "improvement list " + std::to_string(mode));
    expectWholeWindow(withValues(new SubForm(36), {0, 3}), "part page");
    for (int row : {0, 2}) {
        // The third upgrade level is raised to the body's maximum, so that a value at its limit is
        // painted too. It is set before the page opens and stays so for both rows.
        app().carBodies.get(0)->upgradeLevels.at(2) = app().carBodies.get(0)->maxUpgradeLevel;
        auto* bodyPage = withValues(new SubForm(38), {0});
        bodyPage->cursor = row;
        expectWholeWindow(bodyPage, "body page row " + std::to_string(row));
    }
    expectWholeWindow(about(73, 0), "dismantling", [](SubForm* w) {
        w->animStep = 95;
        w->state = 1;
    });
    // The end of the work is painted above, in state 1 at step 95. This is its beginning, in the
    // state the window opens in, so texts of both stages are checked.
    expectWholeWindow(about(73, 0), "dismantling at its start", [](SubForm* w) { w->animStep = 10; });
    expectWholeWindow(about(76, 0), "painting", [](SubForm* w) { w->tab = 3; });
}

// ----- Race screens

TEST_P(TextsStayWhole, RaceScreens) {
    // The loops below would pass without painting anything if the table were empty, and the series
    // further down is taken by a fixed number, so a shorter table has to stop the test here.
    ASSERT_GT(app().entries.length, 5);
    Car* car = carOfBodyZero(0, 50, "Arrow", 3);
    for (int entry = 0; entry < app().entries.length; ++entry) {
        // A single race has a list of its own, mode 39. Other entries use mode 40.
        const int mode = app().entries.get(entry)->kind == EntryData::SINGLE ? 39 : 40;
        expectWholeWindow(withValues(new SubForm(mode), {entry}), "entry list of " + std::to_string(entry));
    }
    // A list without any entry must still paint whole.
    expectWholeWindow(withValues(new SubForm(40), {}), "empty entry list");
    for (int entry = 0; entry < app().entries.length; ++entry) {
        auto* pages = about(19, entry);
        pages->values = {0, 1};
        expectWholeWindow(pages, "course pages of " + std::to_string(entry));
    }
    // The line-up of every entry's last race.
    for (int entry = 0; entry < app().entries.length; ++entry) {
        EntryData* e = app().entries.get(entry);
        gameInt(GameInt::RACE_ENTRY_INDEX) = entry;
        // The last race is set before the line-up opens, as its set-up works on the current race:
        // a series of five is at index 4. Afterwards the index goes back to 0, so the tests of the
        // series below start from its first race.
        e->raceIndex = static_cast<int>(e->races.size()) - 1;
        expectWholeWindow(new SubForm(20), "line-up of " + std::to_string(entry), [](SubForm* s) {
            // One row is filled and the other is left open with -1, so the line-up is painted with
            // both kinds at once.
            s->rows = {{0, 0}, {-1, -1}};
            s->values = {1, 4};
        });
        e->raceIndex = 0;
    }
    EntryData* series = app().entries.get(kJuniorSeries);
    // The series is entered and also recorded as the current one, so that the standings have a
    // series to show.
    series->enter();
    gameInt(GameInt::DOZAD_DOVU_ENTRY_ID) = kJuniorSeries;
    for (int page : {0, 1})
        expectWholeWindow(new SubForm(21), "standings page " + std::to_string(page),
                          [page](SubForm* w) { w->tab = page; });
    // No race is run here, so the racer of the practice run is made by hand from the group's
    // driver and the car in slot 0. It must be complete and in the list before the window opens,
    // since the window finds it by its place there.
    auto* racer = new Human();
    racer->driver = app().groups.get(0)->getDriverId();
    ASSERT_GE(racer->driver, 0);
    racer->setCar(car);
    racer->car = car;
    app().humans.addElement(racer);
    app().characters.get(racer->driver)->aura = 1;
    for (int phase : {0, 4})
        expectWholeWindow(withValues(new SubForm(65), {app().humans.size() - 1, 0, -1}),
                          "practice run phase " + std::to_string(phase), [phase](SubForm* w) {
                              w->tab = phase;
                              w->animStep = 25;
                          });
}

// ----- Sponsors, team information, the score sheet and the new game

TEST_P(TextsStayWhole, SponsorAndEndScreens) {
    for (int row : {0, 1})
        expectWholeWindow(new SubForm(26), "sponsor menu row " + std::to_string(row),
                          [row](SubForm* w) { w->cursor = row; });
    // Every sponsor is painted in three windows whether or not it has a contract, so that each
    // name and text meets each layout.
    for (int id = 0; id < app().sponsors.length; ++id) {
        expectWholeWindow(withValues(new SubForm(27), {id}), "candidate " + std::to_string(id));
        expectWholeWindow(withValues(new SubForm(28), {id}), "under contract " + std::to_string(id));
        expectWholeWindow(withValues(new SubForm(75), {id}), "introduction " + std::to_string(id));
    }
    for (int page : {0, 1})
        expectWholeWindow(new SubForm(66), "payment page " + std::to_string(page), [page](SubForm* w) {
            w->tab = page;
            w->cursor = 5;
            // The rows are overwritten in place, which keeps as many as the window made. One,
            // three and two digits give the columns numbers of different widths.
            for (std::vector<int>& row : w->rows)
                row = {1, 100, 20};
        });
    for (int page : {0, 1})
        expectWholeWindow(new SubForm(22), "team information page " + std::to_string(page),
                          [page](SubForm* w) { w->tab = page; });
    for (int page : {0, 1})
        expectWholeWindow(new SubForm(14), "score sheet page " + std::to_string(page), [page](SubForm* w) {
            w->tab = page;
            w->cursor = page == 0 ? 5 : 11;
        });
}

// The suite of both files, in each language.
INSTANTIATE_TEST_SUITE_P(, TextsStayWhole, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    // True means English, just as the fixture's english() reads the parameter. The word ends the
    // test's name, so a failure shows its language and one language can be run by itself.
    return info.param ? "English" : "Japanese";
});

} // namespace
