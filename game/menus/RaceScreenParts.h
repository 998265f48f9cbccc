#pragma once

#include <array>

#include "core/Ary.h"
#include "core/String.h"

class AppData;
class CircuitData;
class EntryData;
class Graphics;
class Image;
class SubForm;

// What the race screens share: the records they look up by id, the course
// pictures and their thumbnails, the road-surface names and the figure of
// character 0 that presents the courses.
namespace raceparts {

// The record at index of a table, null outside it.
template <class T> T* recordAt(const Ary<T>& table, int index) {
    return index >= 0 && index < table.length ? table.get(index) : nullptr;
}

// The record of that id, null outside the table.
EntryData* entryAt(AppData* app, int id);
CircuitData* circuitAt(AppData* app, int id);
// The circuit of race row race of entry (value 0 of the row); null when
// the row or the circuit is missing.
CircuitData* circuitOfRace(AppData* app, EntryData* entry, int race);
// A new picture of the circuit's course, or null when the course has no
// picture.
Image* loadCoursePicture(AppData* app, CircuitData* circuit);
// The thumbnail region {x, y, w, h} of the course in its picture (the
// course's row of info.csv); false when the course has no row.
bool courseRegion(AppData* app, CircuitData* circuit, std::array<int, 4>& region);
// "ｵﾝﾛｰﾄﾞ", "ｵﾌﾛｰﾄﾞ" or "凍結路" (the cars' road parameter names).
String surfaceName(int surface);
// Character 0 presenting the course: the resident pack's bank 2 at the
// form's frame count with the character's own picture.
void drawPresenter(SubForm& form, Graphics* g, int x, int y);

} // namespace raceparts
