/*
 * Turns the running game into numbered save records and back. Saving serialises the tables and
 * lists into the byte-array slots of gameRecord, stores the record, empties the slots again and
 * refreshes the summary and title-screen values in settingsRecord. Loading parses and
 * version-checks a record first, then applyGameRecord makes it the gameRecord and rebuilds the
 * live tables from its slots. writeGameSlots and applyGameRecord are two halves of one format, so
 * a change to a slot's layout has to be made in both. When applying a record fails, the previous
 * game is put back from a snapshot made by the same slot writer.
 */
#include "game/data/AppData.h"

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/RecordStore.h"
#include "core/StreamFunctions.h"
#include "game/data/SaveBlock.h"
#include "game/data/TableBlock.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace {

// Indexes into settingsRecord.ints. Entries 6 to 9, just below them, hold the date stamps from
// writeSlotSummary.
const int SLOT_SETTING = 10;
const int SHOWCASE_BODY = 12;
const int SHOWCASE_DRIVER = 13;
const int SHOWCASE_COLOUR = 14;
const int TEAM_COLOUR = 15;
// A figure's record holds its fixed fields and its command count.
const int MIN_FIGURE_BYTES = Human::RECORD_BYTES + 4;
// A text: at least its length.
const int STRING_BYTES = 4;
// A pending room entry: its count byte, number and text length.
const int MIN_SCENE_ENTRY_BYTES = 9;
// A delayed event: five ints, its text length and its parameter count.
const int MIN_DELAY_EVENT_BYTES = 28;
// The byte-array slots in the order they are written; slot 15 is never used.
const int slotOrder[] = {5, 2, 1, 0, 3, 4, 8, 9, 10, 20, 6, 7, 11, 12, 13, 17, 19, 14, 16, 21, 18};
// The shape of the ledger in slot 3: 2 tables of 2 rows of 6 values, 24 in all. No dimensions are
// stored, so the ledger that resetLedger builds for reading has to have this same shape.
const int LEDGER_TABLES = 2;
const int LEDGER_ROWS = 2;
const int LEDGER_CATEGORIES = 6;
const size_t CHECK_GROUPS = 6;

// Manual saves of slots 0 and 1 take records 1 and 2, automatic ones records 3 and 4. A third slot
// would make the ranges overlap: manual slot 2 would land on record 3.
int recordNumber(bool autoSave, int slot)
{
    return (autoSave ? 3 : 1) + slot;
}

// Takes eight bytes per value and converts them at once, because readBuffer is not local and the
// next read may overwrite it.
long long readInt64(InputStream* in)
{
    return bytesToLong(readFully(in, readBuffer, 8));
}

// Empties the slots but keeps their number, since writeGameSlots and applyGameRecord index them
// with at(), which throws on a shorter vector.
void clearSlots(Property& record)
{
    for (std::vector<char>& slot : record.byteArrays) {
        slot.clear();
    }
}

// The title's line of a saved game in the settings: its date stamp, money
// text and team name.
void writeSlotSummary(Property& settings, const Property& game, bool autoSave, int slot)
{
    // For the automatic save of slot 1, k is 9: the stamp goes to ints 9, the money text to
    // strings 9 and the team name to strings 5. Names take strings 2 to 5 and money texts 6 to 9,
    // so they do not collide.
    const int k = (autoSave ? 8 : 6) + slot;
    // In 64 bits and held within an int: the date of a record that a load
    // refuses may be anything.
    const long long stamp = static_cast<long long>(game.ints.at(GameInt::YEAR)) * 10000 +
                            static_cast<long long>(game.ints.at(GameInt::MONTH)) * 100 +
                            game.ints.at(GameInt::WEEK);
    // Year 3, month 11, week 2 gives 30000 + 1100 + 2 = 31102. A negative stamp becomes 0, and one
    // beyond the int range becomes 2147483647.
    settings.ints.at(static_cast<size_t>(k)) =
        static_cast<int>(std::clamp<long long>(stamp, 0, std::numeric_limits<int>::max()));
    settings.strings.at(static_cast<size_t>(k)) = String(std::to_string(game.longs.at(AppData::MONEY)));
    settings.strings.at(static_cast<size_t>((autoSave ? 4 : 2) + slot)) = game.strings.at(AppData::TEAM_NAME);
}

} // namespace

// Stores the game under currentSlot and changes the settings only after the store has accepted the
// record. A refused write therefore throws with the former summary line still in place.
void AppData::saveGame(bool autoSave)
{
    // Nothing to save before a new game or a load.
    if (gameRecord == nullptr) {
        return;
    }
    // Set before the record is turned into bytes, because readSavedGame refuses a record whose
    // number differs.
    gameRecord->ints.at(GameInt::SAVE_VERSION) = CURRENT_SAVE_VERSION;
    // Slot 18 stores whatever this list holds, so strings left from an earlier save or load would
    // be written again. That slot comes last in slotOrder, so strings added while the other slots
    // are written are still included.
    savedStrings.removeAllElements();
    writeGameSlots(*gameRecord);
    const int record = recordNumber(autoSave, currentSlot);
    std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
    const bool kept = store->setRecord(record, gameRecord->toBytes());
    // The serialised tables are not kept between saves.
    clearSlots(*gameRecord);
    if (!kept) {
        store->closeRecordStore();
        throw String("not saved = SAVE_" + std::to_string(record));
    }

    std::vector<int>& settings = settingsRecord.ints;
    writeSlotSummary(settingsRecord, *gameRecord, autoSave, currentSlot);
    // Without a first team the colour already in the settings stays.
    if (teams.length > 0 && teams.get(0) != nullptr) {
        settings.at(TEAM_COLOUR) = teams.get(0)->colour;
    }

    // The title screen shows one of the team's cars and drivers.
    settings.at(SHOWCASE_BODY) = 0;
    settings.at(SHOWCASE_COLOUR) = 0;
    // Gaps in the cars array are dropped first, so the random index picks among real cars. Without
    // a car, body and colour keep the 0 set above.
    std::vector<Car*> owned;
    for (Car* car : cars.data) {
        if (car != nullptr) {
            owned.push_back(car);
        }
    }
    if (!owned.empty()) {
        Car* shown = owned[static_cast<size_t>(random(static_cast<int>(owned.size())))];
        settings.at(SHOWCASE_BODY) = shown->getCarData()->id;
        settings.at(SHOWCASE_COLOUR) = shown->paint;
    }
    // -1 means no driver to show, the same value getDriverId gives for a group without one.
    settings.at(SHOWCASE_DRIVER) = -1;
    std::vector<int> drivers;
    for (Group* group : groups.data) {
        if (group != nullptr && group->getDriverId() != -1) {
            drivers.push_back(group->getDriverId());
        }
    }
    if (!drivers.empty()) {
        settings.at(SHOWCASE_DRIVER) = drivers[static_cast<size_t>(random(static_cast<int>(drivers.size())))];
    }
    // Called once the summary and the showcase values are both set, so the two are saved together.
    saveSystem();
    store->closeRecordStore();
}

// Goes through the four records, manual and automatic for slots 0 and 1. A game that is skipped
// leaves its line in settingsRecord as it was; nothing is blanked here, so the lines have to be
// empty beforehand if they are to end up empty.
void AppData::rebuildSlotSummaries()
{
    for (const bool autoSave : {false, true}) {
        for (int slot = 0; slot < 2; ++slot) {
            try {
                // A new record for each game keeps values from the previous one, or from a
                // half-read one, out of the next summary.
                std::unique_ptr<Property> game(newGameRecord());
                game->load(RecordStore::loadRecord(0, recordNumber(autoSave, slot)));
                // Only a line the settings' own check takes: a date, money and
                // team name that a game can have.
                const std::vector<int>& ints = game->ints;
                const long long money = game->longs.at(MONEY);
                // Within these limits the largest stamp is 99991103, so the clamp in
                // writeSlotSummary does not alter it. The save version is not compared here, so a
                // game that loadGame refuses can still get a line.
                if (ints.at(GameInt::YEAR) < 0 || ints.at(GameInt::YEAR) > 9999 || ints.at(GameInt::MONTH) < 0 ||
                    ints.at(GameInt::MONTH) > 11 || ints.at(GameInt::WEEK) < 0 || ints.at(GameInt::WEEK) > 3 ||
                    money < -MONEY_REACH || money > MONEY_REACH || !isTeamName(game->strings.at(TEAM_NAME))) {
                    continue;
                }
                writeSlotSummary(settingsRecord, *game, autoSave, slot);
            } catch (...) {
                // A missing or unreadable game keeps the empty line.
            }
        }
    }
}

// Returns a parsed record owned by the caller, without applying it to the running game. A failure
// of the store passes through unchanged, a record that does not parse becomes
// IllegalFileException(), and a version mismatch throws its own text.
std::unique_ptr<Property> AppData::readSavedGame(int slot, bool autoSave)
{
    std::unique_ptr<Property> parsed(newGameRecord());
    {
        std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
        ByteArray* bytes = nullptr;
        try {
            bytes = store->getRecord(recordNumber(autoSave, slot));
        } catch (...) {
            // Missing or damaged: the store's own failure.
            store->closeRecordStore();
            throw;
        }
        try {
            parsed->load(bytes);
        } catch (...) {
            store->closeRecordStore();
            throw String("IllegalFileException()");
        }
        store->closeRecordStore();
    }
    // A record of another format is refused before anything changes.
    const int version = parsed->ints.size() > GameInt::SAVE_VERSION ? parsed->ints.at(GameInt::SAVE_VERSION) : -1;
    // A record too short to hold a version counts as -1 and is refused here in the same way as an
    // outdated one.
    if (version != CURRENT_SAVE_VERSION) {
        throw String("its save version " + std::to_string(version) + " is not this build's " +
            std::to_string(CURRENT_SAVE_VERSION));
    }
    return parsed;
}

// Runs the same read, parse and version check as loadGame but drops the result. True does not
// promise that a load succeeds, since decoding the slots or checkLoadedGame can still fail.
bool AppData::isSavedGameReadable(int slot, bool autoSave)
{
    try {
        readSavedGame(slot, autoSave);
        return true;
    } catch (...) {
        return false;
    }
}

// Switches to the slot first, then reads, applies and checks the record. On failure the slot
// choice is undone both in memory and in the saved settings before the exception leaves.
void AppData::loadGame(int slot, bool autoSave)
{
    const int slotBefore = currentSlot;
    const int lastSlotBefore = settingsRecord.ints.at(SLOT_SETTING);
    currentSlot = slot;
    settingsRecord.ints.at(SLOT_SETTING) = slot;
    saveSystem();
    auto slotBack = [&] {
        currentSlot = slotBefore;
        settingsRecord.ints.at(SLOT_SETTING) = lastSlotBefore;
        saveSystem();
    };

    // The record is read and parsed before the running game is touched.
    std::unique_ptr<Property> parsed;
    try {
        parsed = readSavedGame(slot, autoSave);
    } catch (...) {
        slotBack();
        throw;
    }

    // The running game as the save writer sees it, put back when the record
    // does not decode or does not check. Without a game there is nothing to
    // keep: a failure leaves no game and the tables and lists as a new game
    // finds them.
    if (gameRecord == nullptr) {
        try {
            // applyGameRecord owns the record from its first lines on, so release() loses nothing
            // if a later step throws. By then gameRecord points at the failed record, which is why
            // the handler deletes it.
            applyGameRecord(parsed.release(), true);
        } catch (...) {
            delete gameRecord;
            gameRecord = nullptr;
            clearGameLists();
            slotBack();
            throw String("IllegalFileException()");
        }
    } else {
        // Has to be taken before the new record is applied, because applyGameRecord deletes
        // gameRecord and overwrites the tables as it goes. The copied Property brings the plain
        // fields and writeGameSlots adds the tables.
        std::unique_ptr<Property> snapshot(new Property(gameRecord));
        writeGameSlots(*snapshot);
        // Kept apart from the snapshot, because applying that resizes the counts to events.length
        // and gives the ledger its reset shape. These copies bring both back exactly as they were.
        const std::vector<int> runCounts = eventRunCounts;
        const std::vector<std::vector<std::vector<long long>>> ledgerBefore = ledger;
        try {
            applyGameRecord(parsed.release(), true);
        } catch (...) {
            // Passes false so that checkLoadedGame cannot refuse the game being put back. The call
            // also deletes the failed record.
            applyGameRecord(snapshot.release(), false);
            clearSlots(*gameRecord);
            eventRunCounts = runCounts;
            ledger = ledgerBefore;
            slotBack();
            throw String("IllegalFileException()");
        }
    }
    // The notices and particles of the game that was running go with it.
    notices.removeAllElements();
    particles.removeAllElements();
    clearSlots(*gameRecord);
}

// Needed after a failed load with no earlier game, when applyGameRecord may have filled only some
// of these lists.
void AppData::clearGameLists()
{
    resetTables();
    savedStrings.removeAllElements();
    sceneArrays.removeAllElements();
    humans.removeAllElements();
    teamHumans = Ary<Vector<Human>>();
    delayEvents.removeAllElements();
    contractedSponsors.removeAllElements();
    groups = Ary<Group>();
    cars = Ary<Car>();
    eventRunCounts.clear();
}

// Fills whichever record it is given from the live tables, so it serves both the save and the
// snapshot in loadGame. The record needs at least 22 byte arrays, as 21 is the highest slot
// written.
void AppData::writeGameSlots(Property& record)
{
    if (record.children.length < 1) {
        record.children = Ary<Property>(1);
    }
    if (record.children.get(0) == nullptr) {
        record.children.set(0, new Property());
    }
    // The run counts travel as the ints of child 0 and not in a byte slot, so that child is
    // created above when missing.
    record.children.get(0)->ints = eventRunCounts;
    for (int slot : slotOrder) {
        ByteArrayOutputStream bytes;
        OutputStream* out = &bytes;
        switch (slot) {
        case 0:
            writeInt(out, delayEvents.size());
            for (int i = 0; i < delayEvents.size(); ++i) {
                delayEvents.elementAt(i)->save(out);
            }
            break;
        case 1:
            writeHumans(out, &humans);
            break;
        case 2:
            // Neither a count nor a marker for gaps is written. The reader walks the array in the
            // same order, so the non-null characters have to be the same ones when loading.
            for (Character* person : characters.data) {
                if (person != nullptr) {
                    person->save(out);
                }
            }
            break;
        case 3:
            for (int t = 0; t < LEDGER_TABLES; ++t) {
                for (int r = 0; r < LEDGER_ROWS; ++r) {
                    for (int c = 0; c < LEDGER_CATEGORIES; ++c) {
                        // Cells that a short or empty ledger lacks are written as 0, so the reader
                        // can count on 24 values of eight bytes, 192 in all.
                        const bool held = t < static_cast<int>(ledger.size()) &&
                                          r < static_cast<int>(ledger[t].size()) &&
                                          c < static_cast<int>(ledger[t][r].size());
                        writeLong(out, held ? ledger[t][r][c] : 0);
                    }
                }
            }
            break;
        case 4:
            // Position alone identifies a chip here too: one chip more or fewer at load time would
            // shift the data of those after it.
            for (ChipModel* chip : chips.data) {
                if (chip != nullptr) {
                    chip->save(out);
                }
            }
            break;
        case 5:
            writeInt(out, sceneArrays.size());
            for (int i = 0; i < sceneArrays.size(); ++i) {
                Ary<Object>* entry = sceneArrays.elementAt(i);
                // A null entry or a missing part is written as no numbers, 0 or an empty text. The
                // entry then takes 1 + 4 + 4 = 9 bytes, the minimum the reader demands.
                auto part = [entry](int k) { return entry != nullptr && k < entry->length ? entry->get(k) : nullptr; };
                const auto* numbers = dynamic_cast<NumArray<int>*>(part(0));
                const auto* number = dynamic_cast<Integer*>(part(1));
                const auto* text = dynamic_cast<String*>(part(2));
                const std::vector<int> values = numbers != nullptr ? numbers->values : std::vector<int>();
                // The count is stored in one byte and the reader takes a negative one as no
                // numbers, so longer lists are cut: of 130 numbers the first 127 are kept.
                const int n = static_cast<int>(std::min<size_t>(values.size(), 127));
                writeByte(out, n);
                for (int k = 0; k < n; ++k) {
                    writeInt(out, values[static_cast<size_t>(k)]);
                }
                writeInt(out, number != nullptr ? number->value : 0);
                writeString(out, text != nullptr ? *text : String(""));
            }
            break;
        case 6:
            writeTableBlock(out, teams);
            break;
        case 7:
            writeByte(out, groups.length);
            for (int i = 0; i < groups.length; ++i) {
                if (Group* group = groups.get(i)) {
                    group->save(out);
                } else {
                    // Groups carry no presence flag and the reader loads one for each index. A gap
                    // is therefore filled with a fresh group; skipping it would make the reader
                    // take the next group's bytes for this one.
                    Group(i).save(out);
                }
            }
            break;
        case 8:
            writeTableBlock(out, circuits);
            break;
        case 9:
            writeTableBlock(out, entries);
            break;
        case 10:
            writeTableBlock(out, sponsors);
            break;
        case 11:
            writeTableBlock(out, carBodies);
            break;
        case 12:
            writeTableBlock(out, drives);
            break;
        case 13:
            writeTableBlock(out, items);
            break;
        case 14:
            writeTableBlock(out, parts);
            break;
        case 16:
            writeByte(out, cars.length);
            for (Car* car : cars.data) {
                // Unlike groups, cars may be missing: the flag lets the reader leave the same
                // index null.
                writeBoolean(out, car != nullptr);
                if (car != nullptr) {
                    car->save(out);
                }
            }
            break;
        case 17:
            writeTableBlock(out, trainings);
            break;
        case 18:
            writeInt(out, savedStrings.size());
            for (int i = 0; i < savedStrings.size(); ++i) {
                writeString(out, *savedStrings.elementAt(i));
            }
            break;
        case 19:
            writeTableBlock(out, partsTypes);
            break;
        case 20:
            writeByte(out, contractedSponsors.size());
            for (int i = 0; i < contractedSponsors.size(); ++i) {
                writeInt(out, contractedSponsors.elementAt(i)->value);
            }
            break;
        case 21:
            // Always six cursors: the reader has six once the check lists
            // are built.
            writeInt(out, unlockCooldown);
            for (size_t g = 0; g < CHECK_GROUPS; ++g) {
                writeInt(out, g < checkCursors.size() ? checkCursors[g] : 0);
            }
            break;
        default:
            break;
        }
        record.byteArrays.at(static_cast<size_t>(slot)) = bytes.toByteVector();
    }
}

// Takes ownership of the record and deletes the former one, so it must not be passed gameRecord
// itself. Live state changes from the start and a damaged slot can throw partway, leaving a
// mixture of two games; the caller has to restore or clear it, as loadGame does.
void AppData::applyGameRecord(Property* record, bool check) {
    delete gameRecord;
    gameRecord = record;
    // Each slot is read on its own, so a slot shorter or longer than its
    // reader expects never disturbs another.
    auto slot = [record](int k) { return ByteArrayInputStream(record->byteArrays.at(static_cast<size_t>(k))); };

    resetTables();

    savedStrings.removeAllElements();
    // An empty slot gives an empty list instead of a failed read of the count. The strings are
    // restored ahead of the other slots, so they are in place for the loaders that follow.
    if (!record->byteArrays.at(18).empty()) {
        ByteArrayInputStream in = slot(18);
        const int n = saveblock::readInt32(&in);
        // Weighs the count against the bytes left, so a damaged count is refused before the loop
        // allocates anything. A count of 1000 needs at least 4000 bytes.
        checkAvailable(&in, n, STRING_BYTES);
        for (int i = 0; i < n; ++i) {
            savedStrings.addElement(new String(readString(&in)));
        }
    }

    {
        ByteArrayInputStream in = slot(5);
        sceneArrays.removeAllElements();
        const int n = saveblock::readInt32(&in);
        checkAvailable(&in, n, MIN_SCENE_ENTRY_BYTES);
        for (int i = 0; i < n; ++i) {
            const int count = saveblock::readInt8(&in);
            std::vector<int> values(static_cast<size_t>(count > 0 ? count : 0), 0);
            for (int& v : values) {
                v = saveblock::readInt32(&in);
            }
            const int number = saveblock::readInt32(&in);
            auto* entry = new Ary<Object>(3);
            // Added before its text is read, so the list already holds the entry if that read
            // throws.
            sceneArrays.addElement(entry);
            entry->set(0, new NumArray<int>(values));
            entry->set(1, new Integer(number));
            entry->set(2, new String(readString(&in)));
        }
    }

    {
        // The loaders below fill existing characters in place, so the array has to be rebuilt
        // before the slot is read.
        rebuildCharacters();
        ByteArrayInputStream in = slot(2);
        for (Character* person : characters.data) {
            if (person != nullptr) {
                person->load(&in);
            }
        }
    }

    {
        ByteArrayInputStream in = slot(1);
        std::unique_ptr<Vector<Human>> figures(readHumans(&in));
        humans.removeAllElements();
        teamHumans = Ary<Vector<Human>>(3);
        for (int kind = 0; kind < 3; ++kind) {
            teamHumans.set(kind, new Vector<Human>());
        }
        if (figures != nullptr) {
            humans = *figures;
        }
        // teamHumans is not saved but derived: it groups the same figure pointers as humans by
        // kind, 0 to 2.
        for (int i = 0; i < humans.size(); ++i) {
            Human* figure = humans.elementAt(i);
            teamHumans.get(figure->kind)->addElement(figure);
        }
    }

    // Sized by the current events table, not by the save. With 5 stored counts and 7 events the
    // last two stay 0; surplus stored counts are ignored.
    eventRunCounts.assign(static_cast<size_t>(events.length), 0);
    if (record->children.length > 0 && record->children.get(0) != nullptr) {
        const std::vector<int>& stored = record->children.get(0)->ints;
        for (size_t i = 0; i < stored.size() && i < eventRunCounts.size(); ++i) {
            eventRunCounts[i] = stored[i];
        }
    }

    {
        ByteArrayInputStream in = slot(0);
        delayEvents.removeAllElements();
        const int n = saveblock::readInt32(&in);
        checkAvailable(&in, n, MIN_DELAY_EVENT_BYTES);
        for (int i = 0; i < n; ++i) {
            auto* event = new DelayEvent();
            delayEvents.addElement(event);
            event->load(&in);
        }
    }

    {
        ByteArrayInputStream in = slot(3);
        // Gives the ledger its full shape first, because the loops below read one value for each
        // cell they find.
        resetLedger();
        for (auto& table : ledger) {
            for (auto& row : table) {
                for (long long& cell : row) {
                    cell = readInt64(&in);
                }
            }
        }
    }

    {
        ByteArrayInputStream in = slot(4);
        for (ChipModel* chip : chips.data) {
            if (chip != nullptr) {
                chip->load(&in);
            }
        }
    }

    auto readTable = [&slot](int k, auto& table) {
        ByteArrayInputStream in = slot(k);
        readTableBlock(&in, table);
    };
    readTable(8, circuits);
    readTable(9, entries);
    readTable(10, sponsors);

    {
        ByteArrayInputStream in = slot(20);
        contractedSponsors.removeAllElements();
        const int n = saveblock::readInt8(&in);
        for (int i = 0; i < n; ++i) {
            contractedSponsors.addElement(new Integer(saveblock::readInt32(&in)));
        }
    }

    readTable(6, teams);

    {
        ByteArrayInputStream in = slot(7);
        const int n = saveblock::readInt8(&in);
        // Filled locally and assigned after the last group is read, so a failed read does not
        // leave groups half replaced.
        Ary<Group> loaded(n);
        for (int i = 0; i < loaded.length; ++i) {
            auto* group = new Group(i);
            loaded.set(i, group);
            group->load(&in);
        }
        groups = loaded;
    }

    readTable(11, carBodies);
    readTable(12, drives);
    readTable(13, items);
    readTable(17, trainings);
    readTable(19, partsTypes);
    readTable(14, parts);

    {
        ByteArrayInputStream in = slot(16);
        const int n = saveblock::readInt8(&in);
        Ary<Car> loaded(n);
        for (int i = 0; i < loaded.length; ++i) {
            if (saveblock::readFlag(&in)) {
                auto* car = new Car();
                loaded.set(i, car);
                car->load(&in);
            }
        }
        cars = loaded;
    }

    // Has to precede the cursors: the loop below reads one value for each cursor present, and the
    // stored positions then replace the initial ones.
    buildCheckLists();
    {
        ByteArrayInputStream in = slot(21);
        unlockCooldown = saveblock::readInt32(&in);
        for (int& cursor : checkCursors) {
            cursor = saveblock::readInt32(&in);
        }
    }

    // Groups are read before the cars, so their cars can be resolved only now that both arrays are
    // in place. The set-up step further down relies on group->car.
    for (Group* group : groups.data) {
        group->resolveCars();
    }
    for (EntryData* entry : entries.data) {
        if (entry == nullptr) {
            continue;
        }
        // Restores the team of rival drivers from the entries: a row {4, 9, 17} sets the team of
        // character 17 to 4. Rows with -1 or an index outside the characters are skipped, and if a
        // driver appears twice the later row wins.
        for (const std::vector<int>& rival : entry->rivals) {
            const int driver = BaseData::valueAt(rival, 2);
            if (driver != -1 && driver >= 0 && driver < characters.length && characters.get(driver) != nullptr) {
                characters.get(driver)->team = BaseData::valueAt(rival, 0);
            }
        }
    }
    // A car still marked as under development while its group is setting up parts is moved to the
    // matching state.
    for (Group* group : groups.data) {
        if (group->task == Group::SET_UP_PARTS && group->car != nullptr && group->car->state == Car::UNDER_DEVELOPMENT) {
            group->car->setState(Car::SETTING_UP);
        }
    }
    // Comes last so that the check sees the game with its cars resolved and its states adjusted.
    if (check) {
        checkLoadedGame();
    }
}

// Counterpart of writeHumans: -1 gives a null list, 0 an empty one. The caller owns the result,
// and the list object is freed if a figure fails to load.
Vector<Human>* AppData::readHumans(InputStream* in)
{
    const int count = saveblock::readInt32(in);
    if (count == -1) {
        return nullptr;
    }
    // Refused before any figure is made when the stream cannot hold them.
    checkAvailable(in, count, MIN_FIGURE_BYTES);
    auto list = std::make_unique<Vector<Human>>();
    for (int i = 0; i < count; ++i) {
        list->addElement(new Human());
    }
    for (int i = 0; i < count; ++i) {
        list->elementAt(i)->load(in);
    }
    return list.release();
}

// Writes -1 for a null list, which keeps it distinct from an empty list written as 0.
void AppData::writeHumans(OutputStream* out, Vector<Human>* list)
{
    if (list == nullptr) {
        writeInt(out, -1);
        return;
    }
    writeInt(out, list->size());
    for (int i = 0; i < list->size(); ++i) {
        list->elementAt(i)->save(out);
    }
}

// Reads a count, then for each array its length and values. Both counts are checked against four
// bytes per item: an array takes at least its length, a value exactly one int.
Vector<NumArray<int>>* AppData::readIntArrays(InputStream* in)
{
    const int count = saveblock::readInt32(in);
    checkAvailable(in, count, 4);
    auto lists = std::make_unique<Vector<NumArray<int>>>();
    for (int i = 0; i < count; ++i) {
        const int n = saveblock::readInt32(in);
        checkAvailable(in, n, 4);
        auto* values = new NumArray<int>();
        lists->addElement(values);
        values->allocate(n);
        for (int& v : values->values) {
            v = saveblock::readInt32(in);
        }
    }
    return lists.release();
}

// A single array {5, 6} is written as 1, 2, 5, 6. A null list is written as 0 and a null array as
// length 0, so unlike writeHumans both come back empty, not null.
void AppData::writeIntArrays(OutputStream* out, Vector<NumArray<int>>* list)
{
    writeInt(out, list != nullptr ? list->size() : 0);
    for (int i = 0; list != nullptr && i < list->size(); ++i) {
        const NumArray<int>* values = list->elementAt(i);
        const std::vector<int> none;
        const std::vector<int>& v = values != nullptr ? values->values : none;
        writeInt(out, static_cast<int>(v.size()));
        for (int x : v) {
            writeInt(out, x);
        }
    }
}
