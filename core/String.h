#pragma once

#include "core/Object.h"

#include <string>
#include <vector>

class ByteArray;

// UTF-8 text. Lengths and indexes count characters (see core/Multibyte.h);
// hashing, equality, trimming and the constructors work on bytes.
//
// substring, charAt, trim and getBytes hand back storage that belongs to the
// operation and is overwritten by its next call on any String: callers copy
// the result at once.
class String : public virtual Object {
public:
    std::string text;

    String() = default;
    String(const std::string& bytes);
    String(const char* cText);
    // Every byte except carriage returns (13); an empty text for null.
    explicit String(const ByteArray* array);
    explicit String(const std::vector<char>& bytes);
    // The n bytes at bytes, as the array constructor takes them.
    static String fromBytes(const char* bytes, size_t n);

    // The copy starts with the owners of its source, like every default copy.
    String(const String&) = default;
    // Assignment copies the bytes only; the target keeps its owner list.
    String& operator=(const String& other);

    int length() const;
    // Sum of the bytes as signed 8-bit values, wrapping in 32 bits.
    int hashCode() const;
    bool equals(const char* t) const;
    // 0 when the bytes are equal, else -1: it gives no order.
    int compareTo(const String& other) const;

    // Character index of the first match at or after fromIndex, or -1. A match
    // may run into the end of the text: the bytes the text still has must
    // agree with the beginning of s (callers rely on this rule).
    int indexOf(const std::string& s, int fromIndex) const;
    int indexOf(const char* s) const;
    int indexOf(const char* s, int fromIndex) const;
    int lastIndexOf(const std::string& s) const;
    int lastIndexOf(const char* s) const;
    bool startsWith(const char* prefix) const;
    // The first occurrence counted from the start is at offset.
    bool startsWith(const char* prefix, int offset) const;

    // Characters begin..end-1; the empty text for an empty range or an end
    // past length(). Throws the plain text "サイズオーバー" when the byte
    // span is longer than the text.
    const char* substring(int begin, int end) const;
    // Characters from begin; begin 0 gives the bytes of text itself.
    const char* substring(int begin) const;
    // The bytes of one character.
    const char* charAt(int index) const;
    // Without leading and trailing bytes 9, 10, 13 and 32.
    const char* trim() const;
    // A copy of the bytes, without a terminator.
    std::vector<char>& getBytes() const;
    std::string& append(const char* s);
};

bool operator==(const String& s, const char* t);
bool operator!=(const String& s, const char* t);

// Pooled joins: the result is written into the next slot of a pool of 10,240
// byte strings that clearStringCaches (called by clearStatics at the end of
// every frame) starts again; slot 0 is never used, so 10,239 joins fit in one
// frame and the next throws the plain text "キャッシュオーバー". The
// reference stays valid until the pool is restarted.
const std::string& operator+(const String& left, const std::string& right);
const std::string& operator+(const String& left, const char* right);
const std::string& operator+(const std::string& left, const String& right);
const std::string& operator+(const char* left, const String& right);
const std::string& operator+(const String& left, const String& right);

void clearStringCaches();
