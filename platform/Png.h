#pragma once

#include <string>

#include "platform/Image.h"

namespace platform {

// Writes the picture as an 8-bit RGBA PNG with no time stamp, so that the same pixels
// always give the same bytes. On failure returns false and says why in `error`.
bool writePng(const std::string& path, const RgbaImage& image, std::string& error);

// Reads any PNG into 8-bit RGBA.
bool readPng(const std::string& path, RgbaImage& image, std::string& error);

} // namespace platform
