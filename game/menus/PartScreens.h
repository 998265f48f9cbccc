#pragma once

#include <vector>

class AppData;
class Car;
class Graphics;
class PartsData;
class String;
class SubForm;

// The parts and research screens: the research list (29), the parts choice
// (32) and the carried-over parts choice (79), the improvement lists (35
// parts, 37 car bodies) and pages (36, 38), parts fitting (67), car
// dismantling (73) and painting (76), and the previews of the carried-over
// body choice (78). Their steps are static functions of this class,
// registered in the rows of the screen table (ScreenTable.cpp).
class PartScreens {
  public:
    // --- The research list (29): the researchable items, four rows shown.
    // Select checks the research data and opens the group picker 46; the
    // group chosen pays the price and starts the research.
    static void setUpResearch(SubForm& form);
    static int updateResearch(SubForm& form);
    static void paintResearch(SubForm& form, Graphics* g);

    // --- The parts choice (32, a slot of the fitting) and the carried-over
    // parts choice (79): the parts of values by type tab, tab 0 all of them;
    // rows hold the tabs, values the type of each tab. 32 closes with the
    // part chosen (-1 the removal row), -99 when backed out of.
    static void setUpPartsChoice(SubForm& form);
    static int updatePartsChoice(SubForm& form);
    static void paintPartsChoice(SubForm& form, Graphics* g);

    // --- The improvement lists: 35 the owned parts by type tab, 37 the
    // available car bodies. Each opens its page (36, 38) and closes with 0
    // once an improvement has started, -99 when backed out of.
    static void setUpPartsImprovement(SubForm& form);
    static void setUpBodyImprovement(SubForm& form);
    static int updatePartsImprovement(SubForm& form);
    static int updateBodyImprovement(SubForm& form);
    static void paintImprovementList(SubForm& form, Graphics* g);

    // --- The improvement pages: 36 a part, 38 a car body and one of its four
    // parameters (cursor), paging through values. The group picker 48 starts
    // the group's work; the page closes with -1 then, else with the index it
    // showed.
    static int updatePartPage(SubForm& form);
    static int updateBodyPage(SubForm& form);
    static void paintImprovementPage(SubForm& form, Graphics* g);

    // --- Parts fitting (67): the car of garage slot targetIndex, one row
    // per part slot, then the group row and the fit row.
    static void setUpFitting(SubForm& form);
    static int updateFitting(SubForm& form);
    static void paintFitting(SubForm& form, Graphics* g);

    // --- Car dismantling (73): the car of garage slot targetIndex is taken
    // apart by the best analyst for subIndex research data.
    static void setUpDismantling(SubForm& form);
    static int updateDismantling(SubForm& form);
    static void paintDismantling(SubForm& form, Graphics* g);

    // --- Painting (76): the car of garage slot targetIndex in each colour,
    // a colour bought after a confirmation.
    static void setUpPainting(SubForm& form);
    static int updatePainting(SubForm& form);
    static void paintPainting(SubForm& form, Graphics* g);

    // --- The carried-over body choice (78): the pictures of the bodies of
    // values in colour targetIndex.
    static void setUpCarryOverBodies(SubForm& form);

    // The listed parameters of part that are not 0, in a grid of one to
    // three columns between left and right from top, lineHeight apart:
    // first its type's name when withType, and its note below when fewer
    // than four entries. roadShift lowers a road-surface name drawn smaller
    // in English; lastColumnDown moves the first line's last entry a line
    // lower when there are more than four entries.
    struct DetailLayout {
        int left;
        int right;
        int top;
        int lineHeight;
        bool withType;
        int roadShift;
        bool lastColumnDown;
        int noteY;
    };
    static void drawPartDetails(SubForm& form, Graphics* g, PartsData* part, const DetailLayout& layout);
    // The entries drawPartDetails lays out: -1 the type's name, else the
    // parameters.
    static std::vector<int> detailEntries(PartsData* part, bool withType);
    // Columns of n entries: 1, 2 for two or four, else 3.
    static int columnsOf(int n) { return n == 1 ? 1 : (n == 2 || n == 4) ? 2 : 3; }
    // The car of garage slot targetIndex; an empty slot raises
    // "NullPointerException".
    static Car* garageCar(SubForm& form);
    // The window title of an improvement screen in the device's language:
    // spaced is its text with the blank the page number follows, the key of
    // its English as a title (the text without the blank names the task).
    static String improvementTitle(const char* spaced);
    // The research data the player holds; 0 without a game.
    static int researchData(AppData* app);
    // A list row's name from its left at (x, y), its font made smaller for a
    // long name as the cards fit theirs.
    static void drawName(Graphics* g, const String& name, int x, int y, int colour);
    // A common-pack icon of bank 8 (its icon track) by its top left.
    static void drawIcon(SubForm& form, Graphics* g, int frame, int x, int y);
};
