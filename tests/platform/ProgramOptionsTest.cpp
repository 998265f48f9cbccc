/*
 * Checks how command line arguments become ProgramOptions: defaults, values in both spellings, the
 * choice of clock, the error texts and the usage text. The tests go through a small parse helper
 * that takes the arguments without the program's name. Two rules on the output matter to callers:
 * a successful parse starts from fresh defaults, and a failed one leaves the options as they were.
 */
#include <gtest/gtest.h>

#include "platform/ProgramOptions.h"

namespace platform {
namespace {

// Taking a vector lets a test write its arguments as a braced list, with {} for none. The views
// point at string literals, which live as long as the program.
bool parse(std::vector<std::string_view> arguments, ProgramOptions& options, std::string& error) {
    return parseProgramOptions(arguments, options, error);
}

TEST(ProgramOptions, DefaultsAreAWindowOnTheWallClock) {
    ProgramOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, options, error)) << error;
    EXPECT_FALSE(options.headless);
    // 0 stands for an option that was not given. An explicit --frames 0 is refused, so the two
    // cannot be mixed up.
    EXPECT_EQ(options.frames, 0);
    EXPECT_EQ(options.language, LanguageSetting::FromLocale);
    EXPECT_FALSE(options.seed);
    EXPECT_EQ(options.startTimeMillis, VirtualClock::kDefaultStartMillis);
    EXPECT_EQ(deviceClassForModel(options.deviceModel), 2);
    EXPECT_FALSE(usesVirtualClock(options));
}

TEST(ProgramOptions, ReadsEveryOption) {
    ProgramOptions o;
    std::string error;
    // A value may follow its option as the next argument or after an equals sign. The -42 shows
    // that a value may begin with one dash, while an argument that begins with two is not taken as
    // a value. --help and --version are plain flags here: the other options are read and stored
    // all the same.
    ASSERT_TRUE(parse({"--bundle",
                       "b",
                       "--save-dir=s",
                       "--lang",
                       "ja",
                       "--seed",
                       "-42",
                       "--headless",
                       "--frames",
                       "200",
                       "--screenshot",
                       "shot-%d.png",
                       "--screenshot-every",
                       "50",
                       "--input",
                       "in.txt",
                       "--real-clock",
                       "--start-time",
                       "1234",
                       "--demo-form",
                       "touch",
                       "--device-model",
                       "iPod1,1",
                       "--help",
                       "--version"},
                      o, error))
        << error;
    EXPECT_EQ(o.bundleDir, "b");
    EXPECT_EQ(o.saveDir, "s");
    EXPECT_EQ(o.language, LanguageSetting::Japanese);
    EXPECT_EQ(o.seed, -42);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 200);
    EXPECT_EQ(o.screenshot, "shot-%d.png");
    EXPECT_EQ(o.screenshotEvery, 50);
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_TRUE(o.realClock);
    EXPECT_EQ(o.startTimeMillis, 1234);
    EXPECT_EQ(o.demoForm, "touch");
    EXPECT_EQ(o.deviceModel, "iPod1,1");
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.version);

    // Reuses the filled options to show that a second parse resets them. Without
    // --screenshot-every the file name needs no %d and may hold a bare %, as in 100%.png.
    ASSERT_TRUE(parse({"--lang=en", "--screenshot", "100%.png"}, o, error))
        << error; // a single shot is a plain name
    EXPECT_EQ(o.language, LanguageSetting::English);
    EXPECT_EQ(o.screenshot, "100%.png");
    EXPECT_FALSE(o.headless); // nothing kept from the last parse
}

TEST(ProgramOptions, VirtualClockForHeadlessAndScriptedRuns) {
    struct Case {
        std::vector<std::string_view> arguments;
        bool virtualClock;
    };
    // Either a headless run or an input script is enough for the virtual clock, and --real-clock
    // overrides both. A frame limit alone leaves the run on the wall clock.
    const Case cases[] = {{{"--headless"}, true},
                          {{"--input", "f"}, true},
                          {{"--headless", "--real-clock"}, false},
                          {{"--input", "f", "--real-clock"}, false},
                          {{"--frames", "3"}, false}};
    for (const Case& c : cases) {
        ProgramOptions o;
        std::string error;
        ASSERT_TRUE(parse(c.arguments, o, error)) << error;
        EXPECT_EQ(usesVirtualClock(o), c.virtualClock) << c.arguments[0];
    }
}

TEST(ProgramOptions, ErrorsNameTheOption) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* error;
    };
    // Numbers must be whole: 12x fails although it starts with digits, and a value too large for
    // 64 bits gets the same message as text does. The first --start-time value is the largest
    // signed 64-bit number, so it can be read as a number and fails on the range. The screenshot
    // cases show that the check for one %d applies as soon as --screenshot-every is given.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option --fullscreen (see --help)"},
        {{"game.dat"}, "unexpected argument 'game.dat' (see --help)"},
        {{"--frames"}, "--frames needs a value"},
        {{"--bundle", "--headless"}, "--bundle needs a value"},
        {{"--bundle="}, "--bundle needs a value that is not empty"},
        {{"--frames", "0"}, "--frames wants a whole number of 1 or more, not '0'"},
        {{"--frames", "12x"}, "--frames wants a whole number of 1 or more, not '12x'"},
        {{"--frames", "99999999999999999999"},
         "--frames wants a whole number of 1 or more, not '99999999999999999999'"},
        {{"--seed", "abc"}, "--seed wants a whole number, not 'abc'"},
        {{"--start-time", "9223372036854775807"},
         "--start-time wants milliseconds from 0 to 253402300799999 (the end of the year 9999), not "
         "'9223372036854775807'"},
        {{"--start-time", "-1"},
         "--start-time wants milliseconds from 0 to 253402300799999 (the end of the year 9999), not '-1'"},
        {{"--lang", "fr"}, "--lang wants ja or en, not 'fr'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--frames", "2", "--frames", "3"}, "--frames is given twice"},
        {{"--screenshot-every", "5"}, "--screenshot-every needs --screenshot FILE with one %d"},
        {{"--screenshot", "a.png", "--screenshot-every", "5"},
         "--screenshot a.png: the screenshot file name must hold one %d (the frame number)"},
        {{"--screenshot", "%d-%s.png", "--screenshot-every", "5"},
         "--screenshot %d-%s.png: the screenshot file name may hold no % besides its one %d"},
    };
    for (const Case& c : cases) {
        ProgramOptions o;
        // A marker that no case sets. If it is still there after the failure, the parser did not
        // overwrite the caller's options with a half-read or default set.
        o.demoForm = "untouched";
        std::string error;
        EXPECT_FALSE(parse(c.arguments, o, error)) << c.arguments[0];
        // The full text is compared, so the value the user typed has to appear in it unchanged.
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(o.demoForm, "untouched");
    }
}

TEST(ProgramOptions, UsageListsEveryOption) {
    // The program's name is passed in; the list below has to grow with each new option, or its
    // missing help text goes unnoticed.
    std::string usage = programUsage("pitwall");
    for (const char* name : {"--help", "--version", "--bundle", "--save-dir", "--lang", "--seed",
                             "--headless", "--frames", "--screenshot", "--screenshot-every", "--input",
                             "--real-clock", "--start-time", "--demo-form", "--device-model"}) {
        EXPECT_NE(usage.find(name), std::string::npos) << name;
    }
    // The space after the name makes sure that something separate can follow it.
    EXPECT_TRUE(programVersion().starts_with("pitwall "));
}

} // namespace
} // namespace platform
