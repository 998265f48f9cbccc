/*
 * Keeps each saved value as one file named by its key, or in a map for the memory store, and
 * chooses the store that the program uses. A file write goes to a temporary file that is then
 * renamed over the key, so an interrupted write leaves the former value in place. The folder is
 * reached either by path at each access or through a descriptor held for the store's lifetime. The
 * default store is made on first use from the folder settings, and changing a setting discards it
 * so that the next use builds a new one.
 */
#include "core/UserDefaults.h"

#include "core/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stored value larger than this is damaged: it is not read.
constexpr off_t kMaxValueBytes = 64 * 1024 * 1024;

// Prints the reason from errno, so call it before anything else can change errno.
void report(const char* what, const std::string& path)
{
    std::fprintf(stderr, "save store: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
}

// An empty path stays empty; adding a slash would turn it into the root folder.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

} // namespace

// Makes each folder along the path in turn: "/a/b/" tries "/a", "/a/b" and "/a/b/", and those that
// exist already are passed over. New folders are open to their owner only.
bool makeSaveFolder(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
                return false;
            }
        }
        if (i < path.size()) {
            partial.push_back(path[i]);
        }
    }
    // EEXIST is also what mkdir gives for a plain file, so only this check shows that the path
    // ends in a folder.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

bool writeAll(int fd, const std::vector<char>& data)
{
    size_t done = 0;
    // write may take only part of the data, so each pass goes on from what is done; a call
    // interrupted by a signal is repeated.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Unique within the folder: two processes, or two writes of one key, never
// share a temporary file.
std::string tempName(const std::string& key)
{
    static unsigned long counter = 0;
    // Key "save" in process 123 gives ".save.123-1.tmp" first. Valid keys hold no dot, so no
    // temporary file can be read as a value.
    return "." + key + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
}

// A temporary file name of the store: ".KEY.tmp" (written by earlier builds)
// or ".KEY.PID-N.tmp"; the writer's process id, 0 for the older form.
bool isTempName(const std::string& name, long& pid) {
    const size_t n = name.size();
    // The shortest name is ".K.tmp", six characters; the cut below takes off the leading dot and
    // the four of ".tmp".
    if (n < 6 || name[0] != '.' || name.compare(n - 4, 4, ".tmp") != 0) {
        return false;
    }
    const std::string middle = name.substr(1, n - 5);
    const size_t dot = middle.find('.');
    if (dot == std::string::npos) {
        pid = 0;
        return FileUserDefaults::validKey(middle);
    }
    const std::string tag = middle.substr(dot + 1);
    const size_t dash = tag.find('-');
    // A key has no dot, so the first dot ends it. The tag must be digits and dashes with a process
    // id before the first dash, as in "123-1".
    if (!FileUserDefaults::validKey(middle.substr(0, dot)) || dash == std::string::npos || dash == 0 ||
        tag.find_first_not_of("0123456789-") != std::string::npos) {
        return false;
    }
    pid = std::strtol(tag.substr(0, dash).c_str(), nullptr, 10);
    return true;
}

// Whether another process may still be writing: it exists (kill answers,
// or refuses us the right to signal it). This process opens a store only
// between its writes, so its own files are left over.
bool writerAlive(long pid) {
    // A pid of 0 must not reach kill, where it would mean the whole process group; such older
    // files count as left over.
    return pid > 0 && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

std::string& saveFolderSetting()
{
    static std::string folder;
    return folder;
}

std::unique_ptr<UserDefaults>& installedStore()
{
    static std::unique_ptr<UserDefaults> store;
    return store;
}

// Whether the installed store is the default one over the save folder, which
// a new folder setting replaces.
bool defaultStore = false;
bool saveFolderReadOnly = false;
// -1 when no folder is held. The store duplicates this descriptor and never closes the original,
// which stays with whoever set it.
int heldSaveFolder = -1;

} // namespace

StoredValue MemoryUserDefaults::readData(const std::string& key, std::vector<char>& out) {
    auto it = values.find(key);
    if (it == values.end()) {
        return StoredValue::Missing;
    }
    out = it->second;
    return StoredValue::Found;
}

bool MemoryUserDefaults::setData(const std::string& key, const std::vector<char>& data)
{
    values[key] = data;
    return true;
}

// Clears leftovers if the folder exists but does not make it; the first write does. A read-only
// store changes nothing on disk.
FileUserDefaults::FileUserDefaults(std::string folder, bool onlyRead)
    : dir(withSlash(std::move(folder)))
    , readOnly(onlyRead)
{
    if (readOnly) {
        return;
    }
    const int folderFd = openFolder(false);
    if (folderFd >= 0) {
        removeLeftovers(folderFd);
        closeFolder(folderFd);
    }
}

// Works on its own duplicate of the descriptor, closed in the destructor, so the store keeps its
// folder even if the caller closes the original or the path comes to name another one.
FileUserDefaults::FileUserDefaults(std::string folder, int heldFolder)
    : dir(withSlash(std::move(folder)))
    , held(::fcntl(heldFolder, F_DUPFD_CLOEXEC, 0))
{
    if (held < 0) {
        // Without its folder the store has nowhere to write.
        report("cannot hold", dir);
        readOnly = true;
        return;
    }
    removeLeftovers(held);
}

FileUserDefaults::~FileUserDefaults()
{
    if (held >= 0) {
        ::close(held);
    }
}

// Gives the held descriptor or a newly opened one, -1 on failure. Pair it with closeFolder, which
// closes only the new kind.
int FileUserDefaults::openFolder(bool make)
{
    if (held >= 0) {
        return held;
    }
    if (make && !makeSaveFolder(dir)) {
        return -1;
    }
    return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void FileUserDefaults::closeFolder(int folderFd) const
{
    if (folderFd >= 0 && folderFd != held) {
        ::close(folderFd);
    }
}

// Removes what an interrupted write left behind.
void FileUserDefaults::removeLeftovers(int folderFd)
{
    // Opened afresh because closedir also closes the descriptor given to fdopendir, while folderFd
    // is still needed for unlinkat and by the caller.
    const int listed = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (d == nullptr) {
        if (listed >= 0) {
            ::close(listed);
        }
        return;
    }
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        long pid = 0;
        if (isTempName(name, pid) && !writerAlive(pid)) {
            ::unlinkat(folderFd, name.c_str(), 0);
        }
    }
    ::closedir(d);
}

void FileUserDefaults::checkHeldPath()
{
    if (held < 0 || movedTold) {
        return;
    }
    struct stat own {};
    struct stat atPath {};
    // Device and inode together identify a folder whatever its name. A path that cannot be
    // examined counts as moved.
    if (::fstat(held, &own) == 0 && ::stat(dir.c_str(), &atPath) == 0 && own.st_dev == atPath.st_dev &&
        own.st_ino == atPath.st_ino) {
        return;
    }
    // Set before the message so that later writes do not repeat it.
    movedTold = true;
    // Where the held folder is now, as the kernel names it.
    char now[4096] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(held);
    const ssize_t n = ::readlink(link.c_str(), now, sizeof now - 1);
    const std::string path = escapedText(dir);
    const std::string where = n > 0 ? ", now " + escapedText(std::string_view(now, static_cast<size_t>(n))) : "";
    std::fprintf(stderr,
                 "save store: the save folder %s is no longer the folder this run holds (moved, removed or "
                 "replaced); the games are saved in the held folder%s while it lasts, never at %s\n",
                 path.c_str(), where.c_str(), path.c_str());
}

// Allowing neither "/" nor "." keeps a key a single name inside the folder, never "..", and apart
// from the temporary names.
bool FileUserDefaults::validKey(const std::string& key)
{
    if (key.empty() || key.size() > 64) {
        return false;
    }
    for (char c : key) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Fills out only when the result is Found. Missing means there is no such value, while Unreadable
// means something is there or in the way but could not be read.
StoredValue FileUserDefaults::readData(const std::string& key, std::vector<char>& out) {
    if (!validKey(key)) {
        return StoredValue::Missing;
    }
    const std::string path = dir + key;
    const int folderFd = openFolder(false);
    if (folderFd < 0) {
        // No folder, or a file on the way where one goes.
        if (errno == ENOENT || errno == ENOTDIR) {
            return StoredValue::Missing;
        }
        report("cannot open", dir);
        return StoredValue::Unreadable;
    }
    // O_NONBLOCK: opening a FIFO does not wait for a writer.
    const int fd = ::openat(folderFd, key.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // Kept because closing the folder may overwrite errno, which decides below between Missing and
    // Unreadable.
    const int openError = errno;
    closeFolder(folderFd);
    if (fd < 0) {
        errno = openError;
        // No such entry.
        if (errno == ENOENT || errno == ENOTDIR) {
            return StoredValue::Missing;
        }
        report("cannot open", path);
        return StoredValue::Unreadable;
    }
    struct stat st {};
    // The size is checked before the buffer is made, so an oversized file costs no memory.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxValueBytes;
    std::vector<char> bytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A result of 0 means the file ended before the size fstat gave; the value is then
            // refused rather than returned cut short.
            if (n <= 0) {
                ok = false;
                break;
            }
            done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    if (!ok) {
        std::fprintf(stderr, "save store: cannot read %s%s\n", path.c_str(),
                     S_ISREG(st.st_mode) ? "" : ": not a regular file");
        return StoredValue::Unreadable;
    }
    out.swap(bytes);
    return StoredValue::Found;
}

// Reports only the first failure of a key. setData takes the key out again after a successful
// write, so a later failure is reported anew.
void FileUserDefaults::writeFailed(const std::string& key, const char* what, const std::string& path)
{
    if (failingKeys.insert(key).second) {
        report(what, path);
    }
}

bool FileUserDefaults::setData(const std::string& key, const std::vector<char>& data)
{
    if (readOnly) {
        return false;
    }
    if (!validKey(key)) {
        std::fprintf(stderr, "save store: refused key %s\n", key.c_str());
        return false;
    }
    checkHeldPath();
    const int folderFd = openFolder(true);
    if (folderFd < 0) {
        writeFailed(key, held >= 0 ? "cannot open folder" : "cannot make folder", dir);
        return false;
    }
    const bool ok = writeIn(folderFd, key, data);
    closeFolder(folderFd);
    if (ok && failingKeys.erase(key) > 0) {
        std::fprintf(stderr, "save store: writing %s to %s works again\n", key.c_str(), dir.c_str());
    }
    return ok;
}

// The order matters: write and sync the temporary file, close it, rename it over the key, then
// sync the folder. A failure before the rename removes the temporary file and leaves the former
// value.
bool FileUserDefaults::writeIn(int folderFd, const std::string& key, const std::vector<char>& data)
{
    const std::string tempFile = tempName(key);
    const std::string temp = dir + tempFile;
    // O_EXCL makes an existing file of this name an error instead of writing into it.
    const int fd =
        ::openat(folderFd, tempFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        writeFailed(key, "cannot create", temp);
        return false;
    }
    // Synced before the rename; otherwise a crash could leave the key naming a file whose data
    // never reached the disk.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) {
        writeFailed(key, "cannot write", temp);
    }
    // Closed even after a failed write, but its own error is reported only when nothing failed
    // earlier.
    if (::close(fd) != 0 && ok) {
        writeFailed(key, "cannot close", temp);
        ok = false;
    }
    if (!ok) {
        ::unlinkat(folderFd, tempFile.c_str(), 0);
        return false;
    }
    // Here the new value is complete and closed, while the key still names the former one.
    tempWritten(temp);
    if (::renameat(folderFd, tempFile.c_str(), folderFd, key.c_str()) != 0) {
        writeFailed(key, "cannot rename", temp);
        ::unlinkat(folderFd, tempFile.c_str(), 0);
        return false;
    }
    // Makes the rename itself durable. When this fails the result is false although the key
    // already names the new value.
    if (::fsync(folderFd) != 0) {
        writeFailed(key, "cannot sync", dir);
        return false;
    }
    return true;
}

// The first that is set wins: the folder given to setSaveFolder, the store's own variable, the XDG
// data folder, the home folder, and last a folder relative to the working directory. The result
// ends in a slash.
std::string getSaveFolder()
{
    if (!saveFolderSetting().empty()) {
        return withSlash(saveFolderSetting());
    }
    const char* env = std::getenv("PITWALL_SAVE_DIR");
    if (env != nullptr && env[0] != '\0') {
        return withSlash(env);
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over, as the XDG rules ask.
    if (xdg != nullptr && xdg[0] == '/') {
        return withSlash(xdg) + "pitwall/";
    }
    const char* home = std::getenv("HOME");
    // Without HOME the user database is asked for the home folder.
    if (home == nullptr || home[0] == '\0') {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') {
        return "pitwall-save/";
    }
    return withSlash(home) + ".local/share/pitwall/";
}

// Discarding the default store ends every reference standardUserDefaults gave to it, so fetch the
// store again afterwards. A store installed by setStandardUserDefaults stays.
void setSaveFolder(const std::string& folder)
{
    saveFolderSetting() = folder;
    if (defaultStore) {
        installedStore().reset();
        defaultStore = false;
    }
}

UserDefaults& standardUserDefaults()
{
    std::unique_ptr<UserDefaults>& store = installedStore();
    if (!store) {
        // Read-only wins over a held folder: with both set, the store is opened by path and writes
        // nothing.
        if (heldSaveFolder >= 0 && !saveFolderReadOnly) {
            store = std::make_unique<FileUserDefaults>(getSaveFolder(), heldSaveFolder);
        } else {
            store = std::make_unique<FileUserDefaults>(getSaveFolder(), saveFolderReadOnly);
        }
        defaultStore = true;
    }
    return *store;
}

void setSaveFolderReadOnly(bool readOnly)
{
    saveFolderReadOnly = readOnly;
    if (defaultStore) {
        installedStore().reset();
        defaultStore = false;
    }
}

// The descriptor must still be open when standardUserDefaults next makes a store, since it is
// duplicated only then.
void setHeldSaveFolder(int folderFd)
{
    heldSaveFolder = folderFd;
    if (defaultStore) {
        installedStore().reset();
        defaultStore = false;
    }
}

// Takes ownership of the store. With null, the next standardUserDefaults call makes a default one
// from the current settings.
void setStandardUserDefaults(std::unique_ptr<UserDefaults> store)
{
    installedStore() = std::move(store);
    defaultStore = false;
}
