// The entry lists: the single races (39) and the Dozad Dovu series (40)
// open for entry, one a page. Select asks whether to enter the entry and,
// on "はい", books it; "詳細" shows its course pages (19) over the list.
// Leaving either way takes the "new" mark off every entry shown with it.
#include <string>

#include "engine/app/Canvas.h"
#include "engine/graphics/Image.h"
#include "game/data/AppData.h"
#include "game/menus/RaceScreenParts.h"
#include "game/menus/RaceScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModeCoursePages = 19;
constexpr int kModeSingleRaces = 39;
constexpr int kEventEnteredRace = 135;
constexpr int kEventEnteredSeries = 136;
constexpr int kEventFirstList = 207;

EntryData* entryOnScreen(SubForm& form) {
    if (form.tab < 0 || form.tab >= static_cast<int>(form.values.size())) return nullptr;
    return raceparts::entryAt(form.appData, form.values[static_cast<size_t>(form.tab)]);
}

// Only the entries the player has seen with their mark lose it.
void clearSeenMarks(SubForm& form) {
    AppData* app = form.appData;
    for (int i = 0; i < static_cast<int>(form.values2.size()) && i < app->entries.length; ++i) {
        EntryData* entry = app->entries.get(i);
        if (entry != nullptr && form.values2[static_cast<size_t>(i)] > 0) entry->isNew = false;
    }
}

int enter(SubForm& form, EntryData* entry) {
    AppData* app = form.appData;
    CircuitData* circuit = raceparts::circuitOfRace(app, entry, 0);
    const int week = entry->races.empty() || entry->races[0].size() < 2 ? 0 : entry->races[0][1];
    const String text(MyFormBase::localize(entry->name).text + "\t" + std::to_string(week) + "\t" +
                      (circuit != nullptr ? MyFormBase::localize(circuit->name).text : std::string()));
    app->runEvent(entry->kind == EntryData::SERIES ? kEventEnteredSeries : kEventEnteredRace, text, nullptr);
    entry->enter();
    clearSeenMarks(form);
    return form.close(0);
}

void showCourses(SubForm& form, EntryData* entry) {
    auto* pages = new SubForm(kModeCoursePages);
    pages->targetIndex = entry->id;
    pages->tab = 0;
    for (int i = 0; i < static_cast<int>(entry->races.size()); ++i)
        pages->values.push_back(i);
    if (form.mode == kModeSingleRaces) {
        // The picture on the list, and room for one a race: the pages fill
        // the other slots themselves.
        pages->images = Ary<Image>(static_cast<int>(entry->races.size()));
        if (form.tab < form.images.length) pages->images.set(0, form.images.get(form.tab));
        pages->flag1 = true;
    }
    form.openForm(pages);
}

} // namespace

void RaceScreens::setUpEntryList(SubForm& form) {
    AppData* app = form.appData;
    form.values2.assign(static_cast<size_t>(app->entries.length), 0);
    if (!app->isEventDone(kEventFirstList)) app->runEvent(kEventFirstList, String(""), nullptr);
    if (form.mode != kModeSingleRaces) return;
    const int n = static_cast<int>(form.values.size());
    form.images = Ary<Image>(n);
    for (int i = 0; i < n; ++i) {
        EntryData* entry = raceparts::entryAt(app, form.values[static_cast<size_t>(i)]);
        form.images.set(i, raceparts::loadCoursePicture(app, raceparts::circuitOfRace(app, entry, 0)));
    }
}

int RaceScreens::updateEntryList(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr) {
        if (form.takeChildResult() == 0) {
            if (EntryData* entry = entryOnScreen(form)) return enter(form, entry);
        }
    }
    const int n = static_cast<int>(form.values.size());
    form.tab = form.pageAcross(form.tab, n);
    EntryData* entry = entryOnScreen(form);
    if (form.canvas->isKeyPressed(KeyState::kSelect)) {
        if (entry == nullptr) return form.close();
        return form.openChild(SubForm::createConfirm(
            MyFormBase::format(String("<0>に\nエントリーします"), MyFormBase::localize(entry->name)),
            SubForm::yesNoButtons));
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) {
        clearSeenMarks(form);
        return form.close();
    }
    if (entry != nullptr && app->isSoftKeyPressed(SubForm::CAPTION_DETAIL)) showCourses(form, entry);
    return 1;
}
