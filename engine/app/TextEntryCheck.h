#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// The check of a name typed into the text-entry view, and the hint it shows.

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

// The first that holds: empty (1); a "/", "|", "<", ">" or "¥" anywhere (3); wider than
// 2 x maxLength half-width units (2); otherwise valid (0).
int textEntryStatus(std::string_view utf8, int maxLength);

// The format with its "%d" places replaced by the numbers in order and "%%" by "%";
// anything else after a "%" stays as written. Nothing when the format does not have
// exactly as many "%d" places as there are numbers.
std::optional<std::string> formatNumbers(std::string_view format, std::initializer_list<long long> numbers);

// The localised "keyboardInputMax" filled in: with maxLength and 2 x maxLength in
// Japanese, with 2 x maxLength otherwise. A format with the wrong number of places shows
// the numbers alone, separated by " / ".
std::string textEntryLengthHint(int maxLength, bool japanese);
