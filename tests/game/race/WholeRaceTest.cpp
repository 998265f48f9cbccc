// Whole races headless: a field on a sample circuit with a fixed seed, run
// frame by frame past the end of the race until every racer has finished.
// The results of each circuit, field and seed are compared with a small
// text file in tests/game/race/golden; PITWALL_UPDATE_GOLDEN=1 writes them
// anew (and a failing run leaves the results beside it in the build folder).
#include "RacerFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

namespace {

const int kFrameCap = 20000;

struct Field {
    int circuit;
    int players;
    int rivals;
    long long seed;
};

std::string goldenName(const Field& f) {
    return "course" + std::string(f.circuit < 10 ? "0" : "") + std::to_string(f.circuit) + "-" +
           std::to_string(f.players + f.rivals) + "cars-seed" + std::to_string(f.seed);
}

void expectMatchesGoldenText(const std::string& actual, const std::string& name) {
    const char* source = std::getenv("PITWALL_SOURCE_DIR");
    const char* build = std::getenv("PITWALL_BUILD_DIR");
    const std::string folder = "tests/game/race/golden";
    const std::string golden =
        std::string(source != nullptr ? source : ".") + "/" + folder + "/" + name + ".txt";
    const char* update = std::getenv("PITWALL_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(golden, std::ios::binary) << actual;
        GTEST_SKIP() << "wrote " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in.good()) << golden << " is missing (PITWALL_UPDATE_GOLDEN=1 writes it)";
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() != actual) {
        const std::string dir = std::string(build != nullptr ? build : ".") + "/" + folder;
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/" + name + "-actual.txt", std::ios::binary) << actual;
        ADD_FAILURE() << name << " differs from " << golden << "; the results are in " << dir << "/" << name
                      << "-actual.txt";
    }
}

class WholeRaceTest : public RacerFixture {
  protected:
    // Runs the race of the field and returns its results as text: the frame
    // the race ended (every car of the player home) and the frame the last
    // racer finished, then per racer in field order its team, driver, place,
    // finish time, lap times, and for the player's cars the durability left
    // and the research points gathered.
    std::string run(const Field& f) {
        // Each run starts from freshly read tables, line-up and map.
        raceTables(f.rivals);
        lineUp(f.players);
        useSampleCourse(f.circuit);
        RaceCore core;
        std::vector<std::string> console;
        core.console = [&console](const std::string& line) { console.push_back(line); };
        core.setUp(f.seed);
        const int n = field().size();
        EXPECT_EQ(n, f.players + f.rivals);
        int ended = -1;
        int frame = 0;
        for (; frame < kFrameCap; ++frame) {
            const bool over = core.step();
            if (core.racing) {
                std::vector<int> places;
                for (int i = 0; i < n; ++i)
                    places.push_back(field().elementAt(i)->position);
                std::sort(places.begin(), places.end());
                std::vector<int> all(static_cast<size_t>(n));
                std::iota(all.begin(), all.end(), 0);
                if (places != all) {
                    ADD_FAILURE() << "frame " << frame << ": the places are no permutation";
                    break;
                }
            }
            if (over) {
                ended = frame;
                core.racing = false;
            }
            bool home = true;
            for (int i = 0; i < n; ++i)
                home = home && field().elementAt(i)->finished;
            if (home) break;
        }
        EXPECT_LT(frame, kFrameCap) << "not every racer finished";
        EXPECT_GE(ended, 0) << "the race never ended";
        EXPECT_TRUE(console.empty()) << console.front();
        std::ostringstream out;
        out << "ended " << ended << " last " << frame << "\n";
        for (int i = 0; i < n; ++i) {
            const Human* h = field().elementAt(i);
            const long long sum = std::accumulate(h->lapTimes.begin(), h->lapTimes.end(), 0LL);
            EXPECT_EQ(h->lap, static_cast<int>(h->lapTimes.size())) << "racer " << i;
            EXPECT_EQ(h->finishTime, sum) << "racer " << i;
            EXPECT_FALSE(h->wrecked) << "racer " << i;
            out << "racer " << i << " team " << h->team << " driver " << h->driver << " place " << h->position
                << " time " << h->finishTime << " laps";
            for (long long t : h->lapTimes)
                out << " " << t;
            if (h->team == 0)
                out << " durability " << h->car->durability << " research " << h->researchPoints;
            out << "\n";
        }
        return out.str();
    }
};

} // namespace

TEST_F(WholeRaceTest, FieldsOfThreeToTwelveRunToTheEndTheSameWayEveryTime) {
    const Field fields[] = {
        {0, 1, 2, 7}, {0, 2, 10, 11}, {1, 1, 5, 3}, {1, 2, 7, 5}, {2, 2, 4, 9}, {2, 1, 10, 2},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(goldenName(f));
        const std::string first = run(f);
        EXPECT_EQ(run(f), first) << "a second run of the same race";
        expectMatchesGoldenText(first, goldenName(f));
    }
}
