/*
 * Builds the length hint of the text-entry view by filling numbers into a localised format. When
 * formatNumbers rejects the format, textEntryLengthHint falls back to the bare numbers.
 */
#include "engine/app/TextEntryCheck.h"

#include "engine/app/LocalizedStrings.h"

std::optional<std::string> formatNumbers(std::string_view format, std::initializer_list<long long> numbers) {
    std::string out;
    auto next = numbers.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A "%" that ends the format has nothing after it and is copied as text.
        if (c != '%' || i + 1 >= format.size()) {
            out.push_back(c);
        } else if (format[i + 1] == '%') {
            out.push_back('%');
            ++i;
        } else if (format[i + 1] == 'd') {
            if (next == numbers.end()) return std::nullopt;
            out += std::to_string(*next++);
            ++i;
        } else {
            out.push_back(c);
        }
    }
    if (next != numbers.end()) return std::nullopt;
    return out;
}

std::string textEntryLengthHint(int maxLength, bool japanese) {
    const long long full = maxLength;
    const long long half = 2 * full;
    const std::string format = localizedString("keyboardInputMax");
    // With maxLength 7 the Japanese format needs two places, for 7 and 14; the other needs one,
    // for 14.
    std::optional<std::string> hint =
        japanese ? formatNumbers(format, {full, half}) : formatNumbers(format, {half});
    if (hint) return *hint;
    return japanese ? std::to_string(full) + " / " + std::to_string(half) : std::to_string(half);
}
