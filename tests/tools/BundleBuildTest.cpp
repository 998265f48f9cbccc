// The bundle tool run on copies of the sources: faulty sources stop the build
// with the file, line and reason, and a rebuild of unchanged sources changes
// no file.
#include "tools/bundle/BundleBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::vector<int> kKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

class BundleBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* source = std::getenv("PITWALL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        char pattern[] = "/tmp/pitwall-bundle-build-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::copy(fs::path(source) / "assets", folder / "assets", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Replaces the first occurrence of from in a source file.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        const fs::path p = folder / "assets" / file;
        std::string text = readText(p);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
        text.replace(at, from.size(), to);
        writeText(p, text);
    }

    bool build(std::string& errors) {
        BundleOptions options;
        options.sources = (folder / "assets").string();
        options.output = (folder / "bundle").string();
        options.keyWords = kKey;
        options.depfile = (folder / "bundle.d").string();
        options.depTarget = "bundle.stamp";
        std::ostringstream err;
        const bool built = buildBundle(options, err);
        errors = err.str();
        return built;
    }

    fs::path folder;
};

} // namespace

TEST_F(BundleBuild, FaultySourcesStopTheBuildNamingFileLineAndReason) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* fault;
    };
    std::string elevenRivals = "rivals = ";
    for (int i = 0; i < 9; ++i) {
        elevenRivals += "1,0,6,210,220,220,-1,-1,-1,-1,-1,-1,-1&";
    }
    const Case cases[] = {
        // A missing column.
        {"tables/teams.txt", "colour = 1\n", "",
         "tables/teams.txt:16: record 1: the column \"colour\" is missing"},
        // A record number given twice.
        {"tables/circuits.txt", "[2]", "[1]", "tables/circuits.txt:42: record 1 was given on line 29"},
        // A team id beyond what the save format keeps in a byte.
        {"tables/entries.txt", "rivals = 1,0,6,210", "rivals = 200,0,6,210",
         "tables/entries.txt:20: rival team 200 is no rival team"},
        // A second set of a pack's pictures and banks under the first set's index.
        {"packs/chart.txt", "index img2.inf seb2.inf", "index img1.inf seb2.inf",
         "packs/chart.txt:36: the index files img1.inf and seb2.inf are named by an earlier index line"},
        // A car that cannot wear or brake: its body, and every rival row that
        // races it.
        {"tables/carBodies.txt", "baseParams = 160,170,180,640,", "baseParams = 160,170,180,0,",
         "tables/carBodies.txt:18: the car body has no durability: parameter 3 is 0, not above 0"},
        {"tables/carBodies.txt", "640,2,60,60,100,100,20,100,84", "640,2,60,60,100,100,20,0,84",
         "tables/entries.txt:20: the rival car of body 0 has no brake: parameter 10 is 0, not above 0"},
        // Road values the grades and the race's grip cannot read: a body's,
        // and a rival row's own (-1 keeps the body's).
        {"tables/carBodies.txt", "20,100,84,70,55,1200", "20,100,250,70,55,1200",
         "tables/carBodies.txt:18: the car body's on-road value 250 is outside 0 to 200"},
        {"tables/entries.txt", "4,1,9,235,240,230,-1,115,-1", "4,1,9,235,240,230,-1,-5,-1",
         "tables/entries.txt:32: the rival car of team 4: its off-road value -5 is outside 0 to 200 (-1 keeps the "
         "body's)"},
        // A grid slot on the grass beside the road.
        {"maps/course00.txt", "slot 41,2\n", "slot 41,1\n",
         "maps/course00.txt: grid slot 0 at cell 41,1 is not on the road (map.dat/course00.mab)"},
        // A second edge on the line of the first: a straight without width.
        {"maps/course02.txt", "edge 11,5 11,33", "edge 8,5 8,33",
         "maps/course02.txt: the race cannot read and build the course: IllegalFileException(course02.mab: straight "},
        // An event scene's page without its picture.
        {"texts/messages.txt", "page = 1&優勝賞金", "page = 優勝賞金",
         "texts/messages.txt:15: a page of an event message is \"PICTURE&CAPTION\" with picture 0, 1 or 2"},
        // The story windows' second picture under other index files.
        {"packs/com.txt", "index img1.inf seb1.inf", "index img3.inf seb3.inf",
         "packs/com.txt: the pack has no index img1.inf or seb1.inf (com.dat)"},
        // More rival rows than the save format counts (3 + 8 = 11).
        {"tables/entries.txt", "rivals = 1,0,6,210,220,220,-1,-1,-1,-1,-1,-1,-1&", elevenRivals.c_str(),
         "tables/entries.txt:20: an entry has 1 to 10 rival rows"},
        // A circuit raced with two lap counts.
        {"tables/entries.txt", "races = 0,4,1,0,0", "races = 0,4,5,0,0",
         "circuit 0 is raced with 1 lap here and 5 in entry 0: one lap count per circuit"},
        // A series race bringing six cars to a course of five grid slots.
        {"maps/course03.txt", "slot 45,2\nslot 45,3\nslot 45,4\nslot 44,2\nslot 44,3\nslot 44,4\nslot 43,2\n", "",
         "a race on circuit 3 brings 6 cars (the rivals and two of the team) to 5 grid slots"},
        // A tile set and a circuit set of pictures that the packs lack.
        {"maps/course03.txt", "header 0 1", "header 0 7",
         "maps/course03.txt: the tile set 7 has no picture 07.png in tchip.dat"},
        {"maps/course03.txt", "image-list 0", "image-list 4",
         "maps/course03.txt: the circuit's pictures of image list 4 need img4.inf in road.dat"},
        // A home town without its English.
        {"tables/charas.txt", "text3.en = Suzuka\n", "", "the English of \"text3\" is missing (text3.en)"},
        // A bank the room menu draws with a stand-in picture of a bank that
        // no screen draws.
        {"packs/room.txt", "still image 4 src 0 0 size 90 172 at 0 0", "still image 1 src 0 0 size 32 32 at -16 -16",
         "bank 2 is drawn by a screen and shows a stand-in picture (tokens.png)"},
        // The empty part slot's frame showing a part type's icon, and a part
        // type taking the empty slot's frame.
        {"packs/com.txt", "cells image 2 cell 16 16 columns 8 frames 0-39 at 0 0",
         "cells image 2 cell 16 16 columns 8 frames 0-17 at 0 0\n"
         "    key 18 image 2 src 80 32 size 16 16 at 0 0\n"
         "    cells image 2 cell 16 16 columns 8 frames 19-39 at 0 0",
         "the empty part slot's frame 18 of bank 8 shows the icon of frame 21"},
        {"tables/partsType.txt", "icon = 21", "icon = 18",
         "icon 18 is the empty part slot's picture, not a part type's"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        edit(c.file, c.from, c.to);
        std::string errors;
        EXPECT_FALSE(build(errors)) << c.fault;
        EXPECT_NE(errors.find(c.fault), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(folder / "bundle" / "xls.dat")) << "a faulty build wrote the bundle";
    }
}

TEST_F(BundleBuild, PeopleNeedTheirOwnPortraitAndHomeTownAndPosesTheirOwnCells) {
    // A person without a portrait, one with another's, one without a home
    // town, and a pose drawing the body cells of another (the let-down
    // figure's first frame the cheering one's), all in one build.
    edit("tables/charas.txt", "portraitImage = 11\n", "portraitImage = -1\n");
    edit("tables/charas.txt", "portraitImage = 13\n", "portraitImage = 12\n");
    edit("tables/charas.txt", "text3 = 浜松\ntext3.en = Hamamatsu\n", "");
    edit("packs/body.txt", "key 0 image 10 src 192 0 size 32 32", "key 0 image 10 src 128 0 size 32 32");
    std::string errors;
    EXPECT_FALSE(build(errors));
    for (const char* fault : {"the person has no portrait (portraitImage -1) (xls.dat/charas.txt row 1)",
                              "portrait image 12 is person 2's (xls.dat/charas.txt row 3)",
                              "the person has no home town (text3) (xls.dat/charas.txt row 4)",
                              "packs/body.txt: pose 4 draws the body cell at 128,0 of pose 3: every pose has "
                              "cells of its own (body.dat)"})
        EXPECT_NE(errors.find(fault), std::string::npos) << fault << "\n" << errors;
}

TEST_F(BundleBuild, ARebuildOfUnchangedSourcesLeavesEveryFileAsItWas) {
    std::string errors;
    ASSERT_TRUE(build(errors)) << errors;
    std::map<fs::path, std::pair<std::string, fs::file_time_type>> first;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder / "bundle")) {
        if (e.is_regular_file()) {
            first[e.path()] = {readText(e.path()), e.last_write_time()};
        }
    }
    ASSERT_GT(first.size(), 30u);
    const std::string depfile = readText(folder / "bundle.d");
    EXPECT_EQ(depfile.rfind("bundle.stamp:", 0), 0u);
    EXPECT_NE(depfile.find("tables/charas.txt"), std::string::npos);
    EXPECT_NE(depfile.find("art/figures/heads/head_00.svg"), std::string::npos);

    writeText(folder / "bundle" / "stale.txt", "left over");
    ASSERT_TRUE(build(errors)) << errors;
    size_t count = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder / "bundle")) {
        if (!e.is_regular_file()) {
            continue;
        }
        ++count;
        ASSERT_EQ(first.count(e.path()), 1u) << e.path() << " is new";
        EXPECT_EQ(readText(e.path()), first[e.path()].first) << e.path();
        EXPECT_EQ(e.last_write_time(), first[e.path()].second) << e.path() << " was rewritten";
    }
    EXPECT_EQ(count, first.size()) << "the stale file stayed";

    // A changed source changes its pack, and only what depends on it.
    edit("tables/teams.txt", "name = ブルーアロー", "name = ブルーアローズ");
    ASSERT_TRUE(build(errors)) << errors;
    EXPECT_NE(readText(folder / "bundle" / "xls.dat"), first[folder / "bundle" / "xls.dat"].first);
    EXPECT_EQ(readText(folder / "bundle" / "com.dat"), first[folder / "bundle" / "com.dat"].first);
}
