/*
 * Fills tables of function pointers from the sound libraries through dlopen and dlsym. Each loader
 * does its work in the initialiser of a local static, which C++ runs once, so threads that arrive
 * meanwhile wait for the result. A failure is kept as null and not tried again.
 */
#include "platform/audio/SoundLibraries.h"

#include <dlfcn.h>

namespace {

// The library's handle, never closed: OpenAL Soft's mixing thread lives as long as a device.
void* openLibrary(const char* file) {
    // RTLD_NOW resolves symbols at once, so an unresolved one fails here and not in a later call.
    return dlopen(file, RTLD_NOW | RTLD_LOCAL);
}

template <class Symbol> bool find(void* library, const char* name, Symbol& symbol) {
    symbol = reinterpret_cast<Symbol>(dlsym(library, name));
    return symbol != nullptr;
}

} // namespace

const OpenAlLibrary* loadOpenAl() {
    static const OpenAlLibrary* loaded = [] () -> const OpenAlLibrary* {
        static OpenAlLibrary functions;
        void* openal = openLibrary("libopenal.so.1");
        void* alut = openLibrary("libalut.so.0");
        if (openal == nullptr || alut == nullptr) return nullptr;
        bool ok = true;
// find stands left of && so that it still runs after an earlier name has failed; ok stays false
// from then on.
#define PITWALL_FIND(library, name) ok = find(library, #name, functions.name) && ok;
#define PITWALL_FIND_OPENAL(name) PITWALL_FIND(openal, name)
#define PITWALL_FIND_ALUT(name) PITWALL_FIND(alut, name)
        PITWALL_OPENAL_FUNCTIONS(PITWALL_FIND_OPENAL)
        PITWALL_ALUT_FUNCTIONS(PITWALL_FIND_ALUT)
        return ok ? &functions : nullptr;
    }();
    return loaded;
}

const FaadLibrary* loadFaad() {
    static const FaadLibrary* loaded = [] () -> const FaadLibrary* {
        static FaadLibrary functions;
        void* library = openLibrary("libfaad.so.2");
        if (library == nullptr) return nullptr;
        bool ok = true;
#define PITWALL_FIND_FAAD(name) PITWALL_FIND(library, name)
        PITWALL_FAAD_FUNCTIONS(PITWALL_FIND_FAAD)
#undef PITWALL_FIND_FAAD
#undef PITWALL_FIND_ALUT
#undef PITWALL_FIND_OPENAL
#undef PITWALL_FIND
        return ok ? &functions : nullptr;
    }();
    return loaded;
}
