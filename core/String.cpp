/*
 * Stores text as UTF-8 bytes and translates character indexes to byte offsets through the mb
 * functions. Of the pair that mbCharAt and mbCharBefore return, element 0 is used as the
 * character's byte length and element 1 as its code. Both searches compare the code of the first
 * character before matchesAt compares bytes. Most results handed out as pointers lie in a static
 * buffer of the method, while joins go into a pool that clearStringCaches rewinds.
 */
#include "core/String.h"

#include "core/ByteArray.h"
#include "core/Multibyte.h"

#include <cstring>

namespace {

const char kEmpty[] = "";

std::string withoutCarriageReturns(const char* bytes, size_t n)
{
    std::string out;
    out.reserve(n);
    // The runs between carriage returns, each appended whole.
    for (size_t i = 0; i < n;) {
        // Each pass copies up to the next carriage return and skips it: "a\r\nb" is built from "a"
        // and "\nb". Two in a row only add an empty run. Zero bytes are kept, since the length and
        // not a terminator ends the loop.
        const void* cr = std::memchr(bytes + i, '\r', n - i);
        const size_t end = cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - bytes) : n;
        out.append(bytes + i, end - i);
        i = end + 1;
    }
    return out;
}

bool blank(char c)
{
    return c == 9 || c == 10 || c == 13 || c == 32;
}

// Whether the bytes of text from byte b agree with s until s or text ends.
bool matchesAt(const std::string& text, size_t b, const std::string& s)
{
    // The shorter side ends the comparison: in "abcd" from byte 2, "cdef" agrees after two bytes.
    // An empty s agrees everywhere.
    for (size_t k = 0; k < s.size() && b + k < text.size(); ++k) {
        if (text[b + k] != s[k]) {
            return false;
        }
    }
    return true;
}

int firstCode(const std::string& s)
{
    return mbCharAt(1, s.data(), 0, static_cast<int>(s.size()))[1];
}

} // namespace

String::String(const std::string& bytes)
    : text(bytes)
{
}

String::String(const char* cText)
    : text(cText != nullptr ? cText : "")
{
}

String::String(const ByteArray* array)
{
    if (array != nullptr && array->length > 0) {
        text = withoutCarriageReturns(array->getData(), static_cast<size_t>(array->length));
    }
}

String::String(const std::vector<char>& bytes)
    : text(withoutCarriageReturns(bytes.data(), bytes.size()))
{
}

String String::fromBytes(const char* bytes, size_t n)
{
    String made;
    if (n > 0) {
        made.text = withoutCarriageReturns(bytes, n);
    }
    return made;
}

String& String::operator=(const String& other)
{
    text = other.text;
    return *this;
}

int String::length() const
{
    return mbLength(1, text);
}

int String::hashCode() const
{
    unsigned int sum = 0;
    for (char c : text) {
        // The casts fix the sign on platforms where char is unsigned: byte 0xE3 adds -29, not 227.
        // Summing as unsigned makes the wrap well defined.
        sum += static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(c)));
    }
    return static_cast<int>(sum);
}

bool String::equals(const char* t) const
{
    // Null equals no text, not even an empty one. A text with a zero byte inside equals no C text,
    // because t ends at its first zero.
    return t != nullptr && text == t;
}

int String::compareTo(const String& other) const
{
    return text == other.text ? 0 : -1;
}

int String::indexOf(const std::string& s, int fromIndex) const
{
    // A start at or past the length finds nothing, even for an empty s.
    if (fromIndex < 0 || fromIndex >= length()) {
        return -1;
    }
    const int n = static_cast<int>(text.size());
    const int code = firstCode(s);
    int index = fromIndex;
    // Two positions advance together, index by one character and b by that character's bytes. In
    // "aéb" b takes 0, 1 and 3 while index takes 0, 1 and 2.
    for (int b = mbByteIndex(1, text, fromIndex); b >= 0 && b < n; ++index) {
        const int* ch = mbCharAt(1, text.data(), b, n);
        // Because a match may run into the end, searching "abc" for "cd" gives 2.
        if (ch[1] == code && matchesAt(text, static_cast<size_t>(b), s)) {
            return index;
        }
        b += ch[0];
    }
    return -1;
}

int String::indexOf(const char* s) const
{
    return indexOf(std::string(s != nullptr ? s : ""), 0);
}

int String::indexOf(const char* s, int fromIndex) const
{
    return indexOf(std::string(s != nullptr ? s : ""), fromIndex);
}

int String::lastIndexOf(const std::string& s) const
{
    if (text.empty()) {
        return -1;
    }
    const int n = static_cast<int>(text.size());
    const int code = firstCode(s);
    // last is the final byte of the character under test, and the walk goes from the end, so the
    // first hit is the rightmost one. A three-byte character ending at byte 5 begins at byte 3,
    // and the next candidate ends at byte 2.
    for (int last = n - 1; last >= 0;) {
        const int* ch = mbCharBefore(1, text.data(), last, n);
        const int len = ch[0];
        if (len == 0) {
            --last; // no character ends here: step over the byte
            continue;
        }
        const int begin = last - len + 1;
        if (ch[1] == code && matchesAt(text, static_cast<size_t>(begin), s)) {
            // The character index of the byte where the match begins, by the
            // forward walk.
            int index = 0;
            // The backward walk knows only bytes, so the characters before begin are counted here,
            // once, for the hit alone.
            for (int b = 0; b < begin; ++index) {
                b += mbCharAt(1, text.data(), b, n)[0];
            }
            return index;
        }
        last = begin - 1;
    }
    return -1;
}

int String::lastIndexOf(const char* s) const
{
    return lastIndexOf(std::string(s != nullptr ? s : ""));
}

bool String::startsWith(const char* prefix) const
{
    // The rule for matches at the end applies here too: "ab" starts with "abc". An empty text
    // starts with nothing.
    return indexOf(prefix, 0) == 0;
}

bool String::startsWith(const char* prefix, int offset) const
{
    return indexOf(prefix, 0) == offset;
}

const char* String::substring(int begin, int end) const
{
    static std::string buffer;
    if (end < begin) {
        return kEmpty;
    }
    const int b = mbByteIndex(1, text, begin);
    const int e = mbByteIndex(1, text, end);
    // A negative e, for an end outside the text, also makes the difference less than 1 and so
    // gives the empty text.
    if (b < 0 || e - b < 1) {
        return kEmpty;
    }
    if (e - b > static_cast<int>(text.size())) {
        throw std::string("サイズオーバー"); // untranslated: an exception text
    }
    buffer.assign(text, static_cast<size_t>(b), static_cast<size_t>(e - b));
    return buffer.c_str();
}

const char* String::substring(int begin) const
{
    static std::string buffer;
    // This pointer leads into the String itself, so later substring calls leave it alone, but a
    // change of text can make it invalid.
    if (begin == 0) {
        return text.c_str();
    }
    const int b = mbByteIndex(1, text, begin);
    if (b < 0 || b >= static_cast<int>(text.size())) {
        return kEmpty;
    }
    buffer.assign(text, static_cast<size_t>(b), std::string::npos);
    return buffer.c_str();
}

const char* String::charAt(int index) const
{
    static std::string buffer;
    const int b = mbByteIndex(1, text, index);
    const int* ch = mbCharAt(1, text.data(), b, static_cast<int>(text.size()));
    // assign throws for a position beyond the text, which a negative b would become as size_t; 0
    // stands in for it.
    buffer.assign(text, b >= 0 ? static_cast<size_t>(b) : 0, static_cast<size_t>(ch[0]));
    return buffer.c_str();
}

const char* String::trim() const
{
    static std::vector<char> buffer;
    if (text.empty()) {
        return kEmpty;
    }
    size_t first = 0;
    size_t last = text.size();
    // Working on bytes cannot split a character, as all bytes of a multibyte UTF-8 character are
    // 128 or more. For a text of blanks only, first reaches last and just the terminator remains.
    while (first < last && blank(text[first])) {
        ++first;
    }
    while (last > first && blank(text[last - 1])) {
        --last;
    }
    buffer.assign(text.begin() + static_cast<std::ptrdiff_t>(first), text.begin() + static_cast<std::ptrdiff_t>(last));
    // The vector adds no terminator of its own, and callers receive a C text.
    buffer.push_back('\0');
    return buffer.data();
}

std::vector<char>& String::getBytes() const
{
    static std::vector<char> buffer;
    buffer.assign(text.begin(), text.end());
    return buffer;
}

std::string& String::append(const char* s)
{
    if (s != nullptr) {
        text.append(s);
    }
    return text;
}

bool operator==(const String& s, const char* t)
{
    return s.equals(t);
}

bool operator!=(const String& s, const char* t)
{
    return !s.equals(t);
}

// ---- pooled joins

namespace {

constexpr int kPoolSlots = 10240;
int poolCounter = 0;

std::string* pool()
{
    // The vector is never resized, so references to its slots stay in place as later joins fill
    // others.
    static std::vector<std::string> slots(kPoolSlots);
    return slots.data();
}

const std::string& join(const char* left, size_t leftSize, const char* right, size_t rightSize)
{
    if (poolCounter < kPoolSlots) {
        // Raised before use, so the first join after a restart takes slot 1. With the counter at
        // 10,239 the next join raises it to 10,240 and throws, and so does every later one until
        // the restart.
        ++poolCounter; // stays raised (and bounded) until the next restart
    }
    if (poolCounter > kPoolSlots - 1) {
        throw std::string("キャッシュオーバー"); // untranslated: an exception text
    }
    std::string& slot = pool()[poolCounter];
    // An operand may be the old content of this very slot, from before a restart. Joining in a
    // separate string and swapping at the end keeps both sides readable while they are copied.
    std::string joined;
    joined.reserve(leftSize + rightSize);
    joined.append(left, leftSize).append(right, rightSize);
    slot.swap(joined);
    return slot;
}

const char* orEmpty(const char* s)
{
    return s != nullptr ? s : "";
}

} // namespace

const std::string& operator+(const String& left, const std::string& right)
{
    return join(left.text.data(), left.text.size(), right.data(), right.size());
}

const std::string& operator+(const String& left, const char* right)
{
    // Null joins as an empty text; strlen below must not get a null pointer.
    right = orEmpty(right);
    return join(left.text.data(), left.text.size(), right, std::strlen(right));
}

const std::string& operator+(const std::string& left, const String& right)
{
    return join(left.data(), left.size(), right.text.data(), right.text.size());
}

const std::string& operator+(const char* left, const String& right)
{
    left = orEmpty(left);
    return join(left, std::strlen(left), right.text.data(), right.text.size());
}

const std::string& operator+(const String& left, const String& right)
{
    return join(left.text.data(), left.text.size(), right.text.data(), right.text.size());
}

void clearStringCaches()
{
    // Only the counter goes back. The slots keep their strings, and their memory, until a later
    // join lands on them.
    poolCounter = 0;
}
