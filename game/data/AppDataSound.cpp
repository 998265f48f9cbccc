/*
 * Turns cue numbers into sound names from soundNames and hands them to the engine hooks, for one
 * looping tune and for numbered effects. A negative cue stops playback, and a cue past the list
 * changes nothing. Levels come from the settings record.
 */
#include "game/data/AppData.h"

#include "game/data/EngineHooks.h"

namespace {

const int BGM_VOLUME = 3;
const int SE_VOLUME = 4;

} // namespace

bool AppData::cueName(int cue, const char* extension, std::string& name) const
{
    if (cue < 0 || cue >= static_cast<int>(soundNames.size())) {
        return false;
    }
    const String& entry = soundNames[static_cast<size_t>(cue)];
    // Any entry that holds the extension loses its last four characters.
    name = entry.indexOf(extension) >= 0 ? std::string(entry.substring(0, entry.length() - 4)) : entry.text;
    return true;
}

void AppData::playBgm(int cue)
{
    if (cue < 0) {
        stopBgm();
        return;
    }
    std::string name;
    // Asking for the running tune does not restart it, and an unknown cue leaves it playing.
    if (cue == currentBgm || !cueName(cue, ".m4a", name)) {
        return;
    }
    currentBgm = cue;
    EngineHooks& hooks = engineHooks();
    hooks.playBackGroundMusic(name, true);
    // The settings level, applied directly: appliedBgmVolume stays.
    hooks.setBackGroundMusicVolume(settingsRecord.ints.at(BGM_VOLUME));
}

void AppData::stopBgm()
{
    // Forgetting the cue lets playBgm start the same tune again.
    currentBgm = -1;
    engineHooks().stopBackGroundMusic();
}

void AppData::setBgmVolume(int level)
{
    if (level < 0) {
        level = 0;
    }
    // Compared with the last level set here, not with the one playBgm applied.
    if (level == appliedBgmVolume) {
        return;
    }
    appliedBgmVolume = level;
    engineHooks().setBackGroundMusicVolume(level);
}

void AppData::playSe(int cue)
{
    EngineHooks& hooks = engineHooks();
    if (cue < 0) {
        hooks.stopAllSoundEffects();
        return;
    }
    std::string name;
    if (!cueName(cue, ".wav", name)) {
        return;
    }
    // The effect slot is the cue number itself.
    hooks.playSoundEffect(cue, name, false);
    hooks.setSoundEffectVolume(cue, settingsRecord.ints.at(SE_VOLUME));
}
