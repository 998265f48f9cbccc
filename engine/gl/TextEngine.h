#pragma once

#include <cstdint>
#include <string>

// Measures and rasterises text in the one face of the game: the bold system face, a setting
// (setTextFace) that defaults to IPAexGothic, emboldened by the engine. GLFont measures
// through it and GLTexture::createFromText rasterises through it, so both agree on every
// width. Tests may install their own engine.
class TextEngine {
  public:
    virtual ~TextEngine() = default;

    // Width in pixels of the UTF-8 text at the pixel size: the sum of the (emboldened)
    // advances. Control characters have no width.
    virtual float measure(const std::string& text, int pixelSize) = 0;

    // Draws the text in white at (0, 0), top-left, into a zeroed width x height RGBA buffer:
    // coverage c becomes the premultiplied pixel (c, c, c, c), and the text's top row goes into
    // the buffer's last row (the row order of every texture).
    virtual void rasterise(const std::string& text, int pixelSize, uint8_t* rgba, int width, int height) = 0;
};

// The installed engine: the FreeType one unless a test installed another.
TextEngine& textEngine();
// Installs an engine (not owned); null brings back the FreeType one.
void setTextEngine(TextEngine* engine);
// The FreeType engine itself (TextEngine.FreeType.cpp), made on first use.
TextEngine& freeTypeTextEngine();

// Starts fontconfig's set-up (its configuration and font caches) on a thread of its own, so
// that the program's other start-up work runs meanwhile; the first text waits for it to end.
void prepareTextEngine();

// The fontconfig pattern of the face (default: the PITWALL_FONT environment variable, else
// "IPAexGothic"); takes effect when set before the FreeType engine first measures or draws.
void setTextFace(const std::string& fontconfigPattern);

// What the FreeType engine found, for the start-up check and the tests: the font file, and
// whether it has glyphs for hiragana and katakana. When the face asked for lacks them, the
// engine looks for any face of the Japanese language and writes a console line when none
// covers kana either.
struct TextFaceInfo {
    std::string file;
    bool loaded = false;
    bool coversKana = false;
};
TextFaceInfo textFaceInfo();
