#pragma once

#include "core/Object.h"

// A car place of the player's team: its body, parts and condition come with
// the team-car rules.
class Car : public virtual Object {
};
