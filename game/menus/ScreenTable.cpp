#include "game/menus/ScreenTable.h"

#include <array>

#include "game/menus/CarScreens.h"
#include "game/menus/DialogScreens.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/PartScreens.h"
#include "game/menus/RaceScreens.h"
#include "game/menus/SponsorScreens.h"
#include "game/menus/StaffScreens.h"
#include "game/menus/StandInScreens.h"
#include "game/menus/SubForm.h"
#include "game/menus/WaitScreens.h"

namespace {

using Row = ScreenTable::Row;

// One row per mode, in mode order: {mode, update, set-up, painter}. Each row
// has its comment line above it, so that rows registered by different
// changes merge without touching each other.
// clang-format off
constexpr std::array<Row, SubForm::MODE_COUNT> kRows = {{
    // 0 conversation window
    {0, &DialogScreens::updateConversation, nullptr, &DialogScreens::paintConversation},
    // 1 message or confirmation box
    {1, &DialogScreens::updateMessageBox, nullptr, &DialogScreens::paintMessageBox},
    // 2 room menu
    {2, &MenuScreens::updateRoomMenu, &MenuScreens::setUpRoomMenu, &MenuScreens::paintRoomMenu},
    // 3 pop-up menu (nothing opens it)
    {3, &MenuScreens::updatePlainMenu, nullptr, &MenuScreens::paintPopupMenu},
    // 4 system menu
    {4, &MenuScreens::updateSystemMenu, &MenuScreens::setUpSystemMenu, &MenuScreens::paintPopupMenu},
    // 5 race-day menu
    {5, &MenuScreens::updateRaceDayMenu, &MenuScreens::setUpRaceDayMenu, &MenuScreens::paintPopupMenu},
    // 6 headquarters menu
    {6, &MenuScreens::updateHeadquartersMenu, &MenuScreens::setUpHeadquartersMenu, &MenuScreens::paintPopupMenu},
    // 7 improvement menu
    {7, &MenuScreens::updateImprovementMenu, &MenuScreens::setUpImprovementMenu, &MenuScreens::paintPopupMenu},
    // 8 event scene
    {8, &DialogScreens::updateEventScene, &DialogScreens::setUpEventScene, &DialogScreens::paintPictureWindow},
    // 9 settings
    {9, &MenuScreens::updateSettings, &MenuScreens::setUpSettings, &MenuScreens::paintSettings},
    // 10 how-to-play pages
    {10, &MenuScreens::updateManual, &DialogScreens::setUpManual, &DialogScreens::paintManual},
    // 11 save screen
    {11, &MenuScreens::updateSave, &DialogScreens::setUpSave, &DialogScreens::paintMessageBox},
    // 12 news window
    {12, &DialogScreens::updateNews, nullptr, &DialogScreens::paintNews},
    // 13 wait screen
    {13, &WaitScreens::update, nullptr, &WaitScreens::paint},
    // 14 final score sheet
    {14, &SponsorScreens::updateScoreSheet, &SponsorScreens::setUpScoreSheet, &SponsorScreens::paintScoreSheet},
    // 15 wait screen (nothing opens it)
    {15, &WaitScreens::update, nullptr, &WaitScreens::paint},
    // 16 message box opening the portal page (nothing opens it)
    {16, &DialogScreens::updateMessageBox, nullptr, &DialogScreens::paintMessageBox},
    // 17 save-slot menu
    {17, &MenuScreens::updateSlotMenu, &MenuScreens::setUpSlotMenu, &MenuScreens::paintPopupMenu},
    // 18 new-game set-up
    {18, &SponsorScreens::updateNewGame, &DialogScreens::setUpNewGame, &SponsorScreens::paintNewGame},
    // 19 race schedule
    {19, &RaceScreens::updateCoursePages, &RaceScreens::setUpCoursePages, &RaceScreens::paintCoursePages},
    // 20 race line-up
    {20, &RaceScreens::updateLineUp, &RaceScreens::setUpLineUp, &RaceScreens::paintLineUp},
    // 21 team standings
    {21, &RaceScreens::updateStandings, nullptr, &RaceScreens::paintStandings},
    // 22 team information
    {22, &SponsorScreens::updateTeamInfo, &SponsorScreens::setUpTeamInfo, &SponsorScreens::paintTeamInfo},
    // 23 nothing
    {23},
    // 24 nothing
    {24},
    // 25 nothing
    {25},
    // 26 sponsor menu
    {26, &SponsorScreens::updateSponsorMenu, &SponsorScreens::setUpSponsorMenu, &SponsorScreens::paintSponsorMenu},
    // 27 sponsor candidates
    {27, &SponsorScreens::updateCandidates, &SponsorScreens::setUpCandidates, &SponsorScreens::paintSponsorCard},
    // 28 current sponsors
    {28, &SponsorScreens::updateContracted, nullptr, &SponsorScreens::paintSponsorCard},
    // 29 research list
    {29, &PartScreens::updateResearch, &PartScreens::setUpResearch, &PartScreens::paintResearch},
    // 30 nothing
    {30},
    // 31 new car development
    {31, &CarScreens::updateDevelopment, &CarScreens::setUpDevelopment, &CarScreens::paintBodyChoice},
    // 32 parts choice
    {32, &PartScreens::updatePartsChoice, &PartScreens::setUpPartsChoice, &PartScreens::paintPartsChoice},
    // 33 nothing
    {33},
    // 34 nothing
    {34},
    // 35 parts improvement list
    {35, &PartScreens::updatePartsImprovement, &PartScreens::setUpPartsImprovement, &PartScreens::paintImprovementList},
    // 36 parts improvement page
    {36, &PartScreens::updatePartPage, nullptr, &PartScreens::paintImprovementPage},
    // 37 car model improvement list
    {37, &PartScreens::updateBodyImprovement, &PartScreens::setUpBodyImprovement, &PartScreens::paintImprovementList},
    // 38 car model improvement page
    {38, &PartScreens::updateBodyPage, nullptr, &PartScreens::paintImprovementPage},
    // 39 single-race entry list
    {39, &RaceScreens::updateEntryList, &RaceScreens::setUpEntryList, &RaceScreens::paintEntryList},
    // 40 Dozad Dovu entry list
    {40, &RaceScreens::updateEntryList, &RaceScreens::setUpEntryList, &RaceScreens::paintEntryList},
    // 41 driver training
    {41, &StaffScreens::updateTraining, &StaffScreens::setUpTraining, &StaffScreens::paintTraining},
    // 42 mechanic level-up
    {42, &StaffScreens::updateLevelUp, nullptr, &StaffScreens::paintTraining},
    // 43 group screen
    {43, &StaffScreens::updateGroup, &StaffScreens::setUpGroup, &CarScreens::paintGroupCard},
    // 44 pop-up menu (nothing opens it)
    {44, &MenuScreens::updatePlainMenu, nullptr, &MenuScreens::paintPopupMenu},
    // 45 staff menu
    {45, &MenuScreens::updateStaffMenu, &MenuScreens::setUpStaffMenu, &MenuScreens::paintPopupMenu},
    // 46 group picker for research
    {46, &CarScreens::updateGroupPicker, nullptr, &CarScreens::paintGroupCard},
    // 47 group picker for new car development
    {47, &CarScreens::updateGroupPicker, nullptr, &CarScreens::paintGroupCard},
    // 48 group picker for improvements
    {48, &CarScreens::updateGroupPicker, nullptr, &CarScreens::paintGroupCard},
    // 49 group picker of the hiring page
    {49, &CarScreens::updateHiringGroupPicker, nullptr, &CarScreens::paintGroupCard},
    // 50 group picker for parts fitting
    {50, &CarScreens::updateGroupPicker, nullptr, &CarScreens::paintGroupCard},
    // 51 driver-group picker
    {51, &CarScreens::updateDriverGroupPicker, nullptr, &CarScreens::paintGroupCard},
    // 52 race car picker
    {52, &CarScreens::updateCarPicker, nullptr, &CarScreens::paintMachineCard},
    // 53 notice of a newly available record
    {53, &DialogScreens::updateNotice, &DialogScreens::setUpNotice, &DialogScreens::paintPictureWindow},
    // 54 garage
    {54, &CarScreens::updateGarage, &CarScreens::setUpGarage, &CarScreens::paintMachineCard},
    // 55 nothing
    {55},
    // 56 nothing
    {56},
    // 57 staff list
    {57, &StaffScreens::updateStaffList, &StaffScreens::setUpStaffList, &StaffScreens::paintList},
    // 58 level-up and training page
    {58, &StaffScreens::updateMemberPage, nullptr, &StaffScreens::paintCard},
    // 59 pop-up menu (nothing opens it)
    {59, &MenuScreens::updatePlainMenu, &MenuScreens::setUpMemberMenu, &MenuScreens::paintPopupMenu},
    // 60 hiring list
    {60, &StaffScreens::updateHiringList, &StaffScreens::setUpHiringList, &StaffScreens::paintList},
    // 61 hiring page
    {61, &StaffScreens::updateHiringPage, nullptr, &StaffScreens::paintCard},
    // 62 dismissal list
    {62, &StaffScreens::updateDismissal, nullptr, &StaffScreens::paintCard},
    // 63 race menu
    {63, &MenuScreens::updateRaceMenu, &MenuScreens::setUpRaceMenu, &MenuScreens::paintPopupMenu},
    // 64 finance report
    {64, &CarScreens::updateFinance, nullptr, &CarScreens::paintFinance},
    // 65 race car setting
    {65, &RaceScreens::updatePracticeRun, &RaceScreens::setUpPracticeRun, &RaceScreens::paintPracticeRun},
    // 66 half-year sponsor payment
    {66, &SponsorScreens::updatePayment, &SponsorScreens::setUpPayment, &SponsorScreens::paintPayment},
    // 67 parts fitting
    {67, &PartScreens::updateFitting, &PartScreens::setUpFitting, &PartScreens::paintFitting},
    // 68 machine development result
    {68, &CarScreens::updateWorkResult, &CarScreens::setUpResult, &CarScreens::paintWorkResult},
    // 69 parts fitting result
    {69, &CarScreens::updateWorkResult, &CarScreens::setUpResult, &CarScreens::paintWorkResult},
    // 70 parts improvement result
    {70, &CarScreens::updateLevelResult, &CarScreens::setUpResult, &CarScreens::paintLevelResult},
    // 71 car model improvement result
    {71, &CarScreens::updateLevelResult, &CarScreens::setUpResult, &CarScreens::paintLevelResult},
    // 72 level-up result after a race
    {72, &CarScreens::updateLevelResult, &CarScreens::setUpResult, &CarScreens::paintLevelResult},
    // 73 car dismantling
    {73, &PartScreens::updateDismantling, &PartScreens::setUpDismantling, &PartScreens::paintDismantling},
    // 74 contract expiry dialog
    {74, &StaffScreens::updateContract, nullptr, &StaffScreens::paintCard},
    // 75 sponsor introduction
    {75, &SponsorScreens::updateIntroduction, nullptr, &SponsorScreens::paintSponsorCard},
    // 76 painting
    {76, &PartScreens::updatePainting, &PartScreens::setUpPainting, &PartScreens::paintPainting},
    // 77 repair order
    {77, &StaffScreens::updateRepair, &StaffScreens::setUpRepair, &CarScreens::paintMachineCard},
    // 78 carried-over car body choice
    {78, &SponsorScreens::updateValuePicker, &PartScreens::setUpCarryOverBodies, &CarScreens::paintBodyChoice},
    // 79 carried-over parts choice
    {79, &SponsorScreens::updateListPicker, &PartScreens::setUpPartsChoice, &PartScreens::paintPartsChoice},
    // 80 carried-over record list
    {80, &SponsorScreens::updateRecordList, nullptr, &DialogScreens::paintCarryOver},
}};
// clang-format on

constexpr bool rowsInModeOrder() {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].mode != static_cast<int>(i)) return false;
    return true;
}
static_assert(rowsInModeOrder(), "the screen table holds row m at index m");

const Row kNoRow{};

} // namespace

const Row& ScreenTable::row(int mode) {
    if (mode < 0 || mode >= SubForm::MODE_COUNT) return kNoRow;
    return kRows[static_cast<size_t>(mode)];
}

bool ScreenTable::isBuilt(int mode) {
    const Row& r = row(mode);
    return r.update != nullptr && r.paint != nullptr;
}

std::vector<int> ScreenTable::builtModes() {
    std::vector<int> out;
    for (int mode = 0; mode < SubForm::MODE_COUNT; ++mode)
        if (isBuilt(mode)) out.push_back(mode);
    return out;
}

ScreenTable::Update ScreenTable::updateOf(int mode) {
    const Row& r = row(mode);
    return r.update != nullptr ? r.update : &StandInScreens::update;
}

ScreenTable::SetUp ScreenTable::setUpOf(int mode) {
    return row(mode).setUp;
}

ScreenTable::Paint ScreenTable::paintOf(int mode) {
    const Row& r = row(mode);
    return r.paint != nullptr ? r.paint : &StandInScreens::paint;
}
