#pragma once

#include "core/String.h"
#include "game/data/EngineHooks.h"

#include <map>
#include <string>
#include <vector>

// Engine hooks that write every call into a log, one line per call.
class FakeEngineHooks : public EngineHooks {
public:
    bool japanese = false;
    std::vector<std::string> calls;
    // Localised texts by their Japanese key.
    std::map<std::string, std::string> localized;
    // Sprite banks by pack and bank number: the tracks of every frame.
    std::map<std::pair<ResourceManager*, int>, std::vector<std::vector<SebTrackState>>> banks;

    bool isJapaneseLanguage() override { return japanese; }
    Canvas* getCanvas() override { return nullptr; }
    std::string getPlatformName() override { return "win"; }
    void buildPortalUrl(const String& text) override { calls.push_back("portal '" + text.text + "'"); }
    String getLocalizedText(const String& text) override
    {
        const auto it = localized.find(text.text);
        return it == localized.end() ? text : String(it->second);
    }
    void playBackGroundMusic(const std::string& name, bool loop) override
    {
        calls.push_back("music " + name + (loop ? " loop" : ""));
    }
    void stopBackGroundMusic() override { calls.push_back("music stop"); }
    void setBackGroundMusicVolume(int level) override { calls.push_back("music volume " + std::to_string(level)); }
    void playSoundEffect(int slot, const std::string& name, bool) override
    {
        calls.push_back("effect " + std::to_string(slot) + " " + name);
    }
    void setSoundEffectVolume(int slot, int level) override
    {
        calls.push_back("effect volume " + std::to_string(slot) + " " + std::to_string(level));
    }
    void stopAllSoundEffects() override { calls.push_back("effects stop"); }
    int getSebFrameCount(ResourceManager* pack, int bank) override
    {
        const auto it = banks.find({pack, bank});
        return pack == nullptr || it == banks.end() ? -1 : static_cast<int>(it->second.size());
    }
    std::vector<SebTrackState> evaluateSeb(ResourceManager* pack, int bank, int frame) override
    {
        return banks.at({pack, bank}).at(static_cast<size_t>(frame));
    }
    void destroy(ResourceManager*) override { calls.push_back("destroy pack"); }
    void destroy(Image*) override { calls.push_back("destroy image"); }
    void destroy(Map*) override { calls.push_back("destroy map"); }
};
