/*
 * Holds a heap buffer from construction to destruction, either allocated here or adopted from the
 * caller, and guards access through getData and get.
 */
#include "core/ByteArray.h"

#include <cstring>
#include <string>

// The trailing parentheses zero the buffer; a negative n counts as 0.
ByteArray::ByteArray(int n)
    : data(new char[n > 0 ? static_cast<size_t>(n) : 0]())
    , length(n > 0 ? n : 0)
{
}

ByteArray::ByteArray(const std::vector<char>& bytes)
    : data(new char[bytes.size()])
    , length(static_cast<int>(bytes.size()))
{
    if (!bytes.empty()) {
        std::memcpy(data, bytes.data(), bytes.size());
    }
}

ByteArray::ByteArray(char* buffer, int length)
    : data(buffer)
    , length(length)
{
}

ByteArray::ByteArray(uint8_t* buffer, int length)
    : data(reinterpret_cast<char*>(buffer))
    , length(length)
{
}

// A literal nullptr would fit both pointer overloads equally well, hence this one; length is kept
// although there is no data.
ByteArray::ByteArray(std::nullptr_t, int length)
    : length(length)
{
}

ByteArray::~ByteArray()
{
    delete[] data;
    data = nullptr;
    length = 0;
}

char* ByteArray::getData()
{
    if (data == nullptr) {
        throw std::string("NullPointerException");
    }
    return data;
}

const char* ByteArray::getData() const
{
    if (data == nullptr) {
        throw std::string("NullPointerException");
    }
    return data;
}

int ByteArray::get(int index) const
{
    if (data == nullptr) {
        throw std::string("NullPointerException");
    }
    if (index < 0 || index >= length) {
        throw "ArrayIndexOutOfBoundsException " + std::to_string(length) + " <= " + std::to_string(index);
    }
    // Plain char may be unsigned on some platforms; the cast makes 0xFF give -1 everywhere.
    return static_cast<signed char>(data[index]);
}
