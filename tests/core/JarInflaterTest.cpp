/*
 * Builds packs in memory or in a test bundle and checks how JarInflater finds and serves their
 * entries. A request is answered from a loose file in the pack's directory if there is one,
 * otherwise from the pack's data block, where an offset leads to a record made of a length and its
 * bytes. Further cases cover name lookup, checksum tables and damaged input, whose failure texts
 * give the bytes requested and the bytes that were left.
 */
#include "TestSupport.h"
#include "BundleFixture.h"
#include "PackBuilder.h"
#include "Probe.h"

#include "core/ByteArrayInputStream.h"
#include "core/JarInflater.h"
#include "core/StreamFunctions.h"

#include <memory>

namespace {

// A missing entry reads as "<null>", which keeps it apart from an entry that exists but is empty.
std::string readRest(ByteArrayInputStream* in)
{
    if (in == nullptr) {
        return "<null>";
    }
    const std::vector<char> bytes = readAll(in);
    return std::string(bytes.begin(), bytes.end());
}

// The result has no owner yet; the JarInflater that receives it becomes one and deletes it on
// closing unless someone else holds it.
ByteArray* packOf(const std::vector<PackEntry>& entries)
{
    return new ByteArray(buildPack(entries));
}

const std::vector<PackEntry> kExample = {{"a.txt", chars("abc")}, {"b.bin", {1, 2}}};

using JarInflaterTest = BundleTest;

} // namespace

TEST(PackLayout, TwoEntryExample)
{
    const std::vector<char> pack = buildPack(kExample);
    // 61 bytes are 12 for the header, 9 for each name with its length, 8 for two offsets, 8 for
    // two sizes, 2 for the flags and 13 for the data block.
    ASSERT_EQ(pack.size(), 61u);
    const std::vector<char> tail(pack.begin() + 30, pack.end());
    // From byte 30: offsets 0 and 7, sizes 3 and 2, two zero flags, then the two records. The
    // second offset is 7 because the first record takes 4 length bytes and 3 of content.
    EXPECT_EQ(tail, std::vector<char>({0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c', 0, 0, 0, 2, 1, 2}));
}

TEST_F(JarInflaterTest, ServesEntriesFromBytes)
{
    JarInflater pack(packOf(kExample));
    EXPECT_EQ(pack.names.size(), 2u);
    EXPECT_EQ(readRest(pack.getInputStream("a.txt", -1)), "abc");
    std::unique_ptr<ByteArray> b(pack.getBytes("b.bin"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::vector<char>(b->data, b->data + b->length), std::vector<char>({1, 2}));
    // Fetching bytes leaves no current stream behind.
    EXPECT_EQ(pack.current, nullptr);
    // An index other than -1 selects the entry directly and the name is not looked at; an index
    // past the end gives null.
    EXPECT_EQ(readRest(pack.getInputStream("ignored", 1)), std::string("\x01\x02"));
    EXPECT_EQ(pack.getInputStream("c.txt", -1), nullptr);
    EXPECT_EQ(pack.getBytes("c.txt"), nullptr);
    EXPECT_EQ(pack.getInputStream("x", 5), nullptr);
    EXPECT_TRUE(pack.exists("a.txt"));
    EXPECT_FALSE(pack.exists("c.txt"));
    EXPECT_EQ(pack.getDirectory().text, "");
    pack.close();
    // Closing drops the index as well, so lookups after it miss instead of reading released bytes.
    EXPECT_EQ(pack.getInputStream("a.txt", -1), nullptr);
    EXPECT_EQ(pack.indexOf("a.txt"), -1);
}

TEST_F(JarInflaterTest, PackHoldsItsSourceBytesWhileOpen)
{
    ProbeLog log;
    Holder h;
    auto* kept = new ByteArray(buildPack(kExample));
    kept->addOwner(&h);
    {
        JarInflater pack(kept);
        // The pack is appended after the Holder, and getOwner reports the most recent owner.
        EXPECT_EQ(kept->getOwner(), static_cast<Object*>(&pack));
        std::unique_ptr<ByteArray> b(pack.getBytes("b.bin"));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(std::vector<char>(b->data, b->data + b->length), std::vector<char>({1, 2}));
    }
    // The pack let go when it closed; the other holder still has them.
    EXPECT_EQ(kept->getOwner(), &h);
    delete kept;
    // The cast picks the byte array constructor; null makes an empty pack, not a failure.
    JarInflater none(static_cast<ByteArray*>(nullptr));
    EXPECT_EQ(none.indexOf("a.txt"), -1);
}

TEST_F(JarInflaterTest, Lookup)
{
    JarInflater pack(packOf({{"foo.png", chars("1")}, {"drawable-hdpi/foo.png", chars("2")}, {"dup.txt", chars("3")},
        {"dup.txt", chars("4")}, {"old.gif", chars("5")}, {"English.lproj/t.txt", chars("6")}, {"t.txt", chars("7")}}));
    struct Case {
        const char* name;
        int index;
    };
    // A .gif name is looked up as .png, so foo.gif finds entry 1 while old.gif misses although
    // that very name is stored. Folder entries win over plain ones (1 over 0, 5 over 6), and of
    // two equal names the first counts.
    for (const Case& c : std::vector<Case> {{"foo.png", 1}, {"foo.gif", 1}, {" foo.png\t", 1}, {"dup.txt", 2}, {"old.gif", -1},
             {"old.png", -1}, {"t.txt", 5}, {"", -1}, {"  ", -1}, {"missing", -1}}) {
        EXPECT_EQ(pack.indexOf(c.name), c.index) << "'" << c.name << "'";
    }
    // The switch affects density folders alone: foo.png falls back to the plain entry 0, but t.txt
    // still comes from the language folder.
    searchDensityFolders = false;
    EXPECT_EQ(pack.indexOf("foo.png"), 0);
    EXPECT_EQ(pack.indexOf("t.txt"), 5);

    // A pack without folders takes most names as they come; the others are trimmed, cut at a
    // zero byte and given their platform file name first, as above.
    JarInflater flat(packOf({{"a.png", chars("1")}, {"b.txt", chars("2")}}));
    for (const Case& c : std::vector<Case> {{"a.png", 0}, {"a.gif", 0}, {" a.png\t", 0}, {"b.txt", 1},
             {"x/a.png", -1}, {"a.pn", -1}, {"\n", -1}}) {
        EXPECT_EQ(flat.indexOf(c.name), c.index) << "'" << c.name << "'";
    }
    // The length 7 is given so that the string keeps its embedded zero and the x behind it.
    EXPECT_EQ(flat.indexOf(String(std::string("b.txt\0x", 7))), 1);

    EXPECT_EQ(*pack.getEntryInfo("missing"), std::vector<long long>({-1, -1}));
    // The pair is size and index: one byte, entry 2.
    EXPECT_EQ(*pack.getEntryInfo("dup.txt"), std::vector<long long>({1, 2}));
}

TEST_F(JarInflaterTest, CompressedEntries)
{
    // Any nonzero flag tried here, 1 or 3, is refused, but an entry of size 0 has nothing to
    // unpack and is served as empty despite its flag.
    JarInflater pack(packOf({{"z.bin", chars("zz"), 1}, {"empty.bin", {}, 1, 0}, {"odd.bin", chars("q"), 3}}));
    expectPlainText([&] { pack.getInputStream("z.bin", -1); }, "JarInflater.getInputStream() 圧縮には対応していません");
    expectPlainText([&] { delete pack.getBytes("odd.bin"); }, "JarInflater.getInputStream() 圧縮には対応していません");
    EXPECT_EQ(readRest(pack.getInputStream("empty.bin", -1)), "");
}

TEST_F(JarInflaterTest, ReadLinesOfAnEntry)
{
    JarInflater pack(packOf({{"lines.txt", chars("one\r\ntwo\n\nthree")}}));
    Ary<String>* lines = readLines(&pack, "lines.txt", true);
    ASSERT_EQ(lines->length, 3);
    EXPECT_EQ(lines->get(2)->text, "three");
    // With empty lines kept there are four, not five, so a carriage return followed by a line feed
    // ends one line.
    EXPECT_EQ(readLines(&pack, "lines.txt", false)->length, 4);
    // A missing entry yields an empty array, so callers can loop over the result without a null
    // test.
    EXPECT_EQ(readLines(&pack, "none.txt", false)->length, 0);
}

TEST_F(JarInflaterTest, DamagedPacksFailWithoutReadingOutOfBounds)
{
    // Takes the pack by value and overwrites four bytes of that copy, so one good pack serves all
    // cases.
    auto withInt = [](std::vector<char> pack, size_t at, int value) {
        std::vector<char> v;
        putInt(v, value);
        std::copy(v.begin(), v.end(), pack.begin() + static_cast<std::ptrdiff_t>(at));
        return pack;
    };
    const std::vector<char> good = buildPack(kExample);
    struct Case {
        const char* what;
        std::vector<char> bytes;
        const char* failure;
    };
    // 49 bytes remain after the 12-byte header. A count is tested against 13 bytes per entry (name
    // length, offset, size and flag) in wide arithmetic: 0x40000000 * 13 = 13958643712, which
    // would overflow 32 bits.
    const std::vector<Case> constructorCases = {
        {"cut", std::vector<char>(good.begin(), good.begin() + 50), "request[13] read[2]"},
        {"negative count", withInt(good, 8, -1), "request[-1] read[49]"},
        {"huge count", withInt(good, 8, 0x40000000), "request[13958643712] read[49]"},
        {"huge data size", withInt(good, 4, 0x7FFFFFF0), "request[2147483632] read[49]"},
        {"huge name", withInt(good, 12, 0x7FFFFFF0), "request[2147483632] read[45]"},
    };
    for (const Case& c : constructorCases) {
        SCOPED_TRACE(c.what);
        expectStringFailure([&] { JarInflater pack(new ByteArray(c.bytes)); }, c.failure);
    }
    // Entries whose record lies outside the data block.
    struct EntryCase {
        const char* what;
        std::vector<char> bytes;
        const char* name;
        const char* failure;
    };
    // Byte 34 holds the second offset and byte 48 starts the data block. Offset 11 needs 11 + 4 =
    // 15 of the 13 block bytes; a second record claiming 3 bytes finds 13 - 7 - 4 = 2.
    const std::vector<EntryCase> entryCases = {
        {"offset past the block", withInt(good, 34, 11), "b.bin", "request[15] read[13]"},
        {"negative offset", withInt(good, 34, -3), "b.bin", "request[-3] read[13]"},
        {"record longer than the block", withInt(good, 48 + 7, 3), "b.bin", "request[3] read[2]"},
        {"negative record length", withInt(good, 48, -1), "a.txt", "request[-1] read[9]"},
    };
    for (const EntryCase& c : entryCases) {
        SCOPED_TRACE(c.what);
        // Construction succeeds with these packs: records are checked when an entry is read, so
        // both ways of reading must make the same check.
        JarInflater pack(new ByteArray(c.bytes));
        expectStringFailure([&] { pack.getInputStream(c.name, -1); }, c.failure);
        expectStringFailure([&] { delete pack.getBytes(c.name); }, c.failure);
    }
}

TEST_F(JarInflaterTest, DirectoryPacksAndLooseFiles)
{
    // The pack for a directory is the .dat file beside it; a.txt exists in both places to show
    // that the loose one wins.
    bundle.write("img.dat", buildPack({{"a.txt", chars("packed a")}, {"b.txt", chars("packed b")}}));
    bundle.write("img/a.txt", "loose a");
    for (const char* dir : {"img", "img/"}) {
        JarInflater pack(dir);
        EXPECT_EQ(pack.getDirectory().text, "img/");
        EXPECT_EQ(pack.names.size(), 2u);
        EXPECT_EQ(readRest(pack.getInputStream("a.txt", -1)), "loose a");
        EXPECT_EQ(readRest(pack.getInputStream("b.txt", -1)), "packed b");
        EXPECT_TRUE(pack.exists("a.txt"));
        EXPECT_FALSE(pack.exists("b.txt")); // with a directory only loose files count
        // Index -1 marks a loose file, whose size is 7; b.txt comes from the pack as entry 1.
        EXPECT_EQ(*pack.getEntryInfo("a.txt"), std::vector<long long>({7, -1}));
        EXPECT_EQ(*pack.getEntryInfo("b.txt"), std::vector<long long>({8, 1}));
        std::unique_ptr<ByteArray> loose(pack.getBytes("a.txt")); // the caller's own copy
        ASSERT_NE(loose, nullptr);
        EXPECT_EQ(text(loose.get()), "loose a");
        EXPECT_TRUE(loose->getOwners().empty());
        std::unique_ptr<ByteArray> entry(pack.getBytes("b.txt"));
        EXPECT_EQ(text(entry.get()), "packed b");
    }
    clearStatics();
}

TEST_F(JarInflaterTest, DirectoryPackFallbacks)
{
    // With no snd.dat beside the directory, the one inside it is used.
    bundle.write("snd/snd.dat", buildPack({{"s.txt", chars("inner")}}));
    JarInflater inner("snd");
    EXPECT_EQ(readRest(inner.getInputStream("s.txt", -1)), "inner");

    JarInflater none("nothing");
    EXPECT_TRUE(none.names.empty());
    EXPECT_EQ(none.getInputStream("s.txt", -1), nullptr);
    // Written after the pack was opened, yet found: loose files are looked up at each request, not
    // listed at construction.
    bundle.write("nothing/loose.txt", "still served");
    EXPECT_EQ(readRest(none.getInputStream("loose.txt", -1)), "still served");

    bundle.write("bad.dat", std::vector<char>({0, 0, 0, 0, 0, 0}));
    // Six bytes hold the first integer and half of the second. A pack file that is present but cut
    // short throws, whereas a missing one just gives no entries.
    expectStringFailure([] { JarInflater truncated("bad"); }, "request[4] read[2]");
}

TEST_F(JarInflaterTest, ChecksumTableAndLooseFiles)
{
    const std::vector<char> packBytes = buildPack({{"a.txt", chars("packed")}});
    bundle.write("img.dat", packBytes);
    bundle.write("img/a.txt", "unlisted loose");
    // The table pairs a value made from the file name with the checksum of the content. It lists
    // the pack but not the loose a.txt.
    setResourceChecksums({sum("img.dat"), crc32Of(packBytes)}, false);
    JarInflater pack("img");
    EXPECT_EQ(readRest(pack.getInputStream("a.txt", -1)), "packed");
    // The stream falls back to the packed entry when the loose file is refused, but getBytes and
    // getEntryInfo throw instead.
    expectStringFailure([&] { delete pack.getBytes("a.txt"); }, "IllegalFileException()");
    expectStringFailure([&] { pack.getEntryInfo("a.txt"); }, "IllegalFileException()");

    // A pack file that fails the test is passed over like a missing one.
    setResourceChecksums({sum("other"), 0}, false);
    JarInflater skipped("img");
    EXPECT_TRUE(skipped.names.empty());
}

TEST_F(JarInflaterTest, OpenResourceStream)
{
    bundle.write("r.bin", "raw");
    // The caller owns the stream.
    std::unique_ptr<InputStream> in(openResourceStream("r.bin"));
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->available(), 3);
    EXPECT_EQ(openResourceStream("none.bin"), nullptr);
}
