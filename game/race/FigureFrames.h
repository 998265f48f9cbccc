#pragma once

class AppData;

// The end of the frame of every figure of the scene (the game state's figure
// list), last to first: Human::finishFrame, then Human::recordPosition for a
// figure that stays; the figures that leave are removed after the walk, in
// the order they were found. The room and the race end their frames so.
void finishFigureFrames(AppData* app);
