#pragma once

#include <map>
#include <string>

// The interface strings of the shell (button titles, hints, prompts) by key, from the
// bundle's language folder: "Japanese.lproj/strings.txt" or "English.lproj/strings.txt".
//
// The file's format is core's strings file (core/StringsFile.h). A file that does not
// parse is reported on the console once and gives an empty table. Values are plain text:
// nothing in them is interpreted here.
class LocalizedStrings {
  public:
    // The table of a strings file's text; false with the reason in error when it does not
    // parse (the table is then empty).
    static bool parse(const std::string& text, LocalizedStrings& table, std::string& error);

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
