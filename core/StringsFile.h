#pragma once

#include <string>
#include <utility>
#include <vector>

// The localised interface strings of a language folder ("strings.txt" in
// "Japanese.lproj" and "English.lproj"): UTF-8 text, one entry per line in the
// form KEY = VALUE, split at the first "=", both sides trimmed of spaces and
// tabs. Blank lines and lines whose first non-blank character is "#" are
// skipped; a carriage return before a line feed is dropped. A value holds
// "%d" where a number is put in; "%%" stands for one "%". Keys are unique.
struct StringsEntry {
    std::string key;
    std::string value;
    int line = 0;
};

extern const char* const STRINGS_FILE;

// False, with "line N: reason" in error, for a line without "=", an empty
// key or a key given twice.
bool parseStringsFile(const std::string& text, std::vector<StringsEntry>& entries, std::string& error);

// How many "%d" places a value holds, or -1 when it holds a "%" that is
// neither "%d" nor "%%".
int countNumberPlaces(const std::string& value);
