#pragma once

#include "core/Ary.h"
#include "core/String.h"

// The two tables that translate the program's texts when they are drawn: the text table
// ("text.txt": any text to the text to show) and the soft-key table ("softkey.txt":
// captions). Rows are column 0 the key, column 1 the text; rows with fewer columns are left
// out. Until they are loaded every text is shown as it is (a backslash shown as "¥").
//
// The lookups return storage of this unit, valid until the next lookup: callers copy it.

void loadSoftKeyTable(Ary<Ary<String>>* rows);
void loadTextTable(Ary<Ary<String>>* rows);

// Column 1 of the first soft-key row whose key equals caption; caption itself otherwise.
const char* getSoftKeyText(const String& caption);

// The text to show: backslashes become "¥"; a text holding 0x08 (typed by the player) loses
// its 0x08 bytes and is never translated; tab-separated pieces are translated one by one
// (byPieces) or as one text; a text with line feeds that has no entry is tried again with
// "<br>" in their place.
const char* getLocalizedText(const String& text);
const char* getLocalizedText(const String& text, bool byPieces);

bool isJapaneseLanguage();
bool isEnglishLanguage();
