// What the game view's buttons do when touched, the areas the view adds at
// the end of every paint, and the focus of the confirm-type buttons.
#include "engine/surfaces/GameView.h"

#include <algorithm>

#include "engine/app/Canvas.h"
#include "engine/app/GameHooks.h"
#include "engine/app/IApplication.h"
#include "engine/forms/FormManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/TouchEffect.h"

namespace {

// A packed value carries a form key in its high half and a signed value in its low half: 0x30005
// means 5 under the key 0x30000.
constexpr int kHighHalf = static_cast<int>(0xFFFF0000u);

// The signed 16-bit value in the low half of a packed value.
int lowValue(int packed) {
    return static_cast<int16_t>(packed & 0xFFFF);
}

// A sub of the key ids: a key code when its high half is 0 (0 standing for
// select), else a packed value.
bool isKeyCode(int sub) {
    return (sub & kHighHalf) == 0;
}

// Codes outside 0 to 30 give an empty mask, which keeps the shift clear of the sign bit.
int keyMask(int code) {
    return code >= 0 && code < 31 ? 1 << code : 0;
}

int keyCodeOf(int sub) {
    return sub == 0 ? 20 : sub;
}

int valueAt(const std::vector<int>& list, size_t i) {
    return i < list.size() ? list[i] : 0;
}

} // namespace

// Tests instance rather than calling getInstance, so that clearing the focus never creates the
// view.
void GameView::clearButtonFocus() {
    if (instance == nullptr) return;
    instance->focusKey = kNoFocus;
    instance->blinkCounter = 0;
}

bool GameView::isButtonFocused(int id, int sub) {
    return instance != nullptr && instance->focusKey == TouchComponent::makeKey(id, sub);
}

// The low half of key is masked off, so a list's edge areas, whose subs differ only in bit 0, read
// the same form value. Without a form the value is 0.
int GameView::valueOf(int key) {
    FormBase* form = currentForm();
    return form != nullptr ? form->getValue(key & kHighHalf) : 0;
}

void GameView::setValueOf(int key, int value) {
    FormBase* form = currentForm();
    if (form != nullptr) form->setValue(key & kHighHalf, value);
}

void GameView::applyParams(TouchComponent* c) {
    if (c == nullptr || c->option == nullptr) return;
    FormBase* form = currentForm();
    if (form == nullptr) return;
    // A copy: a value handler may register or reset components.
    const std::vector<int> params = c->option->param;
    // Entries are written in list order; of two entries with the same key the later one stands.
    for (int q : params)
        form->setValue(q & kHighHalf, lowValue(q));
}

// The params follow the packed value and so can overwrite it. A packed value whose high half is 0
// writes nothing itself, but the params are still applied.
void GameView::apply(int packed, TouchComponent* c) {
    if ((packed & kHighHalf) != 0) setValueOf(packed, lowValue(packed));
    applyParams(c);
}

void GameView::select() {
    canvas->tapKey(1 << 20);
}

void GameView::handleEvent(TouchEvent& e) {
    FormBase* form = currentForm();
    // A false result from the hook ends the event here, before any default action. Without a
    // current form the hook is skipped and the default action runs directly.
    if (form != nullptr && !gameHooks().handleEvent(form, e)) return;
    TouchComponent* comp = e.component;
    if (comp == nullptr) return;
    const int kind = e.kind;
    const int sub = comp->sub;
    switch (comp->id) {
    case 0:
        if (kind == TouchEvent::kRelease) {
            select();
        } else if (kind == TouchEvent::kEnter) {
            // The whole sub is stored under 0x30000, not split into key and value as apply() would
            // do.
            if (form != nullptr) form->setValue(0x30000, sub);
            applyParams(comp);
        }
        break;
    case 1:
    case 18:
        if (kind == TouchEvent::kClick) {
            // The sub goes straight into keyMask here, without keyCodeOf, so a sub of 0 is key
            // code 0 and not select.
            canvas->tapKey(keyMask(sub));
            // The extras were set by addSebButton: the sprite's absolute position and its frame.
            // Frame 3 takes effect picture 2, other frames picture 3, the same pair that is drawn
            // while the button is held.
            TouchEffect* effect = startEffect(0, comp->extra1, comp->extra2, comp->extra3 == 3 ? 2 : 3, comp);
            effect->vx = sub == 16 ? -10.0f : 10.0f;
        }
        break;
    case 2:
        // The value is written at the press, so the form already holds it when the click taps
        // select.
        if (kind == TouchEvent::kPress)
            apply(sub, comp);
        else if (kind == TouchEvent::kClick)
            select();
        break;
    case 3:
    case 9:
        if (kind == TouchEvent::kRelease || kind == TouchEvent::kEnter) {
            // The value must be in the form before select is tapped. Sliding onto the button
            // changes the value without selecting.
            apply(sub, comp);
            if (kind == TouchEvent::kRelease) select();
        }
        break;
    case 4:
    case 20:
    case 21:
        if (kind == TouchEvent::kClick) {
            if (isKeyCode(sub))
                canvas->tapKey(keyMask(keyCodeOf(sub)));
            else
                apply(sub, comp);
        }
        break;
    case 5:
        if (kind == TouchEvent::kPress) {
            if (isKeyCode(sub))
                canvas->pressKey(keyMask(keyCodeOf(sub)));
            else
                apply(sub, comp);
        } else if (kind == TouchEvent::kPressEnded || kind == TouchEvent::kDropped) {
            if (isKeyCode(sub)) canvas->releaseKey(keyMask(keyCodeOf(sub)));
        }
        break;
    case 6:
        if (kind == TouchEvent::kPress) {
            if (isKeyCode(sub))
                canvas->pressKey(keyMask(keyCodeOf(sub)));
            else
                apply(sub, comp);
        }
        break;
    case 7:
        if (kind == TouchEvent::kRelease) {
            if (isKeyCode(sub))
                canvas->pressKey(keyMask(keyCodeOf(sub)));
            else
                apply(sub, comp);
        }
        break;
    case 8:
        if (kind == TouchEvent::kRelease || kind == TouchEvent::kEnter) {
            // What id 8 does depends on whether an id 9 button is registered. Without one it acts
            // like id 3: apply, and select on release. With one it never selects, and reacts only
            // when the form's value differs: sub 0x40002 does nothing while the value is already
            // 2.
            if (findComponent(9) == nullptr) {
                apply(sub, comp);
                if (kind == TouchEvent::kRelease) select();
            } else if (valueOf(sub) != (sub & 0xFFFF)) {
                canvas->tapKey(1 << 16);
                apply(sub, comp);
            }
        }
        break;
    case 10:
    case 11:
        if (kind == TouchEvent::kRelease || kind == TouchEvent::kEnter) {
            apply(sub, comp);
            if (kind == TouchEvent::kRelease) {
                // A confirm button needs two releases: the first one moves the focus to it, and
                // the next one, with its key already in focusKey, selects. The value is applied
                // both times.
                if (comp->hasOption(TouchOption::kConfirm) && comp->getKey() != focusKey)
                    focusKey = comp->getKey();
                else
                    select();
            }
        }
        break;
    case 12:
    case 14:
    case 15:
        scroll(e, comp);
        break;
    case 13:
        listEdge(e, comp);
        break;
    case 16:
        focusArea(e);
        break;
    case 19:
        if (kind == TouchEvent::kGridCell) {
            if ((sub & kHighHalf) != 0) setValueOf(sub, e.valueX);
            applyParams(comp);
        }
        break;
    default:
        break;
    }
}

// Moves a list's top entry. The option's values are the total, the visible count and, optionally,
// the key of the selection, which is moved along with the top.
void GameView::scroll(TouchEvent& e, TouchComponent* c) {
    if (c->option == nullptr) return;
    const std::vector<int> values = c->option->values;
    const int total = valueAt(values, 0);
    const int visible = valueAt(values, 1);
    const bool hasSelection = values.size() >= 3;
    const int sub = c->sub;
    const int old = valueOf(sub);
    int n = 0;
    // A step is relative to the present top, a grid cell names the new top itself.
    if (e.kind == TouchEvent::kStep)
        n = old + e.valueY;
    else if (e.kind == TouchEvent::kGridCell)
        n = e.valueY;
    else
        return;
    if (n == 0x7fffffff) return;
    // The lower bound comes last, so a list shorter than its window ends at 0: total 3 and visible
    // 5 give -2 first, then 0.
    n = std::min(n, total - visible);
    n = std::max(n, 0);
    if (n == old) return;
    setValueOf(sub, n);
    applyParams(c);
    if (!hasSelection) return;
    const int selectionKey = values[2];
    int s = valueOf(selectionKey);
    // Under id 14 one step of the top moves the selection by two entries: top 1 to 3 takes
    // selection 4 to 8. The other ids move it one for one and hold it below total.
    if (c->id == 14) {
        s = std::max(s + 2 * (n - old), 0);
    } else {
        s = std::max(s + (n - old), 0);
        if (s >= total) s = total - 1;
    }
    setValueOf(selectionKey, s);
    applyParams(c);
}

// While an edge area is held, each hold event moves the selection by one entry, up when the low
// half of the sub is 0 and down when it is 1; the top then follows. A selection key of -1 turns
// this off.
void GameView::listEdge(TouchEvent& e, TouchComponent* c) {
    if (e.kind != TouchEvent::kHold || c->option == nullptr) return;
    const std::vector<int> values = c->option->values;
    if (values.size() < 3 || values[2] == -1) return;
    const int total = values[0];
    const int visible = values[1];
    const int selectionKey = values[2];
    const int topKey = c->sub;
    auto write = [&](int key, int value) {
        setValueOf(key, value);
        applyParams(c);
    };
    const int s = valueOf(selectionKey);
    if ((topKey & 0xFFFF) == 0 && s > 0)
        write(selectionKey, s - 1);
    else if ((topKey & 0xFFFF) == 1 && s < total - 1)
        write(selectionKey, s + 1);
    // Brings the selection back into the window: selection 7 with 5 visible gives top 3, which
    // shows 3 to 7. Values are read again from the form after each write, since the params may
    // have changed them.
    if (valueOf(selectionKey) >= valueOf(topKey) + visible)
        write(topKey, valueOf(selectionKey) - (visible - 1));
    if (valueOf(selectionKey) < valueOf(topKey)) write(topKey, valueOf(selectionKey));
    // Pulls the top back until the window ends within the list: total 10, visible 4 and top 8 end
    // at 6. The loop relies on the form storing each lowered top.
    while (valueOf(topKey) >= 1 && valueOf(topKey) + visible > total)
        write(topKey, valueOf(topKey) - 1);
}

bool GameView::holdsEventOnScrollBar(int kind) {
    return findEvent(12, kind) != nullptr || findEvent(14, kind) != nullptr || findEvent(15, kind) != nullptr;
}

// Reached through the full-screen area that endPaint adds when a confirm button exists. Touches
// that belong neither to the focused button nor, for press and release, to a scroll bar take the
// focus away.
void GameView::focusArea(TouchEvent& e) {
    switch (e.kind) {
    case TouchEvent::kPress:
        blinkCounter = 0;
        if (!holdsEventOnScrollBar(TouchEvent::kPress) && findEvent(focusKey, TouchEvent::kPress) == nullptr)
            clearButtonFocus();
        break;
    case TouchEvent::kRelease:
        if (focusKey != kNoFocus && !holdsEventOnScrollBar(TouchEvent::kRelease) &&
            findEvent(focusKey, TouchEvent::kRelease) == nullptr)
            clearButtonFocus();
        break;
    case TouchEvent::kDrag:
        if (focusKey != kNoFocus && findEvent(focusKey, TouchEvent::kDrag) == nullptr) clearButtonFocus();
        break;
    default:
        break;
    }
}

void GameView::endPaint(Graphics* g) {
    TouchComponent* bar = nullptr;
    TouchComponent* first = nullptr;
    TouchComponent* last = nullptr;
    TouchComponent* confirm = nullptr;
    // Rows are ordered by the signed low half of their sub, so -1 comes before 0.
    auto order = [](const TouchComponent* c) {
        return static_cast<int>(static_cast<int16_t>(c->sub & 0xFFFF));
    };
    for (int i = 0; i < getComponentCount(); ++i) {
        TouchComponent* c = getComponent(i);
        if (c->id == 12 || c->id == 15) bar = c;
        if (c->id == 11) {
            if (first == nullptr || order(c) < order(first)) first = c;
            if (last == nullptr || order(c) > order(last)) last = c;
        }
        if (c->hasOption(TouchOption::kConfirm)) confirm = c;
    }
    // The outer rows are stretched by 10 units away from the list. A single row is both first and
    // last and grows both ways: y 50, height 20 becomes y 40, height 40.
    if (first != nullptr) {
        first->y -= 10;
        first->height += 10;
    }
    if (last != nullptr) last->height += 10;
    if (first != nullptr && bar != nullptr && first != last) {
        // Each area gets its own copy of the bar's values: a component owns
        // its option.
        const std::vector<int> values = bar->option != nullptr ? bar->option->values : std::vector<int>{};
        const int barSub = bar->sub;
        // An edge area appears once the outer row has been touched, and its own touch keeps it
        // registered in later paints after the finger has left the row. It fills the space above
        // the first row; the one below the last row carries bit 0 in its sub, which listEdge reads
        // as down.
        if (wasTouched(11, first->sub) || wasTouched(13, barSub))
            addComponent(13, first->x, 0, first->width, first->y, barSub, TouchOption::create(values));
        if (wasTouched(11, last->sub) || wasTouched(13, barSub | 1))
            addComponent(13, last->x, last->y + last->height, last->width, 240, barSub | 1,
                         TouchOption::create(values));
    }
    if (confirm != nullptr)
        addComponent(16, 0, 0, getLogicalWidth(), getLogicalHeight(), 0,
                     TouchOption::create(TouchOption::kPassThrough));
    drawHighlights(g);
    // Emptied even when g is null and nothing was drawn, so that rectangles of this paint do not
    // reach the next one.
    highlights.removeAllElements();
    SurfaceBase::endPaint(g);
}

void GameView::drawHighlights(Graphics* g) {
    if (g == nullptr) return;
    // Origin and scale are changed for the highlights and put back at the end.
    const int originX = g->getOriginX();
    const int originY = g->getOriginY();
    const int scalePercent = g->getScale();
    const float display = application != nullptr ? application->getScreenScale() : getScale();
    g->setOrigin(static_cast<int>(getX()), static_cast<int>(getY() * 100.0f / display));
    g->setScale(static_cast<int>(getScale() + 1));
    static const int alphas[6] = {255, 224, 192, 160, 128, 96};
    for (int i = 0; i < highlights.size(); ++i) {
        const NumArray<int>* r = highlights.elementAt(i);
        if (r->length < 5 || r->values[0] != 0) continue;
        int x = r->values[1], y = r->values[2], w = r->values[3], h = r->values[4];
        int d = 2;
        // Larger buttons get the frame drawn inside their edge and a slower blink, three counts
        // per phase instead of two: 40 by 40 at (10, 10) becomes 32 by 34 at (14, 13).
        if (w >= 31 && h >= 31) {
            d = 3;
            x += 4;
            y += 3;
            w -= 8;
            h -= 6;
        }
        // Six phases, fading from 255 to 96: count 7 with d 2 is phase 3, alpha 160.
        const int p = (blinkCounter / d) % 6;
        const int alpha = alphas[p];
        g->setRenderMode(1, alpha / 2, 255 - alpha / 2);
        const int colour = g->getColor();
        g->setColor(255, 153, 0);
        auto rect = [&](int rx, int ry, int rw, int rh) {
            g->drawRect(static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rw),
                        static_cast<float>(rh));
        };
        // One outline is wider and the other taller, so together they form a two-pixel frame with
        // cut corners.
        rect(x - 3, y - 2, w + 5, h + 3);
        rect(x - 2, y - 3, w + 3, h + 5);
        // A second frame moves outward by p pixels. In phase 0 it would cover the first one
        // exactly.
        if (p > 0) {
            rect(x - 3 - p, y - 2 - p, w + 5 + 2 * p, h + 3 + 2 * p);
            rect(x - 2 - p, y - 3 - p, w + 3 + 2 * p, h + 5 + 2 * p);
        }
        g->setColor(colour);
        g->setRenderMode(0, 255, 0);
        // Advances once per highlight drawn; the modulo returns it to 0 before it could overflow.
        if (!g->isDisposed()) blinkCounter = (blinkCounter + 1) % 0x7fffffff;
    }
    g->setScale(scalePercent);
    g->setOrigin(originX, originY);
}
