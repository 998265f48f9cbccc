#pragma once

#include <string>

// text with every occurrence of target replaced by replacement, matching whole occurrences
// only (an empty target is never found).
std::string replaceEvery(const std::string& text, const std::string& target, const std::string& replacement);
