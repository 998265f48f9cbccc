#pragma once

// Fills a rectangle of the screen, given in view points (y down), with an
// opaque colour, straight through GL: the demo forms paint without the
// engine's drawing context.
void fillViewRect(int x, int y, int width, int height, unsigned rgb);
