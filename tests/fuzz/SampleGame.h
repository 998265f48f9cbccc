#pragma once

// The game state over the tables of the sample bundle the build writes, for
// the fuzz targets that read saved games: the tables loaded as the boot
// loader loads them, the settings at their defaults, and a save store in
// memory.
#include "FuzzCommon.h"

#include "core/BundleFiles.h"
#include "core/BundleKeys.h"
#include "core/ByteArray.h"
#include "core/Checksum.h"
#include "core/JarInflater.h"
#include "core/StreamFunctions.h"
#include "core/StringUtils.h"
#include "core/UserDefaults.h"
#include "game/data/AppData.h"
#include "game/data/FakeEngineHooks.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#ifndef PITWALL_FUZZ_BUNDLE
#error "PITWALL_FUZZ_BUNDLE names the bundle folder of the build"
#endif

struct SampleGame {
    FakeEngineHooks hooks;
    MemoryUserDefaults* store = nullptr;
    // The text of each table file, in the order of AppData::tableFileNames.
    std::vector<std::string> tableTexts;

    SampleGame() {
        auto memory = std::make_unique<MemoryUserDefaults>();
        store = memory.get();
        setStandardUserDefaults(std::move(memory));
        setEngineHooks(&hooks);
        const char* bundle = std::getenv("PITWALL_BUNDLE");
        setBundleRoot(bundle != nullptr && *bundle != 0 ? bundle : PITWALL_FUZZ_BUNDLE);
        std::string error;
        ByteArray* archive = nullptr;
        if (registerBundleKeys(error)) {
            archive = loadResource(String("xls.dat"));
        }
        if (archive == nullptr) {
            std::fprintf(stderr, "the sample bundle's xls.dat cannot be read (%s)\n", error.c_str());
            std::abort();
        }
        JarInflater pack(archive);
        AppData& g = game();
        for (int t = 0; t < 13; ++t) {
            const char* file = AppData::tableFileNames[t];
            tableTexts.push_back(entryText(pack, file));
            loadSampleTable(t);
        }
        // The text lists the game reads besides, as the boot loader loads
        // them: the scripts and windows look their lines up.
        for (const char* file : textListNames) {
            listTexts.push_back(entryText(pack, file));
            g.loadTextEntry(String(file), String(listTexts.back()));
        }
        g.validateTables();
        g.resetSettings();
        g.loadCarryOver();
        endFrame();
    }

    static constexpr const char* textListNames[] = {"manual.txt", "talk.txt", "news.txt", "evtmsgs.txt",
                                                     "strtbl.txt"};
    std::vector<std::string> listTexts;

    static std::string entryText(JarInflater& pack, const char* file) {
        std::unique_ptr<ByteArray> bytes(pack.getBytes(String(file)));
        if (!bytes) {
            std::fprintf(stderr, "%s is missing from the sample bundle\n", file);
            std::abort();
        }
        return String(bytes.get()).text;
    }

    // Every table and text list of the sample bundle again, checked, with the
    // tables that follow from them.
    void restore() {
        AppData& g = game();
        for (size_t i = 0; i < listTexts.size(); ++i) {
            g.loadTextEntry(String(textListNames[i]), String(listTexts[i]));
        }
        for (int t = 0; t < 13; ++t) {
            g.loadTextEntry(String(AppData::tableFileNames[t]), String(tableTexts.at(static_cast<size_t>(t))));
        }
        g.validateTables();
        g.loadCarryOver();
    }

    static AppData& game() { return *AppData::getInstance(); }

    // Table t of the sample bundle, as the boot loader reads it.
    void loadSampleTable(int t) {
        game().loadTable(
            String(AppData::tableFileNames[t]),
            split(String(tableTexts.at(static_cast<size_t>(t))), String("\n"), false, false, false));
    }

    // bytes behind the record store's checksum header.
    static std::vector<char> framed(const std::vector<char>& payload) {
        std::vector<char> stored(8, 0);
        longToBytes(crc32Of(payload), stored);
        stored.insert(stored.end(), payload.begin(), payload.end());
        return stored;
    }
};
