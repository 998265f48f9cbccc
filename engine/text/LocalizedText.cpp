/*
 * Translates texts through two tables kept in memory, one for soft keys and one for all other
 * texts. The loaders replace a table as a whole, and the lookups copy their answer into one string
 * shared by both kinds of lookup. Texts are grouped by character count, so a search compares only
 * keys of the same length.
 */
#include "engine/text/LocalizedText.h"

#include "core/Multibyte.h"
#include "engine/text/TextReplace.h"
#include "platform/Language.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Row = std::pair<std::string, std::string>;

const std::string kYen = "\xC2\xA5"; // ¥

std::vector<Row> softKeyTable;
// Rows grouped by the character count of their key, in file order.
std::vector<std::vector<Row>> textTable;

std::string withYen(const std::string& text) {
    return replaceEvery(text, "\\", kYen);
}

bool rowOf(Ary<String>* row, Row& out) {
    if (row == nullptr || row->length < 2 || row->data.size() < 2) return false;
    String* key = row->data[0];
    String* value = row->data[1];
    if (key == nullptr || value == nullptr) return false;
    out = {key->text, value->text};
    return true;
}

// The translation of text, or text itself.
const std::string& lookup(const std::string& text) {
    // A count that is negative or beyond the last group finds nothing. Without a match the
    // returned reference is the argument itself, so the caller's string must outlive its use.
    const int n = mbLength(1, text);
    if (n >= 0 && static_cast<size_t>(n) < textTable.size()) {
        for (const Row& row : textTable[static_cast<size_t>(n)]) {
            if (row.first == text) return row.second;
        }
    }
    return text;
}

// Each lookup overwrites this one string, which is why a returned pointer lasts only until the
// next lookup.
std::string& result() {
    static std::string value;
    return value;
}

} // namespace

void loadSoftKeyTable(Ary<Ary<String>>* rows) {
    // Null or empty rows keep the soft-key table already loaded, whereas loadTextTable empties its
    // table in that case.
    if (rows == nullptr || rows->length == 0) return;
    softKeyTable.clear();
    for (Ary<String>* r : rows->data) {
        Row row;
        if (!rowOf(r, row)) continue;
        softKeyTable.emplace_back(withYen(row.first), withYen(row.second));
    }
}

void loadTextTable(Ary<Ary<String>>* rows) {
    textTable.clear();
    if (rows == nullptr || rows->length == 0) return;
    std::vector<std::vector<Row>> grouped;
    const bool japanese = platform::getLanguage() == platform::kLanguageJapanese;
    for (Ary<String>* r : rows->data) {
        Row row;
        if (!rowOf(r, row)) continue;
        // The count is taken before the backslashes are turned into yen signs.
        const size_t n = static_cast<size_t>(mbLength(1, row.first));
        // The count is used directly as an index, so a key of 5 characters needs at least 6
        // groups.
        if (grouped.size() <= n) grouped.resize(n + 1);
        if (!japanese) row = {withYen(row.first), withYen(row.second)};
        grouped[n].push_back(std::move(row));
    }
    textTable = std::move(grouped);
}

const char* getSoftKeyText(const String& caption) {
    for (const Row& row : softKeyTable) {
        if (row.first == caption.text) {
            // Copying the row's text keeps the returned pointer valid even if the table is loaded
            // again.
            result() = row.second;
            return result().c_str();
        }
    }
    result() = caption.text;
    return result().c_str();
}

const char* getLocalizedText(const String& text) {
    return getLocalizedText(text, true);
}

const char* getLocalizedText(const String& text, bool byPieces) {
    std::string& out = result();
    std::string s = withYen(text.text);
    if (s.find('\x08') != std::string::npos) {
        out.clear();
        for (char c : s) {
            if (c != '\x08') out += c;
        }
        return out.c_str();
    }
    if (textTable.empty()) {
        out = std::move(s);
        return out.c_str();
    }
    if (s.find('\t') == std::string::npos) {
        const std::string& r = lookup(s);
        // A row whose text equals its key counts as no entry, so the search goes on with the
        // "<br>" form.
        if (r != s) {
            out = r;
            return out.c_str();
        }
        // "a\nb" is looked up as "a<br>b"; if that fails too, s is returned with its real line
        // feeds.
        const std::string s2 = replaceEvery(s, "\n", "<br>");
        const std::string& r2 = lookup(s2);
        out = r2 != s2 ? r2 : s;
        return out.c_str();
    }
    if (byPieces) {
        std::string joined;
        size_t from = 0;
        while (true) {
            const size_t at = s.find('\t', from);
            std::string piece =
                String(s.substr(from, at == std::string::npos ? std::string::npos : at - from)).trim();
            // from is 0 only for the first piece, so a text that begins with a tab keeps it.
            // Pieces are joined trimmed, even those without a translation.
            if (from != 0) joined += '\t';
            joined += lookup(piece);
            if (at == std::string::npos) break;
            from = at + 1;
        }
        out = std::move(joined);
        return out.c_str();
    }
    // For the lookup each tab is written as a backslash and a t, then turned back. withYen has
    // already replaced the backslashes in s, so an untranslated text comes back unchanged.
    const std::string escaped = replaceEvery(s, "\t", "\\t");
    out = replaceEvery(lookup(escaped), "\\t", "\t");
    return out.c_str();
}

bool isJapaneseLanguage() {
    return platform::getLanguage() == platform::kLanguageJapanese;
}

bool isEnglishLanguage() {
    return platform::getLanguage() == platform::kLanguageEnglish;
}
