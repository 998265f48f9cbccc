// A sprite bank and a chip table as a pack may hold them, loaded by a
// resource group and drawn. The first byte gives the pack's picture count
// (modulo 16), the next two the bank's length, then the bank, and the rest is
// the chip table of picture 0. A pack whose bank or chip table names what it
// lacks is refused with a plain text; a pack that loads draws every frame of
// its bank and every cell and region of its chip table without a failure.
#include "FuzzCommon.h"

#include "core/ByteArray.h"
#include "core/PackBuilder.h"
#include "engine/Console.h"
#include "engine/gl/GLRender.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/resources/ResourceManager.h"

#include <string>
#include <vector>

namespace {

std::vector<char> text(const std::string& s) {
    return std::vector<char>(s.begin(), s.end());
}

// Every region and every grid cell of the image's chip table.
void drawChips(Graphics& g, Image* image) {
    const auto& regions = image->getRegionTable();
    for (const auto& r : regions) {
        g.drawRegion(image, 0, 0, r[0], r[1], r[2], r[3]);
    }
    const int cw = image->getChipWidth();
    const int ch = image->getChipHeight();
    if (!regions.empty() || cw <= 0 || ch <= 0) {
        return;
    }
    const auto& rows = image->getChipTable();
    for (size_t r = 0; r < rows.size() && r < 64; ++r) {
        for (size_t c = 0; c < rows[r].size() && c < 64; ++c) {
            g.drawRegion(image, 0, 0, static_cast<int>(c) * cw, static_cast<int>(r) * ch, cw, ch);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const int pictures = data[0] % 16;
    const size_t bankLength = std::min<size_t>(static_cast<size_t>(data[1]) << 8 | data[2], size - 3);
    const std::vector<char> bank = asBytes(data + 3, bankLength);
    const std::vector<char> chips = asBytes(data + 3 + bankLength, size - 3 - bankLength);

    std::string index;
    std::vector<PackEntry> entries;
    for (int i = 0; i < pictures; ++i) {
        const std::string name = "p" + std::to_string(i);
        index += std::to_string(i) + "\t" + name + ".bin,bin\n";
        entries.push_back({name + ".bin", text(name)});
    }
    entries.push_back({"img.inf", text(index)});
    entries.push_back({"seb.inf", text("0\ta.seb\n")});
    entries.push_back({"a.seb", bank});
    entries.push_back({"p0.opt", chips});

    // The load's lines for entries that fail are the group's own business.
    static const bool quiet = (setConsoleSink([](const std::string&) {}), true);
    (void)quiet;
    ResourceManager group(String("fuzz"));
    try {
        group.open(new ByteArray(buildPack(entries)), false);
    } catch (const std::string& refusal) {
        // Refused by what it names; a refusal says what.
        if (refusal.empty()) {
            __builtin_trap();
        }
        endFrame();
        return 0;
    }
    GLRender render;
    Graphics g(&render);
    g.reset();
    // A loaded pack draws without a failure.
    if (Seb* seb = group.sebs.length > 0 ? group.sebs.get(0) : nullptr) {
        const int frames = seb->getFrameCount();
        for (int f = 0; f < frames && f < 256; ++f) {
            group.drawSeb(&g, 10, 10, 0, f);
            for (int t = 0; t < seb->getTrackCount() && t < 16; ++t) {
                group.drawSebTrack(&g, 10, 10, 0, f, t);
            }
        }
        (void)seb->getBounds();
    }
    for (Image* image : group.images.data) {
        if (image != nullptr) {
            drawChips(g, image);
        }
    }
    endFrame();
    return 0;
}
