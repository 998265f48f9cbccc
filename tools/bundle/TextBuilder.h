#pragma once

#include "tools/bundle/RecordFile.h"
#include "tools/bundle/TableBuilder.h"
#include "tools/bundle/Translations.h"

#include <string>
#include <vector>

// The text lists of the text archive, each from a record file whose records
// are numbered 0, 1, 2, ... (see assets/README.md). Texts that are not plain
// ASCII need their English (".en"), which goes into translations.

// "talk.txt": entries separated by "|" (and a line break), each
// "SPEAKER<TAB>NUMBER<TAB>PAGE<TAB>PAGE...". Fields: speaker, number, and
// one or more page lines, each followed by its page.en.
BuiltText buildTalk(const std::string& name, const RecordFile& source, Translations& translations);
// "evtmsgs.txt": the event scenes, separated by "|", each
// "PICTURE&CAPTION<TAB>PICTURE&CAPTION...". Fields: one or more page lines
// "PICTURE&CAPTION" (picture 0, 1 or 2), each followed by the English of its
// caption in page.en.
BuiltText buildMessages(const std::string& name, const RecordFile& source, Translations& translations);
// "strtbl.txt": the text of each record on a line of its own.
BuiltText buildStringTable(const std::string& name, const RecordFile& source, Translations& translations);
// "news.txt": "NUMBER<TAB>TITLE<TAB>TEXT" per record, separated by "|".
BuiltText buildNews(const std::string& name, const RecordFile& source, Translations& translations);
// "manual.txt": the title of each record, separated by "|"; not shown, so no
// English is asked for.
BuiltText buildManual(const std::string& name, const RecordFile& source);

// A file of translation pairs: "ja = JAPANESE" followed by "en = ENGLISH",
// blank lines and "#" lines between them. Adds each pair to translations.
void readTranslationPairs(const std::string& file, const std::vector<SourceLine>& lines,
                          Translations& translations);
