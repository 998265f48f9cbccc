#include "platform/RendererMemory.h"

#include <malloc.h>

#include <algorithm>

namespace platform {

namespace {

// Frames until the asked return (0: none asked).
int framesBeforeReturn = 0;

} // namespace

void keepRendererMemory() {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MXFAST, 0);
}

} // namespace platform

namespace platform {

void returnFreedMemoryAfter(int frames) {
    framesBeforeReturn = std::max(frames, 1);
}

void frameDoneForFreedMemory() {
    if (framesBeforeReturn == 0 || --framesBeforeReturn > 0) return;
    malloc_trim(0);
}

} // namespace platform
