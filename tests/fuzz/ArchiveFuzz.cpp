// The text archive (xls.dat) as a bundle may hold it, read as the boot
// loader reads it: its index, then every text list and data table it holds,
// in the loader's order, then the checks across the tables. A list or table
// is taken or refused with a plain text that names it; once everything is
// in, what the boot loader does next (the carry-over tables, the people)
// runs without a failure, and so does a script that opens a window of each
// kind the scripts open (a talk, a news text, an event message, a sponsor
// offer with its talk) on the last entry of its list. The sample bundle's
// archive comes back after each input.
#include "SampleGame.h"

#include "game/data/FormStack.h"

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

// Each step of a script that opens a window, in a form stack of its own,
// emptied afterwards.
void openEachWindow(AppData& g) {
    FormStackStandIn stack;
    setFormStack(&stack);
    AppData::Script script;
    if (g.talkLines.length > 0) {
        script.push_back({2, g.talkLines.length - 1});
        script.push_back({17, g.talkLines.length - 1});
    }
    if (!g.newsTexts.empty()) script.push_back({3, static_cast<int>(g.newsTexts.size()) - 1});
    if (g.eventMessages.length > 0) script.push_back({4, g.eventMessages.length - 1});
    for (std::vector<int>& step : script) {
        try {
            g.executeStep(&step, String(""), nullptr, &script);
        } catch (...) {
            std::fprintf(stderr, "the window of step %d %d of an accepted archive failed\n", step.at(0), step.at(1));
            __builtin_trap();
        }
    }
    for (int i = stack.getFormCount() - 1; i >= 0; --i)
        stack.closeForm(stack.getForm(i));
    setFormStack(nullptr);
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
        openEachWindow(g);
    }
    sample.restore();
    endFrame();
    return 0;
}
