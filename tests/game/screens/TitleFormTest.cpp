/*
 * Drives the title screen with keys, touches and direct calls, and follows the ways out of it: the
 * high scores, the news page, and the slot window that leads to a new game, a loaded one or a
 * deletion. The tests read the outcome from the title's own fields, from the form on top and from
 * the settings record, which keeps the last slot and a stamp for each saved row. Games are saved
 * before the slot window is used, because an empty row and a filled one lead to different windows.
 * Later tests cover carried-over cars, figures after a load and refused saves.
 */
#include "TitleFixture.h"

#include "core/RecordStore.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/RenderObj.h"
#include "engine/graphics/Graphics.h"
#include "game/screens/RoomForm.h"

#include <algorithm>
#include <memory>

namespace {

class TitleFormTest : public TitleFixture {
  protected:
    // A saved game in slot s: its save (row 1), and its suspend data (row 0)
    // too when both.
    void saveGameIn(int s, bool both) {
        // The new game must come first, since saveGame writes the running game. That game stays
        // the running one afterwards, and tests change its record to tell it from the saved copy.
        data()->newGame(s, String("T"), 2);
        data()->saveGame(false);
        if (both) data()->saveGame(true);
    }
    // Slot 1 with both rows saved; its slot menu's item chosen, and the
    // question that items 1 and 2 ask answered "はい".
    void chooseSlotMenuItem(int item) {
        startAtTitle();
        saveGameIn(1, true);
        openSlotWindow(1);
        press(KeyState::kSelect);
        SubForm* menu = topSubForm();
        // A failed ASSERT here leaves only this helper; the calling test goes on with its own
        // checks.
        ASSERT_NE(menu, nullptr);
        // The item is set by value and not by arrow presses, so the helper does not depend on
        // where the cursor starts.
        menu->setValue(SubForm::KEY_CURSOR, item);
        press(KeyState::kSelect);
        if (item != 0) {
            SubForm* question = topSubForm();
            ASSERT_NE(question, menu);
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(question->cursor, 1) << "いいえ preselected";
            // The cursor stands on いいえ, at 1, so one step left reaches はい before the select key
            // confirms it.
            press(KeyState::kLeft);
            press(KeyState::kSelect);
        }
        frame();
    }
};

TEST_F(TitleFormTest, StartsOnTheLastSlotWithItsSoftKeysAndTheTitleMusic) {
    startAtTitle();
    // The title has already run its init in startAtTitle. Setting entry 10, stopping the music and
    // calling init again makes slot 1 and the title music results of this second call.
    settings().at(10) = 1;
    data()->stopBgm();
    title()->init();
    frame();
    EXPECT_EQ(title()->state, 0);
    EXPECT_EQ(title()->slot, 1);
    EXPECT_EQ(title()->slotRow, TitleForm::ROW_SAVE);
    EXPECT_EQ(title()->menuCursor, 0);
    EXPECT_EQ(titleForm()->softLabel1.text, "ｻｲﾄ");
    EXPECT_EQ(titleForm()->softLabel2.text, "");
    EXPECT_EQ(data()->currentBgm, 0);
    ASSERT_NE(data()->titlePack, nullptr);
    EXPECT_NE(data()->chipPacks.at(1), nullptr) << "road, filled by the title";
    EXPECT_NE(data()->chipPacks.at(2), nullptr) << "tchip, filled by the title";
}

TEST_F(TitleFormTest, TheMenuOpensTheHighScoreScreenAndTheNewsPage) {
    startAtTitle();
    press(KeyState::kDown);
    EXPECT_EQ(title()->menuCursor, 1);
    press(KeyState::kUp);
    press(KeyState::kUp);
    EXPECT_EQ(title()->menuCursor, 1) << "up and down both toggle";

    // Set to 1 beforehand, so that the 0 expected below shows that opening the high scores from
    // the title resets it.
    rankFromGame = 1;
    press(KeyState::kSelect);
    auto* rank = dynamic_cast<RankForm*>(top());
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rankFromGame, 0);
    EXPECT_EQ(forms()->indexOf(rank), forms()->indexOf(titleForm()) + 1) << "directly above the title";
    press(KeyState::kSoftKey2);
    frame();
    EXPECT_EQ(top(), titleForm());
    EXPECT_EQ(title()->menuCursor, 1) << "the menu keeps its line";

    press(KeyState::kSoftKey1); // "ｻｲﾄ"
    EXPECT_NE(dynamic_cast<LineupForm*>(top()), nullptr);
    EXPECT_EQ(title()->state, 0);
}

// A click whose button goes down and up between two frames acts on the
// line it touched, not on the highlighted one.
TEST_F(TitleFormTest, AQuickClickOnHighScoreOpensTheHighScores) {
    startAtTitle();
    ASSERT_EQ(title()->menuCursor, 0);
    GameView* view = GameView::getInstance();
    TouchComponent* line = view->findComponent(0, 1);
    ASSERT_NE(line, nullptr) << "the second menu line";
    const auto [x, y] = screenCentre(*view, *line);
    TouchRecord down, up;
    down.add(0, x, y);
    up.add(1, x, y);
    canvas()->dispatchTouch(down);
    canvas()->dispatchTouch(up);
    frame();
    frame();
    EXPECT_EQ(title()->menuCursor, 1);
    EXPECT_NE(dynamic_cast<RankForm*>(top()), nullptr) << "the high scores, not the slot window";
    EXPECT_EQ(title()->state, 0);
}

TEST_F(TitleFormTest, TouchKeysMoveTheRowAndTheMenuLine) {
    startAtTitle();
    title()->setValue(TitleForm::KEY_MENU_LINE | 1, 1);
    EXPECT_EQ(title()->menuCursor, 1);
    title()->setValue(TitleForm::KEY_SLOT_ROW, 0);
    EXPECT_EQ(title()->slotRow, 0);
    title()->setValue(MyFormBase::KEY_SPEED_UNIT, 1);
    EXPECT_EQ(settings().at(20), 1) << "other keys are the settings'";
}

TEST_F(TitleFormTest, AnEmptySaveRowOpensTheNewGameWindowThatStartsTheGame) {
    startAtTitle();
    press(KeyState::kSelect);
    ASSERT_EQ(title()->state, 1);
    EXPECT_EQ(titleForm()->softLabel1.text, "");
    EXPECT_EQ(titleForm()->softLabel2.text, "戻る");
    title()->slot = 1;
    press(KeyState::kSelect);
    SubForm* setup = topSubForm();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->mode, TitleForm::MODE_NEW_GAME);
    EXPECT_EQ(setup->targetIndex, 1);
    EXPECT_EQ(setup->title.text, title()->caption.text);
    ASSERT_EQ(setup->objects.size(), 10);
    // The last of the ten figures has colour 9, so index and colour agree at the end of the row.
    EXPECT_EQ(dynamic_cast<Human*>(setup->objects.elementAt(9))->colour, 9);
    EXPECT_EQ(title()->childForm, setup);

    // Back: the screen goes, the window stays.
    press(KeyState::kSoftKey2);
    frame();
    EXPECT_EQ(top(), titleForm());
    EXPECT_EQ(title()->childForm, nullptr);
    EXPECT_EQ(title()->state, 1);

    // A new game in the slot from the window's start row: the room.
    press(KeyState::kSelect);
    press(KeyState::kUp);
    press(KeyState::kSelect);
    ASSERT_TRUE(answerUntilCurrent(roomForm())) << "its opening windows answered";
    // The caption that the new-game window showed as its title becomes the first string of the
    // game record, and entry 10 now names slot 1 as the last one used.
    EXPECT_EQ(data()->gameRecord->strings.at(0).text, title()->caption.text);
    EXPECT_EQ(settings().at(10), 1);
    EXPECT_EQ(data()->titlePack, nullptr) << "released";
}

TEST_F(TitleFormTest, ASaveRowWithDataOpensTheSlotMenuUnderWhichTheWindowStays) {
    startAtTitle();
    saveGameIn(0, false);
    openSlotWindow(0);
    press(KeyState::kSelect);
    SubForm* menu = topSubForm();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->mode, TitleForm::MODE_SLOT_MENU);
    EXPECT_EQ(menu->posX, 136);
    EXPECT_EQ(menu->posY, 144);
    EXPECT_EQ(menu->targetIndex, 0);
    EXPECT_TRUE(title()->slotWindowVisible()) << "mode 17 is a menu mode";

    // Cancelled: only the menu goes.
    press(KeyState::kSoftKey2);
    frame();
    EXPECT_EQ(top(), titleForm());
    EXPECT_EQ(title()->childForm, nullptr);
    EXPECT_EQ(title()->state, 1);

    // A sub-screen without the menu flag hides the window.
    showAndRun(new SubForm(TitleForm::MODE_NEW_GAME));
    EXPECT_FALSE(title()->slotWindowVisible());
}

TEST_F(TitleFormTest, TheSlotMenusFirstItemLoadsTheSlot) {
    chooseSlotMenuItem(0);
    ASSERT_TRUE(answerUntilCurrent(roomForm())) << "its opening windows answered";
    EXPECT_EQ(data()->currentSlot, 1);
    EXPECT_EQ(title()->childForm, nullptr);
}

TEST_F(TitleFormTest, TheSlotMenusSecondItemOpensTheNewGameScreen) {
    chooseSlotMenuItem(1);
    ASSERT_NE(topSubForm(), nullptr);
    EXPECT_EQ(topSubForm()->mode, TitleForm::MODE_NEW_GAME);
    EXPECT_EQ(title()->childForm, topSubForm());
}

TEST_F(TitleFormTest, TheSlotMenusThirdItemDeletesTheRowsEntry) {
    chooseSlotMenuItem(2);
    EXPECT_EQ(top(), titleForm());
    EXPECT_EQ(title()->childForm, nullptr);
    // Entry 7 is the stamp of slot 1's save and entry 9 that of its suspend data; -1 stands for an
    // empty row. The window was opened on the save row, so only entry 7 may change.
    EXPECT_EQ(settings().at(7), -1) << "the save's stamp";
    EXPECT_NE(settings().at(9), -1) << "the suspend data stays usable";
    // The settings in memory are dropped and read back from storage, so the second check of entry
    // 7 sees what was written and not the value left in memory.
    data()->resetSettings();
    RecordStore::checkRecords();
    ASSERT_TRUE(data()->loadSystem());
    EXPECT_EQ(settings().at(7), -1) << "saved";
}

TEST_F(TitleFormTest, AnEmptySuspendRowCannotBeSelected) {
    startAtTitle();
    saveGameIn(1, false);
    openSlotWindow(1);
    press(KeyState::kUp);
    EXPECT_EQ(title()->slotRow, TitleForm::ROW_SAVE);
    // Writing the field directly gets past the key handling that refused the move above; the next
    // frame must put the row back.
    title()->slotRow = TitleForm::ROW_SUSPEND;
    frame();
    EXPECT_EQ(title()->slotRow, TitleForm::ROW_SAVE) << "not even by touch";
}

TEST_F(TitleFormTest, TheSuspendRowResumesAtOnce) {
    startAtTitle();
    saveGameIn(1, true);
    data()->gameRecord->ints.at(0) = 7; // the running game moves on
    openSlotWindow(1);
    press(KeyState::kUp);
    EXPECT_EQ(title()->slotRow, TitleForm::ROW_SUSPEND);
    press(KeyState::kSelect);
    ASSERT_TRUE(answerUntilCurrent(roomForm())) << testing::PrintToString(consoleLines);
    // The suspend data was written while the year was still 0, before the running game was set to
    // 7, so a 0 here shows that the stored game replaced the running one.
    EXPECT_EQ(data()->gameRecord->ints.at(0), 0) << "the suspend data's year";
    EXPECT_EQ(settings().at(10), 1);
}

TEST_F(TitleFormTest, LeftAndRightSwitchTheSlot) {
    startAtTitle();
    press(KeyState::kSelect);
    // The starting slot is taken as found. There are two slots, so 1 - first is the other one
    // whichever it is.
    const int first = title()->slot;
    press(KeyState::kRight);
    EXPECT_EQ(title()->slot, 1 - first);
    press(KeyState::kLeft);
    EXPECT_EQ(title()->slot, first);
    press(KeyState::kSoftKey2);
    EXPECT_EQ(title()->state, 0);
    EXPECT_EQ(title()->slot, first) << "kept until the next init";
}

TEST_F(TitleFormTest, AFailedLoadLeavesTheGameAsItWasAndSaysSo) {
    startAtTitle();
    saveGameIn(0, false);
    data()->gameRecord->ints.at(0) = 5;
    // Slot 0 is stored under a name counted from 1. Its stamp in the settings stays, so the row
    // still counts as filled and loadSlot fails only when it reads these three bytes.
    standardUserDefaults().setData("SAVE_1", {1, 2, 3}); // damaged
    openSlotWindow(0);
    title()->loadSlot();
    SubForm* box = topSubForm();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title.text, "ロードに失敗しました");
    ASSERT_NE(data()->gameRecord, nullptr);
    EXPECT_EQ(data()->gameRecord->ints.at(0), 5) << "the running game as it was";
    EXPECT_EQ(title()->state, 1);
    EXPECT_FALSE(consoleLines.empty());

    frames(3);
    EXPECT_EQ(top(), box) << "the box waits for the player";
    press(KeyState::kSelect);
    EXPECT_EQ(top(), titleForm()) << "the box closed, the title stays";

    // With the stamp at -1 the row counts as empty, so the answer is the message about missing
    // data although something is still stored under the slot's name.
    settings().at(6) = -1;
    title()->loadSlot();
    ASSERT_NE(topSubForm(), nullptr);
    EXPECT_EQ(topSubForm()->title.text, "セーブデータがありません");
}

TEST_F(TitleFormTest, TheDateOfASlotRow) {
    enginetest::LanguageScope japanese(true);
    // The number holds two decimal digits each for year, month and week, all counted from zero.
    // 20103 splits into 2, 01 and 03 and shows year 3, month 2, week 4. Year and month are padded
    // to two places with a space, as the first case shows.
    EXPECT_EQ(TitleForm::dateText(0).text, " 1年 1月1週");
    EXPECT_EQ(TitleForm::dateText(20103).text, " 3年 2月4週");
    EXPECT_EQ(TitleForm::dateText(121103).text, "13年12月4週");
}

TEST_F(TitleFormTest, TheNewGamePreparationCarriesOverBodiesAndParts) {
    startAtTitle();
    settings().at(13) = -1; // no driver kept: the first driver
    settings().at(15) = 4;
    data()->carryCars.assign(2, std::vector<int>(10, 0));
    // The row is a leading 1, four params, four upgrade levels and the expLevel. Row 0 stays all
    // zero, which leaves body 0 locked.
    data()->carryCars.at(1) = {1, 11, 12, 13, 14, 1, 2, 3, 4, 5};
    // After the leading 1 come five values, then the upgrade level 3 and the expLevel 2. The part
    // ends in state 2, while the body above ends in state 1.
    data()->carryParts.assign(1, {1, 7, 8, 9, 10, 11, 3, 2});
    // The carry-over tables are applied by init, so they must be filled before this call; the init
    // that ran in startAtTitle did not see them.
    title()->init();

    CarData* body = data()->carBodies.get(1);
    EXPECT_EQ(body->state, 1);
    EXPECT_EQ(std::vector<int>(body->params.begin(), body->params.begin() + 4),
              (std::vector<int>{11, 12, 13, 14}));
    EXPECT_EQ(body->upgradeLevels, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(body->expLevel, 5);
    EXPECT_EQ(data()->carBodies.get(0)->state, 0) << "no carry-over: locked";
    PartsData* part = data()->parts.get(0);
    EXPECT_EQ(part->state, 2);
    EXPECT_EQ(part->upgradeLevel, 3);
    EXPECT_EQ(part->expLevel, 2);

    EXPECT_EQ(title()->colourCars.size(), 10);
    ASSERT_NE(title()->titleCar, nullptr);
    EXPECT_EQ(title()->titleCars.size(), 1);
    // Repeats the choice expected of init when no driver is kept: the lowest index whose character
    // exists and has flag 4. Empty places in the table are skipped.
    int firstDriver = -1;
    for (int i = 0; i < data()->characters.length && firstDriver < 0; ++i)
        if (data()->characters.get(i) != nullptr && data()->characters.get(i)->hasFlag(4)) firstDriver = i;
    EXPECT_EQ(title()->titleCar->driver, firstDriver);
    EXPECT_EQ(data()->teams.get(0)->colour, 4);
}

// Engine services that keep the figures of each picture preparation.
class FigureListServices : public RecordingServices {
  public:
    // The pointers are copied out because the caller's vector can change after the call. The call
    // is then passed on, so the preparation itself still behaves as in RecordingServices.
    void prepareFigureImages(Vector<Human>* figures) override {
        std::vector<Human*> list;
        for (int i = 0; i < figures->size(); ++i)
            list.push_back(figures->elementAt(i));
        prepared.push_back(list);
        RecordingServices::prepareFigureImages(figures);
    }
    // One list per call, in call order, so the last belongs to the latest preparation. The figures
    // are not owned here and must still be alive when a test looks at them.
    std::vector<std::vector<Human*>> prepared;
};

// Choosing a carried-over body in the new-game window paints the colour
// figures as that body and keeps the scene's own car and its pictures.
TEST_F(TitleFormTest, ACarriedOverBodyKeepsTheScenesOwnCar) {
    startAtTitle();
    data()->carryCars.assign(2, std::vector<int>(10, 0));
    data()->carryCars.at(1) = {1, 11, 12, 13, 14, 1, 2, 3, 4, 5};
    title()->init();
    Human* sceneCar = title()->titleCar;
    ASSERT_NE(sceneCar, nullptr);
    FigureListServices services;
    // The recording services are a local object, so the hooks in place before are remembered and
    // put back once the choice has been made.
    EngineHooks* installed = &engineHooks();
    setEngineHooks(&services);
    openSlotWindow(1);
    press(KeyState::kSelect);
    SubForm* setup = topSubForm();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->state, 1);
    setup->cursor = 2;
    press(KeyState::kSelect); // the body picker, on body 1
    ASSERT_EQ(topSubForm()->mode, 78);
    press(KeyState::kSelect);
    frame();
    setEngineHooks(installed);

    ASSERT_FALSE(services.prepared.empty());
    // Every preparation since the hooks were exchanged is recorded, including any made while the
    // window opened, so only the last list is examined. It holds the colour figures in their own
    // order, followed by the scene's car at index 10.
    const std::vector<Human*>& asked = services.prepared.back(); // the choice's
    ASSERT_EQ(asked.size(), 11u) << "the ten colours and the scene's car";
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(asked[static_cast<size_t>(i)]->id, 1001) << i;
        EXPECT_EQ(asked[static_cast<size_t>(i)], title()->colourCars.elementAt(i)) << i;
    }
    EXPECT_EQ(asked[10], sceneCar);

    press(KeyState::kSoftKey2); // back to the title
    frame();
    EXPECT_EQ(top(), titleForm());
    ASSERT_EQ(title()->titleCars.size(), 1);
    // The pointers are compared, not the contents: the scene must still hold the very figure it
    // had before the choice.
    EXPECT_EQ(title()->titleCars.elementAt(0), sceneCar);
    EXPECT_EQ(title()->titleCar, sceneCar);
    frames(3); // the scene drives its car on
}

TEST_F(TitleFormTest, AShowcaseBodyOutsideTheTableIsBodyZero) {
    startAtTitle();
    EXPECT_EQ(TitleForm::showcaseBody(data(), 1), data()->carBodies.get(1));
    EXPECT_EQ(TitleForm::showcaseBody(data(), 99), data()->carBodies.get(0));
    EXPECT_EQ(TitleForm::showcaseBody(data(), -1), data()->carBodies.get(0));
}

} // namespace

namespace {

// Each figure of the scene as the room shows it: kind, id, group, the place of
// its car, colour, position, facing and motion.
std::vector<std::vector<int>> figuresShown(AppData* data) {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < data->humans.size(); ++i) {
        const Human* h = data->humans.elementAt(i);
        // The car is given as its place in the car table because a load builds new objects, and
        // their pointers would differ even when the scene is the same.
        out.push_back({h->kind, h->id, h->group, data->indexOfCar(h->car), h->colour, h->pixelX, h->pixelY,
                       h->direction, h->motion, h->driver});
    }
    return out;
}

} // namespace

TEST_F(TitleFormTest, AGameSavedInTheRoomComesBackWithTheSameFigures) {
    startAtTitle();
    data()->newGame(0, String("T"), 2);
    auto* car = new Car(1, 0, 0);
    car->paint = 6;
    // The car is placed in the table and given to group 0 before the room opens, so the room makes
    // its figures with the car already there.
    data()->cars.set(0, car);
    data()->groups.get(0)->setCar(car);
    forms()->changeForm(roomForm());
    ASSERT_TRUE(runUntilCurrent(roomForm()));
    // The same number of frames is run after the load below. Both lists are then taken at the same
    // point of the figures' motion and can be compared exactly.
    frames(2);
    const std::vector<std::vector<int>> shown = figuresShown(data());
    ASSERT_GE(shown.size(), 3u) << "the driver, a mechanic and the car";
    // In each row index 3 is the car's place and index 4 the colour, so this looks for a figure of
    // car 0 in paint 6.
    EXPECT_NE(std::find_if(shown.begin(), shown.end(), [](const auto& f) { return f[3] == 0 && f[4] == 6; }),
              shown.end())
        << "the car figure in the car's paint";
    data()->saveGame(false);

    forms()->changeForm(titleForm());
    ASSERT_TRUE(runUntilCurrent(titleForm()));
    // A different game becomes the running one, so matching figures afterwards can only come from
    // the saved slot 0.
    data()->newGame(1, String("Other"), 4);
    openSlotWindow(0);
    title()->loadSlot();
    ASSERT_TRUE(runUntilCurrent(roomForm())) << testing::PrintToString(consoleLines);
    frames(2);
    EXPECT_EQ(figuresShown(data()), shown);
}

TEST_F(TitleFormTest, AGameOfAnOlderSaveVersionIsRefusedNamingItsVersion) {
    startAtTitle();
    saveGameIn(1, false);
    saveGameIn(0, false);
    {
        Property record;
        // Ages slot 0's save in storage: its game record is read, the version lowered by one and
        // the bytes written back as record 1 of store 0. The block releases the store before the
        // title looks at the saves again.
        record.load(RecordStore::loadRecord(0, 1));
        record.ints.at(GameInt::SAVE_VERSION) = AppData::CURRENT_SAVE_VERSION - 1;
        std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
        ASSERT_TRUE(store->setRecord(1, record.toBytes()));
    }
    // At the title's next init its save row is listed as one that cannot
    // be loaded; the other slot's is not.
    title()->checkSavedGames();
    const std::string unloadable = MyFormBase::localize(String("ロードできないデータです")).text;
    auto rowTexts = [this](int s) {
        title()->slot = s;
        // The row is painted into a renderer of its own, and the text commands it collected give
        // the strings a player would see, without a real screen.
        GLRender screen;
        Graphics g{&screen};
        title()->paintSlotRow(&g, TitleForm::ROW_SAVE);
        std::vector<std::string> texts;
        for (int i = 0; i < screen.getCommandCount(0); ++i)
            if (screen.getCommand(0, i)->kind == RenderObj::kText)
                texts.push_back(screen.getCommand(0, i)->text.text);
        return texts;
    };
    const std::vector<std::string> refused = rowTexts(0);
    EXPECT_NE(std::find(refused.begin(), refused.end(), unloadable), refused.end())
        << testing::PrintToString(refused);
    EXPECT_NE(std::find(refused.begin(), refused.end(), "T"), refused.end()) << "still listed by its name";
    const std::vector<std::string> fine = rowTexts(1);
    EXPECT_EQ(std::find(fine.begin(), fine.end(), unloadable), fine.end()) << testing::PrintToString(fine);

    // Emptied so that the exact comparison below sees only what this load reports.
    consoleLines.clear();
    openSlotWindow(0);
    title()->loadSlot();
    ASSERT_NE(topSubForm(), nullptr);
    EXPECT_EQ(topSubForm()->title.text, "ロードに失敗しました");
    // The message counts slots from 1, so index 0 is named slot 1. Version 1 is the current
    // version 2 less the one taken off above.
    EXPECT_EQ(consoleLines,
              (std::vector<std::string>{"the load of slot 1 failed: its save version 1 is not this "
                                        "build's 2"}));
    frames(3);
    press(KeyState::kSelect); // the box answered
    ASSERT_EQ(top(), titleForm());

    openSlotWindow(1);
    title()->loadSlot();
    EXPECT_TRUE(answerUntilCurrent(roomForm())) << "the other slot loads";
}
