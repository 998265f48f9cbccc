#pragma once

#include <string>
#include <string_view>

namespace platform {

// Key codes of the host. Printable ASCII keys are their own character (letters in lower
// case); the others follow from 0x100 on.
enum KeyCode : int {
    kKeyUnknown = 0,
    kKeyLeft = 0x100,
    kKeyRight,
    kKeyUp,
    kKeyDown,
    kKeyReturn,
    kKeyEscape,
    kKeyBackspace,
    kKeyTab,
    kKeyDelete,
    kKeyHome,
    kKeyEnd,
    kKeyPageUp,
    kKeyPageDown,
    kKeyF1,
    kKeyF12 = kKeyF1 + 11,
};

enum KeyModifier : int {
    kModShift = 1,
    kModCtrl = 2,
    kModAlt = 4,
};

struct KeyEvent {
    bool pressed = false; // false: released
    bool repeat = false;  // an auto-repeat of a held key
    int code = kKeyUnknown;
    int modifiers = 0;

    bool operator==(const KeyEvent&) const = default;
};

// Names used by input scripts: "left", "right", "up", "down", "return" (or "enter"),
// "escape", "backspace", "tab", "delete", "home", "end", "pageup", "pagedown", "space",
// "f1" to "f12", and any single printable character ("a", "7", ",").
int keyFromName(std::string_view name);
std::string keyName(int code);

} // namespace platform
