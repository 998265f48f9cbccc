/*
 * Holds the shared caption, colour and price tables, formats numbers and lap times, keeps the
 * message log, and loads text entries by name. Loading ends in one of three ways: a list of pieces
 * is kept, the string table is handed to EventData, or the lines go to loadTable. After events.txt
 * it also builds the list of candidate events. Bad input is reported by throwing a string that
 * names the line or entry.
 */
#include "game/data/AppData.h"

#include "core/Multibyte.h"
#include "core/StringUtils.h"
#include "game/data/EngineHooks.h"
#include "game/data/EventData.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>

#include <string>

// The first argument is the number of values after it; adding a caption means raising it too.
StringArray AppData::softKeyCaptions(20, "", "決定", "戻る", "はい", "いいえ", "確認", "セーブ", "メニュー", "自分",
    "上位", "ｻｲﾄ", "捕捉", "解除", "詳細", "外す", "改名", "ｻｰｷｯﾄ", "棄権", "スキップ", "オーラ");
StringArray AppData::financeCategoryNames(6, "ﾚｰｽ賞金", "ｽﾎﾟﾝｻｰ", "ﾄﾞﾗｲﾊﾞｰ", "ﾒｶﾆｯｸ", "開発費", "その他");
NumArray<int> AppData::financeColumnMask(6, 1, 1, 3, 2, 2, 3);
// Names, codes and prices share one index: 0 is 赤, R and 500, and 9 is 紺, N and 0.
StringArray AppData::teamColourNames(10, "赤", "青", "緑", "黒", "黄", "ﾋﾟﾝｸ", "赤白", "青白", "水", "紺");
StringArray AppData::teamColourCodes(10, "R", "B", "G", "K", "Y", "P", "WR", "WB", "C", "N");
NumArray<int> AppData::teamColourPrices(10, 500, 500, 500, 500, 500, 500, 500, 500, 500, 0);
String AppData::magazineTitle("ﾃﾞｲﾘｰｸﾞﾗﾝﾌﾟﾘ");
StringArray AppData::ratingMarks(4, "×", "△", "○", "◎");
NumArray<int> AppData::rankValues(6, 20, 50, 100, 150, 200, 250);

namespace {

constexpr int rgb(int r, int g, int b)
{
    // Nothing is masked, so each part must be in 0..255. rgb(255, 153, 0) gives 0xFF9900.
    return (r << 16) | (g << 8) | b;
}

const int LOG_TEXT = 10;
const int LOG_LIMIT = 1024;
// The largest int, which formatLapTime tests before it does any arithmetic.
const int RETIRED = 2147483647;
const int NO_TIME = -1;

} // namespace

const int AppData::textButtonFillColour = rgb(130, 216, 216);
const int AppData::textButtonTextColour = rgb(7, 7, 7);
const int AppData::accentColour = rgb(255, 153, 0);

// The result lives in one static string that the next call overwrites, so copy it before
// formatting a second number.
const String& AppData::formatWithCommas(long long value)
{
    static String result;
    // The magnitude is taken unsigned, so the smallest 64-bit value has one.
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits;
    int count = 0;
    // Digits are put in from the right, with a comma before the fourth, seventh and so on: 1234567
    // becomes 1,234,567. The body runs once even for 0, which gives "0".
    do {
        if (count > 0 && count % 3 == 0) {
            digits.insert(digits.begin(), ',');
        }
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        ++count;
    } while (magnitude != 0);
    // Added last, so the sign never counts as a digit in the grouping.
    if (value < 0) {
        digits.insert(digits.begin(), '-');
    }
    result.text = digits;
    return result;
}

String AppData::padNumber(int value, int width, char fill)
{
    return String(pad(String(std::to_string(value)), width, fill, false));
}

// Minutes, seconds and hundredths, with the last digit cut rather than rounded: 83456 gives
// 1:23.45.
String AppData::formatLapTime(int ms)
{
    if (ms == RETIRED) {
        return String("ﾘﾀｲｱ");
    }
    if (ms == NO_TIME) {
        return String("-:--:--");
    }
    std::string text = std::to_string(ms / 60000) + ":";
    text += padNumber(ms % 60000 / 1000, 2, '0').text + ".";
    text += padNumber(ms % 1000 / 10, 2, '0').text;
    return String(text);
}

void AppData::appendLog(const String& text)
{
    String& log = settingsRecord.strings.at(LOG_TEXT);
    log.text += text.text;
    const int length = mbLength(1, log.text);
    // The oldest text goes first: at length 1030 the cut starts at 6 and the last 1024 remain.
    if (length > LOG_LIMIT) {
        log = String(log.substring(length - LOG_LIMIT));
    }
    saveSystem();
}

void AppData::loadCourseInfo(const String& text)
{
    // The mini-map and the course pictures draw with these values: within
    // them the sums of the painting stay far inside an int.
    const int largest = 32767;
    Ary<String>* lines = split(text, String("\n"), false, false, false);
    std::vector<std::vector<int>> rows;
    for (int i = 1; i < lines->length; ++i) {
        const String line(lines->get(i)->trim());
        if (line.text.empty()) {
            continue;
        }
        const std::string where = "info.csv line " + std::to_string(i + 1) + ": ";
        std::vector<int> row;
        try {
            row = BaseData::parseIntList(line);
        } catch (const boost::bad_lexical_cast&) {
            throw where + "not whole numbers separated by commas";
        }
        // The first column is dropped before the range check, so a row 3,10,20 is stored as 10,20.
        row.erase(row.begin());
        for (int v : row) {
            if (v < 0 || v > largest) {
                throw where + "the value " + std::to_string(v) + " is outside 0.." + std::to_string(largest);
            }
        }
        rows.push_back(row);
    }
    if (rows.empty()) {
        throw std::string("info.csv: the course list names no course");
    }
    // Replaced only once every row has passed, so a failure leaves the former courses in place.
    courseInfo = rows;
}

namespace {

// The two talk entries outside Japanese.
const char* const kEnglishTalk70 = "0\t-1\tI see...\tWell, it may not be a bad idea to take another year to "
                                   "practice.\tI'm sure you can move up next time!";
const char* const kEnglishTalk71 = "3\t-1\tHow do you do? My name is Momo-lin Tuftwell.";

template <class T> void keep(Ary<T>& into, Ary<T>* from)
{
    // A null list becomes an empty one.
    into = from != nullptr ? *from : Ary<T>();
}

} // namespace

// Names not handled here go to loadTable, which throws for a name it does not know.
void AppData::loadTextEntry(const String& name, const String& text)
{
    auto pieces = [&text](const char* separator) { return split(text, String(separator), true, false, false); };
    auto lines = [&text]() { return split(text, String("\n"), false, false, false); };

    const std::string& file = name.text;
    if (file == "manual.txt") {
        keep(manualLines, pieces("|"));
    } else if (file == "talk.txt") {
        keep(talkLines, pieces("|"));
        if (!engineHooks().isJapaneseLanguage()) {
            Ary<String>& talk = talkLines;
            // Replaces entries by index after the list is kept; a shorter list is left at its
            // length.
            if (talk.length > 70) talk.set(70, new String(kEnglishTalk70));
            if (talk.length > 71) talk.set(71, new String(kEnglishTalk71));
        }
    } else if (file == "news.txt") {
        Ary<String>* entries = pieces("|");
        // Collected in local lists and stored together after the loop, so a bad entry leaves the
        // old news intact and the three lists always match by index.
        std::vector<int> keys;
        std::vector<String> titles;
        std::vector<String> texts;
        for (int i = 0; i < entries->length; ++i) {
            Ary<String>* fields = split(*entries->get(i), String("\t"), true, false, false);
            if (fields->length < 3) throw "news.txt entry " + std::to_string(i) + ": fewer than three fields";
            try {
                keys.push_back(BaseData::parseInteger(*fields->get(0)));
            } catch (const boost::bad_lexical_cast&) {
                throw "news.txt entry " + std::to_string(i) + ": the first field is no whole number";
            }
            titles.push_back(*fields->get(1));
            texts.push_back(*fields->get(2));
        }
        newsKeys = keys;
        newsTitles = titles;
        newsTexts = texts;
    } else if (file == "evtmsgs.txt") {
        keep(eventMessages, pieces("|"));
    } else if (file == "strtbl.txt") {
        EventData::loadStringTable(text);
    } else {
        Ary<String>* rows = lines();
        // Must come first: the code below reads the events and the line numbers that this call
        // stores.
        loadTable(name, rows);
        if (file == "events.txt") {
            // The candidates in line order: events without conditions, or
            // whose first condition does not start with 0. Each line's event
            // is the one its id names (a later line with the same id took the
            // place): with every id on one line only, the events in the order
            // of their lines.
            std::vector<int> ids;
            // Indexed by id and holding lines counted from 1, with 0 for an id that has no record.
            // The loop below turns this round into the id for each line.
            const std::vector<int>& lineOf = tableLines("events.txt");
            std::vector<int> idOfLine(static_cast<size_t>(rows->length), -1);
            int placed = 0;
            for (size_t id = 0; id < lineOf.size(); ++id) {
                if (lineOf[id] > 0 && lineOf[id] <= rows->length) {
                    idOfLine[static_cast<size_t>(lineOf[id] - 1)] = static_cast<int>(id);
                    ++placed;
                }
            }
            if (placed == rows->length) {
                ids = std::move(idOfLine);
            } else {
                for (int i = 0; i < rows->length; ++i)
                    ids.push_back(Columns(rows->get(i)).integer(0));
            }
            // An event that two lines name is a candidate once: the list
            // holds each record once.
            std::vector<EventData*> collected;
            for (int id : ids) {
                EventData* event = id >= 0 && id < events.length ? events.get(id) : nullptr;
                if (event == nullptr || std::find(collected.begin(), collected.end(), event) != collected.end())
                    continue;
                // An empty first condition counts as no condition, and this test also keeps
                // front() off an empty list.
                if (event->conditions.empty() || event->conditions.front().empty() ||
                    event->conditions.front().front() != 0)
                    collected.push_back(event);
            }
            Ary<EventData> candidates(static_cast<int>(collected.size()));
            for (size_t i = 0; i < collected.size(); ++i)
                candidates.set(static_cast<int>(i), collected[i]);
            eventCandidates = candidates;
        }
    }
}
