/*
 * Replaces the engine in tests. Calls that would have an outside effect, such as sound, the
 * portal, opening packs and destroying objects, are added to the calls list as text, in the order
 * they come. Questions are answered from public fields that the test fills in first; what is not
 * filled in gives null, false, -1 or the text unchanged. Pack pointers serve as map keys and are
 * not followed, so a test may use any address.
 */
#pragma once

#include "core/String.h"
#include "core/Vector.h"
#include "game/data/EngineHooks.h"
#include "game/data/Human.h"

#include <algorithm>
#include <array>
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
    // The key bits pressed this frame and the soft-key captions shown.
    int pressedKeys = 0;
    std::string softLabel1;
    std::string softLabel2;
    // A press is used up by the call that finds it: with pressedKeys 6, asking for mask 2 returns
    // true and leaves 4, and asking again returns false. All bits that match the mask are cleared
    // together.
    bool isKeyPressed(int mask) override
    {
        const int hit = pressedKeys & mask;
        pressedKeys &= ~hit;
        return hit != 0;
    }
    String getSoftLabel1() override { return String(softLabel1); }
    String getSoftLabel2() override { return String(softLabel2); }
    std::string getPlatformName() override { return "win"; }
    void buildPortalUrl(const String& text) override { calls.push_back("portal '" + text.text + "'"); }
    // A text without an entry comes back unchanged, so a test needs to list just the ones it wants
    // translated.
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
    // The last argument is left out of the log, so a test cannot tell from it which value was
    // passed.
    void playSoundEffect(int slot, const std::string& name, bool) override
    {
        calls.push_back("effect " + std::to_string(slot) + " " + name);
    }
    void setSoundEffectVolume(int slot, int level) override
    {
        calls.push_back("effect volume " + std::to_string(slot) + " " + std::to_string(level));
    }
    void stopAllSoundEffects() override { calls.push_back("effects stop"); }
    std::vector<int> playingEffects;
    // Reads the list set by the test; playSoundEffect does not add to it.
    bool isSoundEffectPlaying(int slot) override
    {
        return std::find(playingEffects.begin(), playingEffects.end(), slot) != playingEffects.end();
    }
    void duckMusicForEffect(int id) override { calls.push_back("duck " + std::to_string(id)); }
    // Packs handed out by openResourcePack, by pack name; absent names give
    // null.
    std::map<std::string, ResourceManager*> packs;
    ResourceManager* openResourcePack(const String& name, const String& packName) override
    {
        // Logged before the lookup, so an attempt that ends in null is in the list too. The pack
        // is found by packName alone.
        calls.push_back("open pack " + name.text + " " + packName.text);
        const auto it = packs.find(packName.text);
        return it == packs.end() ? nullptr : it->second;
    }
    int getSebFrameCount(ResourceManager* pack, int bank) override
    {
        const auto it = banks.find({pack, bank});
        // -1 stands for a null pack or an unknown bank, while a known bank without frames gives 0.
        return pack == nullptr || it == banks.end() ? -1 : static_cast<int>(it->second.size());
    }
    std::vector<SebTrackState> evaluateSeb(ResourceManager* pack, int bank, int frame) override
    {
        // Throws std::out_of_range for an unknown bank or frame, so callers have to check
        // getSebFrameCount first.
        return banks.at({pack, bank}).at(static_cast<size_t>(frame));
    }
    // Frame bounds by pack and bank: x, y, w, h of each frame.
    std::map<std::pair<ResourceManager*, int>, std::vector<std::array<int, 4>>> frameBounds;
    // Writes to bounds just when it returns true; otherwise the caller's values stay as they were.
    bool getSebFrameBounds(ResourceManager* pack, int bank, int frame, std::array<int, 4>& bounds) override
    {
        const auto it = frameBounds.find({pack, bank});
        if (it == frameBounds.end() || frame < 0 || static_cast<size_t>(frame) >= it->second.size()) {
            return false;
        }
        bounds = it->second[static_cast<size_t>(frame)];
        return true;
    }
    // The figures of each prepareFigureImages, as {kind, id, colour}.
    std::vector<std::vector<std::vector<int>>> preparedFigures;
    // Adds one list per call and copies the three numbers of each figure, so later changes to the
    // figures do not alter what was recorded.
    void prepareFigureImages(Vector<Human>* figures) override
    {
        std::vector<std::vector<int>> list;
        for (int i = 0; i < figures->size(); ++i) {
            const Human* h = figures->elementAt(i);
            list.push_back({h->kind, h->id, h->colour});
        }
        preparedFigures.push_back(list);
    }
    // The destroy calls are logged and free nothing, so the pointer need not belong to a real
    // object.
    void destroy(ResourceManager*) override { calls.push_back("destroy pack"); }
    void destroy(Image*) override { calls.push_back("destroy image"); }
    void destroy(Map*) override { calls.push_back("destroy map"); }
};
