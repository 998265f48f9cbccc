/*
 * Sets up a new game in a save slot: it stores the slot in the settings, swaps in a default game
 * record, resets the tables and empties the lists of the last run. The starting sponsors, the
 * player's team, the rivals' colours and the first staff are then written on top, which is why
 * they come after resetTables. The unlock pass runs last over this state, and the settings' best
 * money is compared with what the game then holds.
 */
#include "game/data/AppData.h"

namespace {

const int SLOT_SETTING = 10;
const int BEST_MONEY_TEAM = 1;
const int COLOURS = 10;
const int STARTING_SPONSOR = 2;

// The starting staff: one person drawn from each pool.
void addFromPool(AppData& app, Group* group, const std::vector<int>& pool)
{
    // An empty pool adds nobody and uses up no random number; otherwise random gives 0 to size -
    // 1, which is always a valid place in the pool.
    if (!pool.empty()) {
        group->addMember(app.characters.get(pool[static_cast<size_t>(AppData::random(static_cast<int>(pool.size())))]));
    }
}

} // namespace

void AppData::newGame(int slot, const String& teamName, int colour)
{
    currentSlot = slot;
    settingsRecord.ints.at(SLOT_SETTING) = slot;
    saveSystem();

    // The record is owned here and replaced as a whole, so a reference into the old one must not
    // be kept across this call.
    delete gameRecord;
    gameRecord = newGameRecord();
    gameRecord->strings.at(TEAM_NAME) = teamName;
    resetTables();
    eventRunCounts.assign(static_cast<size_t>(events.length), 0);

    notices.removeAllElements();
    sceneArrays.removeAllElements();
    delayEvents.removeAllElements();
    resetLedger();
    contractedSponsors.removeAllElements();

    for (SponsorData* sponsor : sponsors.data) {
        if (sponsor != nullptr && sponsor->hasFlag(STARTING_SPONSOR)) {
            sponsor->isNew = false;
            signSponsor(sponsor);
        }
    }

    humans.removeAllElements();
    teamHumans = Ary<Vector<Human>>(3);
    for (int kind = 0; kind < 3; ++kind) {
        teamHumans.set(kind, new Vector<Human>());
    }

    TeamData* player = teams.length > 0 ? teams.get(TeamData::PLAYER) : nullptr;
    if (player != nullptr) {
        player->name = teamName;
        player->colour = colour;
    }

    // Within each class the colours stay apart: a rival of the player's
    // colour takes the lowest colour nobody of its class uses. The walk ends
    // at the first class without a team; the player's team is never moved.
    for (int c = 0;; ++c) {
        // Example: with player colour 3 and a class using 0, 1 and 3, the rival of colour 3 moves
        // to 2. With all ten colours taken it keeps its own.
        std::vector<bool> used(COLOURS, false);
        if (colour >= 0 && colour < COLOURS) {
            used[static_cast<size_t>(colour)] = true;
        }
        int members = 0;
        TeamData* clash = nullptr;
        for (int i = 0; i < teams.length; ++i) {
            TeamData* team = teams.get(i);
            if (team == nullptr || team->teamClass != c) {
                continue;
            }
            if (team->colour >= 0 && team->colour < COLOURS) {
                used[static_cast<size_t>(team->colour)] = true;
            }
            ++members;
            if (team->colour == colour && i != TeamData::PLAYER) {
                clash = team;
            }
        }
        if (clash != nullptr) {
            for (int free = 0; free < COLOURS; ++free) {
                if (!used[static_cast<size_t>(free)]) {
                    clash->colour = free;
                    break;
                }
            }
        }
        if (members == 0) {
            break;
        }
    }

    cars = Ary<Car>(2);
    groups = Ary<Group>(1);
    groups.set(0, new Group(0));

    std::vector<int> drivers;
    std::vector<int> others;
    for (Character* person : characters.data) {
        if (person != nullptr && person->hasFlag(Character::FLAG_STARTING_STAFF)) {
            (person->hasFlag(Character::FLAG_DRIVER) ? drivers : others).push_back(person->id);
        }
    }
    // The driver is drawn first; swapping the two calls could change whom a given seed picks.
    addFromPool(*this, groups.get(0), drivers);
    addFromPool(*this, groups.get(0), others);

    sweepUnlocks();
    // The first unlock pass keeps its scripts and windows, not its notices.
    notices.removeAllElements();
    particles.removeAllElements();

    const long long money = gameRecord->longs.at(MONEY);
    // A balance equal to the record leaves the earlier holder's name in place.
    if (money > getBestMoney()) {
        settingsRecord.strings.at(BEST_MONEY_TEAM) = teamName;
        setBestMoney(money);
    }
    for (Character* person : characters.data) {
        if (person != nullptr && person->team != -1) {
            person->isNew = false;
        }
    }
    rotateHiringMarket(0);
}
