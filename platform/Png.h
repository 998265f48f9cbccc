#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Image.h"

namespace platform {

// Writes the picture as an 8-bit RGBA PNG with no time stamp, so that the same pixels
// always give the same bytes. On failure returns false and says why in `error`.
bool writePng(const std::string& path, const RgbaImage& image, std::string& error);

// Reads any PNG into 8-bit RGBA.
bool readPng(const std::string& path, RgbaImage& image, std::string& error);

// The largest side decodePng accepts: bigger pictures are refused before any pixel memory is
// taken, so a damaged or hostile header cannot ask for gigabytes.
inline constexpr int kMaxPngSide = 8192;

// Decodes PNG bytes held in memory into 8-bit RGBA (straight alpha, rows from the top).
bool decodePng(const uint8_t* data, size_t size, RgbaImage& image, std::string& error);

// The same into the first width * height * 4 bytes of `pixels` (made that size, so that a
// buffer used again keeps its room), the rows from the bottom of the picture up (as GL takes
// them). skipChecksums leaves the chunks' CRCs and the compressed data's Adler-32 unchecked,
// for bytes whose integrity a checksum of their own has already shown.
bool decodePngBottomUp(const uint8_t* data, size_t size, std::vector<uint8_t>& pixels, int& width,
                       int& height, std::string& error, bool skipChecksums = false);

// The size a PNG's header gives (the signature, then the IHDR chunk), without decoding
// anything else; false when the bytes do not start so or the size is outside 1..kMaxPngSide.
bool readPngSize(const uint8_t* data, size_t size, int& width, int& height);

// Encodes the picture as an 8-bit RGBA PNG in memory, with the same bytes writePng writes.
bool encodePng(const RgbaImage& image, std::vector<uint8_t>& bytes, std::string& error);

} // namespace platform
