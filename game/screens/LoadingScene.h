#pragma once

class Graphics;
class ResourceManager;
class String;

// The loading scene of the "load" pack in the 240 x 240 design area, as the
// boot screen and the race day show it: the band (bank 1) sliding with the
// frame counter, the picture (bank 0), the progress bar (progress of total,
// 70 pixels when full; none for a total of 0), the caption in two shades and
// the overlay (bank 2) blinking every eight frames. clipBand keeps the band
// inside the design area. A bank the pack lacks is left out.
void drawLoadingScene(Graphics* g, ResourceManager* pack, int frame, bool clipBand, const String& caption,
                      int progress, int total);
