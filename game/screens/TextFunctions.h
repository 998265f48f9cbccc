#pragma once

#include "core/String.h"
#include "core/StringUtils.h"

// Text helpers shared by the screens, the engine's localisation and the game
// state (charToString comes from core/StringUtils.h).

// s holds part.
bool contains(const String& s, const char* part);
// fill placed before text until the whole is width bytes long; a text of
// width bytes or more is returned unchanged. The result lives until the next
// call of pad or padLeft.
const char* padLeft(const String& text, int width, char fill);
