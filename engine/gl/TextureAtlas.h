#pragma once

#include <cstdint>
#include <vector>

// Shared GL textures ("pages") that hold many pictures side by side. Draws of pictures on one
// page need no change of GL texture between them; the software renderer stores a copy of its
// whole state (tens of kilobytes) for every such change in a frame, and a race frame's ground
// chips, cars and figures would otherwise change texture a hundred times.
//
// Each picture lies inside a border of one texel that repeats its edge texels, so that a
// filtered draw reads at its edges what a clamped texture of its own would give. Pictures are
// put on shelves (rows of equal height) from the bottom of a page up. GL holds the whole of a
// texture in memory, its unused rows too, so the pages are small; a page goes when its last
// picture goes.
class TextureAtlas {
  public:
    static constexpr int kPageWidth = 256;
    static constexpr int kPageHeight = 512;

    // A picture's place: the GL texture of its page and its first texel there.
    struct Place {
        int page = -1;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };

    static TextureAtlas& instance();

    // Whether a w x h picture goes on a page (with its border, on one shelf of a page).
    static bool fits(int w, int h);
    // Puts the picture (w x h RGBA, rows in GL's order) on a page; false when it does not fit.
    // The GL texture binding is left as it was.
    bool put(const uint8_t* pixels, int w, int h, Place& out);
    // Frees the place; a page left empty is deleted, unless draws of this flush may still use
    // it (keepEmptyPage: it waits, empty, for the next picture).
    void remove(const Place& place, bool keepEmptyPage = false);
    unsigned textureOf(const Place& place) const;

    // What is in use, for the tests.
    int pageCount() const;
    int pictureCount() const;

  private:
    struct Shelf {
        int y = 0;
        int height = 0;
        // Free spans {x, width} along the shelf, in order.
        std::vector<std::pair<int, int>> free;
    };
    struct Page {
        unsigned texture = 0;
        int top = 0; // the first row above the highest shelf
        int pictures = 0;
        std::vector<Shelf> shelves;
    };

    bool placeOn(Page& page, int w, int h, int& x, int& y);
    static bool takeSpan(Shelf& shelf, int w, int& x);

    std::vector<Page> pages; // a deleted page's entry stays, with texture 0, for reuse
};
