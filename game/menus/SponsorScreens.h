#pragma once

#include <vector>

class AppData;
class Graphics;
class Property;
class SubForm;

// The sponsor and end screens: the score sheet (14), the new-game set-up
// (18), team information (22), the sponsor screens (26 to 28, 75), the half-
// year sponsor payment (66), the pickers (78, 79) and the carried-over
// record list (80). Their steps are static functions of this class,
// registered in the rows of the screen table (ScreenTable.cpp).
class SponsorScreens {
  public:
    // The game record of the game in hand; without one the screen fails
    // (a console line, and it closes).
    static Property& gameOf(AppData* app);

    // --- The sponsor menu (26) and the sponsor cards (27 candidates, 28 the
    // sponsors under contract, 75 an introduction); SponsorSteps.cpp and
    // SponsorPaint.cpp.
    // Help event 215 with the sponsor limit, the first time.
    static void setUpSponsorMenu(SubForm& form);
    // The two rows: the sponsors under contract (28) and new ones (27).
    static int updateSponsorMenu(SubForm& form);
    // One counter per sponsor record: its page has been shown.
    static void setUpCandidates(SubForm& form);
    // A page per sponsor of values; select applies for a contract (within
    // the limit), back clears the new marks of the pages shown.
    static int updateCandidates(SubForm& form);
    // select cancels the contract of the sponsor on the page.
    static int updateContracted(SubForm& form);
    // select asks for the sponsor on the page to be introduced (unlocked);
    // there is no way back.
    static int updateIntroduction(SubForm& form);
    static void paintSponsorMenu(SubForm& form, Graphics* g);
    static void paintSponsorCard(SubForm& form, Graphics* g);

    // --- The half-year payment (66; SponsorPayment.cpp): rows {shown, fee,
    // bonus} revealed one by one and the total; "受け取る" books it, then the
    // period points pour into the rating gauges; "了解" schedules the
    // rewards of the gauges full for the first time and closes.
    static void setUpPayment(SubForm& form);
    static int updatePayment(SubForm& form);
    static void paintPayment(SubForm& form, Graphics* g);

    // --- Team information (22; TeamInfo.cpp): page 0 the team and its
    // staff in a line-up, page 1 the car bodies obtained.
    static void setUpTeamInfo(SubForm& form);
    static int updateTeamInfo(SubForm& form);
    static void paintTeamInfo(SubForm& form, Graphics* g);

    // --- The final score sheet (14; ScoreSheet.cpp, CarryOverRecords.cpp):
    // eleven rows on two pages counting up; the second page's select keeps
    // the best score, writes the carry-over records and closes.
    static void setUpScoreSheet(SubForm& form);
    static int updateScoreSheet(SubForm& form);
    static void paintScoreSheet(SubForm& form, Graphics* g);
    // The end of the game's records (best sponsor levels, car bodies, parts
    // and people), saved with the system data; the notice items {kind 0 a
    // body / 1 a part, index, 1 updated / 0 new} of the bodies and parts
    // that were recorded.
    static std::vector<std::vector<int>> recordCarryOver(SubForm& form);

    // --- The new-game set-up (18; NewGame.cpp): the team's name and
    // colour, the body and the part to carry over, the start.
    static int updateNewGame(SubForm& form);
    static void paintNewGame(SubForm& form, Graphics* g);

    // --- The pickers and the record list (Pickers.cpp): 78 one value of
    // values at a time, 79 a list per tab of rows; both close with the
    // value chosen, -99 for "解除", -1 backed out of. 80 scrolls its records.
    static int updateValuePicker(SubForm& form);
    static int updateListPicker(SubForm& form);
    static int updateRecordList(SubForm& form);
};
