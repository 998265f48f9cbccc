/*
 * Turns the text of an input script into a list of events sorted by frame, and replays that list
 * against a host and a listener. Parsing goes line by line: the comment is cut off, the rest split
 * into words, and a LineParser appends one or two events or writes an error with the line's
 * position. The caller's script is replaced only once the whole text has parsed. The player keeps
 * a reference to the script and an index of the next event, so the script must outlive it and stay
 * unchanged, and play is meant to be called with rising frame numbers.
 */
#include "platform/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Host.h"
#include "platform/Utf8.h"

namespace platform {
namespace {

// The words are views into the line, not copies, so they are valid only as long as its text. A
// carriage return counts as a blank, which lets files with CRLF line ends parse alike.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
            ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

bool parseInteger(std::string_view word, int64_t& value) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up: "12a" stops at the "a" and fails, as does a number too large
    // for 64 bits.
    return ec == std::errc() && end == word.data() + word.size();
}

// The line without its comment: from the first "#" that is not inside a quoted text.
std::string_view withoutComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // Skips the character after a backslash, so that an escaped quote does not end the text
        // and expose a later "#" as a comment.
        if (quoted && line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

bool parseCoordinate(std::string_view word, float& value) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also accepts "inf" and "nan", which are no positions.
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(value);
}

// Parses one line. It holds references to the name and the error string, so it must not outlive
// the call that made it.
class LineParser {
  public:
    LineParser(std::string_view name, int line, std::string& error)
        : name_(name), line_(line), error_(error) {}

    // Returns false in every case, so a caller can report and leave in one statement.
    bool fail(const std::string& message) {
        error_ = std::string(name_) + ":" + std::to_string(line_) + ": " + message;
        return false;
    }

    bool points(const std::vector<std::string_view>& words, size_t from, int action, TouchRecord& record) {
        // The subtraction is unsigned, so callers make sure beforehand that there are at least
        // `from` words.
        size_t count = words.size() - from;
        if (count == 0 || count % 2 != 0) return fail("a touch wants x and y for every point");
        if (count / 2 > TouchRecord::kMaxPoints) return fail("a touch has at most 5 points");
        for (size_t i = from; i < words.size(); i += 2) {
            float x, y;
            if (!parseCoordinate(words[i], x))
                return fail("'" + std::string(words[i]) + "' is not a position");
            if (!parseCoordinate(words[i + 1], y))
                return fail("'" + std::string(words[i + 1]) + "' is not a position");
            record.add(action, x, y);
        }
        return true;
    }

    // A text in double quotes, the whole rest of the line.
    bool quotedText(std::string_view rest, std::string& text) {
        const char* usage = "text wants one text in double quotes";
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
            rest.remove_suffix(1);
        // The size check keeps a lone quote from passing as both the opening and the closing one.
        if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return fail(usage);
        text.clear();
        for (size_t i = 1; i + 1 < rest.size(); ++i) {
            char c = rest[i];
            if (c == '"') return fail(usage);
            if (c == '\\') {
                // The second character must lie before the closing quote. In "a\" the backslash is
                // at index 2 of 4 characters, so the quote after it is the closing one and the
                // line is refused.
                if (i + 2 >= rest.size() || (rest[i + 1] != '"' && rest[i + 1] != '\\'))
                    return fail("in a text a backslash goes before \" or \\ only");
                c = rest[++i];
            }
            text.push_back(c);
        }
        if (text.empty()) return fail("text wants at least one character");
        if (!isUtf8(text)) return fail("the text is not UTF-8");
        return true;
    }

    // Expects at least one word, and the words must be slices of `line`. On success at least one
    // event has been appended, and the first one carries the frame written on the line;
    // parseInputScript relies on both.
    bool parse(std::string_view line, const std::vector<std::string_view>& words,
               std::vector<ScriptEvent>& out) {
        int64_t frame;
        if (!parseInteger(words[0], frame) || frame < 1) {
            return fail("'" + std::string(words[0]) + "' is not a frame number (1 or more)");
        }
        if (words.size() < 2) return fail("a command must follow the frame number");
        std::string_view command = words[1];
        ScriptEvent event;
        event.frame = frame;
        event.line = line_;
        auto arguments = [&](size_t n) {
            // The two extra words are the frame number and the command itself.
            return words.size() == n + 2 ? true
                                         : fail(std::string(command) + " takes " + std::to_string(n) +
                                                (n == 1 ? " argument" : " arguments"));
        };

        if (command == "down" || command == "move" || command == "up" || command == "tap") {
            if (!arguments(2)) return false;
            int action = command == "down" || command == "tap" ? kTouchBegan
                         : command == "move"                   ? kTouchMoved
                                                               : kTouchEnded;
            if (!points(words, 2, action, event.touch)) return false;
            out.push_back(event);
            if (command == "tap") {
                ScriptEvent up = event;
                up.frame = frame + 1;
                // A tap takes exactly two arguments, hence one point, so changing the first action
                // turns the whole record into a release.
                up.touch.actions[0] = kTouchEnded;
                out.push_back(up);
            }
            return true;
        }
        if (command == "cancel") {
            if (!arguments(0)) return false;
            event.touch.add(kTouchCancelled, 0, 0);
            out.push_back(event);
            return true;
        }
        if (command == "touch") {
            if (words.size() < 3) return fail("touch wants a phase: began, moved, ended or cancelled");
            std::string_view phase = words[2];
            int action = phase == "began"       ? kTouchBegan
                         : phase == "moved"     ? kTouchMoved
                         : phase == "ended"     ? kTouchEnded
                         : phase == "cancelled" ? kTouchCancelled
                                                : -1;
            if (action < 0)
                return fail("'" + std::string(phase) +
                            "' is not a touch phase (began, moved, ended, cancelled)");
            if (!points(words, 3, action, event.touch)) return false;
            out.push_back(event);
            return true;
        }
        if (command == "key") {
            if (!arguments(2)) return false;
            std::string_view how = words[2];
            if (how != "down" && how != "up" && how != "press") return fail("key wants down, up or press");
            int code = keyFromName(words[3]);
            if (code == kKeyUnknown) return fail("'" + std::string(words[3]) + "' is not a key name");
            event.type = ScriptEvent::Type::Key;
            // Both "down" and "press" begin with the key pressed; for "press" a copy one frame
            // later releases it. With "42 key press return" that gives a press at 42 and a release
            // at 43.
            event.key = KeyEvent{how != "up", false, code, 0};
            out.push_back(event);
            if (how == "press") {
                ScriptEvent up = event;
                up.frame = frame + 1;
                up.key.pressed = false;
                out.push_back(up);
            }
            return true;
        }
        if (command == "text") {
            // The text is taken from the raw line after the command, because splitting into words
            // would lose the spaces inside the quotes. The offset is the distance between two
            // pointers into the same line.
            const size_t end = static_cast<size_t>(command.data() - line.data()) + command.size();
            if (!quotedText(line.substr(end), event.text)) return false;
            event.type = ScriptEvent::Type::Text;
            out.push_back(event);
            return true;
        }
        if (command == "rotate") {
            if (!arguments(1)) return false;
            int64_t orientation;
            if (!parseInteger(words[2], orientation) || orientation < 0 || orientation > 3) {
                return fail("rotate wants an orientation from 0 to 3");
            }
            event.type = ScriptEvent::Type::Rotate;
            event.orientation = static_cast<int>(orientation);
            out.push_back(event);
            return true;
        }
        if (command == "answer") {
            if (!arguments(1)) return false;
            int64_t every;
            // The upper bound also keeps the value within an int for the cast below.
            if (!parseInteger(words[2], every) || every < 0 || every > 100000) {
                return fail("answer wants a period of 0 to 100000 frames");
            }
            event.type = ScriptEvent::Type::Answer;
            event.answerEvery = static_cast<int>(every);
            out.push_back(event);
            return true;
        }
        if (command == "suspend" || command == "resume") {
            if (!arguments(0)) return false;
            event.type = command == "suspend" ? ScriptEvent::Type::Suspend : ScriptEvent::Type::Resume;
            out.push_back(event);
            return true;
        }
        return fail("unknown command '" + std::string(command) + "'");
    }

  private:
    std::string_view name_;
    int line_;
    std::string& error_;
};

} // namespace

bool parseInputScript(std::string_view text, std::string_view name, InputScript& script, std::string& error) {
    std::vector<ScriptEvent> events;
    int64_t lastFrame = 0;
    int lineNumber = 0;
    size_t at = 0;
    // With "<=" the piece after the last newline is visited too, so a final line without a line
    // end still counts. An empty text gives one blank line and thus an empty script.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        line = withoutComment(line);
        std::vector<std::string_view> words = splitWords(line);
        if (words.empty()) continue;
        LineParser parser(name, lineNumber, error);
        size_t before = events.size();
        if (!parser.parse(line, words, events)) return false;
        // Compares the frame written on the line, not the later half of a tap: after "30 tap 100
        // 100" another line for frame 30 is still in order.
        int64_t frame = events[before].frame;
        if (frame < lastFrame) {
            return parser.fail("frame " + std::to_string(frame) + " comes after frame " +
                               std::to_string(lastFrame));
        }
        lastFrame = frame;
    }
    // "tap" and "key press" put their second half one frame on.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    script.events = std::move(events);
    return true;
}

bool loadInputScript(const std::string& path, InputScript& script, std::string& error) {
    // A folder opens as a stream too, and reads as nothing.
    std::error_code ec;
    // With an error code this check does not throw; a path that does not exist goes on to the open
    // below, which reports it.
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read the input script " + path + ": it is a folder";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the input script " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Only a real read error counts. An empty file makes the insertion set a failure flag on
    // `text`, not the bad flag on `file`, and parses as a script without events.
    if (file.bad()) {
        error = "cannot read the input script " + path;
        return false;
    }
    return parseInputScript(text.str(), path, script, error);
}

bool InputScriptPlayer::touchesBefore(int64_t frame) const {
    // Looks ahead from the next undelivered event without moving next_. The events are sorted, so
    // the scan can stop at the first one past the frame.
    for (size_t i = next_; i < script_.events.size() && script_.events[i].frame <= frame; ++i)
        if (script_.events[i].frame == frame && script_.events[i].type == ScriptEvent::Type::Touch) return true;
    return false;
}

void InputScriptPlayer::play(int64_t frame, Host& host, HostListener& listener) {
    // Also catches up on frames that were skipped: events older than `frame` are delivered now, in
    // order.
    while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
        const ScriptEvent& event = script_.events[next_++];
        switch (event.type) {
        case ScriptEvent::Type::Touch:
            listener.onTouch(event.touch);
            break;
        case ScriptEvent::Type::Key:
            listener.onKey(event.key);
            break;
        case ScriptEvent::Type::Text:
            listener.onText(event.text);
            break;
        case ScriptEvent::Type::Rotate:
            // Rotation and focus pass through the host, which tells its own listener rather than
            // the one given here, and ignores a suspend or resume that changes nothing.
            host.rotateDevice(event.orientation);
            break;
        case ScriptEvent::Type::Suspend:
            host.setActive(false);
            break;
        case ScriptEvent::Type::Resume:
            host.setActive(true);
            break;
        case ScriptEvent::Type::Answer:
            answerEvery_ = event.answerEvery;
            // Counts from the frame in the script, not the one being played, so a late delivery
            // does not shift the rhythm.
            answerFrom_ = event.frame;
            break;
        }
    }
    // Runs after the frame's events, so a new period applies at once: "80 answer 20" answers at
    // 80, 100, 120. The test for a positive period also keeps the remainder from dividing by zero.
    if (answerEvery_ > 0 && (frame - answerFrom_) % answerEvery_ == 0) listener.answer();
}

} // namespace platform
