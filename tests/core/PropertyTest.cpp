/*
 * Pins the byte format that Property writes with toBytes and merges back with load. The expected
 * streams are put together by hand from be32 and section: a section count, then for each section
 * its kind, its value count and its values. Kinds 0 to 4 carry children, ints, longs, strings and
 * byte arrays. A tree that already has values acts as a template for load, so several tests fill
 * the target first and check which entries survive. Failures are compared by their text.
 */
#include "TestSupport.h"
#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/Property.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<char>;

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Most significant byte first: 44 becomes 0, 0, 0, 44, and -1 becomes four 0xFF bytes.
Bytes be32(int v)
{
    return bytes({(v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF});
}

// The count is passed separately from the values, so that a test can announce more values than it
// supplies, as section(2, 1) does.
Bytes section(int kind, int count, const Bytes& values = {})
{
    return be32(kind) + be32(count) + values;
}

const Bytes kEmptyTree = be32(5) + section(0, 0) + section(1, 0) + section(2, 0) + section(3, 0) + section(4, 0);

// Merges the stream into tree through load.
void load(Property& tree, const Bytes& stream)
{
    // No delete is needed here: load releases an array that has no other owner, even when it
    // throws.
    tree.load(new ByteArray(stream));
}

} // namespace

TEST(Property, EmptyTreeIs44Bytes)
{
    // 4 bytes for the section count plus five headers of 8 bytes (kind and count): 4 + 5 * 8 = 44.
    EXPECT_EQ(kEmptyTree.size(), 44u);
    EXPECT_EQ(Property().toBytes(), kEmptyTree);
}

TEST(Property, WritesEachSection)
{
    Property p;
    p.ints = {1, -1};
    p.longs = {1};
    p.strings = {String("abc"), String()};
    p.byteArrays = {bytes({9, 8})};
    p.children = Ary<Property>(1);
    p.children.set(0, new Property());
    // A child is preceded by its length in bytes, here 44. A long is written high half first, so 1
    // becomes be32(0) + be32(1). An empty string still takes its four length bytes.
    const Bytes expected = be32(5) + section(0, 1, be32(44) + kEmptyTree) + section(1, 2, be32(1) + be32(-1))
        + section(2, 1, be32(0) + be32(1)) + section(3, 2, be32(3) + bytes({0x61, 0x62, 0x63}) + be32(0))
        + section(4, 1, be32(2) + bytes({9, 8}));
    EXPECT_EQ(p.toBytes(), expected);
}

TEST(Property, EmptyChildSlotIsWrittenAsAnEmptyTree)
{
    // The slot is never set, yet it must produce the same bytes as a new Property, so that the
    // written child count matches what follows it.
    Property p;
    p.children = Ary<Property>(1);
    EXPECT_EQ(p.toBytes(), be32(5) + section(0, 1, be32(44) + kEmptyTree) + section(1, 0) + section(2, 0) + section(3, 0) + section(4, 0));
}

TEST(Property, RoundTripIntoAnEmptyTree)
{
    Property source;
    source.ints = {7, 8, 9};
    // Bit 40 lies in the upper half of the long, so a reader that lost that half would return 0.
    source.longs = {1LL << 40};
    source.strings = {String("x\r\ny")};
    source.byteArrays = {bytes({1, 2, 3})};
    source.children = Ary<Property>(2);
    auto* child = new Property();
    child->ints = {42};
    source.children.set(0, child);

    Property target;
    load(target, source.toBytes());
    EXPECT_EQ(target.ints, source.ints);
    EXPECT_EQ(target.longs, source.longs);
    ASSERT_EQ(target.strings.size(), 1u);
    EXPECT_EQ(target.strings[0].text, "x\ny"); // the carriage return is dropped
    EXPECT_EQ(target.byteArrays, source.byteArrays);
    ASSERT_EQ(target.children.length, 2);
    EXPECT_EQ(target.children.get(0)->ints, std::vector<int>({42}));
    // Slot 1 was empty in the source and comes back as a tree without ints, not as null.
    EXPECT_EQ(target.children.get(1)->getCount(1), 0);
}

TEST(Property, MergesIntoTheTemplateShape)
{
    // The section announces five ints but the first target has room for three, so 4 and 5 are
    // dropped. With only two ints in the stream, the third entry keeps its 7. A stream with no
    // sections changes nothing.
    const Bytes fiveInts = be32(1) + section(1, 5, be32(1) + be32(2) + be32(3) + be32(4) + be32(5));
    const Bytes twoInts = be32(1) + section(1, 2, be32(1) + be32(2));
    Property three;
    three.ints = {0, 0, 0};
    load(three, fiveInts);
    EXPECT_EQ(three.ints, std::vector<int>({1, 2, 3}));
    Property keeps;
    keeps.ints = {7, 7, 7};
    load(keeps, twoInts);
    EXPECT_EQ(keeps.ints, std::vector<int>({1, 2, 7}));
    load(keeps, be32(0));
    EXPECT_EQ(keeps.ints, std::vector<int>({1, 2, 7}));
}

TEST(Property, MergesChildrenIntoTheirSlots)
{
    Property inner;
    inner.ints = {5};
    const Bytes child = inner.toBytes();
    // Two children are offered to a tree with one slot. The first merges into the template child,
    // where 5 replaces the 0 and the 9 stays; the second is dropped.
    const Bytes stream = be32(1) + section(0, 2, be32(static_cast<int>(child.size())) + child + be32(44) + kEmptyTree);

    Property tree;
    tree.children = Ary<Property>(1);
    auto* templateChild = new Property();
    templateChild->ints = {0, 9};
    tree.children.set(0, templateChild);
    load(tree, stream);
    ASSERT_EQ(tree.children.length, 1);
    EXPECT_EQ(tree.children.get(0)->ints, std::vector<int>({5, 9}));
}

TEST(Property, DeepCopiesShareNothing)
{
    Property source;
    source.children = Ary<Property>(2);
    auto* child = new Property();
    child->strings = {String("a")};
    source.children.set(0, child);
    // The pointer constructor copies the whole tree, unlike the assignment below, and takes null
    // as an empty tree.
    Property copy(&source);
    ASSERT_EQ(copy.children.length, 2);
    EXPECT_NE(copy.children.get(0), child);
    EXPECT_EQ(copy.children.get(0)->strings[0].text, "a");
    ASSERT_NE(copy.children.get(1), nullptr); // an empty tree for the empty slot
    child->strings[0].text = "changed";
    EXPECT_EQ(copy.children.get(0)->strings[0].text, "a");
    EXPECT_EQ(Property(nullptr).toBytes(), kEmptyTree);

    Property assigned;
    assigned = source; // memberwise: the children are shared
    EXPECT_EQ(assigned.children.get(0), child);
}

TEST(Property, ShortAndDamagedStreams)
{
    struct Case {
        const char* what;
        Bytes stream;
        const char* failure;
    };
    // In "request[n] read[m]", n is the number of bytes asked for and m the number obtained. A
    // value block is asked for as a whole: two ints need 8 bytes and 4 are there. The huge count
    // of longs gives 0x10000000 * 8 = 2147483648, which does not fit an int, so the size has to be
    // computed in a wider type.
    const std::vector<Case> cases = {
        {"no bytes", {}, "request[4] read[0]"},
        {"two bytes", bytes({0, 0}), "request[4] read[2]"},
        {"cut value", be32(1) + section(1, 2, be32(1)), "request[8] read[4]"},
        {"negative count", be32(1) + section(1, -1), "request[-1] read[0]"},
        {"huge count", be32(1) + section(2, 0x10000000, be32(0)), "request[2147483648] read[4]"},
        {"huge text", be32(1) + section(3, 1, be32(0x7FFFFFFF)), "request[2147483647] read[0]"},
        {"negative child length", be32(1) + section(0, 1, be32(-4)), "request[-4] read[0]"},
        {"cut child", be32(1) + section(0, 1, be32(8) + be32(1) + be32(1)), "request[4] read[0]"},
        {"unknown kind with values", be32(1) + section(7, 1, be32(1)), "IllegalFileException()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Property tree;
        // The template has room for one int, yet "cut value" still asks for 8 bytes: the stream's
        // count decides how much is read.
        tree.ints = {3};
        expectStringFailure([&] { load(tree, c.stream); }, c.failure);
    }
    Property tolerant;
    // An unknown kind is tolerated as long as it has no values, and the section after it is still
    // read.
    load(tolerant, be32(2) + section(9, 0) + section(1, 1, be32(6)));
    EXPECT_EQ(tolerant.ints, std::vector<int>({6}));
}

TEST(Property, ValuesBeforeAFailureStay)
{
    Property tree;
    tree.ints = {0};
    // The ints are merged before the longs turn out to be missing. A failed load is not rolled
    // back, so a caller must expect a partly changed tree.
    expectStringFailure([&] { load(tree, be32(2) + section(1, 1, be32(4)) + section(2, 1)); }, "request[8] read[0]");
    EXPECT_EQ(tree.ints, std::vector<int>({4}));
}

TEST(Property, NestingIsBounded)
{
    // Each round wraps the stream as the single child of a new tree, adding 16 bytes: section
    // count, kind, child count and child length. The lengths are all correct, so only the depth
    // can be the reason for the refusal.
    Bytes stream = kEmptyTree;
    for (int depth = 0; depth < 200; ++depth) {
        stream = be32(1) + section(0, 1, be32(static_cast<int>(stream.size())) + stream);
    }
    Property tree;
    expectStringFailure([&] { load(tree, stream); }, "IllegalFileException()");
}

TEST(Property, LoadLetsGoOfTheBytes)
{
    Property tree;
    auto* kept = new ByteArray(kEmptyTree);
    Object holder;
    // With a second owner the array must outlive load, which may take away no ownership but its
    // own.
    kept->addOwner(&holder);
    tree.load(kept);
    EXPECT_EQ(kept->getOwner(), &holder);
    delete kept;
    EXPECT_THROW(tree.load(new ByteArray(0)), String); // freed on failure too
}
