#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Image.h"

namespace platform {

// Writes the picture as an 8-bit RGBA PNG with no time stamp, so that the same pixels
// always give the same bytes. On failure returns false and says why in `error`.
bool writePng(const std::string& path, const RgbaImage& image, std::string& error);

// The same bytes as writePng, into memory.
bool encodePng(const RgbaImage& image, std::vector<uint8_t>& bytes, std::string& error);

// Reads any PNG into 8-bit RGBA.
bool readPng(const std::string& path, RgbaImage& image, std::string& error);

} // namespace platform
