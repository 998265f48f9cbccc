#pragma once

#include <string>

// The advisory lock of a save folder: an exclusive flock on its file ".lock"
// (never a record key), held while the object lives, so that two runs of the
// game never write the same records. The holder's process id is written into
// the file for the message of the run that is turned away.
class SaveFolderLock {
  public:
    SaveFolderLock() = default;
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    // Takes the lock of folder, making the folder when it is missing; false
    // with the reason in error when another process holds it or the folder
    // cannot be used. Never waits.
    bool acquire(const std::string& folder, std::string& error);
    void release();
    bool held() const { return fd >= 0; }

  private:
    int fd = -1;
};
