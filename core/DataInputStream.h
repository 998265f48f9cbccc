#pragma once

#include "core/InputStream.h"

// Reads big-endian numbers from an inner stream that it does not own.
// available() and read() forward to the inner stream; at the end of data the
// inner stream's own failure passes through.
class DataInputStream : public virtual InputStream {
public:
    explicit DataInputStream(InputStream* in)
        : in(in)
    {
    }

    using InputStream::read;
    int available() override { return in->available(); }
    int read() override { return in->read(); }

    // Two inner reads: (first << 8 | second) as a signed 16-bit value.
    short readShort()
    {
        const int first = in->read();
        const int second = in->read();
        return static_cast<short>(((first & 0xFF) << 8) | (second & 0xFF));
    }

private:
    InputStream* in;
};
