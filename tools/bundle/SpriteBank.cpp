/*
 * Turns the text lines of a sprite bank into tracks of keys, and a finished bank into bytes.
 * parseSpriteBank splits each line into words, picks a form by the first one and lets a KeyReader
 * walk the rest; readPart reads a single key, while readCells and the grow form compute a run of
 * keys from one line. The order of lines matters, since key and cells lines add to the track
 * opened last. encodeSpriteBank narrows values as it writes them, so their limits belong in the
 * parser.
 */
#include "tools/bundle/SpriteBank.h"

#include "core/ByteArrayOutputStream.h"
#include "core/StreamFunctions.h"

#include <cstdlib>

namespace {

// Decides whether four colour bytes follow the blend byte, so whatever reads the format has to
// apply the same test. An image carries them only with a nonzero blend; kinds -2 to -6 carry them
// regardless, which includes the markers -5 and -6, whose colour readPart leaves at 0.
bool drawsWithColour(const BankKey& key) {
    return (key.kind >= 0 && key.blend != 0) || (key.kind <= -2 && key.kind >= -6);
}

// A cursor over the words of one line, which raises a SourceError naming that line when a word is
// missing or unfit. It keeps references to the file name and the words, so both must outlive it.
class KeyReader {
  public:
    KeyReader(const std::string& file, int line, const std::vector<std::string>& words, size_t start)
        : file(file), line(line), words(words), at(start) {}

    bool done() const { return at >= words.size(); }
    std::string word() {
        if (done()) {
            throw SourceError(file, line, "the line ends too early");
        }
        return words[at++];
    }
    // The default range is that of the int16 fields the values are written to; callers narrow it
    // where zero or a negative number makes no sense.
    int number(const char* what, int low = -32768, int high = 32767) {
        return requireIntIn(word(), low, high, file, line, what);
    }
    unsigned int colour() {
        const std::string w = word();
        char* end = nullptr;
        const unsigned long v = std::strtoul(w.c_str(), &end, 16);
        // The length test demands leading zeros and the end test refuses trailing characters that
        // are not hexadecimal: "80FF0000" gives alpha 0x80 and full red, while "FF0000" is
        // refused.
        if (w.size() != 8 || end == nullptr || *end != 0) {
            throw SourceError(file, line, "a colour is written AARRGGBB in hexadecimal, not \"" + w + "\"");
        }
        return static_cast<unsigned int>(v);
    }
    void expect(const char* keyword) {
        const std::string w = word();
        if (w != keyword) {
            throw SourceError(file, line,
                              std::string("\"") + keyword + "\" is due where \"" + w + "\" stands");
        }
    }

    const std::string& file;
    int line;
    const std::vector<std::string>& words;
    size_t at;
};

// "size W H at X Y" of a part.
void readSizeAndPlace(KeyReader& r, BankKey& key) {
    r.expect("size");
    key.w = r.number("the width");
    key.h = r.number("the height");
    r.expect("at");
    key.offX = r.number("x");
    key.offY = r.number("y");
}

// A part: "image N src SX SY size W H at X Y [flip h|v|hv] [blend B] [colour C]",
// "rect|outline|line size W H at X Y colour C" or "marker K at X Y [size W H]".
BankKey readPart(KeyReader& r) {
    BankKey key;
    const std::string what = r.word();
    if (what == "image") {
        key.kind = r.number("the image number", 0, 32767);
        r.expect("src");
        key.sx = r.number("src x");
        key.sy = r.number("src y");
        readSizeAndPlace(r, key);
    } else if (what == "rect" || what == "outline" || what == "line") {
        key.kind = what == "rect" ? -2 : what == "outline" ? -3 : -4;
        readSizeAndPlace(r, key);
        r.expect("colour");
        key.colour = r.colour();
    } else if (what == "marker") {
        key.kind = r.number("the marker kind");
        if (key.kind != -1 && key.kind != -5 && key.kind != -6 && key.kind != -9) {
            throw SourceError(r.file, r.line, "a marker kind is -1, -5, -6 or -9");
        }
        r.expect("at");
        key.offX = r.number("x");
        key.offY = r.number("y");
        // Peeks without taking the word, since the size is optional and the blend option may stand
        // here instead.
        if (!r.done() && r.words[r.at] == "size") {
            r.word();
            key.w = r.number("the width");
            key.h = r.number("the height");
        }
    } else {
        throw SourceError(r.file, r.line,
                          "a part is image, rect, outline, line or marker, not \"" + what + "\"");
    }
    // Options come in any order, and a repeated one overwrites the earlier. Flip and colour are
    // taken for images only, a blend for every kind.
    while (!r.done()) {
        const std::string option = r.word();
        if (option == "flip" && key.kind >= 0) {
            const std::string how = r.word();
            key.flipH = how == "h" || how == "hv";
            key.flipV = how == "v" || how == "hv";
            if (!key.flipH && !key.flipV) {
                throw SourceError(r.file, r.line, "flip is h, v or hv");
            }
        } else if (option == "blend") {
            key.blend = r.number("the blend", 0, 3);
        } else if (option == "colour" && key.kind >= 0) {
            key.colour = r.colour();
        } else {
            throw SourceError(r.file, r.line, "\"" + option + "\" is no option of this part");
        }
    }
    // Tested after the loop because blend and colour may stand in either order. A colour of
    // 00000000 counts as not given, as 0 is also the field's default.
    if (key.kind >= 0 && key.blend != 0 && key.colour == 0) {
        throw SourceError(r.file, r.line, "an image part with a blend needs its colour");
    }
    return key;
}

void checkFrame(const std::string& file, int line, int frame, int frameCount) {
    if (frame < 0 || frame >= frameCount) {
        throw SourceError(file, line,
                          "frame " + std::to_string(frame) + " is outside the bank's " +
                              std::to_string(frameCount) + " frames");
    }
}

// "image N cell W H columns C [frames A-B] at X Y": frame f of the range
// (every frame without one) shows cell f of image N, C cells to a row; the
// keys are appended to track in rising frame order.
void readCells(KeyReader& r, const std::string& file, int line, int frameCount, bool withRange,
               BankTrack& track) {
    r.expect("image");
    const int image = r.number("the image number", 0, 32767);
    r.expect("cell");
    const int w = r.number("the cell width", 1);
    const int h = r.number("the cell height", 1);
    r.expect("columns");
    const int columns = r.number("the column count", 1);
    int first = 0;
    int last = frameCount - 1;
    if (withRange) {
        r.expect("frames");
        const std::string range = r.word();
        const size_t dash = range.find('-');
        if (dash == std::string::npos) {
            throw SourceError(file, line, "a frame range is written A-B, not \"" + range + "\"");
        }
        first = requireIntIn(range.substr(0, dash), 0, 32767, file, line, "the first frame");
        // The lower bound is first, so a range such as 7-3 is refused here, and testing last
        // against the bank then covers first as well.
        last = requireIntIn(range.substr(dash + 1), first, 32767, file, line, "the last frame");
        checkFrame(file, line, last, frameCount);
    }
    r.expect("at");
    const int x = r.number("x");
    const int y = r.number("y");
    if (!r.done()) {
        throw SourceError(file, line, "a cells or strip line ends after its position");
    }
    // Comparing with the last key is enough, as the keys already there are rising. A strip comes
    // with an empty track, so this concerns cells lines added to an open one.
    if (!track.keys.empty() && track.keys.back().frame >= first) {
        throw SourceError(file, line, "the keys of a track go in rising frame order");
    }
    for (int f = first; f <= last; ++f) {
        BankKey key;
        key.frame = f;
        key.kind = image;
        // Cells are counted along the rows: with 4 columns of 16 by 24 cells, frame 6 takes column
        // 2 of row 1, so sx is 32 and sy is 24. The cell follows the frame number and not the
        // place in the range, so frames 6-7 begin at cell 6.
        key.sx = (f % columns) * w;
        key.sy = (f / columns) * h;
        key.w = w;
        key.h = h;
        key.offX = x;
        key.offY = y;
        if (key.sy > 32767) {
            throw SourceError(file, line, "the strip runs past the picture coordinates");
        }
        track.keys.push_back(key);
    }
}

} // namespace

// Each track is led by its key count, and nothing marks the end of a key: the kind and blend
// written early tell which optional fields follow. The casts keep the low 16 bits only, so values
// have to fit before they arrive.
std::vector<char> encodeSpriteBank(const SpriteBank& bank) {
    ByteArrayOutputStream out;
    writeByte(&out, 0xFF);
    writeShort(&out, static_cast<short>(bank.tracks.size()));
    writeShort(&out, static_cast<short>(bank.frameCount));
    for (const BankTrack& track : bank.tracks) {
        writeShort(&out, static_cast<short>(track.keys.size()));
        for (const BankKey& key : track.keys) {
            writeShort(&out, static_cast<short>(key.frame));
            writeShort(&out, static_cast<short>(key.kind));
            writeShort(&out, static_cast<short>(key.offX));
            writeShort(&out, static_cast<short>(key.offY));
            writeByte(&out, key.blend);
            if (drawsWithColour(key)) {
                writeByte(&out, static_cast<int>(key.colour >> 24));
                writeByte(&out, static_cast<int>(key.colour >> 16));
                writeByte(&out, static_cast<int>(key.colour >> 8));
                writeByte(&out, static_cast<int>(key.colour));
            }
            if (key.kind >= 0) {
                writeShort(&out, static_cast<short>(key.sx));
                writeShort(&out, static_cast<short>(key.sy));
            }
            writeShort(&out, static_cast<short>(key.w));
            writeShort(&out, static_cast<short>(key.h));
            if (key.kind >= 0) {
                writeByte(&out, (key.flipH ? 1 : 0) | (key.flipV ? 2 : 0));
            }
        }
    }
    return out.toByteVector();
}

SpriteBank parseSpriteBank(const std::string& file, int frameCount, const std::vector<SourceLine>& lines) {
    SpriteBank bank;
    bank.frameCount = frameCount;
    // Points into bank.tracks, whose elements may move when it grows. So a form that appends a
    // track either points open at the new one or clears it, which also means that a key line after
    // a still, strip or grow line needs a new track line.
    BankTrack* open = nullptr;
    for (const SourceLine& source : lines) {
        const std::vector<std::string> words = splitWords(source.text);
        if (words.empty()) {
            continue;
        }
        KeyReader r(file, source.number, words, 1);
        if (words[0] == "track") {
            if (words.size() != 1) {
                throw SourceError(file, source.number, "\"track\" stands alone on its line");
            }
            bank.tracks.emplace_back();
            open = &bank.tracks.back();
        } else if (words[0] == "key") {
            if (open == nullptr) {
                throw SourceError(file, source.number,
                                  "a key line belongs to a track: write \"track\" first");
            }
            const int frame = r.number("the frame");
            checkFrame(file, source.number, frame, frameCount);
            // Equal frames are refused too, so a track holds at most one key per frame.
            if (!open->keys.empty() && open->keys.back().frame >= frame) {
                throw SourceError(file, source.number, "the keys of a track go in rising frame order");
            }
            BankKey key = readPart(r);
            key.frame = frame;
            open->keys.push_back(key);
        } else if (words[0] == "still") {
            BankKey key = readPart(r);
            // The key keeps its default frame of 0, so the track is a single key at the first
            // frame.
            bank.tracks.push_back(BankTrack{{key}});
            open = nullptr;
        } else if (words[0] == "strip") {
            // strip image N cell W H columns C at X Y: frame f shows cell f.
            BankTrack track;
            readCells(r, file, source.number, frameCount, false, track);
            bank.tracks.push_back(track);
            open = nullptr;
        } else if (words[0] == "grow") {
            // grow up|down image N src SX SY size W H by S at X Y: frame f
            // shows the part S x f rows longer, its bottom (up) or its top
            // (down) where frame 0 has it.
            const std::string way = r.word();
            if (way != "up" && way != "down") {
                throw SourceError(file, source.number, "a part grows up or down, not \"" + way + "\"");
            }
            r.expect("image");
            BankKey first;
            first.kind = r.number("the image number", 0, 32767);
            r.expect("src");
            first.sx = r.number("src x");
            first.sy = r.number("src y");
            r.expect("size");
            first.w = r.number("the width", 1);
            first.h = r.number("the height", 1);
            r.expect("by");
            const int step = r.number("the step", 0);
            r.expect("at");
            first.offX = r.number("x");
            first.offY = r.number("y");
            if (!r.done()) {
                throw SourceError(file, source.number, "a grow line ends after its position");
            }
            BankTrack track;
            for (int f = 0; f < frameCount; ++f) {
                BankKey key = first;
                key.frame = f;
                key.h = first.h + f * step;
                // Growing up moves the source top and the drawn top by as much as the height
                // gains. With sy 40, h 8, y 0 and a step of 4, frame 3 has h 20, sy 28 and offY
                // -12, so the bottoms stay at 48 and 8. Growing down changes h alone.
                if (way == "up") {
                    key.sy = first.sy - f * step;
                    key.offY = first.offY - f * step;
                }
                // The numbers read fit by themselves, but the derived ones can leave the picture
                // or the int16 range in a later frame, so each frame is tested.
                if (key.sy < 0 || key.h > 32767 || key.offY < -32768) {
                    throw SourceError(file, source.number,
                                      "frame " + std::to_string(f) + " grows out of the picture");
                }
                track.keys.push_back(key);
            }
            bank.tracks.push_back(track);
            open = nullptr;
        } else if (words[0] == "cells") {
            // cells image N cell W H columns C frames A-B at X Y: frames A
            // to B of the open track show their cells.
            if (open == nullptr) {
                throw SourceError(file, source.number,
                                  "a cells line belongs to a track: write \"track\" first");
            }
            // Appends to the open track in place, so open stays valid and more key or cells lines
            // may follow with later frames.
            readCells(r, file, source.number, frameCount, true, *open);
        } else {
            throw SourceError(file, source.number,
                              "a bank line is \"track\", \"key\", \"cells\", \"still\", \"strip\" or \"grow\", not \"" +
                                  words[0] + "\"");
        }
    }
    // The count goes into an int16 field. No single line is at fault, so the first line of the
    // block is named.
    if (bank.tracks.size() > 32767) {
        throw SourceError(file, lines.empty() ? 0 : lines.front().number,
                          "a bank holds at most 32767 tracks");
    }
    return bank;
}
