// String and character operations over arbitrary bytes: the first byte cuts
// the input into a text and a pattern.
#include "FuzzCommon.h"

#include "core/Multibyte.h"
#include "core/StringUtils.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const size_t cut = 1 + (size > 1 ? data[0] % (size - 1) : 0);
    const std::string whole(reinterpret_cast<const char*>(data) + 1, size - 1);
    const String text(whole.substr(0, cut - 1));
    const String pattern(whole.substr(cut - 1, 8));
    expectedFailuresOnly([&] {
        const int n = text.length();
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
        (void)replaceAll(text, pattern, String("<>"));
        (void)pad(text, n + 3, '.', true);
        (void)parseInt(pattern, 16);
        for (int encoding = 0; encoding <= 1; ++encoding) {
            (void)mbLength(encoding, text.text);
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
