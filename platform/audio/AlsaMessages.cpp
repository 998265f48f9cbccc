#include "platform/audio/AlsaMessages.h"

#include <dlfcn.h>

namespace {

// snd_lib_error_handler_t of <alsa/error.h>.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void ignore(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void quietAlsaMessages() {
    static bool done = false;
    if (done) return;
    done = true;
    // The library stays loaded for the rest of the process, so the handler stays valid;
    // SDL and OpenAL Soft load the same one.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&ignore);
}
