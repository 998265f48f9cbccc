#include "platform/RendererMemory.h"

#include <malloc.h>

namespace platform {

void keepRendererMemory() {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

} // namespace platform
