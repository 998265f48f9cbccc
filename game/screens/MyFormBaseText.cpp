/*
 * Turns counts, units and money amounts into display text and fills message patterns. Grouped
 * digits come from AppData::formatWithCommas; the unit and money methods then choose the wording
 * by language, and for money also by the currency in the settings record. Amounts counted in "万"
 * (ten thousand) are rescaled to thousands where the text is not Japanese. formatNumber returns a
 * pointer that its next call overwrites, so each result is copied into a string before another
 * number is formatted.
 */
#include <limits>
#include <string>

#include "core/StringUtils.h"
#include "engine/text/LocalizedText.h"
#include "game/data/AppData.h"
#include "game/screens/MyFormBase.h"

namespace {

constexpr int kSystemCurrency = 17;
// The largest magnitude that can be multiplied by ten without signed overflow, which would be
// undefined behaviour.
constexpr long long kTimesTenLimit = std::numeric_limits<long long>::max() / 10;

// A settings record too short to hold the entry counts as yen.
bool inDollars() {
    const std::vector<int>& ints = AppData::getInstance()->settingsRecord.ints;
    return ints.size() > static_cast<size_t>(kSystemCurrency) && ints[kSystemCurrency] == 1;
}

// N(value x 10): ten times the amount, also beyond the 64-bit range, where
// the grouped digits of value get a "0" appended and are grouped again.
std::string groupedTimesTen(long long value) {
    if (value >= -kTimesTenLimit && value <= kTimesTenLimit) return MyFormBase::formatNumber(value * 10);
    std::string digits;
    // Keeps digits only; the commas would be in the wrong places after the extra "0", and the sign
    // is put back at the end.
    for (const char c : std::string(MyFormBase::formatNumber(value)))
        if (c >= '0' && c <= '9') digits += c;
    digits += '0';
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits left are a multiple of three: 1234567 gets one at i = 1
        // and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return (value < 0 ? "-" : "") + grouped;
}

String text(const std::string& s) {
    return String(s);
}

} // namespace

const char* MyFormBase::formatNumber(long long value) {
    return AppData::formatWithCommas(value).text.c_str();
}

String MyFormBase::formatUnit(const String& unit, long long value) {
    if (isJapaneseLanguage()) return text(formatNumber(value) + unit.text);
    // 12 with a "万" unit becomes "120k".
    if (unit.indexOf("万") >= 0) return text(groupedTimesTen(value) + "k");
    return text(formatNumber(value));
}

String MyFormBase::formatMoney(const String& unit, long long value) {
    const bool dollars = inDollars();
    const bool japanese = isJapaneseLanguage();
    const std::string yen = "¥";
    if (unit.text == "万円" || unit.text == "万") {
        if (dollars) {
            // Thousands of dollars with one decimal: the magnitude is taken
            // unsigned, so the smallest 64-bit amount has one too.
            const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                           : static_cast<unsigned long long>(value);
            // 1234 万円 is shown as "$123.4K": 1234 / 10 is the whole part and 1234 % 10 the
            // decimal.
            const std::string whole = formatNumber(static_cast<long long>(magnitude / 10));
            return text("$" + std::string(value < 0 ? "-" : "") + whole + "." +
                        std::to_string(magnitude % 10) + "K");
        }
        if (!japanese) return text(yen + groupedTimesTen(value) + "K");
        return text(formatNumber(value) + unit.text);
    }
    if (unit.text == "円" || unit.text == "\\") {
        // Division truncates towards zero, so 250 yen shows as "$2".
        if (dollars) return text("$" + std::string(formatNumber(value / 100)));
        if (!japanese) return text(yen + formatNumber(value));
        return text(unit.text == "\\" ? "\\" + std::string(formatNumber(value))
                                      : formatNumber(value) + unit.text);
    }
    if (dollars) return text(formatNumber(value / 100) + unit.text);
    return text(formatNumber(value) + unit.text);
}

String MyFormBase::format(const String& pattern, const String& args) {
    // Looked up before filling, while the key still has its placeholders.
    const String localized(getLocalizedText(pattern));
    return String(::fillPlaceholders(localized, args));
}

String MyFormBase::format(const String& pattern, int value) {
    return format(pattern, String(std::to_string(value)));
}

const char* MyFormBase::fillPlaceholders(const String& text, const String& values) {
    return ::fillPlaceholders(text, values);
}
