#pragma once

#include "core/String.h"

class Graphics;

// The frames of the game's windows, in design-area units relative to the
// origin of g. Their pictures come from the common pack of the game state
// (bank 2 the frame corners, bank 6 the title bar); without it the plain
// rectangles are drawn.

// A width x height window centred on the 240 x 240 design area and moved
// down by yOffset: dark outline, light body, a 17-row title bar and the
// localised title centred on titleCentreX in a font made smaller until it
// fits 80 % of the width.
void drawTitledWindow(Graphics* g, int width, int height, int yOffset, const String& title, int titleCentreX);
// The inner frame box from (x1, y1) to (x2, y2) with the corners of style
// corner (frames corner to corner + 3 of bank 2).
void drawWindowFrame(Graphics* g, int x1, int y1, int x2, int y2, int corner = 0);
