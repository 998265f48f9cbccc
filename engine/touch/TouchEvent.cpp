/*
 * Copies start with a fresh Object base; the component pointer is shared, not duplicated.
 */
#include "engine/touch/TouchEvent.h"

TouchEvent::TouchEvent(const TouchEvent& other)
    : Object(), kind(other.kind), x(other.x), y(other.y), valueX(other.valueX), valueY(other.valueY),
      amount(other.amount), startPositions(other.startPositions), currentPositions(other.currentPositions),
      component(other.component) {}
