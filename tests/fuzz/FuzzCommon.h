#pragma once

#include "core/GlobalObjects.h"
#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Runs f and swallows the failures the library reports by design; anything
// else (a crash, a sanitizer report, another exception) is a finding.
template <class F>
void expectedFailuresOnly(F f)
{
    try {
        f();
    } catch (const String&) {
    } catch (const std::string&) {
    } catch (const std::out_of_range&) {
    }
}

inline std::vector<char> asBytes(const uint8_t* data, size_t size)
{
    return std::vector<char>(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
}

// What the application frame does at the end of every frame.
inline void endFrame()
{
    clearStatics();
}
