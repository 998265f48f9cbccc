// The page of an entry list (39, 40): the entry's name, trophy, "new"
// mark and level, then a single race's course (prize, record, surface,
// picture, icon, best time, description and the presenting character) or a
// series' rounds (teams, tries and one table row a race), and the button
// "エントリーする".
#include <array>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/text/TextLayout.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/RaceScreenParts.h"
#include "game/menus/RaceScreens.h"
#include "game/menus/SubForm.h"

namespace {

// Paints the entry that the form's current tab points to, or a message when there is none.
// paintEntryList chooses the entry, draws a window of fitting height and gathers the form, the
// entry and the window's edges into a Page, which the other painters take their positions from.
// The head comes first, then either the single race or the series table, then the button. Painting
// also writes to the form: it counts the paints of an entry's "new" mark.
constexpr int kTrophyBank = 40;
constexpr int kNewBank = 16;
constexpr int kLevelBank = 22;
constexpr int kFrameBank = 64;
constexpr int kIconBank = 32;
constexpr int kSeparator = 0x999999;
constexpr int kGrid = 0xc8c8c8;

// Built anew for each paint and holding only borrowed pointers and a reference. The helpers use
// entry without a test, so a Page may reach them only with an entry set.
struct Page {
    SubForm& form;
    Graphics* g;
    AppData* app;
    EntryData* entry;
    int L, T, R, B;
};

void paintHead(const Page& p) {
    Graphics* g = p.g;
    AppData* app = p.app;
    EntryData* e = p.entry;
    if (e->bestResult >= 0 && e->bestResult <= 2) {
        // Each image has three frames in a row, one for each result from 0 to 2: image 2 with
        // result 1 gives frame 7.
        const int f = 3 * e->image + e->bestResult;
        const std::vector<SebTrackState> tracks = spriteTrackStates(app->comPack, kTrophyBank, f);
        const int h = tracks.empty() ? 0 : tracks[0].height;
        int y = p.T - 4;
        // Evens out trophies of different heights. One 8 high moves up by 2, one 27 high moves
        // down by 4, and heights from 12 to 23 keep the base position.
        if (h < 12) {
            y -= (12 - h) / 2;
        } else if (h > 23) {
            y += h - 23;
        }
        CardDrawing::drawAt(g, app->comPack, kTrophyBank, f, p.L + 7, y);
    }
    CardDrawing::text(g, e->name, 120, p.T - 16, CardDrawing::kValue, CardDrawing::kCentre);
    if (e->isNew) {
        CardDrawing::drawCurrent(g, app->comPack, kNewBank, p.L, p.T - 1);
        // Counted by the entry's id, not by the tab; an id beyond the vector is left uncounted.
        if (e->id >= 0 && e->id < static_cast<int>(p.form.values2.size()))
            p.form.values2[static_cast<size_t>(e->id)] += 1;
    }
    const int y0 = p.T + 8;
    CardDrawing::text(g, String("ﾚﾍﾞﾙ"), p.L + 10, y0, CardDrawing::kCaption);
    const int x0 = MyFormBase::isEnglish() ? 59 : 57;
    for (int k = 0; k < 4; ++k) {
        // Each of the four marks covers two levels. Level 3 gives frames 2, 1, 0, 0 and level 4
        // gives 2, 2, 0, 0, so an odd level ends in frame 1 and level 8 fills the row.
        const int i = 2 * k;
        const int frame = i == e->level - 1 ? 1 : i < e->level - 1 ? 2 : 0;
        // Frame 0 goes under every mark as a base, and the level's own frame is laid over it.
        drawSpriteFrame(g, app->roomPack, kLevelBank, 0, x0 + 17 * k, y0 - 1);
        drawSpriteFrame(g, app->roomPack, kLevelBank, frame, x0 + 17 * k, y0 - 1);
    }
}

void paintPrize(const Page& p, int y) {
    CardDrawing::text(p.g, String("優勝"), p.L + 10, y, CardDrawing::kCaption);
    CardDrawing::text(p.g, MyFormBase::formatMoney(String("万"), p.entry->getPrize(0)), 125, y,
                      CardDrawing::kValue, CardDrawing::kRight);
}

void paintSingleRace(const Page& p) {
    Graphics* g = p.g;
    AppData* app = p.app;
    EntryData* e = p.entry;
    CircuitData* circuit = raceparts::circuitOfRace(app, e, 0);
    const int y1 = p.T + 26;
    const int y2 = y1 + 18;
    const int y3 = y2 + 18;
    paintPrize(p, y1);
    CardDrawing::text(g, String("成績"), p.L + 10, y2, CardDrawing::kCaption);
    // The two numbers travel in one string with a tab between them: 12 entries and 3 wins show as
    // 12戦3勝.
    CardDrawing::text(g,
                      MyFormBase::format(String("<0>戦<1>勝"), String(std::to_string(e->entryCount) + "\t" +
                                                                      std::to_string(e->wins))),
                      125, y2, CardDrawing::kValue, CardDrawing::kRight);
    CardDrawing::text(g, String("路面"), p.L + 10, y3, CardDrawing::kCaption);
    if (circuit != nullptr)
        CardDrawing::text(g, raceparts::surfaceName(circuit->surface), 125, y3, CardDrawing::kValue,
                          CardDrawing::kRight);
    CardDrawing::drawCurrent(g, app->comPack, kFrameBank, 140, p.T + 8);
    // Without a circuit the page ends here, with the surface caption and the picture frame left
    // empty.
    if (circuit == nullptr) return;
    CardDrawing::text(g, AppData::formatLapTime(circuit->bestLap), p.R - 10, p.T + 5, CardDrawing::kValue,
                      CardDrawing::kRight);
    std::array<int, 4> r{};
    // images runs parallel to the tabs. The tab is not negative here, since paintEntryList found
    // an entry by it, so only the upper end is tested.
    Image* picture = p.form.tab < p.form.images.length ? p.form.images.get(p.form.tab) : nullptr;
    if (picture != nullptr && raceparts::courseRegion(app, circuit, r)) {
        // The region is centred in a space of 55 by 48: a course 45 wide and 40 high moves in by 5
        // and down by 4.
        g->drawRegion(picture, static_cast<float>((p.R - 130) / 2 + (55 - r[2]) / 2 + 103),
                      static_cast<float>(p.T + 19 + (48 - r[3]) / 2), r[0], r[1], r[2], r[3]);
    }
    CardDrawing::drawAt(g, app->comPack, kIconBank, circuit->icon, 132, y3 + 4);
    CardDrawing::line(g, p.L + 2, y3 + 16, p.R - 3, y3 + 16, kSeparator);
    CardDrawing::line(g, 130, p.T + 2, 130, y3 + 16, kSeparator);
    // The description and the presenter belong to an entry of exactly one race; with more, only
    // the first circuit's data above is shown.
    if (e->races.size() != 1) return;
    // The text starts 40 pixels in from the left edge to leave room for the presenter.
    TextLayout::drawText(g, MyFormBase::localize(circuit->text12), static_cast<float>(p.L + 40),
                         static_cast<float>(p.B - 35), static_cast<float>((p.R - 10) - (p.L + 40)), 28,
                         CardDrawing::kCaption, 4);
    raceparts::drawPresenter(p.form, g, p.L + 20, p.B - 7);
}

void paintSeries(const Page& p) {
    Graphics* g = p.g;
    AppData* app = p.app;
    EntryData* e = p.entry;
    const int y0 = p.T + 8;
    const int y1 = y0 + 18;
    CardDrawing::text(g, String("参加"), 135, y0, CardDrawing::kCaption);
    CardDrawing::text(g, MyFormBase::format(String("<0> ﾁｰﾑ"), e->teamCount), p.R - 10, y0,
                      CardDrawing::kValue, CardDrawing::kRight);
    paintPrize(p, y1);
    CardDrawing::text(g, String("挑戦"), 135, y1, CardDrawing::kCaption);
    CardDrawing::text(g, MyFormBase::format(String("<0>回"), e->entryCount), p.R - 10, y1,
                      CardDrawing::kValue, CardDrawing::kRight);

    const int n = static_cast<int>(e->races.size());
    // A sixth row raises the table's top by 16, matching the taller window paintEntryList asks
    // for. With five or six rows the grid ends at B - 6; a seventh would run past B.
    const int yt = p.B - (n <= 5 ? 83 : 99);
    const int c0 = p.L + 10;
    const int c1 = p.L + 30;
    const int c2 = p.R - 85;
    const int c3 = p.R - 10;
    // Holds for the table only and is undone after the loop, so an early return between the two
    // calls would leave the size changed.
    MyFormBase::setEnglishFontSize(g, 10);
    for (int i = 0; i < n; ++i) {
        const int y = yt + 16 * i;
        CardDrawing::text(g, String("R" + std::to_string(i + 1)), c0 + 5, y, CardDrawing::kCaption);
        CircuitData* circuit = raceparts::circuitOfRace(app, e, i);
        // The row keeps its number and its place in the grid.
        if (circuit == nullptr) continue;
        CardDrawing::drawAt(g, app->comPack, kIconBank, circuit->icon, c1 + 5, y, 0);
        CardDrawing::text(g, circuit->name, c1 + 25, y, CardDrawing::kValue);
        CardDrawing::text(g, raceparts::surfaceName(circuit->surface), c2 + (c3 - c2) / 2, y,
                          CardDrawing::kValue, CardDrawing::kCentre);
    }
    MyFormBase::restoreFontSize(g);
    // One line more than there are rows, to close the table at the bottom.
    for (int k = 0; k <= n; ++k)
        CardDrawing::line(g, c0, yt - 3 + 16 * k, c3, yt - 3 + 16 * k, kGrid);
    for (int x : {c0, c1, c2, c3})
        CardDrawing::line(g, x, yt - 3, x, yt - 3 + 16 * n, kGrid);
}

} // namespace

void RaceScreens::paintEntryList(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const int count = static_cast<int>(form.values.size());
    // An empty list or a tab outside it gives no entry, which leads to the message below.
    EntryData* entry = form.tab >= 0 && form.tab < count
                           ? raceparts::entryAt(app, form.values[static_cast<size_t>(form.tab)])
                           : nullptr;
    const bool series = entry != nullptr && entry->kind == EntryData::SERIES;
    // series is true only with an entry present, so races is not read through null.
    const int height = !series ? 186 : entry->races.size() <= 5 ? 194 : 210;
    form.drawWindow(g, 218, height, String(series ? "ｸﾞﾗﾝﾌﾟﾘ ｴﾝﾄﾘｰ" : "ﾚｰｽ ｴﾝﾄﾘｰ"), 8, 30, 21, 80, 4,
                    form.tab, count);
    const std::vector<int>& w = form.windowRect;
    // The edges are taken from windowRect after the window is drawn, in the order left, top,
    // right, bottom; at() throws if the rectangle has fewer than eight values.
    const Page p{form, g, app, entry, w.at(7), w.at(4), w.at(5), w.at(6)};
    if (entry == nullptr) {
        const int m = p.T + (p.B - p.T) / 2;
        CardDrawing::text(g, String("エントリー出来る大会は"), 120, m - 14, CardDrawing::kValue,
                          CardDrawing::kCentre);
        CardDrawing::text(g, String("開催されていません"), 120, m + 2, CardDrawing::kValue,
                          CardDrawing::kCentre);
        // Leaves before the button, as there is nothing to enter.
        return;
    }
    paintHead(p);
    if (series) {
        paintSeries(p);
    } else {
        paintSingleRace(p);
    }
    AppData::setNextButtonDefault();
    g->setColor(CardDrawing::kValue);
    form.drawTextButton(g, String("エントリーする"), 120, p.B + 4, CardDrawing::kCentre, true, 10, true);
}
