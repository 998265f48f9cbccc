#pragma once

#include "core/OutputStream.h"

#include <vector>

class ByteArray;

// Appends to an in-memory byte sequence and hands out copies of it.
class ByteArrayOutputStream : public virtual OutputStream {
public:
    // The low 8 bits of value.
    void write(int value) override;
    void write(const std::vector<char>& buffer) override;
    // Bytes offset..offset+length-1 of buffer; nothing for length <= 0. The
    // caller keeps the range inside buffer.
    void write(const std::vector<char>& buffer, int offset, int length) override;

    std::vector<char> toByteVector() const;
    // A new array that the caller takes.
    ByteArray* toByteArray() const;

private:
    std::vector<char> bytes;
};
