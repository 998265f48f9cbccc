#pragma once

#include "platform/Image.h"

#include <cstdint>
#include <string>
#include <vector>

// The ten team colours by colour number: the code used in picture names and
// the two shades a picture template is painted with.
struct TeamColour {
    const char* code;
    const char* primary;
    const char* secondary;
};
const std::vector<TeamColour>& teamColours();

// An SVG text with "{{team}}" and "{{team2}}" replaced by the shades of
// colour number colour (0..9).
std::string paintTemplate(const std::string& svg, int colour);

// Rasterises an SVG document at its own width and height (librsvg with
// cairo) into straight 8-bit RGBA. Raises a SourceError naming file for a
// document librsvg cannot read or one without a size. Drawing and the PNG
// compression below are most of a build's time: a process that builds more
// than once (the bundle tool's tests) draws each document and compresses each
// picture once, and keeps them.
platform::RgbaImage renderSvg(const std::string& svg, const std::string& file);

// The pictures of an SVG template in the ten team colours, in colour order. A
// template whose team colours land on pixels of their own (not blended with
// another colour) is drawn once in two marker shades and coloured ten times;
// its first colour is also drawn as it is and must give the same pixels,
// else every colour is drawn. A template without team colours is drawn once.
std::vector<platform::RgbaImage> renderTeamColours(const std::string& svg, const std::string& file);

// PNG bytes without time chunks, so that the same pixels give the same bytes.
std::vector<char> pngBytes(const platform::RgbaImage& image, const std::string& file);
