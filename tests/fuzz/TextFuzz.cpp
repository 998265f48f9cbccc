// String and character operations over arbitrary bytes: the first byte cuts
// the input into a text and a pattern.
#include "FuzzCommon.h"

#include "core/Multibyte.h"
#include "core/StringUtils.h"

#include <memory>

namespace {

// The piece rules of split written directly over String's searches and cuts,
// which walk the text again at every call; split must give the same pieces.
std::string referenceUnescape(const String& piece)
{
    std::string result;
    int position = 0;
    const int n = piece.length();
    while (position < n) {
        const int i = piece.indexOf("\\", position);
        if (i < 0) {
            result += piece.substring(position);
            break;
        }
        result += piece.substring(position, i);
        // A backslash and the character after it are consumed together. An unknown pair such as \q
        // adds nothing, and a lone backslash at the end is dropped, since position then passes n.
        if (i + 1 < n) {
            const std::string next = piece.charAt(i + 1);
            result += next == "\\" ? "\\" : next == "t" ? "\t" : next == "n" ? "\n" : "";
        }
        position = i + 2;
    }
    return result;
}

// Builds each piece from one or more cuts: an escaped delimiter joins the next cut to the same
// piece, and a piece is unescaped only once it is complete.
std::vector<std::string> referenceSplit(const String& text, const String& delimiter, bool escapes)
{
    std::vector<std::string> pieces;
    // Empty text gives no pieces, not one empty piece.
    if (text.text.empty()) {
        return pieces;
    }
    // Counted by mbLength rather than in bytes, because it is added to positions that indexOf
    // returns.
    const int delimiterLength = mbLength(1, delimiter.text);
    int from = 0;
    std::string piece;
    bool found = true;
    while (found) {
        // An empty delimiter is not searched for, so the whole text becomes the one piece.
        const int i = delimiterLength > 0 ? text.indexOf(delimiter.text, from) : -1;
        found = i >= 0;
        if (!found) {
            piece += text.substring(from);
        } else {
            if (escapes) {
                int backslashes = 0;
                // Stopping at from keeps the count within what is not yet consumed.
                while (i - backslashes - 1 >= from && std::string(text.charAt(i - backslashes - 1)) == "\\") {
                    ++backslashes;
                }
                // An odd run means the last backslash escapes the delimiter. With a comma as
                // delimiter, a\,b,c gives "a,b" and "c"; in a\\,b the run is even, so the comma
                // cuts and the first piece unescapes to a\.
                if (backslashes % 2 == 1) {
                    piece += text.substring(from, i - 1);
                    piece += delimiter.text;
                    from = i + delimiterLength;
                    continue;
                }
            }
            piece += text.substring(from, i);
            from = i + delimiterLength;
        }
        pieces.push_back(escapes ? referenceUnescape(String(piece)) : piece);
        piece.clear();
    }
    return pieces;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    // Ranges from 1 to size - 1, and the size test avoids a remainder by zero. With size 11 and a
    // first byte of 23, cut is 4: the text is the first 3 bytes after the selector and the pattern
    // the 7 that follow, 8 being its limit.
    const size_t cut = 1 + (size > 1 ? data[0] % (size - 1) : 0);
    const std::string whole(reinterpret_cast<const char*>(data) + 1, size - 1);
    const String text(whole.substr(0, cut - 1));
    const String pattern(whole.substr(cut - 1, 8));
    expectedFailuresOnly([&] {
        const int n = text.length();
        // Runs one past both ends of the text. The second argument of substring is an end
        // position, so n - i also asks for ends before the start: with n = 4 and i = 3 the end is
        // 1.
        for (int i = -1; i <= n + 1; ++i) {
            (void)text.charAt(i);
            (void)text.substring(i);
            (void)text.substring(i, n - i);
            (void)text.indexOf(pattern.text, i);
        }
        (void)text.lastIndexOf(pattern.text);
        (void)text.trim();
        (void)text.hashCode();
        (void)split(text, pattern, true, false, true);
        for (bool escapes : {false, true}) {
            Ary<String>* pieces = split(text, pattern, false, false, escapes);
            const std::vector<std::string> expected = referenceSplit(text, pattern, escapes);
            if (static_cast<size_t>(pieces->length) != expected.size()) {
                // A trap rather than an exception, so that a mismatch cannot pass as an expected
                // failure.
                __builtin_trap();
            }
            for (int k = 0; k < pieces->length; ++k) {
                if (pieces->get(k)->text != expected[static_cast<size_t>(k)]) {
                    __builtin_trap();
                }
            }
        }
        (void)replaceAll(text, pattern, String("<>"));
        (void)pad(text, n + 3, '.', true);
        (void)parseInt(pattern, 16);
        for (int encoding = 0; encoding <= 1; ++encoding) {
            (void)mbLength(encoding, text.text);
            // Byte positions from just before the text to its end, including those inside a
            // multibyte character.
            for (int b = -1; b <= static_cast<int>(text.text.size()); ++b) {
                (void)mbCharIndex(encoding, text.text, b);
                (void)mbByteIndex(encoding, text.text, b);
                (void)mbCharAt(encoding, text.text.data(), b, static_cast<int>(text.text.size()));
                (void)mbCharBefore(encoding, text.text.data(), b, static_cast<int>(text.text.size()));
            }
            std::unique_ptr<std::vector<std::string>> chars(mbSplitChars(encoding, text.text));
        }
    });
    endFrame();
    return 0;
}
