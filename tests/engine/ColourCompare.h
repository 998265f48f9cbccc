#pragma once

#include <cstdint>
#include <cstdlib>

namespace enginetest {

// Whether two 0xRRGGBB colours differ by at most 2 in each channel: GL's rounding of
// blended colours.
inline bool closeTo(uint32_t actual, uint32_t expected) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 2) return false;
    }
    return true;
}

} // namespace enginetest
