#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <vector>

class InputStream;
class OutputStream;

// A script that has paused and goes on later: which script (its script id),
// the step it resumes at, how long it waits and the values and parameters it
// was running with. A wait step parks one in AppData::delayEvents; a window
// opened by a script keeps one as its continuation.
class DelayEvent : public virtual Object {
public:
    int scriptId = -1;
    int resumeStep = 0;
    // Room steps still to wait.
    int delay = 0;
    // The hour of the day (0 to 23) at which the wait starts counting; -1
    // counts at once.
    int option = -1;
    // Game-record int32 8 when the event was made.
    int stamp = -1;
    String text;
    std::vector<int> params;

    DelayEvent() = default;
    DelayEvent(int scriptId, int resumeStep, int delay, int option, int stamp, const String& text,
        const std::vector<int>* params);

    // Five int32, the text (int32 byte length and bytes), the parameter count
    // and the parameters, big-endian.
    void save(OutputStream* out);
    // The same order; a parameter count beyond what the stream holds raises
    // before anything is allocated.
    void load(InputStream* in);
};
