/*
 * Checks the text helpers that split, join in values, pad and parse, mostly through tables of
 * inputs and expected results. Results that come as Ary<String> are turned into plain string
 * vectors by pieces, so that a whole split is compared in one step. The arrays from split belong
 * to staticObjects, so no test deletes them, and the fixture clears the statics after each test.
 */
#include "core/ByteArrayInputStream.h"
#include "core/GlobalObjects.h"
#include "core/StringUtils.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> pieces(Ary<String>* a)
{
    std::vector<std::string> out;
    for (int i = 0; i < a->length; ++i) {
        out.push_back(a->get(i)->text);
    }
    return out;
}

using Pieces = std::vector<std::string>;

class StringUtils : public ::testing::Test {
protected:
    // Runs after each test, so arrays and strings returned by the helpers must be read before the
    // test body ends.
    void TearDown() override { clearStatics(); }
};

} // namespace

TEST_F(StringUtils, Split)
{
    struct Case {
        const char* text;
        const char* delimiter;
        bool trim;
        bool skipEmpty;
        bool escapes;
        Pieces expected;
    };
    const std::vector<Case> cases = {
        {"a,b,,c", ",", false, false, false, {"a", "b", "", "c"}},
        {"a,b,,c", ",", false, true, false, {"a", "b", "c"}},
        {"a,b,", ",", false, false, false, {"a", "b", ""}},
        {",a", ",", false, false, false, {"", "a"}},
        {"", ",", false, false, false, {}},
        {" a , b ", ",", true, false, false, {"a", "b"}},
        {"abc", ",", false, false, false, {"abc"}},
        {"a,b", "", false, false, false, {"a,b"}},
        {"a::b::c", "::", false, false, false, {"a", "b", "c"}},
        {"a\\,b,c", ",", false, false, true, {"a,b", "c"}},
        {"a\\\\,b,c", ",", false, false, true, {"a\\", "b", "c"}},
        {"x\\ty\\nz\\q\\", ",", false, false, true, {"x\ty\nz"}},
    };
    for (const Case& c : cases) {
        Ary<String>* result = split(c.text, c.delimiter, c.trim, c.skipEmpty, c.escapes);
        EXPECT_EQ(pieces(result), c.expected) << c.text;
        EXPECT_EQ(result->getOwner(), &staticObjects);
    }
}

// A one-byte delimiter takes a walk of its own; it cuts as the character walk does, also
// texts with cut or broken characters and zero bytes. The character walk is the one that
// splits with escapes, which change nothing in a text without a backslash.
TEST_F(StringUtils, SplitAtOneByteCutsAsTheCharacterWalk)
{
    const char alphabet[] = { 'a', ' ', '\t', ',', '\r', '\0', '\xE3', '\x81', '\x82', '\xC3', '\xA9', '\xFF' };
    // Every other round mostly plain letters: long runs of single-byte characters.
    const char plain[] = { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', ' ', '\t', ',', '\xE3', '\x81', '\xC3', '\0' };
    // The fixed seed makes each run test the same texts, so a failing round can be repeated.
    unsigned state = 11;
    for (int round = 0; round < 800; ++round) {
        std::string text;
        const int length = round % 97;
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            const unsigned pick = state >> 16;
            // In odd rounds seven picks of eight take one of the nine letters at the front of
            // plain, and the rest take one of the seven entries behind them. A pick of 24 is
            // divisible by 8, and 9 + 24 / 8 % 7 = 12 selects '\xE3'.
            text.push_back(round % 2 == 0 ? alphabet[pick % sizeof alphabet]
                                          : pick % 8 != 0 ? plain[pick % 9] : plain[9 + pick / 8 % 7]);
        }
        for (const char* delimiter : { "\t", "," }) {
            for (int flags = 0; flags < 4; ++flags) {
                const bool trim = (flags & 1) != 0, skipEmpty = (flags & 2) != 0;
                EXPECT_EQ(pieces(split(String(text), delimiter, trim, skipEmpty, false)),
                    pieces(split(String(text), delimiter, trim, skipEmpty, true)))
                    << round << " " << delimiter << " " << flags;
            }
        }
    }
}

TEST_F(StringUtils, ReadLines)
{
    const std::vector<char> text = {'o', 'n', 'e', '\r', '\n', 't', 'w', 'o', '\r', '\n'};
    ByteArrayInputStream in(text);
    // The break at the end leaves an empty last line unless empty lines are skipped. The same
    // stream is read again below and gives its full text, so readLines does not use it up.
    EXPECT_EQ(pieces(readLines(&in, false)), Pieces({"one", "two", ""}));
    EXPECT_EQ(pieces(readLines(&in, true)), Pieces({"one", "two"}));
    const std::vector<char> last = {'a', '\n', 'b'};
    ByteArrayInputStream tail(last);
    EXPECT_EQ(pieces(readLines(&tail, false)), Pieces({"a", "b"}));
    InputStream nothing;
    EXPECT_EQ(readLines(&nothing, false)->length, 0);
}

TEST_F(StringUtils, ReplaceAll)
{
    struct Case {
        const char* text;
        const char* target;
        const char* replacement;
        const char* expected;
    };
    // Inserted text is not searched again, or "a" to "aa" would never end. An empty target leaves
    // the text as it is.
    for (const Case& c : std::vector<Case> {
             {"aba", "a", "aa", "aabaa"},
             {"abc", "", "x", "abc"},
             {"abc", "z", "x", "abc"},
             {"x.gif.gif", ".gif", ".png", "x.png.png"},
             {"日本日", "日", "月", "月本月"},
         }) {
        EXPECT_STREQ(replaceAll(c.text, c.target, c.replacement), c.expected) << c.text;
    }
}

TEST_F(StringUtils, FillPlaceholders)
{
    EXPECT_STREQ(fillPlaceholders("<0> and <1>", "x\ty"), "x and y");
    EXPECT_STREQ(fillPlaceholders("<0>!", " x \tspare"), "x!");
    EXPECT_STREQ(fillPlaceholders("<0> <1>", "x"), "x <1>");
    EXPECT_STREQ(fillPlaceholders("<0>", "<1>\ty"), "y"); // replaced in order 0, 1, ...
    // Plural choices by the value they name; a value not given keeps its own.
    EXPECT_STREQ(fillPlaceholders("<0> <0:race|races> <1> <1:win|wins>", "1\t3"), "1 race 3 wins");
    EXPECT_STREQ(fillPlaceholders("<0> <0:race|races>", "0"), "0 races");
    EXPECT_STREQ(fillPlaceholders("<0> <0:race|races> <1:x|y>", "11"), "11 races <1:x|y>");
    EXPECT_STREQ(fillPlaceholders("<0:a|b", "1"), "<0:a|b"); // no closing bracket: text
    // The value looks like a choice itself but is put in unread. As it is not "1", the real choice
    // <0:|s> gives "s".
    EXPECT_STREQ(fillPlaceholders("<0> <0:|s>", "<0:one|two>"), "<0:one|two> s") << "values are not read";
}

TEST_F(StringUtils, Pad)
{
    EXPECT_STREQ(pad("12", 5, '0', false), "00012");
    EXPECT_STREQ(pad("12", 5, '0', true), "12000");
    // The width counts bytes, not characters: the two characters take 6 bytes, so 8 - 6 = 2 fill
    // characters are added.
    EXPECT_STREQ(pad("日本", 8, '*', false), "**日本");
    EXPECT_STREQ(pad("12", 0, '0', false), "12");
    EXPECT_STREQ(pad("12", -3, '0', false), "12");
    EXPECT_STREQ(padLeft("ab", 4), "  ab");
}

TEST_F(StringUtils, ParseIntHexadecimal)
{
    struct Case {
        const char* text;
        int value;
    };
    // Values keep their low 32 bits, read as a signed int: FFFFFFFF is -1, and the ninth digit of
    // 1FFFFFFFF is shifted out. Empty text counts as 0 and does not throw.
    for (const Case& c : std::vector<Case> {
             {"ff", 255}, {"FF", 255}, {"fF", 255}, {"1f", 31}, {"A0", 160}, {"00", 0}, {"", 0},
             {"FFFFFFFF", -1}, {"1FFFFFFFF", -1}, {"7fffffff", 2147483647}}) {
        EXPECT_EQ(parseInt(c.text, 16), c.value) << c.text;
    }
    // Signs, prefixes and spaces are refused. The 'G' stands ahead of eight valid digits, so a bad
    // digit fails even where its bits would be shifted out.
    for (const char* bad : {"-1", "0x1", "#ff", "f f", "日", "G12345678"}) {
        try {
            parseInt(bad, 16);
            ADD_FAILURE() << bad;
        } catch (const std::string& e) {
            EXPECT_EQ(e, "IllegalArgumentException");
        }
    }
    EXPECT_EQ(parseInt("12", 10), 0);
    EXPECT_EQ(parseInt("zz", 8), 0);
}

TEST_F(StringUtils, HexDigitValue)
{
    EXPECT_EQ(hexDigitValue('0'), 0);
    EXPECT_EQ(hexDigitValue('9'), 9);
    EXPECT_EQ(hexDigitValue('A'), 10);
    EXPECT_EQ(hexDigitValue('a'), 10);
    EXPECT_EQ(hexDigitValue('F'), 15);
    EXPECT_EQ(hexDigitValue('f'), 15);
    for (int bad : {int('G'), int('g'), int(' '), 128, 255}) {
        EXPECT_THROW(hexDigitValue(static_cast<unsigned char>(bad)), std::string) << bad;
    }
}

TEST_F(StringUtils, CharToString)
{
    EXPECT_EQ(charToString('x'), "x");
    // The expected string is built by count, since the literal "\0" would give an empty
    // std::string.
    EXPECT_EQ(charToString('\0'), std::string(1, '\0'));
}
