#pragma once

class Graphics;
class SubForm;

// The race screens: the course pages (19), the race line-up (20), the team
// standings (21), the entry lists (39, 40) and the practice run (65). Their
// steps are static functions of this class, registered in the rows of the
// screen table (ScreenTable.cpp).
class RaceScreens {
  public:
    // --- The entry lists, one open entry a page: single races (39) and
    // Dozad Dovu series (40). values the entries listed, tab the page,
    // values2 a counter per entry record of the frames its "new" mark was
    // drawn, images (39) one course picture per listed entry. Entering
    // books the entry and closes with 0; back closes with -1.
    static void setUpEntryList(SubForm& form);
    static int updateEntryList(SubForm& form);
    static void paintEntryList(SubForm& form, Graphics* g);

    // --- The course pages (19) of the entry targetIndex: values the race
    // rows shown, one a page (tab), images one course picture a page
    // (flag1: the first ones were handed over by the opener).
    static void setUpCoursePages(SubForm& form);
    static int updateCoursePages(SubForm& form);
    static void paintCoursePages(SubForm& form, Graphics* g);

    // --- The race line-up (20) of the race-day entry: rows one starting
    // place each {garage slot, group index}, values {cursor column, cursor
    // row}. Starting writes the line-up (game ints 26 to 29) and closes
    // with 1; withdrawing runs the race without the team and closes with
    // -1.
    static void setUpLineUp(SubForm& form);
    static int updateLineUp(SubForm& form);
    static void paintLineUp(SubForm& form, Graphics* g);

    // --- The team standings of the entered Dozad Dovu (21): tab the page
    // (0 the season's points, 1 race by race), cursor the row, scrollTop
    // the first of the seven rows shown.
    static int updateStandings(SubForm& form);
    static void paintStandings(SubForm& form, Graphics* g);

    // --- The practice run (65), opened by the race with values {figure
    // index, circuit id, time to beat (-1 none)}: the car's three setting
    // values rolled from the driver's skills, graded and counted up; an
    // aura the driver holds may roll again with a bonus. Closes with the
    // estimated lap time.
    static void setUpPracticeRun(SubForm& form);
    static int updatePracticeRun(SubForm& form);
    static void paintPracticeRun(SubForm& form, Graphics* g);
};
