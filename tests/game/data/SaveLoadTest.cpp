#include "WholeGameFixture.h"

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/RecordStore.h"

#include <memory>

class SaveLoadTest : public WholeGameFixture {
protected:
    // The payload of a stored record, without its checksum header.
    static std::vector<char> payload(const std::string& key)
    {
        const std::vector<char> bytes = stored(key);
        return std::vector<char>(bytes.begin() + std::min<long>(8, static_cast<long>(bytes.size())), bytes.end());
    }

    static std::unique_ptr<Property> parse(const std::vector<char>& bytes)
    {
        std::unique_ptr<Property> record(AppData::newGameRecord());
        record->load(new ByteArray(bytes));
        return record;
    }

    // A game with something in every list: a car in place 1 that group 0
    // repairs, its figure and a person's, a parked script, a pending room
    // entry, ledger values, a run count and the unlock cursors.
    void fillGame()
    {
        startGame();
        Car* car = new Car(5, 1, 0);
        car->parts = {{0, 1, 2, 30, 1}};
        car->paint = 3;
        g().cars.set(1, car);
        Group* group = g().groups.get(0);
        group->setCar(car);
        group->startTask(Group::REPAIR, 0);
        Human* person = new Human(0, 1);
        person->group = 0;
        person->setPosition(12.5f, -3.25f, 2);
        person->balloon = {1, 2, 3, 4, 5};
        Human* carFigure = new Human(1, 1001);
        carFigure->car = car;
        for (Human* h : {person, carFigure}) {
            g().humans.addElement(h);
            g().teamHumans.get(h->kind)->addElement(h);
        }
        const std::vector<int> params = {4, 5};
        g().delayEvents.addElement(new DelayEvent(0, 1, 9, 14, 2, String("Blue"), &params));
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
    settings.load(new ByteArray(payload("SAVE_0")));
    EXPECT_EQ(settings.ints[7], 130203);

    const std::vector<char> manual = stored("SAVE_2");
    ints[GameInt::YEAR] = 2;
    ints[GameInt::MONTH] = 3;
    ints[GameInt::WEEK] = 1;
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
    const std::vector<char> saved = stored("SAVE_2");
    std::unique_ptr<Property> record = parse(payload("SAVE_2"));
    EXPECT_EQ(record->byteArrays[18], (std::vector<char>{0, 0, 0, 0}));
    EXPECT_TRUE(record->byteArrays[15].empty());
    EXPECT_EQ(record->children.get(0)->ints, (std::vector<int>{3, 1}));
    for (const std::vector<char>& slot : g().gameRecord->byteArrays) {
        EXPECT_TRUE(slot.empty());
    }

    // Another game in its place, then the load.
    g().newGame(0, String("Other"), 4);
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
    EXPECT_EQ(g().groups.get(0)->car, car);
    EXPECT_EQ(g().groups.get(0)->task, Group::REPAIR);
    ASSERT_EQ(g().humans.size(), 2);
    Human* person = g().humans.elementAt(0);
    EXPECT_EQ(person->x, 12.5f);
    EXPECT_EQ(person->y, -3.25f);
    EXPECT_EQ(person->direction, 2);
    EXPECT_EQ(person->balloon, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(person->crew, g().groups.get(0));
    EXPECT_EQ(g().teamHumans.get(1)->elementAt(0)->car, car);
    ASSERT_EQ(g().delayEvents.size(), 1);
    EXPECT_EQ(g().delayEvents.elementAt(0)->params, (std::vector<int>{4, 5}));
    ASSERT_EQ(g().sceneArrays.size(), 1);
    EXPECT_EQ(dynamic_cast<String*>(g().sceneArrays.elementAt(0)->get(2))->text, "scene");
    EXPECT_EQ(g().ledger[1][0][2], 150);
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

TEST_F(SaveLoadTest, ASaveOfPeopleRebuiltFromTheTableLoadsAgain)
{
    // The title rebuilds the people from the table while a game may still
    // be running; what a save then writes must read back.
    startGame();
    g().saveGame(false);
    g().loadGame(1, false);
    g().rebuildCharacters();
    g().saveGame(false);
    g().newGame(0, String("Other"), 4);
    g().loadGame(1, false);
    EXPECT_EQ(g().gameRecord->strings[0].text, "T");
    EXPECT_EQ(g().characters.get(0)->skills.size(), g().characters.get(0)->baseSkills.size());
}

TEST_F(SaveLoadTest, AFailedLoadLeavesTheRunningGameAsItWas)
{
    startGame();
    g().saveGame(false);
    const std::vector<char> good = payload("SAVE_2");
    std::unique_ptr<Property> goodRecord = parse(good);
    auto withSlot = [&goodRecord](int slot, std::vector<char> bytes) {
        Property record(goodRecord.get());
        record.byteArrays[static_cast<size_t>(slot)] = std::move(bytes);
        return record.toBytes();
    };
    std::vector<char> damaged = stored("SAVE_2");
    damaged.back() ^= 1;
    std::vector<char> settings = payload("SAVE_0");
    const struct {
        const char* what;
        bool automatic;
        std::vector<char> stored;
        bool withHeader;
        std::string failure;
    } cases[] = {
        {"missing", true, {}, false, "not find game data = SAVE_4"},
        {"checksum", false, damaged, false, "IllegalFileException()"},
        {"truncated", false, std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
            true, ""},
        {"a group count past the groups", false, withSlot(7, {5}), true, ""},
        {"a car cut short", false, withSlot(16, {2, 1, 0, 0}), true, ""},
        {"a figure of an unknown kind", false, withSlot(1, {0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0}), true,
            ""},
        {"the settings record", false, settings, true, ""},
    };

    // The running game has more in it, and plays in slot 0.
    fillGame();
    g().currentSlot = 0;
    g().saveGame(false);
    const std::vector<char> running = stored("SAVE_1");
    for (const auto& c : cases) {
        if (c.withHeader) {
            std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
            ASSERT_TRUE(store->setRecord(2, c.stored));
        } else if (!c.stored.empty()) {
            ASSERT_TRUE(standardUserDefaults().setData("SAVE_2", c.stored));
        }
        bool failed = false;
        try {
            g().loadGame(1, c.automatic);
        } catch (const String& what) {
            failed = true;
            if (!c.failure.empty()) {
                EXPECT_EQ(what.text, c.failure) << c.what;
            }
        } catch (...) {
            failed = true;
            EXPECT_TRUE(c.failure.empty()) << c.what;
        }
        EXPECT_TRUE(failed) << c.what;
        // Only the slot changed; saving the game again gives its old bytes.
        EXPECT_EQ(g().currentSlot, 1) << c.what;
        EXPECT_EQ(g().settingsRecord.ints[10], 1) << c.what;
        EXPECT_EQ(g().gameRecord->strings[0].text, "T") << c.what;
        g().currentSlot = 0;
        g().saveGame(false);
        EXPECT_EQ(stored("SAVE_1"), running) << c.what;
    }
}

TEST_F(SaveLoadTest, WithoutAGameAFailedLoadLeavesNone)
{
    loadTables();
    delete g().gameRecord;
    g().gameRecord = nullptr;
    std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
    ASSERT_TRUE(store->setRecord(3, std::vector<char>(60, 0)));
    EXPECT_ANY_THROW(g().loadGame(0, true));
    EXPECT_EQ(g().gameRecord, nullptr);
    EXPECT_THROW(g().loadGame(1, true), String);
    EXPECT_EQ(g().gameRecord, nullptr);
}

TEST_F(SaveLoadTest, FigureListsAndNumberLists)
{
    ByteArrayOutputStream noneOut;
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
    EXPECT_EQ(bytes, (std::vector<char>{0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, -1, -1, -1, -2, 0, 0, 0, 0}));
    ByteArrayInputStream in(bytes);
    std::unique_ptr<Vector<NumArray<int>>> read(AppData::readIntArrays(&in));
    ASSERT_EQ(read->size(), 2);
    EXPECT_EQ(read->elementAt(0)->values, (std::vector<int>{1, -2}));
    EXPECT_EQ(read->elementAt(1)->length, 0);

    // Counts the bytes cannot hold are refused before anything is made.
    for (const std::vector<char>& huge : {std::vector<char>{0x7f, 0, 0, 0}, std::vector<char>{0, 0, 0, 1, 0x7f, 0, 0, 0}}) {
        ByteArrayInputStream hugeIn(huge);
        EXPECT_ANY_THROW(delete AppData::readIntArrays(&hugeIn));
    }
    const std::vector<char> manyFigures = {0x7f, 0, 0, 0};
    ByteArrayInputStream figuresIn(manyFigures);
    EXPECT_ANY_THROW(delete g().readHumans(&figuresIn));
}
