// What the parts screens share: a part's parameters in columns below a list
// or a table, the part and body icons by their top left, the garage car a
// screen is about.
#include <algorithm>
#include <string>

#include "core/Multibyte.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "game/data/AppData.h"
#include "game/data/PartsTypeData.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/PartScreens.h"
#include "game/menus/SubForm.h"
#include "game/screens/NameFit.h"

namespace {

constexpr int kIconBank = 8;
// Negative so that it cannot be mistaken for a parameter index, which starts at 0.
constexpr int kTypeEntry = -1;
constexpr int kRoadNameSize = 10;
constexpr int kColumnGap = 10;

} // namespace

// Lists what drawPartDetails will show, in order: the type entry if asked for, then the index of
// each parameter that is not zero and has a non-zero second number in CAR_PARAM_MAP. Values of 5,
// 0 and -2 give -1, 0, 2 if the map allows them. The part must not be null.
std::vector<int> PartScreens::detailEntries(PartsData* part, bool withType) {
    std::vector<int> entries;
    if (withType) entries.push_back(kTypeEntry);
    const std::vector<int> values = *part->getParams(true);
    for (int k = 0; k < PartsData::PARAM_COUNT; ++k)
        if (BaseData::valueAt(values, k) != 0 && PartsData::CAR_PARAM_MAP[k][1] != 0) entries.push_back(k);
    return entries;
}

void PartScreens::drawPartDetails(SubForm& form, Graphics* g, PartsData* part, const DetailLayout& layout) {
    if (part == nullptr) return;
    AppData* app = form.appData;
    const std::vector<int> values = *part->getParams(true);
    const std::vector<int> entries = detailEntries(part, layout.withType);
    const int n = static_cast<int>(entries.size());
    const int columns = columnsOf(n);
    Font* font = g->getFont();
    for (int j = 0; j < n; ++j) {
        const std::vector<int> span =
            app->getColumnSpan(layout.left, layout.right, kColumnGap, columns, j % columns);
        // Entries fill the rows from left to right: with three columns, entry 4 is in the second
        // row, second column.
        int y = layout.top + layout.lineHeight * (j / columns);
        // Only the first entry of the last column moves down a line, and only with more than four
        // entries; the type entry counts as one of them.
        if (layout.lastColumnDown && n > 4 && j == columns - 1) y += layout.lineHeight;
        const int x1 = span.at(0);
        int x2 = span.at(1);
        const int k = entries[static_cast<size_t>(j)];
        // Has to be handled before k is used as an index below, since -1 is not a valid position
        // in PARAM_NAMES.
        if (k == kTypeEntry) {
            PartsTypeData* type = part->getPartsType();
            if (type != nullptr)
                CardDrawing::text(g, type->name, x1 + (x2 - x1) / 2, y, CardDrawing::kValue,
                                  CardDrawing::kCentre);
            continue;
        }
        const String& name = *PartsData::PARAM_NAMES.slots.at(static_cast<size_t>(k));
        const bool road = MyFormBase::isEnglish() && PartsData::isRoadSurfaceName(name);
        if (road) MyFormBase::setEnglishFontSize(g, kRoadNameSize);
        CardDrawing::text(g, name, x1, road ? y + layout.roadShift : y, CardDrawing::kCaption);
        const int value = BaseData::valueAt(values, k);
        const std::string digits = std::to_string(value);
        // Six pixels per character, and six more for a positive value. With a name 30 pixels wide,
        // 12 needs 48 and -3 needs 42.
        int needed = mbLength(1, digits) * 6 + (value > 0 ? 6 : 0);
        // Measured while the smaller road size is still set, so that the width matches the name as
        // drawn. The digits are measured after the size is restored, as they are drawn in the
        // normal one.
        const int nameWidth = font != nullptr ? font->stringWidth(MyFormBase::localize(name)) : 0;
        needed += nameWidth;
        if (road) MyFormBase::restoreFontSize(g);
        // A face whose digits are wider than 6 pixels still leaves a blank
        // between the name and its value.
        if (font != nullptr) needed = std::max(needed, nameWidth + font->stringWidth(String(digits)) + 3);
        // The column is widened to the right rather than letting the value run into its name, so
        // the value may end beyond the column's own edge.
        if (x2 - x1 < needed) x2 = x1 + needed;
        CardDrawing::text(g, String(digits), x2, y, value < 0 ? CardDrawing::kRed : CardDrawing::kValue,
                          CardDrawing::kRight);
    }
    // The note has a fixed height at noteY, so it is left out when four or more entries, the type
    // included, could need the room.
    if (!part->text.text.empty() && n < 4) {
        g->setColor(CardDrawing::kCaption);
        g->drawText(MyFormBase::localize(part->text), 120, static_cast<float>(layout.noteY),
                    CardDrawing::kCentre);
    }
}

// Shrinks the font only when the translated name needs it and puts the old size back afterwards,
// so callers can draw on without resetting anything.
void PartScreens::drawName(Graphics* g, const String& name, int x, int y, int colour) {
    Font* font = g->getFont();
    const String shown = MyFormBase::localize(name);
    const NameFit fit = NameFit::of(font, shown);
    const int size = font != nullptr ? font->getSize() : 0;
    if (font != nullptr && fit.size != size) font->setSize(fit.size);
    CardDrawing::text(g, shown, x, y + fit.shift / 2, colour);
    if (font != nullptr && fit.size != size) font->setSize(size);
}

void PartScreens::drawIcon(SubForm& form, Graphics* g, int frame, int x, int y) {
    CardDrawing::drawAt(g, form.appData->comPack, kIconBank, frame, x, y, 0);
}

// Does not return null, so callers can use the car directly. What it throws is a std::string,
// which a handler for std::exception would not catch.
Car* PartScreens::garageCar(SubForm& form) {
    Car* car = form.appData->cars.get(form.targetIndex);
    if (car == nullptr) throw std::string("NullPointerException"); // untranslated: an exception text
    return car;
}

int PartScreens::researchData(AppData* app) {
    return app->gameRecord != nullptr ? app->gameRecord->ints.at(GameInt::RESEARCH_DATA) : 0;
}

// Translates first and trims afterwards, because the lookup needs the text with its spaces and the
// translation may end in spaces too. Only plain trailing spaces go; a text of nothing else becomes
// empty.
String PartScreens::improvementTitle(const char* spaced) {
    std::string title = MyFormBase::localize(String(spaced)).text;
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    return String(title);
}
