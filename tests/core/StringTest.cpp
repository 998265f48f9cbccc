/*
 * Pins down how String builds, compares, searches and cuts text: positions and lengths count UTF-8
 * characters, while hashes add up bytes. Each test builds its own strings and compares the
 * returned const char* by content, except where the pointer itself or the reuse of a result buffer
 * is what is tested.
 */
#include "TestSupport.h"
#include "Probe.h"

#include "core/ByteArray.h"
#include "core/String.h"

#include <gtest/gtest.h>

namespace {

const std::string kKana = byteText({0xE3, 0x81, 0x82}); // あ
const std::string kDay = byteText({0xE6, 0x97, 0xA5});  // 日

} // namespace

TEST(String, Constructors)
{
    // The byte forms, ByteArray and vector, drop each '\r', while the C string form below keeps
    // it. The String does not take the array over, so the test deletes it.
    auto* array = new ByteArray(std::vector<char>{'a', '\r', '\n', 'b', '\r'});
    EXPECT_EQ(String(array).text, "a\nb");
    delete array;
    EXPECT_EQ(String(std::vector<char>{'\r', 'x'}).text, "x");
    EXPECT_EQ(String("a\r\nb").text, "a\r\nb");
    EXPECT_EQ(String(static_cast<const ByteArray*>(nullptr)).text, "");
    // A null array pointer gives empty text, but an array of length 2 without data throws, and
    // what it throws is a std::string.
    ByteArray none(nullptr, 2);
    try {
        String s(&none);
        FAIL() << "no exception";
    } catch (const std::string& e) {
        EXPECT_EQ(e, "NullPointerException");
    }
}

TEST(String, AssignmentKeepsTheOwnerList)
{
    Holder h;
    String target("old");
    target.addOwner(&h);
    String source("new");
    target = source;
    EXPECT_EQ(target.text, "new");
    EXPECT_EQ(target.getOwner(), &h);
}

TEST(String, HashEqualsAndCompare)
{
    EXPECT_EQ(String().hashCode(), 0);
    // The hash adds the bytes as signed chars: 97 + 98 + 99 = 294 here, and 0xE6, 0x97, 0xA5 give
    // -26 - 105 - 91 = -222 below.
    EXPECT_EQ(String("abc").hashCode(), 294);
    EXPECT_EQ(String(kDay).hashCode(), -222);
    // 17000000 * 127 = 2159000000 is above the int maximum 2147483647, so the sum has to wrap
    // below zero.
    String wrap(std::string(17000000, '\x7F'));
    EXPECT_LT(wrap.hashCode(), 0);

    String ab("ab");
    EXPECT_TRUE(ab.equals("ab"));
    EXPECT_FALSE(ab.equals("abc"));
    EXPECT_FALSE(ab.equals("a"));
    EXPECT_TRUE(ab == "ab");
    EXPECT_TRUE(ab != "a");
    EXPECT_EQ(ab.compareTo(String("ab")), 0);
    // The result tells only equal from different: it is -1 in both directions, so it cannot serve
    // as a sort order.
    EXPECT_EQ(ab.compareTo(String("b")), -1);
    EXPECT_EQ(String("b").compareTo(ab), -1);
}

TEST(String, Searches)
{
    const String dots("a.b.c");
    struct Case {
        const char* pattern;
        int from;
        int expected;
    };
    for (const Case& c : std::vector<Case> {{".", 0, 1}, {".", 2, 3}, {".", 5, -1}, {".", -1, -1}, {"", 0, -1}}) {
        EXPECT_EQ(dots.indexOf(c.pattern, c.from), c.expected) << c.pattern << " from " << c.from;
    }
    EXPECT_EQ(dots.lastIndexOf("."), 3);
    EXPECT_EQ(dots.lastIndexOf("a"), 0);
    EXPECT_EQ(String().indexOf("a"), -1);
    EXPECT_EQ(String().lastIndexOf("a"), -1);

    // A match may run into the end of the text.
    const String abc("abc");
    EXPECT_EQ(abc.indexOf("cd"), 2);
    EXPECT_EQ(abc.indexOf("bcd"), 1);
    EXPECT_EQ(abc.lastIndexOf("cd"), 2);

    // The second character starts at byte 3, but both searches must answer 1, its character index.
    const String two(kKana + kDay);
    EXPECT_EQ(two.indexOf(kDay.c_str()), 1);
    EXPECT_EQ(two.lastIndexOf(kDay), 1);
    EXPECT_EQ(String("x" + kKana + "yx").lastIndexOf("x"), 3);

    const String repeated("abab");
    EXPECT_TRUE(repeated.startsWith("ab"));
    EXPECT_FALSE(repeated.startsWith("ab", 2)); // the first occurrence is at 0
    EXPECT_TRUE(repeated.startsWith("ba", 1));
}

TEST(String, CuttingOperations)
{
    const String s("a" + kKana + "b");
    EXPECT_EQ(s.length(), 3);
    EXPECT_STREQ(s.substring(2, 1), "");
    EXPECT_STREQ(s.substring(1, 1), "");
    EXPECT_EQ(std::string(s.substring(0, 3)), s.text);
    // An end past the last character gives empty text instead of being cut down to 3. The
    // one-argument form below returns a pointer into text itself when it starts at 0, so no copy
    // is made.
    EXPECT_STREQ(s.substring(0, 4), "");
    EXPECT_EQ(std::string(s.substring(1, 2)), kKana);
    EXPECT_STREQ(s.substring(3), "");
    EXPECT_EQ(s.substring(0), s.text.c_str());
    EXPECT_STREQ(s.substring(2), "b");
    EXPECT_EQ(std::string(s.charAt(1)), kKana);
    EXPECT_STREQ(s.charAt(3), "");
    EXPECT_STREQ(s.substring(-2, 1), "");

    const String empty;
    EXPECT_EQ(empty.length(), 0);
    EXPECT_STREQ(empty.charAt(0), "");
    EXPECT_STREQ(empty.trim(), "");
    EXPECT_TRUE(empty.getBytes().empty());
}

TEST(String, SharedResultBuffers)
{
    const String s("xyz");
    // The result stays valid only until the next two-argument substring, which rewrites the same
    // buffer: first reads "x", then "y" without being assigned again.
    const char* first = s.substring(0, 1);
    s.substring(1); // other operations do not disturb the result
    s.charAt(2);
    EXPECT_STREQ(first, "x");
    s.substring(1, 2);
    EXPECT_STREQ(first, "y");
}

TEST(String, Trim)
{
    EXPECT_STREQ(String("\t ab\r\n").trim(), "ab");
    EXPECT_STREQ(String(" a ").trim(), "a");
    EXPECT_STREQ(String(" \t ").trim(), "");
    // Vertical tab and form feed are not trimmed. The literal is split because 'a' would otherwise
    // be read as another hex digit.
    EXPECT_STREQ(String("\x0b" "a\x0c").trim(), "\x0b" "a\x0c");
}

TEST(String, CutCharactersNeverReadPastTheText)
{
    // A text that ends inside a three-byte character.
    const String cut("a" + kKana.substr(0, 2));
    EXPECT_EQ(cut.length(), 2);
    EXPECT_EQ(std::string(cut.charAt(1)), kKana.substr(0, 2));
    EXPECT_EQ(std::string(cut.substring(1)), kKana.substr(0, 2));
    EXPECT_EQ(std::string(cut.substring(0, 2)), cut.text);
    EXPECT_EQ(cut.indexOf("a"), 0);
    const String lone(byteText({0xE3}));
    EXPECT_EQ(lone.length(), 1);
    EXPECT_EQ(std::string(lone.charAt(0)), byteText({0xE3}));
    EXPECT_EQ(String(byteText({0x81, 0x82})).lastIndexOf(byteText({0x82})), -1);
}

TEST(String, AppendAndGetBytes)
{
    String s("ab");
    s.append("cd");
    EXPECT_EQ(s.text, "abcd");
    EXPECT_EQ(s.getBytes(), std::vector<char>({'a', 'b', 'c', 'd'}));
}
