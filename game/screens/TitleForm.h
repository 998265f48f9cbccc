#pragma once

#include <array>

#include "core/NumArray.h"
#include "core/String.h"
#include "core/Vector.h"
#include "game/data/Human.h"
#include "game/screens/MyFormBase.h"

class CarData;
class ResourceManager;

// The title screen (form id 1), made once by the game state. Over a moving
// road scene it shows the menu "スタート" / "ハイスコア" and, behind
// "スタート", the save-slot window: for one of the two slots at a time the
// suspend data (the slot's automatic save) and the save data. From the
// window the player resumes or loads a slot, starts a new game in it or
// deletes its entry; "ハイスコア" opens the high-score screen and the soft key
// "ｻｲﾄ" the news page.
//
// The unit is split by subject: TitleForm.cpp the form, its input, menu and
// window; TitleSlots.cpp the slots (rows, loading, new game, deleting);
// TitleScene.cpp the scene behind everything.
class TitleForm : public virtual MyFormBase {
  public:
    // Value keys of the touch buttons: the window's rows and the menu lines.
    static constexpr int KEY_SLOT_ROW = 0x20000;
    static constexpr int KEY_MENU_LINE = 0x30000;
    // The slot menu (mode 17) and the new-game screen (mode 18).
    static constexpr int MODE_SLOT_MENU = 17;
    static constexpr int MODE_NEW_GAME = 18;
    // Rows of the slot window.
    static constexpr int ROW_SUSPEND = 0;
    static constexpr int ROW_SAVE = 1;
    // Seven scrolling layers of the scene.
    static constexpr int LAYERS = 7;

    // The states' soft-key captions: "ｻｲﾄ" / blank, then blank / "戻る" twice.
    static Vector<NumArray<int>> stateCaptions;

    TitleForm();
    ~TitleForm() override;

    int init() override;
    int update() override;
    void paint(Graphics* g) override;
    int release() override;
    int getValue(int key) override;
    void setValue(int key, int value) override;

    void setState(int s);
    // Black over the whole view; the origin then centres the 240-unit
    // design width.
    void paintBackground(Graphics* g);

    // ----- Slots (TitleSlots.cpp).
    // The settings' copies of a slot row: date stamp (-1 none), team name and
    // money text.
    int rowStamp(int row) const;
    String rowTeamName(int row) const;
    String rowMoneyText(int row) const;
    // Resumes (row 0) or loads (row 1) the selected row of the selected slot
    // and hands over to the room; a failure leaves the running game as it
    // was and tells the player.
    void loadSlot();
    // Opens the new-game screen for the selected slot.
    void startNewGame();
    // The message that this run saves nothing.
    void tellNoSaves();
    // Forgets the selected row's entry: its date stamp becomes -1 in the
    // settings, which are saved.
    void deleteSlotEntry();
    // The people table afresh, the ten colour cars and the scene's car, the
    // player's team colour, and the car bodies and parts in their new-game
    // states with what carries over from earlier games.
    void prepareNewGame();
    // Row 0 (suspend data) or 1 (save data) of the window.
    void paintSlotRow(Graphics* g, int row);
    // Marks the occupied rows whose game a load would refuse at once
    // (missing, damaged, or of an older save version).
    void checkSavedGames();
    // " 1年 1月1週" for stamp 0: year and month padded to two characters.
    static String dateText(int stamp);

    // ----- Scene (TitleScene.cpp).
    // The scene from its start: no objects or clouds, the side figures down.
    void resetScene();
    // One frame of the scene.
    void stepScene();
    // The layers, clouds, roadside objects, car, bands and logo; leaves the
    // origin at (0, H - 240) for the menu.
    void paintScene(Graphics* g);
    // The two figures at the lower corners.
    void paintSideFigures(Graphics* g);
    // The logo's x at a scene tick: off screen at 400 for five frames, then
    // eased to 115 in ten and settling at 120 three frames later.
    static int logoX(int tick);
    // y offset of a hopping side figure at its hop timer.
    static int hopOffset(int timer);

    // Whether the slot window shows (in state 1): with the title on top, or
    // under a sub-screen of a menu mode such as the slot menu.
    bool slotWindowVisible();

    // The car body shown for a stored body index: body 0 when the index
    // names no body of the table, null without bodies.
    static CarData* showcaseBody(AppData* data, int body);

    int state = 0;
    int menuCursor = 0;
    int slotRow = 0;
    int slot = 0;
    // Per slot and row, true for an occupied row that cannot be loaded.
    std::array<std::array<bool, 2>, 2> unreadable{};
    String caption;
    Vector<Human> colourCars;
    Vector<Human> titleCars;

    // Roadside objects {x in thousandths, frame 16-22} and clouds {x in
    // thousandths, kind}, each list in ascending x.
    Vector<NumArray<int>> roadsideObjects;
    Vector<NumArray<int>> clouds;
    int speedUpDelay = 0;
    // The scene's car, the only member of titleCars.
    Human* titleCar = nullptr;
    int sideFigureWait = 0;
    int sideFigureY = 240;
    int bobTick = 0;
    bool sideFiguresUp = false;
    std::array<int, 2> cloudKinds = {0, 5};
    // Per side figure: -1 and below idle, 0 to 24 hopping.
    std::array<int, 2> hopTimers = {-1, -1};
    // Set to 0 only here: the logo slides in on the first showing alone.
    int sceneTick = 0;

  private:
    void updateMenu();
    void updateSlotWindow();
    // The child form closed: its result decides.
    void takeSlotMenuResult();
    void selectSlotRow();
    void paintMenu(Graphics* g);
    void paintSlotWindow(Graphics* g);
    int viewWidth() const;
    int viewHeight() const;
    void newRoadsideObject(int x, int previousFrame, bool atFront);
};
