/*
 * Scales a level linearly and clamps it: 3 gives about 0.6.
 */
#include "platform/audio/Volume.h"

float soundLevelToGain(int level) {
    if (level <= 0) return 0.0f;
    float gain = static_cast<float>(level) * 0.2f;
    return gain > 1.0f ? 1.0f : gain;
}
