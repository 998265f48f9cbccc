#pragma once

#include <string>

class Canvas;
class Image;
class Map;
class ResourceManager;
class String;

// What the game state needs of the platform shell, the presentation engine
// and the race: the device language, the key state holder, the platform tag,
// music and sound-effect playback, and the disposal of the engine's objects
// that the game state holds. The engine installs its own implementation at
// start-up; until then (and in the data tests) the quiet one answers: the
// language of core's language hook, no canvas, the tag "win", no sound.
class EngineHooks {
public:
    virtual ~EngineHooks() = default;

    virtual bool isJapaneseLanguage() = 0;
    virtual Canvas* getCanvas() = 0;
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
    std::string getPlatformName() override { return "win"; }
    void buildPortalUrl(const String&) override {}
    String getLocalizedText(const String& text) override;
    void playBackGroundMusic(const std::string&, bool) override {}
    void stopBackGroundMusic() override {}
    void setBackGroundMusicVolume(int) override {}
    void playSoundEffect(int, const std::string&, bool) override {}
    void setSoundEffectVolume(int, int) override {}
    void stopAllSoundEffects() override {}
    void destroy(ResourceManager*) override {}
    void destroy(Image*) override {}
    void destroy(Map*) override {}
};

// The hooks in force.
EngineHooks& engineHooks();
// Installs hooks that the caller keeps alive; null brings back the quiet ones.
void setEngineHooks(EngineHooks* hooks);
