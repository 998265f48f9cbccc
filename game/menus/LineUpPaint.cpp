// The race line-up's window (20): per starting place the car or the racer
// (or the place's number while it is empty), the car's speed,
// acceleration and cornering, the racer's driving, the car's grade on the
// course's road and its durability gauge, then the car and racer lines
// with their "設定する" and "外す" buttons; "出発する" at the foot.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "game/data/AppData.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/RaceScreenParts.h"
#include "game/menus/RaceScreens.h"
#include "game/menus/SubForm.h"
#include "game/screens/NameFit.h"

namespace {

constexpr int kDigitBank = 23;
constexpr int kGradeBank = 43;
constexpr int kGaugeBank = 46;
constexpr int kFigurePose = 1;
constexpr int kFigureFlags = 8;
constexpr int kCarFrame = 1;
constexpr int kDurability = 3;
constexpr int kOnRoad = 11;
constexpr int kCentred = 2;
// The widest an English name may get; paintPlace lowers it when the remove button begins further
// left.
constexpr int kNameWidth = 80;
// Both the distance between the two lines of a place and the height of their touch boxes, so
// neighbouring boxes meet without overlapping.
constexpr int kLinePitch = 17;

using raceparts::recordAt;

// The text without its last character (UTF-8).
String withoutLastCharacter(const String& text) {
    std::string s = text.text;
    if (s.empty()) return text;
    // Steps back over continuation bytes (10xxxxxx) to the byte that begins the character. In a
    // text of one ASCII letter and a three-byte kana, end goes from 3 to 1 and the letter remains.
    size_t end = s.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xc0) == 0x80)
        --end;
    return String(s.substr(0, end));
}

// Holds references and pointers for the length of one paint. circuit may be null; L, T, R and B
// are the inner edges of the window.
struct Layout {
    SubForm& form;
    Graphics* g;
    AppData* app;
    CircuitData* circuit;
    int L, T, R, B;
};

// The touch box of a line's next button: one line high (from 2 above the
// text), where a text button's own box (11 above and below the text) would
// reach half into the lines above and below. So the two buttons of a line
// share it side by side and every line keeps its own.
void armLineBox(Graphics* g) {
    Font* font = g->getFont();
    if (font == nullptr) return;
    // Depends on the height of the font now set, so the font size must be chosen before this is
    // called.
    const int box = font->getHeight() + 22; // AppData::drawTextButton's own box
    const int top = -9;
    // The top margin of -9 cuts 11 above down to 2, and the other margin takes the rest. With a
    // font 12 high the box is 34 and the lower margin -8, leaving 34 - 9 - 8 = 17.
    AppData::setNextButtonMargins(top, kLinePitch - box - top, 0, 0);
}

// The value button of a line: centred in Japanese; in English a name
// from x 110, fitted by size (not below 9 pixels) and shortened to less
// than room pixels.
void paintValueButton(const Layout& l, const String& text, int y, int row, bool highlighted, int room) {
    Graphics* g = l.g;
    AppData::setNextButtonKeys(SubForm::KEY_VALUE_0, row);
    g->setColor(CardDrawing::kValue);
    if (!MyFormBase::isEnglish()) {
        armLineBox(g);
        l.form.drawTextButton(g, text, 142, y, CardDrawing::kCentre, highlighted, 1, highlighted);
        return;
    }
    Font* font = g->getFont();
    // Remembered because the fitting below may change the size of the shared font; it is put back
    // after the button is drawn.
    const int size = font != nullptr ? font->getSize() : 0;
    String shown = MyFormBase::localize(text);
    if (font != nullptr) {
        const int fitted = NameFit::sizeWithin(font, shown, room);
        if (fitted != size) font->setSize(fitted);
        // Needed when the smallest size is still too wide. Every pass removes one character, so
        // the loop ends at the latest with an empty text.
        while (!shown.text.empty() && font->stringWidth(shown) >= room)
            shown = withoutLastCharacter(shown);
    }
    // Comes after the fitting, since the box is worked out from the fitted font's height.
    armLineBox(g);
    l.form.drawTextButton(g, shown, 110, y, CardDrawing::kLeft, highlighted, 1, highlighted);
    if (font != nullptr && font->getSize() != size) font->setSize(size);
}

void paintPlace(const Layout& l, int s) {
    SubForm& form = l.form;
    Graphics* g = l.g;
    AppData* app = l.app;
    const std::vector<int>& place = form.rows[static_cast<size_t>(s)];
    // The second place starts just under the middle of the window, where paintLineUp draws the
    // dividing rule.
    const int y = s == 0 ? l.T + 6 : l.T + 5 + (l.B - l.T) / 2;
    // An empty half holds -1, for which recordAt is relied on to give null; the checks below test
    // the pointers and not the numbers.
    Car* car = recordAt(app->cars, place[0]);
    Group* group = recordAt(app->groups, place[1]);
    const int racer = group != nullptr ? group->getDriverId() : -1;
    Character* driver = recordAt(app->characters, racer);

    // With neither car nor driver the place shows its number, counted from 1 and centred between
    // the vertical rule and the right edge.
    if (car == nullptr && driver == nullptr) {
        CardDrawing::text(g, MyFormBase::format(String("<0>台目の出場枠"), s + 1),
                          (l.R - (l.L + 44)) / 2 + l.L + 44, y, CardDrawing::kCaption, CardDrawing::kCentre);
    } else {
        if (car != nullptr) {
            // The car is drawn with its driver when there is one, else with -1. The figure alone
            // is drawn in the other branch, where a driver is certain.
            app->drawCar(g, 42, y + 40, car->getCarData(), kCarFrame, car->paint,
                         driver != nullptr ? racer : -1, form.frameCount, car->getBodyImage());
        } else {
            app->drawFigureLayer(g, 43, y + 40, kFigurePose, app->getAnimFrame(kFigurePose, form.frameCount),
                                 racer, kFigureFlags, app->getTeamColour(0));
        }
        for (int c = 0; c < 5; ++c) {
            // These are the spans paintLineUp uses for its headings, so the numbers stand under
            // them; change both together.
            const std::vector<int> span = app->getColumnSpan(l.L + 49, l.R + 3, 0, 5, c);
            const int centre = span[0] + (span[1] - span[0]) / 2;
            // The first three columns need a car, the fourth a driver, the fifth a car and a known
            // course. A column lacking its source stays blank.
            if (c < 3 && car != nullptr)
                app->drawNumber(g, kDigitBank, car->getParam(c), centre, y, 0, kCentred);
            if (c == 3 && group != nullptr && driver != nullptr)
                app->drawNumber(g, kDigitBank, group->getSkill(0) + group->getSkill(2) + group->getSkill(4),
                                centre, y, 0, kCentred);
            if (c == 4 && car != nullptr && l.circuit != nullptr)
                CardDrawing::drawAt(g, app->comPack, kGradeBank,
                                    AppData::gradeOf(car->getParam(kOnRoad + l.circuit->surface)),
                                    span[0] - 7 + (span[1] - span[0]) / 2, y - 3);
        }
        // The empty gauge goes first and the filled frame is laid over it, cropped to the car's
        // condition.
        CardDrawing::drawAt(g, app->comPack, kGaugeBank, 2, 25, y);
        if (car != nullptr) {
            // A car without durability shows an empty gauge.
            const int full = car->getParam(kDurability);
            // The fill is in thousandths: condition 45 of 60 gives 750. The product is made in
            // long long so that a large condition cannot overflow it.
            const int fill =
                full > 0 ? static_cast<int>(static_cast<long long>(car->durability) * 1000 / full) : 0;
            CardDrawing::drawCropped(g, app, app->comPack, kGaugeBank, 3, 25, y, fill);
        }
    }
    CardDrawing::line(g, l.L + 44, y + 14, l.R - 3, y + 14, CardDrawing::kRule);

    const bool english = MyFormBase::isEnglish();
    for (int line = 0; line < 2; ++line) {
        const int ly = y + 19 + kLinePitch * line;
        // The same numbering as in moveCursor and updateLineUp: the racer line of the second place
        // is 2 * 1 + 1 = 3.
        const int row = 2 * s + line;
        const bool onRow = form.values.size() > 1 && form.values[1] == row;
        if (line == 0) MyFormBase::setEnglishFontSize(g, 10);
        CardDrawing::text(g, String(line == 0 ? "ﾏｼﾝ" : "ﾚｰｻｰ"), l.L + 49,
                          ly + (line == 0 && english ? 2 : 0), CardDrawing::kCaption);
        if (line == 0) MyFormBase::restoreFontSize(g);
        String value("設定する");
        if (line == 0 && car != nullptr) value = car->name;
        if (line == 1 && driver != nullptr) value = driver->name;
        // In English the name runs up to the remove button.
        MyFormBase::setEnglishFontSize(g, 11);
        Font* font = g->getFont();
        const int removeLeft =
            l.R - 8 - (font != nullptr ? font->stringWidth(MyFormBase::localize(String("外す"))) : 0);
        MyFormBase::restoreFontSize(g);
        // The name starts at x 110 and keeps 6 pixels clear of the remove button. If that button
        // began at 190 the room would be 74, less than the usual 80.
        paintValueButton(l, value, ly, row, onRow && form.values[0] == 0,
                         std::min(kNameWidth, removeLeft - 6 - 110));
        const bool set = place[static_cast<size_t>(line)] != -1;
        const bool removeOn = onRow && form.values[0] == 1;
        MyFormBase::setEnglishFontSize(g, 11);
        // The added bit tells a touch on the remove button from one on the value button of the
        // same line: row 2 becomes 0x102.
        AppData::setNextButtonKeys(SubForm::KEY_VALUE_0, row | 0x100);
        // An empty line keeps its remove button, greyed, so the cursor's second column has
        // something to stand on.
        g->setColor(set ? CardDrawing::kValue : CardDrawing::kGrey);
        armLineBox(g);
        form.drawTextButton(g, String("外す"), l.R - 5 - (english ? 3 : 0), ly, CardDrawing::kRight, removeOn,
                            1, removeOn, set ? AppData::textButtonTextColour : CardDrawing::kGrey);
        MyFormBase::restoreFontSize(g);
    }
}

} // namespace

void RaceScreens::paintLineUp(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const int n = static_cast<int>(form.rows.size());
    // Without places, cursor or game record there is nothing to paint, and the accesses below rely
    // on all three.
    if (n < 1 || form.values.size() < 2 || app->gameRecord == nullptr) return;
    EntryData* entry = raceparts::entryAt(app, app->gameRecord->ints.at(GameInt::RACE_ENTRY_INDEX));
    CircuitData* circuit = entry != nullptr ? entry->getCurrentCircuit() : nullptr;
    const String course = circuit != nullptr ? MyFormBase::localize(circuit->name) : String("");
    form.drawWindow(g, 218, n == 1 ? 126 : 183, MyFormBase::format(String("<0>に出発"), course), 8, 24, 26,
                    80, 4);
    const std::vector<int>& w = form.windowRect;
    // Built after drawWindow. The edges are passed as left, top, right and bottom, which are
    // entries 7, 4, 5 and 6 of the window rectangle.
    const Layout l{form, g, app, circuit, w.at(7), w.at(4), w.at(5), w.at(6)};

    MyFormBase::setEnglishFontSize(g, 10);
    // The first three headings come from the car parameter names, so their null entries here are
    // not read.
    const char* headers[] = {nullptr, nullptr, nullptr, "運転", "路面"};
    for (int c = 0; c < 5; ++c) {
        const std::vector<int> span = app->getColumnSpan(l.L + 49, l.R + 3, 0, 5, c);
        const String text =
            c < 3 ? *CarData::paramNames.slots.at(static_cast<size_t>(c)) : String(headers[c]);
        CardDrawing::text(g, text, span[0] + (span[1] - span[0]) / 2, l.T - 16, CardDrawing::kCaption,
                          CardDrawing::kCentre);
    }
    MyFormBase::restoreFontSize(g);

    // One full pair is enough, the same condition start uses. It affects the colour alone: a
    // greyed start button can still be pressed and is answered with start's message.
    bool complete = false;
    for (int s = 0; s < n; ++s) {
        paintPlace(l, s);
        const std::vector<int>& place = form.rows[static_cast<size_t>(s)];
        if (place[0] != -1 && place[1] != -1) complete = true;
    }
    if (n == 2)
        CardDrawing::line(g, l.L + 2, l.T + (l.B - l.T) / 2, l.R - 3, l.T + (l.B - l.T) / 2,
                          CardDrawing::kRule);
    CardDrawing::line(g, l.L + 44, l.T + 2, l.L + 44, l.B - 3, CardDrawing::kRule);

    // Row 2 * n is the one after the last line of the last place, which updateLineUp takes as the
    // start button.
    const bool onStart = form.values[1] == 2 * n;
    AppData::setNextButtonKeys(SubForm::KEY_VALUE_1, 2 * n);
    g->setColor(complete ? CardDrawing::kValue : CardDrawing::kGrey);
    form.drawTextButton(g, String("出発する"), 120, l.B + 6, CardDrawing::kCentre, onStart, 10, onStart,
                        complete ? AppData::textButtonTextColour : CardDrawing::kGrey);
}
