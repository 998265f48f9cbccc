#include "core/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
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

// mkdir -p with owner-only rights for the folders it makes.
bool makeFolders(const std::string& path)
{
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

std::string tempName(const std::string& key)
{
    return "." + key + ".tmp";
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

} // namespace

bool MemoryUserDefaults::dataForKey(const std::string& key, std::vector<char>& out)
{
    auto it = values.find(key);
    if (it == values.end()) {
        return false;
    }
    out = it->second;
    return true;
}

bool MemoryUserDefaults::setData(const std::string& key, const std::vector<char>& data)
{
    values[key] = data;
    return true;
}

FileUserDefaults::FileUserDefaults(std::string folder)
    : dir(withSlash(std::move(folder)))
{
    // Remove what an interrupted write left behind.
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) {
        return;
    }
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const size_t n = name.size();
        if (n > 5 && name[0] == '.' && name.compare(n - 4, 4, ".tmp") == 0 && validKey(name.substr(1, n - 5))) {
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

bool FileUserDefaults::dataForKey(const std::string& key, std::vector<char>& out)
{
    if (!validKey(key)) {
        return false;
    }
    const std::string path = dir + key;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno != ENOENT) {
            report("cannot open", path);
        }
        return false;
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
        std::fprintf(stderr, "save store: cannot read %s\n", path.c_str());
        return false;
    }
    out.swap(bytes);
    return true;
}

bool FileUserDefaults::setData(const std::string& key, const std::vector<char>& data)
{
    if (!validKey(key)) {
        std::fprintf(stderr, "save store: refused key %s\n", key.c_str());
        return false;
    }
    if (!makeFolders(dir)) {
        report("cannot make folder", dir);
        return false;
    }
    const std::string temp = dir + tempName(key);
    const std::string path = dir + key;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        report("cannot create", temp);
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) {
        report("cannot write", temp);
    }
    if (::close(fd) != 0 && ok) {
        report("cannot close", temp);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    tempWritten(temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        report("cannot rename", temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (!syncFolder(dir)) {
        report("cannot sync", dir);
        return false;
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
        store = std::make_unique<FileUserDefaults>(getSaveFolder());
        defaultStore = true;
    }
    return *store;
}

void setStandardUserDefaults(std::unique_ptr<UserDefaults> store)
{
    installedStore() = std::move(store);
    defaultStore = false;
}
