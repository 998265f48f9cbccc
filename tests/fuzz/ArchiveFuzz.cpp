// The text archive (xls.dat) as a bundle may hold it, read as the boot
// loader reads it: its index, then every text list and data table it holds,
// in the loader's order, then the checks across the tables. A list or table
// is taken or refused with a plain text that names it; once everything is
// in, what the boot loader does next (the carry-over tables, the people)
// runs without a failure. The sample bundle's archive comes back after each
// input.
#include "SampleGame.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// The entries of the archive in the boot loader's order.
constexpr std::array<const char*, 18> kEntries = {
    "manual.txt", "talk.txt",      "news.txt",   "events.txt", "evtmsgs.txt", "strtbl.txt",
    "charas.txt", "chips.txt",     "circuits.txt", "entries.txt", "sponsors.txt", "teams.txt",
    "carBodies.txt", "drives.txt", "items.txt",  "trainings.txt", "parts.txt", "partsType.txt"};

// A plain text naming an entry of the archive, or a file of its own.
bool namesAFile(const std::string& what) {
    return what.find(".txt") != std::string::npos || what.find(".csv") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SampleGame sample;
    AppData& g = SampleGame::game();
    // The entries' texts as the pack reader gives them; a damaged pack (its
    // index, an entry cut short or compressed) fails in the reader, which the
    // boot loader reports by the step's file.
    std::vector<std::pair<const char*, std::string>> texts;
    try {
        JarInflater pack(new ByteArray(asBytes(data, size)));
        for (const char* entry : kEntries) {
            std::unique_ptr<ByteArray> bytes(pack.exists(String(entry)) ? pack.getBytes(String(entry)) : nullptr);
            if (bytes != nullptr) {
                texts.emplace_back(entry, String(bytes.get()).text);
            }
        }
    } catch (const String&) {
        texts.clear();
    } catch (const std::string&) {
        texts.clear();
    }
    bool loaded = !texts.empty();
    try {
        for (const auto& [entry, text] : texts) {
            g.loadTextEntry(String(entry), String(text));
        }
        if (loaded) {
            g.validateTables();
        }
    } catch (const std::string& what) {
        if (!namesAFile(what)) {
            std::fprintf(stderr, "a failure that names no file: %s\n", what.c_str());
            __builtin_trap();
        }
        loaded = false;
    }
    if (loaded) {
        g.loadCarryOver();
        g.rebuildCharacters();
    }
    sample.restore();
    endFrame();
    return 0;
}
