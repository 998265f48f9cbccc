// The team standings of the entered Dozad Dovu (21), two pages: the teams
// with their rank and season's points, and their points race by race.
// Seven rows show at a time; a line under the window names the next race.
#include <string>
#include <vector>

#include "engine/app/Canvas.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/EntryRecord.h"
#include "game/data/TeamData.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/RaceScreenParts.h"
#include "game/menus/RaceScreens.h"
#include "game/menus/SubForm.h"
#include "game/screens/NameFit.h"

namespace {

constexpr int kRowsShown = 7;
constexpr int kRowButton = 11;
constexpr int kCursorBank = 0;
constexpr int kStripe = 0xe6e6ff;
constexpr int kHighlight = 0xff9900;
constexpr int kColumnLine = 0x808080;

// Null while there is no game record. The update and the paint each look the entry up again, so
// neither holds a pointer from one frame to the next.
EntryData* series(AppData* app) {
    if (app->gameRecord == nullptr) return nullptr;
    return raceparts::entryAt(app, app->gameRecord->ints.at(GameInt::DOZAD_DOVU_ENTRY_ID));
}

// The pointer leads into the entry's own standings and is good only as long as they are. Null
// covers both a missing entry and an entry without standings. In a row, value 0 is the team index
// and value 1 its points.
const std::vector<std::vector<int>>* standingRows(EntryData* entry) {
    return entry != nullptr && entry->standings != nullptr ? &entry->standings->teamRows : nullptr;
}

// An index outside the table, such as the -1 that the painter uses for an empty row, gives an
// empty name instead of a failed lookup.
String teamName(AppData* app, int team) {
    TeamData* data = team >= 0 && team < app->teams.length ? app->teams.get(team) : nullptr;
    return data != nullptr ? data->name : String("");
}

} // namespace

int RaceScreens::updateStandings(SubForm& form) {
    AppData* app = form.appData;
    // With two pages, left and right both lead to the other one, so the direction is not looked
    // at. The cursor and scrollTop stay as they are, because both pages list the same rows.
    if (form.canvas->isKeyRepeat(KeyState::kLeft) || form.canvas->isKeyRepeat(KeyState::kRight))
        form.tab = form.tab == 0 ? 1 : 0;
    const auto* rows = standingRows(series(app));
    form.moveListCursor(rows != nullptr ? static_cast<int>(rows->size()) : 0, kRowsShown);
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}

void RaceScreens::paintStandings(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    EntryData* entry = series(app);
    if (entry == nullptr) return;
    // Declared at this level because rows may refer to it until the end of the method. Without
    // standings the list is empty, but the window, the headings and the line on the next race are
    // still drawn.
    const std::vector<std::vector<int>> none;
    const auto* found = standingRows(entry);
    const std::vector<std::vector<int>>& rows = found != nullptr ? *found : none;
    const int count = static_cast<int>(rows.size());
    const int races = static_cast<int>(entry->races.size());
    const bool english = MyFormBase::isEnglish();

    MyFormBase::setEnglishFontSize(g, 10);
    form.drawWindow(g, 218, 186, MyFormBase::format(String("<0> ﾁｰﾑ順位"), MyFormBase::localize(entry->name)),
                    8, 24, 21, 80, 4, form.tab, 2);
    MyFormBase::restoreFontSize(g);
    // Read only after drawWindow, which leaves the rectangle here. Entries 4 to 7 are the inner
    // top, right, bottom and left edges, and the list and its headings are placed from them.
    const std::vector<int>& w = form.windowRect;
    const int L = w.at(7);
    const int T = w.at(4);
    const int R = w.at(5);
    const int B = w.at(6);
    form.addScrollBar(g, w, count, kRowsShown, 0, SubForm::KEY_CURSOR);

    if (form.tab == 0) {
        MyFormBase::setEnglishFontSize(g, 10);
        CardDrawing::text(g, String("ﾁｰﾑ名"), L + 40, T - 16, CardDrawing::kCaption);
        CardDrawing::text(g, String("今期ﾎﾟｲﾝﾄ"), english ? R : R - 10, T - 16, CardDrawing::kCaption,
                          CardDrawing::kRight);
        MyFormBase::restoreFontSize(g);
    } else {
        for (int i = 0; i < races; ++i) {
            // The headings, the points and the dividing lines ask for their columns with the same
            // bounds. Change one call alone and the columns no longer line up.
            const std::vector<int> span = app->getColumnSpan(L + 5, R - 5, 0, races, i);
            CardDrawing::text(g, String("R" + std::to_string(i + 1)), span[0] + (span[1] - span[0]) / 2,
                              T - 16, CardDrawing::kCaption, CardDrawing::kCentre);
        }
    }

    const int run = entry->standings != nullptr ? entry->standings->racesRun : 0;
    // k is the row's place in the whole list, not in the window. With 9 rows and scrollTop 2 the
    // loop paints rows 2 to 8, and row 5 lies at T + 6 + 16 * 3 = T + 54.
    for (int k = form.scrollTop; k < form.scrollTop + kRowsShown && k < count; ++k) {
        const std::vector<int>& row = rows[static_cast<size_t>(k)];
        const int team = row.empty() ? -1 : row[0];
        const int y = T + 6 + 16 * (k - form.scrollTop);
        // The stripe goes by k, so it moves with its row when the list scrolls. The highlight has
        // the same rectangle and must come after it, and the text after both.
        if (k % 2 == 0) {
            g->setColor(kStripe);
            g->fillRect(static_cast<float>(L + 2), static_cast<float>(y), static_cast<float>(R - L - 4), 14);
        }
        if (form.cursor == k) {
            g->setColor(kHighlight);
            g->fillRect(static_cast<float>(L + 2), static_cast<float>(y), static_cast<float>(R - L - 4), 14);
        }
        // The key carries k, so a touch names the row in the list whatever the scroll position.
        GameView::addButton(g, kRowButton, L + 2, y, R - L - 4, 14,
                            MyFormBase::makeKey(SubForm::KEY_CURSOR, k));
        const int colour = team == 0 ? CardDrawing::kBlue : CardDrawing::kValue;
        if (form.tab == 0) {
            // The rank is simply the place in teamRows, so the rows must already be in order.
            // Teams level on points still get different numbers.
            CardDrawing::text(g, String(std::to_string(k + 1)), L + 10, y + 1, colour);
            Font* font = g->getFont();
            // The font is shared with the rest of the painting. A name that needs another size
            // changes it for that one call, and the old size is put back before the points are
            // drawn.
            const int size = font != nullptr ? font->getSize() : 0;
            const String name = MyFormBase::localize(teamName(app, team));
            const NameFit fit = NameFit::of(font, name);
            if (font != nullptr && fit.size != size) font->setSize(fit.size);
            CardDrawing::text(g, name, L + 25, y + 1 + fit.shift, colour);
            if (font != nullptr && fit.size != size) font->setSize(size);
            CardDrawing::text(g, String(std::to_string(row.size() > 1 ? row[1] : 0)), R - 30, y + 1, colour,
                              CardDrawing::kRight);
        } else {
            // Columns of races not yet run stay blank. The test against races also keeps i inside
            // the columns if run is larger.
            for (int i = 0; i < races && i < run; ++i) {
                const std::vector<int> span = app->getColumnSpan(L + 5, R - 5, 0, races, i);
                // A result of -1 is shown as "-", which keeps it apart from a team that scored 0.
                const int points = entry->getTeamPoints(i, team);
                CardDrawing::text(g, String(points == -1 ? "-" : std::to_string(points)),
                                  span[0] + (span[1] - span[0]) / 2, y + 1, colour, CardDrawing::kCentre);
            }
        }
        if (form.cursor == k) CardDrawing::drawCurrent(g, app->comPack, kCursorBank, R, y + 7);
    }
    // Drawn after the rows, since their stripes would cover the lines. Starting at 1 puts lines
    // only between columns: 5 races give 4 lines.
    if (form.tab == 1) {
        for (int i = 1; i < races; ++i) {
            const std::vector<int> span = app->getColumnSpan(L + 5, R - 5, 0, races, i);
            CardDrawing::line(g, span[0], T + 2, span[0], B - 3, kColumnLine);
        }
    }

    const int next = entry->raceIndex;
    // The order of the tests matters for an entry with a single race: index 0 is then both first
    // and last, and "初戦" wins.
    const char* which = next == 0 ? "初戦" : next == races - 1 ? "最終戦" : "次戦";
    CircuitData* circuit = raceparts::circuitOfRace(app, entry, next);
    const String text(MyFormBase::localize(String(which)).text +
                      MyFormBase::format(String("は <0>です"), circuit != nullptr
                                                                   ? MyFormBase::localize(circuit->name)
                                                                   : String(""))
                          .text);
    CardDrawing::text(g, text, 120, B + 4, CardDrawing::kCaption, CardDrawing::kCentre);
}
