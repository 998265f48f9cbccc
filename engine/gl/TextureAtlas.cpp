#include "engine/gl/TextureAtlas.h"

#include "engine/gl/GLState.h"
#include "platform/GL.h"

#include <algorithm>

namespace {

// A picture's rows with its border.
int bordered(int n) {
    return n + 2;
}

// The border at each side of a picture w wide: none for one as wide as a page.
int sideBorder(int w) {
    return w == TextureAtlas::kPageWidth ? 0 : 1;
}

// A picture's columns with its border.
int spanOf(int w) {
    return w + 2 * sideBorder(w);
}

// Shelves are an even number of rows high (two rows of a page fill one memory page) and
// take pictures up to a quarter less high than themselves.
int shelfHeightFor(int h) {
    return (bordered(h) + 1) / 2 * 2;
}

bool shelfTakes(int shelfHeight, int h) {
    const int need = bordered(h);
    return shelfHeight >= need && shelfHeight <= need + need / 4 + 2;
}

// A picture that needs a shelf of more than half a page.
bool tall(int h) {
    return shelfHeightFor(h) > TextureAtlas::kPageHeight / 2;
}

} // namespace

TextureAtlas& TextureAtlas::instance() {
    static TextureAtlas atlas;
    return atlas;
}

bool TextureAtlas::fits(int w, int h) {
    return w > 0 && h > 0 && spanOf(w) <= kPageWidth && h <= kTallestPicture;
}

bool TextureAtlas::takeSpan(Shelf& shelf, int w, int& x) {
    for (size_t i = 0; i < shelf.free.size(); ++i) {
        auto& [at, width] = shelf.free[i];
        if (width < w) continue;
        x = at;
        at += w;
        width -= w;
        if (width == 0) shelf.free.erase(shelf.free.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

bool TextureAtlas::placeOn(Page& page, int w, int h, int& x, int& y) {
    // The lowest shelf that takes the picture, else a new shelf on top.
    for (Shelf& shelf : page.shelves) {
        if (!shelfTakes(shelf.height, h)) continue;
        if (takeSpan(shelf, spanOf(w), x)) {
            y = shelf.y;
            return true;
        }
    }
    const int height = shelfHeightFor(h);
    if (page.top + height > page.height) return false;
    Shelf shelf;
    shelf.y = page.top;
    shelf.height = height;
    shelf.free.emplace_back(0, kPageWidth);
    page.top += height;
    page.shelves.push_back(shelf);
    y = shelf.y;
    return takeSpan(page.shelves.back(), spanOf(w), x);
}

unsigned TextureAtlas::newPageTexture(int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPageWidth, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glSetTextureParameters(GL_LINEAR);
    return texture;
}

void TextureAtlas::resize(Page& page, int height) {
    const GLuint previous = glBoundTexture();
    const GLuint texture = newPageTexture(height);
    const int rows = std::min(page.top, height);
    if (rows > 0) glCopyFromTexture(page.texture, 0, 0, kPageWidth, rows, false);
    glBindTexture(GL_TEXTURE_2D, previous);
    retired.push_back(page.texture);
    page.texture = texture;
    page.height = height;
}

void TextureAtlas::dropRetired() {
    for (const unsigned texture : retired) {
        glStateTextureDeleted(texture);
        glDeleteTextures(1, &texture);
    }
    retired.clear();
}

bool TextureAtlas::put(const uint8_t* pixels, int w, int h, Place& out) {
    if (pixels == nullptr || !fits(w, h)) return false;
    int index = -1, x = 0, y = 0;
    for (size_t i = 0; i < pages.size() && index < 0; ++i)
        if (pages[i].texture != 0 && placeOn(pages[i], w, h, x, y)) index = static_cast<int>(i);
    const GLuint previous = glBoundTexture();
    if (index < 0 && tall(h) && lastPage >= 0 && pages[static_cast<size_t>(lastPage)].texture != 0) {
        // A shelf of its own on top of the page the last picture went to.
        Page& page = pages[static_cast<size_t>(lastPage)];
        const int height = page.top + shelfHeightFor(h);
        if (height <= kTallestPage) {
            resize(page, height);
            if (placeOn(page, w, h, x, y)) index = lastPage;
        }
    }
    if (index < 0) {
        // A new page; GL takes its memory as pictures are put on it.
        auto spare = std::find_if(pages.begin(), pages.end(), [](const Page& p) { return p.texture == 0; });
        if (spare == pages.end()) spare = pages.insert(pages.end(), Page{});
        index = static_cast<int>(spare - pages.begin());
        Page& page = *spare;
        page = Page{};
        page.height = std::max(kPageHeight, shelfHeightFor(h));
        page.texture = newPageTexture(page.height);
        placeOn(page, w, h, x, y); // a picture that fits goes on an empty page
    }
    Page& page = pages[static_cast<size_t>(index)];
    // The picture with its border: the edge rows and columns once more around it.
    const int side = sideBorder(w);
    const int bw = spanOf(w), bh = bordered(h);
    std::vector<uint8_t> block(static_cast<size_t>(bw) * static_cast<size_t>(bh) * 4);
    for (int row = 0; row < bh; ++row) {
        const int from = std::clamp(row - 1, 0, h - 1);
        const uint8_t* src = pixels + static_cast<size_t>(from) * static_cast<size_t>(w) * 4;
        uint8_t* dst = block.data() + static_cast<size_t>(row) * static_cast<size_t>(bw) * 4;
        std::copy_n(src, static_cast<size_t>(w) * 4, dst + side * 4);
        if (side == 0) continue;
        std::copy_n(src, 4, dst);
        std::copy_n(src + static_cast<size_t>(w - 1) * 4, 4, dst + static_cast<size_t>(w + 1) * 4);
    }
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    glBindTexture(GL_TEXTURE_2D, previous);
    page.pictures += 1;
    lastPage = index;
    out = {index, x + side, y + 1, w, h};
    return true;
}

void TextureAtlas::remove(const Place& place, bool duringFlush) {
    if (place.page < 0 || place.page >= static_cast<int>(pages.size())) return;
    Page& page = pages[static_cast<size_t>(place.page)];
    if (page.texture == 0) return;
    const int x = place.x - sideBorder(place.w), y = place.y - 1, w = spanOf(place.w);
    auto shelf = std::find_if(page.shelves.begin(), page.shelves.end(), [y](const Shelf& s) { return s.y == y; });
    if (shelf != page.shelves.end()) {
        // The span goes back among the free ones, joined with its neighbours.
        auto& spans = shelf->free;
        auto at = std::lower_bound(spans.begin(), spans.end(), std::pair{x, 0});
        at = spans.insert(at, {x, w});
        if (at + 1 != spans.end() && at->first + at->second == (at + 1)->first) {
            at->second += (at + 1)->second;
            spans.erase(at + 1);
        }
        if (at != spans.begin() && (at - 1)->first + (at - 1)->second == at->first) {
            (at - 1)->second += at->second;
            spans.erase(at);
        }
        // Empty shelves at the top give their rows back to the page.
        while (!page.shelves.empty() && page.shelves.back().free.size() == 1 &&
               page.shelves.back().free.front().second == kPageWidth) {
            page.top = page.shelves.back().y;
            page.shelves.pop_back();
        }
    }
    if (--page.pictures > 0) {
        // Its tall shelves gone, a page that grew is a page again.
        if (page.height > kPageHeight && page.top <= kPageHeight) resize(page, kPageHeight);
        return;
    }
    if (duringFlush) {
        retired.push_back(page.texture);
    } else {
        glStateTextureDeleted(page.texture);
        glDeleteTextures(1, &page.texture);
    }
    page = Page{};
}

unsigned TextureAtlas::textureOf(const Place& place) const {
    if (place.page < 0 || place.page >= static_cast<int>(pages.size())) return 0;
    return pages[static_cast<size_t>(place.page)].texture;
}

int TextureAtlas::pageHeight(const Place& place) const {
    if (place.page < 0 || place.page >= static_cast<int>(pages.size())) return kPageHeight;
    return pages[static_cast<size_t>(place.page)].height;
}

int TextureAtlas::pageCount() const {
    return static_cast<int>(std::count_if(pages.begin(), pages.end(), [](const Page& p) { return p.texture != 0; }));
}

int TextureAtlas::pictureCount() const {
    int n = 0;
    for (const Page& p : pages)
        n += p.pictures;
    return n;
}
