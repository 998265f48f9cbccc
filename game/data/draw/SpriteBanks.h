#pragma once

#include "engine/graphics/Seb.h"
#include "game/data/EngineHooks.h"

#include <array>
#include <vector>

class FormBase;
class FormManager;
class Graphics;
class ResourceManager;

// What the drawing of the game state asks of the engine's sprite banks and
// form stack, in one place. The engine's answers to the game state's hooks
// (EngineHooks::getSebFrameCount and evaluateSeb) are these too.

// The bank of the pack; null when the pack or the bank is missing.
Seb* spriteBank(ResourceManager* pack, int bank);
// Frames of the bank; -1 when the pack or the bank is missing.
int spriteFrameCount(ResourceManager* pack, int bank);
// The frame counter stands at in the bank: counter modulo its frames; -1
// when the pack or the bank is missing or has no frames.
int spriteFrameAt(ResourceManager* pack, int bank, long long counter);
// The bank's current frame; -1 when the pack or the bank is missing.
int spriteCurrentFrame(ResourceManager* pack, int bank);
// Every track of one frame of the bank, in track order; empty when the pack
// or the bank is missing.
std::vector<SebTrackState> spriteTrackStates(ResourceManager* pack, int bank, int frame);
// The frame's bounding box (x, y, w, h) into bounds; false when the pack, the
// bank or the frame is missing.
bool spriteFrameBounds(ResourceManager* pack, int bank, int frame, std::array<int, 4>& bounds);
// Draws frame of the bank with the pack's images; a missing bank or a frame
// outside the bank draws nothing. Track -1 draws every track.
void drawSpriteFrame(Graphics* g, ResourceManager* pack, int bank, int frame, int x, int y, int track = -1);
// The same for a bank at hand.
void drawSpriteFrame(Graphics* g, Seb* bank, Ary<Image>* images, int frame, int x, int y, int track = -1);

// The game's form stack; null before the game's hooks are installed.
FormManager* gameFormManager();
// Whether form is the top form of the game's form stack.
bool isTopForm(FormBase* form);
// Frames the game's form stack has ended; 0 without one.
long long gameFrameCounter();
