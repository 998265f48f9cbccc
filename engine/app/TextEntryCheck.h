#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/TextEntryRules.h"

// The check of a name typed into the text-entry view (core/TextEntryRules.h), and the hint
// it shows.

// The format with its "%d" places replaced by the numbers in order and "%%" by "%";
// anything else after a "%" stays as written. Nothing when the format does not have
// exactly as many "%d" places as there are numbers.
std::optional<std::string> formatNumbers(std::string_view format, std::initializer_list<long long> numbers);

// The localised "keyboardInputMax" filled in: with maxLength and 2 x maxLength in
// Japanese, with 2 x maxLength otherwise. A format with the wrong number of places shows
// the numbers alone, separated by " / ".
std::string textEntryLengthHint(int maxLength, bool japanese);
