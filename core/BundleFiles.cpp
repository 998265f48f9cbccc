#include "core/BundleFiles.h"

#include "core/Ary.h"
#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/Checksum.h"
#include "core/GlobalObjects.h"
#include "core/Language.h"
#include "core/StreamFunctions.h"
#include "core/StringArray.h"
#include "core/StringUtils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

bool searchDensityFolders = true;

namespace {

std::string& bundleRootSetting()
{
    static std::string root;
    return root;
}

const StringArray& densityFolders()
{
    static const StringArray folders(4, "drawable-ldpi", "drawable-mdpi", "drawable-hdpi", "drawable-xhdpi");
    return folders;
}

// The first density folder tried.
constexpr int kPreferredDensity = 1;

struct ChecksumTable {
    std::vector<long long> values;
    bool descramble = false;
};

ChecksumTable& checksums()
{
    static ChecksumTable table;
    return table;
}

// A relative path that stays under the root: not absolute, no ".." part, no
// zero byte.
bool safeRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The whole regular file at path, or null.
ByteArray* readWholeFile(const std::string& path)
{
    // O_NONBLOCK: a FIFO in the bundle is refused at once, never waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 || st.st_size > INT_MAX) {
        ::close(fd);
        return nullptr;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    std::unique_ptr<char[]> buffer(new char[size]);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer.get() + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done < size) {
        return nullptr;
    }
    return new ByteArray(buffer.release(), static_cast<int>(size));
}

// Which folders and files of the bundle exist, so that a name is not tried in
// each absent density or language folder again and again (nine failed opens
// for every file of a bundle without density folders, one more for every file
// that is not in the language folder). A folder's listing is read once and
// trusted while the folder's own change time and identity stay as they were,
// and only once that change time lies well in the past (file system times are
// coarse: a child made in the same tick as a look-up would leave the time as
// it was); otherwise every look-up asks the file system, as without the
// cache. A trusted folder is looked at once per lookup round (a frame: see
// clearStatics), not for every name.
class FolderCache {
public:
    // Keeps in kept the candidates that may exist: none when folder (the
    // name's own folder, which is to the file system what prefix, empty or
    // ending in "/", is to the candidates) is no folder; otherwise not those
    // in a child folder known not to exist, nor those one folder level below
    // it (the language folder) whose file is known not to be there.
    void dropAbsent(
        const std::string& folder, const std::string& prefix, const std::vector<String>& candidates,
        std::vector<const String*>& kept)
    {
        kept.clear();
        const std::lock_guard<std::mutex> lock(mutex_);
        Entry* entry = lookAt(folder);
        if (entry == nullptr) {
            return; // every candidate lies in that folder
        }
        for (const String& candidate : candidates) {
            const std::string& path = candidate.text;
            const bool underPrefix = path.compare(0, prefix.size(), prefix) == 0;
            const size_t slash = underPrefix ? path.find('/', prefix.size()) : std::string::npos;
            bool keep = slash == std::string::npos || slash == prefix.size();
            if (!keep) {
                const std::string child = path.substr(prefix.size(), slash - prefix.size());
                keep = hasChild(*entry, folder, child);
                if (keep && slash + 1 < path.size() && path.find('/', slash + 1) == std::string::npos) {
                    const std::string childFolder = folder + "/" + child;
                    Entry* sub = lookAt(childFolder);
                    keep = sub == nullptr || hasChild(*sub, childFolder, path.substr(slash + 1));
                }
            }
            if (keep) {
                kept.push_back(&candidate);
            }
        }
    }

    // Starts a new lookup round: trusted folders are looked at again once.
    void nextRound()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++round_;
    }

private:
    static constexpr long long kSettledSeconds = 2;

    struct Entry {
        dev_t dev = 0;
        ino_t ino = 0;
        long long changed = -1;
        bool settled = false;
        bool listed = false;
        unsigned long long round = 0;
        std::set<std::string> children;
    };

    // The folder's entry brought up to date, or null when it is no folder.
    Entry* lookAt(const std::string& folder)
    {
        Entry& entry = entries_[folder];
        if (entry.settled && entry.round == round_) {
            return &entry;
        }
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            entry = Entry {};
            return nullptr;
        }
        const long long changed = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        if (entry.dev != st.st_dev || entry.ino != st.st_ino || entry.changed != changed) {
            entry = Entry {};
            entry.dev = st.st_dev;
            entry.ino = st.st_ino;
            entry.changed = changed;
        }
        entry.settled = st.st_mtim.tv_sec + kSettledSeconds < ::time(nullptr);
        entry.round = round_;
        if (entry.settled && !entry.listed) {
            list(entry, folder);
        }
        return &entry;
    }

    static bool hasChild(Entry& entry, const std::string& folder, const std::string& child)
    {
        if (entry.listed) {
            return entry.children.count(child) != 0;
        }
        struct stat st {};
        return ::stat((folder + "/" + child).c_str(), &st) == 0;
    }

    // The names in a settled folder, read once while it stays unchanged.
    static void list(Entry& entry, const std::string& folder)
    {
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) {
            return;
        }
        entry.children.clear();
        while (const dirent* child = ::readdir(dir)) {
            entry.children.emplace(child->d_name);
        }
        ::closedir(dir);
        entry.listed = true;
    }

    std::mutex mutex_;
    unsigned long long round_ = 1;
    std::map<std::string, Entry> entries_;
};

FolderCache& folderCache()
{
    static FolderCache cache;
    return cache;
}

// Fills candidates with the paths a name is tried at, in their order; the
// strings already in the list are written over.
void fillCandidatePaths(const String& name, std::vector<String>& candidates)
{
    // The name's folder ("a/b/" of "a/b/file") and its file, each piece trimmed as split
    // gives them.
    const std::string key = toPlatformFileName(name);
    std::vector<std::string_view> parts;
    splitViews(key, '/', true, false, parts);
    if (parts.empty()) {
        throw std::out_of_range("a candidate path of an empty name");
    }
    const std::string_view file = parts.back();
    std::string prefix;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        prefix.append(parts[i]).push_back('/');
    }
    const std::string_view lang = getLanguageFolder();
    size_t used = 0;
    auto put = [&](std::initializer_list<std::string_view> pieces) {
        if (used == candidates.size()) {
            candidates.emplace_back();
        }
        std::string& text = candidates[used++].text;
        text.clear();
        for (std::string_view piece : pieces) {
            text.append(piece);
        }
    };
    if (searchDensityFolders) {
        const StringArray& folders = densityFolders();
        auto add = [&](int d) {
            const std::string& density = folders.slots[static_cast<size_t>(d)]->text;
            put({prefix, density, "/", lang, "/", file});
            put({prefix, density, "/", file});
        };
        for (int d = kPreferredDensity; d < folders.length; ++d) {
            add(d);
        }
        for (int d = kPreferredDensity - 1; d >= 0; --d) {
            add(d);
        }
    }
    put({prefix, lang, "/", file});
    put({prefix, file});
    candidates.resize(used);
}

// The candidates of a name that may exist, in their order; the list is
// overwritten by the next call on the same thread.
const std::vector<const String*>& reachableCandidates(const String& name)
{
    static thread_local std::vector<String> candidates;
    static thread_local std::vector<const String*> kept;
    fillCandidatePaths(name, candidates);
    std::string folder = getBundleRoot();
    // The last candidate is the plain path: the name's folder and its file.
    const std::string& plain = candidates.back().text;
    const size_t cut = plain.rfind('/');
    const std::string prefix = cut == std::string::npos ? std::string() : plain.substr(0, cut + 1);
    if (folder.empty() || (!prefix.empty() && !safeRelativePath(prefix))) {
        kept.clear();
        for (const String& candidate : candidates) {
            kept.push_back(&candidate);
        }
        return kept;
    }
    if (folder.back() != '/') {
        folder.push_back('/');
    }
    folder += prefix;
    if (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    folderCache().dropAbsent(folder, prefix, candidates, kept);
    return kept;
}

} // namespace

std::string getBundleRoot()
{
    if (!bundleRootSetting().empty()) {
        return bundleRootSetting();
    }
    const char* env = std::getenv("PITWALL_BUNDLE");
    return env != nullptr ? env : "";
}

void setBundleRoot(const std::string& folder)
{
    bundleRootSetting() = folder;
}

const char* toPlatformFileName(const String& name)
{
    static String result;
    // Without either name (or a zero byte, at which the C text ends) nothing changes.
    const std::string& text = name.text;
    if (text.find('\0') == std::string::npos && text.find(".gif") == std::string::npos
        && text.find(".mld") == std::string::npos) {
        result.text = text;
        return result.text.c_str();
    }
    const String png(replaceAll(name, ".gif", ".png"));
    result.text = replaceAll(png, ".mld", ".ogg");
    return result.text.c_str();
}

ByteArray* readBundleFile(const String& name)
{
    std::string root = getBundleRoot();
    if (root.empty() || !safeRelativePath(name.text)) {
        return nullptr;
    }
    if (root.back() != '/') {
        root.push_back('/');
    }
    return readWholeFile(root + name.text);
}

std::vector<String>* getCandidatePaths(const String& name)
{
    static std::vector<String> candidates;
    fillCandidatePaths(name, candidates);
    return &candidates;
}

void nextBundleLookupRound()
{
    folderCache().nextRound();
}

InputStream* openBundleFile(const String& path)
{
    ByteArray* bytes = readBundleFile(path);
    return bytes != nullptr ? new ByteArrayInputStream(bytes) : nullptr;
}

InputStream* openBundleStream(const String& name)
{
    for (const String* path : reachableCandidates(name)) {
        if (InputStream* stream = openBundleFile(*path)) {
            return stream;
        }
    }
    return nullptr;
}

bool bundleFileExists(const String& name)
{
    // What readBundleFile would read, without reading it: a regular file.
    std::string root = getBundleRoot();
    if (root.empty()) {
        return false;
    }
    if (root.back() != '/') {
        root.push_back('/');
    }
    for (const String* path : reachableCandidates(name)) {
        struct stat st {};
        if (safeRelativePath(path->text) && ::stat((root + path->text).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_size <= INT_MAX) {
            return true;
        }
    }
    return false;
}

ByteArray* loadResource(const String& name)
{
    // The bytes of the first candidate that is there, as openBundleStream finds it.
    ByteArray* bytes = nullptr;
    for (const String* path : reachableCandidates(name)) {
        if ((bytes = readBundleFile(*path)) != nullptr) {
            break;
        }
    }
    if (bytes == nullptr) {
        return nullptr;
    }
    addStatic(bytes);
    const ChecksumTable& table = checksums();
    if (table.values.empty()) {
        if (table.descramble) {
            descramble(bytes);
        }
        return bytes;
    }
    const long long nameSum = crc32Of(name.getBytes());
    const long long* expected = nullptr;
    for (size_t i = 0; i + 1 < table.values.size(); i += 2) {
        if (table.values[i] == nameSum) {
            expected = &table.values[i + 1];
            break;
        }
    }
    if (expected == nullptr) {
        throw String("IllegalFileException()");
    }
    // The checksum covers the bytes as stored; descrambled in the same walk, which leaves
    // bytes that fail it descrambled, but nothing gets them then.
    const long long sum = table.descramble
        ? crc32OfThenDescramble(bytes)
        : (crc32Update(0xFFFFFFFFLL, bytes, bytes->length) ^ 0xFFFFFFFFLL) & 0xFFFFFFFFLL;
    if (sum != *expected) {
        throw String("IllegalFileException()");
    }
    return bytes;
}

void setResourceChecksums(const std::vector<long long>& table, bool descramble)
{
    checksums().values = table;
    checksums().descramble = descramble;
}

bool bundleFilesChecked()
{
    return !checksums().values.empty();
}
