#pragma once

#include <string>
#include <vector>

// Character functions over byte texts. The encoding comes first: 0 Shift_JIS,
// 1 UTF-8 (what every caller passes). A UTF-8 character's length follows from
// its first byte alone: below 0x80 one byte, 0xC0..0xDF two, any other byte
// from 0x80 three. Walks clamp a character to the bytes that remain, so a text
// cut inside a character is never read past its end.

// Describes the character that starts at byteIndex: a pointer to a shared
// pair {length in bytes, code}, {0, 0} when there is none. The code packs the
// character's bytes big-endian. The pair is overwritten by the next call.
const int* mbCharAt(int encoding, const char* bytes, int byteIndex);
// The same for a text of byteLength bytes: nothing is read at or past it.
const int* mbCharAt(int encoding, const char* bytes, int byteIndex, int byteLength);

// Describes the character whose last byte is at byteIndex, for backward walks.
// Its own shared pair, overwritten by the next call.
const int* mbCharBefore(int encoding, const char* bytes, int byteIndex);
const int* mbCharBefore(int encoding, const char* bytes, int byteIndex, int byteLength);

// Number of characters.
int mbLength(int encoding, const std::string& text);
// The character index whose last byte is at byteIndex, or -1.
int mbCharIndex(int encoding, const std::string& text, int byteIndex);
// The byte index at which character charIndex begins; the byte length for
// charIndex == the character count; -1 past that.
int mbByteIndex(int encoding, const std::string& text, int charIndex);
// A new list with each character's bytes, which the caller deletes; null for
// an empty text or an unknown encoding. A UTF-8 character cut short by the end
// of the text raises std::out_of_range.
std::vector<std::string>* mbSplitChars(int encoding, const std::string& text);

// True when the UTF-8 text holds Japanese: kana, kanji, CJK punctuation or
// full-width and half-width forms (symbols such as "▼" or "¥" are not).
bool mbHoldsJapanese(const std::string& utf8);
