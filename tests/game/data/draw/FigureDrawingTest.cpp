/*
 * Checks how people, cars, aura marks and notice banners are turned into quads, and how the
 * coloured pictures are loaded from pack files. The first fixture fills the tables and opens small
 * packs whose bank keys have easily recognised sources and offsets. A test then calls the app's
 * drawing methods on g and compares the text lines from drawn(), which hands out what was drawn
 * since it was last read, so each draw must be read before the next. The second fixture builds on
 * the first, switches person 0 and body 1 to coloured sets and writes the packs into a temporary
 * bundle folder for prepareFigureImages to read.
 */
#include "DrawFixture.h"

#include "core/BundleFiles.h"
#include "game/data/TableLines.h"
#include "game/data/TableRows.h"
#include "tools/bundle/ChipTable.h"

namespace drawtest {
namespace {

// People 0 (a driver, head picture 3, bodies 2 and 5), 1 (a mechanic) and 2
// (a driver in the coloured body set 0) of the player's team in colour 2;
// body 0 (picture 1, wheels 4, bouncing, with a top) and body 1 (the
// coloured set 3). Person poses of the body pack: 0, 2, 3 and 16 show the
// head; 6 the head (source 32,0 in frame 0 and 32,128 in frame 1), the body
// and a mirrored accessory. The vehicle pack's banks show frame f from
// column f: 0 the body, 1 the wheels, 2 the shadow, 3 the top.
class FigureDrawingTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        load("teams.txt", {TeamRow{.colour = 2}.line()});
        load("charas.txt",
            {PersonRow{.figureDefault = 3, .figureImages = "2,5"}.line(),
                PersonRow{.figureDefault = 3, .flags = 8}.line(),
                PersonRow{.figureDefault = 3, .figureImages = "100"}.line()});
        // The team is set after reset() so that the reset cannot undo it. Team 0 is the one row
        // loaded above, so each person gets colour 2.
        for (Character* p : app().characters.data) {
            p->reset();
            p->team = 0;
        }
        // A value2 below 100 names a plain picture, stored in the pack at 10 more: 1 gives
        // body11.png. From 100 on it names a coloured set: 103 is set 3.
        load("carBodies.txt", {CarBodyRow{.value2 = 1, .image = 4, .flags = 6}.line(), CarBodyRow{.value2 = 103}.line()});

        // Offsets count from the point where the figure stands: at 100,100 this head lands at
        // 96,70.
        const BankKey head = part(0, 0, 0, 16, 16, -4, -30);
        BankKey accessory = part(2, 0, 0, 4, 4, 0, 0);
        accessory.flipH = true;
        // Picture numbers in the person banks are partly placeholders: 0 becomes the person's head
        // and 10 the body, while 2 is taken as it is. Bodies 2 and 5 are therefore stored as
        // pictures 12 and 15. Bank 2 needs several frames because the aura test draws its frame 5.
        app().bodyPack = openPack("body",
            {{2, "acc.png", solid(4, 4, 0xFFFFFFFF)}, {12, "body12.png", solid(16, 16, 0xFFFFFFFF)},
                {15, "body15.png", solid(16, 16, 0xFFFFFFFF)}},
            {{0, still({head})}, {2, bankOf(std::vector<std::vector<BankKey>>(8, {head}))}, {3, still({head})},
                {16, still({head})},
                {6, bankOf({{part(0, 32, 0, 16, 16, -4, -30), part(10, 0, 0, 16, 16, -8, -16), accessory},
                        {part(0, 32, 128, 16, 16, -4, -30), part(10, 0, 0, 16, 16, -8, -16), accessory}})}});
        app().headPack = openPack("head", {{3, "head3.png", solid(128, 160, 0xFFFFFFFF)}}, {});
        app().capsPack = openPack("caps", {{2, "cap2.png", solid(16, 16, 0xFFFFFFFF)}}, {});
        // Gives one 16 x 16 key per frame. Sixteen frames are needed because the wheels use the
        // direction's frame and the one 8 further on. Many sources lie outside the tiny pictures,
        // which does no harm as the tests compare the quads and not the pixels.
        auto columns = [](int image, int row) {
            std::vector<std::vector<BankKey>> frames;
            for (int f = 0; f < 16; ++f) {
                frames.push_back({part(image, 16 * f, 16 * row, 16, 16, -8, -12)});
            }
            return bankOf(frames);
        };
        BankKey faded = part(3, 0, 0, 8, 8, 0, 0);
        faded.blend = 1;
        faded.colour = 0x80FFFFFFu;
        // Here key picture 100 stands for the body's picture and 0 for its wheels, while 1 and 3
        // are the pack's own pictures. Bank 5 holds the half transparent key for the blending
        // test.
        app().vehiclePack = openPack("vehicle",
            {{1, "shadow1.png", solid(16, 16, 0xFF)}, {3, "top3.png", solid(16, 16, 0xFF)},
                {4, "wheel4.png", solid(16, 16, 0xFF)}, {11, "body11.png", solid(16, 16, 0xFF)}},
            {{0, columns(100, 0)}, {1, columns(0, 1)}, {2, columns(1, 2)}, {3, columns(3, 3)}, {5, still({faded})}});
        app().comPack = openPack("com", {{0, "aura.png", solid(16, 16, 0xFF)}, {1, "banner.png", solid(240, 21, 0xFF)}},
            {{61, strip(0, 16, 16, 16)}, {10, strip(1, 240, 21, 5)}});
    }

    void load(const char* file, const std::vector<std::string>& rows)
    {
        app().loadTable(String(file), tableLines(rows));
    }

    Character* person(int id) { return app().characters.get(id); }
};

TEST_F(FigureDrawingTest, APersonShowsTheHeadTheBodyOfThePoseAndTheParts)
{
    // In this longer form the argument after the flags is the face; in the shorter form used
    // further down that place holds the colour. Face 3 moves the source 3 x 32 = 96 pixels to the
    // right.
    app().drawFigureLayer(&g, 100, 100, 6, 0, 0, 0, 3, 0, 0);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"quad head3.png 96,70 16x16 <- 96,0 16x16",
                           "quad body15.png 92,84 16x16 <- 0,0 16x16", "quad acc.png 100,100 4x4 <- 0,0 4x4 flip 1"}))
        << "face 3 moves the head's source; pose 6 shows the second body picture";
    // Frame 1 takes its head from row 128, where the face is not applied, so the source stays at
    // column 32 although face 3 is asked for.
    app().drawFigureLayer(&g, 100, 100, 6, 1, 0, 0, 3, 0, 0);
    EXPECT_EQ(drawn().front(), "quad head3.png 96,70 16x16 <- 32,128 16x16") << "outside the faces";

    // Mirrored, every part mirrors about x and the parts' own bits are not used.
    app().drawFigureLayer(&g, 100, 100, 6, 0, 0, 2, -1, 0, 0);
    // A mirrored part starts at x - offset - width: the head at 100 + 4 - 16 = 88, the accessory
    // at 100 - 0 - 4 = 96. The body is centred and stays at 92. Face -1 leaves the head's source
    // as the bank has it.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"quad head3.png 88,70 16x16 <- 32,0 16x16 flip 1",
                           "quad body15.png 92,84 16x16 <- 0,0 16x16 flip 1", "quad acc.png 96,100 4x4 <- 0,0 4x4 flip 1"}));
    // The flip mode must be back at 0, or whatever is drawn next on the same graphics would be
    // mirrored too.
    EXPECT_EQ(g.getFlipMode(), 0);

    // A mechanic stands in pose 16 for 0 and wears a cap of the colour.
    app().drawFigureLayer(&g, 50, 50, 0, 0, 1, 0, 2);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"quad head3.png 46,20 16x16 <- 0,0 16x16",
                           "quad cap2.png 46,20 16x16 <- 0,0 16x16"}));

    // A coloured body set that was never prepared is left out.
    app().drawFigureLayer(&g, 100, 100, 6, 0, 2, 0, 0);
    EXPECT_EQ(only(drawn(), "quad body"), std::vector<std::string>{});
}

// Level 1 gives frame 8 + 2 x 1 = 10 at the head, which lies at 0,16 in the picture, and frame 2 x
// 1 = 2 above the figure, at 32,0. Flag 16 hides the mark.
TEST_F(FigureDrawingTest, TheAuraMarkShowsTheHeldOrUsedLevel)
{
    person(0)->aura = 1;
    const struct {
        int pose, frame, flags;
        std::vector<std::string> marks;
    } cases[] = {
        // At the head in poses 2 and 5, from frame 8 + 2 x level.
        {2, 0, 0, {"quad aura.png 111,92 16x16 <- 0,16 16x16"}},
        {2, 5, 0, {"quad aura.png 112,92 16x16 <- 0,16 16x16"}},
        // Elsewhere above the figure, from frame 2 x level.
        {3, 0, 0, {"quad aura.png 99,100 16x16 <- 32,0 16x16"}},
        {0, 0, 0, {}},
        {3, 0, 16, {}},
    };
    for (const auto& c : cases) {
        app().drawFigureLayer(&g, 100, 100, c.pose, c.frame, 0, c.flags, 0);
        EXPECT_EQ(only(drawn(), "quad aura"), c.marks) << c.pose << " " << c.frame << " " << c.flags;
    }
    // The used level is set to 2 and the held one to 0 so that the two cannot be confused: level 2
    // shows frame 4 at 64,0, level 0 shows frame 0 at 0,0. A held level of 0 therefore still draws
    // a mark.
    person(0)->useAura(3);
    person(0)->activeAuraLevel = 2;
    person(0)->aura = 0;
    app().drawFigureLayer(&g, 100, 100, 3, 0, 0, 0, 0);
    EXPECT_EQ(only(drawn(), "quad aura"), std::vector<std::string>{"quad aura.png 99,100 16x16 <- 64,0 16x16"})
        << "the aura in use";
    app().drawFigureLayer(&g, 100, 100, 3, 0, 0, 8, 0);
    EXPECT_EQ(only(drawn(), "quad aura"), std::vector<std::string>{"quad aura.png 99,100 16x16 <- 0,0 16x16"})
        << "flag 8 shows the held one";
}

// The samples sit on both sides of the changes: the wheels switch between column 1 and column 1 +
// 8 = 9 every 3 ticks, and the body with its top is one pixel higher in ticks 6 to 11. Shadow and
// wheels do not bounce. Tick 12 starts over.
TEST_F(FigureDrawingTest, ACarIsShadowWheelsBodyDriverAndTop)
{
    CarData* body = app().carBodies.get(0);
    const struct {
        int tick, wheelColumn, bodyY;
    } ticks[] = {{0, 1, 88}, {2, 1, 88}, {3, 9, 88}, {6, 1, 87}, {11, 9, 87}, {12, 1, 88}};
    for (const auto& c : ticks) {
        app().drawCar(&g, 100, 100, body, 1, 0, -1, c.tick);
        const std::string y = std::to_string(c.bodyY);
        EXPECT_EQ(drawn(), (std::vector<std::string>{"quad shadow1.png 92,88 16x16 <- 16,32 16x16",
                               "quad wheel4.png 92,88 16x16 <- " + std::to_string(16 * c.wheelColumn) + ",16 16x16",
                               "quad body11.png 92," + y + " 16x16 <- 16,0 16x16",
                               "quad top3.png 92," + y + " 16x16 <- 16,48 16x16"}))
            << c.tick;
    }

    // The driver sits at the seat of the direction, in pose 2.
    const std::vector<int> seat = body->getDriverOffset(3);
    app().drawCar(&g, 100, 100, body, 3, 0, 0, 0, 4);
    const std::vector<std::string> lines = drawn();
    // An assertion that ends the test, since lines[3] below would be read out of range if parts
    // were missing. The driver comes fourth, between the body and the top, so that the top covers
    // the driver.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "quad head3.png " + std::to_string(100 + seat[0] - 4) + "," + std::to_string(100 + seat[1] - 30) +
                            " 16x16 <- 0,0 16x16");

    // A coloured body set comes from the prepared pictures of the colour.
    std::unique_ptr<ByteArray> png(new ByteArray(pngBytes(solid(16, 16, 0xFF))));
    // Puts a picture into the cache by hand, under set 3 (value2 103) and colour 2, so that
    // drawing can be checked without running the preparation. Figure 1001 below is car body 1, as
    // cars count from 1000.
    app().carImages.set(3, new Ary<Image>(10));
    app().carImages.get(3)->set(2, Image::createImage(png.get(), String("car_03_G.png")));
    app().drawFigureLayer(&g, 100, 100, 0, 1, 1001, 0, 2);
    EXPECT_EQ(drawn(), std::vector<std::string>{"quad car_03_G.png 92,88 16x16 <- 16,0 16x16"});
}

// The key's own alpha 0x80 = 128 applies when no render mode is set, and the mode used for it is
// taken off again. With a mode already set, its alpha 200 wins and the key's is not multiplied in.
TEST_F(FigureDrawingTest, ABlendedTrackFadesOnlyOnAPlainGraphics)
{
    app().drawFigureLayer(&g, 0, 0, 5, 0, 1000, 0, 0);
    EXPECT_EQ(drawn(), std::vector<std::string>{"quad top3.png 0,0 8x8 <- 0,0 8x8 alpha 128"});
    EXPECT_EQ(g.getRenderModeDepth(), 0);
    g.setRenderMode(1, 200, 55);
    app().drawFigureLayer(&g, 0, 0, 5, 0, 1000, 0, 0);
    EXPECT_EQ(drawn(), std::vector<std::string>{"quad top3.png 0,0 8x8 <- 0,0 8x8 alpha 200"});
}

TEST_F(FigureDrawingTest, NoticeBannersSlideInAndOut)
{
    app().queueMessage(0, String("first"));
    // A reference to the notice's own numbers, the first of which is its age, so a test can put a
    // banner at any moment without running ticks.
    std::vector<int>& first = dynamic_cast<NumArray<int>*>(app().notices.elementAt(0)->elementAt(1))->values;
    const struct {
        int age, height;
    } heights[] = {{0, 0}, {4, 10}, {8, 21}, {53, 21}, {57, 10}, {61, 0}};
    // The banner opens over 8 ticks, stays 21 high up to age 53 and closes over 8 more: at age 4
    // it is 21 x 4 / 8 = 10 high, rounded down, and at 57 the same with 4 ticks left.
    for (const auto& c : heights) {
        first[0] = c.age;
        // With true as the last argument the call returns the top edge of the banners and draws
        // nothing, which the check after the loop confirms.
        EXPECT_EQ(app().drawNotices(&g, 200, true), 200 - c.height) << c.age;
    }
    EXPECT_TRUE(drawn().empty());

    // Later banners are 19 high; one still waiting takes no room.
    first[0] = 20;
    app().addNotice(4, String("second"), -1, 20, 44, 0, true, 0, nullptr);
    app().queueNotice(1, String("later"), -1, 20, 44, 3);
    // The first banner takes 21 and the second 19, so the top edge is 200 - 21 - 19 = 160. The
    // pictures stay 21 high, so the lower banner, drawn later, covers the last two rows of the
    // upper one.
    EXPECT_EQ(app().drawNotices(&g, 200), 160);
    const std::vector<std::string> lines = drawn();
    EXPECT_EQ(only(lines, "quad banner"), (std::vector<std::string>{"quad banner.png 0,160 240x21 <- 960,0 240x21",
                                              "quad banner.png 0,179 240x21 <- 0,0 240x21"}))
        << "the last banner on top";
    // The head's full quad would start at y 150. The clip begins at 162, two pixels inside the
    // banner, so 12 rows are cut off and 4 are left, which is why the source starts at row 12.
    EXPECT_EQ(only(lines, "quad head"), std::vector<std::string>{"quad head3.png 224,162 16x4 <- 0,12 16x4"})
        << "kind 4 shows its person, inside the banner";
    EXPECT_EQ(only(lines, "text"),
        (std::vector<std::string>{"text 'second' 8,164.5 #1e1e1e", "text 'first' 8,183.5 #1e1e1e"}));
    EXPECT_EQ(g.getClipDepth(), 1) << "the person's clip is taken off again";
}

// The coloured picture packs as data files of a bundle folder.
class FigureImagesTest : public FigureDrawingTest {
protected:
    // The base set-up must run first, as it loads the person and the car body changed here.
    // Density folders are switched off so that the later check can tell that the preparation
    // switches them on.
    void SetUp() override
    {
        FigureDrawingTest::SetUp();
        std::vector<String> names;
        for (String* name : AppData::nameTables.get(1)->slots) {
            names.push_back(*name);
        }
        RecordStore::setDataFileNames(names);
        setBundleRoot(bundle.path());
        searchDensityFolders = false;
        // Person 0 wears the coloured head set 0 and the body sets 1 and 2.
        person(0)->figureDefault = 100;
        // One entry per group of poses: the second, set 2, is what pose 6 shows. A preparation
        // that looked at the current pose alone would miss it.
        person(0)->figureImages = {101, 102, 101, 101, 101, 101};
        app().carBodies.get(1)->value2 = 107;
        writePacks(true);
    }

    static PackEntry png(const std::string& name) { return {name, pngBytes(solid(32, 32, 0xFFFFFFFF))}; }

    // Writes the same file names each time, so a second call replaces the packs. Without the
    // second body, body.dat lacks a picture that person 0 needs. The blue body and head are
    // included so that loading them by mistake would succeed and be noticed in the cache.
    void writePacks(bool withSecondBody)
    {
        std::vector<PackEntry> body = {png("body_01_G.png"), png("body_01_B.png"),
            {"body_01_G.opt", encodeChipTable(identityChipTable(32, 32, 16, 16, "test", 1))}};
        if (withSecondBody) {
            body.push_back(png("body_02_G.png"));
        }
        bundle.write("body.dat", encodePack(body));
        bundle.write("head.dat", encodePack({png("head_00_G.png"), png("head_00_B.png")}));
        bundle.write("vehicle.dat", encodePack({png("car_03_B.png")}));
        // Set 7 is in this pack and not in vehicle.dat, so looking in the wrong one would find no
        // picture.
        bundle.write("vehicle2.dat", encodePack({png("car_07_B.png")}));
    }

    // A person figure of person 0 and a car figure of body 1 in colour 1
    // (blue) driven by person 0.
    void figures(Vector<Human>& list)
    {
        auto* walker = new Human(0, 0);
        walker->colour = 2;
        list.addElement(walker);
        auto* car = new Human(1, 1001);
        car->colour = 1;
        car->driver = 0;
        list.addElement(car);
    }

    // Gives null both when the set has no array yet and when the array has no picture in that
    // colour, so the tests need not tell the two apart.
    Image* cached(Ary<Ary<Image>>& cache, int set, int colour)
    {
        return cache.get(set) != nullptr ? cache.get(set)->get(colour) : nullptr;
    }

    TempDir bundle;
};

TEST_F(FigureImagesTest, EveryPictureTheFiguresShowIsLoadedOnce)
{
    std::unique_ptr<ByteArray> png(new ByteArray(pngBytes(solid(4, 4, 0xFF))));
    // An old picture in a set that neither figure wears, to show that the preparation also clears
    // what is no longer needed.
    app().bodyImages.set(5, new Ary<Image>(10));
    app().bodyImages.get(5)->set(0, Image::createImage(png.get(), String("old")));

    Vector<Human> list;
    figures(list);
    app().prepareFigureImages(&list);
    EXPECT_NE(cached(app().bodyImages, 1, 2), nullptr);
    EXPECT_NE(cached(app().bodyImages, 2, 2), nullptr) << "the set of a later pose too";
    EXPECT_NE(cached(app().headImages, 0, 2), nullptr);
    EXPECT_NE(cached(app().bodyImages, 1, 2), nullptr) << "the driver in the colour of the driver's team";
    EXPECT_EQ(cached(app().bodyImages, 1, 1), nullptr) << "not in the car's colour";
    EXPECT_NE(cached(app().carImages, 7, 1), nullptr) << "sets from 6 on come from the second vehicle pack";
    EXPECT_EQ(cached(app().bodyImages, 5, 0), nullptr) << "a picture nobody shows is dropped";
    EXPECT_FALSE(cached(app().bodyImages, 1, 2)->getChipTable().empty()) << "with its chip table";
    EXPECT_EQ(app().imageHumans.size(), 2);
    EXPECT_TRUE(searchDensityFolders);

    // Pose 6 shows the second body set.
    app().drawFigureLayer(&g, 100, 100, 6, 0, 0, 0, 2);
    EXPECT_EQ(only(drawn(), "quad body"), std::vector<std::string>{"quad body_02_G.png 92,84 16x16 <- 0,0 16x16"});

    // Later calls do nothing.
    Vector<Human> others;
    // The list is empty on purpose: if this call did its work again, it would drop the pictures
    // and the two remembered figures.
    app().prepareFigureImages(&others);
    EXPECT_NE(cached(app().bodyImages, 1, 2), nullptr);
    EXPECT_EQ(app().imageHumans.size(), 2);
}

TEST_F(FigureImagesTest, AMissingPictureStopsThePreparationUntilItIsThere)
{
    writePacks(false);
    Vector<Human> list;
    figures(list);
    try {
        app().prepareFigureImages(&list);
        FAIL() << "a picture is missing";
    } catch (const DamagedFile& e) {
        EXPECT_STREQ(e.what(), "body.dat: it has no picture body_02_G.png");
    }
    // The flag must stay false after a failure, because a finished preparation makes later calls
    // do nothing and the retry below would then load no pictures.
    EXPECT_FALSE(app().figureImagesPrepared);
    writePacks(true);
    app().prepareFigureImages(&list);
    EXPECT_TRUE(app().figureImagesPrepared);
    EXPECT_NE(cached(app().bodyImages, 2, 2), nullptr);
}

} // namespace
} // namespace drawtest
