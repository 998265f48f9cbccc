/*
 * Decodes UTF-8 one code point at a time and builds the checking, walking and escaping of texts on
 * that one decoder. Each walk starts at byte 0 and moves on by the length decodeUtf8 reports,
 * which is at least 1, so the loops end on malformed bytes too.
 */
#include "core/Utf8.h"

uint32_t decodeUtf8(std::string_view text, size_t i, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    length = 1;
    if (lead < 0x80) return lead;
    // A continuation byte (0x80 to 0xBF) or a lead from 0xF8 matches no pattern and gives 0.
    const size_t n = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > text.size()) return kReplacementCharacter;
    // Keeps the lead's payload bits: for n = 2 the mask is 0xFF >> 3 = 0x1F, so 0xC3 0xA9 gives 3,
    // then 3 << 6 | 0x29 = 0xE9.
    uint32_t code = lead & (0xFFu >> (n + 1));
    for (size_t k = 1; k < n; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return kReplacementCharacter;
        code = code << 6 | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // 0xC0 0x80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused as
    // overlong.
    if (code < kSmallest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return kReplacementCharacter;
    // Set only on success: every refusal above leaves length at 1.
    length = n;
    return code;
}

bool isUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        // U+FFFD written out is well-formed: only a one-byte answer for a byte from 0x80 is not.
        if (decodeUtf8(text, i, length) == kReplacementCharacter && length == 1) return false;
        i += length;
    }
    return true;
}

size_t lastCodePointStart(std::string_view text) {
    size_t last = 0;
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        decodeUtf8(text, i, length);
        last = i;
        i += length;
    }
    return last;
}

std::string escapedText(std::string_view text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        const uint32_t code = decodeUtf8(text, i, length);
        const bool plain = !isControlCharacter(code) && code != '\\' &&
                           (code != kReplacementCharacter || text.substr(i, length) == "\xEF\xBF\xBD");
        if (plain) {
            out.append(text.substr(i, length));
        } else {
            for (size_t k = i; k < i + length; ++k) {
                const auto byte = static_cast<unsigned char>(text[k]);
                out += "\\x";
                out += kDigits[byte >> 4];
                out += kDigits[byte & 15];
            }
        }
        i += length;
    }
    return out;
}
