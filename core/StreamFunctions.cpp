/*
 * Encodes and decodes fixed-width big-endian numbers and counted byte blocks on streams. The
 * integer writers above one byte go through encode and pass the stream a whole array; the number
 * decoders rebuild values through byteAt. A counted block is read in two steps: four bytes into
 * the shared readBuffer, decoded at once, then that many content bytes after checkAvailable has
 * accepted the count. A stream that ends too soon leaves as a thrown String from
 * shortStreamFailure, whose text describeReadFailure can put into words.
 */
#include "core/StreamFunctions.h"

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/DegreeMath.h"
#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/String.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <typeinfo>

std::vector<char> readBuffer(8, 0);
std::vector<char> longBuffer(8, 0);

void writeByte(OutputStream* out, int value)
{
    // Only the low eight bits survive the cast: 300 goes out as 44 and 200 as -56.
    out->write(static_cast<signed char>(value));
}

void writeBoolean(OutputStream* out, bool value)
{
    out->write(value ? 1 : 0);
}

void writeShort(OutputStream* out, short value)
{
    std::vector<char> b(2);
    out->write(shortToBytes(value, b));
}

void writeInt(OutputStream* out, int value)
{
    std::vector<char> b(4);
    out->write(intToBytes(value, b));
}

void writeLong(OutputStream* out, long long value)
{
    std::vector<char> b(8);
    out->write(longToBytes(value, b));
}

void writeFloat(OutputStream* out, float value)
{
    writeInt(out, floatToIntBits(value));
}

void writeBytes(OutputStream* out, const std::vector<char>& bytes, bool withLength)
{
    if (withLength) {
        // The count goes out even for an empty block, as four zero bytes, because the reader
        // expects one in every counted block.
        writeInt(out, static_cast<int>(bytes.size()));
    }
    if (!bytes.empty()) {
        out->write(bytes);
    }
}

void writeString(OutputStream* out, const String& text)
{
    // The count is in bytes, not characters: one three-byte UTF-8 character is written with the
    // count 3.
    writeBytes(out, text.getBytes(), true);
}

String shortStreamFailure(long long request, long long got)
{
    return String("request[" + std::to_string(request) + "] read[" + std::to_string(got) + "]");
}

std::string describeReadFailure(const std::string& text)
{
    long long wanted = 0;
    long long there = 0;
    int used = 0;
    // %n stores how many characters were used and does not add to the result, so 2 means both
    // numbers were found. Comparing used with the size rejects texts with anything after the
    // pattern. "request[8] read[3]" becomes "it ends early (8 bytes wanted, 3 there)".
    if (std::sscanf(text.c_str(), "request[%lld] read[%lld]%n", &wanted, &there, &used) == 2 &&
        static_cast<size_t>(used) == text.size()) {
        return "it ends early (" + std::to_string(wanted) + " bytes wanted, " + std::to_string(there) + " there)";
    }
    long long last = 0;
    long long at = 0;
    if (std::sscanf(text.c_str(), "bufMax=%lldpos=%lld%n", &last, &at, &used) == 2 &&
        static_cast<size_t>(used) == text.size()) {
        // The first number is the last valid index, hence the plus one: "bufMax=9pos=12" speaks of
        // 10 bytes.
        return "it ends early (read past its " + std::to_string(last + 1) + " bytes)";
    }
    return text;
}

void checkAvailable(InputStream* in, long long count, long long unitBytes)
{
    // A negative result counts as "unknown", which turns off the upper check below; the failure
    // text then shows 0 instead.
    const int avail = in->available();
    if (count < 0) {
        throw shortStreamFailure(count, avail > 0 ? avail : 0);
    }
    // The product is formed in 64 bits, so 2,000,000,000 values of 4 bytes do not wrap. With 10
    // bytes there, 3 values of 4 bytes throw "request[12] read[10]".
    if (avail >= 0 && count * unitBytes > avail) {
        throw shortStreamFailure(count * unitBytes, avail);
    }
}

std::vector<char>& readFully(InputStream* in, std::vector<char>& buffer, int length)
{
    int got = 0;
    // One read may deliver less than asked, so each pass asks for the rest behind what has
    // arrived. Zero bytes means another try; only a negative result is the end. A length of 0 or
    // less never touches the stream.
    while (got < length) {
        const int n = in->read(buffer, got, length - got);
        if (n < 0) {
            throw shortStreamFailure(length, got);
        }
        got += n;
    }
    return buffer;
}

namespace {

// Collects exactly length bytes into the collector.
void collect(InputStream* in, int length, ByteArrayOutputStream& collector)
{
    checkAvailable(in, length, 1);
    // Read in bounded pieces, so a stream that cannot tell its size never
    // makes a damaged length allocate more than arrives.
    constexpr int kPiece = 64 * 1024;
    std::vector<char> scratch(static_cast<size_t>(length < kPiece ? length : kPiece));
    int got = 0;
    while (got < length) {
        // For 150,000 bytes the requests are at most 65,536, 65,536 and 18,928. The last must be
        // cut down, or bytes of the next field would be consumed.
        const int want = length - got < kPiece ? length - got : kPiece;
        const int n = in->read(scratch, 0, want);
        if (n < 0) {
            throw shortStreamFailure(length, got);
        }
        got += n;
        if (n > 0) {
            collector.write(scratch, 0, n);
        }
    }
}

int readLengthPrefix(InputStream* in)
{
    // A damaged prefix may decode to a negative count; it is returned as it is and refused by
    // checkAvailable in the block readers.
    return bytesToInt(readFully(in, readBuffer, 4));
}

} // namespace

std::vector<char> readBytes(InputStream* in, int length)
{
    ByteArrayOutputStream collector;
    collect(in, length, collector);
    return collector.toByteVector();
}

ByteArray* readByteArray(InputStream* in, int length)
{
    // The exact type is compared, so a subclass, which may read differently, takes the general
    // path below.
    if (in != nullptr && typeid(*in) == typeid(ByteArrayInputStream)) {
        auto* window = dynamic_cast<ByteArrayInputStream*>(in);
        // The bytes are at hand: one copy, after the same check of what is there.
        checkAvailable(in, length, 1);
        // Every byte is copied in: no zeroing first.
        auto* bytes = new ByteArray(new char[static_cast<size_t>(length)], length);
        if (length > 0) {
            std::memcpy(bytes->data, window->data + window->pos, static_cast<size_t>(length));
        }
        // The copy went around read, so the position is moved by hand; otherwise the next field
        // would start at the same bytes.
        window->pos += length;
        return bytes;
    }
    ByteArrayOutputStream collector;
    collect(in, length, collector);
    return collector.toByteArray();
}

std::vector<char> readAll(InputStream* in)
{
    ByteArrayOutputStream collector;
    std::vector<char> scratch(1024);
    for (;;) {
        const int n = in->read(scratch, 0, 1024);
        if (n < 0) {
            break;
        }
        if (n > 0) {
            collector.write(scratch, 0, n);
        }
    }
    return collector.toByteVector();
}

ByteArray* readAllBytes(InputStream* in)
{
    return in->readAll();
}

std::vector<char> readByteBlock(InputStream* in, bool withLength)
{
    if (!withLength) {
        return readAll(in);
    }
    // The prefix is consumed before readBytes starts, so the content begins right behind it.
    // Without a prefix the block is the whole rest of the stream, and nothing can follow it.
    return readBytes(in, readLengthPrefix(in));
}

ByteArray* readByteArrayBlock(InputStream* in, bool withLength)
{
    if (!withLength) {
        return readAllBytes(in);
    }
    return readByteArray(in, readLengthPrefix(in));
}

String readString(InputStream* in)
{
    return String(readByteBlock(in, true));
}

namespace {

unsigned int byteAt(const std::vector<char>& b, size_t i)
{
    // Plain char may be signed: 0xF0 would widen to 0xFFFFFFF0 and set every higher bit in the
    // callers' OR. at() throws when the array is too short for the value.
    return static_cast<unsigned char>(b.at(i));
}

} // namespace

short bytesToShort(const std::vector<char>& b)
{
    // The bytes FF FE give 65534, which the cast to short turns into -2.
    return static_cast<short>((byteAt(b, 0) << 8) | byteAt(b, 1));
}

int bytesToInt(const std::vector<char>& b)
{
    return static_cast<int>((byteAt(b, 0) << 24) | (byteAt(b, 1) << 16) | (byteAt(b, 2) << 8) | byteAt(b, 3));
}

long long bytesToLong(const std::vector<char>& b)
{
    unsigned long long v = 0;
    for (size_t i = 0; i < 8; ++i) {
        v = (v << 8) | byteAt(b, i);
    }
    return static_cast<long long>(v);
}

namespace {

std::vector<char>& encode(unsigned long long value, size_t n, std::vector<char>& b)
{
    for (size_t i = 0; i < n; ++i) {
        // Filled from the back, lowest byte first: 0x1234 with n = 2 puts 0x34 at index 1, then
        // 0x12 at index 0. Bytes of b from n on stay as they were.
        b.at(n - 1 - i) = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return b;
}

} // namespace

std::vector<char>& shortToBytes(short value, std::vector<char>& b)
{
    return encode(static_cast<unsigned short>(value), 2, b);
}

std::vector<char>& intToBytes(int value, std::vector<char>& b)
{
    return encode(static_cast<unsigned int>(value), 4, b);
}

std::vector<char>& longToBytes(long long value, std::vector<char>& b)
{
    return encode(static_cast<unsigned long long>(value), 8, b);
}

std::vector<char>& longToBytes(long long value)
{
    // Each call returns the same vector, so a second call overwrites the bytes of the first.
    return longToBytes(value, longBuffer);
}
