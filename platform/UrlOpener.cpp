/*
 * A web address is checked first and then either recorded or passed to a helper process. The
 * spawning opener keeps the ids of the helpers it started and drops each one once waitpid has
 * collected it, so finished helpers do not pile up as zombies.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace platform {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

} // namespace

bool isOpenableUrl(std::string_view url) {
    size_t rest;
    if (startsWithNoCase(url, "http://")) {
        rest = 7;
    } else if (startsWithNoCase(url, "https://")) {
        rest = 8;
    } else {
        return false;
    }
    if (url.size() == rest || url[rest] == '/') return false; // no host
    for (char c : url) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the test below
        // without this cast.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

UrlOpenResult RecordingUrlOpener::open(const std::string& url) {
    if (!isOpenableUrl(url)) return UrlOpenResult::Rejected;
    urls_.push_back(url);
    if (print_) std::printf("openUrl: %s\n", url.c_str());
    return UrlOpenResult::Opened;
}

int posixSpawnp(const std::vector<std::string>& argv, pid_t* pid) {
    std::vector<char*> args;
    // The pointers refer to argv's own strings, which outlive the call; the closing null ends the
    // list.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    return posix_spawnp(pid, args[0], nullptr, nullptr, args.data(), environ);
}

SpawnUrlOpener::~SpawnUrlOpener() {
    reap();
}

UrlOpenResult SpawnUrlOpener::open(const std::string& url) {
    reap();
    if (!isOpenableUrl(url)) return UrlOpenResult::Rejected;
    pid_t pid = 0;
    int error = spawn_({"xdg-open", url}, &pid);
    if (error == ENOENT) return UrlOpenResult::Unavailable;
    if (error != 0) return UrlOpenResult::Failed;
    if (pid > 0) children_.push_back(pid);
    return UrlOpenResult::Opened;
}

void SpawnUrlOpener::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // With WNOHANG a running child gives 0 and stays listed; ECHILD means there is no such
        // child left to wait for.
        pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

} // namespace platform
