#include "core/SaveFolderLock.h"

#include "core/UserDefaults.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

SaveFolderLock::~SaveFolderLock() {
    release();
}

bool SaveFolderLock::acquire(const std::string& folder, std::string& error) {
    release();
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') {
        dir.push_back('/');
    }
    if (!makeSaveFolder(dir)) {
        error = "cannot make the save folder " + dir + ": " + std::strerror(errno);
        return false;
    }
    const std::string path = dir + ".lock";
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        char holder[32] = {};
        const ssize_t n = ::pread(file, holder, sizeof holder - 1, 0);
        std::string pid = n > 0 ? std::string(holder, static_cast<size_t>(n)) : std::string();
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) {
            pid.pop_back();
        }
        error = busy ? "the save folder " + dir + " is in use by another run of the game" +
                           (pid.empty() ? std::string() : " (process " + pid + ")")
                     : "cannot lock " + path + ": " + std::strerror(errno);
        ::close(file);
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(file, 0) == 0) {
        (void)!::pwrite(file, pid.data(), pid.size(), 0);
    }
    fd = file;
    return true;
}

void SaveFolderLock::release() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}
