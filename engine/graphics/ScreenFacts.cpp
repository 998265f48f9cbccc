/*
 * Holds the program's one set of screen facts and its background colour source; a setter replaces
 * the whole value, and later reads see it.
 */
#include "engine/graphics/ScreenFacts.h"

#include <algorithm>
#include <utility>

namespace {

// Built on the first call, so it also works during another file's static initialisation.
ScreenFacts& facts() {
    static ScreenFacts value;
    return value;
}

std::function<int()>& backgroundSource() {
    static std::function<int()> source;
    return source;
}

} // namespace

const ScreenFacts& getScreenFacts() {
    return facts();
}

void setScreenFacts(const ScreenFacts& value) {
    facts() = value;
}

float displayScaleFor(int width, int height) {
    return static_cast<float>(std::min(width, height)) * 100.0f / 240.0f + 0.00001f;
}

void setBackgroundColorSource(std::function<int()> source) {
    backgroundSource() = std::move(source);
}

int getBackgroundColorFromHost() {
    const std::function<int()>& source = backgroundSource();
    return source ? source() : 0;
}
