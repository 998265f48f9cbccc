#pragma once

#include "core/Object.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// An owned block of bytes with its length. Handled by pointer only.
class ByteArray : public virtual Object {
public:
    char* data = nullptr;
    int length = 0;

    // n zero bytes (an empty allocation, not null, for n = 0).
    explicit ByteArray(int n);
    // A copy of the sequence.
    explicit ByteArray(const std::vector<char>& bytes);
    // Adopts buffer, which must have been allocated with new char[]; it is
    // freed with the array. A null buffer gives an array without data.
    ByteArray(char* buffer, int length);
    ByteArray(uint8_t* buffer, int length);
    ByteArray(std::nullptr_t, int length);

    ByteArray(const ByteArray&) = delete;
    ByteArray& operator=(const ByteArray&) = delete;
    ~ByteArray() override;

    // The buffer; throws the plain text "NullPointerException" without one.
    char* getData();
    const char* getData() const;
    // The byte at index as -128..127. Throws "NullPointerException" without a
    // buffer and "ArrayIndexOutOfBoundsException <length> <= <index>" for an
    // index outside the array.
    int get(int index) const;
};
