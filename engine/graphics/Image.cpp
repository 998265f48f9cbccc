/*
 * Creates pictures from encoded bytes or as off-screen render targets, and fills the chip or
 * region tables that Graphics::drawRegion looks up. An image holds its texture as an owner and its
 * drawing context outright, and gives up both in dispose, which the destructor also runs; the list
 * of piece images is only pointed at. Loading a table replaces the one before.
 */
#include "engine/graphics/Image.h"

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/DataInputStream.h"
#include "engine/gl/GLTexture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ScreenFacts.h"

#include <string>

namespace {

// A count byte taken as int8; 128 and above would be negative and cannot size a list.
int countOf(int byte) {
    const int count = static_cast<int8_t>(byte & 0xFF);
    if (count < 0) throw std::string("chip table: count " + std::to_string(byte & 0xFF) + " is 128 or more");
    return count;
}

// Appends the pieces as one flat run of shorts, seven to a piece, which is the stride drawPieces
// walks by.
void readPieces(DataInputStream& in, int count, Image::Cell& cell) {
    cell.reserve(cell.size() + static_cast<size_t>(count) * 7);
    for (int k = 0; k < count * 7; ++k)
        cell.push_back(in.readShort());
}

} // namespace

Image::Image(const String& value) : name(value), width(240), height(240) {}

Image::Image(GLTexture* t) : texture(t) {
    if (texture != nullptr) {
        texture->addOwner(this);
        width = texture->getWidth();
        height = texture->getHeight();
    }
}

Image::~Image() {
    dispose();
}

Image* Image::createImage(ByteArray* data, const String& name) {
    return new Image(GLTexture::createFromBytes(data, name));
}

Image* Image::createImageCore(ByteArray* data, bool, const String& name) {
    return createImage(data, name);
}

Image* Image::createImage(ByteArray* data, bool, const String& name) {
    return createImage(data, name);
}

Image* Image::createImage(int w, int h, bool displayScaled, const String& name) {
    const int p = displayScaled ? static_cast<int>(getScreenFacts().displayScale) : 100;
    GLTexture* t = GLTexture::createRenderTarget(w * p / 100, h * p / 100, name);
    auto* image = new Image(t);
    // These three override what the constructor took from the texture, and must come before the
    // new Graphics, which reads them. A width of 240 at 133 percent asks for 319 texture pixels
    // but stays 240 logically.
    image->scalePercent = p;
    image->width = w;
    image->height = h;
    image->graphics = new Graphics(image);
    t->setName(name);
    return image;
}

Graphics* Image::getGraphics() {
    if (texture == nullptr) return nullptr;
    if (graphics == nullptr) graphics = new Graphics(this);
    return graphics;
}

void Image::loadChipTable(ByteArray* data, Ary<Image>* pieces) {
    if (data == nullptr) return;
    // The caller keeps the bytes: the image holds them while the stream reads, so that the
    // stream does not delete them when it ends.
    struct Hold {
        ByteArray* data;
        Object* holder;
        ~Hold() { data->removeOwner(holder); }
    } hold{data, this};
    data->addOwner(this);
    // Declared after hold, so the stream is destroyed first, while the image still holds the
    // bytes, even when reading throws.
    ByteArrayInputStream in(data);
    readChipTable(&in, pieces);
}

void Image::readChipTable(InputStream* source, Ary<Image>* pieces) {
    if (pieces != nullptr) pieceImages = pieces;
    regionTable.clear();
    DataInputStream in(source);
    const int first = in.read();
    chipWidth = static_cast<int8_t>(first & 0xFF);
    chipTable.clear();
    // A first byte of 0xFF marks a region table; other values are the chip width of a grid.
    // Regions form a single row, where chipTable[0][i] holds the pieces of regionTable[i], the
    // pairing drawRegion relies on.
    if ((first & 0xFF) == 0xFF) {
        chipHeight = -1;
        const int n = countOf(in.read());
        chipTable.assign(1, std::vector<Cell>(static_cast<size_t>(n)));
        regionTable.assign(static_cast<size_t>(n), {0, 0, 0, 0});
        for (int i = 0; i < n; ++i) {
            const int k = countOf(in.read());
            for (int v = 0; v < 4; ++v)
                regionTable[static_cast<size_t>(i)][static_cast<size_t>(v)] =
                    static_cast<int16_t>(in.read() & 0xFF);
            readPieces(in, k, chipTable[0][static_cast<size_t>(i)]);
        }
        return;
    }
    chipHeight = static_cast<int8_t>(in.read() & 0xFF);
    const int columns = countOf(in.read());
    const int rows = countOf(in.read());
    // Sized in full before reading, so cells not reached when the data ends early are empty and
    // draw nothing.
    chipTable.assign(static_cast<size_t>(rows), std::vector<Cell>(static_cast<size_t>(columns)));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int k = countOf(in.read());
            readPieces(in, k, chipTable[static_cast<size_t>(r)][static_cast<size_t>(c)]);
        }
    }
}

void Image::dispose() {
    // The context goes first, since its renderer came from the texture. Both pointers are nulled,
    // so disposing again releases nothing twice.
    delete graphics;
    graphics = nullptr;
    if (texture != nullptr) {
        GLTexture* t = texture;
        texture = nullptr;
        letGo(this, t);
    }
    pieceImages = nullptr;
    chipTable.clear();
    regionTable.clear();
    name = String();
    width = height = 0;
}
