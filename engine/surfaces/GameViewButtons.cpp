// The buttons of the game view: registration with margins, clamping and
// overlap sharing, the drawing of the ids that draw something, and the
// touch effects of the view.
#include "engine/surfaces/GameView.h"

#include <algorithm>

#include "core/Ary.h"
#include "engine/app/GameHooks.h"
#include "engine/app/IApplication.h"
#include "engine/forms/FormManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Seb.h"
#include "engine/surfaces/SurfaceImages.h"
#include "engine/surfaces/TouchEffect.h"
#include "engine/surfaces/TouchEffectManager.h"

// clang-format off
const std::array<std::array<int, 7>, 12> GameView::kEffectFrames = {{
    {0, -5, -8, 0, 57, 15, 20},
    {0, -4, -8, 15, 57, 15, 20},
    {0, -9, -12, 31, 57, 20, 26},
    {0, -6, -12, 52, 57, 20, 26},
    {0, -11, -11, 1, 85, 22, 21},
    {0, -11, -11, 24, 85, 22, 21},
    {0, -14, -14, 47, 85, 28, 28},
    {0, -14, -14, 76, 85, 28, 28},
    {0, 0, 0, 70, 1, 7, 26},
    {0, 0, 0, 78, 1, 8, 26},
    {0, 0, 0, 87, 1, 7, 26},
    {0, -2, -13, 73, 57, 9, 23},
}};

// Margins widen the touch rectangle outward, and a negative one shrinks it: id 11 at x 50 with
// width 100 reaches from 10 to 140. The row number is the id, and the table's size decides which
// ids are known, so rows must stay in order.
const std::array<std::array<int, 6>, 25> GameView::kButtonMargins = {{
    {10, 10, 10, 10, 1, 1},     // 0
    {120, 120, 120, 20, 1, 1},  // 1
    {15, 15, 10, 10, 1, 1},     // 2
    {0, 0, 0, 0, 1, 1},         // 3
    {0, 0, 0, 0, 0, 1},         // 4
    {0, 0, 0, 0, 1, 1},         // 5
    {0, 0, 0, 0, 1, 1},         // 6
    {0, 0, 0, 0, 1, 1},         // 7
    {40, 40, 10, 10, 1, 1},     // 8
    {40, 40, 10, 10, 1, 1},     // 9
    {240, 240, 10, 10, 1, 1},   // 10
    {40, -10, 3, 3, 1, 1},      // 11
    {20, 20, 0, 0, 0, 1},       // 12
    {0, 0, 0, 0, 0, 0},         // 13
    {2, 25, 0, 0, 0, 1},        // 14
    {20, 20, 0, 0, 0, 1},       // 15
    {0, 0, 0, 0, 0, 1},         // 16
    {0, 0, 0, 0, 0, 1},         // 17
    {0, 0, 0, 0, 1, 1},         // 18
    {0, 0, 0, 0, 0, 0},         // 19
    {0, 0, 0, 0, 1, 1},         // 20
    {0, 0, 0, 0, 1, 1},         // 21
    {0, 0, 0, 0, 1, 1},         // 22
    {0, 0, 0, 0, 1, 1},         // 23
    {0, 0, 0, 0, 1, 1},         // 24
}};
// clang-format on

namespace {

bool knownId(int id) {
    return id >= 0 && id < static_cast<int>(GameView::kButtonMargins.size());
}

// The margins and flags of an id; an id outside the table has none and is
// clamped.
const std::array<int, 6>& marginsOf(int id) {
    static const std::array<int, 6> none = {0, 0, 0, 0, 0, 1};
    return knownId(id) ? GameView::kButtonMargins[static_cast<size_t>(id)] : none;
}

// The exclusion mask: the id's own bit when the id is exclusive, and the
// option's mask.
int exclusionMask(const TouchComponent* k) {
    int m = 0;
    // The shift stays in range because ids outside the table get the default row, whose exclusive
    // flag is 0.
    if (marginsOf(k->id)[4] == 1) m = 1 << k->id;
    if (k->option != nullptr) m |= k->option->mask;
    return m;
}

int idBit(const TouchComponent* k) {
    return k->id >= 0 && k->id < 32 ? 1 << k->id : 0;
}

int valueAt(const std::vector<int>& list, size_t i) {
    return i < list.size() ? list[i] : 0;
}

} // namespace

TouchComponent* GameView::addButton(Graphics* g, int id, int x, int y, int w, int h, int sub,
                                    TouchOption* option) {
    return getInstance()->registerButton(g, id, x, y, w, h, sub, option);
}

// With a null g no origin is added, and the drawing and viewport steps of registerButton are
// skipped.
TouchComponent* GameView::addScreenButton(int id, int sub, TouchOption* option) {
    GameView* view = getInstance();
    return view->registerButton(nullptr, id, 0, 0, view->getLogicalWidth(), view->getLogicalHeight(), sub,
                                option);
}

// Draws the button if its id has a picture, then works out the touch rectangle: absolute position,
// margins, adjustments by id, viewport shift, clamping and display scale. The result is registered
// and trimmed against its neighbours. Drawing comes before the form and flag checks, so a button
// that those refuse is still visible.
TouchComponent* GameView::registerButton(Graphics* g, int id, int x, int y, int w, int h, int sub,
                                         TouchOption* option) {
    GameHooks& hooks = gameHooks();
    FormManager* forms = hooks.formManager();

    // A slider needs its column count, and more than one column: the knob's
    // step divides by the count less one.
    if (id == 19 && (option == nullptr || option->grid.size() < 5 || option->grid[4] == 1)) return nullptr;

    if (g != nullptr) {
        if (id == 21) {
            // The picture sits 15 units in from the right end, halfway down; id 20 mirrors it at
            // the left end. Frames 6 and 7 stand for touched, 4 and 5 for untouched.
            drawEffect(g, static_cast<float>(x - 15 + w), static_cast<float>(y + h / 2),
                       wasTouched(21, sub) ? 6 : 4);
        } else if (id == 20) {
            drawEffect(g, static_cast<float>(x + 15), static_cast<float>(y + h / 2),
                       wasTouched(20, sub) ? 7 : 5);
        } else if (id == 19) {
            // The track is 4 units high and centred: y 100 and h 24 put it at 110. The full-width
            // strip is only the middle 2 units, which leaves the corners open.
            const int cy = (h - 4) / 2 + y;
            g->setColor(30, 30, 30);
            g->fillRect(static_cast<float>(x + 1), static_cast<float>(cy), static_cast<float>(w - 2), 4);
            g->fillRect(static_cast<float>(x), static_cast<float>(cy + 1), static_cast<float>(w), 2);
            // Whole units per column: w 102 with 5 columns gives 25, so value 3 puts the knob 75
            // units from x.
            const int step = (w - 2) / (option->grid[4] - 1);
            const int pos = valueOf(sub);
            drawEffect(g, static_cast<float>(step * pos + x), static_cast<float>(cy + 2), 11);
            // From here on the rectangle is the knob's and no longer the track's: 32 units wide,
            // starting 15 left of the knob's position.
            x = x - 15 + step * pos;
            w = 32;
        } else if (id == 12 || id == 14 || id == 15) {
            const int total = option != nullptr ? valueAt(option->values, 0) : 0;
            const int visible = option != nullptr ? valueAt(option->values, 1) : 0;
            const bool touched = isTouched(id, sub);
            // Using a scroll bar gives up the focus of a confirm button.
            if (touched) clearButtonFocus();
            const int top = valueOf(sub);
            // Stays empty when no knob was drawn; the rectangle passed in is then registered as it
            // is.
            std::optional<std::array<int, 2>> knob;
            if (id == 15) {
                knob = hooks.drawScrollBar(forms->getActiveForm(), g, x, y, w, h, top, total - 1, visible,
                                           touched);
            } else if (const std::array<int, 2>* drawn =
                           drawScrollBar(g, x, y, w, h, top, total - 1, visible, touched, id == 12 ? 0 : 1)) {
                // Copied, because drawScrollBar returns a pointer to scrollKnob, which the next
                // bar overwrites.
                knob = *drawn;
            }
            if (knob) {
                // At rest, or with nothing to scroll, the touch rectangle shrinks to the knob.
                // While touched with entries to scroll, the option is set up for dragging instead.
                if (!touched || total - visible <= 0) {
                    y = (*knob)[0];
                    h = (*knob)[1];
                    w = 5;
                } else {
                    if (option == nullptr) option = TouchOption::create();
                    option->flags |= 0x24;
                    if (id == 15) {
                        // For id 15 the grid holds absolute positions, so g's origin is added
                        // here; it has not yet been added to x and y.
                        option->grid = {x + g->getOriginX(),
                                        y + g->getOriginY(),
                                        w,
                                        static_cast<int>(static_cast<float>(h) * getScale() / 100.0f),
                                        0,
                                        total,
                                        top,
                                        visible};
                    } else if (visible == 1) {
                        option->grid = {x, y, w, h, 0, total};
                    } else {
                        // The distance the knob can travel, shared among the possible tops: h 200,
                        // knob 40, total 20 and visible 4 give 160 / 16 = 10 units per entry. The
                        // branch above guarantees that total exceeds visible.
                        option->stepY = (h - (*knob)[1]) / (total - visible);
                    }
                    // A very tall and wider rectangle keeps the finger on the bar when it strays
                    // during a drag.
                    x -= 30;
                    y = -1000;
                    w = 125;
                    h = 2000;
                }
            }
        }
    }

    FormBase* active = forms->getActiveForm();
    FormBase* current = forms->getCurrentForm();
    // Buttons are registered when the active form is also the current one. Two different forms
    // pass only if both have id 5 and the mode flag set.
    if (active != current) {
        const bool bothMarked = active != nullptr && current != nullptr && active->getId() == 5 &&
                                current->getId() == 5 && hooks.isModeFlagSet(active) &&
                                hooks.isModeFlagSet(current);
        if (!bothMarked) return nullptr;
    }
    // Checked after the drawing, so the flag yields a picture without a touch area.
    if (option != nullptr && (option->flags & TouchOption::kNotRegistered) != 0) return nullptr;

    int ox = 0, oy = 0;
    if (g != nullptr) {
        ox = g->getOriginX();
        oy = g->getOriginY();
        x += ox;
        y += oy;
        // x and y are absolute from here on, so g's origin is cleared meanwhile. Every later
        // return has to call restore() first, or the form would go on painting at the wrong
        // origin.
        g->setOrigin(0, 0);
        // Stores the rectangle before margins are added, so the highlight follows the button and
        // not its touch area. The leading 0 is the kind that drawHighlights accepts. Nothing is
        // stored while a finger is down.
        if (option != nullptr && (option->flags & TouchOption::kConfirm) != 0 && isButtonFocused(id, sub) &&
            !isTouching())
            highlights.addElement(new NumArray<int>(5, 0, x, y, w, h));
    }
    auto restore = [&] {
        if (g != nullptr) g->setOrigin(ox, oy);
    };
    // Components are taken only during a paint; outside one, the button ends here with the origin
    // put back.
    if (!painting) {
        restore();
        return nullptr;
    }

    const std::array<int, 6>& margins = marginsOf(id);
    // An option with its own hit margins replaces all four of the table's; entries missing from
    // its list count as 0, so a list of just 8 widens the left side alone.
    const bool ownMargins = option != nullptr && !option->hitMargin.empty();
    auto margin = [&](size_t i) { return ownMargins ? valueAt(option->hitMargin, i) : margins[i]; };
    int left = x - margin(0);
    int right = x + w + margin(1);
    int top = y - margin(2);
    int bottom = y + h + margin(3);

    if (id == 8) {
        if (active != current) right = x + w;
    } else if (id == 9) {
        // Beside a registered id 8 button, id 9 gives up its left margin of 40. This sees only an
        // id 8 button registered earlier in the paint.
        if (findComponent(8) != nullptr) left = x;
    } else if (id == 13) {
        // An edge area gives way to id 2 and 3 buttons registered before it: the upper area starts
        // below such a button, the lower one ends above it. Each test uses the rectangle as
        // already shortened.
        for (int i = 0; i < getComponentCount(); ++i) {
            TouchComponent* k = getComponent(i);
            if (k->id != 2 && k->id != 3) continue;
            if (!rectsTouch(left, top, right - left, bottom - top, k->x, k->y, k->width, k->height)) continue;
            if ((sub & 0xFFFF) == 0)
                top = k->y + k->height;
            else if ((sub & 0xFFFF) == 1)
                bottom = k->y;
        }
    } else if (id == 12 || id == 14 || id == 15) {
        // A touched bar already has its large drag rectangle and gets kTop; an untouched one is
        // made 20 units taller at both ends, so the knob is easier to hit.
        if (isTouched(id, sub)) {
            if (option == nullptr) option = TouchOption::create();
            option->flags |= TouchOption::kTop;
        } else {
            top -= 20;
            bottom += 20;
        }
    } else if (id == 19) {
        // A touched slider covers the whole logical screen, so the finger may leave the track. The
        // option cannot be null here, as sliders without one were refused at the start.
        if (isTouched(19, sub)) {
            option->flags |= TouchOption::kTop;
            left = 0;
            top = 0;
            right = getLogicalWidth();
            bottom = getLogicalHeight();
        }
    }

    if (g != nullptr && isScaleEnabled()) {
        const int* viewport = g->getViewport();
        // Turns the viewport's pixel offset into units of g's scale: offset 60 at view scale 200
        // and g scale 100 is 30 units, times ratio 2, so 60.
        const double ratio = static_cast<double>(getScale()) / static_cast<double>(g->getScale());
        const int dx =
            static_cast<int>(static_cast<double>(static_cast<float>(viewport[0] * 100) / getScale()) * ratio);
        const int dy =
            static_cast<int>(static_cast<double>(static_cast<float>(viewport[1] * 100) / getScale()) * ratio);
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }

    // Limits the rectangle to the view, measured in units of the scale in use: a width of 640 at
    // scale 200 ends at 320. Rows without the clamp flag and options with kUnclamped skip this.
    if (margins[5] == 1 && !(option != nullptr && (option->flags & TouchOption::kUnclamped) != 0)) {
        const int s = static_cast<int>(g != nullptr && isScaleEnabled() ? static_cast<float>(g->getScale())
                                                                        : getScale());
        const int maxX = static_cast<int>(getWidth() * 100.0f / static_cast<float>(s));
        const int maxY = static_cast<int>(getHeight() * 100.0f / static_cast<float>(s));
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, maxX);
        bottom = std::min(bottom, maxY);
    }

    int width = right - left;
    int height = bottom - top;
    const float display = application != nullptr ? application->getScreenScale() : getScale();
    if (g != nullptr && isScaleEnabled() && display != getScale()) {
        // Converts from the view's scale to the display's. The position is stretched about g's
        // origin: from 200 to 300 with ox 20, left 60 becomes 80, and a width of 40 becomes 60.
        const double r = static_cast<double>(display) / static_cast<double>(getScale());
        left = static_cast<int>((left - ox) * r) + ox;
        top = static_cast<int>((top - oy) * r) + oy;
        width = static_cast<int>(width * r);
        height = static_cast<int>(height * r);
    }

    TouchComponent* comp = addComponent(id, left, top, width, height, sub, option);
    if (comp != nullptr) {
        // Keeps the absolute position without margins; addSebButton replaces it with the sprite's.
        comp->setExtra(x, y);
        trim(comp);
    }
    restore();
    return comp;
}

// Shares out the overlap between a new component and those already registered, changing both
// rectangles, so that neighbouring margins do not claim the same touch. Components are compared
// one by one, each with the rectangle left by the cuts before it.
void GameView::trim(TouchComponent* comp) {
    for (int i = 0; i < getComponentCount(); ++i) {
        TouchComponent* k = getComponent(i);
        if (k == comp) continue;
        // One side's mask is enough to exclude the pair, but components with different touch modes
        // are left alone.
        const bool excluded = (exclusionMask(k) & idBit(comp)) != 0 || (exclusionMask(comp) & idBit(k)) != 0;
        if (!excluded || k->getTouchMode() != comp->getTouchMode()) continue;
        if (!rectsTouch(comp->x, comp->y, comp->width, comp->height, k->x, k->y, k->width, k->height))
            continue;
        // The overlap along each axis: from the nearer far edge back to the
        // farther near edge, so that a rectangle reaching past the other
        // counts only the part they share.
        const int ow = std::min(comp->x + comp->width, k->x + k->width) - std::max(comp->x, k->x);
        const int oh = std::min(comp->y + comp->height, k->y + k->height) - std::max(comp->y, k->y);
        const bool sameRow = comp->y == k->y && comp->height == k->height;
        const bool sameColumn = comp->x == k->x && comp->width == k->width;
        // Buttons of one row are split side by side and those of one column one above the other,
        // whatever the shape of their overlap. Otherwise the cut runs across the thinner side of
        // the overlap, which costs the least area.
        if (sameRow || (ow < oh && !sameColumn)) {
            TouchComponent* l = comp->x <= k->x ? comp : k;
            TouchComponent* r = l == comp ? k : comp;
            // Left 0 to 60 and right 50 to 110 overlap by 10 and then meet at 55. With an odd
            // overlap the right one gives up the extra unit, so no gap or overlap is left between
            // them.
            const int half = ow / 2;
            l->width -= half;
            r->x += ow - half;
            r->width -= ow - half;
        } else {
            TouchComponent* u = comp->y <= k->y ? comp : k;
            TouchComponent* d = u == comp ? k : comp;
            const int half = oh / 2;
            u->height -= half;
            d->y += oh - half;
            d->height -= oh - half;
        }
    }
}

TouchComponent* GameView::addSebButton(Graphics* g, int id, int x, int y, Seb* seb, int frame, int sub,
                                       TouchOption* option) {
    GameView* view = getInstance();
    static const std::array<int16_t, 4> noBounds = {0, 0, 0, 0};
    // The bounds are the frame's offset from (x, y) and its size. Without a bank they are all 0,
    // and the touch area consists of the margins alone.
    const std::array<int16_t, 4>& bounds = seb != nullptr ? seb->getFrameBounds(frame) : noBounds;
    if (g != nullptr && (id == 1 || id == 18)) {
        const bool held = view->wasTouched(id, sub);
        // Held buttons use pictures 2 and 3, others 0 and 1; sprite frame 3 takes the even one of
        // each pair.
        const int e = held ? (frame == 3 ? 2 : 3) : (frame == 3 ? 0 : 1);
        view->drawEffect(g, static_cast<float>(x), static_cast<float>(y), e);
    }
    const int ox = g != nullptr ? g->getOriginX() : 0;
    const int oy = g != nullptr ? g->getOriginY() : 0;
    TouchComponent* comp = addButton(g, id, x + bounds[0], y + bounds[1], bounds[2], bounds[3], sub, option);
    // Overwrites the extras from registerButton with the sprite's own absolute position, without
    // the frame's offset, and adds the frame number. handleEvent starts the click effect from
    // these.
    if (comp != nullptr) comp->setExtra(x + ox, y + oy, frame);
    return comp;
}

TouchEffect* GameView::startEffect(int type, int x, int y, int frame, TouchComponent* c) {
    TouchEffect* effect = nullptr;
    // An unknown frame, such as -1, still makes an effect, but one without picture data and placed
    // exactly at (x, y).
    if (frame < 0 || frame >= static_cast<int>(kEffectFrames.size())) {
        effect = new TouchEffect(this, type, static_cast<float>(x), static_cast<float>(y), c, nullptr);
    } else {
        const std::array<int, 7>& f = kEffectFrames[static_cast<size_t>(frame)];
        const float k = pictures != nullptr ? pictures->factor(f[0]) : 0.0f;
        auto* data = new Ary<Object>(2);
        data->set(0, pictures != nullptr ? pictures->image(f[0]) : nullptr);
        // Six numbers: the drawn size, then the source rectangle. Frame 2 is drawn 15 by 19.5;
        // with a factor of 2 its source is 40 by 52 at (62, 114).
        data->set(1, new NumArray<float>(6, f[5] * 0.75, f[6] * 0.75, static_cast<float>(f[3]) * k,
                                         static_cast<float>(f[4]) * k, k * static_cast<float>(f[5]),
                                         k * static_cast<float>(f[6])));
        effect = new TouchEffect(this, type, static_cast<float>(x + f[1] * 0.75),
                                 static_cast<float>(y + f[2] * 0.75), c, data);
    }
    effects->add(effect);
    return effect;
}

void GameView::drawEffect(Graphics* g, float x, float y, int frame) {
    if (frame < 0 || frame >= static_cast<int>(kEffectFrames.size())) return;
    const std::array<int, 7>& f = kEffectFrames[static_cast<size_t>(frame)];
    drawEffectFrame(g, x, y, static_cast<float>(f[5] * 0.75), static_cast<float>(f[6] * 0.75), frame);
}

void GameView::drawEffectFrame(Graphics* g, float x, float y, float dw, float dh, int frame) {
    if (g == nullptr || pictures == nullptr || frame < 0 || frame >= static_cast<int>(kEffectFrames.size()))
        return;
    const std::array<int, 7>& f = kEffectFrames[static_cast<size_t>(frame)];
    Image* img = pictures->image(f[0]);
    if (img == nullptr) return;
    const float k = pictures->factor(f[0]);
    // The offset stays at 0.75 of the table's whatever dw and dh are, so another size grows from
    // the same top left corner. Source values are rounded to whole pixels: 57 at factor 1.5 is
    // 85.5 and becomes 86.
    g->drawScaledRegion(img, static_cast<float>(x + f[1] * 0.75), static_cast<float>(y + f[2] * 0.75), dw, dh,
                        static_cast<int>(static_cast<float>(f[3]) * k + 0.5f),
                        static_cast<int>(static_cast<float>(f[4]) * k + 0.5f),
                        static_cast<int>(static_cast<float>(f[5]) * k + 0.5f),
                        static_cast<int>(static_cast<float>(f[6]) * k + 0.5f));
}

const std::array<int, 2>* GameView::drawScrollBar(Graphics* g, int x, int y, int w, int h, int top, int last,
                                                  int visible, bool touched, int style) {
    // Here last is the index of the last entry. When all entries fit, it is raised to fill the
    // window, so the knob takes the whole height, and the bar is shown as untouched.
    if (last <= visible - 1) {
        touched = false;
        last = visible - 1;
    }
    if (style == 0) {
        w += 2;
        x -= 1;
        g->setColor(0x48, 0x21, 0x23);
    } else {
        g->setColor(0xa8, 0x5f, 0x50);
        g->fillRect(static_cast<float>(x), static_cast<float>(y - 1), static_cast<float>(w + 2),
                    static_cast<float>(h + 2));
        g->setColor(0xca, 0x96, 0x42);
    }
    g->fillRect(static_cast<float>(x + w / 2), static_cast<float>(y), 1, static_cast<float>(h - 2));
    g->fillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), 1);
    g->fillRect(static_cast<float>(x), static_cast<float>(y + h - 3), static_cast<float>(w), 1);
    // Keeps the divisor last + 1 at 1 or more, even for an empty list with nothing visible.
    last = std::max(last, 0);
    // With y 10, h 100, top 5, last 19 and visible 4, the knob starts at 35 and is 20 high. A knob
    // that would pass the end of the bar is cut off there.
    const int ky = top * h / (last + 1) + y;
    int kh = visible * h / (last + 1);
    if (ky + kh > y + h) kh = y + h - ky;
    // A very long list can round the knob down to nothing: 4 visible of 500 on a height of 100
    // gives 0. The track is already drawn by then.
    if (kh < 1) return nullptr;
    int fill = 0, corner = 0;
    if (touched) {
        fill = corner = Graphics::getColorOfRGB(0xf0, 0x82, 0x00);
    } else if (style == 0) {
        fill = corner = Graphics::getColorOfRGB(0x48, 0x21, 0x23);
    } else {
        fill = Graphics::getColorOfRGB(0xf3, 0xd2, 0x72);
        corner = Graphics::getColorOfRGB(0xca, 0x96, 0x42);
    }
    g->setColor(fill);
    g->fillRect(static_cast<float>(x), static_cast<float>(ky), static_cast<float>(w), static_cast<float>(kh));
    g->setColor(corner);
    // Repaints the four corner pixels. This shows only in style 1 at rest, where the corner colour
    // differs from the fill.
    for (const auto& [cx, cy] : {std::pair{x, ky}, std::pair{x + w - 1, ky}, std::pair{x, ky + kh - 1},
                                 std::pair{x + w - 1, ky + kh - 1}})
        g->fillRect(static_cast<float>(cx), static_cast<float>(cy), 1, 1);
    // The result lives in a member, so it is valid until the next bar is drawn.
    scrollKnob = {ky, kh};
    return &scrollKnob;
}
