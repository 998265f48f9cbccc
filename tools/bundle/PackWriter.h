#pragma once

#include <string>
#include <vector>

// One named entry of a resource pack.
struct PackEntry {
    std::string name;
    std::vector<char> content;
};

// The pack bytes that core's JarInflater reads: the reserved word 0, the data
// size, the entry count, the names (each an int32 length and its bytes), the
// record offsets, the sizes (each entry's content length), one flag byte 0
// (stored) per entry, then the data block of records, each an int32 content
// length followed by the content, in entry order; entries of the same content
// share the record of the first. Integers are big-endian.
std::vector<char> encodePack(const std::vector<PackEntry>& entries);
