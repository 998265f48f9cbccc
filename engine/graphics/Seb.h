#pragma once

#include "core/Ary.h"
#include "core/Object.h"
#include "core/String.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

class Graphics;
class Image;
class InputStream;
class ResourceManager;

// A sprite-animation bank: frameCount frames of tracks, each track a list of keyframes that
// place an image part, a shape or a marker; offsets (and the sizes of shapes and markers)
// move linearly between keyframes in 12-bit fixed point.
//
// A keyframe record is 12 ints, indexed by the constants below. An empty record (a track
// without keyframes) has no values.
class Seb : public virtual Object {
  public:
    enum Field {
        kFrame = 0,
        kKind = 1,
        kSrcX = 2,
        kSrcY = 3,
        kWidth = 4,
        kHeight = 5,
        kOffX = 6,
        kOffY = 7,
        kFlipH = 8,
        kFlipV = 9,
        kBlend = 10,
        kColour = 11,
        kFields = 12
    };
    enum Kind { kMarker = -1, kFill = -2, kOutline = -3, kLine = -4, kGameData = -9 };
    // The fields of one keyframe or state, held in place (banks hold thousands of them):
    // kFields values, or none.
    class Record {
      public:
        Record() = default;
        // count is kFields or 0; every value is value.
        Record(size_t count, int value) : used(static_cast<uint8_t>(std::min<size_t>(count, kFields))) {
            values.fill(value);
        }

        size_t size() const { return used; }
        bool empty() const { return used == 0; }
        int& operator[](size_t i) { return values[i]; }
        const int& operator[](size_t i) const { return values[i]; }
        int* begin() { return values.data(); }
        int* end() { return values.data() + used; }
        const int* begin() const { return values.data(); }
        const int* end() const { return values.data() + used; }

        bool operator==(const Record& other) const {
            return used == other.used && std::equal(begin(), end(), other.begin());
        }
        bool operator!=(const Record& other) const { return !(*this == other); }

      private:
        std::array<int, kFields> values{};
        uint8_t used = 0;
    };

    // Reads the bank file from the stream (version 0 or 1). A damaged file raises a plain
    // text or the stream's end-of-data error.
    explicit Seb(InputStream* in);
    Seb(const Seb&) = delete;
    Seb& operator=(const Seb&) = delete;

    bool opaqueParts = true;

    int getFrameCount() const { return frameCount; }
    int getTrackCount() const { return static_cast<int>(keys.size()); }
    int getVersion() const { return version; }
    int getCurrentFrame() const { return currentFrame; }
    void setCurrentFrame(int frame) { currentFrame = frame; }
    // 0 for a bank without frames.
    int nextFrame();
    // The track's state moved to frame; empty for a track without keyframes or outside the
    // tracks.
    const Record& evaluateTrack(int frame, int track);
    const std::vector<Record>& evaluate(int frame);
    const std::vector<Record>& getKeys(int track) const { return keys.at(static_cast<size_t>(track)); }
    // x, y, w, h; zeros outside 0..frameCount-1.
    const std::array<int16_t, 4>& getFrameBounds(int frame) const;
    // x, y, w, h over every frame.
    const std::array<int, 4>& getBounds() const;

    void drawState(Graphics* g, float x, float y, Ary<Image>* images, const Record& s);
    void drawTrack(Graphics* g, float x, float y, Ary<Image>* images, int track);
    void drawTrack(Graphics* g, float x, float y, Ary<Image>* images, int frame, int track);
    void draw(Graphics* g, float x, float y, Ary<Image>* images);
    void draw(Graphics* g, float x, float y, Ary<Image>* images, int frame);

    void setName(const String& s) { name = s; }
    const String& getName() const { return name; }
    ResourceManager* getResourceManager() const { return owner; }
    void setResourceManager(ResourceManager* m) { owner = m; }

  private:
    void computeBounds() const;

    String name;
    int currentFrame = 0;
    int frameCount = 0;
    int version = 0;
    std::vector<std::vector<Record>> keys;
    std::vector<Record> states;
    // Worked out on the first request.
    mutable bool boundsReady = false;
    mutable std::array<int, 4> bounds = {0, 0, 0, 0};
    mutable std::vector<std::array<int16_t, 4>> frameBounds;
    ResourceManager* owner = nullptr;
};

// A global rectangle that game code keeps; no drawing reads it.
void setSebRect(int x, int y, int w, int h);
void clearSebRect();
const std::array<int, 4>* getSebRect();
