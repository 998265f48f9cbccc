/*
 * Loads packs built in memory through a ResourceManager and compares the slots, log lines and
 * exceptions that come out. A test writes index texts such as img.inf and seb.inf, whose lines
 * name the other entries and settle their ids, and open() turns the entries into pack bytes.
 * Without async the load is over when open() returns; with it the group waits in the Thread
 * scheduler and advances by run(). Trouble shows in two ways: an entry that fails is logged and
 * the load goes on, while a bank or chip table that names something the pack lacks throws its
 * text.
 */
#include "engine/EngineTestSupport.h"

#include "core/GlobalObjects.h"
#include "core/JarInflater.h"
#include "core/PackBuilder.h"
#include "core/Thread.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"

#include <memory>

namespace {

using namespace enginetest;

// GoogleTest builds the fixture anew for each test, so the captured console starts empty and a
// count of its lines belongs to one test alone.
class ResourceManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { beginFrame(); }

    // Opens a pack made of the entries; every "*.png" named in them without content gets a
    // small picture.
    void open(ResourceManager& m, std::vector<PackEntry> entries, bool async = false) {
        m.open(new ByteArray(buildPack(entries)), async);
    }

    // The width serves as a mark: a test gives one picture another width and reads getWidth() to
    // learn which entry landed in a slot.
    static std::vector<char> png(int w = 2, int h = 2) { return pngBytes(picture(w, h, 0xFFFFFFFF)); }

    // A version-1 bank of `frames` frames: one fill moving right 10 pixels a frame.
    static std::vector<char> seb(int frames) {
        Bytes b;
        // Keys stand at the first and the last frame, and the frames between are worked out from
        // them: 10 frames give keys at 0 and 9 with x 0 and 90, so frame 5 lies at 50. With one
        // frame or none there is a single key at frame 0, which in a bank of no frames is already
        // outside.
        const int keys = frames > 1 ? 2 : 1;
        b.u8(0xFF).s16(1).s16(frames).s16(keys);
        for (int k = 0; k < keys; ++k) {
            const int frame = k == 0 ? 0 : frames - 1;
            // The second field tells the kinds of part apart: -2 is the fill, where imageBank()
            // writes a picture number. The bytes are read in this order with nothing to name them,
            // so a field added or dropped shifts everything behind it.
            b.s16(frame).s16(-2).s16(frame * 10).s16(0).u8(0).u8(0xFF).u8(0).u8(0).u8(0).s16(4).s16(4);
        }
        return b.data;
    }

    // An empty slot reads as "-", so a wrong id shows up as a failed comparison instead of a crash
    // on a null picture.
    static std::string nameOf(Image* img) { return img != nullptr ? img->getSourceName().text : "-"; }

    ConsoleCapture console;
};

TEST_F(ResourceManagerTest, IndexLinesGiveSlotsByIdAndInOrder) {
    ResourceManager m("group");
    // Lines without an id count on their own, and a written id does not move that count: a.png
    // gets 0, b.png asks for 5 and c.png gets 1.
    open(m, {{"img.inf", text("a.png\n5\tb.png\nc.png\n")},
             {"a.png", png()},
             {"b.png", png(3)},
             {"c.png", png()}});
    ASSERT_TRUE(m.isLoaded());
    // The list reaches to the highest id, so id 5 makes 6 slots although only three pictures
    // exist.
    ASSERT_EQ(m.images.length, 6);
    EXPECT_EQ(nameOf(m.images.get(0)), "group/a.png");
    EXPECT_EQ(nameOf(m.images.get(1)), "group/c.png");
    EXPECT_EQ(nameOf(m.images.get(5)), "group/b.png");
    EXPECT_EQ(m.images.get(5)->getWidth(), 3);
    EXPECT_EQ(m.images.get(2), nullptr); // the trailing empty line takes id 2 and names nothing
    EXPECT_EQ(m.getEntries(0)[5].text, "b.png");
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(ResourceManagerTest, IndexLinesAreTrimmedAndEndAtAZeroByte) {
    ResourceManager m("group");
    // The length 27 is given because a string made from the bare literal would stop at the zero
    // byte and lose the rest of the index.
    open(m, {{"img.inf", text(std::string(" a.png \r\n5\tb.png\0x\r\n\tc.png\n", 27))},
             {"a.png", png()},
             {"b.png", png()},
             {"c.png", png()}});
    // Slots by id: the blanks and carriage returns are cut away, the line of id 5 ends at
    // its zero byte.
    const std::vector<String>& slots = m.getEntries(0);
    // The tab before c.png is trimmed away with the blanks, so that line has no id and takes 1,
    // the next in order. The x behind the zero byte must not show up in slot 5.
    const std::vector<std::string> expected = {"a.png", "c.png", "", "", "", "b.png"};
    ASSERT_EQ(slots.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(slots[i].text, expected[i]) << i;
    EXPECT_EQ(nameOf(m.images.get(5)), "group/b.png");
    // An empty index lists nothing.
    ResourceManager empty("group");
    open(empty, {{"img.inf", text("")}, {"a.png", png()}});
    EXPECT_TRUE(empty.getEntries(0).empty());
}

TEST_F(ResourceManagerTest, WrittenIdsWinAndLaterLinesReplaceEarlierOnes) {
    ResourceManager m("g");
    // The written 3 leaves the count at 0, so logo.png gets 0 and not 4. No line break ends the
    // text, so no empty last line follows to take slot 1.
    open(m, {{"img.inf", text("3\ttitle.png\nlogo.png\n5\tx.png\n5\ty.png")},
             {"title.png", png()},
             {"logo.png", png()},
             {"x.png", png()},
             {"y.png", png()}});
    ASSERT_EQ(m.images.length, 6);
    EXPECT_EQ(nameOf(m.images.get(3)), "g/title.png");
    EXPECT_EQ(nameOf(m.images.get(0)), "g/logo.png");
    EXPECT_EQ(m.images.get(1), nullptr);
    EXPECT_EQ(nameOf(m.images.get(5)), "g/y.png");
}

TEST_F(ResourceManagerTest, ImageKindsAndChipTables) {
    Bytes opt;
    // A grid of one 8 x 8 cell without pieces: the same five leading bytes as in chipTable()
    // below, where the last one is 1 and a piece follows.
    opt.u8(8).u8(8).u8(1).u8(1).u8(0);
    ResourceManager m("g");
    // The word after the comma chooses the kind of picture. With bin the entry's text becomes the
    // name and there is no texture. The res line names local.png, which the pack does not hold,
    // and the empty console at the end shows that this is no failure.
    open(m, {{"img.inf", text("bg.gif,p\nnamed.txt,bin\nlocal.png,res\ntitle.png\nab")},
             {"bg.png", png(5)}, // asked for as .gif, stored as .png
             {"named.txt", text("icon name")},
             {"title.png", png()},
             {"title.opt", opt.data},
             {"ab", png()},
             {"opt", opt.data}});
    EXPECT_EQ(m.images.get(0)->getWidth(), 5);
    EXPECT_EQ(m.images.get(1)->getName().text, "icon name");
    EXPECT_EQ(m.images.get(1)->getTexture(), nullptr);
    EXPECT_EQ(m.images.get(2)->getName().text, "local.png"); // a pack from bytes has no folder
    EXPECT_EQ(m.images.get(3)->getChipWidth(), 8);
    EXPECT_EQ(m.images.get(3)->getPieceImages(), &m.images);
    // The table's entry name is the picture's with its last three characters turned into opt:
    // title.png finds title.opt, and of a name as short as "ab" nothing is left in front.
    EXPECT_EQ(m.images.get(4)->getChipTable().size(), 1u); // "ab" looks for "opt"
    // There is no bg.opt, and a picture without a table is an ordinary case: the table stays empty
    // and nothing is logged.
    EXPECT_TRUE(m.images.get(0)->getChipTable().empty());
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(ResourceManagerTest, AFailedEntryIsLoggedAndTheLoadGoesOn) {
    Bytes badOpt;
    // Two bytes where the head of a chip table alone takes five, so reading the table fails while
    // the picture it belongs to is good.
    badOpt.u8(0xFF).u8(200);
    ResourceManager m("g");
    // A line uses up its id when the line itself can be read, even if its entry is missing:
    // missing.png holds slot 0 as null. The lines with x and 99999999 fail on the id and use up
    // none, so chip.png gets 1 and ok.png 2. In the bank index a.seb holds 0, the line with q uses
    // none and c.seb gets 1.
    open(m, {{"img.inf", text("missing.png\nx\tbad-id.png\n99999999\thuge.png\nchip.png\nok.png")},
             {"chip.png", png()},
             {"chip.opt", badOpt.data},
             {"ok.png", png()},
             {"seb.inf", text("a.seb\nq\tb.seb\nc.seb")},
             {"a.seb", text("\xFF")},
             {"c.seb", seb(2)},
             {"snd.inf", text("z\tbeep.wav")}});
    EXPECT_TRUE(console.has("the pack g could not load the picture missing.png: no entry missing.png"));
    EXPECT_EQ(console.countStartingWith("the pack g could not load the picture bad-id.png: "), 1);
    EXPECT_TRUE(console.has("the pack g could not load the picture huge.png: id 99999999 is outside 0..65535"))
        << testing::PrintToString(console.lines);
    EXPECT_EQ(console.countStartingWith("the pack g could not load the picture chip.png: "), 1);
    EXPECT_EQ(console.countStartingWith("the pack g could not load the sprite bank a.seb: "), 1);
    EXPECT_EQ(console.countStartingWith("the pack g could not load the sprite bank b.seb: "), 1);
    // Four lines for pictures and two for banks. The exact total catches a failure that is logged
    // twice.
    EXPECT_EQ(console.lines.size(), 6u); // the sound table writes nothing
    EXPECT_EQ(m.images.get(0), nullptr);
    EXPECT_NE(m.images.get(1), nullptr); // chip.png keeps its picture, without a table
    EXPECT_TRUE(m.images.get(1)->getChipTable().empty());
    EXPECT_EQ(nameOf(m.images.get(2)), "g/ok.png"); // failed lines take no id
    EXPECT_EQ(m.sebs.get(0), nullptr);
    ASSERT_NE(m.sebs.get(1), nullptr);
    EXPECT_EQ(m.sebs.get(1)->getName().text, "c.seb");
    EXPECT_EQ(m.sebs.get(1)->getResourceManager(), &m);
}

TEST_F(ResourceManagerTest, ASebFailureNamesTheReasonAndShowsNoRawBytes) {
    ResourceManager m("g");
    // The second name holds an escape sequence and a byte beyond ASCII. Printed raw, the sequence
    // would colour the terminal, so the log has to spell both bytes out as \x1b and \xff.
    open(m, {{"seb.inf", text("a.seb\nb\x1b[31m\xff.seb")}, {"a.seb", text("\x01")}});
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[0], "the pack g could not load the sprite bank a.seb: it ends early (read past its 1 bytes)");
    EXPECT_EQ(console.lines[1], "the pack g could not load the sprite bank b\\x1b[31m\\xff.seb: no entry");

    // Refusing, the first failure stops the load with its text.
    ResourceManager strict("g");
    // This has to come before open(), because a load without async runs inside that call. The
    // thrown text is the log line without its opening words about the pack.
    strict.refuseFailedEntries(true);
    // The two lines of the first group are still captured and would spoil the last check.
    console.lines.clear();
    try {
        open(strict, {{"seb.inf", text("a.seb")}, {"a.seb", text("\x01")}});
        ADD_FAILURE() << "the pack was taken";
    } catch (const std::string& refusal) {
        EXPECT_EQ(refusal, "the sprite bank a.seb: it ends early (read past its 1 bytes)");
    }
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(ResourceManagerTest, DrawSebTakesTheCounterModuloTheFrames) {
    ResourceManager m("g");
    // The two line breaks at the end make nameless slots 2 and 3, so slot 2 can be drawn as an
    // empty one, while 9 lies past the list.
    open(m, {{"seb.inf", text("ten.seb\nnone.seb\n\n")}, {"ten.seb", seb(10)}, {"none.seb", seb(0)}});
    GLRender r;
    Graphics g(&r);
    g.reset();
    // 25 modulo 10 is 5, at 10 pixels a frame. The commands of all the calls pile up in layer 0,
    // so the count tells which calls drew: it must still be 1 after the bank without frames and
    // the empty slot, and 2 after the track.
    m.drawSeb(&g, 0, 0, 0, 25);
    ASSERT_EQ(r.getCommandCount(0), 1);
    EXPECT_EQ(r.getCommand(0, 0)->x, 50); // frame 5
    m.drawSeb(&g, 0, 0, 1, 25);           // no frames
    m.drawSeb(&g, 0, 0, 2, 25);           // an empty slot
    m.drawSebTrack(&g, 0, 0, 0, 13, 0);
    ASSERT_EQ(r.getCommandCount(0), 2);
    EXPECT_EQ(r.getCommand(0, 1)->x, 30);
    // A counter below zero counts back from the last frame.
    m.drawSeb(&g, 0, 0, 0, -3);
    m.drawSebTrack(&g, 0, 0, 0, -10, 0);
    ASSERT_EQ(r.getCommandCount(0), 4);
    EXPECT_EQ(r.getCommand(0, 2)->x, 70);
    EXPECT_EQ(r.getCommand(0, 3)->x, 0);
    EXPECT_THROW(m.drawSeb(&g, 0, 0, 9, 0), std::out_of_range);
}

TEST_F(ResourceManagerTest, AsynchronousLoadingStepsInChunks) {
    // One such entry stays below the chunk limit of 32,768 bytes and two go past it, so a step
    // reads a and b together and leaves c for the next.
    const std::string big(20000, 'x');
    ResourceManager m("g");
    open(m,
         {{"img.inf", text("a,bin\nb,bin\nc,bin")},
          {"a", text(big)},
          {"b", text(big)},
          {"c", text(big)},
          {"seb.inf", text("s.seb")},
          {"s.seb", seb(1)}},
         true);
    EXPECT_FALSE(m.isLoaded());
    EXPECT_TRUE(Thread::getInstance()->contains(&m));
    // Here run() is called by hand and not by the scheduler, so that each step can be checked: 0
    // asks for another call and 1 means the load is done. The calls below follow the order of the
    // phases, so a phase split or merged moves every later expectation.
    EXPECT_EQ(m.run(), 0); // parse
    EXPECT_EQ(m.getState(), 1);
    EXPECT_EQ(m.run(), 0); // a and b: past 32,768 bytes
    EXPECT_EQ(m.getChunkBytes(), 40000);
    EXPECT_EQ(m.getState(), 1);
    EXPECT_EQ(m.run(), 0); // c, then the step ends
    EXPECT_EQ(m.getState(), 2);
    EXPECT_EQ(m.run(), 0); // sprite banks
    EXPECT_EQ(m.run(), 0); // ordering
    EXPECT_EQ(m.run(), 1); // chip tables and finish
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.images.length, 3);
    EXPECT_NE(m.sebs.get(0), nullptr);
    EXPECT_EQ(m.run(), 1); // finished already
}

TEST_F(ResourceManagerTest, AGroupDestroyedWhileQueuedLeavesTheScheduler) {
    auto* m = new ResourceManager("g");
    open(*m, {{"img.inf", text("a.png")}, {"a.png", png()}}, true);
    // The base pointer is taken while the object lives, since the scheduler knows the group as a
    // Runnable. After the delete it serves only to ask whether the queue still holds that address.
    Runnable* queued = m;
    ASSERT_TRUE(Thread::getInstance()->contains(queued));
    delete m;
    EXPECT_FALSE(Thread::getInstance()->contains(queued));
    EXPECT_FALSE(Thread::getInstance()->run(1000));
}

TEST_F(ResourceManagerTest, SchedulerRunsAGroupToTheEnd) {
    ResourceManager m("g");
    open(m, {{"img.inf", text("a.png")}, {"a.png", png()}}, true);
    // The limit of 10 passes turns a load that never ends into a failed check instead of a hanging
    // test.
    for (int frame = 0; frame < 10 && !m.isLoaded(); ++frame)
        Thread::getInstance()->run(1000);
    EXPECT_TRUE(m.isLoaded());
    EXPECT_FALSE(Thread::getInstance()->contains(&m));
}

TEST_F(ResourceManagerTest, EntriesCanBeGivenInPlaceOfAnIndex) {
    const String empty("");
    ResourceManager m(&empty, nullptr, nullptr);
    EXPECT_EQ(ResourceManager::getIndexName(1).text, "seb.inf");
    // Names given this way are trimmed and numbered in order like index lines, and the pack's own
    // img.inf is then left unread: a list of two pictures proves that ignored.png did not get in.
    m.setEntries(0, {String(" one.png "), String("two.png")});
    // load() works on a pack that the test goes on owning through the unique_ptr, so it must not
    // delete it.
    std::unique_ptr<JarInflater> pack(
        new JarInflater(new ByteArray(buildPack({{"img.inf", text("ignored.png")},
                                                 {"one.png", png()},
                                                 {"two.png", png()},
                                                 {"ignored.png", png()}}))));
    EXPECT_TRUE(m.load(pack.get(), false));
    ASSERT_EQ(m.images.length, 2);
    EXPECT_EQ(nameOf(m.images.get(0)), "/one.png");
    EXPECT_EQ(nameOf(m.images.get(1)), "/two.png");
}

TEST_F(ResourceManagerTest, ASecondPackLoadsOnlyTheLinesWithAPath) {
    ResourceManager m("g");
    // The first pack does hold face.png, and slot 7 stays empty all the same: the path in the line
    // decides, not whether an entry can be found.
    open(m, {{"img.inf", text("7\tsub/face.png\nplain.png")}, {"plain.png", png()}, {"face.png", png()}});
    EXPECT_EQ(m.images.get(7), nullptr); // a line with a path waits for a second pack
    Image* plain = m.images.get(0);
    ASSERT_NE(plain, nullptr);
    // The line says sub/face.png and the entry is called face.png, so the lookup uses the last
    // part of the path. A plain.png of another width is put in as bait: slot 0 has to keep the
    // very same object.
    open(m, {{"face.png", png(4)}, {"plain.png", png(9)}});
    ASSERT_NE(m.images.get(7), nullptr);
    EXPECT_EQ(m.images.get(7)->getWidth(), 4);
    EXPECT_EQ(m.images.get(0), plain); // lines without a path are skipped

    // The index goes along with the pictures, so nothing of either pack is left in the group.
    m.release();
    EXPECT_FALSE(m.isLoaded());
    EXPECT_EQ(m.images.length, 0);
    EXPECT_TRUE(m.getEntries(0).empty());
}

} // namespace

namespace {

// A version-1 bank of `frames` frames with one image part per key: {frame, picture}.
std::vector<char> imageBank(int frames, const std::vector<std::pair<int, int>>& keys) {
    Bytes b;
    b.u8(0xFF).s16(1).s16(frames).s16(static_cast<int>(keys.size()));
    // The keys are written in the order given and without a check, which lets the cases below
    // build banks with keys out of order or past the end.
    for (const auto& [frame, picture] : keys)
        b.s16(frame).s16(picture).s16(0).s16(0).u8(0).s16(0).s16(0).s16(4).s16(4).u8(0);
    return b.data;
}

// A chip grid of one 16 x 16 cell whose one piece comes from picture `piece`.
std::vector<char> chipTable(int piece) {
    Bytes b;
    b.u8(16).u8(16).u8(1).u8(1).u8(1);
    // The picture number is the first of the seven values of a piece, and the only one that the
    // cases vary.
    for (int v : {piece, 0, 0, 0, 0, 16, 16})
        b.s16(v);
    return b.data;
}

} // namespace

TEST_F(ResourceManagerTest, ABankOrChipTableNamingWhatThePackLacksRefusesThePack) {
    // Pictures 0 and 1 exist, so 2 and -2 are both outside. A bank of 2 frames has frames 0 and 1,
    // so a key at 2 is one too far, while keys at 3 and 1 of 5 frames are each in range and wrong
    // only in their order. The rows about banks use chip piece -1, and the rows about chips a good
    // bank, so that one fault decides the text.
    const struct {
        const char* what;
        std::vector<char> bank;
        std::vector<char> chips;
        const char* refusal;
    } cases[] = {
        {"a picture past the list", imageBank(2, {{0, 0}, {1, 2}}), chipTable(-1),
         "sprite bank 0 (b.seb) names picture 2, which the pack does not have (2 pictures)"},
        {"keys out of order", imageBank(5, {{3, 0}, {1, 0}}), chipTable(-1),
         "sprite bank 0 (b.seb) has a key at frame 1 of its 5 frames (track 0, after frame 3)"},
        {"a key past the frames", imageBank(2, {{0, 0}, {2, 1}}), chipTable(-1),
         "sprite bank 0 (b.seb) has a key at frame 2 of its 2 frames (track 0, after frame 0)"},
        {"a chip piece past the list", imageBank(2, {{0, 1}}), chipTable(2),
         "the chip table of picture 0 (g/a.bin) names picture 2, which the pack does not have (2 pictures)"},
        {"a chip piece below the list", imageBank(2, {{0, 1}}), chipTable(-2),
         "the chip table of picture 0 (g/a.bin) names picture -2, which the pack does not have (2 pictures)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new group for each case, so that nothing a refused load has left behind reaches the
        // next one.
        ResourceManager m("g");
        // The refusal is thrown although refuseFailedEntries() is not called: that switch concerns
        // entries that fail to load, and these have all been read.
        try {
            open(m, {{"img.inf", text("a.bin,bin\nc.bin,bin")},
                     {"seb.inf", text("b.seb")},
                     {"a.bin", text("a")},
                     {"c.bin", text("c")},
                     {"b.seb", c.bank},
                     {"a.opt", c.chips}});
            ADD_FAILURE() << "loaded";
        } catch (const std::string& refusal) {
            EXPECT_EQ(refusal, c.refusal);
        }
    }
    // Banks whose pictures are elsewhere: a group read without a picture index, and one whose
    // parts are picture codes of their own; and a bank of no frames, which is never drawn.
    const String none("");
    ResourceManager elsewhere(&none, nullptr, nullptr);
    EXPECT_NO_THROW(open(elsewhere, {{"seb.inf", text("b.seb")}, {"b.seb", imageBank(2, {{0, 5}})}}));
    EXPECT_EQ(elsewhere.sebs.length, 1);
    ResourceManager coded("body");
    // Set before the pack is opened, as the bank is checked during the load. Part 110 is then a
    // code and is not measured against the picture list.
    coded.setCodedParts(true);
    EXPECT_NO_THROW(open(coded, {{"seb.inf", text("b.seb")}, {"b.seb", imageBank(2, {{0, 110}})}}));
    ResourceManager still("g");
    // seb(0) still holds a key at frame 0, which a bank of 0 frames does not have, so the check of
    // key frames must leave such a bank alone.
    EXPECT_NO_THROW(open(still, {{"seb.inf", text("b.seb")}, {"b.seb", seb(0)}}));
}
