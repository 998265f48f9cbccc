#include "platform/audio/OpenAlDevice.h"

#include <AL/alc.h>
#include <AL/efx.h>

#include <cstdlib>
#include <future>

#include "platform/audio/AlsaMessages.h"
#include "platform/audio/SoundLibraries.h"

namespace {

void closeContext(ALCcontext* context) {
    openAl().alcMakeContextCurrent(nullptr);
    ALCdevice* device = openAl().alcGetContextsDevice(context);
    openAl().alcDestroyContext(context);
    openAl().alcCloseDevice(device);
}

struct SharedDevice {
    ALCcontext* context = nullptr;
    int holds = 0;
    // What startOpeningOpenAl's thread makes, until a hold takes it.
    std::future<ALCcontext*> opening;
    ~SharedDevice() {
        if (opening.valid()) {
            if (ALCcontext* unused = opening.get()) closeContext(unused);
        }
    }
};

SharedDevice& shared() {
    static SharedDevice device;
    return device;
}

// The device opened and its context made current; null when either cannot be had.
ALCcontext* openContext() {
    if (loadOpenAl() == nullptr) return nullptr;
    quietAlsaMessages();
    ALCdevice* device = openAl().alcOpenDevice(nullptr);
    if (device == nullptr) return nullptr;
    // Effects and music play straight, through no effect slot: without auxiliary sends each of
    // the context's 256 voices leaves out its send state, 0.8 MB of the context's 8.5 MB.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    ALCcontext* context = openAl().alcCreateContext(device, attributes);
    if (context == nullptr || openAl().alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) openAl().alcDestroyContext(context);
        openAl().alcCloseDevice(device);
        return nullptr;
    }
    return context;
}

// OpenAL Soft's own error lines (a driver it could not open, say) stay out of the console:
// the game says once that it plays silently. A level the user set is kept.
void quietOpenAl() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

} // namespace

void startOpeningOpenAl() {
    SharedDevice& d = shared();
    if (d.context != nullptr || d.opening.valid()) return;
    // Set here, on the program's own thread: the environment is not to be written beside
    // other threads that may read it.
    quietOpenAl();
    d.opening = std::async(std::launch::async, openContext);
}

bool holdOpenAlContext() {
    SharedDevice& d = shared();
    if (d.context == nullptr && d.opening.valid()) d.context = d.opening.get();
    if (d.context == nullptr) {
        quietOpenAl();
        d.context = openContext();
        if (d.context == nullptr) return false;
    }
    ++d.holds;
    return true;
}

void releaseOpenAlContext() {
    SharedDevice& d = shared();
    if (d.context == nullptr || --d.holds > 0) return;
    closeContext(d.context);
    d.context = nullptr;
    d.holds = 0;
}
