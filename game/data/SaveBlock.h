#pragma once

#include "core/StreamFunctions.h"

#include <bit>

class InputStream;
class OutputStream;

// Fixed-width big-endian fields of the record blocks in a game save, read
// through the shared read buffer. The narrow fields come back sign-extended,
// and a flag byte is true only for the value 1.
namespace saveblock {

inline int readInt8(InputStream* in)
{
    return static_cast<signed char>(readFully(in, readBuffer, 1)[0]);
}

inline int readInt16(InputStream* in)
{
    return bytesToShort(readFully(in, readBuffer, 2));
}

inline int readInt32(InputStream* in)
{
    return bytesToInt(readFully(in, readBuffer, 4));
}

// The float of the 32 bits read.
inline float readFloat32(InputStream* in)
{
    return std::bit_cast<float>(readInt32(in));
}

inline bool readFlag(InputStream* in)
{
    return readFully(in, readBuffer, 1)[0] == 1;
}

inline void writeInt16(OutputStream* out, int value)
{
    writeShort(out, static_cast<short>(value));
}

} // namespace saveblock
