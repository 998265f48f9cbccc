#pragma once

#include <map>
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
// A write that fails says so on the console once: later failures stay quiet
// until a write succeeds again, which says so once too. A store opened read
// only touches nothing in the folder and fails every write without a word.
class FileUserDefaults : public UserDefaults {
public:
    explicit FileUserDefaults(std::string folder, bool readOnly = false);

    StoredValue readData(const std::string& key, std::vector<char>& out) override;
    bool setData(const std::string& key, const std::vector<char>& data) override;
    bool takesWrites() const override { return !readOnly; }

    const std::string& folder() const { return dir; }
    static bool validKey(const std::string& key);

protected:
    // Called when the temporary file is written and synced, before the rename.
    virtual void tempWritten(const std::string& /*tempPath*/) {}

private:
    // A failed step of a write: its console line when the writes worked
    // until now.
    void writeFailed(const char* what, const std::string& path);

    std::string dir;
    bool readOnly = false;
    bool failing = false;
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

// The process-wide store; by default a FileUserDefaults over getSaveFolder(),
// made on first use.
UserDefaults& standardUserDefaults();
// Installs the store that standardUserDefaults() returns (null: the default
// again, made anew on next use).
void setStandardUserDefaults(std::unique_ptr<UserDefaults> store);
