#include "tools/bundle/PackWriter.h"

#include "core/ByteArrayOutputStream.h"
#include "core/StreamFunctions.h"
#include "core/String.h"

std::vector<char> encodePack(const std::vector<PackEntry>& entries) {
    ByteArrayOutputStream block;
    std::vector<int> offsets;
    int at = 0;
    for (const PackEntry& entry : entries) {
        offsets.push_back(at);
        writeBytes(&block, entry.content, true);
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
