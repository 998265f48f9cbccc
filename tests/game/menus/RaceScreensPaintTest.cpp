// The race screens painted on the bundle the build makes: the entry lists'
// windows and level marks, the course page's road surface, the line-up's
// places and gauges, and every race screen in English without a Japanese
// character left.
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "game/data/AppData.h"
#include "game/data/EntryRecord.h"
#include "game/data/GameInt.h"
#include "game/data/Human.h"

namespace {

// Entries and circuits of the bundle: a single race, a series of three
// races, the icy single race and the single race of two rounds.
constexpr int kRookieCup = 0;
constexpr int kJuniorSeries = 2;
constexpr int kIceCup = 4;
constexpr int kDoubleHeader = 5;

class RaceScreensPaintTest : public BundleGameTest {
  protected:
    void SetUp() override {
        BundleGameTest::SetUp();
        ASSERT_GT(game().entries.length, kDoubleHeader);
        // The first-time helps would open over the screens.
        for (int event : {207, 208, 257})
            game().eventRunCounts.at(event) = 1;
    }
    int& gameInt(int slot) { return game().gameRecord->ints.at(static_cast<size_t>(slot)); }
    SubForm* screen(int mode, std::vector<int> values) {
        auto* s = new SubForm(mode);
        s->values = std::move(values);
        return shown(s);
    }
    std::vector<std::string> texts(SubForm* window) {
        std::vector<std::string> out;
        for (const std::string& line : painted(window))
            if (line.rfind("text '", 0) == 0) out.push_back(line.substr(6, line.size() - 7));
        return out;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& line : lines)
            if (line == text) return true;
        return false;
    }
    // The inner rectangle {L, T, R, B} the window left.
    static std::vector<int> inner(SubForm* window) {
        const std::vector<int>& w = window->windowRect;
        return {w.at(7), w.at(4), w.at(5), w.at(6)};
    }
    // The source x of every quad drawn from the picture file.
    std::vector<int> sourcesOf(SubForm* window, const std::string& file) {
        std::vector<int> out;
        for (const std::string& quad : quadsOf(window, file))
            out.push_back(std::stoi(quad.substr(quad.find(" <- ") + 4)));
        return out;
    }
    Car* readyCar(int slot) { return carOfBodyZero(slot, 50 + slot, "Arrow", 3, true); }
    SubForm* lineUp(std::vector<std::vector<int>> places) {
        gameInt(GameInt::RACE_ENTRY_INDEX) = kRookieCup;
        auto* s = new SubForm(20);
        shown(s);
        s->rows = std::move(places);
        s->values = {1, 2 * static_cast<int>(s->rows.size())};
        return s;
    }
    enginetest::LanguageScope japanese{true};
};

TEST_F(RaceScreensPaintTest, TheEntryListWindowsTakeTheirHeightAndBodyFromTheEntry) {
    struct Case {
        int mode;
        int entry;
        std::vector<int> rect;
        bool description;
    };
    for (const Case& c :
         {Case{39, kRookieCup, {19, 73, 221, 192}, true}, Case{39, kDoubleHeader, {19, 73, 221, 192}, false},
          Case{40, kJuniorSeries, {19, 69, 221, 196}, false}}) {
        SCOPED_TRACE(c.entry);
        SubForm* list = screen(c.mode, {c.entry});
        const std::vector<std::string> drawn = texts(list);
        EXPECT_EQ(inner(list), c.rect);
        EXPECT_TRUE(has(drawn, "エントリーする"));
        CircuitData* circuit = game().circuits.get(game().entries.get(c.entry)->races[0][0]);
        EXPECT_EQ(has(drawn, circuit->text12.text), c.description);
        forms()->closeForm(list);
        frame();
    }
    // Nothing to enter: the plain page, no button.
    SubForm* empty = screen(40, {});
    const std::vector<std::string> drawn = texts(empty);
    EXPECT_EQ(inner(empty), (std::vector<int>{19, 73, 221, 192}));
    EXPECT_TRUE(has(drawn, "開催されていません"));
    EXPECT_FALSE(has(drawn, "エントリーする"));
}

TEST_F(RaceScreensPaintTest, LevelMarksAreFullHalfOrEmptyTwoLevelsAMark) {
    struct Case {
        int level;
        std::vector<int> sources;
    };
    for (const Case& c : {Case{3, {0, 32, 0, 16, 0, 0, 0, 0}}, Case{0, {0, 0, 0, 0, 0, 0, 0, 0}},
                          Case{8, {0, 32, 0, 32, 0, 32, 0, 32}}, Case{7, {0, 32, 0, 32, 0, 32, 0, 16}}}) {
        SCOPED_TRACE(c.level);
        game().entries.get(kRookieCup)->level = c.level;
        SubForm* list = screen(39, {kRookieCup});
        painted(list); // the pictures load on their first drawing
        EXPECT_EQ(sourcesOf(list, "levelmarks.png"), c.sources);
        forms()->closeForm(list);
        frame();
    }
}

TEST_F(RaceScreensPaintTest, TheCoursePageShowsAFrozenRoadWithItsTrailingBlank) {
    auto* pages = new SubForm(19);
    pages->targetIndex = kIceCup;
    pages->values = {0};
    shown(pages);
    const std::vector<std::string> drawn = texts(pages);
    EXPECT_TRUE(has(drawn, "凍結路 "));
    EXPECT_TRUE(has(drawn, "-:--:--")) << "no record yet";
    EXPECT_TRUE(has(drawn, game().entries.get(kIceCup)->name.text)) << "a single race's title";
    EXPECT_EQ(pages->images.length, 1);
    EXPECT_NE(pages->images.get(0), nullptr) << "the course's picture";
}

TEST_F(RaceScreensPaintTest, TheLineUpDrawsItsPlacesAndGaugesWithoutReadingPastThem) {
    Car* car = readyCar(0);
    Group* group = game().groups.get(0);
    // One group: one place, the window 126 high.
    SubForm* one = lineUp({{0, 0}});
    EXPECT_TRUE(has(texts(one), "出発する"));
    EXPECT_EQ(inner(one), (std::vector<int>{19, 97, 221, 157}));
    // A group without a driver shows "設定する" for its racer; a car
    // without durability an empty gauge.
    group->driverId = -1;
    car->params.at(3) = 0;
    car->durability = 0;
    const std::vector<int> gauge = sourcesOf(one, "cards.png");
    int fills = 0;
    for (int x : gauge)
        if (x == 70) ++fills;
    EXPECT_EQ(fills, 1) << "the empty gauge only";
    int settings = 0;
    for (const std::string& t : texts(one))
        if (t == "設定する") ++settings;
    EXPECT_EQ(settings, 1);
    forms()->closeForm(one);
    frame();
    // Neither set: the place's number, two "設定する".
    SubForm* empty = lineUp({{-1, -1}});
    const std::vector<std::string> drawn = texts(empty);
    EXPECT_TRUE(has(drawn, "1台目の出場枠"));
}

// The picture of a place taken: the car, its values in the value digits,
// its grade and durability, the car and racer lines.
TEST_F(RaceScreensPaintTest, TheLineUpPicture) {
    readyCar(0);
    expectPicture(lineUp({{0, 0}}), "line-up", true);
}

// The same, booted in English.
class RaceScreensEnglishTest : public RaceScreensPaintTest {
  protected:
    enginetest::LanguageScope english{false};
};

TEST_F(RaceScreensEnglishTest, TheRaceScreensDrawNoJapanese) {
    Car* car = readyCar(0);
    auto check = [&](SubForm* window, const std::string& what) {
        size_t drawn = 0;
        for (int i = 0; i < 3; ++i)
            for (const std::string& t : texts(window)) {
                EXPECT_FALSE(hasJapanese(t)) << what << ": '" << t << "'";
                ++drawn;
            }
        EXPECT_GE(drawn, 6u) << what << " draws its texts";
        forms()->closeForm(window);
        frame();
    };
    for (int entry : {kRookieCup, kDoubleHeader, kIceCup})
        check(screen(39, {entry}), "single-race list " + std::to_string(entry));
    check(screen(40, {kJuniorSeries}), "series list");
    check(screen(40, {}), "empty list");
    for (int entry : {kIceCup, kJuniorSeries}) {
        auto* pages = new SubForm(19);
        pages->targetIndex = entry;
        pages->values = {0, 1};
        check(shown(pages), "course pages " + std::to_string(entry));
    }
    check(lineUp({{0, 0}, {-1, -1}}), "line-up");
    EntryData* series = game().entries.get(kJuniorSeries);
    series->enter();
    gameInt(GameInt::DOZAD_DOVU_ENTRY_ID) = kJuniorSeries;
    for (int page : {0, 1}) {
        auto* standings = new SubForm(21);
        shown(standings);
        standings->tab = page;
        check(standings, "standings page " + std::to_string(page));
    }
    // The practice run: rolling with the aura button, then settled.
    auto* racer = new Human();
    racer->driver = game().groups.get(0)->getDriverId();
    ASSERT_GE(racer->driver, 0);
    racer->setCar(car);
    racer->car = car;
    game().humans.addElement(racer);
    game().characters.get(racer->driver)->aura = 1;
    for (int phase : {0, 4}) {
        SubForm* practice = screen(65, {game().humans.size() - 1, 0, -1});
        practice->tab = phase;
        practice->animStep = 25;
        check(practice, "practice run phase " + std::to_string(phase));
    }
}

} // namespace
