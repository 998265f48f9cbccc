/*
 * Creates and tears down the one game state and the class-level tables that go with it. The first
 * getInstance runs the constructor, which fills the static tables, then init, which caches the
 * canvas, makes the four long-lived forms and works out the directions. The forms enter
 * instancePool before the game state does and the pool owns them, so the destructor leaves them
 * alone and releases the packs, map, images and game record. The static tables outlive the
 * instance, and a later game state finds most of them already filled.
 */
#include "game/data/AppData.h"

#include "core/GlobalObjects.h"
#include "core/RecordStore.h"
#include "game/data/EngineHooks.h"
#include "game/data/MainFormFactory.h"
#include "game/data/RaceScreen.h"
#include "game/data/RoomScreen.h"

#include <cmath>

AppData* AppData::instance = nullptr;
Canvas* AppData::canvas = nullptr;

Ary<StringArray> AppData::nameTables;
NumArray<int> AppData::defaultSettingsInts;
NumArray<long long> AppData::defaultSettingsLongs;
std::vector<NumArray<int>> AppData::bodyAnimTable;
std::vector<NumArray<int>> AppData::chipSegments;
std::vector<NumArray<int>> AppData::objectSegments;
std::vector<NumArray<int>> AppData::facingTable;
std::vector<NumArray<int>> AppData::popupLabelTable;
std::vector<NumArray<float>> AppData::directions;
NumArray<float> AppData::incircleResult(3);
NumArray<float> AppData::excircleResult(3);

namespace {

// Appends rows given as plain numbers.
template <size_t N, size_t W>
void appendRows(std::vector<NumArray<int>>& table, const int (&rows)[N][W])
{
    // Rows go behind whatever the table already holds, so callers test for an empty table or clear
    // it first; a second call would otherwise double the rows.
    for (const auto& row : rows) {
        table.emplace_back(std::vector<int>(row, row + W));
    }
}

// Figure sprite banks 0..27: column 1 is the ticks per frame, column 4 the
// index into the figure's list.
const int bodyAnimRows[28][5] = {
    {0, 1, -1, 2, 0}, {0, 12, -1, 2, 0}, {0, 12, -1, 2, 0}, {0, 12, -1, 2, 0}, {0, 12, -1, 2, 0},
    {0, 1, -1, 2, 0}, {0, 12, -1, 2, 1}, {0, 12, -1, 2, 1}, {0, 12, -1, 2, 1}, {0, 12, -1, 2, 1},
    {0, 12, -1, 2, 1}, {0, 12, -1, 2, 1}, {0, 12, -1, 2, 1}, {0, 12, -1, 2, 1}, {0, 8, -1, 2, 1},
    {0, 1, -1, 2, 1}, {0, 1, -1, 2, 1}, {0, 4, -1, 2, 2}, {0, 4, -1, 2, 3}, {0, 3, -1, 2, 5},
    {0, 5, -1, 2, 4}, {0, 1, -1, 2, 1}, {0, 5, -1, 2, 4}, {0, 4, -1, 2, 2}, {0, 12, -1, 2, 0},
    {0, 4, -1, 2, 0}, {0, 4, -1, 2, 0}, {0, 4, -1, 2, 3},
};

// Line segments inside a 60 x 30 tile, by map-chip type from 5 on; rows 0..4
// have none.
const int CHIP_TYPES_WITHOUT_SEGMENT = 5;
// Each row is x1, y1, x2, y2, and row i belongs to type i + 5: row 0 is type 5, row 36 is type 41.
// Inserting a row shifts the type of the rows after it.
const int chipSegmentRows[37][4] = {
    {29, 0, 29, 29}, {31, 29, 31, 0}, {0, 12, 60, 12}, {60, 12, 0, 12}, {29, 0, 0, 11},
    {60, 12, 0, 12}, {29, 0, 29, 29}, {21, 0, 0, 20}, {28, 0, 36, 29}, {29, 29, 0, 4},
    {0, 12, 60, 12}, {0, 12, 60, 12}, {60, 12, 0, 12}, {60, 12, 0, 12}, {60, 12, 33, 0},
    {60, 24, 38, 0}, {31, 29, 24, 0}, {31, 29, 59, 0}, {22, 29, 33, 0}, {0, 12, 60, 12},
    {9, 29, 60, 14}, {42, 29, 42, 0}, {22, 0, 22, 29}, {0, 18, 60, 18}, {60, 6, 0, 6},
    {0, 21, 40, 0}, {20, 0, 60, 22}, {0, 25, 41, 0}, {18, 0, 60, 26}, {0, 22, 42, 0},
    {18, 0, 60, 23}, {47, 28, 2, 0}, {59, 0, 10, 28}, {47, 28, 2, 0}, {59, 0, 10, 28},
    {47, 28, 2, 0}, {59, 0, 10, 28},
};

const int objectSegmentRows[12][4] = {
    {36, 26, 6, 11}, {26, 1, 56, 16}, {29, 24, 29, 4}, {38, 0, 38, 28}, {53, 16, 16, 16}, {12, 15, 57, 15},
    {5, 16, 34, 1}, {54, 11, 25, 26}, {30, 4, 30, 24}, {21, 28, 21, 0}, {4, 11, 55, 11}, {47, 13, 12, 13},
};

// Facings two apart are opposites: 0 is (1, -1) and 2 is (-1, 1).
const int facingRows[4][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

} // namespace

AppData* AppData::getInstance()
{
    if (instance != nullptr) {
        return instance;
    }
    // The forms made by init ask for the game state again, so it is stored
    // before init runs.
    instance = new AppData();
    instance->init();
    instancePool.addElement(instance);
    return instance;
}

AppData::AppData()
    : packFlags(26, 0)
    , bodyImages(100)
    , headImages(100)
    , carImages(100)
    , chipPacks(3, nullptr)
    , drawQueueCounts(4, 0)
    , drawLayers(DRAW_LAYERS, std::vector<DrawCommand>(100, DrawCommand{}))
    , sharedRect(4, 0)
    , isoPoint(2, 0)
    , isoCentre(2, 0)
    , skewResult(2, 0)
    , pairA(2, 0)
    , pairB(2, 0)
    , grid2x2(2, std::vector<int>(2, 0))
    , pairC(2, 0)
{
    // The instance pointer is still null on the first run, so nothing reached from buildTables may
    // call getInstance: it would start a second construction.
    buildTables();
}

std::string AppData::dataFileName(int number)
{
    // Number 2 gives "title.dat"; a number outside 0..25, or a table not built yet, gives just
    // ".dat".
    const StringArray* names = nameTables.length > 1 ? nameTables.get(1) : nullptr;
    std::string name;
    if (names != nullptr && number >= 0 && number < names->length &&
        names->slots.at(static_cast<size_t>(number)) != nullptr) {
        name = names->slots.at(static_cast<size_t>(number))->text;
    }
    return name + ".dat";
}

bool AppData::isFigurePack(const std::string& pack)
{
    // The match is exact, so "vehicle2" does not count although it is a pack name too.
    return pack == "body" || pack == "head" || pack == "caps" || pack == "vehicle";
}

void AppData::buildTables()
{
    if (nameTables.length == 0) {
        nameTables = Ary<StringArray>(2);
        nameTables.set(0, new StringArray(5, "system", "save1", "save2", "auto1", "auto2"));
        nameTables.set(1, new StringArray(26, "xls", "com", "title", "event", "sound", "resident", "prize", "chip",
                              "design0", "design1", "design2", "ceremony0", "ceremony1", "ceremony2", "race", "map",
                              "body", "head", "room", "chart", "tchip", "road", "chip2", "caps", "vehicle",
                              "vehicle2"));
    }
    if (defaultSettingsInts.length == 0) {
        // Currency and speed unit follow the device language, tested once.
        const int l = engineHooks().isJapaneseLanguage() ? 0 : 1;
        // The leading 21 is the length and the values follow it. The language choice l lands in
        // slots 17 and 20; slots 6 to 9, the date stamps of the save slots, start at -1.
        defaultSettingsInts = NumArray<int>(21, 100, 0, 0, 3, 3, 0, -1, -1, -1, -1, 0, 0, 0, -1, 0, 0, -1, l, 1, 1, l);
    }
    if (defaultSettingsLongs.length == 0) {
        defaultSettingsLongs = NumArray<long long>(4, 0LL, 0LL, 0LL, 0LL);
    }
    if (bodyAnimTable.empty()) {
        appendRows(bodyAnimTable, bodyAnimRows);
    }
    if (chipSegments.empty()) {
        // Placeholder entries take indexes 0 to 4 so that the appended rows land at their type
        // number, 42 entries in all.
        chipSegments.resize(CHIP_TYPES_WITHOUT_SEGMENT);
        appendRows(chipSegments, chipSegmentRows);
    }
    if (objectSegments.empty()) {
        appendRows(objectSegments, objectSegmentRows);
    }
    facingTable.clear();
    appendRows(facingTable, facingRows);
    if (popupLabelTable.empty()) {
        for (int kind = 0; kind < 24; ++kind) {
            // Row 23 is {1, 0}, the other rows {0, 0}.
            popupLabelTable.emplace_back(2, kind == 23 ? 1 : 0, 0);
        }
    }
}

void AppData::buildDirections()
{
    static const int raw[8][2] = {{2, -1}, {2, 0}, {2, 1}, {0, 1}, {-2, 1}, {-2, 0}, {-2, -1}, {0, -1}};
    directions.clear();
    for (const auto& v : raw) {
        directions.emplace_back(2, static_cast<double>(v[0]), static_cast<double>(v[1]));
    }
    // Brings each vector to length 1: (2, -1) has length about 2.236 and becomes about (0.894,
    // -0.447). No raw pair is (0, 0), so len is not zero.
    for (NumArray<float>& d : directions) {
        const float x = d.values[0];
        const float y = d.values[1];
        const float len = std::sqrt(x * x + y * y);
        d.values[0] = x / len;
        d.values[1] = y / len;
    }
}

void AppData::init()
{
    EngineHooks& hooks = engineHooks();
    canvas = hooks.getCanvas();
    platformName = String(hooks.getPlatformName());
    hooks.buildPortalUrl(String(""));
    // The answers are not used; the scan only notes which records exist.
    try {
        // An exception from the store must not stop the start-up, so whatever it throws is
        // swallowed below.
        if (!RecordStore::hasRecords()) {
            RecordStore::checkRecords();
        }
    } catch (...) {
    }
    MainFormFactory& factory = mainForms();
    // A form that asks for the game state while being made finds canvas and platformName set, but
    // the pointers of itself and the later forms still null and the directions not yet worked out
    // for this run.
    bootForm = factory.createBootForm();
    titleForm = factory.createTitleForm();
    roomForm = factory.createRoomForm();
    raceForm = factory.createRaceForm();
    instancePool.addElement(bootForm);
    instancePool.addElement(titleForm);
    instancePool.addElement(roomForm);
    instancePool.addElement(raceForm);
    buildDirections();
}

AppData::~AppData()
{
    EngineHooks& hooks = engineHooks();
    // Takes the member by reference and nulls it after destroying, so a pointer already null is
    // skipped. Going through the hooks keeps the engine's types out of this code.
    auto dispose = [&hooks](auto*& p) {
        if (p != nullptr) {
            hooks.destroy(p);
            p = nullptr;
        }
    };
    // The list holds addresses of the members, so dispose resets the members themselves. A form
    // that deletes its pack earlier has to null the member, or the pack would be destroyed twice.
    for (ResourceManager** pack : {&comPack, &titlePack, &bodyPack, &headPack, &capsPack, &designPack, &raceImagePack,
             &residentPack, &racePack, &roomPack, &circuitPack, &prizePack, &vehiclePack}) {
        dispose(*pack);
    }
    for (ResourceManager*& pack : chipPacks) {
        dispose(pack);
    }
    chipPacks.clear();
    dispose(map);
    dispose(offscreenImage);
    dispose(offscreenImage2);
    dispose(raceImage);
    // Property is a complete type here, so plain delete is enough.
    delete gameRecord;
    gameRecord = nullptr;
    // The pool empties at the end of the run; a later getInstance (a test
    // that starts afresh) makes a new game state.
    if (instance == this) {
        instance = nullptr;
    }
}
