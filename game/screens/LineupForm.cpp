/*
 * Runs a pop-up list page from loading to closing. init fills static picture and row tables,
 * update moves the cursor and handles the keys, and paint draws the visible slots and registers
 * their touch buttons in the same pass. The buttons carry the keys that getValue and setValue
 * understand, so the cursor and the scroll position can also change between frames; the next
 * update with rows brings the scroll position back in line. init must run before update, since the
 * base class fetches the canvas, the application data and the form manager there.
 */
#include "game/screens/LineupForm.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/ByteArray.h"
#include "core/JarInflater.h"
#include "core/StringUtils.h"
#include "core/Utf8.h"
#include "engine/Console.h"
#include "engine/app/Canvas.h"
#include "engine/app/DeviceFacts.h"
#include "engine/app/IApplication.h"
#include "engine/app/PlatformUtils.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/surfaces/GameView.h"
#include "engine/text/TextLayout.h"
#include "engine/touch/TouchOption.h"
#include "game/data/AppData.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/StateCaptions.h"

namespace {

constexpr int kCaptionBack = 2;
constexpr int kPage = 320;
constexpr int kButtonRow = 11;
constexpr int kButtonScrollBar = 15;
// These two are indexes into pageImages and must follow the order of the names in pageImageNames.
constexpr int kWindowImage = 0;
constexpr int kPartsImage = 1;

// Gives null for a picture that is absent or cannot be decoded, with the same console line for
// both, so that one bad picture does not stop the page from opening. The drawing helpers take null
// as nothing to draw.
Image* loadPicture(JarInflater& pack, const String& name) {
    std::unique_ptr<ByteArray> bytes(pack.getBytes(name));
    if (bytes == nullptr) {
        consoleWrite("the pack lineup.dat could not load the picture " + escapedText(name.text));
        return nullptr;
    }
    // Whatever the decoder throws ends here; the unique_ptr frees the bytes on either way out.
    try {
        return Image::createImage(bytes.get(), name);
    } catch (...) {
        consoleWrite("the pack lineup.dat could not load the picture " + escapedText(name.text));
        return nullptr;
    }
}

// Turns an index outside the table into null, so callers need one null test for both a bad index
// and a picture that failed to load.
Image* imageAt(Ary<Image>& images, int i) {
    return i >= 0 && i < images.length ? images.get(i) : nullptr;
}

} // namespace

Vector<NumArray<int>> LineupForm::stateCaptions;
StringArray LineupForm::pageImageNames(2, "lineup_window.png", "lineup_parts.png");
Ary<Image> LineupForm::pageImages;
Ary<Image> LineupForm::iconImages;
Ary<LineupObj> LineupForm::lineupRows;
std::array<int, 2> LineupForm::scrollThumb = {0, 0};

LineupForm::LineupForm() : FormBase(8) {
    stateCaptions::build(stateCaptions, stateCaptions::lineup);
    lineupRows = Ary<LineupObj>();
}

// The pictures are static, so they would outlive the form if they were not dropped here as well as
// in release.
LineupForm::~LineupForm() {
    pageImages = Ary<Image>();
    iconImages = Ary<Image>();
}

int LineupForm::getValue(int key) {
    // The upper 16 bits name the value and the lower 16 may hold a row index: 0x20002, the key of
    // row 2's button, is reduced to KEY_CURSOR. Keys this page does not know go on to the base
    // class.
    const int k = key & static_cast<int>(0xffff0000);
    if (k == KEY_CURSOR) return cursor;
    if (k == KEY_SCROLL_TOP) return scrollTop;
    return MyFormBase::getValue(k);
}

void LineupForm::setValue(int key, int value) {
    const int k = key & static_cast<int>(0xffff0000);
    if (k == KEY_CURSOR) {
        // Stored without a range check; update and paintPage test the cursor against the row count
        // before they use it to fetch a row.
        cursor = value;
    } else if (k == KEY_SCROLL_TOP) {
        scrollTop = value;
    } else {
        MyFormBase::setValue(k, value);
    }
}

void LineupForm::setState(int s) {
    stateCaptions::apply(this, stateCaptions, s);
    state = s;
}

int LineupForm::init() {
    // The base class comes first because it resets the shared fields and fetches the objects that
    // the later steps and update rely on.
    MyFormBase::init();
    loadPage();
    cursor = 0;
    scrollTop = 0;
    blink = 0;
    setState(0);
    // Kept so that release can give the view back the scale it had when the page opened.
    savedViewScale = GameView::getInstance()->getScale();
    return 1;
}

int LineupForm::release() {
    pageImages = Ary<Image>();
    iconImages = Ary<Image>();
    GameView* view = GameView::getInstance();
    view->setScaleEnabled(true);
    view->setScale(savedViewScale);
    return 1;
}

Ary<String>* LineupForm::splitRows(const String& text) {
    // An empty text gives no rows.
    const String whole = String(replaceAll(text, String("\r"), String(""))).trim();
    return split(whole, String("\n"), true, false, false);
}

// Replaces all three static tables. The rows are parsed before any icon is loaded, because the
// highest icon id decides the size of the icon table.
void LineupForm::loadPage() {
    JarInflater pack(String("lineup"));
    pageImages = Ary<Image>(pageImageNames.length);
    for (int i = 0; i < pageImageNames.length; ++i) {
        const String name(*pageImageNames.slots.at(static_cast<size_t>(i)));
        pageImages.set(i, loadPicture(pack, name));
    }

    std::unique_ptr<ByteArray> list(pack.getBytes(String("lineup.txt")));
    // A pack without the list behaves like an empty list: the page opens with no rows.
    Ary<String>* rows = splitRows(list != nullptr ? String(list.get()) : String(""));
    list.reset();
    std::vector<LineupObj*> parsed;
    for (int i = 0; i < rows->length; ++i) {
        // The row constructor reports bad input by throwing a String, so the handler is inside the
        // loop and one bad row does not cost the others.
        try {
            parsed.push_back(new LineupObj(*rows->get(i)));
        } catch (const String& why) {
            consoleWrite("lineup.txt row " + std::to_string(i + 1) + " left out: " + why.text);
        }
    }
    lineupRows = Ary<LineupObj>(static_cast<int>(parsed.size()));
    for (size_t i = 0; i < parsed.size(); ++i)
        lineupRows.set(static_cast<int>(i), parsed[i]);

    // Icon ids are used directly as indexes: ids 2, 7 and 4 give a table of 8 slots, of which
    // three are filled. Without rows the table has one empty slot.
    int maxIcon = 0;
    for (LineupObj* row : parsed)
        maxIcon = std::max(maxIcon, row->iconId);
    iconImages = Ary<Image>(maxIcon + 1);
    for (LineupObj* row : parsed) {
        // Rows that share an icon share one picture. An id whose picture failed to load is still
        // null here and is tried again for the next row that uses it.
        if (iconImages.get(row->iconId) != nullptr) continue;
        iconImages.set(row->iconId, loadPicture(pack, String(std::to_string(row->iconId) + ".png")));
    }
    pack.close();
}

// Any kind other than the two link kinds yields an empty address, which update takes as nothing to
// open.
String LineupForm::linkOf(const LineupObj& row) {
    if (row.linkKind == LineupObj::LINK_PORTAL) return portalUrl;
    if (row.linkKind == LineupObj::LINK_STORE) return buildStorePageUrl(row.storeId);
    return String("");
}

int LineupForm::update() {
    // Counts 0 to 19 and wraps, so blink / 10 switches between 0 and 1 every ten updates.
    blink = (blink + 1) % 20;
    const int count = lineupRows.length;
    // The cursor moves before select is tested, so a select in the same frame acts on the row the
    // cursor has just reached.
    moveCursor(count, VISIBLE_ROWS);
    if (appData->isSoftKeyPressed(kCaptionBack)) return close();
    // The press is consumed whatever the row's link.
    if (canvas->isKeyPressed(KeyState::kSelect) && cursor >= 0 && cursor < count) {
        const String url = linkOf(*lineupRows.get(cursor));
        // A row without a link falls through to the normal repaint, as if nothing had been
        // pressed.
        if (!url.text.empty()) {
            openUrl(String(url));
            return 1;
        }
    }
    formManager->repaintAll();
    return 1;
}

// Wraps at both ends. Count is added before the second remainder because C++ keeps the sign: with
// 5 rows, up from row 0 gives -1 % 5 = -1, then 4. When up and down repeat together, up wins.
void LineupForm::moveCursor(int count, int visible) {
    if (count < 1) return;
    if (canvas->isKeyRepeat(KeyState::kUp)) {
        cursor = ((cursor - 1) % count + count) % count;
    } else if (canvas->isKeyRepeat(KeyState::kDown)) {
        cursor = ((cursor + 1) % count + count) % count;
    }
    // Runs even without a key, since a touch may have changed the cursor or the scroll position
    // through setValue.
    adjustScrollTop(count, visible);
}

// Moves the window no further than needed to show the cursor. With 5 rows and 3 visible, cursor 4
// gives scrollTop 2, and wrapping to row 0 gives 0.
void LineupForm::adjustScrollTop(int count, int visible) {
    if (count < 1) return;
    const int c = cursor;
    if (scrollTop + visible <= c) scrollTop = c - visible + 1;
    if (c < scrollTop) scrollTop = c;
    // Leaves no blank slots below the last row while there are rows above to fill them; a list
    // shorter than the window ends at 0.
    while (scrollTop > 0 && scrollTop + visible > count)
        --scrollTop;
}

void LineupForm::paint(Graphics* g) {
    MyFormBase::paint(g);
    if (g == nullptr) return;
    // Font size and scale are saved here because paintPage and the fixed page scale change them,
    // and they are put back at the end for whatever is painted next.
    Font* font = g->getFont();
    const int fontSize = font != nullptr ? font->getSize() : 0;
    const int scale = g->getScale();
    GameView* view = GameView::getInstance();
    const int vx = static_cast<int>(view->getX());
    const int vy = static_cast<int>(view->getY());
    const int vw = static_cast<int>(view->getWidth());
    const int vh = static_cast<int>(view->getHeight());
    // The page is laid out in screen pixels.
    g->setScale(100);
    // The origin is cleared first so that the clip and the veil are given in the view's own
    // position; the centred page origin is set after them.
    g->setOrigin(0, 0);
    g->setClip(static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
               static_cast<float>(vh));
    if (deviceClass != 0) {
        g->setRenderMode(1, 128);
        g->setColor(0, 0, 0);
        g->fillRect(static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
                    static_cast<float>(vh));
        g->resetRenderMode();
    }
    // Half of the spare space goes on each side: a view 480 wide puts the page 80 pixels from its
    // left edge. A view smaller than the page gives a negative offset, so the page stays centred
    // and is cut by the clip.
    g->setOrigin(vx + (vw - kPage) / 2, vy + (vh - kPage) / 2);
    paintPage(g);
    if (font != nullptr) font->setSize(fontSize);
    g->setScale(scale);
    g->resetViewport();
}

// The fraction is cut off, so slots 0, 1 and 2 start at 73, 147 and 221. English text starts 4
// pixels higher in a box 4 pixels taller, which leaves the bottom edge where it was.
std::array<int, 4> LineupForm::titleBox(int s) {
    const int d = isEnglish() ? 4 : 0;
    const int y = static_cast<int>(55.0f * static_cast<float>(s + 1) * 1.34f) - d;
    return {117, y, 156, 30 + d};
}

void LineupForm::paintPage(Graphics* g) {
    const int p = blink / 10;
    const int count = lineupRows.length;
    drawPart(g, kWindowImage, 0, 0, 0, 0, kPage, kPage);
    Font* font = g->getFont();
    if (font != nullptr) font->setSize(16);
    g->setColor(27, 158, 250);
    g->drawString(String("トモレニュース"), 160, 14, 2);
    if (font != nullptr) font->setSize(0);
    g->setColor(255, 255, 255);

    for (int s = 0; s < VISIBLE_ROWS; ++s) {
        const int i = scrollTop + s;
        // Rows are consecutive, so the first slot past the end finishes the list.
        if (i < 0 || i >= count) break;
        const int top = 53 + 73 * s;
        if (i == cursor) {
            // The highlighted frame is at y 1 of the parts picture and the plain one at y 74, both
            // 254 x 70. The two marks drawn over the highlight pick their animation picture by p,
            // for instance x 299 or 320.
            drawPart(g, kPartsImage, 33, top, 1, 1, 254, 70);
            drawPart(g, kPartsImage, 110, 100 + 73 * s, 299 + 21 * p, 26, 20, 22);
            drawPart(g, kPartsImage, 252, 98 + 73 * s, 280 + 30 * p, 1, 29, 24);
        } else {
            drawPart(g, kPartsImage, 33, top, 1, 74, 254, 70);
        }
        TouchOption* option = TouchOption::create();
        option->setHitMargin(120, -10, 3, 3);
        // The row index is added to the key, giving each row's button its own key; this works
        // while the index fits in the lower 16 bits.
        addPageButton(g, kButtonRow, 33, top, 254, 70, KEY_CURSOR + i, option);
        const LineupObj* row = lineupRows.get(i);
        drawIcon(g, 42, 61 + 73 * s, row->iconId);
        const std::array<int, 4> box = titleBox(s);
        TextLayout::drawText(g, row->title, static_cast<float>(box[0]), static_cast<float>(box[1]),
                             static_cast<float>(box[2]), static_cast<float>(box[3]), 0xffffff, 6, 0x22);
    }
    // The scroll bar's button needs the row total, the visible count and the cursor's key besides
    // its own scroll key.
    addPageButton(g, kButtonScrollBar, 293, 52, 8, 218, KEY_SCROLL_TOP,
                  TouchOption::create(std::vector<int>{count, VISIBLE_ROWS, KEY_CURSOR}));

    g->setColor(255, 255, 255);
    if (font != nullptr) font->setSize(14);
    // The hint at the bottom follows the cursor row's link kind; a row without a link shows none.
    if (cursor >= 0 && cursor < count) {
        const int kind = lineupRows.get(cursor)->linkKind;
        if (kind == LineupObj::LINK_PORTAL) g->drawString(String("トモレパークに飛びます"), 160, 291, 2);
        if (kind == LineupObj::LINK_STORE) g->drawString(String("アプリ紹介ページに飛びます"), 160, 291, 2);
    }
    drawPart(g, kPartsImage, 13, 290, 341 + 40 * p, 1, 38, 30);
    drawPart(g, kPartsImage, 272, 290, 420 + 36 * p, 1, 35, 30);
}

// Converts a page rectangle to the button's units by undoing the screen scale: at scale 200 a
// row's width of 254 becomes 127. The current origin is subtracted and the page's centring offset
// added, so the caller must still have the page origin set.
void LineupForm::addPageButton(Graphics* g, int id, int x, int y, int w, int h, int valueKey,
                               TouchOption* option) {
    const float s = app != nullptr ? app->getScreenScale() : 100.0f;
    GameView* view = GameView::getInstance();
    const float vw = view->getWidth();
    const float vh = view->getHeight();
    const int ox = g->getOriginX();
    const int oy = g->getOriginY();
    const int bx = static_cast<int>(static_cast<float>(x) * 100.0f / s) - ox +
                   static_cast<int>((vw - static_cast<float>(kPage)) * 0.5f);
    const int by = static_cast<int>(static_cast<float>(y) * 100.0f / s) - oy +
                   static_cast<int>((vh - static_cast<float>(kPage)) * 0.5f);
    const int bw = static_cast<int>(static_cast<float>(w) * 100.0f / s);
    const int bh = static_cast<int>(static_cast<float>(h) * 100.0f / s);
    GameView::addButton(g, id, bx, by, bw, bh, valueKey, option);
}

void LineupForm::drawPart(Graphics* g, int image, int dx, int dy, int sx, int sy, int sw, int sh) {
    drawPartScaled(g, image, dx, dy, sw, sh, sx, sy, sw, sh);
}

void LineupForm::drawPartScaled(Graphics* g, int image, int dx, int dy, int dw, int dh, int sx, int sy,
                                int sw, int sh) {
    Image* picture = imageAt(pageImages, image);
    // A stretched middle part can shrink to nothing, as a very short scroll thumb does, so empty
    // targets are skipped too.
    if (picture == nullptr || dw <= 0 || dh <= 0) return;
    g->drawScaledRegion(picture, static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dw),
                        static_cast<float>(dh), sx, sy, sw, sh);
}

void LineupForm::drawIcon(Graphics* g, int x, int y, int iconId) {
    if (Image* icon = imageAt(iconImages, iconId))
        g->drawImage(icon, static_cast<float>(x), static_cast<float>(y));
}

// The thumb's place and length are proportional to the rows. With h 218, first 2, last 4 and 3
// visible, n is 5, so the thumb starts 87 below y and is 130 long.
const std::array<int, 2>* LineupForm::drawScrollBar(Graphics* g, int x, int y, int /*w*/, int h, int first,
                                                    int last, int visible, bool active) {
    int n = std::max(last, 0);
    // At least a full window of rows is assumed, so a short list gets a thumb of full length.
    if (n < visible - 1) n = visible - 1;
    n = n + 1;
    const int pos = y + (h * first) / n;
    int len = (h * visible) / n;
    // Cuts the thumb at the track's end when first lies too far down.
    if (pos + len > y + h) len = y + h - pos;
    if (len < 1) return nullptr;
    // The active thumb's picture lies 46 pixels below the plain one.
    const int c = active ? 46 : 0;
    GameView* view = GameView::getInstance();
    const float s = view->getScale();
    const float vw = view->getWidth();
    const float vh = view->getHeight();
    const float ox = static_cast<float>(g->getOriginX());
    const float oy = static_cast<float>(g->getOriginY());
    const float shiftX = static_cast<float>(static_cast<int>((vw - static_cast<float>(kPage)) * 0.5f));
    const float shiftY = static_cast<float>(static_cast<int>((vh - static_cast<float>(kPage)) * 0.5f));
    // Takes the centring offset back out of the origin and applies the view's scale, in percent,
    // to the position and length.
    const int bx =
        static_cast<int>(s * static_cast<float>(x) / 100.0f + s * ox / 100.0f - s * shiftX / 100.0f);
    const int by =
        static_cast<int>(s * static_cast<float>(pos) / 100.0f + s * oy / 100.0f - s * shiftY / 100.0f);
    const int bl = static_cast<int>(s * static_cast<float>(len) / 100.0f);
    g->clearClip();
    drawPart(g, kPartsImage, bx, by, 1, 145 + c, 12, 2);
    // The middle is stretched to the thumb's length and overlaps each 2-pixel cap by one row, so
    // no gap shows between them.
    drawPartScaled(g, kPartsImage, bx, by + 1, 12, bl - 2, 1, 146 + c, 12, 43);
    drawPart(g, kPartsImage, bx, by + bl - 2, 1, 188 + c, 12, 2);
    g->setClip(static_cast<float>(static_cast<int>(view->getX())),
               static_cast<float>(static_cast<int>(view->getY())),
               static_cast<float>(static_cast<int>(view->getWidth())),
               static_cast<float>(static_cast<int>(view->getHeight())));
    // Position and length are stored before view scaling, in the caller's units. The returned
    // pointer refers to this shared array, so the next drawn thumb overwrites it.
    scrollThumb = {pos, len};
    return &scrollThumb;
}
