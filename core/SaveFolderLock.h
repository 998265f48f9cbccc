#pragma once

#include <string>

// The advisory lock of a save folder, held while the object lives, so that two runs of the
// game never write the same records. The lock is an exclusive flock on the folder itself:
// removing or replacing a file in it never releases it. The holder's process id is written
// into the folder's file ".lock" (never a record key), where it can be, for the message of
// the run that is turned away.
class SaveFolderLock {
  public:
    enum class Outcome {
        // The lock is this object's; the folder may still take no writes (takesWrites).
        Held,
        // Another process holds it.
        Busy,
        // The folder cannot be made or opened: nothing can be written to it.
        Unusable,
    };

    SaveFolderLock() = default;
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    // Takes the lock of folder, making the folder when it is missing. Busy and Unusable
    // come with the reason in error (only the real cause). Never waits.
    Outcome take(const std::string& folder, std::string& error);
    // take, true when Held.
    bool acquire(const std::string& folder, std::string& error);
    void release();
    bool held() const { return fd >= 0; }
    // The held folder's descriptor (-1 when none), for the store that works in it.
    int descriptor() const { return fd; }
    // Whether the held folder takes new files; false with the reason when it does not (a
    // read-only file system, no write permission).
    bool takesWrites(std::string& reason) const;

  private:
    int fd = -1;
    std::string dir;
};
