/*
 * Lookups and small drawing helpers shared by the race screens. Entries, circuits and course
 * pictures are fetched by id from the app's tables, and a race leads to its circuit through the
 * first number of its row. Callers must be ready for null, false or an empty string when something
 * is absent.
 */
#include "game/menus/RaceScreenParts.h"

#include <string>

#include "engine/graphics/Image.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/SubForm.h"

namespace {

using raceparts::recordAt;

constexpr int kPresenterBank = 2;
constexpr int kOnRoad = 11;

} // namespace

namespace raceparts {

EntryData* entryAt(AppData* app, int id) {
    return recordAt(app->entries, id);
}

CircuitData* circuitAt(AppData* app, int id) {
    return recordAt(app->circuits, id);
}

CircuitData* circuitOfRace(AppData* app, EntryData* entry, int race) {
    if (entry == nullptr || race < 0 || race >= static_cast<int>(entry->races.size())) return nullptr;
    const std::vector<int>& row = entry->races[static_cast<size_t>(race)];
    return row.empty() ? nullptr : circuitAt(app, row[0]);
}

Image* loadCoursePicture(AppData* app, CircuitData* circuit) {
    if (circuit == nullptr) return nullptr;
    // The picture goes by the circuit's map number, not by its id, as does the region below.
    ByteArray* bytes = recordAt(app->courseImages, circuit->mapNumber);
    if (bytes == nullptr || bytes->length == 0) return nullptr;
    return Image::createImage(bytes, String("course" + std::to_string(circuit->mapNumber)));
}

bool courseRegion(AppData* app, CircuitData* circuit, std::array<int, 4>& region) {
    if (circuit == nullptr || circuit->mapNumber < 0 ||
        circuit->mapNumber >= static_cast<int>(app->courseInfo.size()))
        return false;
    const std::vector<int>& row = app->courseInfo[static_cast<size_t>(circuit->mapNumber)];
    // Entry 0 is not part of the region, so four numbers need a row of five. On false, region
    // keeps what the caller had in it.
    if (row.size() < 5) return false;
    region = {row[1], row[2], row[3], row[4]};
    return true;
}

String surfaceName(int surface) {
    // The surface names sit among the car's parameter names from entry 11 on: surface 2 reads
    // entry 13.
    const int index = kOnRoad + surface;
    if (index < 0 || index >= CarData::paramNames.length) return String("");
    return *CarData::paramNames.slots.at(static_cast<size_t>(index));
}

void drawPresenter(SubForm& form, Graphics* g, int x, int y) {
    AppData* app = form.appData;
    Character* presenter = recordAt(app->characters, 0);
    const int frame = spriteFrameAt(app->residentPack, kPresenterBank, form.frameCount);
    if (presenter == nullptr || frame < 0) return;
    app->drawSebWithImage(g, x, y, kPresenterBank, frame, presenter->portraitImage);
}

} // namespace raceparts
