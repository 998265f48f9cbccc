/*
 * Collects written bytes at the end of one growing vector; whatever is handed out is a copy, so
 * later writes do not change it.
 */
#include "core/ByteArrayOutputStream.h"

#include "core/ByteArray.h"

void ByteArrayOutputStream::write(int value)
{
    bytes.push_back(static_cast<char>(value & 0xFF));
}

void ByteArrayOutputStream::write(const std::vector<char>& buffer)
{
    bytes.insert(bytes.end(), buffer.begin(), buffer.end());
}

void ByteArrayOutputStream::write(const std::vector<char>& buffer, int offset, int length)
{
    // A negative offset is ignored silently, just as an empty request is.
    if (length <= 0 || offset < 0) {
        return;
    }
    bytes.insert(bytes.end(), buffer.begin() + offset, buffer.begin() + offset + length);
}

std::vector<char> ByteArrayOutputStream::toByteVector() const
{
    return bytes;
}

ByteArray* ByteArrayOutputStream::toByteArray() const
{
    return new ByteArray(bytes);
}
