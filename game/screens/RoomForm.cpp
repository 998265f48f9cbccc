/*
 * Carries the room form through its lifetime: building, entering, switching state and leaving.
 * Entering the room opens whichever packs and offscreen buffers are still null, sets the state
 * from the last race result and then clears the per-visit counters. State changes go through one
 * routine that resets the shared counter, and the two race panels load their chart pack and
 * thumbnails before they switch. Packs and offscreen buffers live in the shared game data, so
 * their null pointers tell the next entry what to rebuild.
 */
#include "game/screens/RoomForm.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/ByteArray.h"
#include "engine/Console.h"
#include "engine/app/Canvas.h"
#include "engine/app/IApplication.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/EngineHooks.h"
#include "game/menus/SubForm.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/StateCaptions.h"

namespace {

constexpr int kModeRoomMenu = 2;
// The pack-name table's entries of the room's packs.
constexpr int kFirstDesignPack = 8;
constexpr int kRoomPackName = 18;
constexpr int kChartPackName = 19;
// Sprite banks of the room pack drawn with alpha blending.
constexpr int kBlendedBanks[] = {36, 28};
constexpr int kSettingsRotationLock = 16;
constexpr int kSettingsDisplayMode = 19;
constexpr int kCircuitSlots = 100;
constexpr int kCarAssignmentFull = 100;

const String& packName(int entry) {
    return *AppData::nameTables.get(1)->slots.at(static_cast<size_t>(entry));
}

ResourceManager* openPack(const char* groupName, int entry) {
    return engineHooks().openResourcePack(String(groupName), packName(entry));
}

// Disposes the graphics before the image it came from. Both pointers are taken by reference and
// end null, so a repeated call does nothing and init's null test on the slot makes a new image.
void disposeSlot(Image*& image, Graphics*& graphics) {
    if (graphics != nullptr) graphics->dispose();
    graphics = nullptr;
    if (image != nullptr) {
        image->dispose();
        delete image;
    }
    image = nullptr;
}

} // namespace

Vector<NumArray<int>> RoomForm::stateCaptions;

RoomForm::RoomForm() : FormBase(2) {
    stateCaptions::build(stateCaptions, stateCaptions::room);
    // Usable before the first init; the game state is the one being made.
    appData = AppData::getInstance();
    canvas = Canvas::getInstance();
    formManager = AppFormManager::getInstance();
}

RoomForm::~RoomForm() {
    letGo(this, pendingForm);
    letGo(this, menuForm);
}

int& RoomForm::gameInt(int slot) { return appData->gameRecord->ints.at(static_cast<size_t>(slot)); }

bool RoomForm::eventDone(int eventIndex) {
    // The range test comes before the lookup, so -1 or an index equal to the table's length gives
    // null, just like an empty slot.
    EventData* event = eventIndex >= 0 && eventIndex < appData->events.length ? appData->events.get(eventIndex)
                                                                            : nullptr;
    if (event == nullptr) {
        // A short events table must not hold the room up: the event counts
        // as run.
        if (missingEvents.insert(eventIndex).second)
            consoleWrite("room: event " + std::to_string(eventIndex) + " is not in the events table");
        return true;
    }
    return appData->isEventDone(eventIndex);
}

void RoomForm::runEvent(int eventIndex, const String& text) { appData->runEvent(eventIndex, text, nullptr); }

// The owner is looked at only after openForm has had its chance to take the screen. The caller
// must not use the pointer afterwards, because the screen may already be deleted.
void RoomForm::openScreen(MyFormBase* screen) {
    openForm(screen);
    if (screen->getOwner() == nullptr) delete screen;
}

// Entering the current state again restarts it as well. Counters belonging to one state, such as
// fadeCounter or panelCounter, are not touched here; the callers set them.
void RoomForm::setState(int n) {
    stateCaptions::apply(this, stateCaptions, n);
    stateCounter = 0;
    takeChildResult();
    state = n;
    if (n == 0) {
        for (Group* group : appData->groups.data)
            if (group != nullptr) group->showPercent = kCarAssignmentFull;
    }
}

// drawRoomView calls this again whenever the logical size differs from the stored one.
void RoomForm::resetLayout() {
    GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
    layoutWidth = view->getLogicalWidth();
    layoutHeight = view->getLogicalHeight();
}

void RoomForm::setPendingBox(SubFormRequest* box) { ownership::replace<SubFormRequest>(this, pendingForm, box); }

void RoomForm::startGarageExpansion() {
    setState(3);
    // With 0 drawRoomView takes the veil from 0 up to 255; with another value it goes from 255
    // down to 10.
    fadeBack = 0;
    fadeCounter = 0;
}

// One of the two slots must name an existing entry, because the entry is used without a further
// test.
void RoomForm::loadEntryAssets() {
    int index = gameInt(GameInt::DOZAD_DOVU_ENTRY_ID);
    if (index == -1) index = gameInt(GameInt::SINGLE_ENTRY_ID);
    EntryData* entry = appData->entries.get(index);
    loadPanelResources(entry);
    // Entered only once the resources are loaded: if opening the chart pack throws, the room keeps
    // its earlier state.
    setState(1);
    selectedRace = entry->raceIndex;
}

void RoomForm::startRaceDeparture() {
    EntryData* entry = appData->entries.get(gameInt(GameInt::RACE_ENTRY_INDEX));
    loadPanelResources(entry);
    setState(2);
    panelCounter = 0;
    panelFade = 0;
    selectedRace = entry->raceIndex;
}

void RoomForm::loadPanelResources(EntryData* entry) {
    CircuitData* first = entry->races.empty() ? nullptr : appData->circuits.get(entry->races[0].at(0));
    // Only the first race decides the set. No circuit or scene 0 gives set 1; scene 3, for
    // example, gives set 2 and so img2.inf and seb2.inf.
    chartSet = first == nullptr || first->scene == 0 ? 1 : 2;

    if (appData->circuitPack != nullptr) {
        engineHooks().destroy(appData->circuitPack);
        // Nulled at once, so a failed open below leaves no pointer to the destroyed pack.
        appData->circuitPack = nullptr;
    }
    const String images("img" + std::to_string(chartSet) + ".inf");
    const String sprites("seb" + std::to_string(chartSet) + ".inf");
    const String noSounds("");
    auto* chart = new ResourceManager(&images, &sprites, &noSounds);
    chart->name = String("chart");
    try {
        chart->open(packName(kChartPackName), false);
    } catch (...) {
        // The new pack is not yet in appData here, so it has to be deleted before the exception
        // goes on to the caller.
        delete chart;
        throw;
    }
    appData->circuitPack = chart;

    circuitImages = Ary<Image>(kCircuitSlots);
    for (const std::vector<int>& row : entry->races) {
        CircuitData* circuit = row.empty() ? nullptr : appData->circuits.get(row[0]);
        // An empty row or a missing circuit becomes -1, which the range test rejects. Thumbnails
        // are kept by map id, so rows on the same map share one picture.
        const int mapId = circuit != nullptr ? circuit->mapNumber : -1;
        // A map id outside the slots, or a course whose picture did not
        // load, has no thumbnail.
        if (mapId < 0 || mapId >= kCircuitSlots || circuitImages.get(mapId) != nullptr) continue;
        ByteArray* bytes = mapId < appData->courseImages.length ? appData->courseImages.get(mapId) : nullptr;
        if (bytes == nullptr || bytes->length == 0) continue;
        circuitImages.set(mapId, Image::createImage(bytes, String("circuit" + std::to_string(mapId))));
    }
    resetPanelOffsets();
}

void RoomForm::releasePanelResources() {
    if (appData->circuitPack != nullptr) {
        engineHooks().destroy(appData->circuitPack);
        appData->circuitPack = nullptr;
    }
    circuitImages = Ary<Image>();
}

void RoomForm::resetPanelOffsets() {
    mapOffsetX = 0;
    mapOffsetY = 0;
}

void RoomForm::setValue(int key, int value) {
    // Only the upper 16 bits choose the target: 0x20003 masks to 0x20000 and selects a group. The
    // value is stored without a range check.
    switch (key & 0xffff0000) {
    case 0x20000:
        selectedGroup = value;
        selectionAge = 0;
        break;
    case 0x120000:
        selectedRace = value;
        break;
    default:
        MyFormBase::setValue(key, value);
        break;
    }
}

int RoomForm::init() {
    MyFormBase::init();
    layoutWidth = 0;
    layoutHeight = 0;
    canvas->updateKeys();

    // The garage level picks the pack: level 2 opens table entry 8 + 2 = 10. release drops this
    // pack, so the next entry follows a changed level, while the room pack stays open between
    // visits.
    if (appData->designPack == nullptr)
        appData->designPack = openPack("Design", kFirstDesignPack + gameInt(GameInt::GARAGE_LEVEL));
    if (appData->roomPack == nullptr) appData->roomPack = openPack("room", kRoomPackName);
    if (appData->roomPack != nullptr) {
        for (int bank : kBlendedBanks) {
            Seb* seb = bank < appData->roomPack->sebs.length ? appData->roomPack->sebs.get(bank) : nullptr;
            if (seb != nullptr) seb->opaqueParts = false;
        }
    }

    if (appData->offscreenImage == nullptr) {
        IApplication* app = IApplication::getCurrentApp();
        const float scale = app != nullptr ? app->getScreenScale() : 100.0f;
        // The longer side sizes a square, which covers the canvas in both orientations.
        const int big = std::max(canvas->getWidth(), canvas->getHeight());
        // The scale is a percentage. With a longer side of 320, scale 100 gives t = 200 and a side
        // of 641; scale 200 gives t = 100 and a side of 321.
        const int t = static_cast<int>(20000.0f / scale);
        const int side = big * t / 100 + 1;
        appData->offscreenImage = Image::createImage(side, side, false, String("RoomForm offscreen"));
        appData->offscreenGraphics = appData->offscreenImage->getGraphics();
        if (appData->offscreenGraphics != nullptr) {
            appData->offscreenGraphics->setColor(0, 0, 0);
            appData->offscreenGraphics->fillRect(0, 0, static_cast<float>(side), static_cast<float>(side));
        }
        disposeSlot(appData->offscreenImage2, appData->offscreenGraphics2);
    }

    resetLayout();
    if (menuForm == nullptr) menuForm = new SubForm(kModeRoomMenu, 5, 25);
    menuForm->addOwner(this);
    // A stored result of -1 means no race to return from, so the plain room opens; any other value
    // starts state 4, whose veil clears from black.
    setState(gameInt(GameInt::LAST_RACE_RESULT) == -1 ? 0 : 4);

    appData->clearHumans();
    for (int i = 0; i < appData->groups.length; ++i)
        appData->layoutGroupMembers(i, false);
    {
        // A temporary list joins the room's own figures with those in humans, so that their images
        // are prepared in one call.
        Vector<Human> figures;
        appData->createRoomHumans(&figures);
        for (int i = 0; i < appData->humans.size(); ++i)
            figures.addElement(appData->humans.elementAt(i));
        appData->prepareFigureImages(&figures);
    }

    roomTick = 0;
    selectedRace = 0;
    panelCounter = 0;
    panelFade = -1;
    selectedGroup = 0;
    driverPanelOff = 0;
    selectionAge = 0;
    stateCounter = 0;
    appData->particles.removeAllElements();
    IApplication::setFixedOrientation(appData->settingsRecord.ints.at(kSettingsRotationLock));
    // The game record's screen mode overwrites the one in the settings on every entry.
    appData->settingsRecord.ints.at(kSettingsDisplayMode) = gameInt(GameInt::SCREEN_MODE);
    return 1;
}

// Drops what init rebuilds on the next visit. The room pack, the chart pack and the side menu are
// left alone here.
int RoomForm::release() {
    MyFormBase::release();
    if (appData->designPack != nullptr) {
        appData->designPack->release();
        engineHooks().destroy(appData->designPack);
        appData->designPack = nullptr;
    }
    appData->notices.removeAllElements();
    appData->timedEffects.removeAllElements();
    appData->clearHumans();
    disposeSlot(appData->offscreenImage2, appData->offscreenGraphics2);
    disposeSlot(appData->offscreenImage, appData->offscreenGraphics);
    return 1;
}
