// The course pages (19): one race of an entry a page, as a course sheet:
// the course's name, icon and picture, the prize of the race, the road
// surface, the best time, a note and a description, and the presenting
// character. Left and right page; select and back close.
#include <array>
#include <string>

#include "engine/app/Canvas.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/text/TextLayout.h"
#include "game/data/AppData.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/RaceScreenParts.h"
#include "game/menus/RaceScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kIconBank = 32;
constexpr int kBlack = 0x000000;
// This sheet's own surface names: the icy road's keeps a trailing blank.
const char* const kSurfaces[] = {"ｵﾝﾛｰﾄﾞ", "ｵﾌﾛｰﾄﾞ", "凍結路 "};

// A page outside the list gives -1 instead of a race.
int raceOnPage(const SubForm& form) {
    return form.tab >= 0 && form.tab < static_cast<int>(form.values.size())
               ? form.values[static_cast<size_t>(form.tab)]
               : -1;
}

// Races of a series get a number after the name; other entries show the name alone. With one page
// the number is the race's place in the series: race 4 of 8 reads as 5, and race 7 as the final.
// With several pages it counts the pages, so the second of three reads 2/3 whichever races they
// hold.
String titleOf(const SubForm& form, EntryData* entry) {
    if (entry->kind != EntryData::SERIES) return entry->name;
    const int n = static_cast<int>(entry->races.size());
    String label;
    if (form.values.size() == 1) {
        const int race = form.values[0];
        label = race == n - 1 ? MyFormBase::localize(String("最終戦"))
                              : MyFormBase::format(String("<0>戦"), race + 1);
    } else {
        // The tab parts the two values that fill the placeholders <0> and <1>.
        label = MyFormBase::format(String("<0>/<1>戦"), String(std::to_string(form.tab + 1) + "\t" +
                                                               std::to_string(form.values.size())));
    }
    return String(MyFormBase::localize(entry->name).text + " " + label.text);
}

} // namespace

// Runs before the first paint, which takes the picture at the page's own index. Handed-over
// pictures count only when flag1 is set. The new list is built in full before it replaces
// form.images, since the old one is still read in the loop.
void RaceScreens::setUpCoursePages(SubForm& form) {
    AppData* app = form.appData;
    EntryData* entry = raceparts::entryAt(app, form.targetIndex);
    const int n = static_cast<int>(form.values.size());
    // Pictures handed over stay; every page without one gets its own, so
    // that each page has its slot.
    Ary<Image> pictures(n);
    for (int i = 0; i < n; ++i) {
        Image* given = form.flag1 && i < form.images.length ? form.images.get(i) : nullptr;
        pictures.set(i, given != nullptr ? given
                                         : raceparts::loadCoursePicture(
                                               app, raceparts::circuitOfRace(
                                                        app, entry, form.values[static_cast<size_t>(i)])));
    }
    form.images = pictures;
}

int RaceScreens::updateCoursePages(SubForm& form) {
    form.tab = form.pageAcross(form.tab, static_cast<int>(form.values.size()));
    if (form.canvas->isKeyPressed(KeyState::kSelect) || form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK))
        return form.close();
    return 1;
}

// Draws in steps that depend on what is found: without an entry nothing, without a circuit just
// the window and its title, otherwise the whole sheet.
void RaceScreens::paintCoursePages(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    EntryData* entry = raceparts::entryAt(app, form.targetIndex);
    if (entry == nullptr) return;
    const int race = raceOnPage(form);
    CircuitData* circuit = raceparts::circuitOfRace(app, entry, race);
    MyFormBase::setEnglishFontSize(g, 10);
    const int flags = form.values.size() > 1 ? 7 : 4;
    form.drawWindow(g, 218, 186, titleOf(form, entry), 8, 24, 8, 80, flags);
    const std::vector<int>& w = form.windowRect;
    const int L = w.at(7);
    const int T = w.at(4);
    const int R = w.at(5);
    if (circuit != nullptr) CardDrawing::text(g, circuit->name, L + 10, T - 16, CardDrawing::kCaption);
    // Placed before the return below, so that a page without a circuit also gives back the font
    // size.
    MyFormBase::restoreFontSize(g);
    if (circuit == nullptr) return;
    // The icon number is passed as the counter, so a number past the bank's last frame wraps
    // round.
    CardDrawing::drawAt(g, app->comPack, kIconBank, circuit->icon, 120, T - 14);

    g->setColor(kBlack);
    g->drawRect(static_cast<float>(R - 75), static_cast<float>(T + 10), 64, 49);
    Image* picture = form.tab >= 0 && form.tab < form.images.length ? form.images.get(form.tab) : nullptr;
    std::array<int, 4> r{};
    // The frame stays empty when there is no picture or no region for the circuit.
    if (picture != nullptr && raceparts::courseRegion(app, circuit, r)) {
        // The clip lies one pixel inside the frame. The region is centred on it: a width of 63
        // starts at R - 74, flush with the clip, while a width of 75 gives (65 - 75) / 2 = -5,
        // starts at R - 80 and is cut on both sides.
        g->setClip(static_cast<float>(R - 74), static_cast<float>(T + 11), 63, 48);
        g->drawRegion(picture, static_cast<float>((65 - r[2]) / 2 + R - 75),
                      static_cast<float>((50 - r[3]) / 2 + T + 10), r[0], r[1], r[2], r[3]);
        // Without this the texts below would be cut to the picture's area.
        g->clearClip();
    }

    const int x = L + 10;
    CardDrawing::text(g, String("優勝賞金"), x, T + 12, CardDrawing::kCaption);
    CardDrawing::text(g, MyFormBase::formatMoney(String("万"), entry->getPrize(race, 0)), 135, T + 12,
                      CardDrawing::kValue, CardDrawing::kRight);
    const bool english = MyFormBase::isEnglish();
    MyFormBase::setEnglishFontSize(g, 10);
    // The row stands one pixel lower in English, where the smaller font set above is in use.
    const int y = T + (english ? 31 : 30);
    CardDrawing::text(g, String("路面状況"), x, y, CardDrawing::kCaption);
    // A surface outside 0 to 2 is shown as the first one, which keeps the index inside the three
    // names.
    const int surface = circuit->surface >= 0 && circuit->surface <= 2 ? circuit->surface : 0;
    CardDrawing::text(g, String(kSurfaces[surface]), 141, y, CardDrawing::kValue, CardDrawing::kRight);
    MyFormBase::restoreFontSize(g);
    CardDrawing::text(g, String(" ﾍﾞｽﾄﾀｲﾑ"), x, T + 48, CardDrawing::kCaption);
    CardDrawing::text(g, AppData::formatLapTime(circuit->bestLap), 135, T + 48, CardDrawing::kValue,
                      CardDrawing::kRight);

    TextLayout::drawText(g, MyFormBase::localize(circuit->text11), static_cast<float>(L + 10),
                         static_cast<float>(T + 68), static_cast<float>(R - L - 20), 28, CardDrawing::kValue,
                         4);
    // Starts 28 pixels further right than the text above but ends at the same edge, R - 10. The
    // space on the left is for the presenter, drawn last at L + 20.
    TextLayout::drawText(g, MyFormBase::localize(circuit->text12), static_cast<float>(L + 38),
                         static_cast<float>(T + 104), static_cast<float>((R - 10) - (L + 38)), 28,
                         CardDrawing::kCaption, 4);
    raceparts::drawPresenter(form, g, L + 20, T + 132);
}
