#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Only absolute http and https addresses, without spaces or control characters, are
// handed to the system.
bool isOpenableUrl(std::string_view url);

enum class UrlOpenResult {
    Opened,      // handed to the system (or recorded)
    Rejected,    // not an http or https address
    Unavailable, // no program to open it with
    Failed,      // the program could not be started
};

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual UrlOpenResult open(const std::string& url) = 0;
    // Collects finished helper processes; the frame loop calls it every frame.
    virtual void reap() {}
};

// Headless: keeps every address it is given and prints it on stdout.
class RecordingUrlOpener final : public UrlOpener {
  public:
    explicit RecordingUrlOpener(bool print = true) : print_(print) {}
    UrlOpenResult open(const std::string& url) override;
    const std::vector<std::string>& urls() const { return urls_; }

  private:
    bool print_;
    std::vector<std::string> urls_;
};

// Starts a program with argv (argv[0] is looked up on PATH, no shell) and stores its
// process id; returns 0 or an errno value.
using SpawnFunction = std::function<int(const std::vector<std::string>& argv, pid_t* pid)>;
int posixSpawnp(const std::vector<std::string>& argv, pid_t* pid);

// The desktop: runs "xdg-open URL" with the address as one argument. Children are
// reaped without blocking, in reap() and on every further open; a missing xdg-open
// is ignored.
class SpawnUrlOpener final : public UrlOpener {
  public:
    explicit SpawnUrlOpener(SpawnFunction spawn = posixSpawnp) : spawn_(std::move(spawn)) {}
    ~SpawnUrlOpener() override;
    UrlOpenResult open(const std::string& url) override;
    void reap() override;
    size_t runningChildren() const { return children_.size(); }

  private:
    SpawnFunction spawn_;
    std::vector<pid_t> children_;
};

} // namespace platform
