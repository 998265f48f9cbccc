#include "game/data/AppData.h"

#include "core/Multibyte.h"
#include "core/StringUtils.h"

#include <boost/lexical_cast.hpp>

#include <string>

StringArray AppData::softKeyCaptions(20, "", "決定", "戻る", "はい", "いいえ", "確認", "セーブ", "メニュー", "自分",
    "上位", "ｻｲﾄ", "捕捉", "解除", "詳細", "外す", "改名", "ｻｰｷｯﾄ", "棄権", "スキップ", "オーラ");
StringArray AppData::financeCategoryNames(6, "ﾚｰｽ賞金", "ｽﾎﾟﾝｻｰ", "ﾄﾞﾗｲﾊﾞｰ", "ﾒｶﾆｯｸ", "開発費", "その他");
NumArray<int> AppData::financeColumnMask(6, 1, 1, 3, 2, 2, 3);
StringArray AppData::teamColourNames(10, "赤", "青", "緑", "黒", "黄", "ﾋﾟﾝｸ", "赤白", "青白", "水", "紺");
StringArray AppData::teamColourCodes(10, "R", "B", "G", "K", "Y", "P", "WR", "WB", "C", "N");
NumArray<int> AppData::teamColourPrices(10, 500, 500, 500, 500, 500, 500, 500, 500, 500, 0);
String AppData::magazineTitle("ﾃﾞｲﾘｰｸﾞﾗﾝﾌﾟﾘ");
StringArray AppData::ratingMarks(4, "×", "△", "○", "◎");
NumArray<int> AppData::rankValues(6, 20, 50, 100, 150, 200, 250);

namespace {

constexpr int rgb(int r, int g, int b)
{
    return (r << 16) | (g << 8) | b;
}

const int LOG_TEXT = 10;
const int LOG_LIMIT = 1024;
const int RETIRED = 2147483647;
const int NO_TIME = -1;

} // namespace

const int AppData::textButtonFillColour = rgb(130, 216, 216);
const int AppData::textButtonTextColour = rgb(7, 7, 7);
const int AppData::accentColour = rgb(255, 153, 0);

const String& AppData::formatWithCommas(long long value)
{
    static String result;
    // The magnitude is taken unsigned, so the smallest 64-bit value has one.
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits;
    int count = 0;
    do {
        if (count > 0 && count % 3 == 0) {
            digits.insert(digits.begin(), ',');
        }
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        ++count;
    } while (magnitude != 0);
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
    if (length > LOG_LIMIT) {
        log = String(log.substring(length - LOG_LIMIT));
    }
    saveSystem();
}

std::vector<int> AppData::loadCourseInfo(const String& text)
{
    Ary<String>* lines = split(text, String("\n"), false, false, false);
    std::vector<std::vector<int>> rows;
    std::vector<int> skipped;
    for (int i = 1; i < lines->length; ++i) {
        const String line(lines->get(i)->trim());
        if (line.text.empty()) {
            continue;
        }
        std::vector<int> row;
        try {
            row = BaseData::parseIntList(line);
        } catch (const boost::bad_lexical_cast&) {
            skipped.push_back(i + 1);
            continue;
        }
        row.erase(row.begin());
        rows.push_back(row);
    }
    courseInfo = rows;
    return skipped;
}
