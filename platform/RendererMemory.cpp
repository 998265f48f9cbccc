/*
 * Tunes glibc's malloc for the whole process with two settings.
 */
#include "platform/RendererMemory.h"

#include <malloc.h>

namespace platform {

void keepRendererMemory() {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MXFAST, 0);
}

} // namespace platform
