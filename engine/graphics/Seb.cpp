/*
 * Reads an animation made of keyed tracks, works out each track's state at a frame and draws it.
 * The constructor decodes two data formats into one Record layout; evaluateTrack then moves a
 * track's stored state through moveTrack, and drawState paints it as a shape or an image region.
 * Evaluating and drawing share these states, which keep their last value outside a track's keys,
 * so what such a frame shows depends on the frames evaluated before it. Bounds are worked out on
 * first request, apart from those states.
 */
#include "engine/graphics/Seb.h"

#include "core/DataInputStream.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

std::optional<std::array<int, 4>> sebRect;

int readByte(DataInputStream& in) {
    return in.read() & 0xFF;
}

// Fixed-point interpolation with 12 fractional bits. From 0 to 10 over a span of 4, t = 1 gives a
// step of 10240, and 10240 / 4096 adds 2. Division truncates, so rising and falling values both
// round towards prev. The span must not be 0.
int interpolate(int prev, int next, int t, int span) {
    // 64-bit, so that large values and long spans cannot overflow.
    const long long step = static_cast<long long>(next - prev) * 4096 / span;
    return static_cast<int>(prev + (t * step) / 4096);
}

// A track's state moved to frame: the key at that frame, or the one before it interpolated
// towards the next; unchanged outside the keys' frames.
const Seb::Record& moveTrack(const std::vector<Seb::Record>& list, Seb::Record& state, int frame) {
    // The empty test comes first because a track without keys also has an empty state, which must
    // not be indexed.
    if (list.empty() || state[Seb::kFrame] == frame || frame < list.front()[Seb::kFrame] ||
        frame > list.back()[Seb::kFrame])
        return state;
    // Relies on keys in rising frame order. An exact match is copied as it stands, the first one
    // if several share the frame; otherwise the scan stops at the first key beyond it.
    size_t next = 0;
    for (; next < list.size(); ++next) {
        if (list[next][Seb::kFrame] == frame) {
            state = list[next];
            return state;
        }
        if (list[next][Seb::kFrame] > frame) break;
    }
    if (next == 0 || next >= list.size()) return state;
    const Seb::Record& prev = list[next - 1];
    const Seb::Record& after = list[next];
    const int span = after[Seb::kFrame] - prev[Seb::kFrame];
    const int t = frame - prev[Seb::kFrame];
    // Fields not interpolated below, such as kind, colour and flips, come from the earlier key.
    // Recording the frame lets a repeated call for it return at once.
    state = prev;
    state[Seb::kFrame] = frame;
    // With keys at frames 0 and 10 and x offsets 0 and 20, frame 5 has t = 5 and a span of 10,
    // which gives an offset of 10.
    if (span > 0) {
        state[Seb::kOffX] = interpolate(prev[Seb::kOffX], after[Seb::kOffX], t, span);
        state[Seb::kOffY] = interpolate(prev[Seb::kOffY], after[Seb::kOffY], t, span);
        // Image parts keep the earlier key's source rectangle and size: values in between could
        // cut across neighbouring pictures, or equal no listed region in drawRegion.
        if (prev[Seb::kKind] < 0) {
            for (int f : {Seb::kSrcX, Seb::kSrcY, Seb::kWidth, Seb::kHeight})
                state[f] = interpolate(prev[f], after[f], t, span);
        }
    }
    return state;
}

} // namespace

void setSebRect(int x, int y, int w, int h) {
    sebRect = std::array<int, 4>{x, y, w, h};
}

void clearSebRect() {
    sebRect.reset();
}

// The pointer leads to the shared value itself, so a later setSebRect shows through it, and it
// must not be used after clearSebRect.
const std::array<int, 4>* getSebRect() {
    return sebRect ? &*sebRect : nullptr;
}

Seb::Seb(InputStream* source) {
    DataInputStream in(source);
    const int b0 = static_cast<int8_t>(readByte(in));
    int trackCount = 0;
    // A negative first byte is the version negated, so 0xFF means version 1, and a track count
    // follows. Otherwise the byte is the high half of a version 0 count: 0x01, 0x02 gives 258
    // tracks.
    if (b0 < 0) {
        version = -b0;
        trackCount = in.readShort();
    } else {
        version = 0;
        trackCount = static_cast<int16_t>((b0 << 8) | readByte(in));
    }
    if (version > 1) throw std::string("sprite bank version " + std::to_string(version) + " is not known");
    frameCount = in.readShort();
    if (trackCount < 0 || frameCount < 0)
        throw std::string("sprite bank: negative count (" + std::to_string(trackCount) + " tracks, " +
                          std::to_string(frameCount) + " frames)");
    keys.resize(static_cast<size_t>(trackCount));
    states.resize(static_cast<size_t>(trackCount));
    for (int t = 0; t < trackCount; ++t) {
        const int keyCount = in.readShort();
        if (keyCount < 0) throw std::string("sprite bank: negative key count " + std::to_string(keyCount));
        // The value is not kept, but it has to be read to reach the first key.
        if (version == 0) in.readShort();
        std::vector<Record>& track = keys[static_cast<size_t>(t)];
        track.reserve(static_cast<size_t>(keyCount));
        for (int k = 0; k < keyCount; ++k) {
            Record r(kFields, 0);
            if (version == 0) {
                for (int f : {kFrame, kKind, kSrcX, kSrcY, kWidth, kHeight, kOffX, kOffY, kFlipH, kFlipV})
                    r[f] = in.readShort();
                // For negative kinds, version 0 carries a colour in the two flip fields. The high
                // byte of flags picks blend and alpha, its low byte is red, and value holds green
                // and blue: 0x20FF with 0x8040 gives blend 1 and colour 0x80FF8040. The flip
                // fields keep these raw numbers, so flips have a meaning for image parts only.
                const int flags = r[kFlipH];
                const int value = r[kFlipV];
                r[kBlend] = 0;
                r[kColour] = static_cast<int>(0xFFFFFFFFu);
                if (r[kKind] < 0) {
                    int alpha = 0xFF;
                    switch ((flags >> 8) & 0xFF) {
                    case 0x20:
                        r[kBlend] = 1, alpha = 0x80;
                        break;
                    case 0x40:
                        r[kBlend] = 2, alpha = 0x80;
                        break;
                    case 0x80:
                        r[kBlend] = 3, alpha = 0x80;
                        break;
                    default:
                        break;
                    }
                    r[kColour] = static_cast<int>(static_cast<unsigned>(alpha) << 24 |
                                                  static_cast<unsigned>(flags & 0xFF) << 16 |
                                                  static_cast<unsigned>(value & 0xFFFF));
                }
            } else {
                r[kFrame] = in.readShort();
                r[kKind] = in.readShort();
                r[kOffX] = in.readShort();
                r[kOffY] = in.readShort();
                r[kBlend] = readByte(in);
                const int kind = r[kKind];
                // Version 1 stores a colour for these kinds only, and source position and flip
                // bits for images only. The tests have to follow the data exactly, or later reads
                // would start at the wrong byte. Fields that are not stored stay 0.
                if ((kind >= 0 && r[kBlend] != 0) || (kind <= -2 && kind >= -6)) {
                    unsigned argb = 0;
                    for (int b = 0; b < 4; ++b)
                        argb = argb << 8 | static_cast<unsigned>(readByte(in));
                    r[kColour] = static_cast<int>(argb);
                }
                if (kind >= 0) {
                    r[kSrcX] = in.readShort();
                    r[kSrcY] = in.readShort();
                }
                r[kWidth] = in.readShort();
                r[kHeight] = in.readShort();
                if (kind >= 0) {
                    const int bits = static_cast<int8_t>(readByte(in));
                    if (bits & 1) r[kFlipH] = 1;
                    if (bits & 2) r[kFlipV] = 1;
                }
            }
            // Blend 1 at alpha 255 is stored as blend 0.
            if (r[kBlend] == 1 && ((static_cast<unsigned>(r[kColour]) >> 24) & 0xFF) == 0xFF) r[kBlend] = 0;
            track.push_back(std::move(r));
        }
        // A track without keys keeps an empty state, which the drawing methods skip.
        if (!track.empty()) states[static_cast<size_t>(t)] = track.front();
    }
    // The tracks stand where a walk over every frame leaves them: at the last frame within
    // their keys. The bounds are worked out when first asked for.
    for (size_t t = 0; t < keys.size(); ++t) {
        const std::vector<Record>& track = keys[t];
        if (track.empty() || frameCount <= 0) continue;
        // With 30 frames and keys from 5 to 12 this is 12. A track whose first key lies beyond the
        // last frame stays at that key.
        const int last = std::min(frameCount - 1, track.back()[kFrame]);
        if (last >= std::max(0, track.front()[kFrame])) moveTrack(track, states[t], last);
    }
    currentFrame = 0;
}

// Fills two caches, a box for each frame and the union over the frames. Since moveTrack leaves a
// state alone outside its keys, a track counts with its first key's box before that key's frame,
// and keeps the last box reached after its final key.
void Seb::computeBounds() const {
    boundsReady = true;
    frameBounds.assign(static_cast<size_t>(frameCount), {0, 0, 0, 0});
    // Every frame in turn from the first keys, on states of their own.
    std::vector<Record> all(keys.size());
    for (size_t t = 0; t < keys.size(); ++t)
        if (!keys[t].empty()) all[t] = keys[t].front();
    for (int f = 0; f < frameCount; ++f) {
        for (size_t t = 0; t < keys.size(); ++t)
            moveTrack(keys[t], all[t], f);
        bool any = false;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (const Record& s : all) {
            // Records of these two kinds do not widen the box, and a track without keys has
            // nothing to measure.
            if (s.empty() || s[kKind] == kMarker || s[kKind] == kGameData) continue;
            const int ax = s[kOffX], ay = s[kOffY], bx = s[kOffX] + s[kWidth], by = s[kOffY] + s[kHeight];
            // The first part seeds the corners, because starting from zeros would pull (0, 0) into
            // the box. Parts of (-5, 0, 10, 10) and (3, 2, 8, 20) give corners -5, 0 and 11, 22,
            // stored as -5, 0, 16, 22.
            if (!any) {
                x0 = ax, y0 = ay, x1 = bx, y1 = by;
                any = true;
            } else {
                x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
            }
        }
        frameBounds[static_cast<size_t>(f)] = {static_cast<int16_t>(x0), static_cast<int16_t>(y0),
                                               static_cast<int16_t>(x1 - x0), static_cast<int16_t>(y1 - y0)};
        if (f == 0) {
            bounds = {x0, y0, x1, y1};
        } else {
            bounds = {std::min(bounds[0], x0), std::min(bounds[1], y0), std::max(bounds[2], x1),
                      std::max(bounds[3], y1)};
        }
    }
    // The union is held as two corners during the walk, which makes merging a plain min and max,
    // and becomes position and size only here.
    bounds = {bounds[0], bounds[1], bounds[2] - bounds[0], bounds[3] - bounds[1]};
}

int Seb::nextFrame() {
    // Without this return, a bank with no frames would divide by zero below.
    if (frameCount <= 0) return 0;
    currentFrame = (currentFrame + 1) % frameCount;
    return currentFrame;
}

// The reference points into the stored states, so the next evaluation of the same track overwrites
// it; copy the record to keep it. A track number out of range gives an empty record.
const Seb::Record& Seb::evaluateTrack(int frame, int track) {
    static const Record empty;
    if (track < 0 || static_cast<size_t>(track) >= keys.size()) return empty;
    return moveTrack(keys[static_cast<size_t>(track)], states[static_cast<size_t>(track)], frame);
}

// The returned list is the live one that drawing also moves, so its contents hold only until the
// next evaluation or draw.
const std::vector<Seb::Record>& Seb::evaluate(int frame) {
    for (size_t t = 0; t < keys.size(); ++t)
        evaluateTrack(frame, static_cast<int>(t));
    return states;
}

const std::array<int, 4>& Seb::getBounds() const {
    if (!boundsReady) computeBounds();
    return bounds;
}

const std::array<int16_t, 4>& Seb::getFrameBounds(int frame) const {
    static const std::array<int16_t, 4> none = {0, 0, 0, 0};
    // Has to come before the range test, since frameBounds is not filled until the bounds are
    // computed.
    if (!boundsReady) computeBounds();
    if (frame < 0 || static_cast<size_t>(frame) >= frameBounds.size()) return none;
    return frameBounds[static_cast<size_t>(frame)];
}

// Paints one record at (x, y) plus its offsets. Shapes use the red, green and blue of the colour,
// not its alpha, and leave it as g's current colour. A kind of 0 or more is an index into images;
// negative kinds without a case here draw nothing.
void Seb::drawState(Graphics* g, float x, float y, Ary<Image>* images, const Record& s) {
    if (g == nullptr || s.size() < kFields) return;
    const float X = x + static_cast<float>(s[kOffX]);
    const float Y = y + static_cast<float>(s[kOffY]);
    const int kind = s[kKind];
    const unsigned colour = static_cast<unsigned>(s[kColour]);
    const int r = static_cast<int>((colour >> 16) & 0xFF), gr = static_cast<int>((colour >> 8) & 0xFF),
              b = static_cast<int>(colour & 0xFF);
    switch (kind) {
    case kFill:
        g->setColor(r, gr, b);
        g->fillRect(X, Y, static_cast<float>(s[kWidth]), static_cast<float>(s[kHeight]));
        return;
    case kOutline:
        g->setColor(r, gr, b);
        g->drawRect(X, Y, static_cast<float>(s[kWidth]), static_cast<float>(s[kHeight]));
        return;
    case kLine:
        g->setColor(r, gr, b);
        g->drawLine(X, Y, X + static_cast<float>(s[kWidth]), Y + static_cast<float>(s[kHeight]));
        return;
    default:
        break;
    }
    if (kind < 0 || images == nullptr) return;
    Image* image = images->get(kind);
    // A part whose image failed to load is left out rather than stopping the paint.
    if (image == nullptr) return;
    // Packs the two flips into the bits Graphics uses, 1 for horizontal and 2 for vertical, so
    // both together give 3.
    const int flip = s[kFlipV] * 2 + s[kFlipH];
    if (flip != 0) g->setFlipMode(flip);
    if (!opaqueParts) g->setRenderMode(1, 254, 1);
    g->drawRegion(image, X, Y, s[kSrcX], s[kSrcY], s[kWidth], s[kHeight]);
    // Mode and flip go back to the defaults, not to what the caller had set, and setRenderMode
    // also drops modes saved by pushRenderMode.
    if (!opaqueParts) g->setRenderMode(0, 255, 0);
    if (flip != 0) g->setFlipMode(0);
}

void Seb::drawTrack(Graphics* g, float x, float y, Ary<Image>* images, int track) {
    // A track of -1 stands for the whole bank.
    if (track == -1) {
        draw(g, x, y, images);
        return;
    }
    if (frameCount <= 0) return;
    const Record& s = evaluateTrack(currentFrame, track);
    if (!s.empty()) drawState(g, x, y, images, s);
}

void Seb::drawTrack(Graphics* g, float x, float y, Ary<Image>* images, int frame, int track) {
    if (track == -1) {
        draw(g, x, y, images, frame);
        return;
    }
    // Only currentFrame is put back afterwards; the stored state of the track stays at the frame
    // just drawn.
    const int saved = currentFrame;
    currentFrame = frame;
    drawTrack(g, x, y, images, track);
    currentFrame = saved;
}

void Seb::draw(Graphics* g, float x, float y, Ary<Image>* images) {
    // A bank without frames draws nothing.
    if (frameCount <= 0) return;
    // Tracks are painted in index order, so later ones cover earlier ones.
    for (size_t t = 0; t < keys.size(); ++t) {
        const Record& s = evaluateTrack(currentFrame, static_cast<int>(t));
        if (!s.empty()) drawState(g, x, y, images, s);
    }
}

void Seb::draw(Graphics* g, float x, float y, Ary<Image>* images, int frame) {
    // The frame is swapped in for one paint, so nextFrame carries on from where playback stood.
    const int saved = currentFrame;
    currentFrame = frame;
    draw(g, x, y, images);
    currentFrame = saved;
}
