#pragma once

#include <cstddef>

#include "game/data/AppData.h"

// The entries of the menus, as indexes of SubForm::menuLabels, and the
// progress flags of the game record that open some of them; shared by the
// menus' set-ups, steps and painter.
namespace MenuLabels {

constexpr int kSystem = 0;
constexpr int kSave = 1;
constexpr int kSettings = 2;
constexpr int kManual = 3;
constexpr int kHighScore = 4;
constexpr int kContinue = 6;
constexpr int kNewGame = 7;
constexpr int kDelete = 8;
constexpr int kToTitle = 9;
constexpr int kResearch = 11;
constexpr int kHeadquarters = 12;
constexpr int kSchedule = 15;
constexpr int kStandings = 16;
constexpr int kSponsors = 17;
constexpr int kRace = 18;
constexpr int kGarage = 19;
constexpr int kStaff = 20;
constexpr int kPartImprovement = 23;
constexpr int kHire = 25;
constexpr int kDismiss = 28;
constexpr int kReassign = 29;
constexpr int kRetire = 30;
constexpr int kFinances = 31;
constexpr int kTeamInfo = 32;
constexpr int kBodyImprovement = 33;
constexpr int kLevelUp = 36;
constexpr int kMembers = 38;
constexpr int kDozadDovu = 39;
constexpr int kSingleRace = 40;
constexpr int kImprovement = 41;

// Progress flags of the game record (GameInt::STORY_FLAGS).
constexpr int kDozadDovuOpen = 1;
constexpr int kSponsorsOpen = 2;
constexpr int kResearchOpen = 8;
constexpr int kMechanicsOpen = 16;

// A game-record int; 0 without a game.
inline int gameInt(AppData* app, int slot) {
    return app->gameRecord != nullptr ? app->gameRecord->ints.at(static_cast<size_t>(slot)) : 0;
}

} // namespace MenuLabels
