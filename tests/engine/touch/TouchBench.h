#pragma once

// Drives surfaces frame by frame as the form stack does: touch records as
// they arrive, one processing per frame, then the paint in which the
// components are registered again.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObjects.h"
#include "engine/touch/SurfaceBase.h"
#include "engine/touch/SurfaceManagerBase.h"

namespace enginetest {

// A surface that keeps every event delivered to it.
class RecordingSurface : public SurfaceBase {
  public:
    void handleEvent(TouchEvent& e) override {
        events.push_back(
            {e.kind, e.component != nullptr ? e.component->id : -99, e.x, e.y, e.valueX, e.valueY, e.amount});
        if (onEvent) onEvent(e);
    }

    struct Seen {
        int kind, id, x, y, valueX, valueY, amount;
    };
    // The kinds delivered since the last call, as "2 13 0".
    std::string kinds() {
        std::string s;
        for (const Seen& e : events)
            s += (s.empty() ? "" : " ") + std::to_string(e.kind);
        events.clear();
        return s;
    }
    // "id:kind" of every event since the last call.
    std::string idKinds() {
        std::string s;
        for (const Seen& e : events)
            s += (s.empty() ? "" : " ") + std::to_string(e.id) + ":" + std::to_string(e.kind);
        events.clear();
        return s;
    }

    std::vector<Seen> events;
    std::function<void(TouchEvent&)> onEvent;
};

class TestManager : public SurfaceManagerBase {
  public:
    void add(SurfaceBase* s) { surfaces.addElement(s); }
};

// One or more surfaces in a manager, and the frame steps.
struct TouchBench {
    template <class S = RecordingSurface> S* addSurface() {
        auto* s = new S();
        manager->add(s);
        return s;
    }
    // A platform record with one point, handed to every surface, last first.
    void touch(int action, float x, float y) {
        TouchRecord r;
        r.add(action, x, y);
        record(r);
    }
    void record(const TouchRecord& r) {
        Vector<SurfaceBase>* list = manager->getSurfaces();
        for (int i = list->size() - 1; i >= 0; --i)
            list->elementAt(i)->handleMotion(r);
    }
    // The touch processing of a frame, then its paint with the registrations.
    void frame(const std::function<void()>& registrations) {
        manager->collectComponents();
        paint(registrations);
    }
    void paint(const std::function<void()>& registrations) {
        manager->resetComponents();
        manager->beginPaint(nullptr);
        if (registrations) registrations();
        manager->endPaint(nullptr);
        clearStatics();
    }

    std::unique_ptr<TestManager> owned = std::make_unique<TestManager>();
    TestManager* manager = owned.get();
};

} // namespace enginetest
