#pragma once

#include "tools/bundle/Source.h"

#include <sstream>
#include <string>
#include <vector>

// A source text as numbered lines, as the tool reads a file.
inline std::vector<SourceLine> sourceLines(const std::string& text) {
    std::vector<SourceLine> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        out.push_back({++n, line});
    }
    return out;
}

// The SourceError text of a reader, or "" when it reads.
template <class Read> std::string faultOf(Read read) {
    try {
        read();
    } catch (const SourceError& e) {
        return e.what();
    }
    return "";
}
