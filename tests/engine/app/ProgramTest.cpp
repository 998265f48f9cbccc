/*
 * These tests run the built program as a separate process and judge it by its exit status, its two
 * output streams and the screenshot it saves. run() starts the child with its output sent to files
 * in a temporary folder, waits for it and returns an Outcome. Most tests go headless, with a demo
 * form and a frame count that ends the run, and some feed a script of input tied to frame numbers.
 * Others prepare their own bundle folder or sound settings first, and the last two open a real
 * window under a virtual X server, or are skipped where its tools are not installed.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/TempDir.h"
#include "engine/ColourCompare.h"
#include "platform/Png.h"
#include "platform/audio/AudioTestFiles.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 when the program could not be started or was ended by a signal, so it cannot be
    // mistaken for an exit code.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, not an error, so a caller that needs content
// has to check for it.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs argv (argv[0] looked up on PATH) with its output in files of dir, in this
// process's environment with the NAME=VALUE entries of `env` put in.
Outcome run(const std::vector<std::string>& argv, const TempDir& dir,
            const std::vector<std::string>& env = {}) {
    const fs::path out = fs::path(dir.path()) / "stdout.txt";
    const fs::path err = fs::path(dir.path()) / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files instead of pipes let the child write any amount without someone reading along. O_TRUNC
    // empties them for each run, so two runs in one folder do not mix their output.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // The argument list must end with a null pointer, and its entries point into the strings of
    // `argv`, which outlive the call.
    args.push_back(nullptr);
    // The given entries go in first, and an inherited variable is then added only if its name was
    // not given. With "ALSOFT_DRIVERS=wave" in `env`, an inherited ALSOFT_DRIVERS is left out, so
    // the child never sees two values for one name.
    std::vector<std::string> variables = env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // Names are compared up to the '=', so a variable whose name merely begins like a given
        // one is kept.
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& given : env)
            replaced = replaced || given.substr(0, given.find('=')) == name;
        if (!replaced) variables.push_back(entry);
    }
    std::vector<char*> envp;
    // The pointers are taken only after `variables` is complete, because a push_back that moves
    // the strings would leave earlier pointers dangling.
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    Outcome result;
    pid_t pid = 0;
    // posix_spawnp returns 0 on success and an error number otherwise; it searches PATH only when
    // the name has no slash.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The files are read after waitpid, when the child has finished writing.
    result.out = readText(out);
    result.err = readText(err);
    return result;
}

// Without the variable the current directory is used, so the tests can also be started from within
// the build folder.
std::string buildDir() {
    const char* dir = std::getenv("PITWALL_BUILD_DIR");
    return dir != nullptr ? dir : ".";
}

std::string program() {
    // The slash in the result, even in "./pitwall", keeps posix_spawnp from looking for the
    // program on PATH.
    return buildDir() + "/pitwall";
}

bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    // Empty entries of PATH, as between the colons of "a::b", are skipped, and an unset PATH
    // yields false.
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
    return false;
}

// The value reads as red, green, blue, alpha from the top byte down: 0x20E020FF is an opaque
// green.
uint32_t pixel(const platform::RgbaImage& image, int x, int y) {
    return image.rgba(x, y);
}

// Each entry is a frame number, an action and its x y pairs. The actions are spread over different
// frames so that every one shows up in its own line of the report.
constexpr const char* kScript = "# a tap, a three-finger touch, a suspension\n"
                                "3 tap 160 240\n"
                                "5 touch began 10 10 20 20 30 30\n"
                                "6 touch ended 10 10 20 20 30 30\n"
                                "8 suspend\n"
                                "10 resume\n"
                                "11 down 300 300\n";

TEST(Program, AHeadlessRunWithADemoFormAndAScriptIsTheSameEveryTime) {
    TempDir dir;
    dir.write("input.txt", std::string(kScript));
    std::vector<std::string> outputs;
    std::vector<std::vector<char>> shots;
    for (const char* name : {"first.png", "second.png"}) {
        // Both runs use the same save folder, so whatever the first one leaves there must not
        // change the second.
        Outcome r = run({program(), "--headless", "--demo-form", "report", "--frames", "14", "--input",
                         dir.path() + "/input.txt", "--screenshot", dir.path() + "/" + name, "--save-dir",
                         dir.path() + "/saves"},
                        dir);
        // Stops the test at a failed run, since the comparisons below index both results.
        ASSERT_EQ(r.status, 0) << r.err;
        outputs.push_back(r.out);
        shots.push_back(dir.read(name));
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    // Two empty files would also compare equal, so the first is checked for content.
    EXPECT_FALSE(shots[0].empty());
    EXPECT_EQ(shots[0], shots[1]);
    // The first frame has no update, so frame 3 is update 2. Frames 8 and 9 are suspended, which
    // makes frame 7 update 6 and frame 11 update 8. Of the 14 frames 3 bring no update, which
    // leaves 11.
    EXPECT_EQ(outputs[0], "report: init\n"
                          "report: background step 1\n"
                          "report: background step 2\n"
                          "report: background step 3\n"
                          "report: update 2 touch began 160,240\n"
                          "report: update 3 touch ended 160,240\n"
                          "report: update 4 touch began 10,10 began 20,20 began 30,30\n"
                          "report: update 5 touch ended 10,10 ended 20,20 ended 30,30\n"
                          "report: resume after update 6\n"
                          "report: update 8 touch began 300,300\n"
                          "report: updates 11 paints 11\n");
    platform::RgbaImage image;
    std::string error;
    ASSERT_TRUE(platform::readPng(dir.path() + "/second.png", image, error)) << error;
    EXPECT_EQ(pixel(image, 160, 240), 0xE02020FFu) << "ended";
    // The script never lifts the touch at (300, 300), so it is still shown as begun in the last
    // frame, while the tap at (160, 240) has ended.
    EXPECT_EQ(pixel(image, 300, 300), 0x20E020FFu) << "began";
    EXPECT_EQ(pixel(image, 100, 100), 0x102018FFu) << "background";
}

TEST(Program, AScriptTypesANameThatReachesTheAskingForm) {
    TempDir dir;
    // The first view takes ピットX, loses the X to backspace and is closed with OK. In the second,
    // "/" disables OK, so the tap in frame 12 must do nothing and Back closes the view in frame
    // 15. The third is left open for the screenshot.
    dir.write("input.txt", std::string("# the first view opens at frame 4\n"
                                       "5 text \"ピットX\"\n"
                                       "6 key press backspace\n"
                                       "7 tap 80 180        # OK\n"
                                       "# the second at frame 10\n"
                                       "11 text \"/\"\n"
                                       "12 tap 80 180       # OK, disabled\n"
                                       "14 key press backspace\n"
                                       "15 tap 240 180      # Back\n"
                                       "# the third at frame 18\n"));
    Outcome r = run({program(), "--headless", "--lang", "ja", "--demo-form", "entry", "--frames", "18",
                     "--input", dir.path() + "/input.txt", "--screenshot", dir.path() + "/entry.png",
                     "--save-dir", dir.path() + "/saves"},
                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // A single line of output shows both that the first name arrived and that neither the disabled
    // OK nor Back delivered another.
    EXPECT_EQ(r.out, "entry: name ピット\\b\n");
    platform::RgbaImage image;
    std::string error;
    ASSERT_TRUE(platform::readPng(dir.path() + "/entry.png", image, error)) << error;
    // The third view over the form: its background under black at alpha 0.85, the white field.
    EXPECT_PRED2(enginetest::closeTo, pixel(image, 5, 300) >> 8, 0x070E18u);
    EXPECT_EQ(pixel(image, 236, 62), 0xFFFFFFFFu);
}

TEST(Program, TheTextEntryCaptionFollowsTheLanguage) {
    // The caption band of the view the entry form asks for, in each language:
    // the bundle's text table gives the English.
    std::vector<std::vector<uint32_t>> bands;
    for (const char* lang : {"ja", "en"}) {
        TempDir dir;
        // Six frames are enough for the entry view, which opens at frame 4, to be on the last one.
        Outcome r = run({program(), "--headless", "--lang", lang, "--demo-form", "entry", "--frames", "6",
                         "--screenshot", dir.path() + "/entry.png", "--save-dir", dir.path() + "/saves"},
                        dir);
        ASSERT_EQ(r.status, 0) << r.err;
        platform::RgbaImage image;
        std::string error;
        ASSERT_TRUE(platform::readPng(dir.path() + "/entry.png", image, error)) << error;
        std::vector<uint32_t> band;
        // The band is 200 by 36 pixels, 7200 values, compared as a whole: one differing pixel is
        // enough to tell the captions apart.
        for (int y = 20; y < 56; ++y)
            for (int x = 60; x < 260; ++x)
                band.push_back(pixel(image, x, y));
        bands.push_back(band);
    }
    EXPECT_NE(bands[0], bands[1]) << "the English caption is another text";
}

// A bundle with the built bundle's title and system packs and key file, and the boot form's music.
void writeBundleWithMusic(const TempDir& dir) {
    // copy_file does not create folders, so this has to come first. It also throws when the target
    // exists, so the function can be called once per folder.
    fs::create_directories(fs::path(dir.path()) / "bundle");
    for (const char* file : {"title.dat", "system.dat", "keys.bin"})
        fs::copy_file(buildDir() + "/bundle/" + file, dir.path() + "/bundle/" + file);
    writeToneM4a(dir.path() + "/bundle/bgm_00.m4a", 2.0);
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(Program, WithoutASoundDeviceTheGameRunsSilentlyAndTriesOnce) {
    TempDir dir;
    writeBundleWithMusic(dir);
    // Both libraries are told to use a driver that does not exist, so opening sound fails even on
    // a machine that has a sound card.
    Outcome r = run({program(), "--headless", "--demo-form", "boot", "--frames", "30", "--bundle",
                     dir.path() + "/bundle", "--save-dir", dir.path() + "/saves"},
                    dir, {"ALSOFT_DRIVERS=pitwall-no-driver", "SDL_AUDIODRIVER=pitwall-no-driver"});
    ASSERT_EQ(r.status, 0) << r.err;
    // One message in 30 frames shows that the music does not try the device again on every frame.
    EXPECT_EQ(occurrences(r.err, "no sound device"), 1u) << r.err;
}

TEST(Program, WithoutSoundOrDisplayTheConsoleHoldsOnlyTheGamesOwnLines) {
    // No display and no sound device chosen for it: the window falls back to
    // headless and the sound devices are probed as on a player's machine (on
    // this one, without a sound card, ALSA's library and libwayland would
    // write lines of their own).
    TempDir dir;
    writeBundleWithMusic(dir);
    // run() can add or replace variables but not remove them, so the program is started through
    // env, whose -u options unset them.
    Outcome r = run({"env",
                     "-u",
                     "DISPLAY",
                     "-u",
                     "WAYLAND_DISPLAY",
                     "-u",
                     "XDG_RUNTIME_DIR",
                     "-u",
                     "SDL_VIDEODRIVER",
                     "-u",
                     "SDL_AUDIODRIVER",
                     "-u",
                     "ALSOFT_DRIVERS",
                     program(),
                     "--demo-form",
                     "boot",
                     "--frames",
                     "30",
                     "--bundle",
                     dir.path() + "/bundle",
                     "--save-dir",
                     dir.path() + "/saves"},
                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Each alternative has to cover a whole line, because regex_match does not accept a partial
    // match; a new message of the program's own must be added here.
    const std::regex own("pitwall: no window .*: running headless|music: no sound device .*|"
                         "sound effects: no .*|system=[0-9]+");
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_match(line, own)) << line;
    // Without this line the test could pass on a run that never had to fall back, or that printed
    // nothing.
    EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
}

TEST(Program, TheMusicOfTheFramesReachesTheSoundDevice) {
    TempDir dir;
    writeBundleWithMusic(dir);
    const std::string out = dir.path() + "/music.wav";
    // OpenAL Soft's wave writer as the sound device.
    dir.write("alsoft.conf", "[general]\ndrivers=wave\n[wave]\nfile=" + out + "\n");
    // The device plays in real time: the frames are drawn (the last kept as
    // a screenshot), so that the run lasts long enough for it to play what
    // they queued; a headless run leaves frames nobody sees undrawn.
    Outcome r = run({program(), "--headless", "--demo-form", "boot", "--frames", "40", "--bundle",
                     dir.path() + "/bundle", "--save-dir", dir.path() + "/saves", "--screenshot",
                     dir.path() + "/last.png"},
                    dir, {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + dir.path() + "/alsoft.conf"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A silent recording has an amplitude of 0, so the threshold proves that the tone itself was
    // played, not merely that a file was written.
    EXPECT_GT(soxRmsAmplitude(out), 0.05);
}

TEST(Program, AMissingOrDamagedPackStopsWithItsName) {
    const std::string built = buildDir() + "/bundle/";
    // Four cases: either pack, once missing and once replaced by a few bytes of text. The other
    // files are copied intact, so the pack under test is the only reason to stop.
    for (const char* pack : {"title.dat", "system.dat"}) {
        for (bool damaged : {false, true}) {
            TempDir dir;
            fs::create_directories(fs::path(dir.path()) / "bundle");
            for (const char* other : {"title.dat", "system.dat", "keys.bin"})
                if (std::string(other) != pack) fs::copy_file(built + other, dir.path() + "/bundle/" + other);
            if (damaged) dir.write(std::string("bundle/") + pack, std::string("broken"));
            Outcome r = run({program(), "--headless", "--demo-form", "boot", "--frames", "3", "--bundle",
                             dir.path() + "/bundle"},
                            dir);
            EXPECT_EQ(r.status, 1) << r.err;
            // The name is looked for with its quotation marks, and the wording must tell a missing
            // pack from a damaged one.
            EXPECT_NE(r.err.find("\"" + std::string(pack) + "\""), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(damaged ? "damaged" : "missing"), std::string::npos) << r.err;
        }
    }
}

// The buttons form: the first button writes a value into the form, the second
// taps the select key. In the full-pad layout the view is (0, 0, 320, 320)
// and one view unit is 4/3 pixels, so the buttons' middles are these points.
constexpr int kValueButton[2] = {86, 93};
// At 3/4 of a view unit per pixel, x 233 is about unit 175 and the value button's 86 about unit
// 65. Both y values are 93, about unit 70. The taps, the colour check and the window click rely on
// these points, so they must move with the form's layout.
constexpr int kSelectButton[2] = {233, 93};

TEST(Program, ATapOnAnOnScreenButtonReachesTheForm) {
    TempDir dir;
    // The value button gets a tap in one entry, the select button a separate press and release two
    // frames apart.
    dir.write("input.txt", "5 tap " + std::to_string(kValueButton[0]) + " " +
                               std::to_string(kValueButton[1]) + "\n12 down " +
                               std::to_string(kSelectButton[0]) + " " + std::to_string(kSelectButton[1]) +
                               "\n14 up " + std::to_string(kSelectButton[0]) + " " +
                               std::to_string(kSelectButton[1]) + "\n20 tap 160 20\n");
    Outcome r = run({program(), "--headless", "--demo-form", "buttons", "--frames", "24", "--input",
                     dir.path() + "/input.txt", "--screenshot", dir.path() + "/shot.png", "--save-dir",
                     dir.path() + "/saves"},
                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // As the first frame has no update, the tap in frame 5 arrives in update 4. The release in
    // frame 14 falls in update 13, and the select key reaches the form one update later. 24 frames
    // make 23 updates.
    EXPECT_EQ(r.out, "buttons: init\n"
                     "buttons: value 1 at update 4\n"
                     "buttons: select at update 14\n"
                     "buttons: updates 23\n")
        << "the tap in frame 20 lies outside both buttons";
    platform::RgbaImage image;
    std::string error;
    ASSERT_TRUE(platform::readPng(dir.path() + "/shot.png", image, error)) << error;
    EXPECT_EQ(pixel(image, kValueButton[0], kValueButton[1]), 0x30A0E0FFu) << "a button";
    EXPECT_EQ(pixel(image, 160, 200), 0x183048FFu) << "the form's background in the view";
}

// A wrong option value ends with status 2, unlike the 1 of a bad pack, and the message must
// mention "report", a form that does exist.
TEST(Program, AnUnknownDemoFormIsAUsageError) {
    TempDir dir;
    Outcome r = run({program(), "--headless", "--demo-form", "nothing"}, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("report"), std::string::npos) << r.err;
}

TEST(Program, UnderAVirtualDisplayTheWindowOpensAndShowsTheFrame) {
    if (!onPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed: the window run needs a virtual X server";
    TempDir dir;
    Outcome r =
        run({"xvfb-run", "-a", "-s", "-screen 0 640x480x24", program(), "--demo-form", "boot", "--frames",
             "5", "--screenshot", dir.path() + "/window.png", "--save-dir", dir.path() + "/saves"},
            dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // The program falls back to headless when it gets no window and says so, which would otherwise
    // let the picture checks pass without one.
    EXPECT_EQ(r.err.find("headless"), std::string::npos) << "the window opened: " << r.err;
    platform::RgbaImage image;
    std::string error;
    ASSERT_TRUE(platform::readPng(dir.path() + "/window.png", image, error)) << error;
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 480);
    EXPECT_EQ(pixel(image, 10, 10), 0x203040FFu) << "the boot form's background";
    EXPECT_EQ(pixel(image, 160, 160), 0xE0A020FFu) << "its panel";
    // The game view takes the upper 320 rows, so row 400 belongs to the pad and must not show the
    // form's background.
    EXPECT_NE(pixel(image, 160, 400), 0x203040FFu) << "the pad below the game view";
}

TEST(Program, UnderAVirtualDisplayAClickInTheWindowReachesAButton) {
    if (!onPath("xvfb-run") || !onPath("xdotool"))
        GTEST_SKIP() << "xvfb-run and xdotool are needed to click into the window under a virtual X server";
    TempDir dir;
    // The window shows the 320 x 480 frame at its own size; the click goes to
    // the value button's middle, in window coordinates. The game ends (SDL turns
    // SIGTERM into a quit) once it has written the value; its 600 frames are
    // 30 s, so that a busy machine's slow window search still clicks in time.
    const std::string script =
        "\"$0\" --demo-form buttons --frames 600 --save-dir \"$1\" > \"$2\" & game=$!; "
        "window=$(xdotool search --sync --onlyvisible --name Pitwall | head -n 1); sleep 1; "
        "xdotool mousemove --window \"$window\" " +
        std::to_string(kValueButton[0]) + " " + std::to_string(kValueButton[1]) +
        " click 1; "
        "while kill -0 $game 2>/dev/null && ! grep -q 'buttons: value' \"$2\"; do sleep 0.1; done; "
        "kill -TERM $game 2>/dev/null; wait $game";
    // After `sh -c script` the next arguments become $0, $1 and $2: the program, the save folder
    // and the file for the game's output. Passing them this way avoids quoting paths inside the
    // script.
    Outcome r = run({"xvfb-run", "-a", "-s", "-screen 0 640x480x24", "sh", "-c", script, program(),
                     dir.path() + "/saves", dir.path() + "/game.txt"},
                    dir);
    // The script ends with `wait $game`, so this status is the game's own: 0 means that it left
    // normally after SIGTERM instead of being killed by it.
    ASSERT_EQ(r.status, 0) << r.err;
    // The game's output went to its own file, which the script could search while the game was
    // running, so it is read from there and not from r.out.
    const std::string out = readText(fs::path(dir.path()) / "game.txt");
    EXPECT_NE(out.find("buttons: value 1 at update"), std::string::npos) << out << r.err;
    // The click must hit the value button alone; a select line would mean that the window position
    // was translated wrongly.
    EXPECT_EQ(out.find("buttons: select"), std::string::npos) << out;
}

} // namespace
