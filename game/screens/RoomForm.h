#pragma once

#include <set>
#include <string>

#include "core/Ary.h"
#include "core/NumArray.h"
#include "core/Vector.h"
#include "game/data/AppData.h"
#include "engine/graphics/Image.h"
#include "game/data/RoomScreen.h"
#include "game/screens/MyFormBase.h"

class Car;
class Character;
class EntryData;
class Graphics;
class Group;
class Human;
class SubForm;

// The room screen (form id 2): the team's office and garage, made once by the
// game state and shown again after every sub-screen and race. Time passes here
// (advanceTime, one call of 432 ticks per room step in state 0), the groups
// work, the staff look after themselves and race days come.
//
// States: 0 the room, 1 the championship panel, 2 the race-day panel, 3 the
// garage expansion, 4 the return from a race.
class RoomForm : public virtual MyFormBase, public RoomScreen {
  public:
    // The states' soft-key captions: 0 "セーブ" / "メニュー", 1 blank /
    // "戻る", 2 to 4 blank.
    static Vector<NumArray<int>> stateCaptions;

    // The calendar's constants.
    static constexpr int TICKS_PER_WEEK = 86400;
    static constexpr int TICKS_PER_STEP = 432;
    static constexpr int TICKS_PER_QUARTER = 21600;
    static constexpr int TICKS_PER_HOUR = 3600;
    static constexpr int PAYDAY_TICK = 25199;
    // The exit code a race-day screen is opened with, which the update knows
    // it by.
    static constexpr int RACE_DAY_MARK = 100;
    // Settings int set once the game has been played to its end.
    static constexpr int SETTINGS_CLEARED = 11;
    // The aura kind of a repair.
    static constexpr int REPAIR_AURA = 6;

    RoomForm();
    ~RoomForm() override;

    int init() override;
    int release() override;
    int update() override;
    void setValue(int key, int value) override;

    // Applies the state's captions, restarts stateCounter, lets go of the
    // child form and enters state n; state 0 also sets every group's
    // car-assignment counter to 100.
    void setState(int n);
    // Stores the game view's logical size.
    void resetLayout();

    // The championship panel (state 1) on the entry the team is in: the
    // Dozad Dovu entry, else the single race.
    void loadEntryAssets();
    // The race-day panel (state 2) on the race-day entry.
    void startRaceDeparture();
    // The chart pictures of the entry's chart set and its course thumbnails.
    void loadPanelResources(EntryData* entry);
    void releasePanelResources();
    void resetPanelOffsets();

    void invalidateView() override {}
    void setPendingBox(SubFormRequest* box) override;
    SubFormRequest* getPendingBox() override { return pendingForm; }
    // State 3 with its two counters at 0.
    void startGarageExpansion() override;

    // Moves the game clock on by ticks and applies the week, month, year,
    // payday and race-day rules.
    void advanceTime(int ticks);
    // The weekly automatic save. A save folder that takes no writes keeps
    // the previous record and the game running: the first failure of a run
    // of them writes one console line and queues one notice, and the next
    // week tries again.
    void autoSave();
    // The last automatic save failed.
    bool autoSaveFailing = false;
    // One simulation step; stepIndex is 1 for the second step of a frame.
    int roomStep(int stepIndex);
    // The console line of a traced headless run after the step's clock:
    // "room Y,M,W,TICK money=N ledgers=MONTH YEAR autosave=STAMP".
    void traceStep();
    // The notices of the game state that the trace has named and that are still
    // queued, held so that a notice queued later is never taken for one of them.
    Vector<Vector<Object>> tracedNotices;
    // A good (+1) or bad (-1) reaction to an improvement landing on the
    // group's car: a mark over a worker and effects at the car.
    void showWorkReaction(Group* group, int result);

    // ----- Room state.
    int state = 0;
    // The side menu (mode 2 at (5, 25)), made by the first init; owned.
    SubForm* menuForm = nullptr;
    // Updates and steps since the state was entered.
    int stateCounter = 0;
    // The promotion question of the scripts; owned.
    SubFormRequest* pendingForm = nullptr;
    // The room's frame counter.
    int roomTick = 0;
    // Race row shown by the championship panel (states 1 and 2).
    int selectedRace = 0;
    // Course thumbnails of the shown entry by map id (100 slots once loaded).
    Ary<Image> circuitImages;
    // Frame counter and leave counter (0 while not leaving) of the race-day
    // panel.
    int panelCounter = 0;
    int panelFade = 0;
    // Garage expansion: phase (0 darkening, 1 clearing) and its counter.
    int fadeBack = 0;
    int fadeCounter = 0;
    int selectedGroup = 0;
    // The driver panel is drawn while this is 0.
    int driverPanelOff = 0;
    // Offsets of the course thumbnail inside the championship panel.
    int mapOffsetX = 0;
    int mapOffsetY = 0;
    // Updates since selectedGroup last changed, up to 1,000.
    int selectionAge = 0;
    // Clock advances in a row with money below 1,000.
    int lowMoneyCount = 0;
    // The groups' panel values (shown value, delta, delta timer per car
    // parameter) are RoomScreen::groupPanel(g).
    // Scale of the room view in percent.
    int viewScale = 100;
    // The game view's logical size the layout was last made for.
    int layoutWidth = 0;
    int layoutHeight = 0;
    // Chart picture set (1 or 2) now loaded.
    int chartSet = 1;

    // Painting
    void paint(Graphics* g) override;
    // The frame by state: the room view alone in states 0, 3 and 4; in
    // states 1 and 2 the dimmed room under the championship panel.
    void drawScreen(Graphics* g);
    // The room's design and its objects by depth, the fades of states 3 and
    // 4, the status bar, the research points, the notices and the driver
    // panel.
    void drawRoomView(Graphics* g);
    // The championship panel of states 1 and 2 and its race-row buttons.
    void drawSchedulePanel(Graphics* g);
    // The room's objects as depth-keyed commands on layer 0 of the draw
    // queue, and the work-spot buttons.
    void queueRoomObjects(Graphics* g);
    // The band across the top: date, time of day and money.
    void drawStatusBar(Graphics* g);
    // The band across the bottom, from top down: the selected group's
    // driver, its size, the garage capacity and the Dozad Dovu corner.
    void drawDriverPanel(Graphics* g, int top);
    // The game view's logical size less the room view's insets, in percent
    // of viewScale.
    int getViewWidth();
    int getViewHeight();
    // The 240 x 240 design area centred on the screen; lowered puts it three
    // quarters of the spare height down instead of half.
    void setDesignOrigin(Graphics* g, bool lowered);
    // The room view's size shared by the painters: 240 x 195 until the first
    // paint, then the logical size less the status bar's band.
    int viewWidth = 240;
    int viewHeight = 195;
    // End of painting

  private:
    // Game-record int slot.
    int& gameInt(int slot);
    // Whether the event has run; an event missing from the table counts as
    // run (one console line per event).
    bool eventDone(int eventIndex);
    void runEvent(int eventIndex, const String& text);
    // Shows a sub-screen above the room, which keeps no reference to it; a
    // screen that no stack took (the room not shown) is deleted.
    void openScreen(MyFormBase* screen);
    std::set<int> missingEvents;

    // The stages of a room step by state.
    void stepRoom(int stepIndex);
    void stepChampionshipPanel();
    void stepRaceDayPanel();
    void stepGarageExpansion();
    // The end of the game, after the clock's advance; true when it ran.
    bool checkEnding();

    // The calendar's rules.
    void completeMonth();
    void expireContracts();
    void settleSponsors(int month);
    void payDay();
    void checkRaceDay();

    // The result of the race just run.
    void digestRaceResult();

    // Staff routines of the room step.
    void chargeAuras();
    void takeRepairRequests();
    void endRepairAuras();
    void repairAutomatically();
    void recoverStamina();
    void offerDriverApplicant();
    // The group takes the car from any other group and starts repairing it.
    void takeCar(Group* group, Car* car);

    // The work of every group and the panel values.
    void stepPanels();
    void stepGroupWork();
    void stepDevelopment(Group* group, int finishFrames);
    void finishMachine(Group* group);
    void finishPartsInstallation(Group* group);
    void stepResearch(Group* group, int finishFrames);
    void stepRepair(Group* group);
    void stepImprovement(Group* group, int finishFrames);
    void showAura(Human* figure, int level);
    void showDelta(Group* group, int column, int delta);
    // The figure whose rhythm the group's work follows: the driver's, else
    // the first mechanic's; null when neither has one.
    Human* workerOf(Group* group);
    static bool onBeat(const Human* worker);
    Character* driverOf(Group* group);
    // Frames of the completion animation (0 without the body pack).
    int completionFrames();
};
