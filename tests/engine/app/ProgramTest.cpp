#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/TempDir.h"
#include "platform/Png.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs argv (argv[0] looked up on PATH) with its output in files of dir.
Outcome run(const std::vector<std::string>& argv, const TempDir& dir) {
    const fs::path out = fs::path(dir.path()) / "stdout.txt";
    const fs::path err = fs::path(dir.path()) / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Outcome result;
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readText(out);
    result.err = readText(err);
    return result;
}

std::string buildDir() {
    const char* dir = std::getenv("PITWALL_BUILD_DIR");
    return dir != nullptr ? dir : ".";
}

std::string program() {
    return buildDir() + "/pitwall";
}

bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
    return false;
}

uint32_t pixel(const platform::RgbaImage& image, int x, int y) {
    return image.rgba(x, y);
}

constexpr const char* kScript = "# a tap, a three-finger touch, a suspension\n"
                                "3 tap 160 240\n"
                                "5 touch began 10 10 20 20 30 30\n"
                                "6 touch ended 10 10 20 20 30 30\n"
                                "8 suspend\n"
                                "10 resume\n"
                                "11 down 300 400\n";

TEST(Program, AHeadlessRunWithADemoFormAndAScriptIsTheSameEveryTime) {
    TempDir dir;
    dir.write("input.txt", std::string(kScript));
    std::vector<std::string> outputs;
    std::vector<std::vector<char>> shots;
    for (const char* name : {"first.png", "second.png"}) {
        Outcome r = run({program(), "--headless", "--demo-form", "report", "--frames", "14", "--input",
                         dir.path() + "/input.txt", "--screenshot", dir.path() + "/" + name, "--save-dir",
                         dir.path() + "/saves"},
                        dir);
        ASSERT_EQ(r.status, 0) << r.err;
        outputs.push_back(r.out);
        shots.push_back(dir.read(name));
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_FALSE(shots[0].empty());
    EXPECT_EQ(shots[0], shots[1]);
    EXPECT_EQ(outputs[0], "report: init\n"
                          "report: background step 1\n"
                          "report: background step 2\n"
                          "report: background step 3\n"
                          "report: update 2 touch began 160,240\n"
                          "report: update 3 touch ended 160,240\n"
                          "report: update 4 touch began 10,10 began 20,20 began 30,30\n"
                          "report: update 5 touch ended 10,10 ended 20,20 ended 30,30\n"
                          "report: resume after update 6\n"
                          "report: update 8 touch began 300,400\n"
                          "report: updates 11 paints 11\n");
    platform::RgbaImage image;
    std::string error;
    ASSERT_TRUE(platform::readPng(dir.path() + "/second.png", image, error)) << error;
    EXPECT_EQ(pixel(image, 160, 240), 0xE02020FFu) << "ended";
    EXPECT_EQ(pixel(image, 300, 400), 0x20E020FFu) << "began";
    EXPECT_EQ(pixel(image, 100, 100), 0x102018FFu) << "background";
}

TEST(Program, AMissingOrDamagedTitlePackStopsWithItsName) {
    for (bool damaged : {false, true}) {
        TempDir dir;
        if (damaged) dir.write("bundle/title.dat", std::string("broken"));
        fs::create_directories(fs::path(dir.path()) / "bundle");
        Outcome r = run({program(), "--headless", "--frames", "3", "--bundle", dir.path() + "/bundle"}, dir);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("\"title.dat\""), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(damaged ? "damaged" : "missing"), std::string::npos) << r.err;
    }
}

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
    Outcome r = run({"xvfb-run", "-a", "-s", "-screen 0 640x480x24", program(), "--frames", "5",
                     "--screenshot", dir.path() + "/window.png", "--save-dir", dir.path() + "/saves"},
                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("headless"), std::string::npos) << "the window opened: " << r.err;
    platform::RgbaImage image;
    std::string error;
    ASSERT_TRUE(platform::readPng(dir.path() + "/window.png", image, error)) << error;
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 480);
    EXPECT_EQ(pixel(image, 10, 10), 0x203040FFu) << "the boot form's background";
    EXPECT_EQ(pixel(image, 160, 240), 0xE0A020FFu) << "its panel";
}

} // namespace
