#pragma once

#include <vector>

#include "core/Ary.h"
#include "core/String.h"

class FormBase;
class FormManager;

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
    // names, which begin with "title".
    virtual std::vector<std::vector<String>> nameLists() = 0;
    // Reads the saved settings record; false when the store holds none.
    virtual bool loadSystem() = 0;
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
    // packs are not scrambled). By default those of the bundle folder's key
    // file (core/BundleKeys.h); a damaged key file throws its reason.
    virtual std::vector<int> scramblerKey();
    // Pairs {checksum of a data file's name, checksum of its content}; empty
    // checks nothing. By default the table of the bundle folder's key file.
    virtual std::vector<long long> resourceChecksums();

    // --- Engine pieces, until the text tables, surfaces and pad exist ---
    virtual void loadSoftKeyTable(Ary<Ary<String>>* /*rows*/) {}
    virtual void loadTextTable(Ary<Ary<String>>* /*rows*/) {}
    // The game surface manager with the game view and the pad.
    virtual void createSurfaceManager() {}
    virtual void setPadMode(int /*mode*/) {}
    virtual int padMode() { return 0; }
};

// The hooks in use; throws std::logic_error when none are installed.
GameHooks& gameHooks();
// Installs hooks (null: none); the caller keeps ownership.
void setGameHooks(GameHooks* hooks);
