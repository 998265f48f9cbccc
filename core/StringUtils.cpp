#include "core/StringUtils.h"

#include "core/ByteArray.h"
#include "core/GlobalObjects.h"
#include "core/InputStream.h"
#include "core/Multibyte.h"
#include "core/StreamFunctions.h"
#include "core/Vector.h"

#include <cstring>
#include <memory>

namespace {

// Backslash escapes: \\ a backslash, \t a tab, \n a line feed; a backslash
// before any other character drops both, one that ends the piece is dropped.
std::string unescape(const String& piece)
{
    const std::string backslash = charToString('\\');
    std::string result;
    int position = 0;
    const int n = piece.length();
    while (position < n) {
        const int i = piece.indexOf(backslash, position);
        if (i < 0) {
            result += piece.substring(position);
            break;
        }
        result += piece.substring(position, i);
        if (i + 1 < n) {
            const std::string next = piece.charAt(i + 1);
            if (next == "\\") {
                result += '\\';
            } else if (next == "t") {
                result += '\t';
            } else if (next == "n") {
                result += '\n';
            }
        }
        position = i + 2;
    }
    return result;
}

// The characters of a text found by one forward walk, with the searches and
// cuts of String over them: indexOf(pattern, from) and substring by
// character positions, with the same results.
class CharIndex {
public:
    explicit CharIndex(const std::string& text)
        : text(text)
    {
        const int n = static_cast<int>(text.size());
        for (int b = 0; b < n; b += mbCharAt(1, text.data(), b, n)[0]) {
            starts.push_back(b);
        }
        starts.push_back(n);
    }

    int count() const { return static_cast<int>(starts.size()) - 1; }

    // The byte at which character k begins; the byte length for k = count();
    // -1 outside.
    int byteIndex(int k) const { return k >= 0 && k <= count() ? starts[static_cast<size_t>(k)] : -1; }

    int indexOf(const std::string& pattern, int from) const
    {
        if (from < 0 || from >= count()) {
            return -1;
        }
        const int n = static_cast<int>(text.size());
        const int code = mbCharAt(1, pattern.data(), 0, static_cast<int>(pattern.size()))[1];
        for (int k = from; k < count(); ++k) {
            const int b = starts[static_cast<size_t>(k)];
            if (mbCharAt(1, text.data(), b, n)[1] != code) {
                continue;
            }
            bool match = true;
            for (size_t j = 0; j < pattern.size() && static_cast<size_t>(b) + j < text.size(); ++j) {
                if (text[static_cast<size_t>(b) + j] != pattern[j]) {
                    match = false;
                    break;
                }
            }
            if (match) {
                return k;
            }
        }
        return -1;
    }

    // substring(begin, end) as bytes.
    std::string range(int begin, int end) const
    {
        const int b = byteIndex(begin);
        const int e = byteIndex(end);
        if (end < begin || b < 0 || e - b < 1) {
            return std::string();
        }
        return text.substr(static_cast<size_t>(b), static_cast<size_t>(e - b));
    }

    // substring(begin) as bytes.
    std::string tail(int begin) const
    {
        const int b = byteIndex(begin);
        if (b < 0 || b >= static_cast<int>(text.size())) {
            return std::string();
        }
        return text.substr(static_cast<size_t>(b));
    }

    // charAt(k) as bytes.
    std::string character(int k) const { return range(k, k + 1); }

private:
    const std::string& text;
    std::vector<int> starts;
};

// Appends bytes up to the first zero byte, as appending a C text does.
void appendCText(std::string& out, const std::string& bytes)
{
    out.append(bytes.c_str());
}

Ary<String>* toStaticArray(Vector<String>& pieces)
{
    auto* array = new Ary<String>(pieces.size());
    for (int i = 0; i < pieces.size(); ++i) {
        array->set(i, pieces.elementAt(i));
    }
    pieces.removeAllElements(); // the array is now the only owner
    addStatic(array);
    return array;
}

} // namespace

namespace {

bool blankByte(char c)
{
    return c == 9 || c == 10 || c == 13 || c == 32;
}

} // namespace

std::string_view trimmedCText(std::string_view text)
{
    while (!text.empty() && blankByte(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blankByte(text.back())) {
        text.remove_suffix(1);
    }
    return text.substr(0, text.find('\0'));
}

// The one-byte delimiter can only be a character of its own, found at a character's start:
// the walk steps over each character by the length its first byte gives, as the character
// walk does, and each piece is cut straight from the text. The delimiter's bytes are found
// by memchr; one counts as a delimiter where the walk would stop on it. A character is at
// most three bytes long, so when the two bytes before a found byte are single-byte
// characters (or lie before a known character start) the walk stops there; otherwise the
// walk itself decides.
void splitViews(std::string_view t, char delimiter, bool trim, bool skipEmpty, std::vector<std::string_view>& pieces)
{
    const size_t n = t.size();
    if (n == 0) {
        return;
    }
    // Up to the first zero byte, as the pieces are C texts.
    const bool zeros = std::memchr(t.data(), 0, n) != nullptr;
    auto emit = [&](size_t begin, size_t end) {
        const void* zero = zeros ? std::memchr(t.data() + begin, 0, end - begin) : nullptr;
        if (zero != nullptr) {
            end = static_cast<size_t>(static_cast<const char*>(zero) - t.data());
        }
        if (trim) {
            while (begin < end && blankByte(t[begin])) {
                ++begin;
            }
            while (end > begin && blankByte(t[end - 1])) {
                --end;
            }
        }
        if (!(skipEmpty && begin == end)) {
            pieces.push_back(t.substr(begin, end - begin));
        }
    };
    auto single = [&t](size_t at) { return static_cast<unsigned char>(t[at]) < 0x80; };
    size_t from = 0; // the current piece's start
    size_t known = 0; // a character start at or before the next delimiter
    while (known < n) {
        const void* found = std::memchr(t.data() + known, delimiter, n - known);
        if (found == nullptr) {
            break;
        }
        const auto at = static_cast<size_t>(static_cast<const char*>(found) - t.data());
        bool starts = (at < known + 1 || single(at - 1)) && (at < known + 2 || single(at - 2));
        if (!starts) {
            size_t b = known;
            while (b < at) {
                const auto c = static_cast<unsigned char>(t[b]);
                const size_t length = c < 0x80 ? 1 : (c >= 0xC0 && c <= 0xDF) ? 2 : 3;
                b += length < n - b ? length : n - b;
            }
            starts = b == at;
            if (!starts) {
                known = b; // the delimiter's byte lies inside a character
                continue;
            }
        }
        emit(from, at);
        from = known = at + 1;
    }
    emit(from, n);
}

std::optional<int> parseWholeNumber(std::string_view text)
{
    size_t at = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const bool negative = at == 1 && text[0] == '-';
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long value = 0;
    if (at >= text.size()) {
        return std::nullopt;
    }
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9' || (value = value * 10 + (c - '0')) > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

Ary<String>* split(const String& text, const String& delimiter, bool trim, bool skipEmpty, bool escapes)
{
    Vector<String> pieces;
    if (!text.text.empty() && !escapes && delimiter.text.size() == 1
        && static_cast<unsigned char>(delimiter.text[0]) < 0x80 && delimiter.text[0] != 0) {
        std::vector<std::string_view> views;
        splitViews(text.text, delimiter.text[0], trim, skipEmpty, views);
        for (std::string_view v : views) {
            pieces.addElement(new String(std::string(v)));
        }
    } else if (!text.text.empty()) {
        // One walk finds every character; the searches and cuts below then
        // give what indexOf and substring give, without walking again.
        const CharIndex chars(text.text);
        const int delimiterLength = mbLength(1, delimiter.text);
        int from = 0;
        std::string piece;
        bool found = true;
        while (found) {
            const int i = delimiterLength > 0 ? chars.indexOf(delimiter.text, from) : -1;
            found = i >= 0;
            if (!found) {
                appendCText(piece, chars.tail(from));
            } else {
                if (escapes) {
                    int backslashes = 0;
                    while (i - backslashes - 1 >= from && chars.character(i - backslashes - 1) == "\\") {
                        ++backslashes;
                    }
                    if (backslashes % 2 == 1) {
                        appendCText(piece, chars.range(from, i - 1));
                        piece += delimiter.text;
                        from = i + delimiterLength;
                        continue;
                    }
                }
                appendCText(piece, chars.range(from, i));
                from = i + delimiterLength;
            }
            String closed(piece);
            if (escapes) {
                closed.text = unescape(closed);
            }
            if (trim) {
                closed.text = closed.trim();
            }
            piece.clear();
            if (skipEmpty && closed.text.empty()) {
                continue;
            }
            pieces.addElement(new String(closed.text));
        }
    }
    return toStaticArray(pieces);
}

Ary<String>* readLines(InputStream* in, bool skipEmpty)
{
    std::unique_ptr<ByteArray> bytes(readAllBytes(in));
    const String text(bytes.get());
    bytes.reset();
    return split(text, "\n", false, skipEmpty, false);
}

const char* replaceAll(const String& text, const String& target, const String& replacement)
{
    static String result;
    result.text = text.text;
    const int targetLength = mbLength(1, target.text);
    const int replacementLength = mbLength(1, replacement.text);
    if (targetLength == 0) {
        return result.text.c_str();
    }
    int start = 0;
    for (;;) {
        const int i = result.indexOf(target.text, start);
        if (i < 0) {
            return result.text.c_str();
        }
        const std::string& head = result.substring(0, i) + replacement;
        const std::string tail = result.substring(i + targetLength);
        result.text = head + tail;
        start = i + replacementLength;
    }
}

namespace {

// text with each plural choice "<N:one|other>" of a value given resolved: its
// first form when value N is 1, else its second. Choices of values not given
// stay as they are.
std::string choosePluralForms(const std::string& text, const Ary<String>& pieces)
{
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t open = text.find('<', from);
        if (open == std::string::npos) {
            break;
        }
        size_t i = open + 1;
        int n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 1000) {
            n = n * 10 + (text[i] - '0');
            ++i;
        }
        const bool choice = i > open + 1 && i < text.size() && text[i] == ':';
        const size_t bar = choice ? text.find('|', i) : std::string::npos;
        const size_t close = bar != std::string::npos ? text.find('>', bar) : std::string::npos;
        if (close == std::string::npos || n >= pieces.length || text.find('<', i) < close) {
            out += text.substr(from, open + 1 - from);
            from = open + 1;
            continue;
        }
        const bool one = pieces.get(n) != nullptr && pieces.get(n)->text == "1";
        out += text.substr(from, open - from);
        out += one ? text.substr(i + 1, bar - i - 1) : text.substr(bar + 1, close - bar - 1);
        from = close + 1;
    }
    return out + text.substr(from);
}

} // namespace

const char* fillPlaceholders(const String& text, const String& values)
{
    static String result;
    Ary<String>* pieces = split(values, "\t", true, false, false);
    String filled(choosePluralForms(text.text, *pieces));
    for (int i = 0; i < pieces->length; ++i) {
        const String placeholder("<" + std::to_string(i) + ">");
        filled.text = replaceAll(filled, placeholder, *pieces->get(i));
    }
    result.text = filled.text;
    return result.text.c_str();
}

const char* pad(const String& text, int width, char fill, bool leftAlign)
{
    static String result;
    const int missing = width - static_cast<int>(text.text.size());
    if (missing <= 0) {
        result.text = text.text;
        return result.text.c_str();
    }
    std::string filler;
    for (int i = 0; i < missing; ++i) {
        filler += charToString(fill);
    }
    if (leftAlign) {
        result.text = text + filler;
    } else {
        result.text = filler + text.text;
    }
    return result.text.c_str();
}

const char* padLeft(const String& text, int width)
{
    const String copy(text.text);
    return pad(copy, width, ' ', false);
}

int hexDigitValue(unsigned char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    throw std::string("IllegalArgumentException");
}

int parseInt(const String& text, int radix)
{
    if (radix != 16) {
        return 0;
    }
    unsigned int sum = 0;
    unsigned int weight = 1;
    for (size_t k = 0; k < text.text.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(text.text[text.text.size() - 1 - k]);
        sum += static_cast<unsigned int>(hexDigitValue(c)) * weight;
        weight <<= 4; // 0 from the ninth digit on: only the last eight count
    }
    return static_cast<int>(sum);
}

std::string charToString(char c)
{
    return std::string(1, c);
}
