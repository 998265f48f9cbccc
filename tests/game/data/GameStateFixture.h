#pragma once

#include "FakeEngineHooks.h"

#include "core/GlobalObjects.h"
#include "core/RecordStore.h"
#include "core/UserDefaults.h"
#include "game/data/AppData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// A game state made afresh for each test, with recording engine hooks and a
// save folder of its own that is removed afterwards.
class GameStateFixture : public ::testing::Test {
protected:
    FakeEngineHooks hooks;
    std::filesystem::path saveFolder;

    void SetUp() override
    {
        char pattern[] = "/tmp/gamedata-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        saveFolder = pattern;
        useSaveFolder();
        // What a new run finds: no record scanned yet, and the default
        // settings taken afresh in the language the test runs in.
        RecordStore::forgetScan();
        AppData::defaultSettingsInts = NumArray<int>();
        setEngineHooks(&hooks);
        AppData::setRandomSource({});
        AppData::seedRandom(1);
    }

    void TearDown() override
    {
        instancePool.removeAllElements();
        clearStatics();
        setEngineHooks(nullptr);
        setStandardUserDefaults(nullptr);
        std::filesystem::remove_all(saveFolder);
    }

    // A new store object over the same folder, as a new run would open it.
    void useSaveFolder() { setStandardUserDefaults(std::make_unique<FileUserDefaults>(saveFolder.string())); }

    AppData& game() { return *AppData::getInstance(); }

    // The game state with a fresh game record and ledger.
    AppData& gameInProgress()
    {
        AppData& g = game();
        g.resetSettings();
        delete g.gameRecord;
        g.gameRecord = AppData::newGameRecord();
        g.resetLedger();
        return g;
    }
};
