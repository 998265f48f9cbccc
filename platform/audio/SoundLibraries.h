#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alut.h>
#include <neaacdec.h>

// OpenAL Soft, freealut and FAAD2 are loaded at run time, not linked: a start does not map
// them (and the sound servers' libraries OpenAL Soft brings) on the program's own thread
// before its first frame. startOpeningOpenAl loads them on a thread of its own while the GL
// context is made; whoever needs them first otherwise loads them then.
#define PITWALL_OPENAL_FUNCTIONS(X)                                                                          \
    X(alBufferData)                                                                                          \
    X(alDeleteBuffers)                                                                                       \
    X(alDeleteSources)                                                                                       \
    X(alGenBuffers)                                                                                          \
    X(alGenSources)                                                                                          \
    X(alGetError)                                                                                            \
    X(alGetSourcef)                                                                                          \
    X(alGetSourcei)                                                                                          \
    X(alSourcePlay)                                                                                          \
    X(alSourceQueueBuffers)                                                                                  \
    X(alSourceRewind)                                                                                        \
    X(alSourceStop)                                                                                          \
    X(alSourceUnqueueBuffers)                                                                                \
    X(alSourcef)                                                                                             \
    X(alSourcei)                                                                                             \
    X(alcCloseDevice)                                                                                        \
    X(alcCreateContext)                                                                                      \
    X(alcDestroyContext)                                                                                     \
    X(alcGetContextsDevice)                                                                                  \
    X(alcMakeContextCurrent)                                                                                 \
    X(alcOpenDevice)

#define PITWALL_ALUT_FUNCTIONS(X)                                                                            \
    X(alutCreateBufferFromFile)                                                                              \
    X(alutGetError)                                                                                          \
    X(alutInitWithoutContext)

#define PITWALL_FAAD_FUNCTIONS(X)                                                                            \
    X(NeAACDecClose)                                                                                         \
    X(NeAACDecDecode)                                                                                        \
    X(NeAACDecGetCurrentConfiguration)                                                                       \
    X(NeAACDecInit2)                                                                                         \
    X(NeAACDecOpen)                                                                                          \
    X(NeAACDecSetConfiguration)

// The functions of OpenAL Soft and freealut that the sound layer calls, each under its own name.
struct OpenAlLibrary {
#define PITWALL_SOUND_POINTER(name) decltype(&::name) name = nullptr;
    PITWALL_OPENAL_FUNCTIONS(PITWALL_SOUND_POINTER)
    PITWALL_ALUT_FUNCTIONS(PITWALL_SOUND_POINTER)
};

// The functions of FAAD2 that the music decoder calls.
struct FaadLibrary {
    PITWALL_FAAD_FUNCTIONS(PITWALL_SOUND_POINTER)
#undef PITWALL_SOUND_POINTER
};

// The loaded libraries, loaded on the first call (from any thread) and kept for the rest of
// the process; null when a library cannot be loaded or lacks a function: the caller then
// stays silent, as without a sound device.
const OpenAlLibrary* loadOpenAl();
const FaadLibrary* loadFaad();

// The libraries once a load has given them (callers reach these only after that).
inline const OpenAlLibrary& openAl() {
    return *loadOpenAl();
}
inline const FaadLibrary& faad() {
    return *loadFaad();
}
