/*
 * Converts between RGBA pictures and PNG data, in files or in memory, through libpng. The file
 * functions, encodePng and decodeInto use its simplified png_image interface. decodePngBottomUp
 * first tries decodeDirect, which drives the low-level reader, and turns to decodeInto only when
 * the picture is not of the direct kind. readPngSize calls no libpng function and looks at the
 * first 24 bytes alone. Nothing is kept between calls.
 */
#include "platform/Png.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace platform {

bool writePng(const std::string& path, const RgbaImage& image, std::string& error) {
    // libpng will read width * height * 4 bytes from the buffer, so its size must match exactly: a
    // 10x10 picture needs 400. The cast makes the product a size_t before it can overflow an int.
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
    // The row stride of 0 tells libpng that the rows lie next to each other without padding.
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
    // Setting the format between the two read calls makes libpng convert whatever the file holds
    // to four 8-bit channels, which is the layout the buffer below is sized for.
    png.format = PNG_FORMAT_RGBA;
    RgbaImage result(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, result.pixels.data(), 0, nullptr)) {
        error = "cannot read " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    // The caller's image is replaced only here, so a failed read leaves it as it was.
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
    // This must come before allocate, which takes memory for the size it is given.
    if (png.width == 0 || png.height == 0 || png.width > kMaxPngSide || png.height > kMaxPngSide) {
        error = "cannot decode the picture: " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                " is outside 1.." + std::to_string(kMaxPngSide);
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    uint8_t* pixels = allocate(static_cast<int>(png.width), static_cast<int>(png.height));
    // With a negative stride libpng still takes the lowest address of the buffer and puts the top
    // row last. A picture 100 wide gives 400 or -400; the side limit keeps the product far inside
    // the type's range.
    const png_int_32 stride = static_cast<png_int_32>(png.width * 4) * (bottomUp ? -1 : 1);
    if (!png_image_finish_read(&png, nullptr, pixels, stride, nullptr)) {
        error = std::string("cannot decode the picture: ") + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

// 8-bit RGBA pictures without interlacing, in sRGB or without a gamma (the simplified reader
// takes them as sRGB) and without a colour profile, need no conversion at all: libpng's low-level
// reader hands their rows straight into place, and may be told to skip its checksums. The two
// steps run in functions of their own, each with its jump point and no C++ object to unwind.
struct Direct {
    const uint8_t* data;
    size_t size;
    size_t at;
    // Filled by fail, or by decodeDirect for a bad size. A plain array needs no destructor, so a
    // long jump may pass over it.
    char message[128];
};

// libpng calls this whenever it wants n more bytes; `at` moves on by what was handed out.
void readBytes(png_structp png, png_bytep out, size_t n) {
    auto* d = static_cast<Direct*>(png_get_io_ptr(png));
    // `at` never passes `size`, so the subtraction cannot wrap, as a sum of at and n could.
    // png_error does not return: it ends in fail, so the copy below is not reached.
    if (n > d->size - d->at) png_error(png, "the picture ends early");
    std::memcpy(out, d->data + d->at, n);
    d->at += n;
}

// libpng's error handler must not return to it. The text is copied, cut to 127 characters if
// longer, and the jump lands in whichever of readHeader or readRows set its jump point last.
void fail(png_structp png, png_const_charp message) {
    auto* d = static_cast<Direct*>(png_get_error_ptr(png));
    std::snprintf(d->message, sizeof d->message, "%s", message);
    png_longjmp(png, 1);
}

// Having a handler at all keeps libpng from printing warnings to stderr.
void ignoreWarning(png_structp, png_const_charp) {}

// 1: read, direct; 0: another kind of picture; -1: damaged (message set).
int readHeader(png_structp png, png_infop info, bool skipChecksums, png_uint_32& w, png_uint_32& h) {
    // setjmp gives 0 when called directly and 1 when fail jumps back here, so any libpng error
    // below comes out as -1.
    if (setjmp(png_jmpbuf(png))) return -1;
    if (skipChecksums) {
        // The first action is for critical chunks, the second for ancillary ones. It has to be set
        // before png_read_info reads the first chunk.
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    }
    png_read_info(png, info);
    w = png_get_image_width(png, info);
    h = png_get_image_height(png, info);
    // An sRGB chunk reports sRGB's gamma; only another gamma would be converted.
    constexpr png_fixed_point kSrgbGamma = 45455;
    // Starts as sRGB's value because the getter leaves it alone when the picture states no gamma;
    // such a picture then still counts as plain.
    png_fixed_point gamma = kSrgbGamma;
    png_get_gAMA_fixed(png, info, &gamma);
    const bool plain = png_get_bit_depth(png, info) == 8 &&
                       png_get_color_type(png, info) == PNG_COLOR_TYPE_RGBA &&
                       png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
                       png_get_valid(png, info, PNG_INFO_iCCP) == 0 && gamma == kSrgbGamma;
    return plain ? 1 : 0;
}

bool readRows(png_structp png, png_infop info, png_bytepp rows) {
    // A new jump point is needed, since the one set in readHeader died when that function
    // returned.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads on to the end chunk, so damage behind the pixel data also fails the decode, even
    // though the rows are already filled.
    png_read_end(png, info);
    return true;
}

// 1 decoded, 0 not a direct picture (nothing written), -1 damaged.
int decodeDirect(const uint8_t* data, size_t size, bool skipChecksums, std::vector<uint8_t>& pixels,
                 int& width, int& height, std::string& error) {
    // Bytes without a PNG signature count as "not direct", which leaves the error text to
    // decodeInto.
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) return 0;
    // Reading starts at 0, because png_sig_cmp consumed nothing and libpng expects to read the
    // signature itself.
    Direct d{data, size, 0, {0}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, fail, ignoreWarning);
    if (png == nullptr) return 0;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return 0;
    }
    png_set_read_fn(png, &d, readBytes);
    png_uint_32 w = 0, h = 0;
    const int kind = readHeader(png, info, skipChecksums, w, h);
    int result = kind;
    if (kind == 1 && (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide)) {
        std::snprintf(d.message, sizeof d.message, "%ux%u is outside 1..%d", static_cast<unsigned>(w),
                      static_cast<unsigned>(h), kMaxPngSide);
        result = -1;
    } else if (kind == 1) {
        pixels.resize(static_cast<size_t>(w) * h * 4);
        std::vector<png_bytep> rows(h);
        // Row y of the picture goes to place h - 1 - y in memory. With w = 2 and h = 3, row 0
        // starts at byte 16 and row 2 at byte 0.
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = pixels.data() + static_cast<size_t>(h - 1 - y) * w * 4;
        if (readRows(png, info, rows.data())) {
            // Set only after a full read; on damage the caller's width and height stay unchanged,
            // though `pixels` may already be resized and partly filled.
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        } else {
            result = -1;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    // The message is still there after the destroy call, since it lives in this function's own
    // Direct.
    if (result == -1) error = std::string("cannot decode the picture: ") + d.message;
    return result;
}

} // namespace

bool decodePng(const uint8_t* data, size_t size, RgbaImage& image, std::string& error) {
    RgbaImage result;
    const bool ok = decodeInto(
        data, size, false,
        [&result](int w, int h) {
            // The pointer handed back stays good until decodeInto is done, as `result` is not
            // touched again before the move.
            result = RgbaImage(w, h);
            return result.pixels.data();
        },
        error);
    if (ok) image = std::move(result);
    return ok;
}

bool decodePngBottomUp(const uint8_t* data, size_t size, std::vector<uint8_t>& pixels, int& width,
                       int& height, std::string& error, bool skipChecksums) {
    const int direct = decodeDirect(data, size, skipChecksums, pixels, width, height, error);
    // A damaged picture ends here with its error set; only 0 goes on to the general decoder.
    // skipChecksums stops here too, as decodeInto has no such switch.
    if (direct != 0) return direct == 1;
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
    // Numbers in PNG are big-endian: the bytes 00 00 02 80 give 640. Width sits at 16, after 8
    // bytes of signature, 4 of length and 4 of chunk type.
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
    // With no buffer libpng only counts, and leaves the number of bytes needed in `size`; the
    // second call then writes them.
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
    // The second call sets `size` to what it really wrote, so the vector ends with the PNG's last
    // byte.
    bytes.resize(size);
    return true;
}

} // namespace platform
