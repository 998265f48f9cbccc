/*
 * Translates between key codes and the names used in input scripts. Both directions share one
 * table for the named keys and handle printable characters, the space and the function keys by
 * rule.
 */
#include "platform/Keys.h"

#include <array>
#include <utility>

namespace platform {
namespace {

// Order matters where a code has two names: keyName takes the first match, so kKeyReturn reads
// back as "return", not "enter".
constexpr std::array<std::pair<std::string_view, int>, 14> kNamedKeys{{
    {"left", kKeyLeft},
    {"right", kKeyRight},
    {"up", kKeyUp},
    {"down", kKeyDown},
    {"return", kKeyReturn},
    {"enter", kKeyReturn},
    {"escape", kKeyEscape},
    {"backspace", kKeyBackspace},
    {"tab", kKeyTab},
    {"delete", kKeyDelete},
    {"home", kKeyHome},
    {"end", kKeyEnd},
    {"pageup", kKeyPageUp},
    {"pagedown", kKeyPageDown},
}};

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

int keyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = lower(name[0]);
        // Bytes outside ASCII fail this test whether char is signed or not.
        if (c > ' ' && c < 0x7f) return c;
        return kKeyUnknown;
    }
    std::string lowered;
    for (char c : name)
        lowered.push_back(lower(c));
    if (lowered == "space") return ' ';
    for (const auto& [keyNameText, code] : kNamedKeys) {
        if (lowered == keyNameText) return code;
    }
    if (lowered.size() >= 2 && lowered.size() <= 3 && lowered[0] == 'f') {
        int n = 0;
        for (size_t i = 1; i < lowered.size(); ++i) {
            if (lowered[i] < '0' || lowered[i] > '9') return kKeyUnknown;
            n = n * 10 + (lowered[i] - '0');
        }
        // For "f12" n becomes 1, then 12, giving kKeyF1 + 11; the last condition refuses a leading
        // zero as in "f01".
        if (n >= 1 && n <= 12 && lowered[1] != '0') return kKeyF1 + n - 1;
    }
    return kKeyUnknown;
}

std::string keyName(int code) {
    if (code == ' ') return "space";
    if (code > ' ' && code < 0x7f) return std::string(1, static_cast<char>(code));
    if (code >= kKeyF1 && code <= kKeyF12) return "f" + std::to_string(code - kKeyF1 + 1);
    for (const auto& [name, value] : kNamedKeys) {
        if (value == code) return std::string(name);
    }
    return "unknown";
}

} // namespace platform
