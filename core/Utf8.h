#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 as the game checks and walks it: names typed by the player, saved texts, input
// scripts.

// The stand-in for bytes that are not well-formed UTF-8.
inline constexpr uint32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at byte i of text (i < text.size()) and the bytes it takes in
// `length`. A byte that does not start a well-formed sequence (overlong, a surrogate, past
// U+10FFFF, cut short) gives U+FFFD with length 1.
uint32_t decodeUtf8(std::string_view text, size_t i, size_t& length);

// Whether every byte belongs to a well-formed sequence.
bool isUtf8(std::string_view text);

// The byte index where the last code point of text starts (0 for an empty text); bytes
// that are not well-formed count one each.
size_t lastCodePointStart(std::string_view text);

// Whether code is a control character: C0, DEL or C1.
inline bool isControlCharacter(uint32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// The text as a console line may show it: well-formed characters as they are, a control
// character, a backslash or a byte that is not well-formed UTF-8 as \xNN for each of its
// bytes.
std::string escapedText(std::string_view text);
