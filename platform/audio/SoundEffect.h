#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

// One sound effect loaded from a bundle file into an OpenAL buffer and source. The effects
// hold the OpenAL device and context (which the music shares) while at least one effect is
// loaded. A file that is missing or cannot be decoded, or a run without a sound device,
// gives a silent effect.
class SoundEffect {
  public:
    class Impl;

    SoundEffect(const std::string& name, const std::string& extension);

    // Plays from the start, also when it is playing already.
    void play();
    void stop();
    bool isPlaying() const;
    void setVolume(float gain);
    // The source's gain (1.0 until set); 0 for a silent effect.
    float getVolume() const;

  private:
    boost::shared_ptr<Impl> impl;
};

// Loaded effects, and whether the effects hold the OpenAL context (they do while that count
// is above 0 and a device could be opened).
int soundEffectCount();
bool hasSoundEffectContext();
// How often a device was opened or tried: once per stretch of loaded effects.
int soundEffectDeviceOpenAttempts();
