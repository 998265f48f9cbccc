#include "engine/app/Canvas.h"

#include "core/GlobalObjects.h"

Canvas* Canvas::instance = nullptr;

Canvas* Canvas::getInstance(bool create) {
    if (instance == nullptr && create) {
        instance = new Canvas();
        instancePool.addElement(instance);
    }
    return instance;
}

Canvas::Canvas() = default;

Canvas::~Canvas() {
    if (instance == this) instance = nullptr;
}

void Canvas::dispatchTouch(const TouchRecord& record) {
    if (touchTap) touchTap(record);
    // The surfaces of the surface manager take their copies here once they
    // exist; without a manager the record is dropped.
}

void Canvas::setSoftLabels(const String& label1, const String& label2) {
    pendingLabel1 = label1;
    pendingLabel2 = label2;
}

void Canvas::applySoftLabels() {
    if (shownLabel1.text != pendingLabel1.text) shownLabel1 = pendingLabel1;
    if (shownLabel2.text != pendingLabel2.text) shownLabel2 = pendingLabel2;
}
