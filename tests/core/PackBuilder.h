/*
 * Writes resource packs byte by byte so that tests can also produce flags and sizes that
 * contradict the content. Integers are big-endian; the header is followed by names, offsets,
 * sizes, flags and the data block.
 */
#pragma once

#include <string>
#include <vector>

// Builds resource packs in the documented layout for tests.
struct PackEntry {
    std::string name;
    std::vector<char> content;
    int flag = 0;
    // Goes into the size table alone; the record's own length still follows the content.
    int size = -2; // -2: the content length
};

inline void putInt(std::vector<char>& out, int v)
{
    // Highest byte first: 258 becomes 0, 0, 1, 2, and -1 becomes four 0xFF bytes.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((static_cast<unsigned int>(v) >> shift) & 0xFF));
    }
}

inline std::vector<char> buildPack(const std::vector<PackEntry>& entries, int reserved = 0)
{
    std::vector<char> block;
    std::vector<int> offsets;
    for (const PackEntry& e : entries) {
        // Taken before the record is appended, so it points at the length field, counted from the
        // start of the block.
        offsets.push_back(static_cast<int>(block.size()));
        putInt(block, static_cast<int>(e.content.size()));
        block.insert(block.end(), e.content.begin(), e.content.end());
    }
    std::vector<char> out;
    putInt(out, reserved);
    putInt(out, static_cast<int>(block.size()));
    putInt(out, static_cast<int>(entries.size()));
    for (const PackEntry& e : entries) {
        putInt(out, static_cast<int>(e.name.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
    }
    for (int offset : offsets) {
        putInt(out, offset);
    }
    for (const PackEntry& e : entries) {
        putInt(out, e.size == -2 ? static_cast<int>(e.content.size()) : e.size);
    }
    for (const PackEntry& e : entries) {
        out.push_back(static_cast<char>(e.flag));
    }
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

inline std::vector<char> chars(const std::string& s)
{
    return std::vector<char>(s.begin(), s.end());
}
