/*
 * Answers the engine's requests by passing them on to the canvas singleton, the platform's text
 * and sound functions, the sprite-bank helpers and the game state. The methods here keep no state
 * of their own. Only the opening of packs adds real logic: it turns a damaged file into a start-up
 * error that names the file. Packs opened here belong to the caller, who hands them back through
 * destroy.
 */
#include "game/screens/EngineServices.h"

#include "core/BundleFiles.h"
#include "core/Utf8.h"
#include "engine/app/Canvas.h"
#include "engine/app/ExceptionText.h"
#include "engine/app/Main.h"
#include "engine/app/PlatformUtils.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/LocalizedText.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/race/Map.h"
#include "platform/audio/Music.h"
#include "platform/audio/SoundEffects.h"

bool EngineServices::isJapaneseLanguage() {
    // The leading :: picks the free function. Without it the name would find this method again and
    // recurse without end; the same holds for the other forwarders whose names match.
    return ::isJapaneseLanguage();
}

Canvas* EngineServices::getCanvas() {
    return Canvas::getInstance();
}

bool EngineServices::isKeyPressed(int mask) {
    return Canvas::getInstance()->isKeyPressed(mask);
}

String EngineServices::getSoftLabel1() {
    return Canvas::getInstance()->getSoftLabel1();
}

String EngineServices::getSoftLabel2() {
    return Canvas::getInstance()->getSoftLabel2();
}

std::string EngineServices::getPlatformName() {
    return ::getPlatformName().text;
}

void EngineServices::buildPortalUrl(const String& /*text*/) {
    ::buildPortalUrl();
}

String EngineServices::getLocalizedText(const String& text) {
    return String(::getLocalizedText(text));
}

void EngineServices::playBackGroundMusic(const std::string& name, bool loop) {
    ::playBackGroundMusic(name, loop);
}

void EngineServices::stopBackGroundMusic() {
    ::stopBackGroundMusic();
}

void EngineServices::setBackGroundMusicVolume(int level) {
    ::setBackGroundMusicVolume(level);
}

void EngineServices::playSoundEffect(int slot, const std::string& name, bool flag) {
    ::playSoundEffect(slot, name, flag);
}

void EngineServices::setSoundEffectVolume(int slot, int level) {
    ::setSoundEffectVolume(slot, level);
}

void EngineServices::stopAllSoundEffects() {
    ::stopAllSoundEffects();
}

bool EngineServices::isSoundEffectPlaying(int slot) {
    return ::isSoundEffectPlaying(slot);
}

void EngineServices::duckMusicForEffect(int id) {
    muteMusicForEffect(id);
}

// The first name labels the group and packName chooses the file. The caller owns the result. If
// opening fails, the half-made group is deleted before the exception travels on, so no pointer is
// lost.
ResourceManager* EngineServices::openResourcePack(const String& name, const String& packName) {
    auto* pack = new ResourceManager(name);
    try {
        openPack(*pack, packName);
    } catch (...) {
        delete pack;
        throw;
    }
    return pack;
}

// Fills a group the caller already has; packName "room" stands for the file "room.dat". A file
// that does not exist raises nothing here and leaves the group as open left it, so callers that
// need the pack must check its contents.
void EngineServices::openPack(ResourceManager& group, const String& packName) {
    const std::string file = packName.text + ".dat";
    try {
        group.open(packName, false);
        // The pack reader takes a file that fails its checksum for a missing
        // one; a file that is there is asked again for its reason.
        if (group.images.length == 0 && group.sebs.length == 0 && bundleFileExists(String(file)))
            (void)loadResource(String(file));
    } catch (...) {
        // Whatever was thrown becomes a StartupError carrying the file name and the first reason.
        // The reason has to be read inside this handler, since current_exception is empty outside
        // one.
        throw StartupError("the pack \"" + file + "\" is damaged: " + damageText(std::current_exception()));
    }
}

int EngineServices::getSebFrameCount(ResourceManager* pack, int bank) {
    return spriteFrameCount(pack, bank);
}

std::string EngineServices::describeSeb(ResourceManager* pack, int bank) {
    const Seb* seb = spriteBank(pack, bank);
    // A bank that is not found gives an empty description, and pack->name is read only once a bank
    // was found.
    if (seb == nullptr) return {};
    return escapedText(seb->getName().text) + " of the pack " + escapedText(pack->name.text);
}

std::vector<SebTrackState> EngineServices::evaluateSeb(ResourceManager* pack, int bank, int frame) {
    return spriteTrackStates(pack, bank, frame);
}

bool EngineServices::getSebFrameBounds(ResourceManager* pack, int bank, int frame,
                                       std::array<int, 4>& bounds) {
    return spriteFrameBounds(pack, bank, frame, bounds);
}

void EngineServices::prepareFigureImages(Vector<Human>* figures) {
    AppData::getInstance()->prepareFigureImages(figures);
}

// The three overloads delete here because this file includes the full class definitions; deleting
// through a mere forward declaration would not run the destructor properly. Null is accepted, and
// the pointer is dead afterwards.
void EngineServices::destroy(ResourceManager* pack) {
    delete pack;
}

void EngineServices::destroy(Image* image) {
    delete image;
}

void EngineServices::destroy(Map* map) {
    delete map;
}
