#pragma once

#include "core/Object.h"

// A work group of the player's team: its members, task and progress come
// with the work-group rules.
class Group : public virtual Object {
};
