#pragma once

#include <vector>

#include "core/String.h"

class Graphics;

// What a stand-in screen shows until its real painting exists: the view in
// one colour and, in the middle of the design area, a plain box with one
// line of text per entry of lines (the first is its name). The design
// area's origin is left set on g for the caller's buttons.
void paintStandIn(Graphics* g, int backgroundRgb, const std::vector<String>& lines);

// The origin of the 240 x 240 design area centred in the view of g.
void setDesignOrigin(Graphics* g);
