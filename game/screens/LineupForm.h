#pragma once

#include <array>

#include "core/Ary.h"
#include "core/NumArray.h"
#include "core/StringArray.h"
#include "core/Vector.h"
#include "game/screens/LineupObj.h"
#include "game/screens/MyFormBase.h"

class Image;
class TouchOption;

// The news page "トモレニュース" (form id 8): a pop-up page over the screen
// that opened it, listing the rows of "lineup.txt" three at a time, each
// with its icon and title. The cursor row's link (the portal page or a store
// page) opens on select; a touch on a row makes it the cursor row. "戻る"
// closes the page. Everything it shows comes from the pack "lineup.dat".
//
// The page is drawn in screen pixels: a 320 x 320 area centred in the game
// view, over a half-transparent black veil.
class LineupForm : public virtual MyFormBase {
  public:
    static constexpr int KEY_CURSOR = 0x20000;
    static constexpr int KEY_SCROLL_TOP = 0x40000;
    // Rows shown at a time.
    static constexpr int VISIBLE_ROWS = 3;

    // The states' soft-key captions: blank / "戻る".
    static Vector<NumArray<int>> stateCaptions;
    // "lineup_window.png" (the page) and "lineup_parts.png" (row frames,
    // marks, the scroll bar's thumb).
    static StringArray pageImageNames;
    static Ary<Image> pageImages;
    // Indexed by icon id; ids no row uses stay empty.
    static Ary<Image> iconImages;
    // The rows that parsed, in file order; kept until the next page is made.
    static Ary<LineupObj> lineupRows;
    // The thumb's position and length, as drawScrollBar last drew it.
    static std::array<int, 2> scrollThumb;

    LineupForm();
    ~LineupForm() override;

    int getValue(int key) override;
    void setValue(int key, int value) override;
    int init() override;
    int update() override;
    void paint(Graphics* g) override;
    int resume() override { return 1; }
    int release() override;

    void setState(int s);

    // Reads the page's pictures and rows from "lineup.dat". A row that does
    // not parse is left out with a console line, a missing picture is left
    // empty.
    static void loadPage();
    // The rows of a list text: carriage returns dropped, the text and each
    // row trimmed, one row per line.
    static Ary<String>* splitRows(const String& text);
    // The scroll bar of touch button id 15: draws the thumb and returns it,
    // or null when there is no room for one.
    static const std::array<int, 2>* drawScrollBar(Graphics* g, int x, int y, int w, int h, int first,
                                                   int last, int visible, bool active);
    static void drawPart(Graphics* g, int image, int dx, int dy, int sx, int sy, int sw, int sh);
    static void drawPartScaled(Graphics* g, int image, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                               int sh);
    static void drawIcon(Graphics* g, int x, int y, int iconId);
    // The address a select on the row opens; empty for a row without a link.
    static String linkOf(const LineupObj& row);

    void addPageButton(Graphics* g, int id, int x, int y, int w, int h, int valueKey, TouchOption* option);
    void moveCursor(int count, int visible);
    void adjustScrollTop(int count, int visible);
    void paintPage(Graphics* g);
    // The title box of row slot s: x, y, width, height.
    static std::array<int, 4> titleBox(int s);

    int state = 0;
    int cursor = 0;
    int scrollTop = 0;
    // 0 to 19; the marks' phase is blink / 10.
    int blink = 0;
    float savedViewScale = 100;
};
