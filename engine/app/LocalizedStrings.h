#pragma once

#include <map>
#include <string>
#include <string_view>

// The interface strings of the shell (button titles, hints, prompts) by key, from the
// bundle's language folder: "Japanese.lproj/strings.txt" or "English.lproj/strings.txt".
//
// A strings file is UTF-8 text, one "key = value" per line: the key is what comes before
// the first "=", the value the rest, both without the spaces and tabs around them. Empty
// lines, lines that start with "#" and lines without "=" are skipped; a later line for a
// key replaces an earlier one. Values are plain text: nothing in them is interpreted.
class LocalizedStrings {
  public:
    static constexpr const char* kFileName = "strings.txt";

    static LocalizedStrings parse(std::string_view text);

    // The value of key, or key itself when the table has none (a missing file or line
    // shows the key).
    std::string get(const std::string& key) const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    size_t size() const { return values_.size(); }

  private:
    std::map<std::string, std::string> values_;
};

// The strings of the bundle's current language folder: read on first use, and read again
// when the bundle folder or the language folder has changed since.
const LocalizedStrings& localizedStrings();
// localizedStrings().get(key).
std::string localizedString(const std::string& key);
