#pragma once

#include <string>

#include "platform/audio/SoundEffect.h"

// The game's sound effects by slot number, 0 to 239; each slot holds the effect loaded
// on its first play (name + ".wav") until the effects are released. Ids outside the
// table are ignored (and never playing). Main thread only.

constexpr int kSoundEffectSlots = 240;

// Forgets every slot (at launch and in the first frame, when nothing is loaded).
void clearSoundEffects();
// Loads the slot on its first use, then plays it from its start. A later play of a
// loaded slot plays what it holds, whatever name is passed. `flag` has no effect.
void playSoundEffect(int id, const std::string& name, bool flag);
// Gain from the level (soundLevelToGain) for a loaded slot.
void setSoundEffectVolume(int id, int level);
bool isSoundEffectPlaying(int id);
// Stops every loaded slot; they stay loaded.
void stopAllSoundEffects();
// Stops and unloads every slot; the last one closes the OpenAL device.
void releaseAllSoundEffects();

// The effect of a slot, null when it is empty or outside the table.
const SoundEffect* getSoundEffect(int id);
