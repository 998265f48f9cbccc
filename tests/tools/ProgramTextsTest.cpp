// The scan of the program's code for its texts: what counts as a text and how
// comments mark the ones the player never sees.
#include "tools/bundle/ProgramTexts.h"

#include <gtest/gtest.h>

namespace {

// "LINE:TEXT" of every text the scan finds, "!" before a marked one.
std::vector<std::string> found(const std::string& code) {
    std::vector<std::string> out;
    for (const ProgramText& t : scanProgramSource("a.cpp", code))
        out.push_back((t.untranslated ? "!" : "") + std::to_string(t.line) + ":" + t.text);
    return out;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(ProgramTexts, LiteralsAreReadAsTheCompilerReadsThem) {
    struct Case {
        const char* code;
        Texts texts;
    };
    const Case cases[] = {
        {"f(\"戻る\"); // \"not a text\"\n/* \"nor\n this\" */ g(\"b\");", {"1:戻る", "3:b"}},
        {"x = \"first \"\n    \"second\";", {"1:first second"}},
        {"a(\"\\\"q\\\"\\n\\t\\\\\"); b(\"\\x41\\101\\u3042\");", {"1:\"q\"\n\t\\", "1:AAあ"}},
        {"s = R\"x(raw \"text\"\nnext)x\"; t = u8\"u\";", {"1:raw \"text\"\nnext", "2:u"}},
        {"c = '\"'; d = '\\''; n = 1'000; e = \"ok\";", {"1:ok"}},
        {"#include \"engine/X.h\"\n#define A \\\n  \"macro\"\nk = \"k\";", {"4:k"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(found(c.code), c.texts) << c.code;
    }
}

TEST(ProgramTexts, AnUntranslatedCommentMarksItsLineOrTheNextStatement) {
    EXPECT_EQ(found("log(\"a\"); // untranslated: a console line\nshow(\"b\");"), (Texts{"!1:a", "2:b"}));
    EXPECT_EQ(found("// untranslated: the list\nconst char* t[] = {\n  \"x\",\n  \"y\"};\nshow(\"z\");"),
              (Texts{"!3:x", "!4:y", "5:z"}));
    EXPECT_EQ(found("void f() {\n  // untranslated\n  throw \"e\";\n  show(\"s\");\n}"),
              (Texts{"!3:e", "4:s"}));
    EXPECT_EQ(found("/* untranslated */ void g() { h(\"i\"); }\nshow(\"j\");"), (Texts{"!1:i", "2:j"}));
    EXPECT_EQ(found("show(\"a\"); // a note\n"), (Texts{"1:a"}));
    // Wrapped by the formatter, the comment ends the statement's last line.
    EXPECT_EQ(found("show(\"a\");\nlog(\"b\" + x +\n    \"c\"); // untranslated\nshow(\"d\");"),
              (Texts{"1:a", "!2:b", "!3:c", "4:d"}));
    EXPECT_EQ(found("if (n == \"k\") { // untranslated: compared\n  show(\"v\");\n}"),
              (Texts{"!1:k", "2:v"}));
}
