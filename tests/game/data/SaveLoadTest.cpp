/*
 * Checks that a game written by saveGame comes back whole through loadGame, and that a load which
 * fails leaves the running game alone. Records are named by slot: a manual save of slot n goes to
 * SAVE_(n+1), an automatic one to SAVE_(n+3), and SAVE_0 holds the settings, so slot 1 uses SAVE_2
 * and SAVE_4. Tests save a game, read the bytes back, alter the record or the live objects, and
 * load again. saveGame writes to the slot in currentSlot, so a test that damages one slot keeps
 * the running game in another and compares that slot's bytes afterwards.
 */
#include "WholeGameFixture.h"

#include "core/TestSupport.h"

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/RecordStore.h"
#include "game/data/EntryRecord.h"

#include <functional>
#include <limits>
#include <memory>

// The helpers work on two forms of a record. stored gives the bytes with the checksum header and
// payload strips it; on the way back, RecordStore::setRecord takes a payload, while setData puts
// down the bytes exactly as given. A test that wants a wrong checksum has to use setData.
class SaveLoadTest : public WholeGameFixture {
protected:
    // The payload of a stored record, without its checksum header.
    static std::vector<char> payload(const std::string& key)
    {
        const std::vector<char> bytes = stored(key);
        // The header is 8 bytes. For a record shorter than that, min stops the start at the end of
        // the data, so the result is empty instead of a range that begins past its end.
        return std::vector<char>(bytes.begin() + std::min<long>(8, static_cast<long>(bytes.size())), bytes.end());
    }

    // A figure list of one figure of that kind, standing at (0, 0).
    static std::vector<char> figureOfKind(int kind)
    {
        // The first four bytes are the big-endian count 1; the kind is the byte at offset 10, so
        // within the figure's own record it has offset 6.
        std::vector<char> bytes = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, static_cast<char>(kind)};
        // Padded with zeros to the count, one full record and four bytes more, so that a refusal
        // comes from the kind and not from a list that ends too early.
        bytes.resize(4 + Human::RECORD_BYTES + 4, 0);
        return bytes;
    }

    static std::unique_ptr<Property> parse(const std::vector<char>& bytes)
    {
        // The unique_ptr takes the record before load runs, so a load that throws still frees it.
        std::unique_ptr<Property> record(AppData::newGameRecord());
        record->load(new ByteArray(bytes));
        return record;
    }

    // A game with something in every list: a car in place 1 that group 0
    // repairs, its figure and a person's, a parked script, a pending room
    // entry, ledger values, a run count and the unlock cursors.
    void fillGame()
    {
        // startGame comes first because the rest changes the garage, groups and lists of a running
        // game. Tests that compare saved bytes or list sizes rely on exactly these contents.
        startGame();
        Car* car = new Car(5, 1, 0);
        car->parts = {{0, 1, 2, 30, 1}};
        car->paint = 3;
        // Place 0 stays empty on purpose: the garage then has two places with a gap, and a load
        // must keep the car at index 1.
        g().cars.set(1, car);
        Group* group = g().groups.get(0);
        group->setCar(car);
        group->startTask(Group::REPAIR, 0);
        Human* person = new Human(0, 1);
        person->group = 0;
        person->setPosition(12.5f, -3.25f, 2);
        Human* carFigure = new Human(1, 1001);
        carFigure->attachCar(car);
        // A figure is reachable from two lists, the common one and the one of its kind, and both
        // must hold the same object.
        for (Human* h : {person, carFigure}) {
            g().humans.addElement(h);
            g().teamHumans.get(h->kind)->addElement(h);
        }
        const std::vector<int> params = {4, 5};
        // In order: script 0, resume at step 1, a delay of 9, hour 14, stamp 2, then the text and
        // the parameters.
        g().delayEvents.addElement(new DelayEvent(0, 1, 9, 14, 2, String("Blue"), &params));
        // Three elements of different types, so the record has to keep the type of an element
        // along with its value.
        auto* entry = new Ary<Object>(3);
        entry->set(0, new NumArray<int>(2, 7, 8));
        entry->set(1, new Integer(3));
        entry->set(2, new String("scene"));
        g().sceneArrays.addElement(entry);
        g().addLedger(0, 2, 150);
        g().eventRunCounts[0] = 3;
        g().unlockCooldown = 17;
        g().checkCursors[2] = 0;
        g().gameRecord->ints[GameInt::YEAR] = 2;
        g().gameRecord->ints[GameInt::WEEK] = 1;
    }
};

TEST_F(SaveLoadTest, ASaveWritesTheRecordOfItsSlotAndTheSlotSummary)
{
    startGame();
    std::vector<int>& ints = g().gameRecord->ints;
    // The slot summary packs the date as year * 10000 + month * 100 + week: 13, 2 and 3 give
    // 130203. The later automatic save with 2, 3 and 1 gives 20301.
    ints[GameInt::YEAR] = 13;
    ints[GameInt::MONTH] = 2;
    ints[GameInt::WEEK] = 3;
    g().gameRecord->longs[0] = 12345;
    g().saveGame(false);
    EXPECT_TRUE(isStored("SAVE_2"));
    EXPECT_FALSE(isStored("SAVE_4"));
    EXPECT_EQ(g().settingsRecord.ints[7], 130203);
    EXPECT_EQ(g().settingsRecord.strings[7].text, "12345");
    EXPECT_EQ(g().settingsRecord.strings[3].text, "T");
    EXPECT_EQ(g().settingsRecord.ints[15], 2);
    // No car to show; the group's driver.
    EXPECT_EQ(g().settingsRecord.ints[12], 0);
    EXPECT_EQ(g().settingsRecord.ints[13], g().groups.get(0)->getDriverId());
    // The settings went to the store as well.
    Property settings;
    // Read from the stored bytes into a fresh record, so a summary that was updated in memory but
    // not written would fail here.
    settings.load(new ByteArray(payload("SAVE_0")));
    EXPECT_EQ(settings.ints[7], 130203);

    // Kept to show that the automatic save of the same slot writes its own record and leaves the
    // manual one byte for byte as it was.
    const std::vector<char> manual = stored("SAVE_2");
    ints[GameInt::YEAR] = 2;
    ints[GameInt::MONTH] = 3;
    ints[GameInt::WEEK] = 1;
    // With a car in place 0 and the driver taken away, the summary must switch to the car's values
    // and to -1 for the driver.
    g().cars.set(0, new Car(9, 1, 0));
    g().cars.get(0)->paint = 6;
    g().groups.get(0)->driverId = -1;
    g().saveGame(true);
    EXPECT_TRUE(isStored("SAVE_4"));
    EXPECT_EQ(stored("SAVE_2"), manual);
    EXPECT_EQ(g().settingsRecord.ints[9], 20301);
    EXPECT_EQ(g().settingsRecord.strings[5].text, "T");
    EXPECT_EQ(g().settingsRecord.ints[12], 1);
    EXPECT_EQ(g().settingsRecord.ints[14], 6);
    EXPECT_EQ(g().settingsRecord.ints[13], -1);
}

TEST_F(SaveLoadTest, ALoadBringsBackTheWholeGameAndSavesTheSameBytes)
{
    fillGame();
    g().saveGame(false);
    // The reference for the last check: saving the loaded game must give these bytes again, which
    // also covers state that has no expectation of its own here.
    const std::vector<char> saved = stored("SAVE_2");
    std::unique_ptr<Property> record = parse(payload("SAVE_2"));
    // A list without elements is stored as the four bytes of a zero count, which is not the same
    // as a slot without bytes such as slot 15.
    EXPECT_EQ(record->byteArrays[18], (std::vector<char>{0, 0, 0, 0}));
    EXPECT_TRUE(record->byteArrays[15].empty());
    EXPECT_EQ(record->children.get(0)->ints, (std::vector<int>{3, 1}));
    // The serialized lists belong to the written record only. The live record's byte slots must be
    // empty after a save, and again after a load, since the objects hold that state.
    for (const std::vector<char>& slot : g().gameRecord->byteArrays) {
        EXPECT_TRUE(slot.empty());
    }

    // Another game in its place, then the load.
    g().newGame(0, String("Other"), 4);
    // The new game has another name and colour, so finding T and colour 2 below proves that they
    // came from the record.
    g().loadGame(1, false);
    EXPECT_EQ(g().currentSlot, 1);
    EXPECT_EQ(g().gameRecord->strings[0].text, "T");
    EXPECT_EQ(g().teams.get(0)->colour, 2);
    ASSERT_EQ(g().cars.length, 2);
    EXPECT_EQ(g().cars.get(0), nullptr);
    Car* car = g().cars.get(1);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->serial, 5);
    EXPECT_EQ(car->parts, (std::vector<std::vector<int>>{{0, 1, 2, 30, 1}}));
    // Compares pointers: the record holds the car's place, and the load must turn it into the very
    // object in the garage, not a second car with equal values.
    EXPECT_EQ(g().groups.get(0)->car, car);
    EXPECT_EQ(g().groups.get(0)->task, Group::REPAIR);
    ASSERT_EQ(g().humans.size(), 2);
    Human* person = g().humans.elementAt(0);
    EXPECT_EQ(person->x, 12.5f);
    EXPECT_EQ(person->y, -3.25f);
    EXPECT_EQ(person->direction, 2);
    // A figure's record holds its place and motion only: the room's layout
    // binds it to its group and car again.
    EXPECT_EQ(person->crew, nullptr);
    EXPECT_EQ(person->group, -1);
    EXPECT_EQ(g().teamHumans.get(1)->elementAt(0)->car, nullptr);
    ASSERT_EQ(g().delayEvents.size(), 1);
    EXPECT_EQ(g().delayEvents.elementAt(0)->params, (std::vector<int>{4, 5}));
    ASSERT_EQ(g().sceneArrays.size(), 1);
    EXPECT_EQ(dynamic_cast<String*>(g().sceneArrays.elementAt(0)->get(2))->text, "scene");
    EXPECT_EQ(g().ledger[1][0][2], 150);
    // fillGame sets the first count to 3; the second is 1 without its help, so the list must be
    // restored in full and not just where a test wrote to it.
    EXPECT_EQ(g().eventRunCounts, (std::vector<int>{3, 1}));
    EXPECT_EQ(g().unlockCooldown, 17);
    EXPECT_EQ(g().checkCursors[2], 0);
    std::vector<int> contracts;
    AppData::toIntVector(contracts, &g().contractedSponsors);
    EXPECT_EQ(contracts, std::vector<int>{0});
    EXPECT_EQ(g().characters.get(4)->team, 1);
    for (const std::vector<char>& slot : g().gameRecord->byteArrays) {
        EXPECT_TRUE(slot.empty());
    }

    g().saveGame(false);
    EXPECT_EQ(stored("SAVE_2"), saved);
}

TEST_F(SaveLoadTest, ABodyImprovedAtItsLastParameterSavesAndLoads)
{
    // The group keeps the parameter it improves where other tasks keep a
    // drive; the game has one drive and a body has four parameters.
    fillGame();
    // Keeps the test meaningful. With four or more drives, the value 3 used below would also be a
    // valid drive index, and a check that mistook the parameter for a drive would pass unnoticed.
    ASSERT_LT(g().drives.length, CarData::UPGRADABLE_COUNT);
    Group* group = g().groups.get(0);
    group->startTask(Group::DESIGN_BODY, 100);
    group->bodyIndex = 0;
    // The last valid parameter is 4 - 1 = 3, well past the single drive at index 0. The value 4 is
    // the one that must be refused, which another test covers.
    group->driveType = CarData::UPGRADABLE_COUNT - 1;
    // Runs the checks on the live objects before the save, so a failure here points at the checks
    // and not at writing or reading the record.
    EXPECT_NO_THROW(g().checkLoadedGame()) << "the live game passes the load checks";
    g().saveGame(false);
    g().newGame(0, String("Other"), 4);
    g().loadGame(1, false);
    EXPECT_EQ(g().gameRecord->strings[0].text, "T") << "loaded";
    EXPECT_EQ(g().groups.get(0)->driveType, CarData::UPGRADABLE_COUNT - 1);
}

TEST_F(SaveLoadTest, ASaveOfPeopleRebuiltFromTheTableLoadsAgain)
{
    // The title rebuilds the people from the table while a game may still
    // be running; what a save then writes must read back.
    startGame();
    g().saveGame(false);
    // After this load the people come from a record; rebuildCharacters then replaces them with
    // people from the table while the rest of the game stays.
    g().loadGame(1, false);
    g().rebuildCharacters();
    g().saveGame(false);
    g().newGame(0, String("Other"), 4);
    g().loadGame(1, false);
    EXPECT_EQ(g().gameRecord->strings[0].text, "T");
    // The two skill lists of a person run in parallel, so they must have the same length after the
    // load.
    EXPECT_EQ(g().characters.get(0)->skills.size(), g().characters.get(0)->baseSkills.size());
}

TEST_F(SaveLoadTest, AFailedLoadLeavesTheRunningGameAsItWas)
{
    startGame();
    g().saveGame(false);
    // Taken before fillGame, so the broken records derive from a small game that differs from the
    // one running during the cases.
    const std::vector<char> good = payload("SAVE_2");
    std::unique_ptr<Property> goodRecord = parse(good);
    // Works on a copy of the good record, so replacing one byte slot for a case does not leak into
    // the next. The result has no header and needs setRecord.
    auto withSlot = [&goodRecord](int slot, std::vector<char> bytes) {
        Property record(goodRecord.get());
        record.byteArrays[static_cast<size_t>(slot)] = std::move(bytes);
        return record.toBytes();
    };
    std::vector<char> damaged = stored("SAVE_2");
    // Flips the lowest bit of the last byte while the header keeps the old checksum, so the two no
    // longer agree.
    damaged.back() ^= 1;
    std::vector<char> settings = payload("SAVE_0");
    // withHeader selects how the bytes are stored. With it false and no bytes nothing is written,
    // which is the missing case: it asks for the automatic record SAVE_4, and this test makes
    // manual saves only. failure is the start of the expected message, not the whole text.
    const struct {
        const char* what;
        bool automatic;
        std::vector<char> stored;
        bool withHeader;
        std::string failure;
    } cases[] = {
        {"missing", true, {}, false, "not find game data = SAVE_4"},
        {"checksum", false, damaged, false, "IllegalFileException()"},
        {"truncated", false,
         std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), true,
         "IllegalFileException()"},
        {"a group count past the groups", false, withSlot(7, {5}), true, "IllegalFileException()"},
        {"a car cut short", false, withSlot(16, {2, 1, 0, 0}), true, "IllegalFileException()"},
        {"a figure of an unknown kind", false, withSlot(1, figureOfKind(7)), true, "IllegalFileException()"},
        {"a figure cut short", false, withSlot(1, {0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 1}), true,
         "IllegalFileException()"},
        {"the settings record", false, settings, true, "its save version "},
    };

    // The running game has more in it, and plays in slot 0.
    fillGame();
    // Moves the running game to SAVE_1. The cases overwrite SAVE_2 and load slot 1, so the game's
    // own record stays out of their way.
    g().currentSlot = 0;
    g().saveGame(false);
    const std::vector<char> running = stored("SAVE_1");
    for (const auto& c : cases) {
        if (c.withHeader) {
            std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
            // setRecord supplies a matching header, so these cases get past the checksum and must
            // be caught by the reading of the contents.
            ASSERT_TRUE(store->setRecord(2, c.stored));
        } else if (!c.stored.empty()) {
            // Stored as they are, because a fresh header would hide the damage.
            ASSERT_TRUE(standardUserDefaults().setData("SAVE_2", c.stored));
        }
        bool failed = false;
        try {
            g().loadGame(1, c.automatic);
        } catch (const String& what) {
            failed = true;
            // rfind with position 0 matches only at the start of the text, so this is a prefix
            // test; the version message goes on with numbers after the prefix.
            EXPECT_EQ(what.text.rfind(c.failure, 0), 0u) << c.what << ": " << what.text;
        }
        EXPECT_TRUE(failed) << c.what;
        // Nothing changed, the slot neither: saving the game again writes
        // its own record with its old bytes.
        EXPECT_EQ(g().currentSlot, 0) << c.what;
        EXPECT_EQ(g().settingsRecord.ints[10], 1) << c.what;
        EXPECT_EQ(g().gameRecord->strings[0].text, "T") << c.what;
        // This save is part of the proof: it goes wherever currentSlot points and serializes the
        // live objects, so a half-applied load would show as different bytes in SAVE_1.
        g().saveGame(false);
        EXPECT_EQ(stored("SAVE_1"), running) << c.what;
    }
}

TEST_F(SaveLoadTest, WithoutAGameAFailedLoadLeavesNone)
{
    loadTables();
    // Set to null right after the delete, so that the load starts without a game and the pointer
    // is not left dangling.
    delete g().gameRecord;
    g().gameRecord = nullptr;
    std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
    // Record 3 is the automatic save of slot 0. Sixty zero bytes get a valid header but do not
    // make a game record, so the failure comes after the checksum.
    ASSERT_TRUE(store->setRecord(3, std::vector<char>(60, 0)));
    EXPECT_ANY_THROW(g().loadGame(0, true));
    EXPECT_EQ(g().gameRecord, nullptr);
    // SAVE_4 was not written here, so this is the missing-record failure, which is thrown as a
    // String.
    EXPECT_THROW(g().loadGame(1, true), String);
    EXPECT_EQ(g().gameRecord, nullptr);
}

TEST_F(SaveLoadTest, FigureListsAndNumberLists)
{
    ByteArrayOutputStream noneOut;
    // A null list is written as the count -1, four bytes of 0xff, and reads back as null. That
    // keeps it apart from an empty list, whose count is 0.
    g().writeHumans(&noneOut, nullptr);
    const std::vector<char> none = noneOut.toByteVector();
    EXPECT_EQ(none, (std::vector<char>{-1, -1, -1, -1}));
    ByteArrayInputStream noneIn(none);
    EXPECT_EQ(g().readHumans(&noneIn), nullptr);

    Vector<NumArray<int>> lists;
    lists.addElement(new NumArray<int>(2, 1, -2));
    lists.addElement(new NumArray<int>(0));
    ByteArrayOutputStream out;
    AppData::writeIntArrays(&out, &lists);
    const std::vector<char> bytes = out.toByteVector();
    // The number of lists (2), the first length (2), then 1 and -2 as big-endian int32, then the
    // second length (0): 20 bytes. -2 is ff ff ff fe.
    EXPECT_EQ(bytes, (std::vector<char>{0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, -1, -1, -1, -2, 0, 0, 0, 0}));
    ByteArrayInputStream in(bytes);
    std::unique_ptr<Vector<NumArray<int>>> read(AppData::readIntArrays(&in));
    ASSERT_EQ(read->size(), 2);
    EXPECT_EQ(read->elementAt(0)->values, (std::vector<int>{1, -2}));
    EXPECT_EQ(read->elementAt(1)->length, 0);

    // Counts the bytes cannot hold are refused before anything is made.
    for (const std::vector<char>& huge : {std::vector<char>{0x7f, 0, 0, 0}, std::vector<char>{0, 0, 0, 1, 0x7f, 0, 0, 0}}) {
        // The first input claims 0x7f000000 lists, the second one list of that many numbers, so
        // the outer and the inner count are both tried.
        ByteArrayInputStream hugeIn(huge);
        // The delete matters only if the read wrongly returns: the list is then freed while the
        // test fails.
        EXPECT_ANY_THROW(delete AppData::readIntArrays(&hugeIn));
    }
    const std::vector<char> manyFigures = {0x7f, 0, 0, 0};
    ByteArrayInputStream figuresIn(manyFigures);
    EXPECT_ANY_THROW(delete g().readHumans(&figuresIn));
}

// Each case puts one index outside the loaded tables or one value outside
// its range into a save of slot 0, through the objects and the save writer
// or, for the car places the writer derives from pointers, into the bytes.
TEST_F(SaveLoadTest, ALoadRefusesEveryIndexAndValueOutsideTheTables) {
    fillGame();
    g().saveGame(false);
    const std::vector<char> good = payload("SAVE_2");
    // With its header, unlike good, because it is compared with what a later save stores in
    // SAVE_2.
    const std::vector<char> running = stored("SAVE_2");
    // The good record with the int32 at offset of a byte-array slot patched.
    auto patched = [&good](int slot, size_t offset, int value) {
        // Parsed anew for every patch, so patches do not add up. The at calls throw if a layout
        // change moves an offset out of the slot.
        std::unique_ptr<Property> record = parse(good);
        std::vector<char>& bytes = record->byteArrays.at(static_cast<size_t>(slot));
        for (int k = 0; k < 4; ++k) {
            // Writes the most significant byte first: the value 2 becomes 0, 0, 0, 2.
            bytes.at(offset + static_cast<size_t>(k)) = static_cast<char>(static_cast<unsigned>(value) >> (24 - 8 * k));
        }
        return record->toBytes();
    };
    const int driver = g().groups.get(0)->getDriverId();
    // Several cases change the person who drives for group 0, so there has to be one.
    ASSERT_GE(driver, 0);
    // In the group's bytes the car place follows a one-byte count, an int32, another byte and four
    // bytes per member. With two members that is offset 1 + 4 + 1 + 8 = 14.
    const size_t members = static_cast<size_t>(g().groups.get(0)->members.size());
    // Place 1's car after the count and two flags: serial, name, body.
    const size_t carBody = 3 + 4 + 4 + g().cars.get(1)->name.text.size();
    using Change = std::function<void(AppData&)>;
    // Many values sit just past an edge: tick 86400 is 24 hours of 3600. The year 300000 is
    // refused for its date stamp, since 300000 * 10000 is 3,000,000,000 and an int ends at
    // 2,147,483,647.
    auto gameInt = [](int slot, int value) -> Change {
        return [slot, value](AppData& a) { a.gameRecord->ints.at(static_cast<size_t>(slot)) = value; };
    };
    // A case uses either change or bytes. A null change means that the patched record is stored
    // directly.
    const struct {
        const char* what;
        Change change;
        std::vector<char> bytes;
    } cases[] = {
        {"month 12", gameInt(GameInt::MONTH, 12), {}},
        {"week 4", gameInt(GameInt::WEEK, 4), {}},
        {"a tick of the next week", gameInt(GameInt::TICK, 86400), {}},
        {"a year whose date stamp overflows", gameInt(GameInt::YEAR, 300000), {}},
        {"garage level 3", gameInt(GameInt::GARAGE_LEVEL, 3), {}},
        {"research data 1000", gameInt(GameInt::RESEARCH_DATA, 1000), {}},
        {"a single race past the entries", gameInt(GameInt::SINGLE_ENTRY_ID, 1), {}},
        {"a series that is a single race", gameInt(GameInt::DOZAD_DOVU_ENTRY_ID, 0), {}},
        {"a race day past the entries", gameInt(GameInt::RACE_ENTRY_INDEX, 7), {}},
        {"a racer's car past the garage", gameInt(GameInt::RACER1_CAR, 2), {}},
        {"a racer past the people", gameInt(GameInt::RACE_DRIVER2, 5), {}},
        {"a counter about to overflow", gameInt(GameInt::WEEK_CYCLE, 2147483647), {}},
        {"money at the lowest long",
         [](AppData& a) { a.gameRecord->longs.at(0) = -9223372036854775807LL - 1; },
         {}},
        {"money past what additions reach", [](AppData& a) { a.gameRecord->longs.at(0) = AppData::MONEY_REACH + 1; }, {}},
        {"negative prize money won", [](AppData& a) { a.gameRecord->longs.at(2) = -1; }, {}},
        {"a ledger cell past the reach", [](AppData& a) { a.ledger[1][0][2] = -AppData::MONEY_REACH - 1; }, {}},
        {"an empty team name", [](AppData& a) { a.gameRecord->strings.at(0) = String(""); }, {}},
        {"a team name with a slash", [](AppData& a) { a.gameRecord->strings.at(0) = String("A/B"); }, {}},
        {"a team name of 33 half-width letters",
         [](AppData& a) { a.gameRecord->strings.at(0) = String(std::string(33, 'A')); },
         {}},
        {"a team name that is no UTF-8", [](AppData& a) { a.gameRecord->strings.at(0) = String("\xc3("); }, {}},
        {"the unused text written", [](AppData& a) { a.gameRecord->strings.at(1) = String("x"); }, {}},
        {"a figure at x NaN",
         [](AppData& a) { a.humans.elementAt(0)->x = std::numeric_limits<float>::quiet_NaN(); },
         {}},
        {"a figure at y 1e30", [](AppData& a) { a.humans.elementAt(0)->y = 1e30f; }, {}},
        {"a figure moving at infinity",
         [](AppData& a) { a.humans.elementAt(0)->velocityX = std::numeric_limits<float>::infinity(); },
         {}},
        {"a person's level 6", [driver](AppData& a) { a.characters.get(driver)->level = 6; }, {}},
        {"a person of a missing team", [](AppData& a) { a.characters.get(3)->team = 9; }, {}},
        {"an aura in use without its level",
         [driver](AppData& a) {
             // Each field is set to fit the case as a pair: a kind in use needs a level, and -1
             // says there is none.
             a.characters.get(driver)->activeAuraKind = 1;
             a.characters.get(driver)->activeAuraLevel = -1;
         },
         {}},
        {"a group's driver past the people", [](AppData& a) { a.groups.get(0)->driverId = 40; }, {}},
        {"a member past the people",
         [](AppData& a) { a.groups.get(0)->members.addElement(new Integer(40)); },
         {}},
        {"a task past the last", [](AppData& a) { a.groups.get(0)->task = 7; }, {}},
        {"a body improved at a parameter past its four",
         [](AppData& a) {
             // The body index is valid, so only the parameter 4, one past the last, can cause the
             // refusal.
             a.groups.get(0)->task = Group::DESIGN_BODY;
             a.groups.get(0)->bodyIndex = 0;
             a.groups.get(0)->driveType = CarData::UPGRADABLE_COUNT;
         },
         {}},
        {"research of a missing item",
         [](AppData& a) {
             a.groups.get(0)->task = Group::RESEARCH;
             a.groups.get(0)->itemIndex = 3;
         },
         {}},
        {"a group's car past the garage", nullptr, patched(7, 1 + 4 + 1 + 4 * members, 2)},
        {"a figure of kind 3", [](AppData& a) { a.humans.elementAt(0)->kind = 3; }, {}},
        {"a figure facing an eleventh way", [](AppData& a) { a.humans.elementAt(0)->direction = 10; }, {}},
        {"a car of a missing body", nullptr, patched(16, carBody, 2)},
        {"a car of a missing drive type", nullptr, patched(16, carBody + 4, 1)},
        {"a fitted part past the parts", [](AppData& a) { a.cars.get(1)->parts[0][0] = 1; }, {}},
        {"a car colour past the ten", [](AppData& a) { a.cars.get(1)->paint = 10; }, {}},
        {"a person figure past the people", [](AppData& a) { a.humans.elementAt(0)->id = 5; }, {}},
        {"a contract with a missing sponsor",
         [](AppData& a) { a.contractedSponsors.addElement(new Integer(3)); },
         {}},
        {"a sponsor level past its top",
         [](AppData& a) { a.sponsors.get(0)->level = a.sponsors.get(0)->maxLevel + 1; },
         {}},
        {"a part upgraded past its top",
         [](AppData& a) { a.parts.get(0)->upgradeLevel = a.parts.get(0)->maxUpgradeLevel + 1; },
         {}},
        {"an entry's race past its rows", [](AppData& a) { a.entries.get(0)->raceIndex = 2; }, {}},
        {"standings of a missing team",
         [](AppData& a) {
             // The entry is entered first, because the case needs standings in which to name the
             // missing team.
             a.entries.get(0)->enter();
             a.entries.get(0)->standings->teamRows[0][0] = 9;
         },
         {}},
        {"a parked script that does not exist",
         [](AppData& a) { a.delayEvents.elementAt(0)->scriptId = 999; },
         {}},
        {"a check cursor before the list", [](AppData& a) { a.checkCursors[3] = -1; }, {}},
        {"a team colour past the ten", [](AppData& a) { a.teams.get(1)->colour = 12; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The changed game goes to slot 0; the good one runs in slot 1.
        if (c.change) {
            // Starts each change from the good game, so the changes of earlier cases are gone.
            g().loadGame(1, false);
            c.change(g());
            // Sends the changed game to SAVE_1 and leaves the good record in SAVE_2 untouched.
            g().currentSlot = 0;
            g().saveGame(false);
        } else {
            std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
            ASSERT_TRUE(store->setRecord(1, c.bytes));
        }
        // Makes the good game the running one again before the load that has to fail; otherwise
        // the changed objects would still be live.
        g().loadGame(1, false);
        try {
            g().loadGame(0, false);
            // Reached only if the load returns, which means that the bad value was accepted.
            ADD_FAILURE() << "loaded";
        } catch (const String& what) {
            EXPECT_EQ(what.text, "IllegalFileException()");
        }
        EXPECT_EQ(g().currentSlot, 1);
        EXPECT_EQ(g().settingsRecord.ints[10], 1);
        // Slot 1 must still be current, and the live game must serialize to the same bytes as
        // before the refused load.
        g().saveGame(false);
        EXPECT_EQ(stored("SAVE_2"), running);
    }
}

TEST_F(SaveLoadTest, ASaveOfAnotherVersionIsRefusedAndTheOtherSlotsLoad)
{
    // Slot 0 gets the game named T and slot 1 the one named Second, so the name tells which record
    // a load has read.
    startGame();
    g().currentSlot = 0;
    g().saveGame(false);
    g().currentSlot = 1;
    g().gameRecord->strings[0] = String("Second");
    g().saveGame(false);
    // Slot 0 holds a record of the previous version.
    std::unique_ptr<Property> old = parse(payload("SAVE_1"));
    old->ints[GameInt::SAVE_VERSION] = AppData::CURRENT_SAVE_VERSION - 1;
    {
        // The inner block releases the store before loadGame runs.
        std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
        ASSERT_TRUE(store->setRecord(1, old->toBytes()));
    }
    // This name exists in memory only, so finding it after the refusal shows that neither slot was
    // loaded.
    g().gameRecord->strings[0] = String("Third");
    expectStringFailure([this] { g().loadGame(0, false); }, "its save version 1 is not this build's 2");
    EXPECT_EQ(g().gameRecord->strings[0].text, "Third") << "the running game stays";
    g().loadGame(1, false);
    EXPECT_EQ(g().gameRecord->strings[0].text, "Second");
    EXPECT_EQ(g().gameRecord->ints[GameInt::SAVE_VERSION], AppData::CURRENT_SAVE_VERSION);
}
