#pragma once

#include <string_view>

// The rules of a name typed into the text-entry view: what it may hold and how wide it is.
// The loader of saved games holds a saved name to the same rules.

// Validation status: valid, empty, too wide, holding a forbidden character.
enum TextEntryStatus : int {
    kTextEntryValid = 0,
    kTextEntryEmpty = 1,
    kTextEntryTooWide = 2,
    kTextEntryForbidden = 3,
};

// The width of a UTF-8 text in half-width units: each UTF-16 unit of it counts 1 when it
// is below U+00C0 or within U+FF00..U+FFFF, else 2 (a character beyond U+FFFF is two
// full-width units). Bytes that are not UTF-8 count as U+FFFD each.
int textEntryWidth(std::string_view utf8);

// The first that holds: empty (1); a "/", "|", "<", ">", "¥" or a control character (C0,
// DEL or C1) anywhere (3); wider than 2 x maxLength half-width units (2); otherwise
// valid (0).
int textEntryStatus(std::string_view utf8, int maxLength);
