// Saved games behind a valid checksum: the payload of a game record (first
// byte even) or of the settings record (odd) as a hand edit, another build or
// another bundle may leave it. A game record loads only when every value in
// it holds, and the rules then run on it without a failure; a refused one
// (damaged, or of another format) leaves the running game as it was. The settings record never leaves an
// unreadable summary behind.
#include "SampleGame.h"

#include "game/data/EntryData.h"
#include "game/data/EntryRecord.h"

#include <stdexcept>

namespace {

struct Running : SampleGame {
    std::vector<char> record;

    Running() {
        AppData& g = game();
        AppData::seedRandom(3);
        g.newGame(1, String("FUZZ"), 2);
        // A car in development, an entry entered: more of the record in use.
        if (g.carBodies.length > 0 && g.drives.length > 0) {
            g.startCarDevelopment(0, 0, 0, 0);
        }
        for (EntryData* entry : g.entries.data) {
            if (entry != nullptr && entry->state == 1) {
                entry->enter();
                break;
            }
        }
        g.saveGame(false);
        record = store->values.at("SAVE_2");
        endFrame();
    }
};

// What the week's rules and the screens compute from a loaded game; a
// range error here is a value the load should have refused.
void playOn(AppData& g) {
    g.saveGame(true);
    g.runUnlockPass();
    g.stepCheckCountdowns(true, true, true);
    g.stepDelayEvents();
    g.stepNotices();
    for (Group* group : g.groups.data) {
        (void)group->getSkill(Character::TECH);
        (void)group->getLeaderId();
        (void)group->getTotalFee();
        for (int rank = 0; rank < 6; ++rank) {
            (void)group->getForecastLevel(rank, false);
        }
        if (group->bodyIndex >= 0) {
            (void)group->getDevelopDays(g.carBodies.get(group->bodyIndex));
        }
        if (group->partIndex >= 0) {
            (void)group->getDevelopDays(g.parts.get(group->partIndex));
        }
        if (group->itemIndex >= 0) {
            (void)group->getResearchDays(g.items.get(group->itemIndex));
        }
        group->rollMemberBonus();
    }
    for (Character* person : g.characters.data) {
        if (person == nullptr) {
            continue;
        }
        (void)person->getGrade();
        (void)person->getLevelUpCost();
        (void)person->getRenewalFee();
        if (person->findGroupIndex() >= 0) {
            person->chargeAura();
        }
    }
    for (Car* car : g.cars.data) {
        if (car == nullptr) {
            continue;
        }
        for (int p = 0; p < Car::PARAM_COUNT; ++p) {
            (void)car->getParam(p);
        }
        (void)car->getSellPrice();
        (void)car->getResearchData();
        (void)car->getBodyImage();
    }
    for (EntryData* entry : g.entries.data) {
        if (entry == nullptr || entry->standings == nullptr) {
            continue;
        }
        for (int race = 0; race < static_cast<int>(entry->races.size()) && race < entry->standings->racesRun;
             ++race) {
            (void)entry->getTeamPosition(race, 0);
            (void)entry->getTeamPoints(race, 0);
        }
    }
    for (int slot : {GameInt::SINGLE_ENTRY_ID, GameInt::DOZAD_DOVU_ENTRY_ID}) {
        const int id = g.gameRecord->ints.at(static_cast<size_t>(slot));
        if (id != -1) {
            (void)g.entries.get(id)->getCurrentRace();
            (void)g.entries.get(id)->getCurrentCircuit();
        }
    }
    if (g.gameRecord->ints.at(GameInt::RACE_ENTRY_INDEX) != -1) {
        g.simulateRaceDayEntry();
    }
    g.rotateHiringMarket(1);
    g.saveGame(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Running running;
    if (size == 0) {
        return 0;
    }
    AppData& g = SampleGame::game();
    MemoryUserDefaults& store = *running.store;
    const std::vector<char> payload = asBytes(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        store.values["SAVE_1"] = SampleGame::framed(payload);
        bool loaded = false;
        try {
            g.loadGame(0, false);
            loaded = true;
        } catch (const String& what) {
            // Refused as damaged, or as a record of another format.
            if (what.text != "IllegalFileException()" && what.text.rfind("its save version ", 0) != 0) {
                __builtin_trap();
            }
        }
        if (loaded) {
            // The rules and the screens' reads raise only what the game
            // itself raises by design (a plain text).
            try {
                playOn(g);
            } catch (const String&) {
            } catch (const std::string&) {
            }
            // The windows the rules opened close, as the player would close
            // them, and the running game comes back.
            FormStack& forms = g.forms();
            for (int guard = 0; guard < 100 && forms.getFormCount() > 0; ++guard) {
                forms.closeForm(forms.getCurrentForm());
            }
            store.values["SAVE_2"] = running.record;
            g.loadGame(1, false);
        } else {
            // The running game, its slot too, as it was.
            if (g.currentSlot != 1) {
                __builtin_trap();
            }
            g.saveGame(false);
            if (store.values.at("SAVE_2") != running.record) {
                __builtin_trap();
            }
        }
    } else {
        const Property before = g.settingsRecord;
        store.values["SAVE_0"] = SampleGame::framed(payload);
        try {
            if (g.loadSystem()) {
                g.loadCarryOver();
            }
        } catch (const String&) {
        }
        // Whatever the record held, the summaries are the title's to draw:
        // the stamps of the four records as the title reads them.
        g.rebuildSlotSummaries();
        for (int k = 6; k <= 9; ++k) {
            const int stamp = g.settingsRecord.ints.at(static_cast<size_t>(k));
            (void)(stamp / 10000 + 1);
        }
        g.settingsRecord = before;
    }
    endFrame();
    return 0;
}
