/*
 * Turns record files into the text lists of the archive and reads files of translation pairs. Each
 * builder first checks the numbering, then makes one entry per record, passing its texts through
 * listText, which refuses separator characters and hands the English to the translations. The
 * finished entry goes to append, which joins it to the list and notes its source line. The first
 * fault raises a SourceError and ends the work on that list; pairs added before it stay in the
 * translations.
 */
#include "tools/bundle/TextBuilder.h"

namespace {

// Compares each id with the record's position, so a gap, a repeat and a wrong order are all
// caught. Ids 0, 1, 3 stop at the third record, where 2 is due. A file without records passes and
// gives an empty list.
void checkNumbering(const RecordFile& source, const std::string& name) {
    int expected = 0;
    for (const Record& record : source.records) {
        if (record.id != expected) {
            throw SourceError(source.path, record.line,
                              "record " + std::to_string(record.id) + " comes where record " +
                                  std::to_string(expected) + " is due: the entries of " + name +
                                  " are numbered 0, 1, 2, ... in order");
        }
        ++expected;
    }
}

// Only an absent field raises the error; one with an empty value is returned like any other. A
// missing field has no line of its own, so the record's line is reported. The result is a
// reference to the found field, not a copy.
const RecordField& required(const RecordFile& source, const Record& record, const std::string& key) {
    const RecordField* field = source.lookup(record, key);
    if (field == nullptr) {
        throw SourceError(source.path, record.line,
                          "record " + std::to_string(record.id) + ": the field \"" + key + "\" is missing");
    }
    return *field;
}

// A text of a list: no tab, no "|", no line break; English when not ASCII.
std::string listText(const RecordFile& source, const Record& record, const RecordField& field,
                     const RecordField* english, Translations& translations, bool needsEnglish) {
    // These characters separate pages, entries and lines in the built lists, so "A|B" would be
    // read back as two entries and shift all those after it.
    if (field.value.find_first_of("\t|\r\n") != std::string::npos) {
        throw SourceError(source.path, field.line, "a text of this list holds no tab and no \"|\"");
    }
    // An ASCII text goes in without a translation row, even when the record gives English for it.
    if (needsEnglish && !isAscii(field.value)) {
        if (english == nullptr || english->value.empty()) {
            throw SourceError(source.path, field.line,
                              "the English of this text is missing (" + field.key + ".en)");
        }
        // The line of the English is passed on, so a conflict with an earlier pair is reported
        // there.
        translations.add(field.value, english->value, source.path, english->line);
    }
    (void)record;
    // The list keeps the source text itself; the English goes only into translations.
    return field.value;
}

// For "title" this looks up "title.en". Null is a valid result, as listText decides whether the
// English is needed. Repeated "page" fields can't use it, because a key alone does not tell which
// page is meant.
const RecordField* englishOf(const RecordFile& source, const Record& record, const std::string& key) {
    return source.lookup(record, key + ".en");
}

void append(BuiltText& built, const std::string& text, const char* separator, const RecordFile& source,
            const Record& record) {
    // Tests the rows and not the text, so an empty first entry still counts: "" and "A" joined by
    // a line break give an empty line, then "A". Each call adds one row, which keeps rows[i] the
    // source of entry i.
    if (!built.rows.empty()) {
        built.text += separator;
    }
    built.text += text;
    built.rows.push_back({source.path, record.line});
}

int requiredInt(const RecordFile& source, const Record& record, const std::string& key) {
    const RecordField& field = required(source, record, key);
    return requireInt(field.value, source.path, field.line, key);
}

} // namespace

// Speaker and number are found by key and may stand anywhere in the record, while pages keep their
// order. Speaker 3, number 1 and the pages "Hi" and "Go" give "3<TAB>1<TAB>Hi<TAB>Go".
BuiltText buildTalk(const std::string& name, const RecordFile& source, Translations& translations) {
    checkNumbering(source, name);
    BuiltText built;
    built.name = name;
    for (const Record& record : source.records) {
        std::string entry = std::to_string(requiredInt(source, record, "speaker")) + "\t" +
                            std::to_string(requiredInt(source, record, "number"));
        int pages = 0;
        for (size_t i = 0; i < record.fields.size(); ++i) {
            const RecordField& field = record.fields[i];
            // The English is taken together with its page below, so it is passed over here.
            if (field.key == "speaker" || field.key == "number" || field.key == "page.en") {
                continue;
            }
            if (field.key != "page") {
                throw SourceError(source.path, field.line,
                                  "\"" + field.key + "\" is no field of a talk entry");
            }
            // English belongs to a page by position: it must be the very next field. The bounds
            // test comes first so that the last field does not read past the end.
            const RecordField* english = i + 1 < record.fields.size() && record.fields[i + 1].key == "page.en"
                                             ? &record.fields[i + 1]
                                             : nullptr;
            entry += "\t" + listText(source, record, field, english, translations, true);
            ++pages;
        }
        // Pages are counted because entry already holds speaker and number and is never empty.
        if (pages == 0) {
            throw SourceError(source.path, record.line, "a talk entry has at least one page");
        }
        append(built, entry, "|\n", source, record);
    }
    return built;
}

// One "text" field a record, the records joined by separator.
static BuiltText buildTextList(const std::string& name, const RecordFile& source, Translations& translations,
                               const char* separator) {
    checkNumbering(source, name);
    BuiltText built;
    built.name = name;
    for (const Record& record : source.records) {
        // An empty text still makes an entry, so the records after it keep their positions.
        const RecordField& text = required(source, record, "text");
        append(built, listText(source, record, text, englishOf(source, record, "text"), translations, true),
               separator, source, record);
    }
    return built;
}

BuiltText buildMessages(const std::string& name, const RecordFile& source, Translations& translations) {
    checkNumbering(source, name);
    BuiltText built;
    built.name = name;
    for (const Record& record : source.records) {
        std::string entry;
        for (size_t i = 0; i < record.fields.size(); ++i) {
            const RecordField& field = record.fields[i];
            if (field.key == "page.en") {
                continue;
            }
            if (field.key != "page") {
                throw SourceError(source.path, field.line,
                                  "\"" + field.key + "\" is no field of an event message");
            }
            // "PICTURE&CAPTION": the caption's English is keyed by the
            // caption alone, as the scene looks it up.
            const size_t amp = field.value.find('&');
            const std::string picture = amp == std::string::npos ? std::string() : field.value.substr(0, amp);
            if (picture != "0" && picture != "1" && picture != "2") {
                throw SourceError(source.path, field.line,
                                  "a page of an event message is \"PICTURE&CAPTION\" with picture 0, 1 or 2");
            }
            // The copy keeps the key and line of the page, so errors from listText still point to
            // the source.
            RecordField caption = field;
            caption.value = field.value.substr(amp + 1);
            const RecordField* english = i + 1 < record.fields.size() && record.fields[i + 1].key == "page.en"
                                             ? &record.fields[i + 1]
                                             : nullptr;
            entry += (entry.empty() ? "" : "\t") + picture + "&" +
                     listText(source, record, caption, english, translations, true);
        }
        // Each page adds at least its picture digit and "&", so an empty entry means there was no
        // page.
        if (entry.empty()) {
            throw SourceError(source.path, record.line, "an event message has at least one page");
        }
        append(built, entry, "|\n", source, record);
    }
    return built;
}

BuiltText buildStringTable(const std::string& name, const RecordFile& source, Translations& translations) {
    // No "|" here: listText refuses line breaks, so the line break alone separates the records.
    return buildTextList(name, source, translations, "\n");
}

BuiltText buildNews(const std::string& name, const RecordFile& source, Translations& translations) {
    checkNumbering(source, name);
    BuiltText built;
    built.name = name;
    for (const Record& record : source.records) {
        // This number is data of the entry and is independent of the record's id, which
        // checkNumbering has tested.
        const int number = requiredInt(source, record, "number");
        const RecordField& title = required(source, record, "title");
        const RecordField& text = required(source, record, "text");
        append(built,
               std::to_string(number) + "\t" +
                   listText(source, record, title, englishOf(source, record, "title"), translations, true) +
                   "\t" +
                   listText(source, record, text, englishOf(source, record, "text"), translations, true),
               "|\n", source, record);
    }
    return built;
}

BuiltText buildManual(const std::string& name, const RecordFile& source) {
    checkNumbering(source, name);
    BuiltText built;
    built.name = name;
    // Only fills the parameter of listText: with needsEnglish false nothing is added to it, and
    // the null English is not read.
    Translations unused;
    for (const Record& record : source.records) {
        const RecordField& title = required(source, record, "title");
        append(built, listText(source, record, title, nullptr, unused, false), "|\n", source, record);
    }
    return built;
}

void readTranslationPairs(const std::string& file, const std::vector<SourceLine>& lines,
                          Translations& translations) {
    std::string japanese;
    // The line of a "ja" text still waiting for its English, 0 when none waits. This relies on
    // line numbers that are not 0.
    int japaneseLine = 0;
    for (const SourceLine& source : lines) {
        const std::string text = trimText(source.text);
        // Skipped lines leave the waiting text alone, so they may also stand between a "ja" line
        // and its "en" line.
        if (text.empty() || text[0] == '#') {
            continue;
        }
        // Only the first "=" splits, so "ja = A=B" has the value "A=B". A line without one gets an
        // empty key and ends in the last error below.
        const size_t equals = text.find('=');
        const std::string key =
            equals == std::string::npos ? std::string() : trimText(text.substr(0, equals));
        std::string value = equals == std::string::npos ? std::string() : trimText(text.substr(equals + 1));
        // A value in double quotes keeps the blanks at its ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            // Takes off one outer pair of quotes; quotes inside stay. The size test keeps a lone
            // quote from counting as both ends.
            value = value.substr(1, value.size() - 2);
        }
        if (key == "ja") {
            // A second "ja" line while one waits is reported at the earlier line, the one left
            // without English.
            if (japaneseLine != 0) {
                throw SourceError(file, japaneseLine, "this Japanese text has no \"en = \" line after it");
            }
            japanese = value;
            japaneseLine = source.number;
        } else if (key == "en") {
            if (japaneseLine == 0) {
                throw SourceError(file, source.number, "an \"en = \" line follows a \"ja = \" line");
            }
            translations.add(japanese, value, file, source.number);
            // Closes the pair, so another "en" line right after it is an error.
            japaneseLine = 0;
        } else {
            throw SourceError(file, source.number,
                              "a line of a translation file is \"ja = TEXT\" or \"en = TEXT\"");
        }
    }
    // The loop notices an unpaired text only at the next "ja" line, so one at the end of the file
    // is caught here.
    if (japaneseLine != 0) {
        throw SourceError(file, japaneseLine, "this Japanese text has no \"en = \" line after it");
    }
}
