#include "platform/Png.h"

#include <png.h>

#include <cstring>

namespace platform {

bool writePng(const std::string& path, const RgbaImage& image, std::string& error) {
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "cannot write " + path + ": the picture is empty";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        error = "cannot write " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

bool readPng(const std::string& path, RgbaImage& image, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = "cannot read " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    RgbaImage result(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, result.pixels.data(), 0, nullptr)) {
        error = "cannot read " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    image = std::move(result);
    return true;
}

namespace {

// Decodes into rows of width * 4 bytes `stride` apart (negative: the last row first in memory).
template <class Allocate>
bool decodeInto(const uint8_t* data, size_t size, bool bottomUp, Allocate allocate, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (data == nullptr || size == 0 || !png_image_begin_read_from_memory(&png, data, size)) {
        error = std::string("cannot decode the picture: ") + (data && size ? png.message : "no bytes");
        png_image_free(&png);
        return false;
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxPngSide || png.height > kMaxPngSide) {
        error = "cannot decode the picture: " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                " is outside 1.." + std::to_string(kMaxPngSide);
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    uint8_t* pixels = allocate(static_cast<int>(png.width), static_cast<int>(png.height));
    const png_int_32 stride = static_cast<png_int_32>(png.width * 4) * (bottomUp ? -1 : 1);
    if (!png_image_finish_read(&png, nullptr, pixels, stride, nullptr)) {
        error = std::string("cannot decode the picture: ") + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

} // namespace

bool decodePng(const uint8_t* data, size_t size, RgbaImage& image, std::string& error) {
    RgbaImage result;
    const bool ok = decodeInto(
        data, size, false,
        [&result](int w, int h) {
            result = RgbaImage(w, h);
            return result.pixels.data();
        },
        error);
    if (ok) image = std::move(result);
    return ok;
}

bool decodePngBottomUp(const uint8_t* data, size_t size, std::vector<uint8_t>& pixels, int& width,
                       int& height, std::string& error) {
    int w = 0, h = 0;
    const bool ok = decodeInto(
        data, size, true,
        [&](int pw, int ph) {
            w = pw, h = ph;
            pixels.resize(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4);
            return pixels.data();
        },
        error);
    if (!ok) return false;
    width = w;
    height = h;
    return true;
}

bool readPngSize(const uint8_t* data, size_t size, int& width, int& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature, then the first chunk: length 13, "IHDR", width, height.
    if (data == nullptr || size < 24 || std::memcmp(data, kSignature, 8) != 0 ||
        std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [data](size_t at) {
        return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 |
               data[at + 3];
    };
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool encodePng(const RgbaImage& image, std::vector<uint8_t>& bytes, std::string& error) {
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "cannot encode the picture: it is empty";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) {
        error = std::string("cannot encode the picture: ") + png.message;
        png_image_free(&png);
        return false;
    }
    bytes.resize(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
        error = std::string("cannot encode the picture: ") + png.message;
        png_image_free(&png);
        return false;
    }
    bytes.resize(size);
    return true;
}

} // namespace platform
