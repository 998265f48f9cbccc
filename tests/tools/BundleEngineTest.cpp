// The tool's sprite banks and chip tables read back with the engine's own
// readers, and every bank, chip table and picture of the built bundle read
// the same way.
#include "core/BundleFiles.h"
#include "core/BundleKeys.h"
#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/Checksum.h"
#include "core/GlobalObjects.h"
#include "core/JarInflater.h"
#include "core/ResourceConnection.h"
#include "core/StringUtils.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Seb.h"
#include "platform/Png.h"
#include "tools/bundle/ChipTable.h"
#include "tools/bundle/SpriteBank.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <memory>

namespace {

// Encodes a small sprite bank and two chip tables with the bundle tool and compares what Seb and
// Image read back, value by value. Another test opens the .dat packs of the built bundle through
// openResource and JarInflater and picks a reader by each entry's extension. It works on
// process-wide state (bundle root, checksums, scramble key) and resets that at its end. The last
// test starts the built program in both languages and looks at its exit status and error output.
SpriteBank sampleBank() {
    SpriteBank bank;
    bank.frameCount = 11;
    BankKey a;
    a.kind = 2;
    a.sx = 32;
    a.sy = 0;
    a.w = 32;
    a.h = 16;
    a.offX = 0;
    a.offY = -8;
    a.flipH = true;
    // The copy keeps a's picture area, flip and offY, so between the two keys only offX moves.
    BankKey b = a;
    b.frame = 10;
    b.offX = 100;
    BankKey shape;
    shape.kind = -2;
    shape.w = 4;
    shape.h = 6;
    shape.colour = 0xFF102030;
    BankKey marker;
    marker.kind = -9;
    marker.frame = 5;
    marker.offY = 7;
    // The order here gives the track numbers the test asks for: 0 the moving image, 1 the shape, 2
    // the marker.
    bank.tracks = {{{a, b}}, {{shape}}, {{marker}}};
    return bank;
}

} // namespace

TEST(ToolOutputInTheEngine, SpriteBanksReadAsWritten) {
    const std::vector<char> bytes = encodeSpriteBank(sampleBank());
    ByteArrayInputStream in(bytes);
    Seb seb(&in);
    EXPECT_EQ(seb.getVersion(), 1);
    EXPECT_EQ(seb.getFrameCount(), 11);
    ASSERT_EQ(seb.getTrackCount(), 3);
    const Seb::Record& moved = seb.evaluateTrack(5, 0);
    EXPECT_EQ(moved[Seb::kKind], 2);
    EXPECT_EQ(moved[Seb::kSrcX], 32);
    EXPECT_EQ(moved[Seb::kWidth], 32);
    // Frame 5 lies halfway between the keys at frames 0 and 10, so offX is halfway from 0 to 100.
    EXPECT_EQ(moved[Seb::kOffX], 50);
    EXPECT_EQ(moved[Seb::kOffY], -8);
    EXPECT_EQ(moved[Seb::kFlipH], 1);
    EXPECT_EQ(moved[Seb::kFlipV], 0);
    const Seb::Record& shape = seb.evaluateTrack(0, 1);
    EXPECT_EQ(shape[Seb::kKind], Seb::kFill);
    // 0xFF102030 has its top bit set and would be negative as a signed 32-bit int, so the cast
    // compares the bit pattern.
    EXPECT_EQ(static_cast<unsigned>(shape[Seb::kColour]), 0xFF102030u);
    EXPECT_EQ(seb.evaluateTrack(5, 2)[Seb::kOffY], 7);
    // The marker counts for no bounds; the image and the shape do.
    EXPECT_EQ(seb.getFrameBounds(0)[2], 32);
}

TEST(ToolOutputInTheEngine, ChipTablesReadAsWritten) {
    // 96 by 64 pixels cut into 32 by 32 chips make two rows of three. The table is indexed by row,
    // then column, so cell [1][2] starts at x 2 * 32 = 64 and y 1 * 32 = 32.
    const std::vector<char> grid = encodeChipTable(identityChipTable(96, 64, 32, 32, "p.svg", 0));
    ByteArrayInputStream gridIn(grid);
    Image picture{String("p")};
    picture.readChipTable(&gridIn, nullptr);
    EXPECT_EQ(picture.getChipWidth(), 32);
    ASSERT_EQ(picture.getChipTable().size(), 2u);
    ASSERT_EQ(picture.getChipTable()[1].size(), 3u);
    EXPECT_EQ(picture.getChipTable()[1][2], (Image::Cell{-1, 0, 0, 64, 32, 32, 32}));

    ChipTable regions;
    regions.regions = true;
    // 200 and 255 lie above 127: a reader that took them as signed bytes would give -56 and -1.
    regions.rects = {{200, 255, 3, 4}};
    regions.cells = {{ChipPiece{1, 0, 0, 5, 6, 7, 8}}};
    const std::vector<char> bytes = encodeChipTable(regions);
    ByteArrayInputStream regionsIn(bytes);
    Image sheet{String("s")};
    sheet.readChipTable(&regionsIn, nullptr);
    ASSERT_EQ(sheet.getRegionTable().size(), 1u);
    EXPECT_EQ(sheet.getRegionTable()[0][0], 200);
    EXPECT_EQ(sheet.getRegionTable()[0][1], 255);
    EXPECT_EQ(sheet.getChipWidth(), -1);
}

TEST(ToolOutputInTheEngine, EveryBankChipTableAndPictureOfTheBundleReads) {
    const char* build = std::getenv("PITWALL_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    const std::filesystem::path folder = std::filesystem::path(build) / "bundle";
    // registerBundleKeys is given no folder, so the root has to be set before the call.
    setBundleRoot(folder.string());
    std::string error;
    ASSERT_TRUE(registerBundleKeys(error)) << error;
    int banks = 0;
    int tables = 0;
    int pictures = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string name = file.path().filename().string();
        if (file.path().extension() != ".dat") {
            continue;
        }
        ByteArray* bytes = openResource(3, false, String(name));
        ASSERT_NE(bytes, nullptr) << name;
        JarInflater pack(bytes);
        for (const String& entry : pack.names) {
            const std::string where = name + "/" + entry.text;
            std::unique_ptr<ByteArray> content(pack.getBytes(entry));
            ASSERT_NE(content, nullptr) << where;
            const std::vector<char> data(content->data, content->data + content->length);
            ByteArrayInputStream in(data);
            if (endsWith(entry, ".seb")) {
                // An exception from the reader becomes a failure that names the entry, and the
                // loop goes on to the remaining entries.
                try {
                    Seb seb(&in);
                    EXPECT_GT(seb.getFrameCount(), 0) << where;
                    EXPECT_EQ(in.available(), 0) << where << " has bytes the engine does not read";
                } catch (...) {
                    ADD_FAILURE() << where << " does not read as a sprite bank";
                }
                ++banks;
            } else if (endsWith(entry, ".opt")) {
                Image image{entry};
                image.readChipTable(&in, nullptr);
                EXPECT_FALSE(image.getChipTable().empty()) << where;
                EXPECT_EQ(in.available(), 0) << where;
                ++tables;
            } else if (endsWith(entry, ".png")) {
                platform::RgbaImage pixels;
                EXPECT_TRUE(platform::decodePng(reinterpret_cast<const uint8_t*>(data.data()), data.size(),
                                                pixels, error))
                    << where << ": " << error;
                ++pictures;
            }
        }
    }
    // The checks above sit inside the loops and would pass if no entry matched. These lower bounds
    // make an empty or half-filled bundle fail.
    EXPECT_GT(banks, 200);
    EXPECT_GT(tables, 70);
    EXPECT_GT(pictures, 100);
    // The root, key and checksums outlive this test, so they are emptied for the tests that run
    // after it in the same process.
    setResourceChecksums({}, false);
    setScrambleKey({});
    setBundleRoot("");
    clearStatics();
}

TEST(ToolOutputInTheEngine, TheProgramStartsOnTheBuiltBundleWithoutAConsoleError) {
    const char* build = std::getenv("PITWALL_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/pitwall-bundle-start-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    for (const char* language : {"ja", "en"}) {
        const std::string err = (dir / "err.txt").string();
        // Sound on null devices: a machine without one would add its own notice.
        const std::string command = "SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null " + std::string(build) +
                                    "/pitwall --headless --frames 5 --lang " + language + " --save-dir " +
                                    (dir / "saves").string() + " --bundle " + build +
                                    "/bundle > /dev/null 2> " + err;
        EXPECT_EQ(std::system(command.c_str()), 0) << language;
        std::ifstream in(err);
        // Only the console lines the start is meant to write: the time the
        // system pack and the loading took, and the forms shown.
        std::string text;
        // regex_match has to cover the whole line: "load total=120ms" is dropped, while the same
        // words with anything added stay in text and fail the test.
        for (std::string line; std::getline(in, line);)
            if (!std::regex_match(line, std::regex("system=[0-9]+|load total=[0-9]+ms|form=[0-9]+")))
                text += line + "\n";
        EXPECT_EQ(text, "") << language;
    }
    std::filesystem::remove_all(dir);
}
