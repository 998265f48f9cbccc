#pragma once

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

// What a store holds under a key: a value, nothing, or something that is
// not a value it can read (a damaged or foreign entry).
enum class StoredValue { Found, Missing, Unreadable };

// The persistent key-to-bytes store behind the save records.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;
    // The bytes stored under key into out when Found.
    virtual StoredValue readData(const std::string& key, std::vector<char>& out) = 0;
    // The bytes stored under key into out; false when the key has none or
    // what it has cannot be read.
    bool dataForKey(const std::string& key, std::vector<char>& out) {
        return readData(key, out) == StoredValue::Found;
    }
    // Replaces the key's value durably; false (and a console line) when the
    // value could not be stored, in which case the old value is kept.
    virtual bool setData(const std::string& key, const std::vector<char>& data) = 0;
    // False for a store that was opened to be read only: every write fails.
    virtual bool takesWrites() const { return true; }
};

// A store in memory only, for tests.
class MemoryUserDefaults : public UserDefaults {
public:
  StoredValue readData(const std::string& key, std::vector<char>& out) override;
  bool setData(const std::string& key, const std::vector<char>& data) override;

  std::map<std::string, std::vector<char>> values;
};

// One file per key in a folder. Every write goes to a temporary file of the
// same folder (".KEY.PID-N.tmp", named by the process and a counter, never a
// key), which is synced, renamed over the old file, and the folder synced:
// after a crash the key holds the old value or the new one, never a mix.
// Opening the store removes the temporary files of processes that have
// ended. Keys are made of letters, digits, '_' and '-'; any other key has no
// value and cannot be written. An entry that is not a regular file (a FIFO,
// a folder) or is too large is Unreadable; reading never waits on it.
//
// A store over a held folder (the descriptor of the run's save folder lock)
// reads and writes in that folder only, relative to its descriptor: a folder
// moved or replaced at its path while the run plays is never written through
// the path. The first write that finds another folder at the path says so
// once, and the writes go on in the held folder while it exists.
//
// A write that fails says so on the console once for its key: later failures
// of the key stay quiet until a write of it succeeds again, which says so once
// too; what another key does leaves that alone. A store opened read only
// touches nothing in the folder and fails every write without a word.
class FileUserDefaults : public UserDefaults {
public:
    explicit FileUserDefaults(std::string folder, bool readOnly = false);
    // Over the held folder heldFolder (a descriptor the store duplicates),
    // whose path is folder.
    FileUserDefaults(std::string folder, int heldFolder);
    ~FileUserDefaults() override;
    FileUserDefaults(const FileUserDefaults&) = delete;
    FileUserDefaults& operator=(const FileUserDefaults&) = delete;

    StoredValue readData(const std::string& key, std::vector<char>& out) override;
    bool setData(const std::string& key, const std::vector<char>& data) override;
    bool takesWrites() const override { return !readOnly; }

    const std::string& folder() const { return dir; }
    static bool validKey(const std::string& key);

protected:
    // Called when the temporary file is written and synced, before the rename.
    virtual void tempWritten(const std::string& /*tempPath*/) {}

private:
    // A descriptor of the folder to work in: the held one, else the folder
    // opened by its path (made first when make), closed by the caller; -1
    // when there is none.
    int openFolder(bool make);
    void closeFolder(int folderFd) const;
    // The write of key's value in the folder: temporary file, rename, sync.
    bool writeIn(int folderFd, const std::string& key, const std::vector<char>& data);
    void removeLeftovers(int folderFd);
    // Says once when the path no longer leads to the held folder.
    void checkHeldPath();
    // A failed step of a write of key: its console line when the key's writes
    // worked until now.
    void writeFailed(const std::string& key, const char* what, const std::string& path);

    std::string dir;
    bool readOnly = false;
    int held = -1;
    bool movedTold = false;
    std::set<std::string> failingKeys;
};

// The folder of the save files: the one set with setSaveFolder, else the
// environment variable PITWALL_SAVE_DIR, else $XDG_DATA_HOME/pitwall/, else
// ~/.local/share/pitwall/.
std::string getSaveFolder();
// Makes the folder and its missing parents (owner-only rights); true when it
// exists afterwards.
bool makeSaveFolder(const std::string& folder);
void setSaveFolder(const std::string& folder);
// Whether the default store over the save folder is opened read only (a
// folder that takes no writes); off by default.
void setSaveFolderReadOnly(bool readOnly);
// The save folder as the run holds it open (its lock's descriptor, which
// stays the caller's), or -1: the default store then works relative to it.
void setHeldSaveFolder(int folderFd);

// The process-wide store; by default a FileUserDefaults over getSaveFolder(),
// made on first use.
UserDefaults& standardUserDefaults();
// Installs the store that standardUserDefaults() returns (null: the default
// again, made anew on next use).
void setStandardUserDefaults(std::unique_ptr<UserDefaults> store);
