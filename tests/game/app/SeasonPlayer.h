#pragma once

// A player of whole games for the tests and the benchmarks: a new game of the
// built bundle from the title's new-game window to its ending, played in
// process through the game's own screens and keys, frame by frame on the
// game's frame loop, with nothing painted. It answers every window as the
// select key would, develops a car when the garage has an empty place and
// the money (selling its weakest car when the garage is full and a clearly
// better body is in reach), hires when a seat is empty (and names who leaves when the game
// asks for room), renews the contracts it can pay, fits and researches parts,
// signs the sponsors offered, enters every race and series the team may
// enter and plays every race day through to its results and ceremony. Its
// choices depend on nothing but the game, so a seed plays the same game
// every time.
//
// After every game week it checks the game: the money against the start
// money and the ledgers, the console, the standings against the race
// records, the load checks of a saved game run on the live one, and at each
// year's end a save that loads back and saves the same bytes. What fails is
// written to faults; a fault that stops the game stops the play.
//
//     player.startNewGame(7);          // a fixture of a test, or a SeasonRun
//     player.playUntil(SeasonPlayer::stampOf(2, 0, 0));
//     while (player.playWeek()) {}     // on to the ending
//     player.finish();                 // score sheet, carry-over list, title
//
// By touch (byTouch set before startNewGame) it never presses a key: where
// it would, it paints the frame, finds among the touch areas that the
// screen on top and the pad registered the one that does what the key does
// (a row or page of the cursor it is heading for, a button of that key, the
// pad's soft key) and taps its centre, down for a frame, then up; a
// confirm-type item is tapped a second time as the player sees it focused.
// An action no area offers is counted in touchActionsMissing and played by
// its key, so that the play goes on.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/screens/TitleFixture.h"
#include "platform/Clock.h"

class Car;
class CarData;
class Character;
class Group;
class RaceForm;
class RoomForm;
class SubForm;
class SurfaceBase;
class TouchComponent;

// What a game played by the season player tells its player, year by year:
// the numbers of the balance report (SeasonPlayer::balanceReport).
struct SeasonBalance {
    // One race of a race day as the player's best car met it.
    struct Race {
        int circuit = -1;
        // The player's best qualifying place (0 pole) among cars, the
        // player's time and the rivals' fastest and slowest, in ms.
        int place = 0;
        int cars = 0;
        int playerTime = 0;
        int rivalFastest = 0;
        int rivalSlowest = 0;
        // The speed, acceleration and cornering of the player's best car
        // with its parts (own) and with the practice run's setting on top
        // (set), and the rivals' average of theirs.
        int ownSum = 0;
        int setSum = 0;
        int rivalSum = 0;
        // The grade (0 "×" to 3 "◎") of the best car on the race's road.
        int grade = 0;
    };
    struct Year {
        int year = 0;
        long long moneyAtEnd = 0;
        int raceDays = 0;
        // The longest race day, line-up to the room, in frames.
        int longestRaceDay = 0;
        // The best car at the year's end (speed + acceleration + cornering,
        // with its parts): its three values and their bars in per mille.
        std::array<int, 3> bestValues{};
        std::array<int, 3> bestFills{};
        // The grades (0 "×" to 3 "◎") the player's cars raced with on their
        // races' road, counted by grade; the grades of appeal and repair of
        // the bodies the player could build this year.
        std::array<int, 4> roadGrades{};
        std::array<int, 4> appealGrades{};
        std::array<int, 4> repairGrades{};
        std::vector<Race> races;
        // Per circuit: the rivals' qualifying estimates and race laps, ms.
        std::map<int, std::vector<int>> estimates;
        std::map<int, std::vector<int>> laps;
        // The highest gear and speed a car of the player's reached.
        int topGear = 0;
        float topSpeed = 0;
        // Races the player's best car won.
        int wins = 0;
        // The player's cars wrecked, and the durability a race took of a
        // car (per mille of its full durability): the most and the sum
        // over racers.
        int wrecks = 0;
        int wearMost = 0;
        long long wearSum = 0;
        int wornRacers = 0;
        // The lowest durability a car of the player's started a race with
        // (per mille of its full), and the starts below 30 per cent, where
        // a car drives slower.
        int lowestStart = 1000;
        int slowStarts = 0;
        // Durability the groups repaired, and the best group's Tech at the
        // year's end.
        long long repaired = 0;
        int bestTech = 0;
        // The garage's places, the cars in it and the work groups at the
        // year's end.
        int places = 0;
        int cars = 0;
        int groups = 0;
        // Research data held and research items done at the year's end.
        int researchData = 0;
        int itemsDone = 0;
        // The year's ledger: income and expense by category (prizes,
        // sponsors, drivers, mechanics, development, other).
        std::vector<std::vector<long long>> ledger;
    };
    std::vector<Year> years;
    // Every entry's first place: {entry, prize} (the series' champion prize
    // for a Dozad Dovu).
    std::vector<std::pair<int, int>> firstPrizes;
    // Every entry as the last year ended: {entry, times entered, times won,
    // best final place (0 first, -1 none)}.
    std::vector<std::array<int, 4>> entries;
};

class SeasonPlayer : public TitleFixture {
  public:
    // A date as one number, year * 10000 + month * 100 + week.
    static int stampOf(int year, int month, int week) { return year * 10000 + month * 100 + week; }

    // The built bundle booted to its title with the random numbers seeded,
    // then a new game in slot 0 through the new-game window, up to its
    // room.
    void startNewGame(int seed);
    // Plays frames until the game's week has changed (the weekly checks
    // run then) or the ending has come; false once the ending has come or
    // a fault stopped the play.
    bool playWeek();
    // Plays to the game week stamp (stampOf) or the ending.
    void playUntil(int stamp);
    // After the ending: the score sheet's pages and the carry-over list
    // answered, up to the title; then the closing checks.
    void finish();

    // The game's date now, as stampOf.
    int stamp();
    // What went wrong, in the order found; joined, one a line.
    std::vector<std::string> faults;
    static std::string joined(const std::vector<std::string>& lines);
    // Race days of the team run to their results, weeks played and years
    // whose save was loaded back.
    int raceDays = 0;
    int weeks = 0;
    int yearsChecked = 0;
    long long framesRun = 0;
    // What the player did (the indexes are Deed): entries entered, cars put
    // under development, people hired, sponsors signed, research started,
    // parts fitted, contracts renewed, cars sold to make room for a better
    // one; with everyDeed also parts and bodies improved, cars painted and
    // dismantled, games saved and loaded again from the title, and
    // contracts released.
    std::array<int, 14> done{};
    // Also improves parts and bodies, paints and dismantles a car once,
    // saves the game in the room and loads it again from the title once,
    // and fits the part it chose for a slot rather than the one under the
    // parts choice's cursor.
    bool everyDeed = false;
    // Called after each game year's closing checks with the year that
    // ended (0 for the first).
    std::function<void(int)> onYearEnd;
    // Called after every frame the player plays.
    std::function<void()> onFrame;
    // The game has come to its ending.
    bool ended = false;
    // Played by touch alone (before startNewGame).
    bool byTouch = false;
    // By touch: the taps made, and the actions no touch area offered (each
    // "mode M: key K" or the form's name), in the order found.
    int taps = 0;
    std::vector<std::string> touchActionsMissing;
    // The score sheet's rows as they ended the game.
    std::vector<long long> scoreSheet;

    // The balance of the game played so far, one entry per year begun,
    // and its report: a few lines a year.
    SeasonBalance balance;
    std::string balanceReport() const;
    // The median of values (0 when empty).
    static int median(std::vector<int> values);

    // The indexes of done.
    enum Deed {
        kEntered,
        kCarDeveloped,
        kHired,
        kSponsorSigned,
        kResearched,
        kFitted,
        kRenewed,
        kImprovedPart,
        kImprovedBody,
        kPainted,
        kDismantled,
        kSavedAndLoaded,
        kReleased,
        kSold
    };

  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    // What the player is about between the room and the screens it opens.
    enum Goal {
        kNoGoal,
        kEnterRace,
        kDevelopCar,
        kHire,
        kSponsor,
        kResearch,
        kFitPart,
        kImprovePart,
        kImproveBody,
        kPaint,
        kDismantle,
        kSaveAndLoad,
        kSellCar,
        kGoalCount
    };
    static Deed deedOf(Goal goal) {
        if (goal == kSellCar) return kSold;
        return static_cast<Deed>(goal <= kFitPart ? goal - 1 : goal);
    }

    // One frame: the key this frame asks for (by touch, the tap in its
    // place), the game's frame, the money's watch.
    void playFrame();
    void runFrame();
    // By touch: true when the key is played by a tap (or the frame is
    // painted to see the areas first); false when no area offers it.
    bool tapFor(int key);
    // The touch area that does what the key does, and its surface.
    TouchComponent* areaFor(int key, SurfaceBase*& surface);
    void tapAt(SurfaceBase& surface, const TouchComponent& area);
    // The key the player taps before the next frame (0 none).
    int chooseKey();
    int keyForWindow(SubForm& window);
    int keyForGoal(SubForm& window);
    int keyForRoom(RoomForm& room);
    int keyForRace(RaceForm& race);
    int keyForBox(SubForm& box);
    int keyForContract(SubForm& window);
    int keyForLineUp(SubForm& window);
    // The soft key showing the caption, 0 when neither does.
    int softKey(int caption);
    // Back out of a screen: its "戻る", else the left arrow of a menu over
    // the room menu.
    int backKey(SubForm& window);
    // The keys that move a menu's cursor to the entry of the label and take
    // it; back when the menu has no such entry.
    int menuKey(SubForm& menu, int label);
    // The keys that bring the list's row holding the value under its cursor
    // (up and down) and take it; back when no row holds it.
    int rowKey(SubForm& list, int value);
    // The same for pages turned by left and right, page the one shown.
    int pageKey(SubForm& window, const std::vector<int>& values, int value, int page);
    // The key that moves a value by the arrows (left and right wrap over
    // count) to the wanted one; 0 when it is there.
    static int across(int now, int wanted, int count);
    static int upDown(int now, int wanted);
    // Every other frame: a key held for one latch is taken once (by touch,
    // every frame).
    int press(int key);

    // The balance's watch over a frame, and what a year's end adds.
    void watchBalance();
    void recordRace(RaceForm& race);
    void closeBalanceYear(int year);
    SeasonBalance::Year& balanceYear();
    Car* bestCar();

    bool wanted(Goal goal);
    // A count from the game that the goal's deed raises.
    long long deedCount(Goal goal);
    // The goals' choices, worked out when the goal starts.
    int chooseEntry(bool series);
    int chooseBody(int& drive);
    Character* chooseHire(int& group);
    int chooseResearch();
    int chooseFitting(int& slot, int& part);
    // The garage slot of a car to sell for a clearly better new one, -1
    // none.
    int chooseSale();
    // The development forecast of some group for the body is "as
    // designed" or better.
    bool withinReach(CarData* body);
    int choosePartImprovement();
    int chooseBodyImprovement(int& param);
    // The garage slot of a ready car (of a paintable body), -1 none.
    int readyCar(bool paintable);
    int readyCars();
    int keyForGarage(SubForm& garage);
    // The room's soft key that starts the goal: its menu, or its save first.
    int openingCaption();
    int freeGroup();
    long long money();

    void fault(const std::string& what);
    // The weekly and yearly checks.
    void checkWeek();
    void checkYear(int year);
    void checkStandings();

    platform::VirtualClock clock;
    long long frameIndex = 0;
    // Money at the start and the ledgers' sum since, kept frame by frame.
    long long startMoney = 0;
    long long booked = 0;
    long long lastYearBalance = 0;
    int lastYear = 0;
    // Frames since the date last moved and the top form last changed.
    int idleFrames = 0;
    int sameTopFrames = 0;
    FormBase* lastTop = nullptr;
    bool stopped = false;
    size_t consoleSeen = 0;
    int yearToCheck = -1;

    Goal goal = kNoGoal;
    int lastGoal = 0;
    std::array<int, kGoalCount> triedOn{};
    bool goalOpened = false;
    int goalFrames = 0;
    // The goal's target: an entry, a body and drive, a person and group,
    // an item, a garage slot and part.
    int target = -1;
    int target2 = -1;
    int target3 = -1;
    bool series = false;
    long long deedsBefore = 0;
    SubForm* answeredContract = nullptr;
    // The race day under way for the balance: the frame its line-up
    // opened (-1 none), whether its race is recorded, and the cars'
    // durability at its start.
    long long raceDayStart = -1;
    bool lineUpShown = false;
    bool raceRecorded = false;
    std::vector<std::pair<Car*, int>> startDurability;
    // The year's ledger as the last frame left it.
    std::vector<std::vector<long long>> lastLedger;
    // The cars' durability at the last frame, for the repairs.
    std::vector<std::pair<Car*, int>> lastDurability;
    // The save and load: saved in the room, then loads seen from the title.
    bool savedForLoad = false;
    bool titleSeen = false;
    int loads = 0;
    int lastStamp = 0;
    // Where the key chosen this frame heads: a value key of the screen on
    // top and the value wanted there (the row the arrows walk to), or none.
    int aimKey = 0;
    int aimValue = 0;
    void aim(int key, int value) {
        aimKey = key;
        aimValue = value;
    }
    bool paintNext = false;
    int settleFrames = 0;
    // By touch: the last frame painted and the form then on top.
    long long paintedFrame = -1;
    FormBase* paintedTop = nullptr;
};

// The player outside a test, for a benchmark: set up when made, torn down
// when it goes.
//
//     SeasonRun player;
//     player.onYearEnd = [](int year) { ... };
//     player.startNewGame(7);
//     player.playUntil(SeasonPlayer::stampOf(10, 3, 0));
class SeasonRun : public SeasonPlayer {
  public:
    SeasonRun() { SeasonPlayer::SetUp(); }
    ~SeasonRun() override { SeasonPlayer::TearDown(); }
    void TestBody() override {}
};
