#include "core/UserDefaults.h"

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

void report(const char* what, const std::string& path)
{
    std::fprintf(stderr, "save store: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
}

std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

} // namespace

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
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

bool writeAll(int fd, const std::vector<char>& data)
{
    size_t done = 0;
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

bool syncFolder(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Unique within the folder: two processes, or two writes of one key, never
// share a temporary file.
std::string tempName(const std::string& key)
{
    static unsigned long counter = 0;
    return "." + key + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
}

// A temporary file name of the store: ".KEY.tmp" (written by earlier builds)
// or ".KEY.PID-N.tmp"; the writer's process id, 0 for the older form.
bool isTempName(const std::string& name, long& pid) {
    const size_t n = name.size();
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

FileUserDefaults::FileUserDefaults(std::string folder, bool onlyRead)
    : dir(withSlash(std::move(folder)))
    , readOnly(onlyRead)
{
    if (readOnly) {
        return;
    }
    // Remove what an interrupted write left behind.
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) {
        return;
    }
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        long pid = 0;
        if (isTempName(name, pid) && !writerAlive(pid)) {
            ::unlink((dir + name).c_str());
        }
    }
    ::closedir(d);
}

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

StoredValue FileUserDefaults::readData(const std::string& key, std::vector<char>& out) {
    if (!validKey(key)) {
        return StoredValue::Missing;
    }
    const std::string path = dir + key;
    // O_NONBLOCK: opening a FIFO does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // No such entry, or a folder on the way that is none.
        if (errno == ENOENT || errno == ENOTDIR) {
            return StoredValue::Missing;
        }
        report("cannot open", path);
        return StoredValue::Unreadable;
    }
    struct stat st {};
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

void FileUserDefaults::writeFailed(const char* what, const std::string& path)
{
    if (!failing) {
        report(what, path);
    }
    failing = true;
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
    if (!makeSaveFolder(dir)) {
        writeFailed("cannot make folder", dir);
        return false;
    }
    const std::string temp = dir + tempName(key);
    const std::string path = dir + key;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        writeFailed("cannot create", temp);
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) {
        writeFailed("cannot write", temp);
    }
    if (::close(fd) != 0 && ok) {
        writeFailed("cannot close", temp);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    tempWritten(temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        writeFailed("cannot rename", temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (!syncFolder(dir)) {
        writeFailed("cannot sync", dir);
        return false;
    }
    if (failing) {
        std::fprintf(stderr, "save store: writing to %s works again\n", dir.c_str());
        failing = false;
    }
    return true;
}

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
    if (xdg != nullptr && xdg[0] == '/') {
        return withSlash(xdg) + "pitwall/";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') {
        return "pitwall-save/";
    }
    return withSlash(home) + ".local/share/pitwall/";
}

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
        store = std::make_unique<FileUserDefaults>(getSaveFolder(), saveFolderReadOnly);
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

void setStandardUserDefaults(std::unique_ptr<UserDefaults> store)
{
    installedStore() = std::move(store);
    defaultStore = false;
}
