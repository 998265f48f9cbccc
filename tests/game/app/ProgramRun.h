#pragma once

// The game's executable run headless on the built bundle, its console kept
// in a folder of the run's own.
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "core/TempDir.h"

// Scripts of taps on the game's 320x480 screen, from its first frame.
namespace programscript {

// "続きから" on slot 0 from the title: the loaded game's room by frame 22.
inline constexpr const char* kLoadSlot0 = "8 tap 260 310\n14 tap 160 260\n20 tap 230 265\n";

// A new game from the title; the room menu's "ｶﾞﾚｰｼﾞ", the empty slot's
// "新車を開発する", "次へ進む" on the body and on the drive page, the group
// picker's "開発スタート", every talk of the way answered by a tap on it;
// then the room's "セーブ" and the saving box's "了解". The room again by
// frame 440.
inline constexpr const char* kFirstCarDeveloped = "8 tap 260 310\n"
                                                  "14 tap 160 260\n"
                                                  "20 tap 160 295\n" // the new-game window's start row
                                                  "22 answer 3\n"
                                                  "100 answer 0\n"
                                                  "106 tap 280 437\n" // the room menu
                                                  "112 tap 40 100\n"  // "ｶﾞﾚｰｼﾞ"
                                                  "122 tap 160 320\n" // "新車を開発する"
                                                  "132 tap 160 200\n"
                                                  "138 tap 160 200\n"
                                                  "144 tap 160 200\n"
                                                  "156 tap 160 326\n" // the body's "次へ進む"
                                                  "162 tap 160 200\n"
                                                  "168 tap 160 200\n"
                                                  "180 tap 160 200\n"
                                                  "192 tap 160 326\n" // the drive's "次へ進む"
                                                  "240 tap 160 200\n"
                                                  "246 tap 160 200\n"
                                                  "258 tap 160 200\n"
                                                  "290 tap 160 200\n"
                                                  "320 tap 160 200\n"
                                                  "350 tap 160 260\n" // "開発スタート"
                                                  "380 tap 160 200\n"
                                                  "390 tap 160 200\n"
                                                  "400 tap 160 200\n"
                                                  "410 tap 160 200\n"
                                                  "420 tap 40 437\n" // "セーブ"
                                                  "426 tap 160 269\n";

// Slot 0 loaded, with a ready car for its first group: the room menu's
// "ﾚｰｽ" and "草レース" open the single races (their first-time talk tapped
// through); "エントリーする", "はい"; the windows answered, the room's
// "セーブ". The room again by frame 400.
inline const std::string kSingleRaceEntered = std::string(kLoadSlot0) +
                                              "22 answer 5\n"
                                              "200 answer 0\n"
                                              "202 tap 280 437\n" // the room menu
                                              "208 tap 40 69\n"   // "ﾚｰｽ"
                                              "214 tap 160 100\n" // "草レース"
                                              "230 tap 160 200\n"
                                              "240 tap 160 200\n"
                                              "256 tap 160 322\n" // "エントリーする"
                                              "264 tap 113 269\n" // "はい"
                                              "270 answer 10\n"
                                              "360 tap 40 437\n"; // "セーブ"

} // namespace programscript

class ProgramRun {
  public:
    static std::string buildDir() {
        const char* dir = std::getenv("PITWALL_BUILD_DIR");
        return dir != nullptr ? dir : ".";
    }
    // Runs the game on the built bundle with the save folder saves and the
    // arguments, its output in out.txt and err.txt of path(); the exit status.
    // On the built bundle, or on the bundle folder given.
    int run(const std::string& saves, const std::string& arguments, const std::string& bundle = "") {
        const std::string command = buildDir() + "/pitwall --headless --bundle " +
                                    (bundle.empty() ? buildDir() + "/bundle" : bundle) + " --save-dir " + saves +
                                    " " + arguments + " > " + dir.path() + "/out.txt 2> " + dir.path() +
                                    "/err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // With PITWALL_KEEP_FRAMES=FOLDER, the options that keep every tenth frame
    // of the run there, named by the prefix; else nothing.
    static std::string keptFrames(const std::string& prefix) {
        const char* keep = std::getenv("PITWALL_KEEP_FRAMES");
        if (keep == nullptr) return "";
        return std::string(" --screenshot ") + keep + "/" + prefix + "%d.png --screenshot-every 10";
    }
    // Writes the input script and names it for --input.
    std::string script(const std::string& lines) {
        std::ofstream(dir.path() + "/input.txt") << lines;
        return "--input " + dir.path() + "/input.txt";
    }
    std::vector<std::string> consoleLines() const {
        std::ifstream in(dir.path() + "/err.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The lines of the error output other than the start-up's own timing and
    // the forms shown.
    std::string consoleErrors() const {
        std::string text;
        for (const std::string& line : consoleLines())
            if (!std::regex_match(line, std::regex("system=[0-9]+|load total=[0-9]+ms|form=[0-9]+")))
                text += line + "\n";
        return text;
    }
    // The form lines, a run of equal lines as one.
    std::vector<std::string> forms() const {
        std::vector<std::string> forms;
        for (const std::string& line : consoleLines())
            if (std::regex_match(line, std::regex("form=[0-9]+")) && (forms.empty() || forms.back() != line))
                forms.push_back(line);
        return forms;
    }
    const std::string& path() const { return dir.path(); }

  private:
    TempDir dir;
};
