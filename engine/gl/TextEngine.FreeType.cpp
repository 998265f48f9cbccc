/*
 * Measures and draws text with FreeType, using a face that fontconfig finds. The first measure,
 * rasterise or info call opens the face: the pattern is matched to a file, the file is read
 * through a stream, and a face without kana gives way to a Japanese one if there is one. Measuring
 * adds up cached advances and drawing steps through the same code points with the same glyph
 * loading, so widths and pixels agree. setTextFace counts only before that first use. The engine's
 * face, size and code point buffer are shared without a lock, so its calls must not overlap.
 */
#include "engine/gl/TextEngine.h"

#include "engine/Console.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <unordered_map>
#include <vector>

namespace {

// The environment is read once, on the first call, and an empty setting counts as none. The
// reference lets setTextFace overwrite the result, so its pattern wins over the environment.
std::string& facePattern() {
    static std::string pattern = [] {
        const char* setting = std::getenv("PITWALL_FONT");
        return std::string(setting != nullptr && *setting != '\0' ? setting : "IPAexGothic");
    }();
    return pattern;
}

// Code points of UTF-8 text; a broken or cut sequence gives U+FFFD and moves on by one byte.
void decodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        size_t extra = 0;
        char32_t cp = c;
        if (c < 0x80) {
            extra = 0;
        } else if (c >= 0xC0 && c < 0xE0) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c < 0xF0) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c < 0xF8) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A continuation byte with no lead before it, or a byte from 0xF8 up.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The whole sequence must lie inside the text, so the loop below never reads past its end.
        bool ok = i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                ok = false;
            } else {
                // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
                cp = (cp << 6) | (s[i + k] & 0x3F);
            }
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is passed over, so E3 41 gives U+FFFD and then still the letter
            // A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

// Glyph index 0 means the face lacks the character. One hiragana and one katakana letter stand for
// both sets.
bool hasKana(FT_Face face) {
    return FT_Get_Char_Index(face, 0x3042) != 0 && FT_Get_Char_Index(face, 0x30A2) != 0; // あ ア
}

// Not valid until prepareTextEngine stores a task in it.
std::future<FcBool>& fontconfigSetUp() {
    static std::future<FcBool> setUp;
    return setUp;
}

// The font file fontconfig gives for the pattern ("" when none).
std::string matchFont(const std::string& pattern, int& index) {
    index = 0;
    // Lets a set-up already under way finish before FcInit is called here. wait() rather than
    // get() keeps the future valid, so prepareTextEngine does not start a second one.
    if (fontconfigSetUp().valid()) fontconfigSetUp().wait();
    if (!FcInit()) return {};
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (pat == nullptr) return {};
    // FcFontMatch expects the configuration's rules and the defaults to be filled in first. It
    // then returns the nearest font, which may not be the family asked for.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string file;
    if (match != nullptr) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
            // The path belongs to the match, so it is copied before the pattern is destroyed.
            file = reinterpret_cast<const char*>(path);
        }
        // The face's number within a file that holds several.
        int i = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &i) == FcResultMatch) index = i;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

// A font file that FreeType reads as it needs it, through the file rather than mapped into
// memory: a Japanese face is megabytes, and a mapping keeps every page that a glyph was read
// from resident for the rest of the run, where reads leave only the tables FreeType keeps.
struct FontFile {
    // FreeType keeps a pointer to this record, so it must live as long as the face. closeFontFile
    // deletes it.
    FT_StreamRec stream{};
    std::FILE* file = nullptr;
};

// FreeType's two uses have opposite answers: a seek reports failure with a nonzero value, a read
// with fewer bytes than asked.
unsigned long readFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    std::FILE* file = static_cast<FontFile*>(stream->descriptor.pointer)->file;
    // A read of nothing is a seek, which answers 0 when it succeeds.
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return count == 0 ? 1 : 0;
    return count == 0 ? 0 : std::fread(buffer, 1, count, file);
}

// The stream record is part of the FontFile, so it is gone too after this call.
void closeFontFile(FT_Stream stream) {
    auto* font = static_cast<FontFile*>(stream->descriptor.pointer);
    std::fclose(font->file);
    delete font;
}

// The face of the file, read through a stream of its own (null when it does not open).
FT_Face openStreamedFace(FT_Library library, const std::string& path, int index) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return nullptr;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    // Covers an empty file and a failed seek or tell. No stream owns the file yet, so it is closed
    // by hand.
    if (size <= 0) {
        std::fclose(file);
        return nullptr;
    }
    auto* font = new FontFile;
    font->file = file;
    font->stream.size = static_cast<unsigned long>(size);
    font->stream.descriptor.pointer = font;
    font->stream.read = readFontFile;
    font->stream.close = closeFontFile;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &font->stream;
    FT_Face face = nullptr;
    // FreeType closes the stream (and so the file) when the face goes, or when it fails to open.
    if (FT_Open_Face(library, &args, index, &face) != 0) return nullptr;
    return face;
}

class FreeTypeEngine final : public TextEngine {
  public:
    // Advances are in 1/64 pixel and are divided only after summing, so nothing is rounded per
    // glyph: three of 650 give 1950 / 64, about 30.47.
    float measure(const std::string& text, int pixelSize) override {
        if (!ready() || pixelSize <= 0) return 0;
        decodeUtf8(text, codes_);
        FT_Pos total = 0;
        for (char32_t cp : codes_)
            total += advance(cp, pixelSize);
        return static_cast<float>(total) / 64.0f;
    }

    void rasterise(const std::string& text, int pixelSize, uint8_t* rgba, int width, int height) override {
        if (!ready() || pixelSize <= 0 || rgba == nullptr || width <= 0 || height <= 0) return;
        // The size comes first because the ascender read below belongs to the size now set.
        if (!setSize(pixelSize)) return;
        decodeUtf8(text, codes_);
        // Rounds 1/64 units to whole pixels: 1130 gives 1162 >> 6, which is 18.
        const int baseline = static_cast<int>((face_->size->metrics.ascender + 32) >> 6);
        FT_Pos pen = 0;
        for (char32_t cp : codes_) {
            // The control characters that advance() counts as 0 wide, so drawing and measuring
            // stay in step.
            if (cp < 0x20 || cp == 0x7F) continue;
            if (!loadGlyph(cp)) continue;
            FT_GlyphSlot slot = face_->glyph;
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bm = slot->bitmap;
                // The pen keeps its fraction and is rounded only to place a glyph, so errors do
                // not add up along the line.
                const int x0 = static_cast<int>((pen + 32) >> 6) + slot->bitmap_left;
                const int y0 = baseline - slot->bitmap_top;
                for (unsigned row = 0; row < bm.rows; ++row) {
                    const int y = y0 + static_cast<int>(row);
                    if (y < 0 || y >= height) continue;
                    // Bitmap rows are pitch bytes apart, which need not equal their width.
                    const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
                    // Turns the rows over: in a buffer 32 high, text row 0 goes to row 31, the
                    // last.
                    uint8_t* dst =
                        rgba + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
                    for (unsigned col = 0; col < bm.width; ++col) {
                        const int x = x0 + static_cast<int>(col);
                        if (x < 0 || x >= width) continue;
                        uint8_t* p = dst + static_cast<size_t>(x) * 4;
                        // The larger coverage wins, so a glyph whose box overlaps its neighbour
                        // does not erase it. Four equal channels are white premultiplied by that
                        // coverage.
                        const uint8_t c = std::max(p[3], src[col]);
                        p[0] = p[1] = p[2] = p[3] = c;
                    }
                }
            }
            pen += slot->advance.x;
        }
    }

    TextFaceInfo info() {
        ready();
        return info_;
    }

  private:
    // Tries once and remembers the outcome, so a failure is reported once and later calls return
    // at once.
    bool ready() {
        if (tried_) return face_ != nullptr;
        tried_ = true;
        if (FT_Init_FreeType(&library_) != 0) {
            consoleWrite("text: FreeType could not start");
            return false;
        }
        // openFace is true only with a face held, so hasKana is never given null.
        if (!openFace(facePattern()) || !hasKana(face_)) {
            // Kept now, because the second openFace replaces the name in info_.
            const std::string asked = info_.file;
            if (openFace(facePattern() + ":lang=ja") && hasKana(face_)) {
                consoleWrite("text: " + (asked.empty() ? facePattern() : asked) + " has no kana; using " +
                             info_.file);
            } else if (face_ != nullptr) {
                consoleWrite("text: no face covers kana; Japanese text will show empty boxes (" + info_.file +
                             ")");
            } else {
                consoleWrite("text: no font face found for " + facePattern());
            }
        }
        info_.loaded = face_ != nullptr;
        info_.coversKana = face_ != nullptr && hasKana(face_);
        return face_ != nullptr;
    }

    // Returns whether any face is held, not whether this pattern opened. The old face is let go
    // only once the new one is open, so a failed fallback leaves the first in use.
    bool openFace(const std::string& pattern) {
        int index = 0;
        const std::string file = matchFont(pattern, index);
        if (file.empty()) return face_ != nullptr;
        FT_Face face = openStreamedFace(library_, file, index);
        if (face == nullptr) return face_ != nullptr;
        if (face_ != nullptr) FT_Done_Face(face_);
        face_ = face;
        info_.file = file;
        // Size and advances belonged to the old face. No caller passes size 0, so the next setSize
        // is sure to reach FreeType.
        currentSize_ = 0;
        advances_.clear();
        return true;
    }

    bool setSize(int pixelSize) {
        if (pixelSize == currentSize_) return true;
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        currentSize_ = pixelSize;
        return true;
    }

    // Loads the glyph at the current size with the bold of the system face added.
    bool loadGlyph(char32_t cp) {
        // A character the face lacks has index 0, which loads the face's missing-glyph shape
        // rather than failing.
        const FT_UInt index = FT_Get_Char_Index(face_, cp);
        if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
        // Emboldening widens the advance as well as the outline, so measuring has to load glyphs
        // through here too.
        FT_GlyphSlot_Embolden(face_->glyph);
        return true;
    }

    FT_Pos advance(char32_t cp, int pixelSize) {
        if (cp < 0x20 || cp == 0x7F) return 0;
        // Size in the upper half, code point in the lower: A at 16 pixels is 0x0000001000000041.
        const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | cp;
        auto it = advances_.find(key);
        if (it != advances_.end()) return it->second;
        FT_Pos value = 0;
        if (setSize(pixelSize) && loadGlyph(cp)) value = face_->glyph->advance.x;
        // A failed load is cached as 0 as well, so it is not tried again for this face.
        advances_.emplace(key, value);
        return value;
    }

    bool tried_ = false;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int currentSize_ = 0;
    TextFaceInfo info_;
    std::unordered_map<uint64_t, FT_Pos> advances_;
    std::vector<char32_t> codes_;
};

FreeTypeEngine& engine() {
    // Kept for the whole run: the face stays open until the process ends.
    static FreeTypeEngine* instance = new FreeTypeEngine();
    return *instance;
}

} // namespace

TextEngine& freeTypeTextEngine() {
    return engine();
}

// Starts the slow fontconfig set-up on its own thread, at most once. It helps only when called
// ahead of the first use of text, and matchFont waits for whatever is left.
void prepareTextEngine() {
    if (!fontconfigSetUp().valid())
        fontconfigSetUp() = std::async(std::launch::async, [] { return FcInit(); });
}

// Only stores the pattern: a face already opened stays, since ready() does not look again.
void setTextFace(const std::string& fontconfigPattern) {
    facePattern() = fontconfigPattern;
}

// Opens the face if nothing has yet, so it can take as long as a first measure.
TextFaceInfo textFaceInfo() {
    return engine().info();
}
