/*
 * Exercises save records from RecordStore down to the files and the folder lock beneath it. The
 * fixture tests put an in-memory store under RecordStore, so that the raw stored bytes can be
 * inspected and damaged. The later tests use FileUserDefaults over a temporary folder, either
 * directly or installed as the standard defaults. Tests that need a second process fork a child,
 * which reports through its exit status. The standard defaults, the data file names and the chosen
 * save folder outlive a single test, so a test that sets one resets it at the end.
 */
#include "TestSupport.h"
#include "BundleFixture.h"
#include "PackBuilder.h"

#include "core/RecordStore.h"
#include "core/SaveFolderLock.h"
#include "core/UserDefaults.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<char>;

// Takes ownership of the array and frees it. A null array becomes the text "<null>", so a missing
// result shows up as a mismatch instead of a crash.
Bytes contents(ByteArray* a)
{
    std::unique_ptr<ByteArray> owned(a);
    return a != nullptr ? Bytes(a->data, a->data + a->length) : Bytes {'<', 'n', 'u', 'l', 'l', '>'};
}

// Save records over an in-memory store; the bundle of BundleTest serves the
// data files.
class RecordStoreTest : public BundleTest {
protected:
    void SetUp() override
    {
        BundleTest::SetUp();
        auto owned = std::make_unique<MemoryUserDefaults>();
        // The raw pointer is taken before the move, because the tests go on inspecting the store
        // after the defaults own it.
        store = owned.get();
        setStandardUserDefaults(std::move(owned));
        RecordStore::setDataFileNames({});
    }
    void TearDown() override
    {
        setStandardUserDefaults(nullptr);
        RecordStore::setDataFileNames({});
        BundleTest::TearDown();
    }

    // at() throws for an absent key, where operator[] would quietly insert an empty value and so
    // change what the scans see.
    Bytes stored(const std::string& key) { return store->values.at(key); }

    MemoryUserDefaults* store = nullptr;
};

} // namespace

TEST_F(RecordStoreTest, WritesTheChecksumHeader)
{
    RecordStore records(0);
    EXPECT_TRUE(records.setRecord(2, bytes({0x61, 0x62, 0x63})));
    // Eight header bytes come before the payload: four zero bytes, then four bytes of checksum.
    // The payload itself is stored unchanged.
    EXPECT_EQ(stored("SAVE_2"), bytes({0, 0, 0, 0, 0x35, 0x9A, 0x67, 0xD0, 0x61, 0x62, 0x63}));
    // The checksum of an empty payload is 0, so the stored value is eight zero bytes. It reads
    // back as an empty record, not as a missing one.
    records.setRecord(4, {});
    EXPECT_EQ(stored("SAVE_4"), Bytes(8, 0));
    EXPECT_EQ(contents(records.getRecord(4)), Bytes());
    RecordStore dataFiles(1); // writing ignores the mode
    dataFiles.setRecord(1, bytes({7}));
    EXPECT_EQ(stored("SAVE_1").size(), 9u);
}

TEST_F(RecordStoreTest, ReadsBackByteForByte)
{
    Bytes payload;
    // 7 has no factor in common with 256, so the first 256 steps already produce every byte value,
    // including 0 and those with the top bit set.
    for (int i = 0; i < 300; ++i) {
        payload.push_back(static_cast<char>(i * 7));
    }
    RecordStore records(0);
    records.setRecord(0, payload);
    EXPECT_EQ(contents(records.getRecord(0)), payload);
    EXPECT_EQ(contents(RecordStore::loadRecord(0, 0)), payload);
    records.closeRecordStore();
}

TEST_F(RecordStoreTest, DamagedRecords)
{
    RecordStore records(0);
    records.setRecord(1, bytes({1, 2, 3}));
    const Bytes good = stored("SAVE_1");
    struct Case {
        const char* what;
        Bytes value;
    };
    Bytes flippedPayload = good;
    // Index 9 is the second payload byte, after the header at 0 to 7. Index 0, changed below,
    // belongs to the half of the header that has to be zero, so a match in the lower four bytes
    // alone is not enough.
    flippedPayload[9] ^= 1;
    Bytes flippedHigh = good;
    flippedHigh[0] = 1;
    for (const Case& c : std::vector<Case> {{"payload byte", flippedPayload}, {"high header bytes", flippedHigh},
             {"shorter than the header", bytes({0, 0, 0})}, {"empty", {}}}) {
        SCOPED_TRACE(c.what);
        store->values["SAVE_1"] = c.value;
        // The delete frees the array should a damaged record be accepted, so that the test then
        // fails without also leaking.
        expectStringFailure([&] { delete records.getRecord(1); }, "IllegalFileException()");
    }
    // An absent record is reported with its key, which keeps it apart from a damaged one.
    expectStringFailure([&] { delete records.getRecord(3); }, "not find game data = SAVE_3");
    expectStringFailure([&] { delete RecordStore::loadRecord(0, 3); }, "not find game data = SAVE_3");
}

TEST_F(RecordStoreTest, ScansStopAtTheFirstMissingRecord)
{
    RecordStore records(0);
    // Records 0 to 4 are what the scan needs to report true. Empty payloads will do, since the
    // stored header alone makes a record present.
    for (int k = 0; k < 5; ++k) {
        records.setRecord(k, {});
    }
    EXPECT_TRUE(RecordStore::checkRecords());
    EXPECT_EQ(RecordStore::getNumRecords(), 5);
    store->values.clear();
    EXPECT_FALSE(RecordStore::hasRecords());
    EXPECT_EQ(RecordStore::getNumRecords(), 5); // a scan that stops at 0 changes no entry

    // Only record 0 present: the scan stops at 1 and reports false.
    records.setRecord(0, bytes({1}));
    // Record 2 lies behind the gap at 1 and cannot change the result.
    records.setRecord(2, bytes({1}));
    EXPECT_FALSE(RecordStore::hasRecords());
}

TEST_F(RecordStoreTest, AddRecordStoresNothing)
{
    RecordStore records(0);
    // The later numbers are compared with the first one, so the test does not depend on where the
    // numbering starts. The argument, 100 or 0, has no influence on the step of 1.
    const int first = records.addRecord(100);
    EXPECT_EQ(records.addRecord(0), first + 1);
    EXPECT_EQ(records.addRecord(0), first + 2);
    EXPECT_TRUE(store->values.empty());
}

TEST_F(RecordStoreTest, DataFilesByNumber)
{
    bundle.write("system.dat", "sys");
    bundle.write("title.dat", "ttl");
    RecordStore files(1);
    // Mode 1 reads data files, but with an empty name list it falls back to the save records,
    // hence the SAVE_0 in the message.
    expectStringFailure([&] { delete files.getRecord(0); }, "not find game data = SAVE_0"); // no list: save records
    // A name may be given with or without its extension: "system" finds system.dat, and
    // "title.dat" is not extended again.
    RecordStore::setDataFileNames({String("system"), String("title.dat")});
    EXPECT_EQ(text(files.getRecord(0)), "sys");
    EXPECT_EQ(text(RecordStore::loadRecord(1, 1)), "ttl");
    // Numbers outside the list, here 2 (its size) and -1, give null instead of throwing, unlike a
    // missing save record.
    EXPECT_EQ(files.getRecord(2), nullptr);
    EXPECT_EQ(files.getRecord(-1), nullptr);
    clearStatics(); // data-file bytes are frame-scoped
}

// The store's temporary files in folder, by name.
static std::vector<std::string> tempFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The size test comes first: it keeps name[0] and the subtraction valid for short names,
        // and leaves out a file called just ".tmp".
        if (name.size() > 4 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0) {
            names.push_back(name);
        }
    }
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileUserDefaults, AtomicFilesPerKey)
{
    TempDir dir;
    {
        FileUserDefaults store(dir.path() + "/saves");
        Bytes out;
        EXPECT_FALSE(store.dataForKey("SAVE_0", out));
        EXPECT_TRUE(store.setData("SAVE_0", bytes({1, 2})));
        EXPECT_TRUE(store.setData("SAVE_0", bytes({3})));
        EXPECT_TRUE(store.dataForKey("SAVE_0", out));
        EXPECT_EQ(out, bytes({3}));
    }
    // The file holds the value exactly as given, with no header; the checksum is added by
    // RecordStore, a level above. The earlier two-byte value is replaced as a whole.
    EXPECT_EQ(dir.read("saves/SAVE_0"), bytes({3}));
    EXPECT_EQ(tempFiles(dir.path() + "/saves"), std::vector<std::string>{});
}

TEST(FileUserDefaults, KeysNeverBecomeOtherPaths)
{
    TempDir dir;
    // This file really exists one level up, so a store that simply joined folder and key would
    // find it and overwrite it.
    dir.write("outside", "x");
    dir.write("saves/.SAVE_0.tmp", "x");
    FileUserDefaults store(dir.path() + "/saves");
    Bytes out;
    // Refused are a path separator, a leading dot, an empty key and a space. Reading has to refuse
    // the same keys as writing.
    for (const char* key : {"../outside", ".SAVE_0.tmp", "", "a/b", "SAVE 0"}) {
        EXPECT_FALSE(store.setData(key, bytes({1}))) << key;
        EXPECT_FALSE(store.dataForKey(key, out)) << key;
    }
    EXPECT_EQ(dir.read("outside"), Bytes({'x'}));
}

TEST(FileUserDefaults, ReopenedInANewProcessReadsTheSameBytes)
{
    TempDir dir;
    Bytes payload;
    for (int i = 0; i < 1000; ++i) {
        payload.push_back(static_cast<char>(i ^ 0x5A));
    }
    setStandardUserDefaults(std::make_unique<FileUserDefaults>(dir.path()));
    RecordStore(0).setRecord(1, payload);
    // The parent's store is dropped before the fork, so the child has to open the folder anew and
    // can get the bytes from nowhere but the files.
    setStandardUserDefaults(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The exit status carries the result to the parent: 0 for equal bytes, 1 for different
        // ones, 2 for an exception. Nothing may escape from this block, and the child leaves
        // through _exit; otherwise it would carry on with the parent's remaining tests.
        int status = 3;
        try {
            setStandardUserDefaults(std::make_unique<FileUserDefaults>(dir.path()));
            std::unique_ptr<ByteArray> read(RecordStore(0).getRecord(1));
            status = Bytes(read->data, read->data + read->length) == payload ? 0 : 1;
        } catch (...) {
            status = 2;
        }
        ::_exit(status);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FileUserDefaults, AWriteInterruptedBeforeTheRenameKeepsTheOldRecord)
{
    TempDir dir;
    struct Interrupted : FileUserDefaults {
        using FileUserDefaults::FileUserDefaults;
        // The hook runs once the temporary file is written and before it is renamed over the
        // record, so throwing here stops the write at its most delicate point.
        void tempWritten(const std::string&) override { throw std::runtime_error("power cut"); }
    };
    setStandardUserDefaults(std::make_unique<FileUserDefaults>(dir.path()));
    RecordStore(0).setRecord(0, bytes({1, 1, 1}));
    setStandardUserDefaults(std::make_unique<Interrupted>(dir.path()));
    EXPECT_THROW(RecordStore(0).setRecord(0, bytes({2, 2, 2, 2})), std::runtime_error);
    // The exception skips the clean-up, so the temporary file stays behind as it would after a
    // real power cut.
    EXPECT_EQ(tempFiles(dir.path()).size(), 1u);

    // The leftover carries the id of this process, which is still running. Opening a store must
    // sweep it all the same, since a later run could be given the same id.
    setStandardUserDefaults(std::make_unique<FileUserDefaults>(dir.path())); // the next start
    EXPECT_EQ(tempFiles(dir.path()), std::vector<std::string>{});
    EXPECT_EQ(contents(RecordStore(0).getRecord(0)), bytes({1, 1, 1}));
    setStandardUserDefaults(nullptr);
}

TEST(SaveFolder, SettingThenEnvironmentThenDataHome)
{
    struct Env {
        const char* saveDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // PITWALL_SAVE_DIR is used as it stands; XDG_DATA_HOME gets pitwall/ appended; HOME gets
    // .local/share/pitwall/. An empty setting counts as unset and a relative XDG_DATA_HOME is
    // passed over, so the third case ends at HOME. The result has exactly one trailing slash,
    // whether or not the input had one.
    for (const Env& e : std::vector<Env> {{"/s", "/x", "/h", "/s/"}, {nullptr, "/x/", "/h", "/x/pitwall/"},
             {"", "relative", "/h", "/h/.local/share/pitwall/"}, {nullptr, nullptr, "/h/", "/h/.local/share/pitwall/"}}) {
        ScopedEnv env;
        env.set("PITWALL_SAVE_DIR", e.saveDir);
        env.set("XDG_DATA_HOME", e.xdg);
        env.set("HOME", e.home);
        EXPECT_EQ(getSaveFolder(), e.expected);
    }
    // A folder chosen in the program wins over the environment. The empty string at the end
    // withdraws the choice, which would otherwise carry over into later tests.
    setSaveFolder("/chosen");
    EXPECT_EQ(getSaveFolder(), "/chosen/");
    setSaveFolder("");
}

TEST(FileUserDefaults, EveryWriteHasATemporaryFileOfItsOwn) {
    TempDir dir;
    struct Watched : FileUserDefaults {
        using FileUserDefaults::FileUserDefaults;
        // The paths are noted here because the files no longer exist under these names once
        // setData has renamed them.
        void tempWritten(const std::string& path) override { temps.push_back(path); }
        std::vector<std::string> temps;
    };
    Watched store(dir.path());
    ASSERT_TRUE(store.setData("SAVE_1", bytes({1})));
    ASSERT_TRUE(store.setData("SAVE_1", bytes({2})));
    ASSERT_EQ(store.temps.size(), 2u);
    EXPECT_NE(store.temps[0], store.temps[1]);
    // A temporary name consists of a dot, the key, another dot, the process id, a dash and a
    // further part that differs between two writes of the same key.
    const std::string pid = "." + std::to_string(::getpid()) + "-";
    for (const std::string& temp : store.temps) {
        EXPECT_NE(temp.find("/.SAVE_1" + pid), std::string::npos) << temp;
    }

    // Opening the store leaves the files of a process still running and
    // removes those of one that has ended (and of the older naming).
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) {
        ::_exit(0);
    }
    // Waiting reaps the child. Until then it would remain as a zombie, and its id would still
    // count as that of an existing process.
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    // Process 1 exists as long as the system runs, which makes it a dependable example of another
    // live process.
    const std::string running = ".SAVE_2.1-1.tmp";
    dir.write(running, "x");
    dir.write(".SAVE_2." + std::to_string(ended) + "-4.tmp", "x");
    dir.write(".SAVE_3.tmp", "x");
    FileUserDefaults reopened(dir.path());
    EXPECT_EQ(tempFiles(dir.path()), std::vector<std::string>{running});
}

TEST(FileUserDefaults, AnEntryThatIsNoFileIsRefusedWithoutWaiting) {
    TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears, so a store that did not
    // guard against this would hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir.path() + "/SAVE_1").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path() + "/SAVE_2");
    setStandardUserDefaults(std::make_unique<FileUserDefaults>(dir.path()));
    Bytes out;
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        // Unreadable is kept apart from Missing: something stands at the key, so RecordStore
        // reports a bad file and not an absent record.
        EXPECT_EQ(standardUserDefaults().readData("SAVE_" + std::to_string(k), out), StoredValue::Unreadable);
        expectStringFailure([k] { delete RecordStore::loadRecord(0, k); }, "IllegalFileException()");
    }
    EXPECT_EQ(standardUserDefaults().readData("SAVE_3", out), StoredValue::Missing);
    setStandardUserDefaults(nullptr);
}

TEST(SaveFolderLock, OneHolderAtATime) {
    TempDir dir;
    const std::string folder = dir.path() + "/saves";
    SaveFolderLock first;
    std::string why;
    ASSERT_TRUE(first.acquire(folder, why)) << why;
    // Another process is turned away with the holder's id.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child opens the folder through a lock object of its own. It ends with _exit, so the
    // destructor of its inherited copy of first does not run.
    if (child == 0) {
        SaveFolderLock second;
        std::string error;
        // The parent holds the lock, so the id in the message must be the child's getppid().
        const bool refused = !second.acquire(folder, error) &&
                             error == "the save folder " + folder +
                                          "/ is in use by another run of the game (process " +
                                          std::to_string(::getppid()) + ")";
        ::_exit(refused ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // An explicit release is enough for another holder to take the folder, even though first
    // itself still exists.
    first.release();
    SaveFolderLock next;
    EXPECT_TRUE(next.acquire(folder, why)) << why;
    EXPECT_FALSE(dir.exists("saves/SAVE_0")) << "the lock file is no record";
}

namespace {

// Whether another process is turned away from the folder's lock.
bool anotherProcessIsTurnedAway(const std::string& folder) {
    // The child tries the lock and exits with 0 only for Busy. If it does get the lock, it gives
    // it up by exiting, so the probe leaves the folder as it found it.
    const pid_t child = ::fork();
    if (child == 0) {
        SaveFolderLock second;
        std::string error;
        ::_exit(second.take(folder, error) == SaveFolderLock::Outcome::Busy ? 0 : 1);
    }
    int status = -1;
    // A failed fork, a child ended by a signal or a different outcome all count as not turned
    // away.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(SaveFolderLock, TheLockIsTheFoldersWhateverBecomesOfItsFile) {
    TempDir dir;
    const std::string folder = dir.path() + "/saves";
    SaveFolderLock held;
    std::string why;
    ASSERT_EQ(held.take(folder, why), SaveFolderLock::Outcome::Held) << why;
    EXPECT_TRUE(held.takesWrites(why)) << why;
    EXPECT_TRUE(anotherProcessIsTurnedAway(folder));
    // The file removed, then another in its place, then a folder: the lock holds.
    std::filesystem::remove(folder + "/.lock");
    EXPECT_TRUE(anotherProcessIsTurnedAway(folder));
    // The replacement is a different file with a process id of its own in it; neither fact may
    // affect who holds the folder.
    dir.write("saves/.lock", std::string("1\n"));
    EXPECT_TRUE(anotherProcessIsTurnedAway(folder));
    std::filesystem::remove(folder + "/.lock");
    std::filesystem::create_directory(folder + "/.lock");
    EXPECT_TRUE(anotherProcessIsTurnedAway(folder));
    held.release();
    // A ".lock" that is a folder or a link takes nothing from the lock.
    SaveFolderLock next;
    // The directory made above still stands at .lock, so the lock must be obtainable even when
    // that file cannot be written.
    EXPECT_EQ(next.take(folder, why), SaveFolderLock::Outcome::Held) << why;
}

TEST(SaveFolderLock, AFolderThatCannotBeMadeIsUnusableForItsOwnReason) {
    TempDir dir;
    dir.write("file", std::string("x"));
    SaveFolderLock lock;
    std::string why;
    // A regular file stands where a parent folder is needed, so the folder cannot be made. The
    // outcome must be Unusable and not Busy, because no other run is involved.
    EXPECT_EQ(lock.take(dir.path() + "/file/saves", why), SaveFolderLock::Outcome::Unusable);
    EXPECT_EQ(why, "cannot make the save folder " + dir.path() + "/file/saves/: Not a directory");
    EXPECT_FALSE(lock.held());
}

TEST(SaveFolderLock, AReadOnlyFolderIsHeldButTakesNoWrites) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    TempDir dir;
    SaveFolderLock lock;
    std::string why;
    // Mode 0500 allows opening and searching the folder but not creating entries in it. Holding
    // the lock and being able to write are therefore separate questions, and a caller that means
    // to save has to ask takesWrites as well. Root is not bound by these bits, hence the skip
    // above.
    const std::string readOnly = dir.path() + "/read-only";
    std::filesystem::create_directory(readOnly);
    ::chmod(readOnly.c_str(), 0500);
    EXPECT_EQ(lock.take(readOnly, why), SaveFolderLock::Outcome::Held) << why;
    EXPECT_FALSE(lock.takesWrites(why));
    EXPECT_EQ(why, "the save folder " + readOnly + "/ takes no writes: Permission denied");
    ::chmod(readOnly.c_str(), 0700);
}

TEST(FileUserDefaults, AFailingWriteSaysSoOncePerSpellAndOnceWhenItWorksAgain) {
    TempDir dir;
    dir.write("saves", std::string("a file where the folder goes"));
    FileUserDefaults store(dir.path() + "/saves");
    const std::string failing = "save store: cannot make folder " + dir.path() + "/saves/: Not a directory\n";
    testing::internal::CaptureStderr();
    // Three failed writes of the same record must print the message once, not three times.
    for (int week = 0; week < 3; ++week)
        EXPECT_FALSE(store.setData("SAVE_3", {'a'}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), failing);

    std::filesystem::remove(dir.path() + "/saves");
    testing::internal::CaptureStderr();
    // The store was built while a file blocked its folder, so setData has to make the folder
    // itself at the time of writing. The first success announces the recovery and the second is
    // silent.
    EXPECT_TRUE(store.setData("SAVE_3", {'b'}));
    EXPECT_TRUE(store.setData("SAVE_3", {'c'}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "save store: writing SAVE_3 to " + dir.path() + "/saves/ works again\n");

    // A new spell says so again, once for each record it stops.
    std::filesystem::remove_all(dir.path() + "/saves");
    dir.write("saves", std::string("x"));
    testing::internal::CaptureStderr();
    // Three failures give two lines: one for SAVE_3, one for SAVE_4, and none for the repeated
    // SAVE_3.
    EXPECT_FALSE(store.setData("SAVE_3", {'d'}));
    EXPECT_FALSE(store.setData("SAVE_4", {'d'}));
    EXPECT_FALSE(store.setData("SAVE_3", {'e'}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), failing + failing);
}

TEST(FileUserDefaults, ARecordThatKeepsFailingIsSaidOnceWhateverTheOthersDo) {
    // SAVE_0 cannot be renamed over: a folder stands in its place.
    TempDir dir;
    dir.write("saves/SAVE_0/inside", std::string("x"));
    FileUserDefaults store(dir.path() + "/saves");
    testing::internal::CaptureStderr();
    // The writes of SAVE_1 succeed in between and must not end the spell of SAVE_0. If the failure
    // state were shared between the keys, each round would print the message again.
    for (int week = 0; week < 10; ++week) {
        EXPECT_FALSE(store.setData("SAVE_0", {'s'}));
        EXPECT_TRUE(store.setData("SAVE_1", {'g', static_cast<char>(week)}));
    }
    const std::string out = testing::internal::GetCapturedStderr();
    // A position of 0 means that the output starts with this text. The newline count below then
    // shows that it is the whole output.
    EXPECT_EQ(out.find("save store: cannot rename "), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // A rename that fails is cleaned up by setData itself, in contrast to a write cut short by an
    // exception.
    EXPECT_EQ(tempFiles(dir.path() + "/saves"), std::vector<std::string>{}) << "no temporary file left";
}

TEST(FileUserDefaults, AStoreOverAHeldFolderWritesOnlyThereWhateverTakesItsPath) {
    TempDir dir;
    const std::string path = dir.path() + "/saves";
    SaveFolderLock lock;
    std::string why;
    ASSERT_EQ(lock.take(path, why), SaveFolderLock::Outcome::Held) << why;
    // The store works through the descriptor of the locked folder instead of looking its path up
    // again. The lock must therefore stay held for as long as the store is used.
    FileUserDefaults store(path, lock.descriptor());
    ASSERT_TRUE(store.setData("SAVE_1", bytes({1})));

    // The folder moved away and a copy put at its path between two writes:
    // the copy is another run's to take, and this store reads and writes the
    // moved folder only, saying so once.
    std::filesystem::rename(path, dir.path() + "/saves.old");
    std::filesystem::copy(dir.path() + "/saves.old", path);
    EXPECT_FALSE(anotherProcessIsTurnedAway(path)) << "the new folder is free";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(store.setData("SAVE_1", bytes({2})));
    ASSERT_TRUE(store.setData("SAVE_2", bytes({3})));
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "save store: the save folder " + path +
                       "/ is no longer the folder this run holds (moved, removed or replaced); the games are saved "
                       "in the held folder, now " + dir.path() + "/saves.old while it lasts, never at " + path +
                       "/\n");
    // This 1 came with the copy. The later writes must appear in saves.old alone, where SAVE_1 is
    // now 2 and SAVE_2 exists.
    EXPECT_EQ(dir.read("saves/SAVE_1"), bytes({1}));
    EXPECT_FALSE(dir.exists("saves/SAVE_2"));
    EXPECT_EQ(dir.read("saves.old/SAVE_1"), bytes({2}));
    EXPECT_EQ(dir.read("saves.old/SAVE_2"), bytes({3}));
    Bytes read;
    ASSERT_EQ(store.readData("SAVE_1", read), StoredValue::Found);
    EXPECT_EQ(read, bytes({2})) << "reads come from the held folder too";

    // The held folder removed: the writes fail (said once) and the path's
    // folder is left alone.
    std::filesystem::remove_all(dir.path() + "/saves.old");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.setData("SAVE_1", bytes({4})));
    EXPECT_FALSE(store.setData("SAVE_1", bytes({5})));
    const std::string gone = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gone.find("save store: cannot create "), 0u) << gone;
    EXPECT_EQ(std::count(gone.begin(), gone.end(), '\n'), 1) << gone;
    EXPECT_EQ(dir.read("saves/SAVE_1"), bytes({1}));
}

TEST(FileUserDefaults, AStoreOpenedReadOnlyReadsAndTouchesNothing) {
    TempDir dir;
    dir.write("saves/SAVE_0", std::string("abc"));
    // Opening for writing would sweep this leftover; a read-only open has to leave it in place.
    dir.write("saves/.SAVE_1.4194303-1.tmp", std::string("left by a writer that ended"));
    FileUserDefaults store(dir.path() + "/saves", true);
    EXPECT_FALSE(store.takesWrites());
    Bytes out;
    EXPECT_EQ(store.readData("SAVE_0", out), StoredValue::Found);
    EXPECT_EQ(out, (Bytes{'a', 'b', 'c'}));
    testing::internal::CaptureStderr();
    // The refusal prints nothing, because it is the chosen mode and not a fault of the disk.
    EXPECT_FALSE(store.setData("SAVE_0", {'x'}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(dir.exists("saves/.SAVE_1.4194303-1.tmp"));
    // Still the two files written above: no lock file, temporary file or new record has been
    // added.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() + "/saves"),
                            std::filesystem::directory_iterator()),
              2);
    // Reading beneath a file that stands where a folder goes finds nothing.
    FileUserDefaults under(dir.path() + "/saves/SAVE_0/deeper", true);
    // A path that leads through a regular file counts as Missing, not Unreadable, and the
    // read-only store does not try to make the folder.
    EXPECT_EQ(under.readData("SAVE_0", out), StoredValue::Missing);
}
