#pragma once

#include <SDL.h>

#include <string>

// SDL2 is loaded at run time, not linked: the program's own thread then does not spend its
// start mapping the libraries SDL2 brings (sound servers, X11, Wayland, D-Bus). The load runs
// on a thread of its own (startLoadingSdl) for a window, or when a window or a battery reading
// first needs SDL.
#define PITWALL_SDL_FUNCTIONS(X)                                                                             \
    X(SDL_CreateWindow)                                                                                      \
    X(SDL_DestroyWindow)                                                                                     \
    X(SDL_DisableScreenSaver)                                                                                \
    X(SDL_EnableScreenSaver)                                                                                 \
    X(SDL_GL_CreateContext)                                                                                  \
    X(SDL_GL_DeleteContext)                                                                                  \
    X(SDL_GL_GetDrawableSize)                                                                                \
    X(SDL_GL_GetProcAddress)                                                                                 \
    X(SDL_GL_LoadLibrary)                                                                                    \
    X(SDL_GL_MakeCurrent)                                                                                    \
    X(SDL_GL_SetAttribute)                                                                                   \
    X(SDL_GL_SetSwapInterval)                                                                                \
    X(SDL_GL_SwapWindow)                                                                                     \
    X(SDL_GetCurrentVideoDriver)                                                                             \
    X(SDL_GetDisplayUsableBounds)                                                                            \
    X(SDL_GetError)                                                                                          \
    X(SDL_GetPowerInfo)                                                                                      \
    X(SDL_GetWindowSize)                                                                                     \
    X(SDL_InitSubSystem)                                                                                     \
    X(SDL_Log)                                                                                               \
    X(SDL_PollEvent)                                                                                         \
    X(SDL_SetHint)                                                                                           \
    X(SDL_SetTextInputRect)                                                                                  \
    X(SDL_SetWindowSize)                                                                                     \
    X(SDL_StartTextInput)                                                                                    \
    X(SDL_StopTextInput)                                                                                     \
    X(SDL_WaitEventTimeout)                                                                                  \
    X(SDL_free)                                                                                              \
    X(SDL_snprintf)

namespace platform {

// The SDL functions the platform layer calls, each under SDL's own name.
struct SdlLibrary {
#define PITWALL_SDL_POINTER(name) decltype(&::name) name = nullptr;
    PITWALL_SDL_FUNCTIONS(PITWALL_SDL_POINTER)
#undef PITWALL_SDL_POINTER
};

// The loaded library, loaded on the first call and kept for the rest of the process; null
// when it cannot be loaded or lacks a function (why, in `error`): the caller then goes on as
// without a display or a sound device.
const SdlLibrary* loadSdl(std::string* error = nullptr);

// The library once loadSdl has given it (callers reach this only after that).
inline const SdlLibrary& sdl() {
    return *loadSdl();
}

} // namespace platform
