// The whole runs as ctest has them registered (tests/run-whole.sh, pw_test):
// each program's whole run is one test or shards 1 to N of one N, and the
// shards of a program together run each of its cases once, each shard one
// process in a shuffled order.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Boost 1.74's JSON reader includes the old bind header, which asks for this.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include "core/TempDir.h"

namespace {

struct WholeRun {
    std::string name;
    std::vector<std::string> command;
    std::string workingDirectory;
};

struct Outcome {
    int status = -1;
    std::string output;
};

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command line, its standard error with its output.
Outcome shell(const std::string& line) {
    Outcome result;
    FILE* pipe = ::popen((line + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every test labelled whole, from ctest's own listing of the build folder. The
// listing runs in a folder of its own that takes the build folder's tests in:
// ctest writes its log of every run, a listing's too, into the folder it runs
// in, and the test command reads the log of the run this test is part of.
std::vector<WholeRun> registeredWholeRuns() {
    TempDir folder;
    folder.write("CTestTestfile.cmake", "subdirs(\"" + environment("PITWALL_BUILD_DIR") + "\")\n");
    const Outcome listing = shell(quoted(environment("PITWALL_CTEST")) + " --test-dir " + quoted(folder.path()) +
                                  " --show-only=json-v1 -L whole");
    EXPECT_EQ(listing.status, 0) << listing.output;
    boost::property_tree::ptree root;
    std::istringstream in(listing.output);
    boost::property_tree::read_json(in, root);
    std::vector<WholeRun> runs;
    for (const auto& [ignored, test] : root.get_child("tests")) {
        WholeRun run{test.get<std::string>("name"), {}, ""};
        for (const auto& [unnamed, word] : test.get_child("command"))
            run.command.push_back(word.get_value<std::string>());
        for (const auto& [unnamed, property] : test.get_child("properties"))
            if (property.get<std::string>("name") == "WORKING_DIRECTORY")
                run.workingDirectory = property.get<std::string>("value");
        runs.push_back(run);
    }
    return runs;
}

// The run's command as ctest runs it, with the NAME=VALUE words of `environment`.
std::string commandLine(const WholeRun& run, const std::string& environment) {
    std::string line = run.workingDirectory.empty() ? "" : "cd " + quoted(run.workingDirectory) + " && ";
    line += environment;
    for (const std::string& word : run.command)
        line += " " + quoted(word);
    return line;
}

// SUITE.NAME of every case, from the program's listing.
std::vector<std::string> listedCases(const std::string& wholeScript) {
    const Outcome listing = shell(quoted(wholeScript) + " --gtest_list_tests");
    EXPECT_EQ(listing.status, 0) << listing.output;
    std::vector<std::string> cases;
    std::istringstream lines(listing.output);
    std::string suite;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("  "))
            cases.push_back(suite + line.substr(2, line.find(' ', 2) - 2));
        else if (line.ends_with("."))
            suite = line;
    }
    return cases;
}

// The cases a run's output started, in their order.
std::vector<std::string> casesRun(const std::string& output) {
    std::vector<std::string> cases;
    const std::regex started(R"(\[ RUN      \] (\S+))");
    for (std::sregex_iterator i(output.begin(), output.end(), started), end; i != end; ++i)
        cases.push_back((*i)[1]);
    return cases;
}

std::vector<WholeRun> shardsOf(const std::string& program) {
    std::vector<WholeRun> shards;
    for (const WholeRun& run : registeredWholeRuns())
        if (run.name.starts_with(program + ".whole.")) shards.push_back(run);
    return shards;
}

TEST(WholeRuns, EachProgramsWholeRunIsOneTestOrItsShardsOneToN) {
    const std::string log = environment("PITWALL_BUILD_DIR") + "/Testing/Temporary/LastTest.log";
    const std::string logBefore = readFile(log);
    std::map<std::string, std::vector<WholeRun>> byScript;
    for (const WholeRun& run : registeredWholeRuns()) {
        ASSERT_GE(run.command.size(), 2u) << run.name;
        EXPECT_TRUE(run.command[0].ends_with("/tests/run-whole.sh")) << run.name;
        byScript[run.command[1]].push_back(run);
    }
    ASSERT_GT(byScript.size(), 10u) << "every test program but those of PROCESS_RUNS has a whole run";
    for (const auto& [script, runs] : byScript) {
        ASSERT_TRUE(script.ends_with(".whole")) << script;
        const std::string program = script.substr(script.rfind('/') + 1);
        if (runs.size() == 1 && runs[0].command.size() <= 3) {
            EXPECT_EQ(runs[0].name, program) << script;
            EXPECT_TRUE(runs[0].command.size() == 2 || runs[0].command[2] == "one-case-checked") << script;
            continue;
        }
        std::set<std::string> shards;
        for (const WholeRun& run : runs) {
            ASSERT_EQ(run.command.size(), 5u) << run.name;
            EXPECT_EQ(run.command[2], "shard") << run.name;
            EXPECT_EQ(run.command[4], std::to_string(runs.size())) << run.name << ": one count for all shards";
            EXPECT_EQ(run.name, program + "." + run.command[3]) << "named by its shard";
            shards.insert(run.command[3]);
        }
        for (size_t k = 1; k <= runs.size(); ++k)
            EXPECT_EQ(shards.count(std::to_string(k)), 1u) << script << ": shard " << k << " of " << runs.size();
    }
    // ctest may go on writing the log meanwhile, but only at its end.
    EXPECT_TRUE(readFile(log).starts_with(logBefore)) << "the listing leaves the log of the run this test is part of";
}

TEST(WholeRuns, AProgramsShardsRunEachCaseOnceEachShardShuffled) {
    const std::vector<WholeRun> shards = shardsOf("shard_fixture");
    ASSERT_EQ(shards.size(), 3u);
    TempDir logs;
    std::multiset<std::string> ran;
    for (const WholeRun& shard : shards) {
        const Outcome outcome = shell(commandLine(shard, "PITWALL_WHOLE_LOG_DIR=" + quoted(logs.path())));
        EXPECT_EQ(outcome.status, 0) << shard.name << ": " << outcome.output;
        const std::string log = readFile(logs.path() + "/shard_fixture.whole." + shard.command[3] + ".log");
        EXPECT_NE(log.find("Randomizing tests' orders with a seed of"), std::string::npos) << log;
        const std::vector<std::string> cases = casesRun(log);
        EXPECT_FALSE(cases.empty()) << shard.name << " ran nothing: " << log;
        ran.insert(cases.begin(), cases.end());
    }
    const std::vector<std::string> listed = listedCases(shards[0].command[1]);
    ASSERT_EQ(listed.size(), 10u);
    for (const std::string& name : listed)
        EXPECT_EQ(ran.count(name), 1u) << name;
    EXPECT_EQ(ran.size(), listed.size());
}

TEST(WholeRuns, AFailingCaseFailsItsShardAloneWhichSaysHowToRunItAgain) {
    const std::vector<WholeRun> shards = shardsOf("shard_fixture");
    ASSERT_EQ(shards.size(), 3u);
    TempDir logs;
    const std::string failing =
        "PITWALL_FAIL_CASE=WithFixture.Two PITWALL_WHOLE_LOG_DIR=" + quoted(logs.path());
    int failed = 0;
    for (const WholeRun& shard : shards) {
        const Outcome outcome = shell(commandLine(shard, failing));
        if (outcome.status == 0) continue;
        ++failed;
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.output.find("shard " + shard.command[3] + " of 3"), std::string::npos) << outcome.output;
        EXPECT_NE(outcome.output.find("[  FAILED  ] WithFixture.Two"), std::string::npos) << outcome.output;
        const std::string marker = "the same run again: ";
        const size_t again = outcome.output.find(marker);
        ASSERT_NE(again, std::string::npos) << outcome.output;
        const std::string rerun =
            outcome.output.substr(again + marker.size(), outcome.output.find('\n', again) - again - marker.size());
        const Outcome repeated = shell(failing + " " + rerun);
        EXPECT_NE(repeated.status, 0) << rerun;
        const std::string log = readFile(logs.path() + "/shard_fixture.whole." + shard.command[3] + ".log");
        EXPECT_EQ(casesRun(repeated.output), casesRun(log)) << "the same cases in the same order: " << rerun;
    }
    EXPECT_EQ(failed, 1);
}

} // namespace
