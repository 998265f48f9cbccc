/*
 * Single-precision angle math in degrees: sine and cosine come from the standard library, while
 * arcsine and the two-argument arctangent are read from small tables. The tables are built on
 * first use and stay unchanged afterwards; asinDeg finds its place in the sine table through a
 * third table that asinIndex derives from it. Results depend on the rounding of the table entries
 * and on the order of the float steps, so a more exact formula would give other values.
 */
#include "core/DegreeMath.h"

#include "core/NumArray.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

const float kPi = 3.14159274f;

// Entry i: atan(i/256) in degrees, taken down to a multiple of 1/4096.
const NumArray<float>& atanTable()
{
    static const NumArray<float> table = [] {
        NumArray<float> t;
        t.allocate(256);
        for (int i = 0; i < 256; ++i) {
            // Entry 128: atan(0.5) is 26.56505 degrees, times 4096 is 108810.4, so 108810/4096 =
            // 26.56494 is stored.
            const double deg = std::atan(i / 256.0) * 180.0 / std::numbers::pi;
            t.values[static_cast<size_t>(i)] = static_cast<float>(std::floor(4096.0 * deg) / 4096.0);
        }
        // Kept on purpose: this one entry is a step above the rule, and the
        // stored angles of the game data were made with it.
        t.values[125] = 26.025390625f;
        return t;
    }();
    return table;
}

// Entry i (degrees 0..90): the sine on a circle of 4096 steps, in 1/4096.
const NumArray<float>& sineTable()
{
    static const NumArray<float> table = [] {
        NumArray<float> t;
        t.allocate(91);
        for (int i = 0; i <= 90; ++i) {
            // The integer division drops the fraction of a step: 30 degrees becomes step 341, not
            // 341.33, and its sine rounds to 2046/4096, so the entry is 0.49951 instead of 0.5.
            const int s = 4096 * i / 360;
            const double v = std::round(4096.0 * std::sin(2.0 * std::numbers::pi * s / 4096.0));
            t.values[static_cast<size_t>(i)] = static_cast<float>(v / 4096.0);
        }
        return t;
    }();
    return table;
}

// index[k]: the first sine entry whose value lies in [k/100, (k+1)/100).
std::vector<int>& asinIndex()
{
    static std::vector<int> index;
    if (index.empty()) {
        const NumArray<float>& sine = sineTable();
        // There are 101 slots because the sine of 90 degrees is 1.0 and lands in slot 100. A slot
        // that no entry falls into keeps -1, as slot 2 does between 0.0168 (1 degree) and 0.0337
        // (2 degrees).
        index.assign(101, -1);
        for (int i = 0; i < sine.length; ++i) {
            const float product = 100.0f * sine.values[static_cast<size_t>(i)];
            const int k = static_cast<int>(product);
            if (index[static_cast<size_t>(k)] == -1) {
                index[static_cast<size_t>(k)] = i;
            }
        }
    }
    return index;
}

std::string asText(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

} // namespace

float absFloat(float x)
{
    return x < 0 ? -x : x;
}

float toRadians(float degrees)
{
    const float product = degrees * kPi;
    return product / 180.0f;
}

float sqrtFloat(float x)
{
    return x == 0.0f ? 0.0f : std::sqrt(x);
}

float sinDeg(float degrees)
{
    return std::sin(toRadians(degrees));
}

float cosDeg(float degrees)
{
    return std::cos(toRadians(degrees));
}

float atan2Deg(float a, float b)
{
    // Tested before b, so two zeros give 90.
    if (a == 0.0f) {
        return 90.0f;
    }
    if (b == 0.0f) {
        return 0.0f;
    }
    const float A = absFloat(a);
    const float B = absFloat(b);
    // Dividing the smaller magnitude by the larger keeps the ratio within the table's 0 to 45
    // degrees; 90 - t below undoes the swap. For a = -1 and b = 2, r is 0.5, entry 128 gives
    // 26.565, the swap 63.435, and the opposite signs 116.565.
    const float r = A > B ? B / A : A / B;
    const float scaled = r * 256.0f;
    const NumArray<float>& table = atanTable();
    const int last = table.length - 1;
    int i = 0;
    if (scaled >= 1.0f) { // NaN stays at 0
        // Equal magnitudes scale to 256, one past the last entry, and are held at 255.
        i = scaled >= static_cast<float>(last) ? last : static_cast<int>(scaled);
    }
    float t = table.values[static_cast<size_t>(i)];
    if (A < B) {
        t = 90.0f - t;
    }
    const float product = a * b;
    if (product < 0.0f) {
        t = 180.0f - t;
    }
    return t;
}

float asinDeg(float v)
{
    if (v < -1.0f || v > 1.0f) {
        throw "ArithmeticException( asin OutOfRange:" + asText(v) + " / [-1, 1]";
    }
    // NaN passes the range test above, and it has to stop before the conversion to int.
    if (isNaN(v)) {
        throw std::string("IllegalArgumentException()");
    }
    const std::vector<int>& index = asinIndex();
    const std::vector<float>& sine = sineTable().values;
    const int last = sineTable().length - 1;
    const float a = v < 0 ? -v : v;
    const float product = a * 100.0f;
    const int k = static_cast<int>(product);
    int j = index[static_cast<size_t>(k)];
    // A start of -1 from an empty slot is stepped over too, since sine[0] is 0. For 0.025 the slot
    // is 2, j goes from -1 to 1, and the result is 1 + (0.025 - 0.01685) / 0.01685, about 1.48
    // degrees.
    while (j < last && !(a < sine[static_cast<size_t>(j + 1)])) {
        ++j;
    }
    float t;
    // Reached for a magnitude of 1, where no next entry exists to interpolate towards.
    if (j == last) {
        t = 90.0f;
    } else {
        const float span = sine[static_cast<size_t>(j + 1)] - sine[static_cast<size_t>(j)];
        const float part = a - sine[static_cast<size_t>(j)];
        const float q = part / span;
        t = static_cast<float>(j) + q;
    }
    if (v < 0) {
        t = -t;
    }
    return t;
}

float acosDeg(float v)
{
    return 90.0f - asinDeg(v);
}

float intBitsToFloat(int bits)
{
    return std::bit_cast<float>(bits);
}

int floatToIntBits(float value)
{
    return std::bit_cast<int>(value);
}

bool isNaN(float v)
{
    return v != v;
}

bool isNotFinite(float v)
{
    return !std::isfinite(v);
}

int clampInt(int value, int lo, int hi)
{
    const int m = hi > value ? value : hi;
    return m < lo ? lo : m;
}

long long clampLong(long long value, long long lo, long long hi)
{
    const long long m = hi > value ? value : hi;
    return m < lo ? lo : m;
}

float clampFloat(float value, float lo, float hi)
{
    const float m = value > hi ? hi : value;
    return m < lo ? lo : m;
}

int maxInt(int a, int b)
{
    return b >= a ? b : a;
}

int minInt(int a, int b)
{
    return b <= a ? b : a;
}

long long minLong(long long a, long long b)
{
    return b > a ? a : b;
}

float maxFloat(float a, float b)
{
    return a < b ? b : a;
}

float minFloat(float a, float b)
{
    return a > b ? b : a;
}
