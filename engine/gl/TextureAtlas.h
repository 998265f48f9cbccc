#pragma once

#include <cstdint>
#include <vector>

// Shared GL textures ("pages") that hold many pictures side by side. Draws of pictures on one
// page need no change of GL texture between them; the software renderer stores a copy of its
// whole state (tens of kilobytes) for every such change in a frame, and a race frame's ground
// chips, cars and figures would otherwise change texture a hundred times.
//
// Each picture lies inside a border of one texel that repeats its edge texels, so that a
// filtered draw reads at its edges what a clamped texture of its own would give; a picture as
// wide as a page needs no border at its sides, where the page's own clamping gives the same.
// Pictures are put on shelves (rows of equal height) from the bottom of a page up. GL holds
// the whole of a texture in memory, its unused rows too, so the pages are small; a page goes
// when its last picture goes.
//
// A picture taller than half a page (a strip of a course's surroundings, a sheet of poses)
// goes on a shelf of its own that the page of the picture put last grows by: pictures put
// one after another are mostly drawn together (a course's chips, then its surroundings).
// A page grows into a new GL texture; the old one goes once the frame is drawn
// (dropRetired), since draws already batched may still name it. It shrinks back once its
// tall shelves are empty.
class TextureAtlas {
  public:
    static constexpr int kPageWidth = 256;
    static constexpr int kPageHeight = 512;
    // The tallest picture a page takes, and the most a page grows to.
    static constexpr int kTallestPicture = 1022;
    static constexpr int kTallestPage = 2048;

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
    // Frees the place. A page left empty is deleted at once, or (duringFlush: draws of this
    // flush may still name it) with the frame's end, as an old texture is (dropRetired).
    void remove(const Place& place, bool duringFlush = false);
    unsigned textureOf(const Place& place) const;
    // The rows of the place's page: kPageHeight, or more for a page that grew.
    int pageHeight(const Place& place) const;
    // Deletes the old textures of pages that grew or shrank, and of pages left empty during a
    // flush. The screen's flush calls it, once every batch of the frame has gone to GL.
    void dropRetired();
    // Forgets them unasked: the state cache starts with a context (glStateInit), and names
    // left by another context are not this one's to delete.
    void forgetRetired() { retired.clear(); }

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
        int height = kPageHeight;
        int top = 0; // the first row above the highest shelf
        int pictures = 0;
        std::vector<Shelf> shelves;
    };

    bool placeOn(Page& page, int w, int h, int& x, int& y);
    static bool takeSpan(Shelf& shelf, int w, int& x);
    // A new page's texture, of `height` rows.
    static unsigned newPageTexture(int height);
    // The page's rows below its top in a new texture of `height` rows; the old one is retired.
    void resize(Page& page, int height);

    std::vector<Page> pages; // a deleted page's entry stays, with texture 0, for reuse
    int lastPage = -1;       // where the last picture went
    std::vector<unsigned> retired;
};
