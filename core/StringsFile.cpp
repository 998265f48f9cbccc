/*
 * Turns "KEY = VALUE" text into entries and, separately, counts the "%d" places of a value.
 * Parsing works line by line and stops at the first bad line. It collects into a local list and
 * hands that over only after the last line, so on failure the caller's entries stay as they were.
 */
#include "core/StringsFile.h"

#include <sstream>

const char* const STRINGS_FILE = "strings.txt";

namespace {

std::string trimBlanks(const std::string& s)
{
    const size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos) {
        return std::string();
    }
    const size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

} // namespace

bool parseStringsFile(const std::string& text, std::vector<StringsEntry>& entries, std::string& error)
{
    std::vector<StringsEntry> read;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        // Counted before skipping, so blank and comment lines keep later numbers right.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::string trimmed = trimBlanks(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        // "A = b = c" gives key "A" and value "b = c"; "A =" gives an empty value, which is
        // accepted.
        const size_t equals = trimmed.find('=');
        if (equals == std::string::npos) {
            error = "line " + std::to_string(lineNumber) + ": no \"=\" between a key and its value";
            return false;
        }
        StringsEntry entry{trimBlanks(trimmed.substr(0, equals)), trimBlanks(trimmed.substr(equals + 1)), lineNumber};
        if (entry.key.empty()) {
            error = "line " + std::to_string(lineNumber) + ": the key is empty";
            return false;
        }
        for (const StringsEntry& earlier : read) {
            if (earlier.key == entry.key) {
                error = "line " + std::to_string(lineNumber) + ": the key \"" + entry.key + "\" was given on line " +
                    std::to_string(earlier.line);
                return false;
            }
        }
        read.push_back(entry);
    }
    entries = read;
    return true;
}

int countNumberPlaces(const std::string& value)
{
    int places = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            continue;
        }
        if (i + 1 < value.size() && value[i + 1] == 'd') {
            ++places;
        } else if (i + 1 >= value.size() || value[i + 1] != '%') {
            return -1;
        }
        // Steps over the pair's second character, so "%%d" counts 0 places and "%d%%" counts 1.
        ++i;
    }
    return places;
}
