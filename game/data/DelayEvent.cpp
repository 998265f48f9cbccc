/*
 * Captures a paused script's position and values, and moves them to and from a save stream. Both
 * directions list the five integers in the same order, which must stay matched.
 */
#include "game/data/DelayEvent.h"

#include "game/data/SaveBlock.h"

DelayEvent::DelayEvent(int scriptId, int resumeStep, int delay, int option, int stamp, const String& text,
    const std::vector<int>* params)
    : scriptId(scriptId)
    , resumeStep(resumeStep)
    , delay(delay)
    , option(option)
    , stamp(stamp)
    , text(text.text)
{
    // A null pointer leaves the parameter list empty; otherwise the event keeps its own copy,
    // independent of the caller's vector.
    if (params != nullptr) {
        this->params = *params;
    }
}

void DelayEvent::save(OutputStream* out)
{
    for (int v : {scriptId, resumeStep, delay, option, stamp}) {
        writeInt(out, v);
    }
    writeString(out, text);
    writeInt(out, static_cast<int>(params.size()));
    for (int v : params) {
        writeInt(out, v);
    }
}

void DelayEvent::load(InputStream* in)
{
    for (int* v : {&scriptId, &resumeStep, &delay, &option, &stamp}) {
        *v = saveblock::readInt32(in);
    }
    text = readString(in);
    const int n = saveblock::readInt32(in);
    checkAvailable(in, n, 4);
    params.assign(static_cast<size_t>(n), 0);
    for (int& v : params) {
        v = saveblock::readInt32(in);
    }
}
