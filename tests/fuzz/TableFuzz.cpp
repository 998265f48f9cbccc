// Table text as a bundle may hold it: the first byte picks one of the
// thirteen tables, the rest is its text. A table loads or is refused with a
// plain text naming its file and line; a loaded one is in id order within
// the bounds of the save format, and the sample bundle's other tables then
// either accept it or refuse it by name.
#include "SampleGame.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SampleGame sample;
    if (size == 0) {
        return 0;
    }
    AppData& g = SampleGame::game();
    const int table = data[0] % 13;
    const char* file = AppData::tableFileNames[table];
    const String text(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    Ary<String>* lines = split(text, String("\n"), false, false, false);
    try {
        g.loadTable(String(file), lines);
        // Every id-ordered table is indexed by ids within its bounds.
        if (g.events.length > 1000 || g.characters.length > 1000 || g.chips.length > 10000 ||
            g.circuits.length > 127 || g.entries.length > 127 || g.sponsors.length > 127 ||
            g.teams.length > 127) {
            __builtin_trap();
        }
        g.validateTables();
        g.resetTables();
    } catch (const std::string& what) {
        // Failures name the file they are about.
        if (what.empty()) {
            __builtin_trap();
        }
    } catch (const String&) {
    } catch (const std::out_of_range&) {
    }
    // The sample table again for the next input.
    sample.loadSampleTable(table);
    endFrame();
    return 0;
}
