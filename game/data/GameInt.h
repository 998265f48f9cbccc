#pragma once

// The int32 slots of the game record (AppData::gameRecord->ints), by index.
// Every rule, screen and the race address the record through these names;
// the index of each value is part of the save format and never moves.
struct GameInt {
    static constexpr int YEAR = 0;
    // 0..11.
    static constexpr int MONTH = 1;
    // 0..3.
    static constexpr int WEEK = 2;
    // Time within the week, 0..86,399.
    static constexpr int TICK = 3;
    // Centre of the race screen's map view, kept between race days.
    static constexpr int RACE_VIEW_X = 4;
    static constexpr int RACE_VIEW_Y = 5;
    // Bit set of the event scripts.
    static constexpr int STORY_FLAGS = 6;
    static constexpr int RESERVED7 = 7;
    // Copied into every delayed event a script schedules; the person events
    // speak as. -1 none.
    static constexpr int EVENT_STAMP = 8;
    // 0 drawing first, 1 speed first.
    static constexpr int SCREEN_MODE = 9;
    // The race's speed setting, 0 fast, 1 normal; the room's double speed.
    static constexpr int RACE_SPEED = 10;
    // 1 once the game has reached its ending.
    static constexpr int GAME_CLEARED = 11;
    // The serial the next figure takes (Human::init).
    static constexpr int FIGURE_SERIAL = 12;
    // Format version of the save.
    static constexpr int SAVE_VERSION = 13;
    // Raised at every month change.
    static constexpr int MONTH_COUNT = 14;
    static constexpr int MENU_VALUE15 = 15;
    // 0, 1 or 2: 2, 4 or 6 car places.
    static constexpr int GARAGE_LEVEL = 16;
    // The player's result of the last race day; -1 none.
    static constexpr int LAST_RACE_RESULT = 17;
    static constexpr int RESERVED18 = 18;
    static constexpr int NEXT_CAR_SERIAL = 19;
    // The weekly step's five-week counter.
    static constexpr int WEEK_CYCLE = 20;
    static constexpr int RESERVED21 = 21;
    // Research data points, 0..999.
    static constexpr int RESEARCH_DATA = 22;
    // The single-race and the Dozad Dovu entry the player is entered in; -1 none.
    static constexpr int SINGLE_ENTRY_ID = 23;
    static constexpr int DOZAD_DOVU_ENTRY_ID = 24;
    // The entry whose race day is running; -1 none.
    static constexpr int RACE_ENTRY_INDEX = 25;
    // The race line-up: group index and car place of each pair; -1 none.
    static constexpr int RACER1_GROUP = 26;
    static constexpr int RACER1_CAR = 27;
    static constexpr int RACER2_GROUP = 28;
    static constexpr int RACER2_CAR = 29;
    // The player's racers of the race day being run and their cars' serials.
    static constexpr int RACE_DRIVER1 = 30;
    static constexpr int RACE_CAR1_SERIAL = 31;
    static constexpr int RACE_DRIVER2 = 32;
    static constexpr int RACE_CAR2_SERIAL = 33;
    // Sponsors that may be under contract at once.
    static constexpr int SPONSOR_LIMIT = 34;
    // Bad practice-run rolls in a row.
    static constexpr int BAD_ROLL_STREAK = 35;
    // Research data gathered during the current race.
    static constexpr int RACE_RESEARCH_DATA = 36;
    // Class (league) of the player's team.
    static constexpr int LEAGUE = 37;
    // Paid ordinary trainings (held below the int range), and trainings since
    // the last great success.
    static constexpr int TRAININGS_PAID = 38;
    static constexpr int TRAININGS_SINCE_GREAT = 39;
    // Last display states of two room elements (the bad and the good mark).
    static constexpr int ROOM_SHOWN40 = 40;
    static constexpr int ROOM_SHOWN41 = 41;
    // The best practice-run setting value ever rolled, per value.
    static constexpr int BEST_SETTING1 = 42;
    static constexpr int BEST_SETTING2 = 43;
    static constexpr int BEST_SETTING3 = 44;
    static constexpr int MENU_VALUE45 = 45;
    // Re-check countdowns of the unlock check groups 2 to 5.
    static constexpr int CHECK_COUNTDOWN2 = 46;
    static constexpr int CHECK_COUNTDOWN3 = 47;
    static constexpr int CHECK_COUNTDOWN4 = 48;
    static constexpr int CHECK_COUNTDOWN5 = 49;
    static constexpr int RACE_TOTAL50 = 50;
    static constexpr int RACES_RUN = 51;
    static constexpr int RACES_WON = 52;

    // The number of slots of a game record.
    static constexpr int COUNT = 53;
};
