#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/Ary.h"
#include "core/BundleKeys.h"
#include "core/String.h"

class FormBase;
class FormManager;
class Graphics;
class Image;
class ResourceManager;
class TouchEvent;

// What the application frame needs of the game and of the engine pieces that
// are not there yet, in one interface. The game implements it
// (its game state and form stack); the program runs a demo implementation
// until then, and tests use fakes. The groups marked "until ..." are seams:
// their defaults do nothing, and the application frame calls the real
// functions directly once those pieces exist.
class GameHooks {
  public:
    virtual ~GameHooks() = default;

    // --- The game state ---
    // Creates the game state on the first call (which creates the boot,
    // title, room and race forms and registers the two name lists); later
    // calls do nothing.
    virtual void createGameState() = 0;
    // The form shown first.
    virtual FormBase* bootForm() = 0;
    // The registered name lists: 0 the save-record names, 1 the resource-pack
    // names, whose first holds the soft-key and text tables.
    virtual std::vector<std::vector<String>> nameLists() = 0;
    // Reads the saved settings record; false when the store holds none.
    virtual bool loadSystem() = 0;
    // Whether the run writes save records: such a run takes the save
    // folder's lock at its start (core/SaveFolderLock.h); one that only reads
    // does not.
    virtual bool writesSaves() { return true; }
    // The int32 values of the settings record (3 the music volume level, 18
    // the on-screen pad mode); empty before any were loaded.
    virtual std::vector<int> systemSettings() = 0;
    virtual void setBgmVolume(int level) = 0;
    virtual void reapplyBgmVolume() = 0;
    virtual bool isSePlaying(int id) = 0;

    // --- The game's form stack ---
    // The one form stack, created on first use.
    virtual FormManager* formManager() = 0;
    // The application became active again.
    virtual void resumeForms();

    // --- Build configuration of the resource packs ---
    // The eleven 32-bit constants of the data scrambler's key (empty: the
    // packs are not scrambled) and the pairs {checksum of a data file's name,
    // checksum of its content} (empty: nothing is checked). By default those
    // of the bundle folder's key file (core/BundleKeys.h); a damaged key file
    // throws its reason.
    virtual BundleKeys bundleKeys();

    // --- Engine pieces, until the text tables exist ---
    virtual void loadSoftKeyTable(Ary<Ary<String>>* /*rows*/) {}
    virtual void loadTextTable(Ary<Ary<String>>* /*rows*/) {}

    // --- What the surfaces ask of the game state and its screens ---
    // Writes one of the settings values (the pad writes 18, the pad mode,
    // only when the list has that slot).
    virtual void setSystemSetting(int /*index*/, int /*value*/) {}
    // Writes the settings record at once.
    virtual void saveSystem() {}
    // The off-screen picture of the race circuit; null when there is none.
    virtual Image* raceMapImage() { return nullptr; }
    // The resource group whose sprite bank 3 is the picture of the race
    // screen's touch effects; null when there is none.
    virtual ResourceManager* effectResources() { return nullptr; }

    // The race screen's (form id 3) display flags and the size of the part of
    // the race map that its view shows.
    struct RaceView {
        bool started = false;
        bool scenePainted = false;
        bool mapDrawn = false;
        int width = 0;
        int height = 0;
    };
    virtual RaceView raceView(FormBase* /*race*/) { return {}; }
    // The bottom form's re-layout (the room screen, id 2, and the race
    // screen, id 3) after the game view's logical size changed.
    virtual void resetLayout(FormBase* /*form*/) {}
    // The current form's touch hook, called before the game view's default
    // action: false when the form consumed the event.
    virtual bool handleEvent(FormBase* /*form*/, TouchEvent& /*e*/) { return true; }
    // Whether the management sub-screen (id 5) is in a marked mode.
    virtual bool isModeFlagSet(FormBase* /*subForm*/) { return false; }
    // The key (a KeyState mask) that answers the screen on top as a player
    // would when it waits for the player: a window's select (or the arrow
    // toward its first button that can be taken), a race day's
    // waiting screens' select, a list's back; 0 when the top screen waits for
    // no answer.
    virtual int answerKey() { return 0; }
    // The news page's (id 8) scroll bar, drawn for button id 15: the knob's
    // position and length, or nothing when no knob was drawn.
    virtual std::optional<std::array<int, 2>> drawScrollBar(FormBase* /*lineup*/, Graphics* /*g*/, int /*x*/,
                                                            int /*y*/, int /*w*/, int /*h*/, int /*top*/,
                                                            int /*last*/, int /*visible*/, bool /*touched*/) {
        return std::nullopt;
    }
};

// The hooks in use; throws std::logic_error when none are installed.
GameHooks& gameHooks();
bool hasGameHooks();
// Installs hooks (null: none); the caller keeps ownership.
void setGameHooks(GameHooks* hooks);
