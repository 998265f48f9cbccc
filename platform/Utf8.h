#pragma once

// The class library's UTF-8 functions (core/Utf8.h) under the platform layer's names.
#include "core/Utf8.h"

namespace platform {

using ::decodeUtf8;
using ::isUtf8;
using ::kReplacementCharacter;
using ::lastCodePointStart;

} // namespace platform
