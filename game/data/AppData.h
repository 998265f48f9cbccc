#pragma once

#include "core/Ary.h"
#include "core/ByteArray.h"
#include "core/Integer.h"
#include "core/NumArray.h"
#include "core/Object.h"
#include "core/Property.h"
#include "core/String.h"
#include "core/StringArray.h"
#include "core/Vector.h"
#include "game/data/BaseData.h"
#include "game/data/Car.h"
#include "game/data/CarData.h"
#include "game/data/Character.h"
#include "game/data/ChipModel.h"
#include "game/data/CircuitData.h"
#include "game/data/DelayEvent.h"
#include "game/data/DriveData.h"
#include "game/data/EntryData.h"
#include "game/data/EventData.h"
#include "game/data/FormStack.h"
#include "game/data/GameForm.h"
#include "game/data/GameInt.h"
#include "game/data/Group.h"
#include "game/data/Human.h"
#include "game/data/ItemData.h"
#include "game/data/PartsData.h"
#include "game/data/PartsTypeData.h"
#include "game/data/SponsorData.h"
#include "game/data/TeamData.h"
#include "game/data/TrainingData.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Canvas;
class FormBase;
class Graphics;
class Image;
class Map;
class RaceScreen;
class ResourceManager;
class RoomScreen;
class Seb;
class SubFormRequest;

// The game state: the one object that every screen, the race and every rule
// reads and changes. Made by the first getInstance of the run and owned by
// instancePool from then on.
class AppData : public virtual Object {
public:
    static AppData* getInstance();
    ~AppData() override;

    // ----- The game record's int64 slot of the money and text slot of the
    // team name (its int32 slots: GameInt).
    static constexpr int MONEY = 0;
    static constexpr int TEAM_NAME = 0;
    // The team name of a new game: at most this many characters in the text
    // entry, or the title's proposal.
    static constexpr int TEAM_NAME_LENGTH = 7;
    static constexpr const char* PROPOSED_TEAM_NAME = "ころころﾚｰｼﾝｸﾞ";
    // Money and the amounts that add up to it (the ledger, prize money, the
    // best values) stay within this reach: 32-bit amounts added every week
    // of the ten thousand years a game's date can count come nowhere near
    // it, and ten times it (the money texts in thousands) still fits 64 bits.
    static constexpr long long MONEY_REACH = 100000000000000000LL;
    // A saved team name is no wider than this many half-width units: the
    // text entry's 2 x TEAM_NAME_LENGTH for a typed name, and room for the
    // title's proposal in every language of the bundle (the sample's English
    // one is 16 wide), which the window starts a game with unchecked.
    static constexpr int TEAM_NAME_REACH = 32;
    // A team name the new-game window can start a game with: valid UTF-8 that
    // passes the text entry's character rules (after the entry's closing
    // 0x08 mark) within TEAM_NAME_REACH.
    static bool isTeamName(const String& name);
    // The format of the game records this build writes and reads (GameInt::
    // SAVE_VERSION); a record of another version is refused at load.
    static constexpr int CURRENT_SAVE_VERSION = 2;

    // ----- The long-lived forms (owned by instancePool), made by the form
    // factory of game/data/MainFormFactory.h.
    GameForm* bootForm = nullptr;
    GameForm* titleForm = nullptr;
    RoomScreen* roomForm = nullptr;
    RaceScreen* raceForm = nullptr;

    // ----- Resource packs and picture caches. A pack member is null or a pack
    // that the game state deletes; the forms that make a pack delete it again.
    std::vector<int> packFlags;
    ResourceManager* comPack = nullptr;
    ResourceManager* titlePack = nullptr;
    ResourceManager* bodyPack = nullptr;
    std::vector<int> bodyBankBase;
    Ary<Ary<Image>> bodyImages;
    ResourceManager* headPack = nullptr;
    Ary<Ary<Image>> headImages;
    ResourceManager* capsPack = nullptr;
    ResourceManager* designPack = nullptr;
    ResourceManager* raceImagePack = nullptr;
    ResourceManager* residentPack = nullptr;
    ResourceManager* racePack = nullptr;
    ResourceManager* roomPack = nullptr;
    ResourceManager* circuitPack = nullptr;
    ResourceManager* prizePack = nullptr;
    ResourceManager* vehiclePack = nullptr;
    Ary<Ary<Image>> carImages;

    // ----- Sound cues.
    std::vector<String> soundNames;
    int currentBgm = -1;
    int appliedBgmVolume = -1;

    // ----- Records.
    Property settingsRecord;
    Property* gameRecord = nullptr;

    // ----- Notices, pending room entries and the text tables read at boot.
    Vector<Vector<Object>> notices;
    Vector<Ary<Object>> sceneArrays;
    std::vector<int> newsKeys;
    std::vector<String> newsTitles;
    std::vector<String> newsTexts;
    Ary<ChipModel> chips;
    Map* map = nullptr;
    Vector<Human> humans;
    Ary<Vector<Human>> teamHumans;
    Image* raceImage = nullptr;
    Ary<ByteArray> courseImages;
    Ary<ByteArray> courseMaps;
    std::vector<std::string> courseMapFiles;
    std::vector<std::vector<int>> courseInfo;
    // Three slots; slot 0 the pack "chip". Held as plain slots that the game
    // state disposes of through the engine hooks.
    std::vector<ResourceManager*> chipPacks;
    Vector<NumArray<int>> timedEffects;
    Vector<NumArray<int>> particles;
    Ary<String> manualLines;
    Image* offscreenImage = nullptr;
    Graphics* offscreenGraphics = nullptr;
    Image* offscreenImage2 = nullptr;
    Graphics* offscreenGraphics2 = nullptr;

    // ----- Data tables.
    Ary<EventData> events;
    std::vector<int> eventRunCounts;
    Vector<DelayEvent> delayEvents;
    Ary<EventData> eventsById;
    // The events, in line order, that check group 0 does not hold back: those
    // without conditions or whose first condition does not start with 0.
    Ary<EventData> eventCandidates;
    Ary<String> eventMessages;
    Ary<Character> characters;
    Ary<String> characterLines;
    Ary<CarData> carBodies;
    Ary<DriveData> drives;
    Ary<ItemData> items;
    Ary<TrainingData> trainings;
    Ary<PartsData> parts;
    Ary<PartsTypeData> partsTypes;
    // The lines of "talk.txt".
    Ary<String> talkLines;

    String platformName;
    int flag1 = -1;
    int flag2 = 0;
    int flag3 = 0;
    int flag4 = -1;
    int flag5 = -1;
    int flag6 = -1;

    // Two tables, 0 the month and 1 the year; each row 0 income and row 1
    // expense over the six finance categories.
    std::vector<std::vector<std::vector<long long>>> ledger;
    // The four layers of draw commands; only the first drawQueueCounts[l]
    // commands of layer l are valid.
    static constexpr int DRAW_LAYERS = 4;
    using DrawCommand = std::array<int, 9>;
    std::vector<int> drawQueueCounts;
    std::vector<std::vector<DrawCommand>> drawLayers;
    Vector<String> savedStrings;
    Ary<TeamData> teams;
    // The player's team, the first of the table; null before a game is set up.
    TeamData* playerTeam() const { return teams.length > 0 ? teams.get(0) : nullptr; }
    Ary<Group> groups;
    Ary<CircuitData> circuits;
    Ary<EntryData> entries;
    Ary<SponsorData> sponsors;
    Ary<Car> cars;
    Vector<Integer> contractedSponsors;
    int unlockCooldown = 0;
    std::vector<int> checkCursors;
    Ary<Ary<BaseData>> checkGroups;
    // Carry-over rows kept in settings byte array 1: 10 ints per car body,
    // 8 per part, 7 per person.
    std::vector<std::vector<int>> carryCars;
    std::vector<std::vector<int>> carryParts;
    std::vector<std::vector<int>> carryPeople;
    int saveProgress = 0;
    std::vector<int> sharedRect;
    String scriptName;
    std::vector<int> scriptParams;
    std::vector<int> isoPoint;
    std::vector<int> isoCentre;
    std::vector<int> skewResult;
    std::vector<int> pairA;
    int intA = 0;
    std::vector<int> pairB;
    std::vector<std::vector<int>> grid2x2;
    std::vector<int> pairC;
    Vector<Human> imageHumans;

    // The key state holder, cached by init.
    static Canvas* canvas;

    // ----- Class-level tables built by the constructor (directions by init).
    // Entry 0 the save-record names, entry 1 the resource-pack names.
    static Ary<StringArray> nameTables;
    // The file of data file number: its name in the second name table and ".dat" ("xls.dat").
    static std::string dataFileName(int number);
    // Whether the sprite banks of the named pack draw figures: their image
    // parts name the figure's own pictures by codes (body, head, caps,
    // vehicle), not pictures of the pack.
    static bool isFigurePack(const std::string& pack);
    static NumArray<int> defaultSettingsInts;
    static NumArray<long long> defaultSettingsLongs;
    static std::vector<NumArray<int>> bodyAnimTable;
    static std::vector<NumArray<int>> chipSegments;
    static std::vector<NumArray<int>> objectSegments;
    // By facing 0 to 3: the (x, y) signs of that facing.
    static std::vector<NumArray<int>> facingTable;
    static std::vector<NumArray<int>> popupLabelTable;
    static std::vector<NumArray<float>> directions;
    // The shared results of the incircle and the excircle the course builder
    // works out (centre x, centre y, radius); each call overwrites its own.
    static NumArray<float> incircleResult;
    static NumArray<float> excircleResult;

    // ----- Default sections of the two records.
    static Ary<Property> defaultSettingsChildren;
    static std::vector<String> defaultSettingsStrings;
    static std::vector<std::vector<char>> defaultSettingsByteArrays;
    static Ary<Property> defaultGameChildren;
    static std::vector<int> defaultGameInts;
    static std::vector<long long> defaultGameLongs;
    static std::vector<String> defaultGameStrings;
    static std::vector<std::vector<char>> defaultGameByteArrays;

    // ----- Constant tables of the screens.
    static StringArray softKeyCaptions;
    static StringArray financeCategoryNames;
    // Bit 1 shows a category's income, bit 2 its expense.
    static NumArray<int> financeColumnMask;
    static StringArray teamColourNames;
    static StringArray teamColourCodes;
    static NumArray<int> teamColourPrices;
    static String magazineTitle;
    static StringArray ratingMarks;
    static NumArray<int> rankValues;
    static const int textButtonFillColour;
    static const int textButtonTextColour;
    static const int accentColour;

    // ----- Money bounds, one above the smallest 64-bit value and the largest.
    static constexpr long long MONEY_MIN = -9223372036854775807LL;
    static constexpr long long MONEY_MAX = 9223372036854775807LL;

    // ----- Data tables as a whole.
    // The thirteen table files in the order the boot loader reads them.
    static const char* const tableFileNames[13];
    // Builds the table of the named file from its lines: one record per line,
    // the id-indexed tables put into id order, the people's lines kept. A
    // faulty line or a table beyond the limits of the save format raises a
    // plain text naming the file and the line; the table is then unchanged.
    void loadTable(const String& fileName, Ary<String>* lines);
    // Of the table file last loaded under that name, the line (from 1) of the
    // record at each table index, 0 where there is none.
    const std::vector<int>& tableLines(const std::string& fileName) { return recordLines[fileName]; }
    // Puts the records of a table of kind 0 to 6 at the index of their id.
    Object* reindexById(Object* table, int kind);
    // The tables in the order in which resetTables resets them.
    static const char* const tableResetOrder[12];
    // The new-game state of every record (the events keep theirs), rival
    // drivers in their row's team, then the check lists built again.
    void resetTables();
    // The people table made afresh from the kept lines of "charas.txt".
    void rebuildCharacters();
    // Once the thirteen tables are in: refuses a condition shorter than its
    // kind needs or naming a missing record, and a rival or race row naming
    // a missing team, person, car body or circuit, and a part of a missing
    // part type, with a plain text naming the file, the line and the values.
    // The boot loader calls it after the thirteenth table. Every step of the
    // tables' scripts that names a talk, a news text, an event message, a line
    // of the string table or a record (a sponsor, a part, ...) must find it,
    // and every talk its speaker and the next talk it names.
    void validateTables();
    // Whether a script step's value is a reference to the values its run is
    // given, known only then.
    static bool isScriptParameter(int value);
    template <class Fail> void checkScripts(const Fail& fail);

    // ----- Settings record (record 0).
    // False when the store could not keep the record.
    bool saveSystem();
    // True when the store held records and record 0 was read. A damaged or
    // missing record 0 raises and leaves the settings as they were.
    bool loadSystem();
    // loadSystem for the two start-up callers: a damaged record is kept aside
    // under the key "SAVE_0-damaged", one console line says so, and the
    // defaults with the summaries of the saved games (rebuildSlotSummaries)
    // take its place, in the store too. False unless a record was read.
    bool loadSystemOrDefaults();
    // rebuildSlotSummaries, and the settings stored again when that changes
    // them: a run stopped between a game's record and the settings' leaves
    // the summaries a save behind the record.
    void refreshSlotSummaries();
    // Each save slot's date stamp, team name and money text in the settings
    // (ints 6-9, texts 2-9) from the game records 1-4 that can be read; the
    // others keep what they hold.
    void rebuildSlotSummaries();
    void saveTables();
    void loadCarryOver();
    void resetSettings();

    // ----- Game record.
    // A new game record from the default sections.
    static Property* newGameRecord();
    // text with its placeholders filled from the tab-separated values and
    // every "<name>" replaced by the team name.
    String replaceName(const String& text, const String& values);

    // ----- Money, research data and the finance ledger.
    long long addMoney(int amount);
    long long spendMoney(int amount);
    int addResearchData(int n);
    int useResearchData(int n);
    // Two tables of 2 x 6 zeros.
    void resetLedger();
    void addLedger(int row, int category, int amount);
    // Table t's income row less its expense row (0 for a table not there).
    long long ledgerBalance(size_t t) const;
    long long getBestMoney();
    void setBestMoney(long long value);
    long long getBestScore();
    void setBestScore(long long value);
    long long getRecordValue1();
    long long getRecordValue3();
    // 0..n-1 from two draws of the random source.
    static int random(int n);
    static void seedRandom(int seed);
    // The source of random draws: the C library's rand unless replaced; an
    // empty function restores rand.
    static void setRandomSource(std::function<int()> source);
    static int gradeOf(int value);
    static int round(float x);
    static bool isNightHour(int seconds);
    bool isNight();
    bool isNightDrawingEnabled() { return false; }
    int getGarageCapacity();
    // Cars that are ready and below their maximum durability.
    int countRepairableCars();
    // The fees of every group's mechanics.
    int sumGroupMemberSalaries();

    // ----- The player's team.
    // Renews the set of free people on the hiring market; weeks is the time
    // passed since the last renewal (4 at a month change, 0 at a new game).
    void rotateHiringMarket(int weeks);
    // Index of car in the car table; -1 for null or absent.
    int indexOfCar(Car* car);
    // The first person figure of the scene with that person's index.
    Human* findPersonFigure(int id);
    // A kind-4 effect particle {4, x, y, z, counter, delay}.
    void addParticle4(int x, int y, int z, int counter = 0, int delay = 0);
    // The rank value of rank 0 to 5.
    static int getRankValue(int rank);
    // Puts the sponsor under contract.
    void signSponsor(SponsorData* sponsor);
    // The format version of the game record in hand (game-record int32 13);
    // the current version when there is none.
    int saveVersion();

    // ----- Unlock conditions, check groups and events.
    // One condition {negation, kind, arguments...}.
    bool testCondition(const std::vector<int>& condition);
    // True when every condition holds; an empty list holds.
    bool checkConditions(const std::vector<std::vector<int>>& conditions);
    // Check groups 1 to 5 from the tables, every cursor at the end of its
    // list, no cooldown.
    void buildCheckLists();
    // One pass of the room step: unlocks at most one record, then skips 40
    // to 79 passes.
    void runUnlockPass();
    // The calendar's re-opening of groups 2 to 5, on every calendar step.
    void stepCheckCountdowns(bool quarterChanged, bool weekChanged, bool monthChanged);
    // The new game's sweep: every record whose conditions hold is unlocked.
    void sweepUnlocks();
    bool isEventDone(int eventIndex);
    // Marks the event as run without running it; nothing for an index
    // outside the run counts.
    void markEventRun(int eventIndex);
    // Runs the event's script with values (the team name when empty),
    // counting the run; null for an index outside the table.
    SubFormRequest* runEvent(int eventIndex, const String& values, const std::vector<int>* params);

    // ----- The figures of the room scene (also the race's figures). A figure
    // stands in the scene list (humans) and in the list of its kind
    // (teamHumans 0 people, 1 cars, 2 the third kind).
    // A new figure, appended to the scene list and to the list of its kind.
    Human* createFigure(int kind, int id);
    // Appends to list (not to the scene) a car figure per car body in the
    // team colour, one per car in its paint, and person 20 in the team
    // colour: every picture the room may show.
    void createRoomHumans(Vector<Human>* list);
    // The pictures of every figure the room may show (createRoomHumans) and
    // of the scene's figures, through the engine hooks.
    void prepareSceneFigureImages();
    // The figure leaves the scene and its kind list; the race stops
    // following it. Null does nothing.
    void removeHuman(Human* h);
    void clearHumans();
    // The first person figure (kind 0) of list with that id; -1 or null.
    static int indexInList(int id, Vector<Human>* list);
    static Human* findInList(int id, Vector<Human>* list);
    // The first car figure whose car is car.
    Human* findRacerByCar(Car* car);
    // The colour of team (the table's index); 0 for no team.
    int getTeamColour(int team);
    // Lays the figures of group g out around its spot of the room design:
    // the mechanics in two rows, the car in the middle, the driver beside.
    // With images the pictures of every figure are made ready.
    void layoutGroupMembers(int g, bool withImages);
    void layoutGroupMembers(int g) { layoutGroupMembers(g, true); }
    // Takes the car away from its group (stopping a car task) and out of
    // the car table. Null does nothing.
    void unassignCar(Car* car);
    void unassignCar(int slot);
    // The first group designing body id (task 5) / developing part id
    // (task 6); -1 none.
    int findGroupIndexInState5(int id);
    int findGroupIndexInState6(int id);

    // ----- The isometric floor: tiles of 60 x 30 pixels. Results in shared
    // buffers that the next call overwrites. (Defined with the scene, not
    // the drawing: the race places its racers by them.)
    std::vector<int>& toIsoPosition(int col, int row);
    std::vector<int>& toIsoCentre(int col, int row, int dx = 0, int dy = 0);
    static int isoX(int col, int row) { return (col - row) * 30; }
    std::vector<int>& skewPoint(int x, int y);

    // ----- Effect particles: records {kind, fields...}, moved once a frame by
    // stepEffects and queued for drawing by queueEffects. Moving kinds keep
    // positions and speeds in hundredths of a pixel; z is the height above
    // the floor point.
    void addParticle0(int x, int y);
    void addParticle(int x, int y, int z, float vx, float vy, float vz);
    void addParticle3(int x, int y, int z, int variant, float vx, float vy, float vz);
    void addParticle5(int x, int y, int z, float vx, float vy, float vz);

    // ----- Event scripts and delayed events. A script is a list of steps,
    // each a list of ints whose first value is the step kind.
    using Script = std::vector<std::vector<int>>;
    // Runs script from startStep with the tab-separated values (the team name
    // when empty) and the parameters (null for none). Returns the window
    // where the run stopped, which carries the rest of the script as its
    // continuation, or null. A null script does nothing.
    SubFormRequest* runScript(Script* script, const String& values, const std::vector<int>* params, int startStep);
    // The same; the mode has no effect.
    SubFormRequest* runScript(Script* script, int /*mode*/, const String& values, const std::vector<int>* params,
        int startStep)
    {
        return runScript(script, values, params, startStep);
    }
    // One step of script (null for a step on its own); the window it opened.
    SubFormRequest* executeStep(std::vector<int>* step, const String& values, const std::vector<int>* params,
        Script* script);
    // One step on its own, with a copy of values.
    SubFormRequest* runStep(std::vector<int>* step, const String& values, const std::vector<int>* params);
    // The whole script runs after delay room steps.
    void scheduleScript(Script* script, const String& values, const std::vector<int>* params, int delay);
    // Picks and runs one of the events 231 to 239 after a race day.
    void runRaceDayEvent(EntryData* entry, CircuitData* circuit, Car* car, Group* group);
    // The delayed-event pass of one room step. Events parked during the pass
    // wait for the next one.
    void stepDelayEvents();
    // Goes on with a parked script: the event stamp becomes its stamp and its
    // script runs from its step with its values and parameters.
    SubFormRequest* resumeScript(const DelayEvent& event);
    // The script of that id (table-and-column x 1000 + record index); null
    // for a negative id, an id of 12000 or more and an empty record place.
    Script* getScript(int id);
    // The id of the first table script with the same steps; -1 none.
    int getScriptId(const Script* script);

    // ----- Notices: banners over the room screen. Each notice is {the text
    // (a String), a record {age, kind, duration, tag, delay, slide, person},
    // an extra object or null}.
    void addNotice(int kind, const String& text, int tag, int start, int duration, int delay, bool slide, int person,
        Object* extra);
    void queueMessage(int kind, const String& text);
    void queueNotice(int kind, const String& text, int tag, int start, int duration, int delay);
    // Once per frame of the room screen.
    void stepNotices();
    void removeNoticesByTag(int tag);
    void clearNotices();

    // ----- Soft keys, the form stack and small services.
    bool isSoftKeyPressed(int captionIndex, int keyMask = 0);
    // The game's form stack: the one the screens installed, else this game
    // state's stand-in.
    FormStack& forms();
    FormStackStandIn standInForms;
    bool isCurrentForm(GameForm* form);
    // Shows form directly above the form whose step runs.
    void openFormAboveActive(GameForm* form);
    // Closes every sub-screen whose mode has the closing attribute.
    bool closeFlaggedSubForms();
    bool isSeSlotPlaying(int id);
    void stopAllSe();
    void restoreBgmVolume();
    void playSeMuted(int id);
    // -1 for mark -1; 100 for marks 6 and 14 to 19; 1 for mark 23; else 0.
    static int markClass(int mark);
    static bool isMarkAtLeast(int a, int b) { return markClass(a) >= markClass(b); }
    // Runs the race of the race-day entry without the player's cars (a
    // withdrawal); nothing without a game or such an entry.
    void simulateRaceDayEntry();
    static void toIntVector(std::vector<int>& out, Vector<Integer>* list);
    static void toIntVectorDirect(std::vector<int>& out, Vector<Integer>* list);
    // Ends the contract: the sponsor is available again after a cool-down of
    // 4 to 8 weeks.
    void endSponsorContract(SponsorData* s);
    // The title screen's text-sending path; sends nothing.
    void postText(const String& /*text*/, int /*channel*/ = 0) {}
    void noop() {}

    // ----- New game, save and load.
    // The save slot (0 or 1) that saveGame writes.
    int currentSlot = 0;
    void newGame(int slot, const String& teamName, int colour);
    // Writes the whole game to record (autoSave ? 3 : 1) + currentSlot and
    // updates the settings record. A record the store could not keep raises
    // before the settings are changed.
    void saveGame(bool autoSave);
    // Replaces the whole game by record (autoSave ? 3 : 1) + slot. Raises the
    // record store's failure for a missing record; a damaged one, a payload
    // that does not decode and one holding an index outside the loaded
    // tables or a value outside its range raise "IllegalFileException()".
    // A failed load leaves the running game as it was, its slot too (without
    // a game in hand there is still none, and the tables are as a new game
    // finds them).
    void loadGame(int slot, bool autoSave);
    // Raises "IllegalFileException()" when an index of the game lies outside
    // the loaded tables or a value outside the range the rules compute with:
    // the check of a loaded game, which holds for a running one too.
    void checkLoadedGame();
    // The record loadGame would start from, read, decoded and of this
    // build's save version; raises as loadGame does.
    std::unique_ptr<Property> readSavedGame(int slot, bool autoSave);
    // Whether that record passes those first checks: false for a missing,
    // damaged or older record (a load of it is refused).
    bool isSavedGameReadable(int slot, bool autoSave);
    Vector<Human>* readHumans(InputStream* in);
    void writeHumans(OutputStream* out, Vector<Human>* list);
    static Vector<NumArray<int>>* readIntArrays(InputStream* in);
    static void writeIntArrays(OutputStream* out, Vector<NumArray<int>>* list);

    // ----- Garage and car work orders.
    void expandGarage();
    Car* startCarDevelopment(int carSlot, int groupIndex, int bodyIndex, int driveIndex);
    void startPartSetup(int carSlot, int groupIndex);
    // Index of the first group whose car is car; -1 none.
    int getGroupIndexByTarget(Car* car);

    // ----- Text services and the stored log.
    // Digits of |value| grouped by three with ","; a leading "-" when
    // negative. The result is overwritten by the next call.
    static const String& formatWithCommas(long long value);
    static String padNumber(int value, int width, char fill);
    static String formatLapTime(int ms);
    void appendLog(const String& text);
    // The course rows of "info.csv": a header line, then one row per
    // non-blank line without its first value. A file that names no course, a
    // line whose pieces are not all whole numbers or a value outside
    // 0..32767 refuses the file: a plain text naming "info.csv", the line and
    // what is wrong, and courseInfo stays as it was.
    void loadCourseInfo(const String& text);
    // One text list of the text archive, by its entry name, into the game
    // state: "manual.txt", "talk.txt" (entries 70 and 71 the built-in English
    // lines outside Japanese), "news.txt" (three fields each), "evtmsgs.txt",
    // "strtbl.txt", or a data table (with the event candidates after
    // "events.txt"). A faulty list raises a plain text naming it.
    void loadTextEntry(const String& name, const String& text);

    // ----- Sound and music cues.
    void playBgm(int cue);
    void stopBgm();
    void setBgmVolume(int level);
    void playSe(int cue);

    // =====================================================================
    // Drawing. These are defined in game/data/draw (the library gamedraw,
    // which links the engine); nothing in the data code calls them, so the
    // data library and its tests stay free of the engine.

    // ----- Windows.
    // A white box with a grey double outline and the four corner frames
    // corner .. corner + 3 of common bank 2.
    void drawWindowFrame(Graphics* g, int x1, int y1, int x2, int y2, int corner = 0);
    // A window centred in the 240 x 240 design area, moved down by yOffset,
    // with its localised title on the title bar, the font shrunk until the
    // title takes at most 80 % of the width.
    void drawWindow(Graphics* g, int width, int height, int yOffset, const String& title, int titleCentreX = 120);

    // ----- Text buttons. The next-button action says what touch area the
    // next text buttons register: kind 3 a key button with the key bits
    // a | b, kind 4 a plain button, anything else none. It stays until set
    // again; the margins widen only the next button.
    static void setNextButtonAction(int kind, int a, int b);
    static void setNextButtonKeys(int a, int b) { setNextButtonAction(3, a, b); }
    static void setNextButtonKey(int b) { setNextButtonAction(3, 0x20000, b); }
    static void setNextButtonDefault() { setNextButtonAction(4, -1, -1); }
    static void setNextButtonMargins(int top, int bottom, int left, int right);
    // The text anchored at (x, y). Only on the top form: the highlight
    // (when highlighted), the touch area and the arrow (common bank 0).
    void drawTextButton(Graphics* g, const String& text, int x, int y, int anchor, bool highlighted, int border,
        bool arrow, FormBase* form, int tick, int highlightTextColour);
    void drawTextButton(Graphics* g, const String& text, int x, int y, int anchor, bool highlighted, int border,
        bool arrow, FormBase* form, int tick)
    {
        drawTextButton(g, text, x, y, anchor, highlighted, border, arrow, form, tick, textButtonTextColour);
    }

    // ----- Sprite digits of a common bank: frame n for the digit n (and for
    // the characters of prefix and suffix, by their code less '0'), the
    // minus as frame 45 or as a shadowed "-" on banks without it. Anchor
    // bits 2 centre and 4 right-align horizontally, 0x20 centre and 0x40
    // bottom-align vertically.
    void drawNumber(Graphics* g, int bank, const String& prefix, long long value, const String& suffix, int x, int y,
        int spacing, int anchor = 1);
    void drawNumber(Graphics* g, int bank, long long value, int x, int y, int spacing = 0, int anchor = 1)
    {
        drawNumber(g, bank, String(""), value, String(""), x, y, spacing, anchor);
    }

    // ----- Popup labels of kinds 0 to 23 (popupLabelTable), at a tick of
    // their animation.
    static int getLabelY(int y, int kind, int tick);
    // The label box of common bank 31 for a text textWidth wide, centred on x.
    void drawLabelBox(Graphics* g, int x, int y, int textWidth);
    void drawPopupLabel(Graphics* g, int x, int y, int kind, int tick);

    // ----- Frames of sprite banks, track by track.
    // Each part cropped from its top left to scaleX / 1000 of w (its own
    // width for -1) and scaleY / 1000 of h; the right edge drawn, or x.
    int drawSebPartial(Graphics* g, int x, int y, Seb* bank, Ary<Image>* images, int frame, int scaleX, int scaleY,
        int w = -1, int h = -1);
    // As drawSebPartial at the parts' own sizes, each cropped part stretched
    // extraWidth pixels wider.
    int drawSebStretched(Graphics* g, int x, int y, Seb* bank, Ary<Image>* images, int frame, int scaleX, int scaleY,
        int extraWidth);
    // Each part scaled to w x h (-1: its own side), with the images of the
    // bank's pack.
    void drawSebSized(Graphics* g, int x, int y, Seb* bank, int frame, int w, int h);
    // A frame of a resident-pack bank whose parts of image 0 show image.
    void drawSebWithImage(Graphics* g, int x, int y, int bank, int frame, int image);
    // The frame's bounding box moved to (x, y), in sharedRect.
    std::vector<int>& getSebFrameRect(Seb* bank, int x, int y, int frame);
    // The frame of body-pack bank bank at tick.
    int getAnimFrame(int bank, int tick);

    // ----- Column index of count columns between left and right, gap apart:
    // {start, end}; a single column takes the middle half.
    std::vector<int>& getColumnSpan(int left, int right, int gap, int count, int index);

    // ----- Figures: people (ids below 1000, the people table) and car bodies
    // (1000 + body index), drawn from the pose banks of the body and
    // vehicle packs with pictures of the person or body in a team colour.
    // flags: 2 mirrored, 8 the held aura even while one is in use, 16 no
    // aura mark. face: a face column of the head picture, -1 none. option:
    // the picture of car tracks of picture 0.
    void drawFigureLayer(Graphics* g, int x, int y, int pose, int frame, int id, int flags, int face, int colour,
        int option);
    void drawFigureLayer(Graphics* g, int x, int y, int pose, int frame, int id, int flags, int colour)
    {
        drawFigureLayer(g, x, y, pose, frame, id, flags, -1, colour, 0);
    }
    // A scene figure, a car figure with the body picture of its car.
    void drawHumanFigure(Graphics* g, int x, int y, int pose, int frame, Human* figure);
    // A person or body in the colour of the person's team (else the
    // player's).
    void drawCharacter(Graphics* g, int x, int y, int pose, int frame, int id);
    // A car of four layers (shadow, wheels, body, top) with its driver (-1
    // none) at the seat of that direction; the wheels turn and a bouncing
    // body bobs with tick.
    void drawCar(Graphics* g, int x, int y, CarData* body, int frame, int colour, int driver, int tick,
        int wheelPicture, int driverPose = 2, int driverFlags = 8);
    void drawCar(Graphics* g, int x, int y, CarData* body, int frame, int colour, int driver, int tick)
    {
        drawCar(g, x, y, body, frame, colour, driver, tick, body->image);
    }
    // The notice banners stacked upwards from bottomY (common bank 10);
    // returns the top of the stack. measureOnly paints nothing.
    int drawNotices(Graphics* g, int bottomY, bool measureOnly = false);
    // Loads the team-coloured pictures that the figures show into carImages,
    // bodyImages and headImages, from the packs "vehicle"/"vehicle2",
    // "body" and "head" of the data files, and drops the cached pictures
    // they do not need. Once per run: after a call that completed, later
    // calls do nothing. A missing picture raises "<name> が見つかりません"
    // (and the next call tries again).
    void prepareFigureImages(Vector<Human>* figures);
    bool figureImagesPrepared = false;
    // The title has said that this run saves nothing (its save folder takes
    // no writes).
    bool unsavedRunTold = false;

    // ----- The layered draw queue of the room and race scenes. A command is
    // {kind, subject, depth, bank, frame, x, y, flags, extra}: see
    // DrawKind. flags bit 0 draws the command dimmed; extra is the track
    // to draw, -1 all.
    enum DrawKind {
        DRAW_POPUP_LABEL = 0,
        DRAW_DRIVER = 1,
        DRAW_FIGURE = 2,
        DRAW_MAP_OBJECT = 3,
        DRAW_RACE_BANK = 4,
        DRAW_ROOM_BANK = 5,
        DRAW_COMMON_BANK = 6,
        DRAW_CHIP_BANK = 7,
        DRAW_NOTHING = 8,
        DRAW_GROUP_PANEL = 9,
        DRAW_ROOM_BANK_CROPPED = 10,
        DRAW_DESIGN_BANK = 11,
        DRAW_NUMBER_BALLOON = 12,
        DRAW_LABEL_BALLOON = 13,
    };
    void clearDrawQueue();
    void addDrawCommand(int layer, int kind, int subject, int depth, int bank, int frame, int x, int y, int flags = 0,
        int extra = -1);
    // Stable: equal depths keep their queued order.
    void sortDrawQueue(int layer);
    // The layer's commands in order, those whose kind bit is set in kindMask.
    void drawQueue(Graphics* g, int layer, int kindMask);
    // Adds 1 to the age (value 0) of every short-lived effect and drops
    // those older than 20.
    void ageTimedEffects();
    // Moves every particle one frame on and drops the finished ones.
    void stepEffects();
    // Queues on layer 0, moved by (dx, dy), the particles whose frame meets
    // view {x, y, w, h}.
    void queueEffects(int dx, int dy, const std::array<int, 4>& view);

    // Next-button state (drawTextButton).
    std::array<int, 3> nextButtonAction = {0, 0, 0};
    std::array<int, 4> nextButtonMargins = {0, 0, 0, 0};
    bool nextButtonMarginsArmed = false;
    std::vector<int> columnSpan = std::vector<int>(2, 0);
    // The texts of the popup labels by kind; only kind 6 has one, empty.
    static const char* const popupLabelTexts[24];

private:
    AppData();
    void init();
    static void buildTables();
    static Property defaultSettings();
    static void buildDirections();
    // Cue n's file name without the given extension; false for a cue outside
    // the table.
    bool cueName(int cue, const char* extension, std::string& name) const;

    static AppData* instance;
    // Per table file, the line (from 1) of the record at each table index.
    std::map<std::string, std::vector<int>> recordLines;

    int eventStamp() const;
    // The game's serialised tables into the byte arrays of record and the
    // event run counts into its child.
    void writeGameSlots(Property& record);
    // Every table and list of the game from a parsed record, which becomes
    // the game record; checked (checkLoadedGame) unless it is the running
    // game's own snapshot.
    void applyGameRecord(Property* record, bool check);
    void checkGameInts();
    void checkPeople();
    void checkTeamObjects();
    void checkTableStates();
    // The same for a settings record read from the store.
    static void checkLoadedSettings(const Property& settings);
    // The tables reset and the lists of a game emptied.
    void clearGameLists();
    // The figure list of that kind, made (with the others) when missing.
    Vector<Human>* figureList(int kind);
    // One command of layer (drawQueue).
    void drawCommand(Graphics* g, int layer, const DrawCommand& c, bool allObjectTracks);
    // The bank of the pack at its current frame.
    static void drawCurrentFrame(Graphics* g, ResourceManager* pack, int bank, int x, int y);
};
