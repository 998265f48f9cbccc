/*
 * Feeds short input scripts to the parser and checks the events, error messages and callbacks that
 * come out. The parser tests compare a script's event list or its whole error message. The player
 * tests go on from a parsed script: they step an InputScriptPlayer to a frame and read what
 * reached a RecordingListener, whose call list is emptied before the step so that a comparison
 * covers that step alone. Frame numbers start at 1, and a script's lines may repeat a frame but
 * not go back to an earlier one.
 */
#include <gtest/gtest.h>

#include "RecordingListener.h"
#include "platform/Host.h"
#include "platform/InputScript.h"

namespace platform {
namespace {

using Type = ScriptEvent::Type;

// Parses a script that has to be valid. The check is an EXPECT because gtest's ASSERT macros need
// a function that returns void; after a failure the caller still gets the script and its own
// checks go on. The name "test" is what error messages carry in front of the line number.
InputScript parseOk(std::string_view text) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(parseInputScript(text, "test", script, error)) << error;
    return script;
}

TEST(InputScript, ReadsEveryCommand) {
    // The layout varies on purpose: blank and comment lines, a CRLF ending, leading spaces, a tab
    // as separator, a comment behind an event, a key name with a capital letter, and a last line
    // without a newline.
    InputScript script = parseOk("# a comment line\n"
                                 "\n"
                                 "1 down 160 240\r\n"
                                 "  2\tmove 170.5 250   # a comment after the event\n"
                                 "3 up 170.5 250\n"
                                 "3 cancel\n"
                                 "4 touch began 1 2 3 4 5 6 7 8 9 10\n"
                                 "5 tap 20 30\n"
                                 "5 key down left\n"
                                 "6 key press Return\n"
                                 "6 rotate 1\n"
                                 "8 suspend\n"
                                 "9 resume\n"
                                 "9 key up f12");
    const auto& e = script.events;
    // Twelve commands give fourteen events, since tap and key press each turn into a begin and an
    // end one frame later.
    ASSERT_EQ(e.size(), 14u);
    EXPECT_EQ(e[0].frame, 1);
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[0].touch.count, 1);
    EXPECT_EQ(e[0].touch.actions[0], kTouchBegan);
    EXPECT_EQ(e[0].touch.xPositions[0], 160);
    EXPECT_EQ(e[1].touch.actions[0], kTouchMoved);
    // Exact comparison works here because 170.5 has an exact float value.
    EXPECT_EQ(e[1].touch.xPositions[0], 170.5f);
    EXPECT_EQ(e[2].touch.actions[0], kTouchEnded);
    EXPECT_EQ(e[3].touch.actions[0], kTouchCancelled);
    // A cancel takes no position in the script, and its record carries 0.
    EXPECT_EQ(e[3].touch.xPositions[0], 0);
    EXPECT_EQ(e[4].touch.count, 5);
    // Ten numbers make five x and y pairs, the most a touch may have, and the points are indexed 0
    // to 4 in the order written.
    EXPECT_EQ(e[4].touch.indexes[4], 4);
    EXPECT_EQ(e[4].touch.yPositions[4], 10);
    // tap: began at 5, ended at 6; key press: down at 6, up at 7; each after the frame's own lines
    EXPECT_EQ(e[5].frame, 5);
    EXPECT_EQ(e[5].touch.actions[0], kTouchBegan);
    EXPECT_EQ(e[6].type, Type::Key);
    EXPECT_EQ(e[6].key, (KeyEvent{true, false, kKeyLeft, 0}));
    // The tap's release, due in frame 6, stands ahead of the events that frame 6's own lines make:
    // e[7] is the release, e[8] the Return key going down.
    EXPECT_EQ(e[7].frame, 6);
    EXPECT_EQ(e[7].touch.actions[0], kTouchEnded);
    EXPECT_EQ(e[7].touch.xPositions[0], 20);
    EXPECT_EQ(e[8].key, (KeyEvent{true, false, kKeyReturn, 0}));
    EXPECT_EQ(e[9].type, Type::Rotate);
    EXPECT_EQ(e[9].orientation, 1);
    EXPECT_EQ(e[10].frame, 7);
    EXPECT_EQ(e[10].key, (KeyEvent{false, false, kKeyReturn, 0}));
    EXPECT_EQ(e[11].type, Type::Suspend);
    EXPECT_EQ(e[12].type, Type::Resume);
    EXPECT_EQ(e[13].key.code, kKeyF12);
    EXPECT_FALSE(e[13].key.pressed);
    EXPECT_EQ(parseOk("").events.size(), 0u);
    EXPECT_EQ(parseOk("# only a comment\n\n").events.size(), 0u);
}

TEST(InputScript, TextIsTypedAsWrittenBetweenItsQuotes) {
    InputScript script = parseOk("1 text \"チーム 7\"  # a comment\n"
                                 "2 text \"#1 \\\"a\\\" \\\\ b\"\n"
                                 "3\ttext\t\"é\"\r\n");
    const auto& e = script.events;
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].type, Type::Text);
    EXPECT_EQ(e[0].text, "チーム 7");
    EXPECT_EQ(e[1].text, "#1 \"a\" \\ b") << "a # inside the quotes is text";
    EXPECT_EQ(e[2].frame, 3);
    // These are the two UTF-8 bytes of é: the text comes through as bytes, unchanged.
    EXPECT_EQ(e[2].text, "\xC3\xA9");
}

TEST(InputScript, BadLinesAreReportedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 down 1 2\nx down 1 2", "test:2: 'x' is not a frame number (1 or more)"},
        {"0 down 1 2", "test:1: '0' is not a frame number (1 or more)"},
        {"-3 down 1 2", "test:1: '-3' is not a frame number (1 or more)"},
        {"99999999999999999999 down 1 2", "test:1: '99999999999999999999' is not a frame number (1 or more)"},
        {"5", "test:1: a command must follow the frame number"},
        {"5 jump", "test:1: unknown command 'jump'"},
        {"5 down 1", "test:1: down takes 2 arguments"},
        {"5 down 1 2 3", "test:1: down takes 2 arguments"},
        {"5 down a 2", "test:1: 'a' is not a position"},
        {"5 down 1 nan", "test:1: 'nan' is not a position"},
        {"5 down 1 inf", "test:1: 'inf' is not a position"},
        {"5 down 1,5 2", "test:1: '1,5' is not a position"},
        {"5 cancel 1", "test:1: cancel takes 0 arguments"},
        {"5 touch", "test:1: touch wants a phase: began, moved, ended or cancelled"},
        {"5 touch pressed 1 2", "test:1: 'pressed' is not a touch phase (began, moved, ended, cancelled)"},
        {"5 touch began", "test:1: a touch wants x and y for every point"},
        {"5 touch began 1 2 3", "test:1: a touch wants x and y for every point"},
        {"5 touch began 1 1 2 2 3 3 4 4 5 5 6 6", "test:1: a touch has at most 5 points"},
        {"5 key down", "test:1: key takes 2 arguments"},
        {"5 key hold a", "test:1: key wants down, up or press"},
        {"5 key down shiftlock", "test:1: 'shiftlock' is not a key name"},
        {"5 rotate 4", "test:1: rotate wants an orientation from 0 to 3"},
        {"5 rotate", "test:1: rotate takes 1 argument"},
        {"5 suspend now", "test:1: suspend takes 0 arguments"},
        {"5 answer", "test:1: answer takes 1 argument"},
        {"5 answer -1", "test:1: answer wants a period of 0 to 100000 frames"},
        {"5 answer x", "test:1: answer wants a period of 0 to 100000 frames"},
        {"5 text", "test:1: text wants one text in double quotes"},
        {"5 text abc", "test:1: text wants one text in double quotes"},
        {"5 text \"abc", "test:1: text wants one text in double quotes"},
        {"5 text \"a\" \"b\"", "test:1: text wants one text in double quotes"},
        {"5 text \"\"", "test:1: text wants at least one character"},
        {"5 text \"a\\n\"", "test:1: in a text a backslash goes before \" or \\ only"},
        {"5 text \"a\\\"", "test:1: in a text a backslash goes before \" or \\ only"},
        {"5 text \"\xC3\"", "test:1: the text is not UTF-8"},
        {"5 text \"\xED\xA0\x80\"", "test:1: the text is not UTF-8"},
        {"# fine\n9 down 1 2\n\n8 up 1 2", "test:4: frame 8 comes after frame 9"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(parseInputScript(c.text, "test", script, error)) << c.text;
        // The whole message is compared, so a change of wording in the parser has to be made in
        // this table too.
        EXPECT_EQ(error, c.error);
    }
    InputScript script;
    std::string error;
    EXPECT_FALSE(loadInputScript("/no/such/script.txt", script, error));
    EXPECT_EQ(error, "cannot read the input script /no/such/script.txt");
    // Both calls share one error string, and the exact comparison shows that the second message
    // replaces the first instead of being added to it.
    EXPECT_FALSE(loadInputScript("/tmp", script, error));
    EXPECT_EQ(error, "cannot read the input script /tmp: it is a folder");
}

TEST(InputScript, KeyNamesGoBothWays) {
    for (const char* name : {"left", "right",  "up",   "down", "return", "escape",   "backspace",
                             "tab",  "delete", "home", "end",  "pageup", "pagedown", "space",
                             "f1",   "f10",    "f12",  "a",    "z",      "0",        ","}) {
        // The names in this list are the ones keyName gives back. A second spelling such as Enter
        // can only be tested one way, because its code is named return.
        int code = keyFromName(name);
        EXPECT_NE(code, kKeyUnknown) << name;
        EXPECT_EQ(keyName(code), name);
    }
    // Upper case is folded, and a letter key's code is its lower-case character.
    EXPECT_EQ(keyFromName("A"), 'a');
    EXPECT_EQ(keyFromName("Enter"), kKeyReturn);
    // Function keys run from f1 to f12 without leading zeros, so f01 is refused although f1 is a
    // key. A control character is no key name either.
    for (const char* name : {"", "f0", "f13", "f01", "ff", "\x01"})
        EXPECT_EQ(keyFromName(name), kKeyUnknown) << name;
}

TEST(InputScript, PlayerDeliversEachFramesEventsOnce) {
    std::string error;
    auto host = createHeadlessHost({}, error);
    ASSERT_NE(host, nullptr) << error;
    testing::RecordingListener listener;
    host->setListener(&listener);
    host->setActive(true);
    // Drops whatever the set-up calls above may have reported.
    listener.calls.clear();
    InputScript script = parseOk("2 tap 10 10\n"
                                 "3 text \"名前\"\n"
                                 "4 key press a\n"
                                 "4 rotate 1\n"
                                 "6 suspend\n"
                                 "6 resume\n");
    InputScriptPlayer player(script);
    // Plays up to a frame and returns only the calls made by that step.
    auto playTo = [&](int64_t frame) {
        listener.calls.clear();
        player.play(frame, *host, listener);
        return listener.calls;
    };
    EXPECT_EQ(playTo(1), (std::vector<std::string>{}));
    EXPECT_EQ(playTo(2), (std::vector<std::string>{"touch 0 x1"}));
    // Playing the same frame again delivers nothing, because its events are used up.
    EXPECT_EQ(playTo(2), (std::vector<std::string>{}));
    // Frame 3 was skipped, so this step catches up: first the tap's end and the text, both due in
    // frame 3, then frame 4. The rotation asks the listener first, and the size changes between
    // will and did.
    EXPECT_EQ(playTo(4), (std::vector<std::string>{"touch 1 x1", "text 名前", "key down a", "should 1",
                                                   "will 1", "resize 480x320", "did 1"}));
    EXPECT_EQ(host->width(), 480);
    // The release of key a, due in frame 5, and the two lines of frame 6 are still to come.
    EXPECT_FALSE(player.finished());
    EXPECT_EQ(playTo(10), (std::vector<std::string>{"key up a", "resign", "active"}));
    EXPECT_TRUE(player.finished());
}

TEST(InputScript, AnsweringAsksTheApplicationEveryPeriodUntilStopped) {
    std::string error;
    auto host = createHeadlessHost({}, error);
    ASSERT_NE(host, nullptr) << error;
    testing::RecordingListener listener;
    // The number is the period in frames, counted from the line's own frame, and 0 turns the
    // asking off.
    InputScript script = parseOk("3 answer 4\n"
                                 "15 answer 0\n");
    InputScriptPlayer player(script);
    int asked = 0;
    for (int64_t frame = 1; frame <= 24; ++frame) {
        // Waiting for an answer from frame 5 to frame 12 only.
        listener.waitsForAnswer = frame >= 5 && frame <= 12;
        // Set before play, since the listener notes this frame when it accepts an answer.
        listener.frame = frame;
        listener.calls.clear();
        player.play(frame, *host, listener);
        asked += static_cast<int>(listener.calls.size());
        EXPECT_TRUE(listener.touches.empty()) << "the answer is the application's own key, not a touch";
    }
    // Due at 3, 7, 11 (15 stops it); answered while the application waited.
    EXPECT_EQ(asked, 3);
    // Frame 3 was asked too but declined. That brings no early retry: the next question comes at
    // 7, not at 5 when the waiting starts.
    EXPECT_EQ(listener.answered, (std::vector<int64_t>{7, 11}));
}

} // namespace
} // namespace platform
