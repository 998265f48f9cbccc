#pragma once

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "core/NumArray.h"
#include "core/Vector.h"
#include "game/data/RaceScreen.h"
#include "game/race/RaceDay.h"
#include "game/race/RaceDayScreen.h"
#include "game/race/RaceResults.h"
#include "game/screens/MyFormBase.h"

class ChipModel;
class Graphics;
class Map;
class MapChip;
class ResourceManager;
class Seb;

// The race-day screen (form id 3): one for the whole run, kept by the game
// state. The room makes it the current form when a race is due; init queues
// its loader (run, one of sixteen stages per call) on the scheduler, which
// builds the race day and enters state 0; every frame update runs one
// simulation step (two in the race at double speed) and paint shows the
// loading scene or the race. Its release frees what the race day holds.
//
// States: 0 pre-race (qualifying and grid), 1 start, 2 race, 3 results, 4
// ceremony.
//
// A race day that cannot run, or that fails while it runs, ends cleanly: one
// console line, the entry's race decided without the team, the room again.
class RaceForm : public virtual MyFormBase, public RaceScreen, public RaceDayScreen {
  public:
    static constexpr int PRE_RACE = 0;
    static constexpr int START = 1;
    static constexpr int RACING = 2;
    static constexpr int RESULTS = 3;
    static constexpr int CEREMONY = 4;
    static constexpr int LOADER_STAGES = 16;
    // The total the loading bar counts to.
    static constexpr int LOADER_STEPS_SHOWN = 15;
    // The touch components of the race view: the whole screen, a tap on
    // which is the confirm key (the result pages, the ceremony), the map,
    // the racer cards and the followed racer.
    static constexpr int SCREEN_BUTTON = 4;
    static constexpr int MAP_VIEW = 17;
    static constexpr int FRONT_CARD = 22;
    static constexpr int OTHER_CARD = 23;
    static constexpr int FOLLOWED_RACER = 24;
    // The confirm key (code 20), also the value key of a racer index.
    static constexpr int KEY_RACER = 0x100000;
    // Double speed toggles on the key of mask 4.
    static constexpr int KEY_DOUBLE_SPEED = 4;
    // The countdown grows this much a step; the race starts at 4000.
    static constexpr int COUNTDOWN_STEP = 40;
    static constexpr int COUNTDOWN_START = 4000;
    // The largest zoom, percent.
    static constexpr int MAX_ZOOM = 200;
    // The soft-key captions of the five states: only the race has one,
    // "メニュー" on the right.
    static Vector<NumArray<int>> stateLabels;

    RaceForm();
    ~RaceForm() override;

    // key 0x100000: the followed racer (modulo the racers).
    void setValue(int key, int value) override;
    int init() override;
    int update() override;
    void paint(Graphics* g) override;
    // The day's painting, which paint guards.
    void paintDay(Graphics* g);
    int release() override;
    int handleEvent(TouchEvent& event) override;
    // The loader: one stage per call, done on the call after the last.
    int run() override;

    // ----- States and the frame (RaceFormStates.cpp).
    // Soft keys of s, stateFrame 0, the start banner reset for 1, the
    // ceremony's packs for 4, the child form dropped.
    void setState(int s);
    // The race actions {kind, value}: 0 an event, 1 a wait screen, 2 the
    // overlays hidden (and on with the next), 3 nothing; any other kind
    // stays and stops.
    void runActionQueue();
    // The actions waiting, first first.
    Vector<NumArray<int>> actionQueue;

    // ----- One simulation step (RaceFrameStep.cpp), states 0 to 3.
    void stepFrame(int subStep);

    // ----- The loader (RaceLoader.cpp).
    void paintLoadingScene(Graphics* g, const String& text, int step, int total);

    // ----- The view (RaceView.cpp), in map units.
    int getMinZoom();
    std::array<int, 2>& getZoomRange();
    int getViewWidth() override;
    int getViewHeight() override;
    void setZoom(int percent);
    void handleZoomGesture(int kind, TouchEvent& event);
    void setCamera(int x, int y);
    void centreViewOn(int x, int y) override;
    void centreViewOn(const std::array<int, 2>& point) { centreViewOn(point[0], point[1]); }
    std::array<int, 2>& getFollowPoint();
    // The saved view centre again, with the current zoom; at the start the
    // followed racer in most result phases.
    void updateCamera();
    void resetLayout() override;
    void invalidateView() override;
    void stepPanel();
    void applyStateLabels(int s);
    // The one viewport of the race view: {0, 0, view width, view height}.
    std::vector<std::array<int, 4>>& getViewports();
    // The 240 x 240 design area centred on the screen.
    void centreOrigin(Graphics* g);
    // The sprite bank of a chip model's picture code (slot x 1000 + bank);
    // a slot outside the chip packs raises the list's range error.
    Seb* getModelBank(const ChipModel* model);
    // The team's standing row; null when it has none.
    std::vector<int>* findStandingRow(int team);
    // The first waiting race action; null when none waits.
    NumArray<int>* peekAction();

    // ----- The world by depth (RaceWorld.cpp).
    using Rect = std::array<int, 4>;
    using Viewports = std::vector<Rect>;
    // Edges that touch count as meeting.
    static bool rectsMeet(const Rect& a, const Rect& b);
    // Bit i + 2 for each viewport i that meets r.
    static int viewportMask(const Viewports& viewports, const Rect& r);
    // The command into each of the layers 0 to 3 that mask names.
    void addToLayers(int mask, const std::array<int, 9>& command);
    // The visible chips, the figures' rows and marks and the effects of the
    // current map, as draw commands.
    void queueWorld(const Rect& viewRect, const Viewports& viewports);
    void queueMapObjects(Map* map, const Rect& viewRect, const Viewports& viewports);
    void queueChips(Map* map, const Rect& viewRect, const Viewports& viewports);
    int visibleChipCount = 0;

    // ----- Painting (RaceFormPaint.cpp, RacePanels.cpp).
    // The map view into the race image, then the overlays (with overlays
    // false only the banner and what the state adds).
    void paintRaceView(Graphics* g, bool overlays);
    void paintDriverPanels(Graphics* g);
    // left x 1000 / full within 0 to 1000; 0 (an empty bar) for a full of 0
    // or less.
    static int gaugeThousandths(long long left, long long full);
    // The pictures the painters draw: the ceremony and the result panel.
    void paintCeremony(Graphics* g);
    // The result panel of phases 3 to 11 (RaceResultPanel.cpp); other
    // phases leave the form's layer see-through.
    void paintResultPanel(Graphics* g);
    // 1 for the phases that show the panel, by phase 0 to 18.
    static const NumArray<int> resultPanelPhases;
    // The panel's full height and top in the design area for rows rows.
    static int resultPanelHeight(int rows);
    static int resultPanelTop(int rows);
    // Whether the page waits for a tap (its arrow blinks).
    bool resultArrowShown();
    String resultPanelTitle();
    // One prize sprite of the ceremony: bank 4 of the prize pack at frame
    // (counter / (4 for style 1, else 11)) mod 2 + (variant x 3 + style) x 2,
    // each part from the pack's picture imageOffset + the part's picture.
    void drawPrizeSprite(Graphics* g, int x, int y, int imageOffset, int style, int variant, int counter);

    // ----- The results and the ceremony (RacePhases.cpp): they run in the
    // race library's RaceResults, which reaches the form through the
    // RaceDayScreen operations below.
    void nextResultPhase();
    void stepPhase();
    void stepRace(bool forced) override;
    void finishRace() { stepRace(false); }
    void setupCeremony();
    void updateCeremony(int subStep);
    int raceState() override;
    void setRaceState(int s) override;
    void resetCamera() override;
    void endLineUpPan() override;
    void selectRacerOnGrid(int index) override;
    void openChildScreen(SubFormRequest* screen) override;
    bool hasChildScreen() override;
    int takeScreenResult() override;
    void blackOutView() override;
    void countStateFrame() override;
    String moneyText(long long value) override;
    String localText(const String& text) override;

    // ----- Fields.
    bool landscape = false;
    // The race-day state (the form stack's own state is FormBase::state).
    int state = PRE_RACE;
    // The race menu, opened by "メニュー"; owned.
    MyFormBase* menuForm = nullptr;
    int stateFrame = 0;
    int cameraX = 0;
    int cameraY = 0;
    int updateCount = 0;
    bool hideOverlays = false;
    // The start banner: kind (-1 none, 0 slide in, 1 countdown, 2 slide
    // out), its steps and the countdown.
    int bannerKind = 0;
    int bannerTimer = 0;
    int countdown = 0;
    // Where the line-up pan ended, and the start's pan frames.
    std::array<int, 2> panEnd{};
    int panFrame = 0;
    // Steps in states 1 and 2 since the start was entered.
    int raceClock = 0;
    // Index into players of the racer the view follows.
    int selectedRacer = 0;
    bool autoFollow = false;
    int autoFollowFrames = 0;
    bool followCamera = true;
    int layoutWidth = 0;
    int layoutHeight = 0;
    int viewZoom = 100;
    bool backdropDrawn = false;
    // Where the badge over the player's place on the podium stands.
    std::array<int, 2> badgeAnchor{};
    std::vector<MapChip*> visibleChips = std::vector<MapChip*>(1024, nullptr);
    std::array<int, 2> followPoint{};
    std::array<int, 2> zoomRange{};
    // The zoom the pinch asks for.
    int zoom = 0;
    // The racer-card panel: 0 start a slide, 1 sliding, 2 settled; the card
    // in front (1 the first); its offset, and the slide's start and frames.
    int panelState = 2;
    int panelSide = 1;
    int panelOffset = 0;
    int panelStart = 0;
    int panelFrame = 0;
    int panelWidth = 0;
    // The "load" group of the loading scene; owned.
    ResourceManager* loadPack = nullptr;
    int loadingFrame = 0;
    int loaderSteps = 0;
    int loaderStep = 0;
    // The race day in hand.
    RaceDay day;
    // The results, the result phases and the ceremony of the day.
    RaceResults results;
    // The day has been given up: nothing more runs until the next init.
    bool abandoned = false;

  private:
    // The frame step of update, with its failure report.
    void stepUpdate();
    // One loader stage.
    void runStage(int stage);
    void loadRacePack();
    void startDay();
    void loadMiniMap();
    void loadMap();
    void loadTileImages();
    void loadCircuitImages();
    void enterRacers();
    void loadCarImages();
    void finishLoading();
    void ceremonyOnDemand();
    // The racer part of a step in states 2 and 3.
    void stepRacers(int subStep);
    void stepStart();
    void stepKeys(int subStep);
    void selectRacer(int index);
    // The racer the view follows; null without racers.
    Human* followedRacer();
    // "sedd=…" and the line-up, into the stored log.
    void logFailure();
    // Gives the race day up: the console line, the density folders on
    // again, the entry's race decided without the team, the room.
    void abandon(const std::exception_ptr& error);
    // Back to the room screen (the last result phase).
    void returnToRoom() override;
    // The mini-map with the dots of the figures, the followed racer's lap
    // list and the research data of the race.
    void paintMiniMap(Graphics* g, int w);
    // The rows of the result panel; "+gain" in blue when gain is positive.
    void paintSponsorRow(Graphics* g, int i, int y);
    void paintExperienceRow(Graphics* g, int i, int y);
    void paintTeamRow(Graphics* g, const std::vector<int>& row, int i, int y, bool& recordMarked);
    static void paintGainText(Graphics* g, int gain, int x, int y);
    // The ceremony's pieces (RaceCeremony.cpp).
    void paintPodium(Graphics* g, int base);
    void paintChampionStage(Graphics* g, int base);
    void paintCeremonyTexts(Graphics* g);
    // Frees the race day's resources (release, and init before a new day).
    void freeRaceResources();
    // What release does after the form's touch effects: the resources, the
    // cars' bonuses, the sounds, the race images, the race menu.
    void freeRaceDay();
};
