/*
 * Turns platform touch records into events for rectangular components. addComponent() registers
 * them in a reused pool while painting, and handleMotion() keeps the first and latest motion and
 * the change in distance between two fingers. For each frame prepareTouches() comes first, then
 * matchComponent() queues events in pending, and finishTouches() completes them and passes them to
 * handleEvent(). pressed and held carry a touch from frame to frame; they go by key, since a pool
 * entry may belong to another component by then.
 */
#include "engine/touch/SurfaceBase.h"

#include <cmath>
#include <utility>

#include "engine/app/DeviceFacts.h"

namespace {

// Whether the grid of the option would have cells of no width or height.
bool hasEmptyGridCells(const TouchOption* o) {
    // The six values are x, y, width, height, columns and rows; a width of 3 in 4 columns gives
    // cells of 3 / 4 = 0.
    if (o == nullptr || o->grid.size() < 6) return false;
    const int w = o->gridAt(2), h = o->gridAt(3), columns = o->gridAt(4), rows = o->gridAt(5);
    return (columns > 1 && w / columns == 0) || (rows > 1 && h / rows == 0);
}

} // namespace

SurfaceBase::SurfaceBase() : multiTouchEnabled(newerDevice) {}

SurfaceBase::~SurfaceBase() {
    delete multiTouch;
    events.removeAllElements();
    dropped.removeAllElements();
    pending.removeAllElements();
    pressed.removeAllElements();
    held.removeAllElements();
}

// scale is a percentage: 150 gives 1.5. Pinch distances in pixels are divided by this.
double SurfaceBase::factor() {
    return scaleEnabled ? static_cast<double>(scale / 100.0f) : 1.0;
}

// Overwrites the next pool entry, so the returned pointer names this component only until the
// entry is reused; the key lasts longer. Null comes back outside painting and for a grid with
// empty cells, so callers have to check.
TouchComponent* SurfaceBase::addComponent(int id, int x, int y, int width, int height, int sub,
                                          TouchOption* option) {
    if (!painting) return nullptr;
    // A grid cell of no size would divide by zero when a drag is matched.
    if (hasEmptyGridCells(option)) return nullptr;
    if (componentCount >= pool.length) {
        Ary<TouchComponent> grown(pool.length + kPoolGrowth);
        for (int i = 0; i < pool.length; ++i)
            grown.set(i, pool.get(i));
        for (int i = pool.length; i < grown.length; ++i)
            grown.set(i, new TouchComponent());
        pool = grown;
    }
    TouchComponent* c = pool.get(componentCount);
    // The entry may still hold the option of an earlier registration, which goes before the other
    // fields change.
    c->takeOption(nullptr);
    c->surface = this;
    c->id = id;
    c->x = x;
    c->y = y;
    c->width = width;
    c->height = height;
    c->sub = sub;
    c->takeOption(option);
    ++componentCount;
    return c;
}

TouchComponent* SurfaceBase::findComponent(int id, int sub) {
    return registeredWithKey(TouchComponent::makeKey(id, sub));
}

// Components can share an id and differ in sub; the first in pool order is returned, and
// prepareTouches() may change that order.
TouchComponent* SurfaceBase::findComponent(int id) {
    for (int i = 0; i < componentCount; ++i) {
        TouchComponent* c = pool.get(i);
        if (c->id == id) return c;
    }
    return nullptr;
}

// Only the first componentCount entries are registered; those behind are spare or left from
// earlier use and must not be found.
TouchComponent* SurfaceBase::registeredWithKey(int64_t key) {
    for (int i = 0; i < componentCount; ++i) {
        TouchComponent* c = pool.get(i);
        if (c->getKey() == key) return c;
    }
    return nullptr;
}

int SurfaceBase::indexOfPoint(Vector<TouchPoint>& list, int64_t key) {
    for (int i = 0; i < list.size(); ++i)
        if (list.elementAt(i)->key == key) return i;
    return -1;
}

int SurfaceBase::indexOfPoint(Vector<TouchPoint>& list, int id) {
    for (int i = 0; i < list.size(); ++i)
        if (list.elementAt(i)->id == id) return i;
    return -1;
}

// A kind of -1 accepts every kind, and no match gives an empty list, not null. finishTouches()
// takes an event off the list before handling it, so a call from handleEvent() finds only those
// still to come.
Vector<TouchEvent>* SurfaceBase::getEvents(int id, int kind) {
    auto* found = new Vector<TouchEvent>();
    for (int i = 0; i < events.size(); ++i) {
        TouchEvent* e = events.elementAt(i);
        if (e->component->id == id && (kind == -1 || e->kind == kind)) found->addElement(e);
    }
    return found;
}

Vector<TouchEvent>* SurfaceBase::getEvents(int64_t key, int kind) {
    auto* found = new Vector<TouchEvent>();
    for (int i = 0; i < events.size(); ++i) {
        TouchEvent* e = events.elementAt(i);
        if (e->component->getKey() == key && (kind == -1 || e->kind == kind)) found->addElement(e);
    }
    return found;
}

// Unlike getEvents(), gives null when nothing matches, and otherwise the first match in list
// order.
TouchEvent* SurfaceBase::findEvent(int id, int kind) {
    for (int i = 0; i < events.size(); ++i) {
        TouchEvent* e = events.elementAt(i);
        if (e->component->id == id && (kind == -1 || e->kind == kind)) return e;
    }
    return nullptr;
}

TouchEvent* SurfaceBase::findEvent(int64_t key, int kind) {
    for (int i = 0; i < events.size(); ++i) {
        TouchEvent* e = events.elementAt(i);
        if (e->component->getKey() == key && (kind == -1 || e->kind == kind)) return e;
    }
    return nullptr;
}

TouchEvent* SurfaceBase::findEventByOption(int mask, int kind) {
    for (int i = 0; i < events.size(); ++i) {
        TouchEvent* e = events.elementAt(i);
        if (e->component->hasOption(mask) && (kind == -1 || e->kind == kind)) return e;
    }
    return nullptr;
}

Vector<TouchEvent>* SurfaceBase::getEventsByOption(int mask, int kind) {
    auto* found = new Vector<TouchEvent>();
    for (int i = 0; i < events.size(); ++i) {
        TouchEvent* e = events.elementAt(i);
        if (e->component->hasOption(mask) && (kind == -1 || e->kind == kind)) found->addElement(e);
    }
    return found;
}

// In whole pixels, rounded down: (0, 0) to (3, 4) gives 5, and to (1, 1) gives 1.
int SurfaceBase::distance(const Finger& a, const Finger& b) {
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

// Several records can arrive between two frames. The first tells where the touch began and the
// last where it is now; finishTouches() sets both actions back to -1, so that the next record
// counts as first again.
void SurfaceBase::handleMotion(const TouchRecord& record) {
    if (firstMotion.action == -1) firstMotion.set(record);
    lastMotion.set(record);
    if (!multiTouchEnabled) return;
    const int a = record.actions[0];
    if (a == 2 || a == 6) {
        fingers = {};
        pinchDelta = 0;
        return;
    }
    if (multiTouch == nullptr) multiTouch = new MultiTouch();
    multiTouch->setRecord(record);
    // The old distance has to be taken before fingers is emptied.
    const bool bothBefore = fingers[0].index != -1 && fingers[1].index != -1;
    const int previous = bothBefore ? distance(fingers[0], fingers[1]) : -1;
    fingers = {};
    for (int i = 0; i < record.count && i < TouchRecord::kMaxPoints; ++i) {
        const int index = record.indexes[static_cast<size_t>(i)];
        if (index < 0 || index > 1) continue;
        if (index == 0 && (a & 4) != 0) continue;
        if (index == 1 && (a & 5) == 5) continue;
        fingers[static_cast<size_t>(index)] = {static_cast<int>(record.xPositions[static_cast<size_t>(i)]),
                                               static_cast<int>(record.yPositions[static_cast<size_t>(i)]),
                                               index};
    }
    if (fingers[0].index != -1 && fingers[1].index != -1) {
        const int d = distance(fingers[0], fingers[1]);
        // The first record with both fingers has nothing to compare with and marks the start.
        // After it the changes add up: distances of 100, 110 and 125 leave 25 until a component
        // takes it.
        if (previous == -1) {
            fingerStarts = {{{fingers[0].x, fingers[0].y}, {fingers[1].x, fingers[1].y}}};
            pinchStarted = true;
            pinchDelta = 0;
        } else {
            pinchDelta += d - previous;
        }
    } else {
        pinchDelta = 0;
    }
}

void SurfaceBase::addEvent(Vector<TouchEvent>& list, int kind, TouchComponent* c) {
    list.addElement(new TouchEvent(kind, c));
}

void SurfaceBase::insertEvent(Vector<TouchEvent>& list, int at, TouchEvent* e) {
    list.insertElementAt(e, at);
}

TouchComponent* SurfaceBase::droppedComponent(TouchPoint* p) {
    TouchComponent* entry = p->component;
    if (entry != nullptr && entry->getKey() == p->key) return entry;
    // The entry went to another registration: the event names what was
    // dropped, so that a key pressed through it is the one let go.
    auto* ghost = new TouchComponent();
    ghost->surface = this;
    ghost->id = p->id;
    ghost->sub = p->sub;
    if (entry != nullptr) {
        ghost->x = entry->x;
        ghost->y = entry->y;
        ghost->width = entry->width;
        ghost->height = entry->height;
        ghost->setExtra(entry->extra1, entry->extra2, entry->extra3);
    }
    dropped.addElement(ghost);
    return ghost;
}

// Has to run after the components are registered and before matching: it checks the remembered
// points against the current registrations and empties pending for matchComponent().
void SurfaceBase::prepareTouches() {
    events.removeAllElements();
    dropped.removeAllElements();
    for (Vector<TouchPoint>* list : {&pressed, &held}) {
        // Backwards, because removing a point moves the ones behind it.
        for (int i = list->size() - 1; i >= 0; --i) {
            TouchPoint* p = list->elementAt(i);
            TouchComponent* now = registeredWithKey(p->key);
            if (now == nullptr) {
                addEvent(events, TouchEvent::kDropped, droppedComponent(p));
                removePoint(*list, i);
            } else {
                // The pool entry of this frame's registration: the sort below
                // and the next paint may hand the old entry to another
                // component.
                p->component = now;
            }
        }
    }
    // A bubble sort by touch mode, lowest first. Only a strictly lower mode swaps, so components
    // of equal mode keep their order; a pass without a swap ends it.
    for (int pass = 0; pass < componentCount; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < componentCount; ++i) {
            TouchComponent* a = pool.data[static_cast<size_t>(i)];
            TouchComponent* b = pool.data[static_cast<size_t>(i + 1)];
            if (b->getTouchMode() < a->getTouchMode()) {
                std::swap(pool.data[static_cast<size_t>(i)], pool.data[static_cast<size_t>(i + 1)]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
    pending.removeAllElements();
}

// Works out what the latest motion means for one component and queues the events without
// delivering them. held tells whether the touch was already on the component, pressed whether a
// press there is still going on. A component under the touch gives true unless it has
// kPassThrough.
bool SurfaceBase::matchComponent(TouchComponent* c) {
    if (lastMotion.action == -1) return false;
    const int px = unitsX(lastMotion.x);
    const int py = unitsY(lastMotion.y);
    if (!c->contains(px, py)) return false;
    const int fx = unitsX(firstMotion.x);
    const int fy = unitsY(firstMotion.y);
    // A move onto a component that is not held presses it only if the touch also began there since
    // the last frame; a finger sliding in from elsewhere just enters.
    const bool startInside = c->contains(fx, fy);
    const bool firstBegan = firstMotion.action == 0;
    const int64_t key = c->getKey();
    const bool isHeld = containsPoint(held, key);
    const int pi = indexOfPoint(pressed, key);
    const int base = pending.size();
    const auto fpx = static_cast<float>(px);
    const auto fpy = static_cast<float>(py);

    switch (lastMotion.action) {
    case 0:
        if (isHeld) break;
        addEvent(pending, TouchEvent::kEnter, c);
        if (pi == -1) {
            addEvent(pending, TouchEvent::kPress, c);
            pressed.addElement(new TouchPoint(key, fpx, fpy, c));
        }
        break;
    case 1:
    case 2:
        if (isHeld) {
            // A touch that slid onto the component is held but not pressed, so it releases without
            // a click. Leaving is added by finishTouches(), which walks held; the branches below
            // have no held point and queue kLeave themselves.
            if (pi != -1) addEvent(pending, TouchEvent::kClick, c);
            addEvent(pending, TouchEvent::kRelease, c);
        } else if (startInside && firstBegan) {
            // A tap that began and ended since the last frame enters the
            // component first, as a slower one does in its first frame, so
            // that a button acting on its entry knows where it was touched.
            for (int kind : {TouchEvent::kEnter, TouchEvent::kPress, TouchEvent::kClick, TouchEvent::kRelease,
                             TouchEvent::kLeave, TouchEvent::kPressEnded})
                addEvent(pending, kind, c);
        } else {
            for (int kind : {TouchEvent::kEnter, TouchEvent::kRelease, TouchEvent::kLeave})
                addEvent(pending, kind, c);
        }
        break;
    case 3:
        if (!isHeld) {
            addEvent(pending, TouchEvent::kEnter, c);
            if (startInside && firstBegan) {
                addEvent(pending, TouchEvent::kPress, c);
                auto* drag = new TouchEvent(TouchEvent::kDrag, c);
                drag->valueX = px - fx;
                drag->valueY = py - fy;
                pending.addElement(drag);
                if (pi != -1) removePoint(pressed, pi);
                pressed.addElement(new TouchPoint(key, fpx, fpy, c));
            }
        } else if (pi == -1) {
            addEvent(pending, TouchEvent::kSlideOver, c);
        } else {
            TouchPoint* p = pressed.elementAt(pi);
            const TouchOption* o = c->option;
            auto drag = [&] {
                auto* e = new TouchEvent(TouchEvent::kDrag, c);
                // Counted from the pressed point, not from the last frame: with the point at 100,
                // positions 110 and 115 give 10 and 15.
                e->valueX = static_cast<int>(fpx - p->x);
                e->valueY = static_cast<int>(fpy - p->y);
                pending.addElement(e);
            };
            if (o == nullptr) {
                drag();
                break;
            }
            // With a step of 20 and 50 units moved, 50 / 20 gives 2 steps and the anchor moves on
            // by 40; the other 10 count towards the next step. A frame without a full step reports
            // a drag or a grid cell instead.
            const int sx = o->stepX > 0 ? static_cast<int>(fpx - p->anchorX) / o->stepX : 0;
            const int sy = o->stepY > 0 ? static_cast<int>(fpy - p->anchorY) / o->stepY : 0;
            if (sx != 0 || sy != 0) {
                auto* e = new TouchEvent(TouchEvent::kStep, c);
                e->valueX = sx;
                e->valueY = sy;
                pending.addElement(e);
                p->anchorX += static_cast<float>(o->stepX * sx);
                p->anchorY += static_cast<float>(o->stepY * sy);
            } else if (o->grid.empty()) {
                drag();
            } else {
                const int gx = o->gridAt(0), gy = o->gridAt(1), gw = o->gridAt(2), gh = o->gridAt(3);
                const int columns = o->gridAt(4), rows = o->gridAt(5);
                // A grid 300 wide with 3 columns has cells of 100, so 250 from its left is cell 2.
                // Past the right edge, 350 gives 3 and is brought back to 2; left of the grid the
                // result is cell 0.
                int cx = columns > 1 && gw / columns != 0 ? (px - gx) / (gw / columns) : 0;
                int cy = rows > 1 && gh / rows != 0 ? (py - gy) / (gh / rows) : 0;
                cx = std::max(std::min(cx, columns - 1), 0);
                cy = std::max(std::min(cy, rows - 1), 0);
                auto* e = new TouchEvent(TouchEvent::kGridCell, c);
                e->valueX = cx;
                e->valueY = cy;
                pending.addElement(e);
            }
        }
        break;
    default:
        break;
    }

    const double pinch = static_cast<double>(pinchDelta) / factor();
    if (multiTouchEnabled && pinch != 0 &&
        c->contains(unitsX(static_cast<float>(fingerStarts[0][0])),
                    unitsY(static_cast<float>(fingerStarts[0][1]))) &&
        c->contains(unitsX(static_cast<float>(fingerStarts[1][0])),
                    unitsY(static_cast<float>(fingerStarts[1][1])))) {
        // Pinch events go behind the component's leading active events and ahead of its others.
        int at = base;
        while (at < pending.size() && pending.elementAt(at)->isActive())
            ++at;
        const std::vector<TouchEvent::Position> starts = {fingerStarts[0], fingerStarts[1]};
        const std::vector<TouchEvent::Position> now = {{fingers[0].x, fingers[0].y},
                                                       {fingers[1].x, fingers[1].y}};
        if (pinchStarted) {
            auto* e = new TouchEvent(TouchEvent::kPinchStart, c);
            e->startPositions = starts;
            e->currentPositions = now;
            insertEvent(pending, at, e);
            ++at;
        }
        auto* e = new TouchEvent(TouchEvent::kPinch, c);
        e->amount = static_cast<int>(pinch);
        e->startPositions = starts;
        e->currentPositions = now;
        insertEvent(pending, at, e);
        // Used up here: a component matched later in this frame finds 0 and gets no pinch.
        pinchDelta = 0;
    }
    return !c->hasOption(TouchOption::kPassThrough);
}

// Queues the leaves, rebuilds held, ends presses that are no longer held, adds kHold and delivers
// everything. The order matters: the leaves are worked out from the old held and pressed lists,
// which the next steps overwrite.
void SurfaceBase::finishTouches() {
    const int base = events.size();
    const bool arrived = lastMotion.action != -1;
    const int px = unitsX(lastMotion.x);
    const int py = unitsY(lastMotion.y);
    if (arrived) {
        for (int i = held.size() - 1; i >= 0; --i) {
            TouchPoint* p = held.elementAt(i);
            int at = pending.size();
            bool skip = false;
            // The pinch events stand after the active ones; they do not say
            // whether the touch is still on the component.
            for (int j = pending.size() - 1; j >= 0; --j) {
                TouchEvent* e = pending.elementAt(j);
                if (e->component->getKey() != p->key) continue;
                if (e->kind == TouchEvent::kPinchStart || e->kind == TouchEvent::kPinch) continue;
                // An active latest event means that the touch is still on the component. Otherwise
                // kLeave goes right behind that event, or to the end if the component has none.
                if (e->isActive()) skip = true;
                at = j + 1;
                break;
            }
            if (skip) continue;
            TouchComponent* c = findComponent(p->id, p->sub);
            if (c == nullptr) continue;
            insertEvent(pending, at, new TouchEvent(TouchEvent::kLeave, c));
            if (containsPoint(pressed, c->getKey()))
                insertEvent(pending, at + 1, new TouchEvent(TouchEvent::kPressEnded, c));
        }
        held.removeAllElements();
        for (int i = 0; i < componentCount; ++i) {
            TouchComponent* c = pool.get(i);
            for (int j = pending.size() - 1; j >= 0; --j) {
                TouchEvent* e = pending.elementAt(j);
                if (e->component == c && e->isActive()) {
                    held.addElement(
                        new TouchPoint(c->getKey(), static_cast<float>(px), static_cast<float>(py), c));
                    break;
                }
            }
        }
        // Leaving a component ends its press: sliding back on in a later frame gives kEnter and
        // then kSlideOver, not a drag, and lifting there gives no click.
        for (int i = pressed.size() - 1; i >= 0; --i)
            if (!containsPoint(held, pressed.elementAt(i)->key)) removePoint(pressed, i);
        pinchStarted = false;
        // They go behind the kDropped events from prepareTouches(), so lost components are let go
        // first.
        for (int i = 0; i < pending.size(); ++i)
            events.addElement(pending.elementAt(i));
        pending.removeAllElements();
        touching = lastMotion.action == 0 || lastMotion.action == 3;
        if (!touching) {
            held.removeAllElements();
            pressed.removeAllElements();
        }
    }
    // Runs without a new record too, so a resting finger gives a kHold each frame, tested at the
    // last known position. It goes behind the first active event that came from pending, or to the
    // end.
    for (int i = 0; i < held.size(); ++i) {
        TouchComponent* c = held.elementAt(i)->component;
        if (c == nullptr || !c->contains(px, py)) continue;
        int at = events.size();
        for (int j = base; j < events.size(); ++j) {
            if (events.elementAt(j)->isActive()) {
                at = j + 1;
                break;
            }
        }
        insertEvent(events, at, new TouchEvent(TouchEvent::kHold, c));
    }
    if (arrived) {
        for (int i = 0; i < events.size(); ++i) {
            TouchEvent* e = events.elementAt(i);
            if (e->kind == TouchEvent::kDropped) continue;
            e->x = px;
            e->y = py;
        }
    }
    while (events.size() > 0) {
        // Copied and removed before the call, so the handler can change events without losing the
        // one it works on; the loop reads the size anew each time.
        TouchEvent copy(*events.elementAt(0));
        events.removeElementAt(0);
        handleEvent(copy);
    }
    // Only the actions are reset: x and y stay, and the kHold test needs them in a frame without a
    // record.
    firstMotion.action = -1;
    lastMotion.action = -1;
}
