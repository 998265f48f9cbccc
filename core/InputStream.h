#pragma once

#include "core/Object.h"

#include <vector>

class ByteArray;

// Abstract source of bytes. The base operations report nothing (-1, null).
class InputStream : public virtual Object {
public:
    // Bytes left, or -1 when the stream cannot tell.
    virtual int available() { return -1; }
    virtual int read() { return -1; }
    virtual int read(std::vector<char>& buffer) { return read(buffer, 0, static_cast<int>(buffer.size())); }
    virtual int read(std::vector<char>& /*buffer*/, int /*offset*/, int /*length*/) { return -1; }
    virtual void close() {}
    // The whole content as a new array that the caller takes, or null.
    virtual ByteArray* readAll() { return nullptr; }
};
