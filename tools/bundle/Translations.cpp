/*
 * Collects translation pairs in the order they first arrive and writes them out as a table. Each
 * pair is checked before it is stored, so no row holds an empty text, a tab or a line break, and
 * the table can be joined without escaping.
 */
#include "tools/bundle/Translations.h"

#include "tools/bundle/Source.h"

namespace {

void checkOneLine(const std::string& text, const std::string& file, int line, const char* what) {
    if (text.find_first_of("\t\r\n") != std::string::npos) {
        throw SourceError(file, line, std::string("the ") + what + " text holds a tab or a line break");
    }
}

} // namespace

void Translations::add(const std::string& japanese, const std::string& english, const std::string& file,
                       int line) {
    checkOneLine(japanese, file, line, "Japanese");
    checkOneLine(english, file, line, "English");
    if (japanese.empty() || english.empty()) {
        throw SourceError(file, line, "a translation needs both texts");
    }
    // Compares with every stored row, so a Japanese text has at most one row.
    for (const Translation& row : rows_) {
        if (row.japanese != japanese) {
            continue;
        }
        if (row.english == english) {
            // The first row stays, and later conflicts name its file and line.
            return;
        }
        throw SourceError(file, line,
                          "\"" + japanese + "\" is translated as \"" + row.english + "\" at " + row.file +
                              ":" + std::to_string(row.line) + " and as \"" + english + "\" here");
    }
    rows_.push_back({japanese, english, file, line});
}

std::string Translations::tableText() const {
    std::string text;
    for (size_t i = 0; i < rows_.size(); ++i) {
        // Puts the break before each row but the first, so none follows the last.
        if (i > 0) {
            text += '\n';
        }
        text += rows_[i].japanese + '\t' + rows_[i].english;
    }
    return text;
}
