/*
 * Replaces substrings in a single pass from left to right that never searches inserted text again.
 */
#include "engine/text/TextReplace.h"

std::string replaceEvery(const std::string& text, const std::string& target, const std::string& replacement) {
    // An empty target would match at every try without advancing, and the loop below would not
    // end.
    if (target.empty() || text.find(target) == std::string::npos) return text;
    std::string out;
    out.reserve(text.size() + 8);
    size_t from = 0;
    for (size_t at = text.find(target); at != std::string::npos; at = text.find(target, from)) {
        out.append(text, from, at - from);
        out += replacement;
        from = at + target.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}
