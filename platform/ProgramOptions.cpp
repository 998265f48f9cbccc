/*
 * Turns the command line into a ProgramOptions and supplies the help and version texts. The parser
 * looks each argument up in kOptions, whose Kind decides whether a value is needed and how it is
 * checked, and store then puts the checked value into its field. Rules that join two options are
 * tested after the last argument, because options may come in any order. Work is done on a local
 * result, so the caller's options change only when the whole line is valid.
 */
#include "platform/ProgramOptions.h"

#include <charconv>
#include <set>

#include "platform/Screenshots.h"

#ifndef PITWALL_VERSION
// Used when the build defines no version of its own; the value must be a string literal, as
// programVersion appends it to a string.
#define PITWALL_VERSION "0"
#endif

namespace platform {
namespace {

// Accepts the text only if the number fills all of it. "12x" fails because reading stops at the x,
// "+5" because from_chars takes no plus sign, and a number beyond 64 bits through `ec`. "-5" is
// accepted, so callers check the range themselves.
bool parseInteger(std::string_view text, int64_t& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// The virtual clock's latest start: 9999-12-31 23:59:59.999 UTC, far from where
// its frames' milliseconds would overflow.
constexpr int64_t kLastStartMillis = 253402300799999;

// Flag takes no value; the others need one that is not empty. Count must be 1 or more, Integer may
// be negative, and Language is ja or en.
enum class Kind { Flag, Text, Count, Integer, Language };

struct OptionInfo {
    std::string_view name;
    Kind kind;
};

// An option added here also needs a branch in store, which silently ignores a name it does not
// know, and a line in programUsage, whose text is not built from this table.
constexpr OptionInfo kOptions[] = {
    {"--help", Kind::Flag},          {"--version", Kind::Flag},
    {"--bundle", Kind::Text},        {"--save-dir", Kind::Text},
    {"--lang", Kind::Language},      {"--seed", Kind::Integer},
    {"--headless", Kind::Flag},      {"--frames", Kind::Count},
    {"--screenshot", Kind::Text},    {"--screenshot-every", Kind::Count},
    {"--input", Kind::Text},         {"--real-clock", Kind::Flag},
    {"--start-time", Kind::Integer}, {"--demo-form", Kind::Text},
    {"--device-model", Kind::Text},  {"--trace-room", Kind::Flag},
};

// Expects input the parser has already checked: `number` has meaning only for Count and Integer
// options, and any language other than "ja" is taken as English.
void store(std::string_view name, std::string_view value, int64_t number, ProgramOptions& o) {
    if (name == "--help")
        o.help = true;
    else if (name == "--version")
        o.version = true;
    else if (name == "--bundle")
        o.bundleDir = value;
    else if (name == "--save-dir")
        o.saveDir = value;
    else if (name == "--lang")
        o.language = value == "ja" ? LanguageSetting::Japanese : LanguageSetting::English;
    else if (name == "--seed")
        o.seed = number;
    else if (name == "--headless")
        o.headless = true;
    else if (name == "--frames")
        o.frames = number;
    else if (name == "--screenshot")
        o.screenshot = value;
    else if (name == "--screenshot-every")
        o.screenshotEvery = number;
    else if (name == "--input")
        o.inputFile = value;
    else if (name == "--real-clock")
        o.realClock = true;
    else if (name == "--start-time")
        o.startTimeMillis = number;
    else if (name == "--demo-form")
        o.demoForm = value;
    else if (name == "--device-model")
        o.deviceModel = value;
    else if (name == "--trace-room")
        o.traceRoom = true;
}

} // namespace

bool parseProgramOptions(const std::vector<std::string_view>& arguments, ProgramOptions& options,
                         std::string& error) {
    ProgramOptions result;
    std::set<std::string_view> seen;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        std::string_view name = argument;
        std::optional<std::string_view> inlineValue;
        // Splits at the first '=', so "--bundle=a=b" gives the value "a=b". An argument without
        // leading dashes stays whole and is reported as unexpected.
        if (size_t eq = argument.find('='); argument.starts_with("--") && eq != std::string_view::npos) {
            name = argument.substr(0, eq);
            inlineValue = argument.substr(eq + 1);
        }
        const OptionInfo* info = nullptr;
        for (const OptionInfo& candidate : kOptions) {
            if (candidate.name == name) info = &candidate;
        }
        if (info == nullptr) {
            error = argument.starts_with("-")
                        ? "unknown option " + std::string(name) + " (see --help)"
                        : "unexpected argument '" + std::string(argument) + "' (see --help)";
            return false;
        }
        // Both spellings share the table's name, so "--seed=1 --seed 2" is refused as well.
        if (!seen.insert(info->name).second) {
            error = std::string(name) + " is given twice";
            return false;
        }
        std::string_view value;
        if (info->kind == Kind::Flag) {
            // The optional tells "no value" from an empty one, so even "--headless=" is an error.
            if (inlineValue) {
                error = std::string(name) + " takes no value";
                return false;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
            // Advancing i keeps the value from being parsed as an argument itself. "--seed -5"
            // works, since only a leading "--" marks the next option; a value that begins with
            // "--" has to be given after '='.
            value = arguments[++i];
        } else {
            error = std::string(name) + " needs a value";
            return false;
        }
        // Catches "--bundle=" as well as an empty string passed as the next argument.
        if (info->kind != Kind::Flag && value.empty()) {
            error = std::string(name) + " needs a value that is not empty";
            return false;
        }
        int64_t number = 0;
        switch (info->kind) {
        case Kind::Count:
            if (!parseInteger(value, number) || number < 1) {
                error = std::string(name) + " wants a whole number of 1 or more, not '" + std::string(value) +
                        "'";
                return false;
            }
            break;
        case Kind::Integer:
            if (!parseInteger(value, number)) {
                error = std::string(name) + " wants a whole number, not '" + std::string(value) + "'";
                return false;
            }
            break;
        case Kind::Language:
            if (value != "ja" && value != "en") {
                error = "--lang wants ja or en, not '" + std::string(value) + "'";
                return false;
            }
            break;
        default:
            break;
        }
        // Tested by name, because --seed has the same kind but may take any 64-bit number,
        // negative ones included.
        if (info->name == "--start-time" && (number < 0 || number > kLastStartMillis)) {
            error = "--start-time wants milliseconds from 0 to " + std::to_string(kLastStartMillis) +
                    " (the end of the year 9999), not '" + std::string(value) + "'";
            return false;
        }
        store(info->name, value, number, result);
    }
    // Count refuses values below 1, so 0 here means that --screenshot-every was not given; a lone
    // --screenshot name is not checked for a pattern.
    if (result.screenshotEvery > 0) {
        if (result.screenshot.empty()) {
            error = "--screenshot-every needs --screenshot FILE with one %d";
            return false;
        }
        std::string why;
        if (!isScreenshotPattern(result.screenshot, why)) {
            error = "--screenshot " + result.screenshot + ": " + why;
            return false;
        }
    }
    // Reached only when every argument passed; --help does not cut the parsing short, so "--help
    // --bogus" still fails.
    options = std::move(result);
    return true;
}

// Skips argv[0], the program's name. The views point into argv, but the text options are stored as
// strings of their own.
bool parseProgramOptions(int argc, const char* const* argv, ProgramOptions& options, std::string& error) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parseProgramOptions(arguments, options, error);
}

std::string programUsage(std::string_view programName) {
    std::string usage = "Usage: " + std::string(programName) + " [options]\n";
    usage += "Runs the game in a window, or headless without a display.\n"
             "\n"
             "  --help                  show this text and stop\n"
             "  --version               show the version and stop\n"
             "  --bundle DIR            read the game's resources from DIR\n"
             "  --save-dir DIR          keep the save records in DIR\n"
             "  --lang ja|en            show the game in Japanese or English (default: from the locale)\n"
             "  --seed N                seed of the random numbers\n"
             "  --headless              run without a window (EGL, no display needed)\n"
             "  --frames N              stop after N frames\n"
             "  --screenshot FILE       save the last frame as a PNG file\n"
             "  --screenshot-every N    save every Nth frame; FILE then holds one %d for the frame number\n"
             "  --input FILE            replay the touches and keys of an input script\n"
             "  --real-clock            keep the wall clock in headless and scripted runs\n"
             "  --start-time MS         start of the virtual clock, in milliseconds since 1970\n"
             "  --demo-form NAME        start with a test form in place of the boot screen\n"
             "  --device-model NAME     the device model the game adapts to\n"
             "  --trace-room            in a headless run, write the date, money and ledgers after each room "
             "step\n"
             "\n"
             "In the window F9 turns the device between portrait and landscape.\n";
    return usage;
}

std::string programVersion() {
    return std::string("pitwall ") + PITWALL_VERSION;
}

// "--input FILE" alone gives true, even in a window; adding --real-clock makes it false.
bool usesVirtualClock(const ProgramOptions& options) {
    return !options.realClock && (options.headless || !options.inputFile.empty());
}

} // namespace platform
