/*
 * Sets up the race-day form, starts its loading and gives back what a race day holds. init resets
 * the counters, opens the loading scene's pack where it is wanted and puts the form on the
 * scheduler; an error on that way goes to abandon instead. release and the destructor share
 * freeRaceDay, and the active flag tells the destructor whether that work is still to be done. The
 * loading pack has a life of its own: it goes at the next init or with the form.
 */
#include "game/race/view/RaceForm.h"

#include "core/ResourceConnection.h"
#include "core/Thread.h"
#include "engine/Console.h"
#include "engine/app/Canvas.h"
#include "engine/app/DeviceFacts.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/resources/ResourceManager.h"
#include "game/data/AppData.h"
#include "game/race/Map.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/StateCaptions.h"

namespace {

// The circuit whose loading scene every device shows.
const char* const kSceneCircuit = "course03";

// Takes the pointer by reference so that it reads null afterwards, which makes a second call
// harmless.
template <class T> void deleteAndClear(T*& p) {
    delete p;
    p = nullptr;
}

void freeImage(Image*& image, Graphics*& graphics) {
    // The graphics goes first, while the image it came with still exists; it is disposed here, not
    // deleted.
    if (graphics != nullptr) graphics->dispose();
    graphics = nullptr;
    deleteAndClear(image);
}

void freeGroup(ResourceManager*& group) {
    if (group != nullptr) group->release();
    deleteAndClear(group);
}

} // namespace

Vector<NumArray<int>> RaceForm::stateLabels;

// results is given the day and this form, so day must stay declared before it. appData is not yet
// set at that point, hence the direct getInstance call.
RaceForm::RaceForm() : FormBase(3), results(*AppData::getInstance(), day, *this) {
    stateCaptions::build(stateLabels, stateCaptions::race);
    appData = AppData::getInstance();
    canvas = Canvas::getInstance();
    formManager = AppFormManager::getInstance();
    // A racer's fault is said on the game's console.
    day.core.console = [](const std::string& line) { consoleWrite(line); };
}

RaceForm::~RaceForm() {
    // A race day still in hand (the run ends during a race) gives back what
    // it holds; the touch effects go with their own manager.
    if (active) freeRaceDay();
    letGo(this, menuForm);
    menuForm = nullptr;
    deleteAndClear(loadPack);
}

void RaceForm::setValue(int key, int value) {
    if ((key & 0xffff0000) == KEY_RACER) {
        const int n = static_cast<int>(day.core.players.size());
        // Wraps in both directions: with 4 racers, 5 selects 1 and -1 selects 3. Without racers
        // the value is dropped.
        if (n > 0) selectedRacer = ((value % n) + n) % n;
        return;
    }
    MyFormBase::setValue(key, value);
}

int RaceForm::init() {
    MyFormBase::init();
    active = true;
    ceremonyPainted = false;
    panelShown = false;
    stateFrame = 0;
    loadingFrame = 0;
    loaderSteps = 0;
    loaderStep = 0;
    abandoned = false;
    deleteAndClear(loadPack);
    // No soft key works while the day loads.
    applyStateLabels(PRE_RACE);
    try {
        // This throw and a range error from the lookups below both end in abandon, so init returns
        // 1 either way.
        if (appData->gameRecord == nullptr) throw std::string("no game is in progress");
        EntryData* entry = appData->entries.get(appData->gameRecord->ints.at(GameInt::RACE_ENTRY_INDEX));
        CircuitData* circuit = entry != nullptr ? entry->getCurrentCircuit() : nullptr;
        const std::string name = circuit != nullptr ? circuit->getMapName().text : std::string();
        if (name.find(kSceneCircuit) != std::string::npos || deviceClass == 0) {
            // Without the scene's pack the loading screen stays black.
            loadPack = new ResourceManager(String("load"));
            try {
                ByteArray* bytes = openResource(3, false, String("load.dat"));
                if (bytes == nullptr) throw std::string("load.dat is missing");
                loadPack->open(bytes, false);
            } catch (...) {
                deleteAndClear(loadPack);
            }
        }
        // Comes last in the try block, so a day that failed above is never queued for loading.
        Thread::getInstance()->add(this);
    } catch (...) {
        abandon(std::current_exception());
    }
    return 1;
}

void RaceForm::freeRaceResources() {
    deleteAndClear(appData->map);
    // Slot 0 is left alone; only packs 1 and 2 belong to the race day.
    if (appData->chipPacks.size() >= 3) {
        freeGroup(appData->chipPacks[1]);
        freeGroup(appData->chipPacks[2]);
    }
    deleteAndClear(appData->raceImage);
    deleteAndClear(appData->raceImagePack);
    deleteAndClear(appData->prizePack);
    deleteAndClear(appData->racePack);
    results.reset();
    appData->clearHumans();
    day.core.players.clear();
    day.core.ranking.clear();
}

int RaceForm::release() {
    MyFormBase::release();
    freeRaceDay();
    return 1;
}

void RaceForm::freeRaceDay() {
    freeRaceResources();
    // Race bonuses must not carry over, so each car goes back to a full set of zeros.
    for (Car* car : appData->cars.data)
        if (car != nullptr) car->bonus.assign(Car::PARAM_COUNT, 0);
    appData->stopAllSe();
    freeImage(appData->offscreenImage, appData->offscreenGraphics);
    freeImage(appData->offscreenImage2, appData->offscreenGraphics2);
    letGo(this, menuForm);
    menuForm = nullptr;
    // Keeps the destructor from freeing the same day again.
    active = false;
    ceremonyOnly = false;
}
