#include "platform/audio/OpenAlDevice.h"

#include <AL/alc.h>
#include <AL/efx.h>

#include <cstdlib>

#include "platform/audio/AlsaMessages.h"

namespace {

struct SharedDevice {
    ALCcontext* context = nullptr;
    int holds = 0;
};

SharedDevice& shared() {
    static SharedDevice device;
    return device;
}

} // namespace

bool holdOpenAlContext() {
    SharedDevice& d = shared();
    if (d.context != nullptr) {
        ++d.holds;
        return true;
    }
    quietAlsaMessages();
    // OpenAL Soft's own error lines (a driver it could not open, say) stay out of the
    // console: the game says once that it plays silently. A level the user set is kept.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) return false;
    // Effects and music play straight, through no effect slot: without auxiliary sends each of
    // the context's 256 voices leaves out its send state, 0.8 MB of the context's 8.5 MB.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    d.context = context;
    d.holds = 1;
    return true;
}

void releaseOpenAlContext() {
    SharedDevice& d = shared();
    if (d.context == nullptr || --d.holds > 0) return;
    alcMakeContextCurrent(nullptr);
    ALCdevice* device = alcGetContextsDevice(d.context);
    alcDestroyContext(d.context);
    d.context = nullptr;
    d.holds = 0;
    alcCloseDevice(device);
}
