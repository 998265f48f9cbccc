#pragma once

#include "game/data/EngineHooks.h"

// What the game state needs of the engine, for real: the device language and
// the localised texts, the input host's keys and soft-key captions, the
// platform tag and the portal address, music and sound effects through the
// platform's audio layer, resource packs and their sprite banks, and the
// disposal of the engine's objects the game state holds.
class EngineServices : public EngineHooks {
  public:
    bool isJapaneseLanguage() override;
    Canvas* getCanvas() override;
    bool isKeyPressed(int mask) override;
    String getSoftLabel1() override;
    String getSoftLabel2() override;
    std::string getPlatformName() override;
    // Builds the portal address (the text is not used).
    void buildPortalUrl(const String& text) override;
    String getLocalizedText(const String& text) override;

    void playBackGroundMusic(const std::string& name, bool loop) override;
    void stopBackGroundMusic() override;
    void setBackGroundMusicVolume(int level) override;
    void playSoundEffect(int slot, const std::string& name, bool flag) override;
    void setSoundEffectVolume(int slot, int level) override;
    void stopAllSoundEffects() override;
    bool isSoundEffectPlaying(int slot) override;
    void duckMusicForEffect(int id) override;

    ResourceManager* openResourcePack(const String& name, const String& packName) override;
    // Opens the pack packName (".dat" added) into group; a pack that is there
    // but cannot be read stops the game: StartupError names the file and
    // what is wrong with it.
    static void openPack(ResourceManager& group, const String& packName);
    int getSebFrameCount(ResourceManager* pack, int bank) override;
    std::string describeSeb(ResourceManager* pack, int bank) override;
    std::vector<SebTrackState> evaluateSeb(ResourceManager* pack, int bank, int frame) override;
    bool getSebFrameBounds(ResourceManager* pack, int bank, int frame, std::array<int, 4>& bounds) override;
    // AppData::prepareFigureImages of the drawing library.
    void prepareFigureImages(Vector<Human>* figures) override;

    void destroy(ResourceManager* pack) override;
    void destroy(Image* image) override;
    void destroy(Map* map) override;
};
