// The race loader: sixteen stages, one per call of run, that build a race
// day on the game state, and the loading scene shown meanwhile.

#include <exception>
#include <memory>
#include <string>

#include "core/BundleFiles.h"
#include "core/ByteArray.h"
#include "core/JarInflater.h"
#include "core/RecordStore.h"
#include "core/SystemTime.h"
#include "engine/app/Canvas.h"
#include "engine/app/ExceptionText.h"
#include "engine/app/IApplication.h"
#include "engine/app/Program.h"
#include "engine/gl/GLTexture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/resources/ResourceManager.h"
#include "game/data/AppData.h"
#include "game/data/EntryRecord.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/SubForm.h"
#include "game/race/Map.h"
#include "game/race/view/RaceForm.h"
#include "game/screens/LoadingScene.h"

namespace {

// Data files of the name list.
constexpr int kRacePack = 14;
constexpr int kTilePack = 20;
constexpr int kRoadPack = 21;
// The racer card of the race pack, whose first part's width is a card's.
constexpr int kCardBank = 3;
constexpr int kStartZoom = 125;
constexpr int kModeRaceMenu = 5;
constexpr int kPhaseCeremonyMessage = 161;
// startDay compares this name with that of the existing image's texture to tell whether the
// off-screen images are already the race's own.
const char* const kRaceImage = "RaceForm off 1";
const char* const kRaceImage2 = "RaceForm off 2";

// Runs f, which reads the pack of data file number; its failure says which
// pack is damaged and how, as the start's pack damage does.
template <class F> void readPack(int number, F&& f) {
    try {
        f();
    } catch (...) {
        throw std::string("the pack \"" + AppData::dataFileName(number) +
                          "\" is damaged: " + damageText(std::current_exception()));
    }
}

// The bytes of data file number; one that fails its checksum is damaged.
ByteArray* dataFile(int number) {
    ByteArray* bytes = nullptr;
    readPack(number, [&bytes, number] { bytes = RecordStore::loadRecord(1, number); });
    // A null record is reported as missing, while a read that throws has already been reported as
    // damaged by readPack.
    if (bytes == nullptr) throw std::string(AppData::dataFileName(number) + " is missing");
    return bytes;
}

// Takes ownership of group. The slot is passed by reference, so the shared table holds the new
// group as soon as the old one is released and deleted; an empty slot is fine.
void replaceGroup(ResourceManager*& slot, ResourceManager* group) {
    if (slot != nullptr) slot->release();
    delete slot;
    slot = group;
}

// An off-screen image of side x side filled black, with its graphics.
void makeOffscreen(Image*& image, Graphics*& graphics, int side, const char* name) {
    // The graphics go before the image they draw on, and the pointer is cleared at once so that it
    // does not dangle while the new image is created.
    if (graphics != nullptr) graphics->dispose();
    graphics = nullptr;
    delete image;
    image = Image::createImage(side, side, false, String(name));
    graphics = image->getGraphics();
    if (graphics != nullptr) {
        graphics->setColor(0, 0, 0);
        graphics->fillRect(0, 0, static_cast<float>(side), static_cast<float>(side));
    }
}

} // namespace

// Does one stage per call and returns 0 to be called again or 1 when there is nothing more to do.
// loaderStep moves on after a stage succeeds; a stage that throws hands its exception to abandon
// and ends the run.
int RaceForm::run() {
    if (abandoned) return 1;
    searchDensityFolders = false;
    loaderSteps = LOADER_STEPS_SHOWN;
    // The end is noticed on the call after the last stage, which is also where the density folder
    // search, switched off at every earlier call, is turned on again.
    if (loaderStep >= LOADER_STAGES) {
        searchDensityFolders = true;
        return 1;
    }
    try {
        runStage(loaderStep);
    } catch (...) {
        abandon(std::current_exception());
        return 1;
    }
    ++loaderStep;
    return 0;
}

// The order of the stages matters. The race pack comes first because startDay measures a card in
// it, the circuit must be known before its mini map and course are loaded, and the tile and road
// images are chosen by numbers held in the loaded map.
void RaceForm::runStage(int stage) {
    switch (stage) {
    case 0:
        loadRacePack();
        break;
    case 1:
        startDay();
        break;
    case 2:
        loadMiniMap();
        break;
    case 3:
        loadMap();
        break;
    case 4:
        loadTileImages();
        break;
    case 5:
        loadCircuitImages();
        break;
    case 6:
        day.dressGrandstands(*appData->map);
        break;
    case 7:
        appData->map->build();
        break;
    case 8:
        enterRacers();
        break;
    case 9:
        day.orderQualifying();
        break;
    case 10:
        day.setStartingPositions(*appData);
        break;
    case 11:
        day.buildTeamRows();
        break;
    case 12:
        day.recordLineUp(*appData);
        // The path is planned before the view is centred, since the first waypoint is read from
        // it.
        day.planViewPath(*appData, *appData->map);
        centreViewOn(day.viewWaypoints[0]);
        break;
    case 13:
        loadCarImages();
        break;
    case 14:
        finishLoading();
        break;
    default:
        ceremonyOnDemand();
        break;
    }
}

void RaceForm::loadRacePack() {
    // The old pack is deleted and its pointer cleared before anything can throw, so a failed load
    // leaves null behind and not a dangling pointer. The new group stays in a unique_ptr until it
    // has opened, which frees it on failure.
    delete appData->racePack;
    appData->racePack = nullptr;
    auto group = std::make_unique<ResourceManager>(String("race"));
    ByteArray* bytes = dataFile(kRacePack);
    readPack(kRacePack, [&group, bytes] { group->open(bytes, false); });
    appData->racePack = group.release();
}

void RaceForm::startDay() {
    viewZoom = kStartZoom;
    zoom = kStartZoom;
    IApplication* application = IApplication::getCurrentApp();
    landscape = application != nullptr && application->isLandscape();
    panelState = 2;
    panelSide = 1;
    const std::vector<SebTrackState> card = spriteTrackStates(appData->racePack, kCardBank, 0);
    // A card bank without track states gives a width of 0 instead of an index error.
    panelWidth = card.empty() ? 0 : card[0].width;
    day.standScroll = 0;
    layoutWidth = 0;
    layoutHeight = 0;

    const std::optional<int64_t> given = programSeed();
    // A seed given to the program takes the place of the clock. The full 64-bit value is kept in
    // the game record, while the random generator gets it narrowed to int.
    day.seed = given ? *given : currentTimeMillis();
    appData->gameRecord->longs.at(1) = day.seed;
    AppData::seedRandom(static_cast<int>(day.seed));
    canvas->updateKeys();

    const Image* image = appData->offscreenImage;
    const bool ours = image != nullptr && image->getTexture() != nullptr &&
                      image->getTexture()->getName().text == kRaceImage;
    // Images left by an earlier race are reused; otherwise both are made anew, since the test
    // looks at the first one alone.
    if (!ours) {
        const float scale = application != nullptr ? application->getScreenScale() : 100.0f;
        const int r = static_cast<int>(MAX_ZOOM * 100.0 / scale + 0.5);
        // The images are square with the longer canvas side as a base, so they fit either
        // orientation. r is a percentage: with r at 150 and a longer side of 320, the side is 320
        // * 150 / 100 + 1 = 481.
        const int side = std::max(canvas->getWidth(), canvas->getHeight()) * r / 100 + 1;
        makeOffscreen(appData->offscreenImage, appData->offscreenGraphics, side, kRaceImage);
        makeOffscreen(appData->offscreenImage2, appData->offscreenGraphics2, side, kRaceImage2);
    }
    IApplication::setFixedOrientation(getValue(KEY_ROTATION));

    day.begin(*appData);
    // With -1 stepStart does nothing, so no countdown runs until another value is set.
    bannerKind = -1;
    stateFrame = 0;
    updateCount = 0;
    autoFollow = false;
    autoFollowFrames = 0;
}

void RaceForm::loadMiniMap() {
    delete appData->raceImage;
    appData->raceImage = nullptr;
    const int number = day.circuit->mapNumber;
    // A course number outside the list raises the list's range error.
    ByteArray* bytes = appData->courseImages.get(number);
    if (bytes != nullptr && bytes->length > 0)
        appData->raceImage = Image::createImage(bytes, String("circuit" + std::to_string(number)));
}

void RaceForm::loadMap() {
    const std::string name = day.circuit->getMapName().text + ".mab";
    ByteArray* bytes = nullptr;
    for (size_t i = 0; i < appData->courseMapFiles.size(); ++i) {
        // The position of the name in courseMapFiles is also the index into courseMaps, so it must
        // lie inside both lists. A name found beyond the end of courseMaps counts as missing.
        if (appData->courseMapFiles[i] == name && static_cast<int>(i) < appData->courseMaps.length) {
            bytes = appData->courseMaps.get(static_cast<int>(i));
            break;
        }
    }
    delete appData->map;
    appData->map = nullptr;
    if (bytes == nullptr) throw std::string("the course data " + name + " is missing");
    auto map = std::make_unique<Map>();
    map->load(bytes, name);
    // The map is handed over after load has succeeded. If it throws, appData->map stays null,
    // because the previous map is already gone.
    appData->map = map.release();
}

void RaceForm::loadTileImages() {
    // Slots 1 and 2 are written by the two image loaders, so each makes sure that the list reaches
    // that far; new slots start as null.
    if (appData->chipPacks.size() < 3) appData->chipPacks.resize(3, nullptr);
    const String noImageIndex("");
    auto group = std::make_unique<ResourceManager>(&noImageIndex, nullptr, nullptr);
    group->name = String("tchip");
    ByteArray* bytes = dataFile(kTilePack);
    readPack(kTilePack, [this, &group, bytes] {
        JarInflater pack(bytes);
        group->readIndexes(&pack);
        // The indexes are read first, then the image list is replaced by the sets the map header
        // names, so that load fetches these and not the whole pack. A set number of 3 becomes
        // 03.gif.
        std::vector<String> names;
        for (int set : appData->map->headerPair)
            names.push_back(AppData::padNumber(set, 2, '0') + ".gif");
        group->setEntries(ResourceManager::kImages, names);
        group->load(&pack, false);
    });
    // The former tile group is replaced last, so a damaged pack leaves it in place.
    replaceGroup(appData->chipPacks[2], group.release());
}

void RaceForm::loadCircuitImages() {
    if (appData->chipPacks.size() < 3) appData->chipPacks.resize(3, nullptr);
    // The circuit's set of the road pack: its pictures and their banks.
    const std::string list = std::to_string(appData->map->imageListNumber);
    // The list number picks matching files: 4 gives img4.inf for the pictures and seb4.inf for the
    // banks.
    const String images("img" + list + ".inf");
    const String banks("seb" + list + ".inf");
    const String noSounds("");
    auto group = std::make_unique<ResourceManager>(&images, &banks, &noSounds);
    group->name = String("road");
    ByteArray* bytes = dataFile(kRoadPack);
    readPack(kRoadPack, [&group, bytes] { group->open(bytes, false); });
    replaceGroup(appData->chipPacks[1], group.release());
}

void RaceForm::enterRacers() {
    // Nothing of the game changes for a field that cannot race.
    const std::string problem = day.fieldProblem(*appData, *appData->map, ceremonyOnly);
    // Thrown before any state is touched; run catches it and passes it to abandon.
    if (!problem.empty()) throw std::string("the race cannot start: " + problem);
    resetLayout();
    auto* menu = new SubForm(kModeRaceMenu, 5, 25);
    ownership::replace<MyFormBase>(this, menuForm, menu);
    setState(PRE_RACE);
    day.phaseQueue.assign(RaceDay::PRE_RACE_PHASES.begin(), RaceDay::PRE_RACE_PHASES.end());
    nextResultPhase();
    actionQueue.removeAllElements();
    day.enterField(*appData);
}

void RaceForm::loadCarImages() {
    Vector<Human> figures;
    for (int i = 0; i < appData->humans.size(); ++i)
        figures.addElement(appData->humans.elementAt(i));
    appData->prepareFigureImages(&figures);
}

void RaceForm::finishLoading() {
    // Steps after loading in which a change of place flashes nobody.
    day.core.highlightDelay = 100;
    appData->stopBgm();
    day.finishSetUp(*appData);
}

void RaceForm::ceremonyOnDemand() {
    // In an ordinary race day this last stage has nothing to do.
    if (!ceremonyOnly) return;
    setupCeremony();
    EntryRecord* history = day.event->standings;
    const std::vector<int>* leader =
        history != nullptr && !history->teamRows.empty() ? &history->teamRows.front() : nullptr;
    // The points are the second value of the first team row, or 0 when there is no history, no row
    // or a row too short. The message receives name, race count and points joined by tabs.
    const int points = leader != nullptr && leader->size() > 1 ? (*leader)[1] : 0;
    appData->runEvent(kPhaseCeremonyMessage,
                      String(localize(day.event->name).text + "\t" + std::to_string(day.event->races.size()) +
                             "\t" + std::to_string(points)),
                      nullptr);
}

void RaceForm::paintLoadingScene(Graphics* g, const String& text, int step, int total) {
    // Step 0 paints nothing, and neither does a form whose loading pack is already deleted. The
    // frame counter therefore advances with the scenes actually painted.
    if (loadPack == nullptr || step == 0) return;
    loadingFrame = nextCount(loadingFrame);
    drawLoadingScene(g, loadPack, loadingFrame, true, text, step, total);
}
