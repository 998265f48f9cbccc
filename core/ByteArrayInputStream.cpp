/*
 * Reads bytes in order from a window that init sets up, without copying the source. A ByteArray
 * source is kept by an owner link, which drop releases on a new init, an assignment or
 * destruction; a vector source has no link. The position counts from the start of the window, not
 * of the source.
 */
#include "core/ByteArrayInputStream.h"

#include "core/ByteArray.h"

#include <cstring>
#include <string>

ByteArrayInputStream::ByteArrayInputStream(ByteArray* array)
{
    // The length falls back to 0 so that a null array reaches init, which throws for it.
    init(array, 0, array != nullptr ? array->length : 0);
}

ByteArrayInputStream::ByteArrayInputStream(const std::vector<char>& bytes)
{
    init(bytes, 0, static_cast<int>(bytes.size()));
}

ByteArrayInputStream::ByteArrayInputStream(const ByteArrayInputStream& other)
    : Object()
    , InputStream()
{
    *this = other;
}

ByteArrayInputStream& ByteArrayInputStream::operator=(const ByteArrayInputStream& other)
{
    if (&other == this) {
        return *this;
    }
    // The new link is made before drop releases the old one, so an array held by both streams is
    // not left without an owner in between.
    if (other.array != nullptr) {
        other.array->addOwner(this);
    }
    drop();
    data = other.data;
    pos = other.pos;
    count = other.count;
    array = other.array;
    return *this;
}

ByteArrayInputStream::~ByteArrayInputStream()
{
    drop();
}

void ByteArrayInputStream::drop()
{
    ByteArray* held = array;
    array = nullptr;
    letGo(this, held);
}

void ByteArrayInputStream::init(ByteArray* source, int offset, int length)
{
    if (source == nullptr) {
        throw std::string("NullPointerException");
    }
    // Fetched first because it can throw: the stream then still has its former window and array.
    const char* bytes = source->getData();
    source->addOwner(this);
    drop();
    array = source;
    data = bytes + offset;
    pos = 0;
    count = length;
}

void ByteArrayInputStream::init(const std::vector<char>& bytes, int offset, int length)
{
    drop();
    data = bytes.data() + offset;
    pos = 0;
    count = length;
}

int ByteArrayInputStream::available()
{
    return count - pos;
}

int ByteArrayInputStream::read()
{
    if (pos >= count) {
        // The position stays put, so a further read throws the same text; after a window of 3
        // bytes it is "bufMax=2pos=4".
        throw "bufMax=" + std::to_string(count - 1) + "pos=" + std::to_string(pos + 1);
    }
    return static_cast<unsigned char>(data[pos++]);
}

int ByteArrayInputStream::read(std::vector<char>& buffer)
{
    return read(buffer, 0, static_cast<int>(buffer.size()));
}

int ByteArrayInputStream::read(std::vector<char>& buffer, int offset, int length)
{
    if (pos >= count || offset < 0) {
        return -1;
    }
    if (length < 0 || static_cast<long long>(offset) + length > static_cast<long long>(buffer.size())) {
        return -1;
    }
    // With 10 bytes, position 6 and a request for 8, length becomes 4. The sum is widened so that
    // a large request cannot overflow.
    if (static_cast<long long>(pos) + length >= count) {
        length = count - pos;
    }
    if (length > 0) {
        std::memcpy(buffer.data() + offset, data + pos, static_cast<size_t>(length));
    }
    pos += length;
    return length;
}

void ByteArrayInputStream::close() {}

ByteArray* ByteArrayInputStream::readAll()
{
    // Every byte is copied in: no zeroing first.
    auto* copy = new ByteArray(new char[count > 0 ? static_cast<size_t>(count) : 0], count > 0 ? count : 0);
    if (count > 0) {
        std::memcpy(copy->data, data, static_cast<size_t>(count));
    }
    return copy;
}
