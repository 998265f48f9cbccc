#pragma once

#include "tools/bundle/Source.h"

#include <string>
#include <vector>

// The record files of the sources (tables and text lists). A record starts
// with a header line "[N]" (record N) or "[A-B]" (records A to B, all alike;
// "{id}" in a value becomes each record's number) and holds "key = value"
// lines. An optional first block "[defaults]" gives values for the keys a
// record leaves out. Blank lines and lines starting with "#" are skipped.
// A value is the text after the first "=", trimmed; "key.en" gives the
// English of the text in "key".
struct RecordField {
    std::string key;
    std::string value;
    int line = 0;
};

struct Record {
    int id = 0;
    int line = 0;
    std::vector<RecordField> fields;

    // The first field of that key, or null.
    const RecordField* find(const std::string& key) const;
    // Every field of that key, in order.
    std::vector<const RecordField*> all(const std::string& key) const;
};

struct RecordFile {
    std::string path;
    std::vector<RecordField> defaults;
    // In file order, ranges expanded.
    std::vector<Record> records;

    // The field of a record, else its default, else null.
    const RecordField* lookup(const Record& record, const std::string& key) const;
};

// Raises a SourceError for a malformed header or field line, a field before
// the first header, a range whose end is below its start, or a record number
// given twice.
RecordFile parseRecordFile(const std::string& path, const std::vector<SourceLine>& lines);
