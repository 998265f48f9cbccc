#pragma once

#include "core/ByteArrayInputStream.h"
#include "core/InputStream.h"

#include <typeinfo>

// Reads big-endian numbers from an inner stream that it does not own.
// available() and read() forward to the inner stream; at the end of data the
// inner stream's own failure passes through.
class DataInputStream : public virtual InputStream {
public:
    explicit DataInputStream(InputStream* in)
        : in(in)
        , window(in != nullptr && typeid(*in) == typeid(ByteArrayInputStream) ? dynamic_cast<ByteArrayInputStream*>(in)
                                                                              : nullptr)
    {
    }

    using InputStream::read;
    int available() override { return in->available(); }
    int read() override
    {
        if (window != nullptr && window->pos < window->count) {
            return static_cast<unsigned char>(window->data[window->pos++]);
        }
        return in->read();
    }

    // Two inner reads: (first << 8 | second) as a signed 16-bit value.
    short readShort()
    {
        if (window != nullptr && window->pos + 2 <= window->count) {
            const auto* p = reinterpret_cast<const unsigned char*>(window->data + window->pos);
            window->pos += 2;
            return static_cast<short>((p[0] << 8) | p[1]);
        }
        const int first = in->read();
        const int second = in->read();
        return static_cast<short>(((first & 0xFF) << 8) | (second & 0xFF));
    }

private:
    InputStream* in;
    // The inner stream when it is a window of bytes, which are then read straight from it
    // (its end and its failures are still its own).
    ByteArrayInputStream* window;
};
