// Input scripts (--input FILE) as a user may write them: a script parses or
// is refused with a line "NAME:LINE: what is wrong"; a parsed one delivers
// its events in frame order, each touch with at most five points.
#include "FuzzCommon.h"

#include "platform/InputScript.h"

#include <cmath>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::InputScript script;
    std::string error;
    if (!platform::parseInputScript(text, "fuzz", script, error)) {
        if (error.rfind("fuzz:", 0) != 0) {
            __builtin_trap();
        }
        return 0;
    }
    int64_t last = 0;
    for (const platform::ScriptEvent& event : script.events) {
        if (event.frame < last || event.frame < 1) {
            __builtin_trap();
        }
        last = event.frame;
        if (event.type == platform::ScriptEvent::Type::Touch) {
            if (event.touch.count > 5) {
                __builtin_trap();
            }
            for (int i = 0; i < event.touch.count; ++i) {
                if (!std::isfinite(event.touch.xPositions[static_cast<size_t>(i)]) ||
                    !std::isfinite(event.touch.yPositions[static_cast<size_t>(i)])) {
                    __builtin_trap();
                }
            }
        }
        if (event.type == platform::ScriptEvent::Type::Rotate &&
            (event.orientation < 0 || event.orientation > 3)) {
            __builtin_trap();
        }
    }
    return 0;
}
