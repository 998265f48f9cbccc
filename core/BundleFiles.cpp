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
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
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

// Which folders of the bundle exist, so that a name is not tried in each
// absent density or language folder again and again (nine failed opens for
// every file of a bundle without density folders). A folder's list of
// children is trusted while the folder's own change time and identity stay as
// they were, and only once that change time lies well in the past (file system
// times are coarse: a child made in the same tick as a look-up would leave the
// time as it was); otherwise every look-up asks the file system, as without
// the cache.
class FolderCache {
public:
    // Drops the candidates that lie in a child folder of folder (the name's
    // own folder, given to the file system as prefix, empty or ending in "/",
    // is to the candidates) known not to exist.
    void dropAbsent(const std::string& folder, const std::string& prefix, std::vector<String>& candidates)
    {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return;
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        Entry& entry = entries_[folder];
        const long long changed = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        if (entry.dev != st.st_dev || entry.ino != st.st_ino || entry.changed != changed) {
            entry = Entry {};
            entry.dev = st.st_dev;
            entry.ino = st.st_ino;
            entry.changed = changed;
        }
        const bool settled = st.st_mtim.tv_sec + kSettledSeconds < ::time(nullptr);
        std::vector<String> kept;
        kept.reserve(candidates.size());
        for (String& candidate : candidates) {
            const std::string& path = candidate.text;
            const bool underPrefix = path.compare(0, prefix.size(), prefix) == 0;
            const size_t slash = underPrefix ? path.find('/', prefix.size()) : std::string::npos;
            if (slash == std::string::npos || slash == prefix.size()
                || hasChild(entry, settled, folder, path.substr(prefix.size(), slash - prefix.size()))) {
                kept.push_back(std::move(candidate));
            }
        }
        candidates = std::move(kept);
    }

private:
    static constexpr long long kSettledSeconds = 2;

    struct Entry {
        dev_t dev = 0;
        ino_t ino = 0;
        long long changed = -1;
        std::map<std::string, bool> children;
    };

    static bool hasChild(Entry& entry, bool settled, const std::string& folder, const std::string& child)
    {
        if (settled) {
            const auto found = entry.children.find(child);
            if (found != entry.children.end()) {
                return found->second;
            }
        }
        struct stat st {};
        const bool exists = ::stat((folder + "/" + child).c_str(), &st) == 0;
        if (settled) {
            entry.children.emplace(child, exists);
        }
        return exists;
    }

    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

FolderCache& folderCache()
{
    static FolderCache cache;
    return cache;
}

// The candidates of a name that may exist, in their order.
std::vector<String> reachableCandidates(const String& name)
{
    std::vector<String> candidates(*getCandidatePaths(name));
    std::string folder = getBundleRoot();
    // The last candidate is the plain path: the name's folder and its file.
    const std::string& plain = candidates.back().text;
    const size_t cut = plain.rfind('/');
    const std::string prefix = cut == std::string::npos ? std::string() : plain.substr(0, cut + 1);
    if (folder.empty() || (!prefix.empty() && !safeRelativePath(prefix))) {
        return candidates;
    }
    if (folder.back() != '/') {
        folder.push_back('/');
    }
    folder += prefix;
    if (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    folderCache().dropAbsent(folder, prefix, candidates);
    return candidates;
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
    const String key(toPlatformFileName(name));
    Ary<String>* parts = split(key, "/", true, false, false);
    const std::string file = parts->get(parts->length - 1)->text;
    std::string prefix;
    for (int i = 0; i + 1 < parts->length; ++i) {
        prefix += parts->get(i)->text + "/";
    }
    const std::string lang = getLanguageFolder();
    candidates.clear();
    if (searchDensityFolders) {
        const StringArray& folders = densityFolders();
        std::vector<int> order;
        for (int d = kPreferredDensity; d < folders.length; ++d) {
            order.push_back(d);
        }
        for (int d = kPreferredDensity - 1; d >= 0; --d) {
            order.push_back(d);
        }
        for (int d : order) {
            const std::string& density = folders.slots[static_cast<size_t>(d)]->text;
            candidates.emplace_back(prefix + density + "/" + lang + "/" + file);
            candidates.emplace_back(prefix + density + "/" + file);
        }
    }
    candidates.emplace_back(prefix + lang + "/" + file);
    candidates.emplace_back(prefix + file);
    return &candidates;
}

InputStream* openBundleFile(const String& path)
{
    ByteArray* bytes = readBundleFile(path);
    return bytes != nullptr ? new ByteArrayInputStream(bytes) : nullptr;
}

InputStream* openBundleStream(const String& name)
{
    for (const String& path : reachableCandidates(name)) {
        if (InputStream* stream = openBundleFile(path)) {
            return stream;
        }
    }
    return nullptr;
}

bool bundleFileExists(const String& name)
{
    std::unique_ptr<InputStream> stream(openBundleStream(name));
    return stream != nullptr;
}

ByteArray* loadResource(const String& name)
{
    // The bytes of the first candidate that is there, as openBundleStream finds it.
    ByteArray* bytes = nullptr;
    for (const String& path : reachableCandidates(name)) {
        if ((bytes = readBundleFile(path)) != nullptr) {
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
