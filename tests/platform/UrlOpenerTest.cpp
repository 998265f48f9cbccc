#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/UrlOpener.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(UrlOpener, OnlyHttpAndHttpsAddressesAreOpenable) {
    // The scheme is matched without regard to case, and non-ASCII bytes pass in host and path
    // alike.
    const char* openable[] = {"http://example.org", "https://example.org/a/b?c=d&e=f#g",
                              "HTTPS://EXAMPLE.ORG/", "http://例え.jp/パス"};
    const char* rejected[] = {"",
                              "example.org",
                              "ftp://example.org/",
                              "file:///etc/passwd",
                              "javascript:alert(1)",
                              "mailto:someone@example.org",
                              "-http://example.org",
                              " http://example.org",
                              "http://",
                              "https:///etc/passwd",
                              "http://example.org/a b",
                              "http://example.org/\n--help",
                              "http://example.org/\x7f"};
    for (const char* url : openable)
        EXPECT_TRUE(isOpenableUrl(url)) << url;
    for (const char* url : rejected)
        EXPECT_FALSE(isOpenableUrl(url)) << url;
}

TEST(UrlOpener, HandsTheAddressToXdgOpenAsOneArgument) {
    std::vector<std::vector<std::string>> calls;
    // Captured by reference, so that assigning to it between calls changes the outcome of the next
    // spawn.
    int result = 0;
    SpawnUrlOpener opener([&](const std::vector<std::string>& argv, pid_t* pid) {
        calls.push_back(argv);
        *pid = 0;
        // Follows posix_spawnp: 0 means started, anything else is an error number.
        return result;
    });
    EXPECT_EQ(opener.open("https://example.org/?q=a;b&c=$(id)"), UrlOpenResult::Opened);
    EXPECT_EQ(opener.open("file:///etc/passwd"), UrlOpenResult::Rejected);
    result = ENOENT;
    EXPECT_EQ(opener.open("http://example.org/"), UrlOpenResult::Unavailable);
    result = EACCES;
    EXPECT_EQ(opener.open("http://example.org/"), UrlOpenResult::Failed);
    // Four calls to open but three spawns: the rejected file address never gets as far as the
    // spawn function.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", "https://example.org/?q=a;b&c=$(id)"}));
    EXPECT_EQ(opener.runningChildren(), 0u);
}

// Runs the real posix_spawnp with PATH pointing at a folder of our own.
class UrlOpenerOnPath : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("pw-url-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const char* path = std::getenv("PATH");
        // Copied before setenv below, which may invalidate the pointer that getenv returned.
        oldPath_ = path ? path : "";
        ::setenv("PATH", dir_.c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::string oldPath_;
};

TEST_F(UrlOpenerOnPath, NoShellSeesTheAddressAndTheChildIsReaped) {
    fs::path record = dir_ / "argv.txt";
    {
        // The inner block closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream script(dir_ / "xdg-open");
        // Writes the argument count and then each argument on its own line. With PATH cut down to
        // this folder, the script names its shell by full path and needs no command beyond printf,
        // which the usual shells have built in.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << "'\n";
    }
    fs::permissions(dir_ / "xdg-open", fs::perms::owner_all);
    // A shell would cut this at the semicolon, the ampersand and the pipe, and its touch would
    // create a file named pwned.
    std::string url = "https://example.org/?a=1;touch${IFS}pwned&b=`id`|x";
    SpawnUrlOpener opener;
    ASSERT_EQ(opener.open(url), UrlOpenResult::Opened);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Both conditions count: the redirection creates the record before printf has filled it, so
    // the text is complete only once the child has ended.
    while ((opener.runningChildren() > 0 || !fs::exists(record)) &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        opener.reap();
    }
    EXPECT_EQ(opener.runningChildren(), 0u);
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    // A relative name lands in the working directory, so that is checked as well as the private
    // folder.
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(UrlOpenerOnPath, AMissingXdgOpenIsIgnored) {
    SpawnUrlOpener opener;
    // The private folder is empty here, so the search along PATH finds no program.
    EXPECT_EQ(opener.open("https://example.org/"), UrlOpenResult::Unavailable);
    EXPECT_EQ(opener.runningChildren(), 0u);
}

TEST(UrlOpener, RecordingOpenerKeepsOnlyOpenableAddresses) {
    RecordingUrlOpener opener(false);
    EXPECT_EQ(opener.open("http://example.org/1"), UrlOpenResult::Opened);
    EXPECT_EQ(opener.open("about:blank"), UrlOpenResult::Rejected);
    EXPECT_EQ(opener.urls(), (std::vector<std::string>{"http://example.org/1"}));
}

} // namespace
} // namespace platform
