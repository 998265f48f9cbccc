// The writers of the bundle tool, read back with the game's readers where
// they exist (the pack reader) and checked byte for byte against the formats
// otherwise.
#include "core/ByteArray.h"
#include "core/GlobalObjects.h"
#include "core/JarInflater.h"
#include "tools/bundle/Art.h"
#include "tools/bundle/ChipTable.h"
#include "tools/bundle/CourseMap.h"
#include "tools/bundle/PackWriter.h"
#include "tools/bundle/Sound.h"
#include "tools/bundle/SpriteBank.h"

#include "SourceLines.h"
#include "core/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Runs the encoders and parsers of the bundle tool on small inputs built in memory and compares
// the results with exact bytes, fields or messages. The pack tests go full circle: encodePack
// makes the bytes and JarInflater reads them back. The sprite bank, chip table and course map
// tests have two sides, one encoding a value to bytes, the other turning a text into numbered
// lines for a parser, with faultOf catching the complaint as a string. Pictures are rendered
// before they are packed as PNG, and notes become samples before they are written as sound files.
// The tests share the two helpers here and otherwise hold their own data.
std::vector<char> bytes(std::initializer_list<int> values) {
    std::vector<char> out;
    for (int v : values) {
        // The list is of int because a constant such as 0xFF in a braced list of char is a
        // narrowing error where char is signed. The cast keeps the low byte, so 0xFF still
        // compares equal to an encoded -1.
        out.push_back(static_cast<char>(v));
    }
    return out;
}

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that can't
// be opened gives an empty string, not an error, so a caller has to rule that out itself.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(PackWriter, TheGameReadsEveryEntryBack) {
    // The entries cover the awkward sizes: one with no content at all, and one of 70000 bytes,
    // which is more than a 16-bit length could hold (65535).
    const std::vector<PackEntry> entries = {{"a.txt", {'a', 'b', 'c'}},
                                            {"b.bin", {1, 2}},
                                            {"empty", {}},
                                            {"sub/c.png", std::vector<char>(70000, 'x')}};
    std::vector<char> packed = encodePack(entries);
    // The two-entry example layout: 61 bytes for a.txt and b.bin alone.
    EXPECT_EQ(encodePack({entries[0], entries[1]}).size(), 61u);
    JarInflater pack(new ByteArray(packed));
    // The loop below indexes names by the position in entries, so the counts must agree first. It
    // also holds the writer to the order it was given.
    ASSERT_EQ(pack.names.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(pack.names[i].text, entries[i].name);
        // getBytes hands over a ByteArray that the caller must delete, hence the unique_ptr. The
        // empty entry must give an array of length 0 too, since a null pointer stops the test.
        std::unique_ptr<ByteArray> content(pack.getBytes(String(entries[i].name)));
        ASSERT_NE(content, nullptr) << entries[i].name;
        EXPECT_EQ(std::vector<char>(content->data, content->data + content->length), entries[i].content);
        // The first number of an entry's info is its content length in bytes: 3 for a.txt, 0 for
        // the empty one.
        EXPECT_EQ((*pack.getEntryInfo(String(entries[i].name)))[0],
                  static_cast<long long>(entries[i].content.size()));
    }
    // A pack of no entries is still a readable pack, with an empty list of names.
    JarInflater none(new ByteArray(encodePack({})));
    EXPECT_TRUE(none.names.empty());
    clearStatics();
}

TEST(PackWriter, EntriesOfOneContentShareTheirRecord) {
    const std::vector<char> picture(5000, 'p');
    const std::vector<PackEntry> entries = {{"a_R.png", picture}, {"b.txt", {'b'}}, {"a_B.png", picture}};
    const std::vector<char> packed = encodePack(entries);
    // One copy of the picture and the bookkeeping fit in 5200 bytes, while two uncompressed copies
    // would take 10000 before any names are counted.
    EXPECT_LT(packed.size(), picture.size() + 200);
    JarInflater pack(new ByteArray(packed));
    ASSERT_EQ(pack.names.size(), 3u);
    // The equal pictures are entries 0 and 2 with another between them, so sharing can't depend on
    // the two being neighbours. Both names stay in the list and point at the same offset.
    EXPECT_EQ(pack.offsets[0], pack.offsets[2]);
    for (const PackEntry& entry : entries) {
        std::unique_ptr<ByteArray> content(pack.getBytes(String(entry.name)));
        ASSERT_NE(content, nullptr) << entry.name;
        EXPECT_EQ(std::vector<char>(content->data, content->data + content->length), entry.content);
    }
    clearStatics();
}

TEST(SpriteBankWriter, WritesVersionOneKeysByKind) {
    SpriteBank bank;
    bank.frameCount = 3;
    BankKey image;
    image.frame = 1;
    image.kind = 2;
    image.sx = 16;
    // Negative values show that source positions and offsets are written as signed 16-bit numbers,
    // high byte first: -1 becomes FF FF and the -4 of offX becomes FF FC.
    image.sy = -1;
    image.w = 8;
    image.h = 9;
    image.offX = -4;
    image.offY = 5;
    image.flipV = true;
    BankKey rect;
    rect.kind = -2;
    rect.w = 3;
    rect.h = 4;
    rect.colour = 0x80FF1234;
    BankKey marker;
    marker.kind = -9;
    bank.tracks = {{{image}}, {{rect, marker}}};
    marker.frame = 2;
    // The track holds its own copy of the marker, made while its frame was still 0, so the changed
    // key has to be assigned back.
    bank.tracks[1].keys[1] = marker;
    // What follows a key's offsets depends on its kind. The image key writes sx and sy, the
    // rectangle writes four colour bytes in their place, and the marker writes neither. Size and
    // flip byte close all three, which makes the marker's last five bytes zero.
    EXPECT_EQ(encodeSpriteBank(bank),
              bytes({0xFF, 0, 2, 0, 3,
                     // track 0: one image key without colour bytes, flip byte 2 (vertical).
                     0, 1, 0, 1, 0, 2, 0xFF, 0xFC, 0, 5, 0, 0, 16, 0xFF, 0xFF, 0, 8, 0, 9, 2,
                     // track 1: a filled rectangle with its colour A, R, G, B, then a -9 marker.
                     0, 2, 0, 0, 0xFF, 0xFE, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x12, 0x34, 0, 3, 0, 4, 0, 2, 0xFF,
                     0xF7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(SpriteBankWriter, ReadsDescriptionsAndNamesFaultyLines) {
    // A strip makes one key for each of the bank's 4 frames and walks the cells row by row. Frame
    // 3 with 2 columns is column 1 of row 1, so its source is 16, 8.
    const SpriteBank strip =
        parseSpriteBank("b.txt", 4, sourceLines("strip image 3 cell 16 8 columns 2 at -8 -4\n"));
    ASSERT_EQ(strip.tracks.size(), 1u);
    ASSERT_EQ(strip.tracks[0].keys.size(), 4u);
    EXPECT_EQ(strip.tracks[0].keys[3].sx, 16);
    EXPECT_EQ(strip.tracks[0].keys[3].sy, 8);
    EXPECT_EQ(strip.tracks[0].keys[3].kind, 3);

    // One track of cells placed two ways.
    const SpriteBank cells =
        parseSpriteBank("b.txt", 4,
                        sourceLines("track\ncells image 2 cell 8 8 columns 2 frames 0-1 at 0 0\n"
                                    "cells image 2 cell 8 8 columns 2 frames 2-3 at -4 -4\n"));
    ASSERT_EQ(cells.tracks.size(), 1u);
    ASSERT_EQ(cells.tracks[0].keys.size(), 4u);
    EXPECT_EQ(cells.tracks[0].keys[1].offX, 0);
    EXPECT_EQ(cells.tracks[0].keys[2].offX, -4);
    // The cell is picked by the frame number itself, not by the position within the line's range:
    // frame 2 with 2 columns is row 1, so sy is 8, although the line starts at frame 2.
    EXPECT_EQ(cells.tracks[0].keys[2].sy, 8);
    EXPECT_EQ(cells.tracks[0].keys[3].frame, 3);

    // A part growing by a step a frame: upwards from its fixed bottom, or
    // downwards from its fixed top.
    const SpriteBank grown = parseSpriteBank(
        "b.txt", 3, sourceLines("grow up image 1 src 0 50 size 30 10 by 15 at 0 -5\n"
                                "grow down image 1 src 30 0 size 30 8 by 15 at 30 15\n"));
    ASSERT_EQ(grown.tracks.size(), 2u);
    ASSERT_EQ(grown.tracks[0].keys.size(), 3u);
    // By frame 2 the part has grown by 2 x 15 = 30. Growing up moves the source top from 50 to 20
    // and the offset from -5 to -35, while the height goes from 10 to 40. The bottom stays put: 20
    // + 40 equals 50 + 10.
    EXPECT_EQ(grown.tracks[0].keys[2].sy, 20);
    EXPECT_EQ(grown.tracks[0].keys[2].h, 40);
    EXPECT_EQ(grown.tracks[0].keys[2].offY, -35);
    // Growing down only changes the height, 8 + 30 = 38. Source top and offset keep their first
    // values.
    EXPECT_EQ(grown.tracks[1].keys[2].sy, 0);
    EXPECT_EQ(grown.tracks[1].keys[2].h, 38);
    EXPECT_EQ(grown.tracks[1].keys[2].offY, 15);

    struct Case {
        const char* text;
        const char* fault;
    };
    // The growing part has its source top at 20, so frame 1 still fits at 5 and frame 2 would
    // start at -10. The rising order of frames is also checked across two cells lines of one
    // track, and a repeated frame counts as out of order.
    for (const Case& c : {
             Case{"grow up image 0 src 0 20 size 8 8 by 15 at 0 0", "b.txt:1: frame 2 grows out of the picture"},
             Case{"grow left image 0 src 0 0 size 8 8 by 1 at 0 0", "b.txt:1: a part grows up or down"},
             Case{"key 0 image 0 src 0 0 size 1 1 at 0 0", "b.txt:1: a key line belongs to a track"},
             Case{"track\nkey 1 rect size 2 2 at 0 0 colour ff000000\nkey 1 rect size 2 2 at 0 0 colour "
                  "ff000000",
                  "b.txt:3: the keys of a track go in rising frame order"},
             Case{"track\nkey 4 marker -9 at 0 0", "b.txt:2: frame 4 is outside the bank's 4 frames"},
             Case{"still rect size 2 2 at 0 0 colour red", "b.txt:1: a colour is written AARRGGBB"},
             Case{"still image 0 src 0 0 size 99999 1 at 0 0", "b.txt:1: the width 99999 is outside"},
             Case{"still marker -2 at 0 0", "b.txt:1: a marker kind is -1, -5, -6 or -9"},
             Case{"cells image 0 cell 8 8 columns 1 frames 0-1 at 0 0",
                  "b.txt:1: a cells line belongs to a track"},
             Case{"track\ncells image 0 cell 8 8 columns 1 frames 0-4 at 0 0",
                  "b.txt:2: frame 4 is outside the bank's 4 frames"},
             Case{"track\ncells image 0 cell 8 8 columns 1 frames 2-3 at 0 0\n"
                  "cells image 0 cell 8 8 columns 1 frames 0-1 at 0 0",
                  "b.txt:3: the keys of a track go in rising frame order"},
         }) {
        // Asking rfind for a match at position 0 tests a prefix, so an expected text may stop
        // before the end of the message. A text that parses gives an empty string and fails the
        // check.
        EXPECT_EQ(faultOf([&] { parseSpriteBank("b.txt", 4, sourceLines(c.text)); }).rfind(c.fault, 0), 0u)
            << c.text;
    }
}

TEST(ChipTableWriter, GridsAndRegions) {
    // A 64 x 32 picture in 32 x 32 cells gives 2 columns and 1 row. Each cell is a part count of 1
    // and seven 16-bit numbers, the first -1 and the last four the source rectangle, so the second
    // cell differs only in its source x of 32.
    const ChipTable identity = identityChipTable(64, 32, 32, 32, "p.svg", 0);
    EXPECT_EQ(encodeChipTable(identity),
              bytes({32, 32, 2, 1,    1,    0xFF, 0xFF, 0, 0, 0, 0,  0, 0, 0, 0,  0, 32,
                     0,  32, 1, 0xFF, 0xFF, 0,    0,    0, 0, 0, 32, 0, 0, 0, 32, 0, 32}));
    const ChipTable regions = parseChipTable(
        "c.txt", sourceLines("# two regions\nregions\nregion 200 255 3 4: 1 0 0 5 6 7 8\nregion 0 0 "
                             "1 1: -1 0 0 0 0 1 1; 2 1 1 0 0 1 1\n"));
    // A leading 0xFF stands where a grid has its cell width, followed by the number of regions.
    // Each region writes its part count before its own four bytes, and those go up to 255, so they
    // are unsigned. The semicolon in the text separates the two parts of the second region.
    EXPECT_EQ(
        encodeChipTable(regions),
        bytes({0xFF, 2, 1, 200, 255, 3, 4, 0, 1, 0, 0, 0, 0, 0, 5, 0, 6, 0, 7, 0, 8, 2, 0, 0, 1, 1, 0xFF,
               0xFF, 0, 0, 0,   0,   0, 0, 0, 0, 0, 1, 0, 1, 0, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1}));
    // 60 is no multiple of the cell width 32, so the picture can't be cut into whole cells. The 3
    // passed last is the line the message names.
    EXPECT_NE(faultOf([] {
                  identityChipTable(60, 32, 32, 32, "p.svg", 3);
              }).find("p.svg:3: the picture of 60 x 32"),
              std::string::npos);
    EXPECT_EQ(faultOf([] {
                  parseChipTable("c.txt", sourceLines("grid 8 8 2 2\ncell 2 0: -1 0 0 0 0 8 8"));
              }).rfind("c.txt:2: the column 2 is outside 0..1", 0),
              0u);
}

TEST(CourseMapWriter, CourseBytesAndFaults) {
    CourseMap map;
    map.columns = 2;
    map.rows = 1;
    map.imageList = 3;
    map.header[0] = -1;
    map.header[1] = 2;
    map.startDirection = 2;
    map.slots = {{1, 0}};
    map.startX = 60;
    map.startY = 15;
    map.marker = {0, 0};
    map.edges[0] = {{30, 0}, {60, 15}};
    map.edges[1] = {{30, 30}, {90, 45}};
    map.barriers[1] = {CourseBarrier{1, 2, 3, 4, -5.0f, 0.5f}};
    map.cells = {{{5, 0}}, {{5, 3}, {0, 0}}};
    // Field widths vary: the start position and the barrier corners take 32 bits, edge points 16,
    // and the barrier's floats are written as their IEEE bits, so -5.0 is C0 A0 00 00. A chip of
    // type 0 is one byte with the top bit set, 0x85 for model 5. Other types take two bytes, 05 03
    // for model 5 of type 3.
    EXPECT_EQ(encodeCourseMap(map),
              bytes({2,  1, 3,    0xFF, 2, 2, 1,    0, 1, 0, 0,  0,    0,  0,    60,   0,   0, 0,  15,
                     0,  0, 0,    0,    2, 0, 30,   0, 0, 0, 60, 0,    15, 2,    0,    30,  0, 30, 0,
                     90, 0, 45,   0,    1, 0, 0,    0, 1, 0, 0,  0,    2,  0,    0,    0,   3, 0,  0,
                     0,  4, 0xC0, 0xA0, 0, 0, 0x3F, 0, 0, 0, 1,  0x85, 2,  0x05, 0x03, 0x80}));
    EXPECT_EQ(gridPoint(1, 0), std::make_pair(60, 15));

    const std::string ring = "size 1 1\nedge 0,0 4,0 4,4 0,4\nedge 1,1 3,1 3,3 1,3\nlegend . 0\nrow .\n";
    // A ring of four points for each edge is accepted, which shows that the faults further down
    // come from their own texts and not from the general form.
    EXPECT_EQ(faultOf([&] { parseCourseMap("m.txt", sourceLines(ring)); }), "");

    // The surroundings: above the bottom chip of each edge cell, the strip
    // of each edge it lies on, counted from the top corner (upper edges)
    // or the bottom corner (lower edges).
    const CourseMap around = parseCourseMap(
        "m.txt", sourceLines("size 3 2\nedge 0,0 4,0 4,4 0,4\nedge 1,1 3,1 3,3 1,3\nsurroundings 10 11 12 13\n"
                             "legend . 0\nlegend S 0 5\nrow .S.\nrow ...\n"));
    // Cells lie row after row, 3 to a row here, so column 1 of row 1 is index 4. The pairs are
    // model and type, from the bottom of the stack up.
    auto stack = [&around](int column, int row) {
        std::vector<std::pair<int, int>> out;
        for (const CourseChip& chip : around.cells.at(static_cast<size_t>(row * 3 + column)))
            out.emplace_back(chip.model, chip.type);
        return out;
    };
    using Stack = std::vector<std::pair<int, int>>;
    // The top corner lies on two edges and gets both strips, 10 before 11, each with type 0.
    EXPECT_EQ(stack(0, 0), (Stack{{0, 0}, {10, 0}, {11, 0}})) << "the top corner";
    EXPECT_EQ(stack(1, 0), (Stack{{0, 0}, {11, 1}, {5, 0}})) << "a stand stays on top";
    // Model 11 runs along the top row with the column as its type, here 2. Model 13 runs up the
    // right side from the bottom corner, so row 0 of 2 is type 1.
    EXPECT_EQ(stack(2, 0), (Stack{{0, 0}, {11, 2}, {13, 1}}));
    EXPECT_EQ(stack(1, 1), (Stack{{0, 0}, {12, 1}}));
    EXPECT_EQ(stack(0, 1), (Stack{{0, 0}, {10, 1}, {12, 2}}));
    EXPECT_EQ(stack(2, 1), (Stack{{0, 0}, {12, 0}, {13, 0}})) << "the bottom corner";
    struct Case {
        const char* text;
        const char* fault;
    };
    // The messages are searched for the expected text anywhere, because two of the cases give only
    // a middle piece without file and line.
    for (const Case& c : {
             Case{"size 1 1\nedge 0,0 4,0 4,4\nedge 1,1 3,1\nlegend . 0\nrow .\n",
                  "two edge polylines of the same"},
             Case{"size 1 1\nedge 0,0 4,0 0,0 4,0\nedge 0,0 4,0 0,0 4,0\nlegend . 0\nrow .\n",
                  "turns back on itself"},
             Case{"size 2 1\nedge 0,0 1,0\nedge 0,0 1,0\nlegend . 0\nrow .\n",
                  "m.txt:5: a row holds 2 cells"},
             Case{"size 1 1\nedge 0,0 1,0\nedge 0,0 1,0\nrow x\n",
                  "m.txt:4: the cell \"x\" has no legend line"},
         }) {
        EXPECT_NE(faultOf([&] { parseCourseMap("m.txt", sourceLines(c.text)); }).find(c.fault),
                  std::string::npos)
            << c.text;
    }
}

TEST(ArtWriter, TemplatesAreRasterisedInTheTeamColours) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"2\">"
        "<rect x=\"0\" y=\"0\" width=\"2\" height=\"2\" fill=\"{{team}}\"/>"
        "<rect x=\"2\" y=\"0\" width=\"2\" height=\"2\" fill=\"{{team2}}\" opacity=\"0.5\"/></svg>";
    const platform::RgbaImage red = renderSvg(paintTemplate(svg, 6), "t.svg");
    ASSERT_EQ(red.width, 4);
    ASSERT_EQ(red.height, 2);
    // Colours are compared as RRGGBBAA, so the last byte is the opacity of the fully covered left
    // half.
    EXPECT_EQ(red.rgba(0, 0), 0xd42a24ffu);
    // Half-covered pixels come out unpremultiplied.
    for (int channel = 0; channel < 3; ++channel) {
        // With opacity 0.5 a premultiplied channel would be about 122, half of 0xf4. The small
        // tolerance leaves room for rounding in the blend.
        EXPECT_NEAR(red.pixel(3, 1)[channel], 0xf4, 2);
    }
    EXPECT_NEAR(red.pixel(3, 1)[3], 128, 1);
    EXPECT_EQ(teamColours().size(), 10u);
    EXPECT_STREQ(teamColours()[6].code, "WR");

    const std::vector<char> png = pngBytes(red, "t.svg");
    // The PNG signature begins with a byte that is not a letter, so its name is read from position
    // 1.
    EXPECT_EQ(std::string(png.data() + 1, 3), "PNG");
    // A tIME chunk holds a modification time, which would make the same picture give different
    // bytes from one run to the next.
    EXPECT_EQ(std::string(png.begin(), png.end()).find("tIME"), std::string::npos);
    EXPECT_EQ(pngBytes(red, "t.svg"), png);
    EXPECT_NE(
        faultOf([] { renderSvg("<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "u.svg"); }).find("u.svg"),
        std::string::npos);
}

TEST(SoundWriter, NotesBecomeSamplesAndTheSameSamplesTheSameFiles) {
    const SoundDescription sound =
        parseSound("s.txt", sourceLines("rate 8000\ntempo 120\nvoice square 50\n  A4/4 -/4\n"));
    ASSERT_EQ(sound.voices.size(), 1u);
    EXPECT_NEAR(sound.voices[0].notes[0].frequency, 440.0, 1e-9);
    // At tempo 120 a quarter note lasts 60 / 120 = 0.5 seconds.
    EXPECT_DOUBLE_EQ(sound.voices[0].notes[0].seconds, 0.5);
    const std::vector<float> samples = synthesise(sound);
    // Note and rest together last one second, which is 8000 samples at this rate. The note ends at
    // sample 4000, so sample 4500 lies well inside the rest and must be exactly silent.
    EXPECT_EQ(samples.size(), 8000u);
    EXPECT_FLOAT_EQ(samples[4500], 0.0f);
    EXPECT_NE(faultOf([] {
                  parseSound("s.txt", sourceLines("voice square 50\n H4/4\n"));
              }).find("s.txt:2: \"H4\" is no note"),
              std::string::npos);

    const TempDir temp;
    const std::filesystem::path dir = temp.path();
    // Each format is written twice under different names, so neither the file name nor the moment
    // of writing may find its way into the bytes.
    for (const char* ext : {".wav", ".m4a"}) {
        const std::string a = (dir / (std::string("a") + ext)).string();
        const std::string b = (dir / (std::string("b") + ext)).string();
        if (std::string(ext) == ".wav") {
            writeWave(a, samples, 8000, "s.txt");
            writeWave(b, samples, 8000, "s.txt");
            // A RIFF file has a four-byte size between its two tags, which puts WAVE at 8. An M4A
            // file starts with the size of its first box, so its tag is at 4.
            EXPECT_EQ(fileBytes(a).substr(0, 4), "RIFF");
            EXPECT_EQ(fileBytes(a).substr(8, 4), "WAVE");
        } else {
            writeM4a(a, samples, 8000, "s.txt");
            writeM4a(b, samples, 8000, "s.txt");
            EXPECT_EQ(fileBytes(a).substr(4, 4), "ftyp");
        }
        // Two unreadable files would both come back empty and compare equal, so the comparison
        // below needs this check.
        EXPECT_FALSE(fileBytes(a).empty());
        EXPECT_EQ(fileBytes(a), fileBytes(b)) << ext;
    }
}
