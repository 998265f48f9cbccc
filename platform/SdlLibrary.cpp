#include "platform/SdlLibrary.h"

#include <dlfcn.h>

#include <future>

#include "platform/SdlLoading.h"

namespace platform {

const SdlLibrary* loadSdl(std::string* error) {
    struct Loaded {
        SdlLibrary functions;
        bool ok = false;
        std::string failure;
    };
    // Never unloaded: SDL's threads and the GL driver it loads live as long as the process.
    static const Loaded loaded = [] {
        Loaded l;
        void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            l.failure = std::string("SDL2 cannot be loaded: ") + (why != nullptr ? why : "no reason given");
            return l;
        }
#define PITWALL_SDL_LOAD(name)                                                                               \
    l.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                            \
    if (l.functions.name == nullptr && l.failure.empty()) l.failure = "SDL2 lacks " #name;
        PITWALL_SDL_FUNCTIONS(PITWALL_SDL_LOAD)
#undef PITWALL_SDL_LOAD
        l.ok = l.failure.empty();
        return l;
    }();
    if (error != nullptr) *error = loaded.failure;
    return loaded.ok ? &loaded.functions : nullptr;
}

void startLoadingSdl() {
    // Waited for at exit, should the program end before the load does.
    static std::future<void> loading;
    if (!loading.valid()) loading = std::async(std::launch::async, [] { loadSdl(); });
}

} // namespace platform
