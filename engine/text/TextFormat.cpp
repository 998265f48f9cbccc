/*
 * Parses a comma-separated format of size, x adjustment, y adjustment and anchor, and applies it
 * to a caller's values. get parses into one shared object, which apply and mergeAnchor then serve.
 * A field that is empty or malformed keeps its neutral value without stopping the others.
 */
#include "engine/text/TextFormat.h"

#include "core/GlobalObjects.h"

#include <charconv>
#include <cstdlib>

namespace {

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (b < e && space(s[b]))
        ++b;
    while (e > b && space(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// from_chars accepts a minus but no plus, so a leading plus is skipped here. The whole string must
// be used up: "12px" is refused, as is a number too large for int.
bool parseWhole(const std::string& s, int& out) {
    if (s.empty()) return false;
    const char* first = s.data();
    if (*first == '+') ++first;
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

} // namespace

TextFormat* TextFormat::shared = nullptr;

TextFormat::~TextFormat() {
    if (shared == this) shared = nullptr;
}

// The next call overwrites what this one returned, so a result must be used before another format
// is parsed.
TextFormat* TextFormat::get(const String& format) {
    if (shared == nullptr) {
        shared = new TextFormat();
        instancePool.addElement(shared);
    }
    shared->parse(format);
    return shared;
}

// A leading sign is an operator: "-5" subtracts 5 and does not set -5. Operands are stored in
// tenths, so "+2.55" becomes kAdd with 25 and apply later adds 2.5. On failure adjust is left
// untouched.
bool TextFormat::parseAdjust(const std::string& field, std::vector<int>& adjust) {
    int op = kReplace;
    std::string number = field;
    switch (field[0]) {
    case '+':
        op = kAdd;
        break;
    case '-':
        op = kSubtract;
        break;
    case '*':
        op = kMultiply;
        break;
    case '/':
        op = kDivide;
        break;
    default:
        break;
    }
    if (op != kReplace) number = trimmed(field.substr(1));
    if (number.empty()) return false;
    char* end = nullptr;
    const float value = std::strtof(number.c_str(), &end);
    // The bound keeps value * 10 within int, at most 2.0e9 in size; the negated test also refuses
    // NaN.
    if (end == nullptr || *end != '\0' || !(value > -2.0e8f && value < 2.0e8f)) return false;
    adjust = {op, static_cast<int>(value * 10)};
    return true;
}

void TextFormat::parse(const String& format) {
    // The shared object still holds the previous format, so all fields are reset first. "12,,+3"
    // then gives size 12, no x change, y plus 3 and no anchor.
    size = -1;
    xAdjust.clear();
    yAdjust.clear();
    anchorFlags = -1;
    const std::string& text = format.text;
    if (text.empty()) return;
    size_t from = 0;
    for (int field = 0; field < 4; ++field) {
        const size_t at = text.find(',', from);
        const std::string value =
            trimmed(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (!value.empty()) {
            int number = 0;
            switch (field) {
            case 0:
                if (parseWhole(value, number) && number >= 0) size = number;
                break;
            case 1:
                parseAdjust(value, xAdjust);
                break;
            case 2:
                parseAdjust(value, yAdjust);
                break;
            case 3:
                if (parseWhole(value, number)) anchorFlags = number;
                break;
            }
        }
        if (at == std::string::npos) break;
        from = at + 1;
    }
}

float TextFormat::apply(const std::vector<int>& adjust, float value) {
    // An empty adjustment, as left by a missing or refused field, returns the value unchanged.
    if (adjust.size() < 2) return value;
    const float operand = static_cast<float>(adjust[1]) / 10.0f;
    switch (adjust[0]) {
    case kReplace:
        return operand;
    case kAdd:
        return value + operand;
    case kSubtract:
        return value - operand;
    case kMultiply:
        return value * operand;
    case kDivide:
        return value / operand;
    default:
        return value;
    }
}

// The low and the high group of bits are replaced separately, each only if the format sets a bit
// in it: anchor 0x11 merged with 0x20 gives 0x21.
int TextFormat::mergeAnchor(int anchor) const {
    if (anchorFlags == -1) return anchor;
    if (anchorFlags & 0x07) anchor &= ~0x07;
    if (anchorFlags & 0x70) anchor &= ~0x70;
    return anchor | anchorFlags;
}
