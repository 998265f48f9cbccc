/*
 * Paints the on-screen keys around the game view and turns touches on them into key presses. Fixed
 * tables give each key its margins and region numbers, and each region its place in one of three
 * pictures. Painting a key that is enabled and has a pressed region also registers its touch area,
 * so the areas follow what paint or paintAhead last drew. handleEvent gets the touched area back,
 * passes its key bits to the canvas or switches the layout, and starts a touch effect where the
 * key was drawn.
 */
#include "engine/surfaces/GamePad.h"

#include <vector>

#include "core/Calendar.h"
#include "core/GlobalObjects.h"
#include "core/Multibyte.h"
#include "core/NumArray.h"
#include "core/SystemTime.h"
#include "engine/app/Canvas.h"
#include "engine/app/DeviceFacts.h"
#include "engine/app/GameHooks.h"
#include "engine/app/IApplication.h"
#include "engine/forms/FormManager.h"
#include "engine/gl/GLRender.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/surfaces/GameView.h"
#include "engine/surfaces/SurfaceImages.h"
#include "engine/surfaces/TouchEffect.h"
#include "engine/surfaces/TouchEffectManager.h"
#include "engine/text/LocalizedText.h"

GamePad* GamePad::instance = nullptr;
SurfaceImages* GamePad::pictures = nullptr;

namespace {

// Both soft keys reach the canvas as one-bit masks, as do the arrows and select, which paint
// numbers 1 << 16 to 1 << 20.
constexpr int kSoftKey1 = 1 << 21;
constexpr int kSoftKey2 = 1 << 22;
constexpr int kCaptionColour = 0x1E1E1E;
constexpr int kPadModeSetting = 18;
// The width of a corner of the side layout (mode 2), its soft key 1 unit in:
// within the 82-unit margin the forms leave the pad at each side
// (GameView::getPadMargin), clear of the room's Dozad Dovu sign, which
// reaches 7 units into it.
constexpr float kSideKeyWidth = 75;
// Compared whole and case-sensitively with the first soft label. A match makes softKeys show key
// 2, with its blinking icon, in place of key 0.
const char* const kLinkCaptions[] = {"ｻｲﾄ", "site", "web"};

// A region's number is its position here, and the drawing code uses those numbers directly, so
// rows must not be moved. The literal rows are 0 to 24, the digits 25 to 34, the clock's separator
// 35 and the battery levels 36 to 50, which makes the 51 of kRegions.
std::vector<GamePad::Region> buildRegions() {
    std::vector<GamePad::Region> r = {
        {0, 0, 0, 0, 0, 320, 160},    {1, 0, 0, 0, 0, 320, 65},     {1, 0, 0, 0, 67, 320, 50},
        {1, 0, 0, 0, 118, 320, 90},   {0, 0, 0, 1, 161, 73, 37},    {0, -5, -7, 75, 161, 81, 47},
        {0, -1, 1, 237, 161, 73, 34}, {0, 0, 0, 0, 198, 75, 20},    {0, -5, -2, 320, 230, 82, 22},
        {0, -1, 0, 237, 196, 73, 17}, {0, 0, 0, 321, 1, 110, 57},   {0, 0, 0, 321, 59, 110, 57},
        {0, 0, 0, 321, 117, 57, 109}, {0, 0, 0, 379, 117, 57, 109}, {0, 0, 0, 157, 161, 78, 78},
        {0, 0, 0, 432, 13, 21, 19},   {0, 0, 0, 454, 13, 20, 19},   {0, 0, 0, 432, 0, 52, 12},
        {0, 0, 0, 432, 53, 52, 12},   {0, 0, 0, 432, 65, 20, 12},   {0, 0, 0, 452, 65, 21, 12},
        {1, -1, 0, 320, 0, 85, 46},   {1, 1, 0, 320, 46, 85, 46},   {2, 0, 0, 106, 1, 10, 5},
        {2, 0, 0, 106, 7, 10, 5},
    };
    for (int d = 0; d < 10; ++d)
        r.push_back({2, 0, 0, 2 + 10 * d, 1, 8, 10});
    r.push_back({2, 0, 0, 102, 1, 3, 10});
    // Battery pictures lie in three rows of five. A level of 50 percent gives region 36 + 7 = 43,
    // so i is 7 and the source corner is x 42, y 27.
    for (int i = 0; i < 15; ++i)
        r.push_back({2, 0, 0, 21 * (i % 5), 15 + 12 * (i / 5), 21, 11});
    return r;
}

std::vector<GamePad::Key> buildKeys() {
    // Fills the unused numbers 8 to 11 so that the layout switches stay at 12 and 13. With its
    // three regions at -1, such a key draws nothing and registers no touch area.
    const GamePad::Key none = {0, 0, 0, 0, -1, -1, -1};
    return {
        {10, 10, 10, 10, 4, 5, 6},
        {10, 10, 10, 10, 4, 5, 6},
        {10, 10, 10, 10, 4, 5, 6},
        {10, 10, 0, 0, 10, 10, -1},
        {10, 10, 0, 20, 11, 11, -1},
        {30, 0, 10, 10, 12, 12, -1},
        {0, 30, 10, 10, 13, 13, -1},
        {0, 0, 0, 0, 14, 14, -1},
        none,
        none,
        none,
        none,
        {10, 10, 10, 10, 7, 8, 9},
        {10, 10, 10, 10, 7, 8, 9},
    };
}

// Built on the first call and kept from then on, so the references handed out by region() stay
// valid.
const std::vector<GamePad::Region>& regions() {
    static const std::vector<GamePad::Region> table = buildRegions();
    return table;
}

const std::vector<GamePad::Key>& keys() {
    static const std::vector<GamePad::Key> table = buildKeys();
    return table;
}

// Source values in the picture's own pixels: cut off when the factor has no
// tenths, else rounded.
int sourceValue(int value, float k) {
    // A factor of 2.0 gives 20 % 10 = 0 and the product is cut off. A factor of 1.5 gives 15 % 10
    // = 5, so a width of 85 becomes 127.5 and rounds to 128.
    const float scaled = static_cast<float>(value) * k;
    return static_cast<int>(k * 10) % 10 == 0 ? static_cast<int>(scaled) : static_cast<int>(scaled + 0.5f);
}

bool isLinkCaption(const String& caption) {
    for (const char* link : kLinkCaptions)
        if (caption.text == link) return true;
    return false;
}

} // namespace

// The checked lookup throws std::out_of_range for a number outside the table, so -1 must be sorted
// out before calling.
const GamePad::Region& GamePad::region(int index) {
    return regions().at(static_cast<size_t>(index));
}

const GamePad::Key& GamePad::key(int index) {
    return keys().at(static_cast<size_t>(index));
}

GamePad* GamePad::getInstance() {
    if (instance == nullptr) {
        instance = new GamePad();
        instancePool.addElement(instance);
    }
    return instance;
}

// The order of the names matters: the first number of a region record picks the picture by its
// position in this list.
void GamePad::loadImages(JarInflater* pack) {
    SurfaceImages::load(pictures, pack, {"keypad01.png", "keypad02.png", "battery.png"}, {512, 512, 128});
}

GamePad::GamePad() {
    regions();
    keys();
    application = IApplication::getCurrentApp();
    canvas = Canvas::getInstance();
    effects = TouchEffectManager::getInstance();
    const float display = application != nullptr ? application->getScreenScale() : 100.0f;
    // Chooses a whole percentage at which 320 pad units cover about the width of 240 units at the
    // display scale. For a display scale of 150, m is 360 and 360 * 100 / 320 is cut to 112. The
    // added 0.1 keeps a product just short of a whole number from losing a pixel.
    const int m = static_cast<int>((display + 0.1f) * 240 / 100);
    setScale(static_cast<float>(m * 100 / 320));
    font.setSize(14);
    mode = 0;
}

GamePad::~GamePad() {
    // Only the shared pad clears the pointer. After that, getInstance builds a new one instead of
    // returning a deleted object.
    if (instance == this) instance = nullptr;
}

void GamePad::beginPaint(Graphics* g) {
    SurfaceBase::beginPaint(g);
    // paintAhead's result holds for one paint phase only. If the flag stayed set, paint would
    // return at once in the following frames and the pad would vanish.
    drawnAhead = false;
}

bool GamePad::paintAhead(float x, float y, float w, float h) {
    // The recorder and its graphics are made on first use and kept for later frames. The graphics
    // holds a plain pointer to the recorder, which is therefore created first.
    if (aheadRender == nullptr) {
        aheadRender = std::make_unique<GLRender>();
        aheadGraphics = std::make_unique<Graphics>(aheadRender.get());
    }
    Graphics* g = canvas->beginGraphics(aheadGraphics.get());
    paint(g);
    if (aheadRender->drawsInto(x, y, w, h)) {
        aheadRender->clear();
        // paint has already registered the keys' touch areas. They are dropped together with the
        // drawing because the ordinary paint that follows registers them again.
        resetComponents();
        return false;
    }
    aheadRender->flush(true);
    // Set only after paint has run, since paint does nothing while the flag is on.
    drawnAhead = true;
    return true;
}

void GamePad::drawRegion(Graphics* g, float x, float y, int index) {
    const Region& r = region(index);
    drawRegion(g, x, y, static_cast<float>(r[5]), static_cast<float>(r[6]), index);
}

// Position, size and the record's offsets are in design units, while the source rectangle is
// converted to the loaded picture's pixels. Without a graphics, a picture table or the picture
// itself, nothing is drawn.
void GamePad::drawRegion(Graphics* g, float x, float y, float w, float h, int index) {
    const Region& r = region(index);
    Image* img = pictures != nullptr ? pictures->image(r[0]) : nullptr;
    if (g == nullptr || img == nullptr) return;
    const float k = pictures->factor(r[0]);
    g->drawScaledRegion(img, x + static_cast<float>(r[1]), y + static_cast<float>(r[2]), w, h,
                        sourceValue(r[3], k), sourceValue(r[4], k), sourceValue(r[5], k),
                        sourceValue(r[6], k));
}

void GamePad::drawBattery(Graphics* g, float x, float y) {
    const int percent = application != nullptr ? application->getBatteryPercent() : getBatteryPercent();
    drawRegion(g, x, y, batteryRegion(percent));
}

// Here x is a right-hand anchor: the last digit ends at x - 30. In the full keypad x is 320, so
// the clock ends at 290, just before the battery at 292.
void GamePad::drawClock(Graphics* g, float x, float y) {
    int hour = Calendar::get(1);
    const int minute = Calendar::get(3);
    const int marker = Calendar::get(7);
    if (marker == 1)
        drawRegion(g, x - 81, y, 23);
    else if (marker == 2)
        drawRegion(g, x - 81, y + 5, 24);
    // With a half-day marker the hour runs from 0 to 11, so 12 shows as 0. Hour 13 and minute 5
    // with marker 2 draw region 26 for the hour, 35, then 25 and 30 for "05". Without a marker the
    // hour stays as it came.
    if (marker == 1 || marker == 2) hour %= 12;
    drawRegion(g, x - 61, y, 25 + hour % 10);
    if (hour >= 10) drawRegion(g, x - 70, y, 25 + hour / 10 % 10);
    drawRegion(g, x - 52, y, 35);
    drawRegion(g, x - 38, y, 25 + minute % 10);
    drawRegion(g, x - 47, y, 25 + minute / 10 % 10);
}

// Keys 0 and 2 share the left place and the same key bit. The link form is enabled regardless of
// the label's length, while the others need a non-empty label and otherwise show their disabled
// picture and take no touches.
void GamePad::softKeys(Graphics* g, bool link, float lx, float ly, float rx, float ry, float bx, float by) {
    if (link)
        drawKey(g, lx, ly, 2, kSoftKey1, true);
    else
        drawKey(g, lx, ly, 0, kSoftKey1, mbLength(1, canvas->getSoftLabel1().text) > 0);
    drawKey(g, rx, ry, 1, kSoftKey2, mbLength(1, canvas->getSoftLabel2().text) > 0);
    if (link) drawRegion(g, bx, by, isJapaneseLanguage() ? 17 : 18);
}

void GamePad::paint(Graphics* g) {
    if (g == nullptr || drawnAhead) return;
    const float s = getScale();
    GameView* view = GameView::getInstance();
    g->setViewport(static_cast<int>(getX()),
                   static_cast<int>(getY() + static_cast<float>(getStatusBarHeight())),
                   static_cast<int>(getWidth()), static_cast<int>(getHeight()));
    g->setScale(static_cast<int>(s));
    g->setFont(font);
    const bool link = isLinkCaption(canvas->getSoftLabel1());
    // From here on, sizes are in design units: 480 pixels at a scale of 150 make 320. The two gaps
    // are the pad's free strips above and below the game view.
    const int W = static_cast<int>(getWidth() * 100 / s);
    const int H = static_cast<int>(getHeight() * 100 / s);
    const int gapTop = static_cast<int>((view->getY() - getY()) * 100 / s);
    const int gapBottom =
        static_cast<int>(((getY() + getHeight()) - (view->getY() + view->getHeight())) * 100 / s);
    if (gapTop > 0) {
        // The strip's picture is 50 units high and is stretched over a taller gap. In a lower one
        // it is moved up so that its bottom edge still meets the view: a gap of 30 draws it from
        // -20 to 30.
        if (gapTop >= 50)
            drawRegion(g, 0, 0, 320, static_cast<float>(gapTop), 2);
        else
            drawRegion(g, 0, static_cast<float>(gapTop - 50), 2);
    }
    if (mode == 0) {
        // Puts the origin at the game view's lower edge, so the key positions below count down
        // from there.
        g->setOrigin(0, H - gapBottom);
        drawRegion(g, 0, 0, 0);
        drawKey(g, 104, 0, 3, 1 << 17);
        drawKey(g, 106, 107, 4, 1 << 19);
        drawKey(g, 79, 27, 5, 1 << 16);
        drawKey(g, 186, 25, 6, 1 << 18);
        drawKey(g, 121, 41, 7, 1 << 20);
        softKeys(g, link, 5, 7, 243, 7, 15, 48);
        if (canvas->isFullScreen()) {
            drawClock(g, 320, 143);
            drawBattery(g, 292, 142);
        }
        // Its mask is 0 because handleEvent recognises the layout switch by its number and sends
        // no key. The picture is 20 units high, so it ends 8 units above the pad's lower edge.
        drawKey(g, 5, static_cast<float>(gapBottom - 28), 13, 0);
    } else if (mode == 1) {
        g->setOrigin(0, H - gapBottom);
        if (gapBottom > 0) {
            // The compact strip is stretched only when the gap exceeds its own 90 units. In a
            // lower gap it keeps its size and its lower part runs past the pad's edge.
            if (gapBottom >= 90)
                drawRegion(g, 0, 0, 320, static_cast<float>(gapBottom), 3);
            else
                drawRegion(g, 0, 0, 3);
        }
        softKeys(g, link, 5, 7, 243, 7, 15, 48);
        const int screenHeight = application != nullptr ? application->getHeight() : getScreenHeight();
        // The way back to the full keypad is offered only if its 160 units fit beside a view 240
        // units high. With a screen of 800 pixels, a view scale of 200 and s at 150, 320.5 is left
        // and 240 is needed.
        if (static_cast<float>(screenHeight) - view->getScale() * 240 / 100 + 0.5f >= s * 160 / 100)
            drawKey(g, 122, static_cast<float>(gapBottom), 12, 0);
    } else if (mode == 2) {
        const auto w = static_cast<float>(W), h = static_cast<float>(H);
        // The corners' 85-unit pictures narrowed to their soft keys, so that
        // they lie over none of a form's panels.
        drawRegion(g, 0, h - 46, kSideKeyWidth, 46, 21);
        drawRegion(g, w - kSideKeyWidth, h - 46, kSideKeyWidth, 46, 22);
        softKeys(g, link, 1, h - 39, w - kSideKeyWidth + 1, h - 39, 13, h - 59);
        FormManager* forms = gameHooks().formManager();
        FormBase* current = forms != nullptr ? forms->getCurrentForm() : nullptr;
        if (current != nullptr && current->getId() == 5 && gameHooks().isModeFlagSet(current)) {
            drawClock(g, w + 2, h - 58);
            drawBattery(g, w - 26, h - 59);
        }
    }
    g->setScale(100);
    g->resetViewport();
}

// Draws one key and registers its touch area in the same pass. A null graphics skips the drawing
// but still registers the area.
void GamePad::drawKey(Graphics* g, float x, float y, int index, int mask, bool enabled) {
    const Key& row = key(index);
    int originX = 0, originY = 0;
    if (g != nullptr) {
        originX = g->getOriginX();
        originY = g->getOriginY();
        const int scalePercent = g->getScale() > 0 ? g->getScale() : 100;
        // The origin is folded into x and y and then zeroed, so that the picture, the touch area
        // and the stored effect position share the same coordinates. The caller's origin is put
        // back at the end.
        x += static_cast<float>(originX * 100 / scalePercent);
        y += static_cast<float>(originY * 100 / scalePercent);
        g->setOrigin(0, 0);
    }
    const int normal = row[4], pressedRegion = row[5], disabled = row[6];
    // The arrows and select have no picture of their own at rest, as the keypad panel painted
    // before them shows there. Only the pressed look is laid over it.
    if (index >= 3 && index <= 7) {
        if (enabled && isTouched(index) && pressedRegion != -1) drawRegion(g, x, y, pressedRegion);
    } else if (enabled) {
        String caption;
        if (index == 0 || index == 2)
            caption = canvas->getSoftLabel1();
        else if (index == 1)
            caption = canvas->getSoftLabel2();
        if (normal != -1) drawRegion(g, x, y, normal);
        if (isTouched(index) && pressedRegion != -1) drawRegion(g, x, y, pressedRegion);
        if (index == 12) drawRegion(g, x + 26, y + 4, 19);
        if (index == 13) drawRegion(g, x + 26, y + 4, 20);
        if (g != nullptr && normal != -1 && !caption.text.empty()) {
            const Region& n = region(normal);
            // Centres the caption on the normal picture, one unit up and left. For region 4, 73 by
            // 37 units, that is x + 35 and y + 17.
            float cx = x + static_cast<float>((n[1] + n[5]) / 2 - 1);
            const float cy = y + static_cast<float>((n[2] + n[6]) / 2 - 1);
            if (index == 2) {
                // The icon changes between its two pictures every 400 milliseconds. It sits left
                // of the centre, and the caption moves 12 units right to make room.
                drawRegion(g, cx - 27, cy - 10, currentTimeMillis() % 800 < 400 ? 15 : 16);
                cx += 12;
            }
            g->setColor(kCaptionColour);
            g->drawString(String(getSoftKeyText(caption)), cx, cy, 34);
        }
    } else if (disabled != -1) {
        drawRegion(g, x, y, disabled);
    }
    // The area starts from the pressed picture, widened by the key's margins. For key 0 this gives
    // a corner at x - 15, y - 17 and a size of 106 by 74 units.
    if (enabled && pressedRegion != -1) {
        const Region& p = region(pressedRegion);
        const int left = row[0], right = row[1], top = row[2], bottom = row[3];
        TouchOption* option =
            index >= 3 && index <= 6 ? TouchOption::create(TouchOption::kPassThrough) : nullptr;
        TouchComponent* c =
            addComponent(index, static_cast<int>(x) + p[1] - left, static_cast<int>(y) + p[2] - top,
                         p[5] + left + right - p[1], p[6] + top + bottom - p[2], mask, option);
        // Keeps the drawn position for handleEvent, which places the touch effect there after a
        // click.
        if (c != nullptr) c->setExtra(static_cast<int>(x), static_cast<int>(y));
    }
    if (g != nullptr) g->setOrigin(originX, originY);
}

void GamePad::handleEvent(TouchEvent& event) {
    TouchComponent* comp = event.component;
    if (comp == nullptr) return;
    const int index = comp->id;
    const int mask = comp->sub;
    const int kind = event.kind;
    // Soft keys and select send one complete tap on a click, whereas the arrows below are held
    // from press to release.
    if (index == 0 || index == 1 || index == 2 || index == 7) {
        if (kind == TouchEvent::kClick) canvas->tapKey(mask);
    } else if (index >= 3 && index <= 6) {
        if (kind == TouchEvent::kPress)
            canvas->pressKey(mask);
        else if (kind == TouchEvent::kPressEnded || kind == TouchEvent::kDropped)
            canvas->releaseKey(mask);
    } else if ((index == 12 || index == 13) && kind == TouchEvent::kClick) {
        const int chosen = index == 12 ? 0 : 1;
        // The layout changes at once, even when the settings have no slot to store it in.
        mode = chosen;
        GameHooks& hooks = gameHooks();
        // The settings may not hold the slot yet (none were ever loaded).
        if (static_cast<int>(hooks.systemSettings().size()) > kPadModeSetting) {
            hooks.setSystemSetting(kPadModeSetting, chosen);
            hooks.saveSystem();
        }
    }
    // From here on, only the touch effect is prepared. It needs a completed click and a position
    // stored by drawKey.
    if (kind != TouchEvent::kClick || comp->extra1 == TouchComponent::kNoPosition) return;
    // The bounds check comes first because key() throws for a number outside the table.
    if (index < 0 || index >= kKeys) return;
    const int pressedRegion = key(index)[5];
    if (pressedRegion == -1) return;
    const Region& p = region(pressedRegion);
    Image* img = pictures != nullptr ? pictures->image(p[0]) : nullptr;
    const float k = pictures != nullptr ? pictures->factor(p[0]) : 0.0f;
    // The effect's data holds the picture, then six numbers: the width and height to draw in
    // design units, and the source x, y, width and height in picture pixels, here without the
    // rounding of sourceValue.
    auto* data = new Ary<Object>(2);
    data->set(0, img);
    data->set(1,
              new NumArray<float>(6, p[5], p[6], static_cast<float>(p[3]) * k, static_cast<float>(p[4]) * k,
                                  static_cast<float>(p[5]) * k, static_cast<float>(p[6]) * k));
    // Adding the region's offsets to the stored position puts the effect exactly over the pressed
    // picture that drawKey drew.
    effects->add(new TouchEffect(this, 0, static_cast<float>(comp->extra1 + p[1]),
                                 static_cast<float>(comp->extra2 + p[2]), comp, data));
}
