#pragma once

#include <string>
#include <vector>

// Rows of a translation table ("text.txt", "softkey.txt"): the Japanese text
// as the program or the data writes it, and the English to show for it.
struct Translation {
    std::string japanese;
    std::string english;
    std::string file;
    int line = 0;
};

class Translations {
  public:
    // Adds a row; the same Japanese text again with the same English is kept
    // once, with another English it raises a SourceError naming both places.
    // Texts must hold no tab or line break.
    void add(const std::string& japanese, const std::string& english, const std::string& file, int line);
    const std::vector<Translation>& rows() const { return rows_; }
    // The table file: one row per line, "JAPANESE<TAB>ENGLISH", no line break
    // after the last row.
    std::string tableText() const;

  private:
    std::vector<Translation> rows_;
};
