#pragma once

#include <array>
#include <cstdint>

#include "core/Ary.h"
#include "core/Object.h"
#include "core/Vector.h"
#include "engine/app/TouchRecord.h"
#include "engine/touch/MotionEventRecord.h"
#include "engine/touch/MultiTouch.h"
#include "engine/touch/TouchComponent.h"
#include "engine/touch/TouchEvent.h"
#include "engine/touch/TouchOption.h"
#include "engine/touch/TouchPoint.h"

class Graphics;

// A touch layer of the screen. While the forms paint, touchable rectangles
// are registered on it (addComponent); the platform's touch records reach it
// as they arrive (handleMotion); once a frame the surface list prepares it,
// matches its components in precedence order and finishes it, which turns the
// records into touch events and delivers them one by one to handleEvent.
//
// A view rectangle (screen pixels) and a scale percent map screen positions
// to surface units: (p - origin) / (scale / 100), truncated, while scaling is
// enabled.
class SurfaceBase : public virtual Object {
  public:
    static constexpr int kPoolGrowth = 5;

    SurfaceBase();
    SurfaceBase(const SurfaceBase&) = delete;
    SurfaceBase& operator=(const SurfaceBase&) = delete;
    ~SurfaceBase() override;

    // Registers a component while painting (null otherwise, and for an option
    // whose grid cells would be empty). The component takes the option over.
    virtual TouchComponent* addComponent(int id, int x, int y, int width, int height, int sub,
                                         TouchOption* option);
    virtual void resetComponents() { componentCount = 0; }
    // The first step of a processing: drops the points of components that are
    // no longer registered (kind 10), sorts the registered components.
    virtual void prepareTouches();
    // The last step: leave, press-ended and hold events, then delivery.
    virtual void finishTouches();
    // Matches the latest touch against one component; true when the component
    // consumed it.
    virtual bool matchComponent(TouchComponent* c);
    virtual void handleEvent(TouchEvent& /*e*/) {}
    virtual void beginPaint(Graphics* /*g*/) { painting = true; }
    virtual void endPaint(Graphics* /*g*/) { painting = false; }
    virtual void paint(Graphics* /*g*/) {}
    virtual bool isTouching() { return touching; }
    virtual bool isMultiTouchEnabled() { return multiTouchEnabled; }
    virtual bool resetsOnFormChange() { return true; }
    virtual int getComponentCount() { return componentCount; }
    // Out of the pool's range raises std::out_of_range.
    virtual TouchComponent* getComponent(int index) { return pool.get(index); }
    virtual TouchComponent* findComponent(int id, int sub);
    virtual TouchComponent* findComponent(int id);
    // Held: had an active event in the last processed frame.
    virtual bool wasTouched(int id, int sub) { return containsPoint(held, TouchComponent::makeKey(id, sub)); }
    virtual bool wasTouched(int id) { return containsPoint(held, id); }
    // Pressed: the press began on it and its touch is still on it.
    virtual bool isTouched(int id, int sub) {
        return containsPoint(pressed, TouchComponent::makeKey(id, sub));
    }
    virtual bool isTouched(int id) { return containsPoint(pressed, id); }
    virtual int indexOfPoint(Vector<TouchPoint>& list, int64_t key);
    virtual int indexOfPoint(Vector<TouchPoint>& list, int id);
    virtual bool containsPoint(Vector<TouchPoint>& list, int64_t key) {
        return indexOfPoint(list, key) != -1;
    }
    virtual bool containsPoint(Vector<TouchPoint>& list, int id) { return indexOfPoint(list, id) != -1; }
    // Queries of the events not yet delivered in this processing; kind -1 is
    // any kind. The vectors are new and the caller's to delete.
    virtual Vector<TouchEvent>* getEvents(int id) { return getEvents(id, -1); }
    virtual Vector<TouchEvent>* getEvents(int id, int kind);
    virtual Vector<TouchEvent>* getEvents(int64_t key) { return getEvents(key, -1); }
    virtual Vector<TouchEvent>* getEvents(int64_t key, int kind);
    virtual TouchEvent* findEvent(int id) { return findEvent(id, -1); }
    virtual TouchEvent* findEvent(int id, int kind);
    virtual TouchEvent* findEvent(int64_t key) { return findEvent(key, -1); }
    virtual TouchEvent* findEvent(int64_t key, int kind);
    // The key widened with its sign: a negative value has the high half -1.
    virtual TouchEvent* findEventByShortKey(int shortKey) {
        return findEvent(static_cast<int64_t>(shortKey), -1);
    }
    virtual TouchEvent* findEventByOption(int mask, int kind);
    virtual Vector<TouchEvent>* getEventsByOption(int mask) { return getEventsByOption(mask, -1); }
    virtual Vector<TouchEvent>* getEventsByOption(int mask, int kind);
    virtual void setScale(float percent) { scale = percent; }
    virtual float getScale() { return scale; }
    virtual void setX(float x) { viewX = static_cast<int>(x); }
    virtual float getX() { return static_cast<float>(viewX); }
    virtual void setY(float y) { viewY = static_cast<int>(y); }
    virtual float getY() { return static_cast<float>(viewY); }
    virtual void setWidth(float w) { viewWidth = static_cast<int>(w); }
    virtual float getWidth() { return static_cast<float>(viewWidth); }
    virtual void setHeight(float h) { viewHeight = static_cast<int>(h); }
    virtual float getHeight() { return static_cast<float>(viewHeight); }
    virtual void setPosition(float x, float y) {
        setX(x);
        setY(y);
    }
    virtual void setSize(float w, float h) {
        setWidth(w);
        setHeight(h);
    }
    virtual void setScaleEnabled(bool on) { scaleEnabled = on; }
    virtual bool isScaleEnabled() { return scaleEnabled; }
    virtual bool contains(int x, int y, int rx, int ry, int rw, int rh) {
        return rx <= x && x < rx + rw && ry <= y && y < ry + rh;
    }
    // One platform record: the first and latest of the frame are kept, and
    // with multi-touch the two fingers and their pinch distance.
    virtual void handleMotion(const TouchRecord& record);
    virtual void reserved() {}

    // For tests and diagnostics.
    int getPoolLength() const { return pool.length; }
    Vector<TouchPoint>& pressedPoints() { return pressed; }
    Vector<TouchPoint>& heldPoints() { return held; }
    bool isPainting() const { return painting; }
    void setMultiTouchEnabled(bool on) { multiTouchEnabled = on; }

  protected:
    struct Finger {
        int x = 0;
        int y = 0;
        int index = -1;
    };

    // Scale percent / 100 while scaling is enabled, else 1.
    double factor();
    int unitsX(float screenX) {
        return static_cast<int>(static_cast<double>(screenX - static_cast<float>(viewX)) / factor());
    }
    int unitsY(float screenY) {
        return static_cast<int>(static_cast<double>(screenY - static_cast<float>(viewY)) / factor());
    }
    // The first registered component with the key, else null.
    TouchComponent* registeredWithKey(int64_t key);
    // The component a dropped point's event names.
    TouchComponent* droppedComponent(TouchPoint* p);
    static int distance(const Finger& a, const Finger& b);

    Ary<TouchComponent> pool;
    int componentCount = 0;
    Vector<TouchPoint> pressed;
    Vector<TouchPoint> held;
    bool touching = false;
    Vector<TouchEvent> events;
    Vector<TouchEvent> pending;
    // Stand-ins for dropped components whose pool entry was registered for
    // another one; they live until the next processing.
    Vector<TouchComponent> dropped;
    MotionEventRecord firstMotion;
    MotionEventRecord lastMotion;
    MultiTouch* multiTouch = nullptr;
    bool multiTouchEnabled = false;
    std::array<Finger, 2> fingers;
    int pinchDelta = 0;
    std::array<std::array<int, 2>, 2> fingerStarts{};
    bool pinchStarted = false;
    int viewX = 0;
    int viewY = 0;
    int viewWidth = 0;
    int viewHeight = 0;
    float scale = 100.0f;
    bool scaleEnabled = true;
    bool painting = false;

  private:
    void addEvent(Vector<TouchEvent>& list, int kind, TouchComponent* c);
    void insertEvent(Vector<TouchEvent>& list, int at, TouchEvent* e);
    void removePoint(Vector<TouchPoint>& list, int index) { list.removeElementAt(index); }
};
