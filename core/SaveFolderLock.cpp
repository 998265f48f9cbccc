/*
 * Holds a save folder through one open descriptor with an exclusive flock on it: fd of 0 or more
 * means held, and closing it gives the lock up. take drops an earlier lock, makes and opens the
 * folder, locks it without waiting, and then writes the process id for other runs to report. A run
 * that finds the folder locked reads that id back through holderOf. takesWrites asks the held
 * descriptor, so it needs a successful take before it.
 */
#include "core/SaveFolderLock.h"

#include "core/UserDefaults.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The process id a holder wrote into the folder's ".lock", or empty.
std::string holderOf(const std::string& dir) {
    // O_NONBLOCK keeps this open from waiting when ".lock" is a named pipe, and O_NOFOLLOW makes
    // it fail on a symbolic link; either way the message just lacks the id.
    const int file = ::open((dir + ".lock").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0) {
        return std::string();
    }
    char holder[32] = {};
    const ssize_t n = ::pread(file, holder, sizeof holder - 1, 0);
    ::close(file);
    std::string pid = n > 0 ? std::string(holder, static_cast<size_t>(n)) : std::string();
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) {
        pid.pop_back();
    }
    // Only pure digits are reported: "4711\n" gives "4711", while "47x" gives the empty text.
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

} // namespace

SaveFolderLock::~SaveFolderLock() {
    release();
}

SaveFolderLock::Outcome SaveFolderLock::take(const std::string& folder, std::string& error) {
    // A second open of the same folder would conflict with this object's own flock, so the old
    // descriptor goes first. A failed take therefore leaves nothing held.
    release();
    dir = folder;
    if (!dir.empty() && dir.back() != '/') {
        dir.push_back('/');
    }
    if (!makeSaveFolder(dir)) {
        error = "cannot make the save folder " + dir + ": " + std::strerror(errno);
        return Outcome::Unusable;
    }
    const int folderFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        error = "cannot open the save folder " + dir + ": " + std::strerror(errno);
        return Outcome::Unusable;
    }
    if (::flock(folderFd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before holderOf and close run, as either may change it.
        const bool busy = errno == EWOULDBLOCK;
        error = busy ? "the save folder " + dir + " is in use by another run of the game"
                     : "cannot lock the save folder " + dir + ": " + std::strerror(errno);
        if (busy) {
            const std::string pid = holderOf(dir);
            if (!pid.empty()) {
                error += " (process " + pid + ")";
            }
        }
        ::close(folderFd);
        return busy ? Outcome::Busy : Outcome::Unusable;
    }
    fd = folderFd;
    // The holder's id, for the message of a run turned away; a ".lock" that is no regular
    // file (a folder, a link) is left as it is, the lock holds without it.
    const int file = ::openat(fd, ".lock", O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (file >= 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Without the cut, "99\n" written over "12345\n" would leave "99\n45\n", which holderOf
        // rejects.
        if (::ftruncate(file, 0) == 0) {
            (void)!::pwrite(file, pid.data(), pid.size(), 0);
        }
        ::close(file);
    }
    return Outcome::Held;
}

bool SaveFolderLock::acquire(const std::string& folder, std::string& error) {
    return take(folder, error) == Outcome::Held;
}

bool SaveFolderLock::takesWrites(std::string& reason) const {
    if (fd < 0) {
        reason = "the save folder " + dir + " is not held";
        return false;
    }
    if (::faccessat(fd, ".", W_OK, AT_EACCESS) != 0) {
        reason = "the save folder " + dir + " takes no writes: " + std::strerror(errno);
        return false;
    }
    return true;
}

void SaveFolderLock::release() {
    if (fd >= 0) {
        ::close(fd);
        // The number may soon belong to another file, so a second release, such as the
        // destructor's, must not close it again.
        fd = -1;
    }
}
