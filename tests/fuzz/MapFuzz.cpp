// Course maps as a bundle may hold them, with the chip models of the sample
// bundle: a map is read and its course built, or it is refused with
// "IllegalFileException(fuzz.mab: what is wrong)"; on a built map with a
// grid slot for each car, a field of three racers runs race frames. A race
// frame may fail only as the race day gives itself up (a plain text); any
// other failure, and every sanitizer report, is a finding.
#include "SampleGame.h"

#include "game/race/Map.h"
#include "game/race/RaceCore.h"
#include "game/race/RaceField.h"

#include <memory>
#include <string>

namespace {

constexpr int kPlayers = 1;
constexpr int kRivals = 2;
constexpr int kFrames = 200;

struct RaceDay : SampleGame {
    RaceDay() {
        AppData& g = game();
        g.gameRecord = AppData::newGameRecord();
        g.resetLedger();
        racefield::loadTables(g, kRivals, 2);
        g.chipPacks.assign(3, nullptr);
        endFrame();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RaceDay day;
    AppData& g = SampleGame::game();
    auto map = std::make_unique<Map>();
    try {
        map->load(new ByteArray(asBytes(data, size)), "fuzz.mab");
        map->build();
    } catch (const String& refusal) {
        if (refusal.text.rfind("IllegalFileException(fuzz.mab: ", 0) != 0) {
            __builtin_trap();
        }
        endFrame();
        return 0;
    }
    if (static_cast<int>(map->startSlots.size()) >= kPlayers + kRivals) {
        g.map = map.get();
        // Cars as good as new for every race.
        racefield::lineUp(g, kPlayers);
        RaceCore core;
        core.console = [](const std::string&) {};
        try {
            core.setUp(1);
            for (int f = 0; f < kFrames && !core.step(); ++f) {
            }
        } catch (const String&) {
        } catch (const std::string&) {
        }
        g.map = nullptr;
        g.clearHumans();
    }
    day.hooks.calls.clear();
    endFrame();
    return 0;
}
