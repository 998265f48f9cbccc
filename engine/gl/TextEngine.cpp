/*
 * Keeps the engine choice in one process-wide pointer, read afresh at each call.
 */
#include "engine/gl/TextEngine.h"

namespace {

TextEngine* installed = nullptr;

} // namespace

TextEngine& textEngine() {
    return installed != nullptr ? *installed : freeTypeTextEngine();
}

void setTextEngine(TextEngine* engine) {
    installed = engine;
}
