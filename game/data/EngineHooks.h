#pragma once

#include <array>
#include <string>
#include <vector>

class Canvas;
class Human;
class Image;
class Map;
class ResourceManager;
class String;
template <class T>
class Vector;

// The state of one track (layer) of a sprite-bank frame, as far as the data
// tables and the room layout read it: the picture kind (-1 nothing shown, -9
// a marker part), the size and the offset.
struct SebTrackState {
    int kind = -1;
    int width = 0;
    int height = 0;
    int offsetY = 0;
    int offsetX = 0;
};

// What the game state needs of the platform shell, the presentation engine
// and the race: the device language, the key state holder, the platform tag,
// music and sound-effect playback, and the disposal of the engine's objects
// that the game state holds. The engine installs its own implementation at
// start-up; until then (and in the data tests) the quiet one answers: the
// language of core's language hook, no canvas and no keys, the tag "win",
// no sound and no packs.
class EngineHooks {
public:
    virtual ~EngineHooks() = default;

    virtual bool isJapaneseLanguage() = 0;
    virtual Canvas* getCanvas() = 0;
    // True when a bit of mask was newly pressed this frame; the bits reported
    // are cleared. Key code 21 is the first soft key, 22 the second.
    virtual bool isKeyPressed(int mask) = 0;
    // The soft-key captions now shown.
    virtual String getSoftLabel1() = 0;
    virtual String getSoftLabel2() = 0;
    virtual std::string getPlatformName() = 0;
    virtual void buildPortalUrl(const String& text) = 0;
    // The text of the device language for text; text itself when the
    // localised table has no row for it.
    virtual String getLocalizedText(const String& text) = 0;

    // The bundle file name + ".m4a" replaces the music and starts it.
    virtual void playBackGroundMusic(const std::string& name, bool loop) = 0;
    virtual void stopBackGroundMusic() = 0;
    // Gain 0 for a level of 0 or less, else 0.2 per level up to 1.0.
    virtual void setBackGroundMusicVolume(int level) = 0;
    // On the first use of slot loads name + ".wav" into it, then plays it.
    virtual void playSoundEffect(int slot, const std::string& name, bool flag) = 0;
    virtual void setSoundEffectVolume(int slot, int level) = 0;
    virtual void stopAllSoundEffects() = 0;
    virtual bool isSoundEffectPlaying(int slot) = 0;
    // Lowers the music while effect id plays (an id below 1 restores it).
    virtual void duckMusicForEffect(int id) = 0;

    // A resource manager named name over the resource pack packName, opened
    // at once; null when the engine cannot make one. A pack that cannot be
    // read raises.
    virtual ResourceManager* openResourcePack(const String& name, const String& packName) = 0;

    // Frames of sprite bank bank of pack; -1 when the pack is null or has no
    // such bank.
    virtual int getSebFrameCount(ResourceManager* pack, int bank) = 0;
    // Where that bank comes from, for a line that blames it: "NAME.seb of the
    // pack GROUP"; empty when unknown.
    virtual std::string describeSeb(ResourceManager* /*pack*/, int /*bank*/) { return {}; }
    // Every track of one frame of that bank, in track order.
    virtual std::vector<SebTrackState> evaluateSeb(ResourceManager* pack, int bank, int frame) = 0;
    // The bounding box (x, y, w, h, from the point where the frame is drawn)
    // of one frame of that bank into bounds; false, leaving bounds, when the
    // pack, the bank, the frame or the bank's table of frame bounds is
    // missing.
    virtual bool getSebFrameBounds(ResourceManager* pack, int bank, int frame, std::array<int, 4>& bounds) = 0;

    // Makes the team-coloured pictures of the figures ready for drawing
    // (AppData::prepareFigureImages of the drawing library); nothing until
    // the engine's hooks forward it.
    virtual void prepareFigureImages(Vector<Human>* /*figures*/) {}

    // Deletes an object of the engine or the race through its virtual
    // destructor. Called only with non-null pointers.
    virtual void destroy(ResourceManager* pack) = 0;
    virtual void destroy(Image* image) = 0;
    virtual void destroy(Map* map) = 0;
};

// The answers used until the engine installs its hooks. Nothing here can make
// an engine object, so destroy is never reached with one.
class QuietEngineHooks : public EngineHooks {
public:
    bool isJapaneseLanguage() override;
    Canvas* getCanvas() override { return nullptr; }
    bool isKeyPressed(int) override { return false; }
    String getSoftLabel1() override;
    String getSoftLabel2() override;
    std::string getPlatformName() override { return "win"; }
    void buildPortalUrl(const String&) override {}
    String getLocalizedText(const String& text) override;
    void playBackGroundMusic(const std::string&, bool) override {}
    void stopBackGroundMusic() override {}
    void setBackGroundMusicVolume(int) override {}
    void playSoundEffect(int, const std::string&, bool) override {}
    void setSoundEffectVolume(int, int) override {}
    void stopAllSoundEffects() override {}
    bool isSoundEffectPlaying(int) override { return false; }
    void duckMusicForEffect(int) override {}
    ResourceManager* openResourcePack(const String&, const String&) override { return nullptr; }
    int getSebFrameCount(ResourceManager*, int) override { return -1; }
    std::vector<SebTrackState> evaluateSeb(ResourceManager*, int, int) override { return {}; }
    bool getSebFrameBounds(ResourceManager*, int, int, std::array<int, 4>&) override { return false; }
    void destroy(ResourceManager*) override {}
    void destroy(Image*) override {}
    void destroy(Map*) override {}
};

// The hooks in force.
EngineHooks& engineHooks();
// Installs hooks that the caller keeps alive; null brings back the quiet ones.
void setEngineHooks(EngineHooks* hooks);
