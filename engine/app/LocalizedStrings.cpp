#include "engine/app/LocalizedStrings.h"

#include <memory>

#include "core/BundleFiles.h"
#include "core/ByteArray.h"
#include "core/Language.h"

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

struct LoadedStrings {
    std::string root;
    std::string folder;
    bool loaded = false;
    LocalizedStrings strings;
};

} // namespace

LocalizedStrings LocalizedStrings::parse(std::string_view text) {
    LocalizedStrings table;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trimmed(text.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line.front() == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        if (key.empty()) continue;
        table.values_[std::string(key)] = std::string(trimmed(line.substr(equals + 1)));
    }
    return table;
}

std::string LocalizedStrings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() ? it->second : key;
}

const LocalizedStrings& localizedStrings() {
    static LoadedStrings cache;
    const std::string root = getBundleRoot();
    const std::string folder = getLanguageFolder();
    if (!cache.loaded || cache.root != root || cache.folder != folder) {
        cache.root = root;
        cache.folder = folder;
        cache.loaded = true;
        std::unique_ptr<ByteArray> bytes(readBundleFile(String(folder + "/" + LocalizedStrings::kFileName)));
        cache.strings =
            bytes != nullptr && bytes->data != nullptr
                ? LocalizedStrings::parse(std::string_view(bytes->data, static_cast<size_t>(bytes->length)))
                : LocalizedStrings();
    }
    return cache.strings;
}

std::string localizedString(const std::string& key) {
    return localizedStrings().get(key);
}
