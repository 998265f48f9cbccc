/*
 * Plays sound effects out of one static table whose slots start empty. The first play of an id
 * builds its SoundEffect and later plays reuse it, while the volume, stop and query calls pass
 * over an empty slot. A volume set before the first play therefore has no effect. Releasing
 * destroys the objects, so a pointer taken from getSoundEffect must not be kept across it.
 */
#include "platform/audio/SoundEffects.h"

#include <array>
#include <memory>

#include "platform/audio/Volume.h"

namespace {

std::array<std::unique_ptr<SoundEffect>, kSoundEffectSlots>& soundEffects() {
    static std::array<std::unique_ptr<SoundEffect>, kSoundEffectSlots> slots;
    return slots;
}

SoundEffect* slot(int id) {
    if (id < 0 || id >= kSoundEffectSlots) return nullptr;
    return soundEffects()[static_cast<std::size_t>(id)].get();
}

} // namespace

void clearSoundEffects() {
    // Nothing is loaded when this runs; should something be, it is unloaded rather than
    // lost with the device held open.
    releaseAllSoundEffects();
}

void playSoundEffect(int id, const std::string& name, bool /*flag*/) {
    // The range check comes before the cast, since -1 as a size_t would be a huge index.
    if (id < 0 || id >= kSoundEffectSlots) return;
    auto& effect = soundEffects()[static_cast<std::size_t>(id)];
    if (!effect) effect = std::make_unique<SoundEffect>(name, "wav");
    effect->play();
}

void setSoundEffectVolume(int id, int level) {
    if (SoundEffect* effect = slot(id)) effect->setVolume(soundLevelToGain(level));
}

bool isSoundEffectPlaying(int id) {
    SoundEffect* effect = slot(id);
    return effect != nullptr && effect->isPlaying();
}

void stopAllSoundEffects() {
    for (auto& effect : soundEffects()) {
        if (effect) effect->stop();
    }
}

void releaseAllSoundEffects() {
    for (auto& effect : soundEffects()) {
        if (effect) {
            effect->stop();
            effect.reset();
        }
    }
}

const SoundEffect* getSoundEffect(int id) {
    return slot(id);
}
