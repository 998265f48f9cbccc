#pragma once

#include "core/StringUtils.h"

#include <string>
#include <vector>

// The lines of a table file written in a test, "|" standing for a tab.
inline Ary<String>* tableLines(std::vector<std::string> lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        for (char& c : lines[i]) {
            if (c == '|') {
                c = '\t';
            }
        }
        text += (i > 0 ? "\n" : "") + lines[i];
    }
    return split(String(text), String("\n"), false, false, false);
}
