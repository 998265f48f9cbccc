/*
 * Covers the byte streams and the helper functions built on them: reading through a window of a
 * ByteArray, collecting written bytes, and converting numbers, texts and blocks to and from
 * big-endian form. Most tests feed a hand-made byte sequence to a reader, or compare a writer's
 * output with one. Two kinds of failure are told apart: a single read past the end throws plain
 * text with the buffer limit and position, and the helpers throw a String with the bytes requested
 * and read. Ownership is checked through the owner lists of the arrays.
 */
#include "TestSupport.h"
#include "Probe.h"

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/DataInputStream.h"
#include "core/DegreeMath.h"
#include "core/StreamFunctions.h"
#include "core/String.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<char>;

// Frees the array, so a result of readAll or toByteArray can be passed in directly.
Bytes contents(ByteArray* a)
{
    std::unique_ptr<ByteArray> owned(a);
    return Bytes(a->data, a->data + a->length);
}

// Runs one writer against a fresh stream and returns what it wrote, which keeps the cases
// independent of each other.
template <class W>
Bytes written(W write)
{
    ByteArrayOutputStream out;
    write(&out);
    return out.toByteVector();
}

} // namespace

TEST(ByteArrayInputStream, EmptyWindow)
{
    ByteArray* empty = new ByteArray(0);
    ByteArrayInputStream in(empty);
    EXPECT_EQ(in.available(), 0);
    // bufMax is the last valid index, length - 1, so it is -1 here. The failed read still advances
    // the position, from 0 to 1.
    expectPlainText([&] { in.read(); }, "bufMax=-1pos=1");
    Bytes buffer(4);
    EXPECT_EQ(in.read(buffer, 0, 4), -1);
    EXPECT_EQ(contents(in.readAll()), Bytes());
}

TEST(ByteArrayInputStream, SingleBytesAndEndOfData)
{
    const Bytes three = bytes({0x01, 0xFF, 0x80});
    ByteArrayInputStream in(three);
    EXPECT_EQ(in.read(), 1);
    // Bytes come back unsigned, so 0xFF is 255 and cannot be mistaken for the -1 of a block read
    // at the end.
    EXPECT_EQ(in.read(), 255);
    EXPECT_EQ(in.read(), 128);
    expectPlainText([&] { in.read(); }, "bufMax=2pos=4");
    // The failed read has moved the position to 4, past the three bytes, yet available gives 0 and
    // not -1.
    EXPECT_EQ(in.available(), 0);
}

TEST(ByteArrayInputStream, BlockReads)
{
    const Bytes seven = bytes({1, 2, 3, 4, 5, 6, 7});
    ByteArrayInputStream in(seven);
    Bytes six(6, 0);
    EXPECT_EQ(in.read(six, 2, 5), -1); // does not fit the buffer
    EXPECT_EQ(in.read(six, -1, 1), -1);
    EXPECT_EQ(in.read(six, 0, -1), -1);
    // The refused calls consumed nothing, so this read still starts at the first byte.
    EXPECT_EQ(in.read(six, 1, 5), 5);
    EXPECT_EQ(six, bytes({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(in.read(six, 0, 0), 0);

    const Bytes five = bytes({1, 2, 3, 4, 5});
    ByteArrayInputStream partial(five);
    partial.read();
    partial.read();
    Bytes ten(10, 0);
    EXPECT_EQ(partial.read(ten, 0, 10), 3);
    EXPECT_EQ(partial.read(ten, 0, 10), -1);
    // At the end even a read of length 0 gives -1, while the same call above, with two bytes left,
    // gave 0. The end is checked before the length.
    EXPECT_EQ(partial.read(ten, 0, 0), -1);
    EXPECT_EQ(contents(partial.readAll()), five); // the whole window, however much was read
}

TEST(ByteArrayInputStream, WindowAndOwnership)
{
    ProbeLog log;
    Holder h;
    auto* array = new ByteArray(bytes({0, 1, 2, 3, 4, 5, 6, 7}));
    array->addOwner(&h);
    {
        ByteArrayInputStream in;
        // Offset 4 and length 2 limit the stream to the bytes 4 and 5. readAll returns that window
        // without moving the position, so the next read gives 5.
        in.init(array, 4, 2);
        EXPECT_EQ(in.read(), 4);
        EXPECT_EQ(contents(in.readAll()), bytes({4, 5}));
        EXPECT_EQ(in.read(), 5);
        EXPECT_EQ(ownersOf(*array), std::vector<Object*>({&h, &in}));
    }
    // The destructor of the stream takes back its own ownership only; the array lives on because h
    // still owns it.
    EXPECT_EQ(array->getOwner(), &h);
    // Removing the last owner this way does not free the array, which the next block still uses.
    array->removeOwner(&h);
    {
        ByteArrayInputStream last(array);
    } // the last owner: the sanitizer reports a leak if the array survives
    ByteArray none(nullptr, 3);
    expectPlainText([&] { ByteArrayInputStream s(&none); }, "NullPointerException");
    // The constructor threw, so no stream exists. An owner entry left behind would point to a dead
    // object.
    EXPECT_TRUE(none.getOwners().empty());
}

TEST(ByteArrayInputStream, AssignmentTakesTheWindow)
{
    const Bytes a = bytes({1, 2, 3});
    const Bytes b = bytes({9});
    ByteArrayInputStream target(b);
    ByteArrayInputStream source(a);
    source.read();
    // The position is taken over with the window: source has already read the 1, so target
    // continues at 2 with one byte after it.
    target = source;
    EXPECT_EQ(target.read(), 2);
    EXPECT_EQ(target.available(), 1);
}

TEST(ByteArrayOutputStream, Writes)
{
    ByteArrayOutputStream out;
    EXPECT_TRUE(out.toByteVector().empty());
    EXPECT_EQ(contents(out.toByteArray()), Bytes());
    const Bytes buffer = bytes({0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F});
    // Only the low eight bits are written: 0x1FF gives 0xFF, -128 gives 0x80 and 256 gives 0.
    out.write(0x1FF);
    out.write(-128);
    out.write(256);
    out.write(buffer, 2, 3);
    out.write(buffer, 0, 0);
    out.write(buffer, 3, -1);
    out.write(Bytes());
    // Closing has no effect on this stream; the write further down is still accepted.
    out.close();
    // toByteArray returns a copy of the state at this moment, so the write that follows must not
    // show up in it.
    ByteArray* before = out.toByteArray();
    out.write(buffer);
    EXPECT_EQ(contents(before), bytes({0xFF, 0x80, 0x00, 0x0C, 0x0D, 0x0E}));
    EXPECT_EQ(out.toByteVector(), bytes({0xFF, 0x80, 0x00, 0x0C, 0x0D, 0x0E, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}));
}

TEST(DataInputStream, ReadsBigEndianShortsFromTheInnerStream)
{
    const Bytes data = bytes({0xFF, 0xFE, 0x01, 0x02, 0x03});
    ByteArrayInputStream inner(data);
    {
        DataInputStream in(&inner);
        EXPECT_EQ(in.available(), 5);
        EXPECT_EQ(in.readShort(), -2);
        EXPECT_EQ(in.readShort(), 0x0102);
        EXPECT_EQ(in.read(), 3);
        // All five bytes are used up, so the first byte of the short already fails: last index 4,
        // position 6 after the attempt.
        expectPlainText([&] { in.readShort(); }, "bufMax=4pos=6");
    }
    EXPECT_EQ(inner.available(), 0); // not closed or freed by the reader
}

TEST(StreamFunctions, Writers)
{
    struct Case {
        const char* what;
        Bytes actual;
        Bytes expected;
    };
    // The float is stored as its IEEE 754 bits, 0x3F800000 for 1.0. Texts and, on request, blocks
    // start with a four-byte length, which is written even when it is 0.
    const std::vector<Case> cases = {
        {"int 258", written([](OutputStream* o) { writeInt(o, 258); }), bytes({0, 0, 1, 2})},
        {"int -1", written([](OutputStream* o) { writeInt(o, -1); }), bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"short -2", written([](OutputStream* o) { writeShort(o, -2); }), bytes({0xFF, 0xFE})},
        {"long 1", written([](OutputStream* o) { writeLong(o, 1); }), bytes({0, 0, 0, 0, 0, 0, 0, 1})},
        {"long -2", written([](OutputStream* o) { writeLong(o, -2); }), bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE})},
        {"float 1", written([](OutputStream* o) { writeFloat(o, 1.0f); }), bytes({0x3F, 0x80, 0, 0})},
        {"boolean", written([](OutputStream* o) { writeBoolean(o, true); writeBoolean(o, false); }), bytes({1, 0})},
        {"byte", written([](OutputStream* o) { writeByte(o, 0x180); }), bytes({0x80})},
        {"text abc", written([](OutputStream* o) { writeString(o, String("abc")); }), bytes({0, 0, 0, 3, 0x61, 0x62, 0x63})},
        {"empty text", written([](OutputStream* o) { writeString(o, String()); }), bytes({0, 0, 0, 0})},
        {"empty block", written([](OutputStream* o) { writeBytes(o, Bytes(), false); }), Bytes()},
        {"empty block with length", written([](OutputStream* o) { writeBytes(o, Bytes(), true); }), bytes({0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.what;
    }
}

TEST(StreamFunctions, ByteOrder)
{
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(bytesToInt(bytes({0x80, 0, 0, 0})), -2147483647 - 1);
    EXPECT_EQ(bytesToInt(bytes({0, 0, 0, 0xFF})), 255);
    EXPECT_EQ(bytesToShort(bytes({0xFF, 0xFE})), -2);
    EXPECT_EQ(bytesToShort(bytes({0x80, 0x00})), -32768);
    EXPECT_EQ(bytesToLong(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE})), -2);
    EXPECT_EQ(bytesToLong(bytes({0, 0, 0, 1, 0, 0, 0, 0})), 1LL << 32);
    Bytes b(4);
    EXPECT_EQ(&intToBytes(0x01020304, b), &b);
    EXPECT_EQ(b, bytes({1, 2, 3, 4}));
    // Without a buffer argument the result goes into the shared longBuffer, so it must be used
    // before something else writes there.
    EXPECT_EQ(&longToBytes(-1), &longBuffer);
    EXPECT_EQ(longBuffer, Bytes(8, '\xFF'));
}

TEST(StreamFunctions, FieldReaders)
{
    // In order: a boolean, a signed byte, the float 1.0, a text of length 4 and a block of length
    // 0. The text holds a carriage return, which readString drops, so four stored bytes give three
    // characters.
    const Bytes data = bytes({0x02, 0xFF, 0x3F, 0x80, 0, 0, 0, 0, 0, 4, 0x61, 0x0D, 0x0A, 0x62, 0, 0, 0, 0});
    ByteArrayInputStream in(data);
    EXPECT_NE(readFully(&in, readBuffer, 1)[0], 1); // a boolean holding 2 reads back false
    EXPECT_EQ(static_cast<signed char>(readFully(&in, readBuffer, 1)[0]), -1);
    EXPECT_EQ(intBitsToFloat(bytesToInt(readFully(&in, readBuffer, 4))), 1.0f);
    EXPECT_EQ(readString(&in).text, "a\nb");
    EXPECT_EQ(readByteBlock(&in, true), Bytes());
    EXPECT_EQ(in.available(), 0);
}

TEST(StreamFunctions, ShortStreams)
{
    const Bytes three = bytes({1, 2, 3});
    ByteArrayInputStream in(three);
    // The three available bytes are consumed before the failure is raised, so the stream is at its
    // end afterwards.
    expectStringFailure([&] { readFully(&in, readBuffer, 4); }, "request[4] read[3]");
    EXPECT_EQ(in.available(), 0);

    ByteArrayInputStream again(three);
    Bytes small(2);
    // Here the buffer is the limit: three bytes do not fit into two, so the stream refuses the
    // read and nothing is obtained.
    expectStringFailure([&] { readFully(&again, small, 3); }, "request[3] read[0]");
}

TEST(StreamFunctions, DamagedLengthsAreRefusedBeforeAllocating)
{
    // Length prefixes: negative, and far more than the stream holds.
    const Bytes negative = bytes({0xFF, 0xFF, 0xFF, 0xFE, 1, 2});
    const Bytes huge = bytes({0x7F, 0xFF, 0xFF, 0xFF, 1, 2});
    ByteArrayInputStream a(negative);
    // The length prefix itself has been read, leaving two of the six bytes. readBytes below reads
    // no prefix, so it reports all six.
    expectStringFailure([&] { readByteBlock(&a, true); }, "request[-2] read[2]");
    ByteArrayInputStream b(huge);
    expectStringFailure([&] { delete readByteArrayBlock(&b, true); }, "request[2147483647] read[2]");
    ByteArrayInputStream c(huge);
    expectStringFailure([&] { readBytes(&c, -1); }, "request[-1] read[6]");

    // A stream that cannot tell what it holds refuses negative counts only.
    class Unsized : public InputStream {
    public:
        int read(Bytes& buffer, int offset, int length) override
        {
            if (left == 0) {
                return -1;
            }
            const int n = length < left ? length : left;
            std::fill(buffer.begin() + offset, buffer.begin() + offset + n, 'x');
            left -= n;
            return n;
        }
        int left = 3;
    } unsized;
    expectStringFailure([&] { readBytes(&unsized, -5); }, "request[-5] read[0]");
    // With no known size the request cannot be refused in advance. The three bytes are read, then
    // the end is met. They are still there because the negative request before it read nothing.
    expectStringFailure([&] { readBytes(&unsized, 1 << 30); }, "request[1073741824] read[3]");
}

TEST(StreamFunctions, ReadAllAndReadAllBytes)
{
    Bytes data(2600);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i);
    }
    ByteArrayInputStream in(data);
    Bytes skip(100);
    in.read(skip);
    // readAll continues after the 100 bytes already read, while readAllBytes returns the whole
    // window whatever the position.
    EXPECT_EQ(readAll(&in), Bytes(data.begin() + 100, data.end()));
    EXPECT_EQ(contents(readAllBytes(&in)), data);
    // The base class has no data of its own: one helper answers with null, the other with an empty
    // vector, so callers of readAllBytes must check for null.
    InputStream base;
    EXPECT_EQ(readAllBytes(&base), nullptr);
    EXPECT_TRUE(readAll(&base).empty());
}

TEST(StreamFunctions, ArrayCopy)
{
    std::vector<int> src = {1, 2, 3};
    std::vector<int> dst = {0, 0, 0, 0};
    arraycopy(src, 1, dst, 2, 2);
    EXPECT_EQ(dst, std::vector<int>({0, 0, 2, 3}));
    std::vector<int> empty;
    arraycopy(empty, 0, dst, 0, 3);
    arraycopy(src, 0, empty, 0, 3);
    EXPECT_TRUE(empty.empty());
    // Asked for five elements, but one is left in src and one place in dst. src[2] is copied to
    // dst[3], which already held 3.
    arraycopy(src, 2, dst, 3, 5); // never past either end
    EXPECT_EQ(dst, std::vector<int>({0, 0, 2, 3}));

    Holder h;
    std::vector<String> texts = {String("a"), String("b")};
    std::vector<String> targets(2);
    targets[0].addOwner(&h);
    // The copy assigns element by element. The text changes, but the owners belong to the target
    // object and stay.
    arraycopy(texts, 0, targets, 0, 2);
    EXPECT_EQ(targets[0].text, "a");
    EXPECT_EQ(targets[0].getOwner(), &h); // the element keeps its identity
}
