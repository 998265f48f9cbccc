/*
 * Builds the pack in two steps: the first loop lays out the data block and notes where each
 * entry's record starts, then the header and its tables, which need those totals, are written
 * ahead of the block.
 */
#include "tools/bundle/PackWriter.h"

#include "core/ByteArrayOutputStream.h"
#include "core/StreamFunctions.h"
#include "core/String.h"

#include <map>

std::vector<char> encodePack(const std::vector<PackEntry>& entries) {
    ByteArrayOutputStream block;
    std::vector<int> offsets;
    // Entries of the same content share one record (the ten colours of a
    // picture without team colours, the chip tables of same-sized sheets).
    std::map<std::vector<char>, int> written;
    int at = 0;
    for (const PackEntry& entry : entries) {
        const auto [place, fresh] = written.emplace(entry.content, at);
        // A repeated content still adds an offset, that of the first record, so the list keeps one
        // offset per entry.
        offsets.push_back(place->second);
        if (!fresh) {
            continue;
        }
        writeBytes(&block, entry.content, true);
        // The 4 is the record's length field: contents of 3 and 5 bytes start at 0 and 7.
        at += 4 + static_cast<int>(entry.content.size());
    }
    const std::vector<char> data = block.toByteVector();
    ByteArrayOutputStream out;
    writeInt(&out, 0);
    writeInt(&out, static_cast<int>(data.size()));
    writeInt(&out, static_cast<int>(entries.size()));
    for (const PackEntry& entry : entries) {
        writeString(&out, String(entry.name));
    }
    for (int offset : offsets) {
        writeInt(&out, offset);
    }
    for (const PackEntry& entry : entries) {
        writeInt(&out, static_cast<int>(entry.content.size()));
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        writeByte(&out, 0);
    }
    out.write(data);
    return out.toByteVector();
}
