/*
 * Joins the records of a source file into one tab-separated table, in the column order of the
 * layout. buildTable checks the keys of the defaults, then takes each record through its number,
 * its keys and its columns. checkColumnValue answers with a reason, or an empty string for an
 * accepted value, and buildTable turns a reason into a SourceError. Along the way the English of
 * shown non-ASCII values goes to translations, and rows records where each built line came from.
 */
#include "tools/bundle/TableBuilder.h"

namespace {

// Blanks around a number are accepted, and so is a wholly blank list, but not an empty piece: "1,
// 2" passes and "1,,2" is refused.
std::string checkList(const std::string& value) {
    if (trimText(value).empty()) {
        return std::string();
    }
    for (const std::string& piece : splitText(value, ',')) {
        int n = 0;
        if (!parseInt32(trimText(piece), n)) {
            return "\"" + trimText(piece) + "\" in the list \"" + value + "\" is no whole number";
        }
    }
    return std::string();
}

} // namespace

std::string checkColumnValue(ColumnKind kind, const std::string& value) {
    switch (kind) {
    case ColumnKind::Text:
        // A tab would begin another column of the built row, and a line break another row.
        if (value.find_first_of("\t\r\n") != std::string::npos) {
            return "a text holds a tab or a line break";
        }
        return std::string();
    case ColumnKind::Integer: {
        int n = 0;
        return parseInt32(value, n) ? std::string() : "\"" + value + "\" is no whole number";
    }
    case ColumnKind::List:
        return checkList(value);
    case ColumnKind::Groups:
    case ColumnKind::Script:
        if (trimText(value).empty()) {
            return std::string();
        }
        // Groups are split before lists, so "1,2&3" is checked as "1,2" and "3". checkList accepts
        // a blank group, so "1&&2" passes.
        for (const std::string& group : splitText(value, '&')) {
            const std::string reason = checkList(group);
            if (!reason.empty()) {
                return reason;
            }
        }
        return std::string();
    }
    return std::string();
}

BuiltText buildTable(const TableLayout& layout, const RecordFile& source, Translations& translations) {
    BuiltText built;
    built.name = layout.file;
    // Accepts a column's name, or a Text column's name with ".en" added. The length test keeps a
    // bare ".en" from being cut to nothing, and the id column is refused because its value comes
    // from the record number.
    auto knownKey = [&layout](const std::string& key) {
        const std::string base = key.size() > 3 && key.compare(key.size() - 3, 3, ".en") == 0
                                     ? key.substr(0, key.size() - 3)
                                     : key;
        const int column = layout.columnIndex(base);
        if (column < 0 || (layout.idColumn && column == 0)) {
            return false;
        }
        return base == key || layout.columns[static_cast<size_t>(column)].kind == ColumnKind::Text;
    };
    for (const RecordField& field : source.defaults) {
        if (!knownKey(field.key)) {
            throw SourceError(source.path, field.line,
                              "\"" + field.key + "\" is no column of " + layout.file);
        }
    }
    int expected = 0;
    for (const Record& record : source.records) {
        // Comparing with a running count catches gaps, repeats and wrong order in one test: 0, 1,
        // 3 fails at 3.
        if (record.id != expected) {
            throw SourceError(source.path, record.line,
                              "record " + std::to_string(record.id) + " comes where record " +
                                  std::to_string(expected) + " is due: the records of " + layout.file +
                                  " are numbered 0, 1, 2, ... in order");
        }
        ++expected;
        for (const RecordField& field : record.fields) {
            if (!knownKey(field.key)) {
                throw SourceError(source.path, field.line,
                                  "\"" + field.key + "\" is no column of " + layout.file);
            }
            if (record.all(field.key).size() > 1) {
                throw SourceError(source.path, field.line, "the column \"" + field.key + "\" is given twice");
            }
        }
        std::string line;
        for (size_t c = 0; c < layout.columns.size(); ++c) {
            const ColumnLayout& column = layout.columns[c];
            std::string value;
            // The record's line serves for the generated id; a value from a field replaces it with
            // its own line, so that a fault points there.
            int valueLine = record.line;
            if (layout.idColumn && c == 0) {
                value = std::to_string(record.id);
            } else {
                const RecordField* field = source.lookup(record, column.name);
                if (field == nullptr) {
                    throw SourceError(source.path, record.line,
                                      "record " + std::to_string(record.id) + ": the column \"" +
                                          column.name + "\" is missing");
                }
                value = field->value;
                valueLine = field->line;
            }
            const std::string reason = checkColumnValue(column.kind, value);
            if (!reason.empty()) {
                throw SourceError(source.path, valueLine, std::string(column.name) + ": " + reason);
            }
            // Plain ASCII values need no English, and an empty English counts as missing.
            if (column.shown && !isAscii(value)) {
                const RecordField* english = source.lookup(record, std::string(column.name) + ".en");
                if (english == nullptr || english->value.empty()) {
                    throw SourceError(source.path, valueLine,
                                      std::string("the English of \"") + column.name + "\" is missing (" +
                                          column.name + ".en)");
                }
                translations.add(value, english->value, source.path, english->line);
            }
            if (c > 0) {
                line += '\t';
            }
            line += value;
        }
        // rows is tested as well because the first record may build an empty line, which leaves
        // text empty: an empty row followed by "x" must still give a newline before the "x".
        if (!built.text.empty() || !built.rows.empty()) {
            built.text += '\n';
        }
        built.text += line;
        built.rows.push_back({source.path, record.line});
    }
    return built;
}
