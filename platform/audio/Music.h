#pragma once

#include <string>

#include "platform/audio/BackGroundMusic.h"

// The game's one piece of background music, played from the bundle file name + ".m4a".
// All of it runs on the main thread.

// Replaces the current music by a stopped one for "bgm_00"; the loop flag becomes 0.
void initBackGroundMusic();
// Remembers name and loop, replaces the current music and starts it (unless another
// application's audio plays).
void playBackGroundMusic(const std::string& name, bool loop);
// Stops the music and forgets its name.
void stopBackGroundMusic();
// Stops the music and keeps its name for resumeBackGroundMusic (resigning active).
void pauseBackGroundMusic();
// Plays the remembered music again from its start when none plays (becoming active).
void resumeBackGroundMusic();
// Stops and deletes the music and closes the music device (termination: OpenAL Soft would
// otherwise say at the exit that a device was left open).
void releaseBackGroundMusic();
// Gain from the level (soundLevelToGain) for the current music.
void setBackGroundMusicVolume(int level);
bool isBackGroundMusicPlaying();
// The cached answer of the other-audio query; false while there is no music object.
bool isOtherAudioPlaying();
// Asks again whether another application's audio plays (only while a music object exists).
void refreshOtherAudioPlaying();

// Feeds the sound device and refills the music's buffers: once per frame from the main
// loop (the frame loop's counterpart of the music queue's callbacks).
void updateBackGroundMusic();

// The current music, null before initBackGroundMusic and after releaseBackGroundMusic.
const BackGroundMusic* getBackGroundMusic();
// The remembered piece and loop flag.
const std::string& getBackGroundMusicName();
int getBackGroundMusicLoop();
