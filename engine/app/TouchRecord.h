#pragma once

#include "platform/Touch.h"

// One platform touch callback of up to five points (actions 0 began,
// 1 ended, 2 cancelled, 3 moved; positions in view points).
using TouchRecord = platform::TouchRecord;
