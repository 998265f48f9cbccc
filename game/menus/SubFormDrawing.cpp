/*
 * Draws the form's text buttons and level gauges and registers its touch scroll bars. A gauge
 * takes its full and empty pictures from the room pack once, then divides its width into segments
 * and fits a picture to each. The scroll bars are placed from the window rectangle, so the window
 * must be drawn first. The group screen's bar also depends on scrollTop and changes shape once the
 * list has moved.
 */
#include <algorithm>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "engine/touch/TouchOption.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/SubForm.h"

namespace {

// The gauge's segments in the room pack: frame 0 empty, 1 filled.
constexpr int kGaugeBank = 23;
constexpr int kScrollBarButton = 12;
constexpr int kModeGroup = 43;
constexpr int kMarkColour = 0xff8000;

// The image part of a frame of the bank: its picture and source rectangle.
struct Part {
    // The defaults mean no picture, and drawSegment skips such a part. A missing pack or bank
    // therefore leaves out the segments without stopping the gauge.
    Image* image = nullptr;
    int sx = 0;
    int sy = 0;
    int w = 0;
    int h = 0;
};

Part imagePart(ResourceManager* pack, Seb* bank, int frame) {
    if (pack == nullptr || bank == nullptr) return {};
    for (const Seb::Record& s : bank->evaluate(frame)) {
        // The kind doubles as the index into the pack's images. Records that are too short or
        // whose kind is no valid index are passed over, and the first one with a loaded image is
        // used.
        if (s.size() < Seb::kFields || s[Seb::kKind] < 0 || s[Seb::kKind] >= pack->images.length) continue;
        if (Image* image = pack->images.get(s[Seb::kKind]))
            return {image, s[Seb::kSrcX], s[Seb::kSrcY], s[Seb::kWidth], s[Seb::kHeight]};
    }
    return {};
}

// One segment s pixels wide from x0: a left cap, the part's column at the
// cap repeated, and a right cap; caps too wide for the segment shrink.
void drawSegment(Graphics* g, const Part& part, int x0, int y, int s) {
    if (part.image == nullptr || s < 1) return;
    int c1 = part.w / 2;
    int c2 = part.w / 2;
    int q = s - c1 - c2;
    // Each round takes one pixel from the left cap and, while there is still an excess, one from
    // the right. For a part 10 wide and s = 7, the caps start at 5 and 5 with q = -3 and end at 3
    // and 4 with q = 0. With s = 1 the left cap shrinks to 0, hence the tests before drawing.
    while (q < 0) {
        q += 1;
        if (q != 0) {
            c2 -= 1;
            q += 1;
        }
        c1 -= 1;
    }
    const auto fy = static_cast<float>(y);
    if (c1 > 0) g->drawRegion(part.image, static_cast<float>(x0), fy, part.sx, part.sy, c1, part.h);
    for (int k = 0; k < q; ++k)
        g->drawRegion(part.image, static_cast<float>(x0 + c1 + k), fy, part.sx + c1, part.sy, 1, part.h);
    // The right cap is cut from the picture's right edge, so a shrunken cap keeps its outer border
    // and loses inner columns.
    if (c2 > 0)
        g->drawRegion(part.image, static_cast<float>(x0 + s - c2), fy, part.sx + part.w - c2, part.sy, c2,
                      part.h);
}

} // namespace

void SubForm::drawTextButton(Graphics* g, const String& label, int x, int y, int anchor, bool selected,
                             int margin, bool withCursor, int selectedTextColour) {
    // The form and its frameCount go along because AppData does the drawing and has to know whose
    // button it is and which frame is shown.
    appData->drawTextButton(g, label, x, y, anchor, selected, margin, withCursor, this, frameCount,
                            selectedTextColour);
}

void SubForm::drawTextButton(Graphics* g, const String& label, int x, int y, int anchor, bool selected,
                             int margin, bool withCursor) {
    appData->drawTextButton(g, label, x, y, anchor, selected, margin, withCursor, this, frameCount);
}

void SubForm::drawLevelGauge(Graphics* g, int left, int right, int y, int filled, int count, bool markNext) {
    if (count < 1) return;
    ResourceManager* pack = appData->roomPack;
    Seb* bank = spriteBank(pack, kGaugeBank);
    const Part empty = imagePart(pack, bank, 0);
    const Part full = imagePart(pack, bank, 1);
    for (int i = 0; i < count; ++i) {
        const std::vector<int>& span = appData->getColumnSpan(left, right, 1, count, i);
        const int x0 = span[0];
        // The last segment ends at right itself, so the gauge fills its full width however the
        // division rounds.
        const int x1 = i == count - 1 ? right : span[1];
        // Both ends belong to the segment: x0 = 10 and x1 = 19 make 10 pixels.
        const int s = x1 - x0 + 1;
        // With filled 3 of 5, segments 0 to 2 are full and segment 3 is marked. A full gauge has
        // no segment at that index, so nothing is marked.
        const bool marked = markNext && i == filled;
        if (marked) {
            g->setColor(kMarkColour);
            g->fillRect(static_cast<float>(x0 - 1), static_cast<float>(y - 1), static_cast<float>(s), 12);
        }
        // Drawn between the orange fill and the orange outline, so the fill stays behind the
        // picture and the outline on top.
        drawSegment(g, i < filled ? full : empty, x0, y, s);
        if (marked) {
            g->setColor(kMarkColour);
            g->drawRect(static_cast<float>(x0 - 1), static_cast<float>(y - 1), static_cast<float>(s - 1), 11);
        }
    }
}

void SubForm::addPageScrollBar(Graphics* g, const std::vector<int>& rect, int rowCount, int visibleRows,
                               int extraHeight, int key) {
    if (rect.size() < 8) return;
    const int innerTop = rect[4];
    const int innerRight = rect[5];
    const int innerBottom = rect[6];
    // The button reports KEY_SCROLL_TOP, and the option carries the list's size and the second key
    // to move. With top 50, bottom 150 and no extra height it starts at 51 and is 98 high.
    GameView::addButton(g, kScrollBarButton, innerRight + 2, innerTop + 1, 3,
                        innerBottom - 2 - innerTop + extraHeight, KEY_SCROLL_TOP,
                        TouchOption::create(std::vector<int>{rowCount, visibleRows, key}));
}

void SubForm::addScrollBar(Graphics* g, const std::vector<int>& rect, int rowCount, int visibleRows,
                           int extraHeight, int key) {
    // A rectangle that is too short goes to addPageScrollBar as well, which ignores it, so
    // moved[4] below always exists.
    if (mode != kModeGroup || rect.size() < 8) {
        addPageScrollBar(g, rect, rowCount, visibleRows, extraHeight, key);
        return;
    }
    // The group screen's list runs up over its heading once scrolled.
    std::vector<int> moved = rect;
    if (scrollTop == 0) {
        addPageScrollBar(g, rect, rowCount, visibleRows, extraHeight + 30, key);
    } else {
        // The height is worked out from the top, so raising the top by 15 also makes the bar 15
        // longer and its lower end stays put. With top 50 and bottom 150 it starts at 36, is 113
        // high and still ends at 149.
        moved[4] -= 15;
        addPageScrollBar(g, moved, rowCount, visibleRows, extraHeight, key);
    }
}
