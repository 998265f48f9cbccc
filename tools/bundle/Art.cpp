/*
 * Draws SVG texts into straight RGBA pictures, makes the team-coloured versions of a template and
 * compresses pictures to PNG. Colours go into the text by replacement before drawing; where that
 * gives the same pixels, one drawing in marker shades is recoloured instead. Results are kept in
 * function-local static maps keyed by the full text or pixels, which grow until the process ends
 * and have no lock, so calls must come from one thread at a time. Errors from librsvg and the PNG
 * encoder become a SourceError that names the source file.
 */
#include "tools/bundle/Art.h"

#include "platform/Png.h"
#include "tools/bundle/Source.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

// The position in the list is the colour number, and BundleBuilder's loops over it run to a
// literal 10, so a row added here needs those changed too. Shades must keep the form "#rrggbb",
// which rgbOf parses.
const std::vector<TeamColour>& teamColours() {
    static const std::vector<TeamColour> colours = {
        {"R", "#d42a24", "#8c1612"},  {"B", "#2a5ad4", "#15307c"},  {"G", "#26a448", "#136026"},
        {"K", "#34343a", "#121216"},  {"Y", "#f2d227", "#a48a10"},  {"P", "#f27ab6", "#b04684"},
        {"WR", "#d42a24", "#f4f4f4"}, {"WB", "#2a5ad4", "#f4f4f4"}, {"C", "#64caf2", "#2a92c2"},
        {"N", "#1e2c64", "#0c1636"},
    };
    return colours;
}

// The order of the two replacements does not matter, since "{{team2}}" does not contain
// "{{team}}". Colour 6 puts in "#d42a24" and "#f4f4f4"; a number outside the list, negative ones
// included, makes at() throw std::out_of_range.
std::string paintTemplate(const std::string& svg, int colour) {
    const TeamColour& c = teamColours().at(static_cast<size_t>(colour));
    return replaceAll(replaceAll(svg, "{{team}}", c.primary), "{{team2}}", c.secondary);
}

platform::RgbaImage renderSvg(const std::string& svg, const std::string& file) {
    static std::unordered_map<std::string, platform::RgbaImage> drawn;
    if (const auto it = drawn.find(svg); it != drawn.end()) {
        return it->second;
    }
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, void (*)(gpointer)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error),
        g_object_unref);
    if (!handle) {
        const std::string why = error != nullptr ? error->message : "unreadable";
        if (error != nullptr) {
            g_error_free(error);
        }
        throw SourceError(file, 0, "the SVG cannot be read: " + why);
    }
    // Physical units need a resolution: at 96 dpi a width of 1in is 96 pixels.
    rsvg_handle_set_dpi(handle.get(), 96.0);
    gdouble w = 0;
    gdouble h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h) || w < 1 || h < 1) {
        throw SourceError(file, 0, "the SVG needs a width and a height in pixels");
    }
    // The viewport takes the rounded size, so a document 20.5 wide is fitted to 21 whole pixels.
    const int width = static_cast<int>(std::lround(w));
    const int height = static_cast<int>(std::lround(h));
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(surface.get()), cairo_destroy);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        const std::string why = error != nullptr ? error->message : "unknown";
        if (error != nullptr) {
            g_error_free(error);
        }
        throw SourceError(file, 0, "the SVG cannot be drawn: " + why);
    }
    // Drawing may still be pending, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    platform::RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Cairo keeps premultiplied ARGB in native words.
            const uint32_t p = row[x];
            const unsigned a = p >> 24;
            uint8_t* out = image.pixel(x, y);
            // Undoes the premultiplication with rounding: alpha 128 and a stored 64 give (64 * 255
            // + 64) / 128 = 128. Alpha 0 has no colour to recover and would divide by zero, so it
            // gives 0.
            auto straight = [a](unsigned c) { return a == 0 ? 0u : (c * 255 + a / 2) / a; };
            out[0] = static_cast<uint8_t>(straight((p >> 16) & 0xFF));
            out[1] = static_cast<uint8_t>(straight((p >> 8) & 0xFF));
            out[2] = static_cast<uint8_t>(straight(p & 0xFF));
            out[3] = static_cast<uint8_t>(a);
        }
    }
    drawn.emplace(svg, image);
    return image;
}

namespace {

// The RGB of "#rrggbb".
uint32_t rgbOf(const char* hex) {
    return static_cast<uint32_t>(std::stoul(std::string(hex + 1), nullptr, 16));
}

// A picture of the marker shades in the shades of colour.
platform::RgbaImage recoloured(platform::RgbaImage image, uint32_t marker, uint32_t marker2, int colour) {
    const TeamColour& c = teamColours().at(static_cast<size_t>(colour));
    const uint32_t to[2] = {rgbOf(c.primary), rgbOf(c.secondary)};
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        uint8_t* p = &image.pixels[i];
        const uint32_t rgb = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        const int k = rgb == marker ? 0 : rgb == marker2 ? 1 : -1;
        // Alpha is kept and only exact matches change. A pixel that blending or rounding has moved
        // off the marker keeps its marker tint, which is what the comparison in drawTeamColours
        // looks for.
        if (k >= 0 && p[3] != 0) {
            p[0] = static_cast<uint8_t>(to[k] >> 16);
            p[1] = static_cast<uint8_t>(to[k] >> 8);
            p[2] = static_cast<uint8_t>(to[k]);
        }
    }
    return image;
}

} // namespace

namespace {

std::vector<platform::RgbaImage> drawTeamColours(const std::string& svg, const std::string& file) {
    const size_t colours = teamColours().size();
    if (svg.find("{{team") == std::string::npos) {
        return std::vector<platform::RgbaImage>(colours, renderSvg(svg, file));
    }
    const char* markers[2] = {"#fe01fd", "#fd02fe"};
    std::vector<platform::RgbaImage> out;
    // A template that itself uses a marker shade would have its own pixels recoloured, so it goes
    // straight to the drawing of each colour.
    if (svg.find(markers[0]) == std::string::npos && svg.find(markers[1]) == std::string::npos) {
        const platform::RgbaImage marked =
            renderSvg(replaceAll(replaceAll(svg, "{{team}}", markers[0]), "{{team2}}", markers[1]), file);
        const uint32_t m0 = rgbOf(markers[0]);
        const uint32_t m1 = rgbOf(markers[1]);
        // Only colour 0 is compared; a match is taken to hold for the other nine, at the cost of
        // two drawings instead of ten.
        if (recoloured(marked, m0, m1, 0).pixels == renderSvg(paintTemplate(svg, 0), file).pixels) {
            for (size_t c = 0; c < colours; ++c) {
                out.push_back(recoloured(marked, m0, m1, static_cast<int>(c)));
            }
            return out;
        }
    }
    for (size_t c = 0; c < colours; ++c) {
        out.push_back(renderSvg(paintTemplate(svg, static_cast<int>(c)), file));
    }
    return out;
}

} // namespace

std::vector<platform::RgbaImage> renderTeamColours(const std::string& svg, const std::string& file) {
    static std::unordered_map<std::string, std::vector<platform::RgbaImage>> drawn;
    if (const auto it = drawn.find(svg); it != drawn.end()) {
        return it->second;
    }
    return drawn.emplace(svg, drawTeamColours(svg, file)).first->second;
}

std::vector<char> pngBytes(const platform::RgbaImage& image, const std::string& file) {
    // By the size and the pixels.
    static std::unordered_map<std::string, std::vector<char>> encoded;
    // The size must be in the key, since a 2x8 and a 4x4 picture can hold the same 64 bytes.
    std::string key = std::to_string(image.width) + "x" + std::to_string(image.height) + ":";
    key.append(reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size());
    if (const auto it = encoded.find(key); it != encoded.end()) {
        return it->second;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!platform::encodePng(image, bytes, error)) {
        throw SourceError(file, 0, error);
    }
    return encoded.emplace(std::move(key), std::vector<char>(bytes.begin(), bytes.end())).first->second;
}
