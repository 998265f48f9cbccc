#pragma once

#include "core/Ary.h"
#include "core/Object.h"
#include "core/String.h"

#include <array>
#include <cstdint>
#include <vector>

class ByteArray;
class GLTexture;
class Graphics;
class InputStream;

// A texture-backed picture with a logical size and a scale percent (texture pixels per 100
// logical units), an optional drawing context of its own (off-screen images), and optional
// chip or region tables whose pieces are cut from this image or from the other images of its
// resource group. A piece is 7 int16 values: image index (-1 this image), dx, dy, sx, sy, w, h.
class Image : public virtual Object {
  public:
    using Cell = std::vector<int16_t>;

    // A picture known by name only: no texture, 240 x 240.
    explicit Image(const String& name);
    // Takes the texture (owned); the size is the texture's.
    explicit Image(GLTexture* texture);
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image() override;

    static Image* createImage(ByteArray* data, const String& name);
    static Image* createImageCore(ByteArray* data, bool ignored, const String& name);
    static Image* createImage(ByteArray* data, bool ignored, const String& name);
    // An off-screen image of logical size w x h; displayScaled makes its texture
    // w * p / 100 by h * p / 100 pixels (rounded up to powers of two) with p the display scale.
    static Image* createImage(int w, int h, bool displayScaled, const String& name);
    static Image* createImage(int w, int h, const String& name) { return createImage(w, h, false, name); }

    // Null without a texture; the context is made on the first call.
    Graphics* getGraphics();
    GLTexture* getTexture() const { return texture; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getScale() const { return scalePercent; }
    const String& getName() const { return name; }
    const String& getSourceName() const { return sourceName; }
    void setSourceName(const String& s) { sourceName = s; }

    // The caller keeps data.
    void loadChipTable(ByteArray* data, Ary<Image>* pieces);
    // Reads a chip-grid or region table; a count of 128 or more raises a plain text, and data
    // that ends early the stream's error, leaving what was read so far.
    void readChipTable(InputStream* in, Ary<Image>* pieces);

    const std::vector<std::vector<Cell>>& getChipTable() const { return chipTable; }
    const std::vector<std::array<int16_t, 4>>& getRegionTable() const { return regionTable; }
    Ary<Image>* getPieceImages() const { return pieceImages; }
    int getChipWidth() const { return chipWidth; }
    int getChipHeight() const { return chipHeight; }

    // Deletes the context and the texture, forgets the tables; size 0 x 0.
    void dispose();

  private:
    Graphics* graphics = nullptr;
    GLTexture* texture = nullptr;
    String sourceName;
    String name;
    int width = 0;
    int height = 0;
    int scalePercent = 100;
    std::vector<std::vector<Cell>> chipTable;
    std::vector<std::array<int16_t, 4>> regionTable;
    Ary<Image>* pieceImages = nullptr;
    int8_t chipWidth = 0;
    int8_t chipHeight = 0;
};
