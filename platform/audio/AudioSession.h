#pragma once

// The audio session: how the game's sound shares the machine with other applications'
// audio, and the audio steps of launching, suspending, resuming and terminating.
//
// The desktop has no shared session: other audio never counts as playing, unless a
// test sets it through setOtherAudioPlayingForTesting.

enum class AudioSessionCategory {
    None,             // not applied yet
    AmbientSound,     // other audio plays: the game's music stays silent
    SoloAmbientSound, // the game's sound alone
};

// Whether another application's audio plays now.
bool queryOtherAudioPlaying();
void setOtherAudioPlayingForTesting(bool playing);

// Refreshes the other-audio answer of the music and sets the category by it: ambient
// and inactive while other audio plays, solo ambient and active otherwise.
void applyAudioCategory();
AudioSessionCategory getAudioSessionCategory();
bool isAudioSessionActive();

// Launch: a stopped music object, empty effect slots, then the category.
void startAudioAtLaunch();
// Resigning active: effects released, music paused (its name kept).
void suspendAudio();
// Becoming active again, in this order around the other steps of the shell:
//   applyAudioCategory(); ...clear the suspended flag, resume the form stack...;
//   resumeBackGroundMusic(); then the game state re-applies the music volume.
// Termination: effects released, music stopped and deleted.
void terminateAudio();
