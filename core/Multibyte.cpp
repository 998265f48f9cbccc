/*
 * Finds, counts and splits the characters of byte strings in Shift_JIS (encoding 0) or UTF-8
 * (encoding 1). Counting, index conversion and the Shift_JIS split share one forward walk,
 * forEachChar over step, while mbCharAt and mbCharBefore look at the bytes around one position.
 * Those two return a length and code pair in static storage, one pair for each function, which its
 * next call overwrites. Character codes are the raw bytes put together, not Unicode numbers;
 * mbHoldsJapanese alone decodes code points.
 */
#include "core/Multibyte.h"

#include <cstring>
#include <memory>

namespace {

// Goes by the first byte alone. Whatever is neither ASCII nor 0xC0..0xDF counts as three bytes,
// including continuation bytes and 0xF0 upwards.
int utf8Length(unsigned char b)
{
    if (b < 0x80) {
        return 1;
    }
    if (b >= 0xC0 && b <= 0xDF) {
        return 2;
    }
    return 3;
}

bool sjisSingle(unsigned char b)
{
    // ASCII and the half-width katakana, which take one byte each.
    return b <= 0x7F || (b >= 0xA1 && b <= 0xDF);
}

bool sjisLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}

bool sjisTrail(unsigned char b)
{
    // This range overlaps ASCII letters and the lead bytes, so a byte's role depends on what
    // stands before it; that is why the counting functions walk from the start.
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

unsigned char at(const char* bytes, int i)
{
    // char may be signed; without the cast, bytes from 0x80 up would compare as negative numbers.
    return static_cast<unsigned char>(bytes[i]);
}

// One step of a forward walk: the character at i of a text of n bytes.
// length is the number of bytes it covers (at least 1, so walks always end);
// valid tells whether those bytes form a character of the encoding.
struct Step {
    int length;
    bool valid;
};

// Needs i < n. In UTF-8 a character cut off by the end is shortened to the remaining bytes and
// still counts as valid.
Step step(int encoding, const char* bytes, int i, int n)
{
    const int remaining = n - i;
    if (encoding == 1) {
        int len = utf8Length(at(bytes, i));
        return {len < remaining ? len : remaining, true};
    }
    const unsigned char b = at(bytes, i);
    if (sjisSingle(b)) {
        return {1, true};
    }
    if (sjisLead(b)) {
        if (remaining >= 2 && sjisTrail(at(bytes, i + 1))) {
            return {2, true};
        }
        // A lead byte takes its unfit follower with it: 0x81 0x20 is skipped as two bytes, and a
        // lone 0x81 at the end as one.
        return {remaining >= 2 ? 2 : 1, false};
    }
    return {1, false};
}

// Calls visit(number, first byte, byte count) for each character of the
// forward walk until it returns true; returns the number of characters
// visited before that.
template <class F>
int forEachChar(int encoding, const std::string& text, F visit)
{
    const int n = static_cast<int>(text.size());
    int number = 0;
    for (int i = 0; i < n;) {
        const Step s = step(encoding, text.data(), i, n);
        // Invalid bytes are passed over without a number, so character numbers stay consecutive.
        if (s.valid) {
            if (visit(number, i, s.length)) {
                return number;
            }
            ++number;
        }
        i += s.length;
    }
    return number;
}

// The first byte ends up highest: 0xE3 0x81 0x82 gives 0xE38182. At most three bytes are packed
// here, so the result stays positive.
int pack(const char* bytes, int begin, int count)
{
    unsigned int code = 0;
    for (int k = 0; k < count; ++k) {
        code = code * 256u + at(bytes, begin + k);
    }
    return static_cast<int>(code);
}

const int* fill(int* pair, int length, int code)
{
    pair[0] = length;
    pair[1] = code;
    return pair;
}

} // namespace

// byteIndex may be at most the text's length, since strlen starts there. At the terminator itself
// the result is length 1 and code 0.
const int* mbCharAt(int encoding, const char* bytes, int byteIndex)
{
    int len = 0;
    if (bytes != nullptr && byteIndex >= 0) {
        // Without a length the character must lie wholly inside the text; the
        // terminating zero byte stops a UTF-8 character.
        len = byteIndex + static_cast<int>(std::strlen(bytes + byteIndex)) + 1;
    }
    return mbCharAt(encoding, bytes, byteIndex, len);
}

const int* mbCharAt(int encoding, const char* bytes, int byteIndex, int byteLength)
{
    static int pair[2];
    // A length of 0 means no character, which keeps it apart from a zero byte with length 1 and
    // code 0.
    fill(pair, 0, 0);
    if (bytes == nullptr || byteIndex < 0 || byteIndex >= byteLength || (encoding != 0 && encoding != 1)) {
        return pair;
    }
    const unsigned char b = at(bytes, byteIndex);
    if (encoding == 1) {
        Step s = step(1, bytes, byteIndex, byteLength);
        return fill(pair, s.length, pack(bytes, byteIndex, s.length));
    }
    if (sjisSingle(b)) {
        // Half-width katakana come back negative: 0xB1 gives -79.
        return fill(pair, 1, static_cast<signed char>(b));
    }
    if (sjisLead(b) && byteIndex + 1 < byteLength && sjisTrail(at(bytes, byteIndex + 1))) {
        return fill(pair, 2, pack(bytes, byteIndex, 2));
    }
    return pair;
}

const int* mbCharBefore(int encoding, const char* bytes, int byteIndex)
{
    int len = 0;
    if (bytes != nullptr && byteIndex >= 0) {
        len = byteIndex + 1;
        if (encoding == 0 && bytes[byteIndex] != '\0') {
            len += 1; // the Shift_JIS rule may look at the byte after
        }
    }
    return mbCharBefore(encoding, bytes, byteIndex, len);
}

// byteIndex names the last byte of the wanted character, not the position behind it. The answer
// comes from the neighbouring bytes alone, without a walk from the start of the text.
const int* mbCharBefore(int encoding, const char* bytes, int byteIndex, int byteLength)
{
    static int pair[2];
    fill(pair, 0, 0);
    if (bytes == nullptr || byteIndex < 0 || byteIndex >= byteLength) {
        return pair;
    }
    const unsigned char c = at(bytes, byteIndex);
    if (encoding == 1) {
        if (byteIndex == 0) {
            return c < 0x80 ? fill(pair, 1, c) : pair;
        }
        if (c < 0x80) {
            return fill(pair, 1, c);
        }
        const unsigned char p = at(bytes, byteIndex - 1);
        if (byteIndex == 1) {
            if (p >= 0xC0 && p <= 0xDF) {
                return fill(pair, 2, p * 256 + c);
            }
            return p < 0x80 ? fill(pair, 1, p) : pair;
        }
        if (p < 0x80) {
            return fill(pair, 1, p);
        }
        if (p >= 0xC0 && p <= 0xDF) {
            return fill(pair, 2, p * 256 + c);
        }
        // Indexes 0 and 1 have returned by now, so two bytes back is still inside the text. For
        // 0xE3 0x81 0x82 at index 2 the pair becomes 3 and 0xE38182.
        const unsigned char q = at(bytes, byteIndex - 2);
        if (q < 0x08) {
            return pair;
        }
        return fill(pair, 3, q * 65536 + p * 256 + c);
    }
    if (encoding != 0) {
        return pair;
    }
    if (byteIndex == 0) {
        return sjisSingle(c) ? fill(pair, 1, static_cast<signed char>(c)) : pair;
    }
    const unsigned char p = at(bytes, byteIndex - 1);
    // A pair ending at this byte goes before a pair starting at it, and a single byte comes last:
    // 0x82 0xA0 at index 1 gives 2 and 0x82A0.
    if (sjisLead(p) && sjisTrail(c)) {
        return fill(pair, 2, p * 256 + c);
    }
    if (sjisLead(c) && byteIndex + 1 < byteLength && sjisTrail(at(bytes, byteIndex + 1))) {
        return fill(pair, 2, pack(bytes, byteIndex, 2));
    }
    return sjisSingle(c) ? fill(pair, 1, static_cast<signed char>(c)) : pair;
}

int mbLength(int encoding, const std::string& text)
{
    if (encoding != 0 && encoding != 1) {
        return 0;
    }
    // The visitor never stops the walk, so the returned number is the count of valid characters.
    return forEachChar(encoding, text, [](int, int, int) { return false; });
}

// Matches the last byte of a character, where mbByteIndex returns the first. For "a" followed by a
// three-byte UTF-8 character, byte 3 gives 1, while bytes 1 and 2 give -1. Byte 0 gives 0 without
// a look at the text.
int mbCharIndex(int encoding, const std::string& text, int byteIndex)
{
    if (byteIndex == 0) {
        return 0;
    }
    if (text.empty() || (encoding != 0 && encoding != 1)) {
        return -1;
    }
    int found = -1;
    forEachChar(encoding, text, [&](int number, int start, int length) {
        if (byteIndex == start + length - 1) {
            found = number;
            return true;
        }
        return false;
    });
    return found;
}

int mbByteIndex(int encoding, const std::string& text, int charIndex)
{
    if (charIndex == 0) {
        return 0;
    }
    if (text.empty() || (encoding != 0 && encoding != 1)) {
        return -1;
    }
    int found = -1;
    const int count = forEachChar(encoding, text, [&](int number, int start, int) {
        if (number == charIndex) {
            found = start;
            return true;
        }
        return false;
    });
    if (found >= 0) {
        return found;
    }
    // The position just behind the last character is accepted and gives the text's size. With "a"
    // and a three-byte character, 1 gives 1, 2 gives 4 and 3 gives -1.
    return count == charIndex ? static_cast<int>(text.size()) : -1;
}

// The caller owns the returned vector. Shift_JIS bytes that form no character are left out of it.
std::vector<std::string>* mbSplitChars(int encoding, const std::string& text)
{
    if (text.empty() || (encoding != 0 && encoding != 1)) {
        return nullptr;
    }
    // Held by a unique_ptr until the end, so the vector is freed when the UTF-8 loop throws.
    auto out = std::make_unique<std::vector<std::string>>();
    if (encoding == 0) {
        forEachChar(0, text, [&](int, int start, int length) {
            out->push_back(text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
            return false;
        });
        return out.release();
    }
    // Not forEachChar, which would shorten a cut-off last character instead of throwing.
    for (size_t i = 0; i < text.size();) {
        const size_t len = static_cast<size_t>(utf8Length(static_cast<unsigned char>(text[i])));
        std::string ch;
        for (size_t k = 0; k < len; ++k) {
            ch.push_back(text.at(i + k)); // a character cut short by the end throws here
        }
        if (ch == std::string(1, '\0')) {
            ch.clear(); // a zero byte gives an empty entry
        }
        out->push_back(ch);
        i += len;
    }
    return out.release();
}

// Expects UTF-8 and decodes four-byte characters too, independently of utf8Length. The ranges are
// blocks of characters, so Chinese text and full-width Latin letters also give true.
bool mbHoldsJapanese(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        unsigned long cp = b;
        size_t n = 1;
        if (b >= 0xF0) {
            cp = b & 0x07;
            n = 4;
        } else if (b >= 0xE0) {
            cp = b & 0x0F;
            n = 3;
        } else if (b >= 0xC0) {
            cp = b & 0x1F;
            n = 2;
        }
        // Each further byte adds six bits: 0xE3 0x81 0x82 goes from 3 to 0xC1 to 0x3042, a kana.
        // The second condition stops at the end of a cut-off text.
        for (size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        const bool kanaOrPunctuation = cp >= 0x3000 && cp <= 0x30FF;
        const bool kanji = (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
                           (cp >= 0xF900 && cp <= 0xFAFF);
        const bool wideOrHalfWidth = cp >= 0xFF00 && cp <= 0xFFEF;
        if (kanaOrPunctuation || kanji || wideOrHalfWidth) return true;
    }
    return false;
}
