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

class ProgramRun {
  public:
    static std::string buildDir() {
        const char* dir = std::getenv("PITWALL_BUILD_DIR");
        return dir != nullptr ? dir : ".";
    }
    // Runs the game on the built bundle with the save folder saves and the
    // arguments, its output in out.txt and err.txt of path(); the exit status.
    int run(const std::string& saves, const std::string& arguments) {
        const std::string command = buildDir() + "/pitwall --headless --bundle " + buildDir() +
                                    "/bundle --save-dir " + saves + " " + arguments + " > " + dir.path() +
                                    "/out.txt 2> " + dir.path() + "/err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
