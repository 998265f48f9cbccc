#pragma once

#include "core/Object.h"

// A script continuation waiting for its time: its fields come with the
// delayed-event rules.
class DelayEvent : public virtual Object {
};
