/*
 * Answers lookups of interface strings from one table kept for the whole run. Each lookup compares
 * the current bundle root and language folder with those of the last load; if either differs, the
 * strings file is read and parsed again before the map is asked. A caller therefore needs no call
 * to load or refresh anything.
 */
#include "engine/app/LocalizedStrings.h"

#include <memory>

#include "core/BundleFiles.h"
#include "core/ByteArray.h"
#include "core/Language.h"
#include "core/StringsFile.h"
#include "engine/Console.h"

namespace {

struct LoadedStrings {
    std::string root;
    std::string folder;
    bool loaded = false;
    LocalizedStrings strings;
};

} // namespace

bool LocalizedStrings::parse(const std::string& text, LocalizedStrings& table, std::string& error) {
    table.values_.clear();
    std::vector<StringsEntry> entries;
    if (!parseStringsFile(text, entries, error)) return false;
    // Runs only after the whole text has parsed, so a failure leaves no partial table; when a key
    // occurs twice, the later entry wins.
    for (const StringsEntry& entry : entries)
        table.values_[entry.key] = entry.value;
    return true;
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
        // Set before the file is read, so a missing or unparsable file is not tried again, nor
        // reported again, on every lookup.
        cache.loaded = true;
        const std::string name = folder + "/" + STRINGS_FILE;
        std::unique_ptr<ByteArray> bytes(readBundleFile(String(name)));
        // Drops the previous language's strings first: without a new file, lookups fall back to
        // their keys.
        cache.strings = LocalizedStrings();
        if (bytes != nullptr && bytes->data != nullptr) {
            std::string error;
            if (!LocalizedStrings::parse(std::string(bytes->data, static_cast<size_t>(bytes->length)),
                                         cache.strings, error))
                consoleWrite(name + ": " + error);
        }
    }
    return cache.strings;
}

std::string localizedString(const std::string& key) {
    return localizedStrings().get(key);
}
