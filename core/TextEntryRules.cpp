#include "core/TextEntryRules.h"

#include "core/Utf8.h"

#include <cstdint>

namespace {

int unitWidth(uint32_t unit) {
    return unit < 0xC0 || (unit >= 0xFF00 && unit <= 0xFFFF) ? 1 : 2;
}

} // namespace

int textEntryWidth(std::string_view utf8) {
    int width = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t length = 1;
        const uint32_t code = decodeUtf8(utf8, i, length);
        i += length;
        if (code > 0xFFFF) {
            // A surrogate pair: both halves lie between U+D800 and U+DFFF.
            width += 2 * unitWidth(0xD800);
        } else {
            width += unitWidth(code);
        }
    }
    return width;
}

int textEntryStatus(std::string_view utf8, int maxLength) {
    if (utf8.empty()) return kTextEntryEmpty;
    for (std::string_view forbidden : {"/", "|", "<", ">", "\xC2\xA5"}) {
        if (utf8.find(forbidden) != std::string_view::npos) return kTextEntryForbidden;
    }
    // No control character, C0, DEL or C1: a name is shown and written as it is.
    for (size_t i = 0; i < utf8.size();) {
        size_t length = 1;
        const uint32_t code = decodeUtf8(utf8, i, length);
        i += length;
        if (isControlCharacter(code)) return kTextEntryForbidden;
    }
    // 2 x full + half against 2 x maximum, in 64 bits so that no maximum overflows.
    if (static_cast<int64_t>(textEntryWidth(utf8)) > 2 * static_cast<int64_t>(maxLength))
        return kTextEntryTooWide;
    return kTextEntryValid;
}

