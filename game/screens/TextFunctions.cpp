/*
 * Searches and left-pads text through indexOf and pad(..., false).
 */
#include "game/screens/TextFunctions.h"

bool contains(const String& s, const char* part) {
    return s.indexOf(part, 0) != -1;
}

const char* padLeft(const String& text, int width, char fill) {
    return pad(text, width, fill, false);
}
