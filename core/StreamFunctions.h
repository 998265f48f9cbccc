#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ByteArray;
class InputStream;
class OutputStream;
class String;

// Big-endian record wire: fields in writer order, no padding, no tags.
// Booleans are one byte (true only for 1); texts and byte blocks carry an
// int32 byte count first.

// Shared 8-byte target of readFully for fixed-width fields; valid until the
// next read into it.
extern std::vector<char> readBuffer;
// Shared 8-byte result of longToBytes(value).
extern std::vector<char> longBuffer;

void writeByte(OutputStream* out, int value);
void writeBoolean(OutputStream* out, bool value);
void writeShort(OutputStream* out, short value);
void writeInt(OutputStream* out, int value);
void writeLong(OutputStream* out, long long value);
void writeFloat(OutputStream* out, float value);
void writeBytes(OutputStream* out, const std::vector<char>& bytes, bool withLength);
void writeString(OutputStream* out, const String& text);

// Fills buffer[0..length-1] from the stream and returns buffer. A stream that
// ends early throws the String "request[" + length + "] read[" + got + "]".
std::vector<char>& readFully(InputStream* in, std::vector<char>& buffer, int length);
// Exactly length bytes. A negative length, or one beyond what the stream says
// is available, throws the same String before anything is allocated.
std::vector<char> readBytes(InputStream* in, int length);
ByteArray* readByteArray(InputStream* in, int length);
// Every byte from the current position to the end.
std::vector<char> readAll(InputStream* in);
// The stream's own readAll(): for a ByteArrayInputStream its whole window.
ByteArray* readAllBytes(InputStream* in);
std::vector<char> readByteBlock(InputStream* in, bool withLength);
ByteArray* readByteArrayBlock(InputStream* in, bool withLength);
// A length-prefixed text without carriage returns.
String readString(InputStream* in);

// Throws the short-stream String unless count values of unitBytes bytes each
// can still come from the stream. A stream that cannot tell what is available
// refuses negative counts only.
void checkAvailable(InputStream* in, long long count, long long unitBytes);
// The short-stream failure text "request[" + request + "] read[" + got + "]".
String shortStreamFailure(long long request, long long got);
// A short-stream failure text in words, "it ends early (N bytes wanted, M there)", and the
// "bufMax=N" + "pos=M" of a stream read past its end as "it ends early (read past its N + 1
// bytes)"; any other text as it is.
std::string describeReadFailure(const std::string& text);

short bytesToShort(const std::vector<char>& b);
int bytesToInt(const std::vector<char>& b);
long long bytesToLong(const std::vector<char>& b);
std::vector<char>& shortToBytes(short value, std::vector<char>& b);
std::vector<char>& intToBytes(int value, std::vector<char>& b);
std::vector<char>& longToBytes(long long value, std::vector<char>& b);
std::vector<char>& longToBytes(long long value);

// Copies src[srcPos + i] to dst[dstPos + i] for i = 0..length-1 in increasing
// order, only when both are non-empty. Elements outside either sequence are
// never touched.
template <class T>
void arraycopy(const std::vector<T>& src, int srcPos, std::vector<T>& dst, int dstPos, int length)
{
    if (src.empty() || dst.empty()) {
        return;
    }
    for (long long i = 0; i < length; ++i) {
        const long long s = srcPos + i;
        const long long d = dstPos + i;
        if (s < 0 || d < 0 || s >= static_cast<long long>(src.size()) || d >= static_cast<long long>(dst.size())) {
            continue;
        }
        dst[static_cast<size_t>(d)] = src[static_cast<size_t>(s)];
    }
}
