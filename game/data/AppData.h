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
#include "game/data/Group.h"
#include "game/data/Human.h"
#include "game/data/ItemData.h"
#include "game/data/PartsData.h"
#include "game/data/PartsTypeData.h"
#include "game/data/SponsorData.h"
#include "game/data/TeamData.h"
#include "game/data/TrainingData.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class Canvas;
class Graphics;
class Image;
class Map;
class RaceScreen;
class ResourceManager;
class RoomScreen;
class SubFormRequest;

// The game state: the one object that every screen, the race and every rule
// reads and changes. Made by the first getInstance of the run and owned by
// instancePool from then on.
class AppData : public virtual Object {
public:
    static AppData* getInstance();
    ~AppData() override;

    // ----- Game-record int32 slots that the rules of the game state share.
    static constexpr int YEAR = 0;
    static constexpr int MONTH = 1;
    static constexpr int WEEK = 2;
    static constexpr int TICK = 3;
    static constexpr int STORY_FLAGS = 6;
    static constexpr int EVENT_STAMP = 8;
    static constexpr int GARAGE_LEVEL = 16;
    static constexpr int NEXT_CAR_SERIAL = 19;
    static constexpr int LEAGUE = 37;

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
    std::vector<int> drawQueueCounts;
    std::vector<std::vector<std::vector<int>>> drawQueue;
    Vector<String> savedStrings;
    Ary<TeamData> teams;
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
    static NumArray<int> defaultSettingsInts;
    static NumArray<long long> defaultSettingsLongs;
    static std::vector<NumArray<int>> bodyAnimTable;
    static std::vector<NumArray<int>> chipSegments;
    static std::vector<NumArray<int>> objectSegments;
    static std::vector<NumArray<int>> diagonalSteps;
    static std::vector<NumArray<int>> popupLabelTable;
    static std::vector<NumArray<float>> directions;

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
    // The boot loader calls it after the thirteenth table.
    void validateTables();

    // ----- Settings record (record 0).
    void saveSystem();
    // True when the store held records and record 0 was read. A damaged or
    // missing record 0 raises and leaves the settings as they were.
    bool loadSystem();
    // loadSystem for the two start-up callers: a damaged record is kept aside
    // under the key "SAVE_0-damaged", one console line says so, and the
    // defaults take its place. False unless a record was read.
    bool loadSystemOrDefaults();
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

    // ----- Rules that later work completes. Until then each call is written
    // into deferredCalls, one line per call.
    std::vector<std::string> deferredCalls;
    // Lays the room figures of group g out again.
    void layoutGroupMembers(int g);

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
    // record store's failure for a missing or damaged record and the stream's
    // failure for a payload that does not decode; either way only the current
    // slot and settings int32 10 change (without a game in hand there is
    // still none, and the tables are as a new game finds them).
    void loadGame(int slot, bool autoSave);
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

    // ----- Figure pictures.
    // Composes, once per run, the pictures that the figures need for their
    // image variants (a negative variant counts as 0). The figures stay with
    // their owners.
    void prepareFigureImages(Vector<Human>* figures);

    // ----- Text services and the stored log.
    // Digits of |value| grouped by three with ","; a leading "-" when
    // negative. The result is overwritten by the next call.
    static const String& formatWithCommas(long long value);
    static String padNumber(int value, int width, char fill);
    static String formatLapTime(int ms);
    void appendLog(const String& text);
    void loadCourseInfo(const String& text);

    // ----- Sound and music cues.
    void playBgm(int cue);
    void stopBgm();
    void setBgmVolume(int level);
    void playSe(int cue);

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
    // the game record.
    void applyGameRecord(Property* record);
    // The tables reset and the lists of a game emptied.
    void clearGameLists();
};
