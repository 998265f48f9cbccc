/*
 * Reads record files in two passes. parseRecordFile first gathers each header and the fields below
 * it in a Block, then expands each block into one Record per number, with its own copy of the
 * fields. Defaults are not merged into the records: they stay in the RecordFile, and lookup turns
 * to them when a record lacks the key. The pointers returned by find, all and lookup lead into
 * those field lists, so they hold only while the lists live and stay unchanged.
 */
#include "tools/bundle/RecordFile.h"

#include <map>

namespace {

// Blanks around the key are already trimmed, so a blank found here lies inside it and is refused,
// as is a non-ASCII letter.
bool validKey(const std::string& key) {
    if (key.empty()) {
        return false;
    }
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace

const RecordField* Record::find(const std::string& key) const {
    for (const RecordField& field : fields) {
        if (field.key == key) {
            return &field;
        }
    }
    return nullptr;
}

std::vector<const RecordField*> Record::all(const std::string& key) const {
    std::vector<const RecordField*> found;
    for (const RecordField& field : fields) {
        if (field.key == key) {
            found.push_back(&field);
        }
    }
    return found;
}

const RecordField* RecordFile::lookup(const Record& record, const std::string& key) const {
    // A field that is present with an empty value counts as found and hides the default.
    if (const RecordField* field = record.find(key)) {
        return field;
    }
    for (const RecordField& field : defaults) {
        if (field.key == key) {
            return &field;
        }
    }
    return nullptr;
}

RecordFile parseRecordFile(const std::string& path, const std::vector<SourceLine>& lines) {
    RecordFile file;
    file.path = path;
    struct Block {
        int first = 0;
        int last = 0;
        int line = 0;
        bool defaults = false;
        std::vector<RecordField> fields;
    };
    std::vector<Block> blocks;
    for (const SourceLine& source : lines) {
        const std::string text = trimText(source.text);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        if (text[0] == '[') {
            // This also refuses a line of a single "[", so the text has at least two characters
            // and size() - 2 below cannot wrap.
            if (text.back() != ']') {
                throw SourceError(path, source.number, "a header line ends with \"]\"");
            }
            const std::string inside = trimText(text.substr(1, text.size() - 2));
            Block block;
            block.line = source.number;
            if (inside == "defaults") {
                // The same test refuses a second [defaults], since the first is a block too.
                if (!blocks.empty()) {
                    throw SourceError(path, source.number, "[defaults] comes before the first record");
                }
                block.defaults = true;
            } else {
                // The search starts at 1 so that a leading minus stays part of the number: "-5" is
                // one record, and "-3--1" splits into -3 and -1.
                const size_t dash = inside.find('-', 1);
                const std::string first =
                    dash == std::string::npos ? inside : trimText(inside.substr(0, dash));
                const std::string last =
                    dash == std::string::npos ? inside : trimText(inside.substr(dash + 1));
                block.first = requireInt(first, path, source.number, "the record number");
                block.last = requireInt(last, path, source.number, "the record number");
                if (block.last < block.first) {
                    throw SourceError(path, source.number, "the range [" + inside + "] ends below its start");
                }
                // Widened first, because the difference of two ints can overflow. [1-100000] has a
                // difference of 99999 and passes; [0-100000] does not.
                if (static_cast<long long>(block.last) - block.first >= 100000) {
                    throw SourceError(path, source.number, "a range holds at most 100000 records");
                }
            }
            blocks.push_back(block);
            continue;
        }
        // Only the first "=" splits, so "a = b=c" gives the value "b=c".
        const size_t equals = text.find('=');
        if (equals == std::string::npos) {
            throw SourceError(path, source.number, "a line holds \"key = value\", a [header] or a # comment");
        }
        const std::string key = trimText(text.substr(0, equals));
        if (!validKey(key)) {
            throw SourceError(path, source.number,
                              "\"" + key + "\" is no key (letters, digits, \"_\" and \".\")");
        }
        if (blocks.empty()) {
            throw SourceError(path, source.number, "a field comes before the first [header]");
        }
        blocks.back().fields.push_back({key, trimText(text.substr(equals + 1)), source.number});
    }
    // Maps each record number to the line of the header that gave it, for the message about a
    // duplicate. Overlapping ranges are caught as well, at the first number they share.
    std::map<int, int> seen;
    for (const Block& block : blocks) {
        if (block.defaults) {
            file.defaults = block.fields;
            continue;
        }
        for (int id = block.first; id <= block.last; ++id) {
            const auto earlier = seen.find(id);
            if (earlier != seen.end()) {
                throw SourceError(path, block.line,
                                  "record " + std::to_string(id) + " was given on line " +
                                      std::to_string(earlier->second));
            }
            seen[id] = block.line;
            Record record;
            record.id = id;
            record.line = block.line;
            record.fields = block.fields;
            // In [3-5] a value "car{id}" becomes car3, car4 and car5. A header for a single
            // number, even [4-4], leaves "{id}" as written.
            if (block.first != block.last) {
                for (RecordField& field : record.fields) {
                    field.value = replaceAll(field.value, "{id}", std::to_string(id));
                }
            }
            file.records.push_back(record);
        }
    }
    return file;
}
