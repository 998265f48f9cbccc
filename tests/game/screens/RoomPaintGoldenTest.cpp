// The room painted headless and compared with committed pictures: the room at
// work with a notice, the championship panel and the race-day panel, each in
// portrait (pad mode 1) and in landscape with the pads at the sides (pad mode
// 2). PITWALL_UPDATE_GOLDEN=1 writes the pictures anew; a failing run leaves
// NAME-actual.png in the build folder's tests/game/screens/golden.
#include "RoomPaintFixture.h"

namespace roompainttest {
namespace {

struct Scene {
    const char* name;
    int state;
    int width, height, padMode;
};

class RoomPaintGoldenTest : public RoomPaintTest, public ::testing::WithParamInterface<Scene> {
  protected:
    // Two groups at work, a car being set up, a driver charging his aura,
    // a label and a notice; the team in a series and a single race.
    void buildScene() {
        twoGroupsAtWork(2);
        app().groups.get(1)->progress = 45;
        person(0, 70, 95);
        person(2, 95, 100);
        person(1, 170, 135);
        person(3, 195, 140)->mark2Kind = 2;
        app().humans.elementAt(3)->mark2Frames = 100;
        app().characters.get(0)->auraCharge = 600000;
        carFigure(0, 110, 120);
        room->groupPanel(0).values = {120, 90, 70};
        room->groupPanel(0).changes = {0, 4, 0};

        app().gameRecord->ints.at(3) = 30000;
        app().gameRecord->ints.at(22) = 321;
        app().gameRecord->longs.at(0) = -2500;
        app().gameRecord->ints.at(23) = 0;
        app().gameRecord->ints.at(24) = 1;
        app().gameRecord->ints.at(25) = 1;
        EntryData* series = app().entries.get(1);
        series->startStandings();
        series->standings->teamRows = {{0, 12}, {1, 8}};
        series->raceIndex = 1;
        room->selectedRace = 1;
        room->panelCounter = 50;
        room->roomTick = 30;
        app().queueMessage(0, String("Tuning done"));
        dynamic_cast<NumArray<int>*>(app().notices.elementAt(0)->elementAt(1))->values[0] = 20;
        app().standInForms.showForm(nullptr, room);
    }
};

TEST_P(RoomPaintGoldenTest, MatchesTheCommittedPicture) {
    const Scene& scene = GetParam();
    setScreen(scene.width, scene.height, scene.padMode);
    buildScene();
    room->state = scene.state;
    enginetest::beginFrame();
    paint();
    screen.flush(true);
    enginetest::expectMatchesGolden(enginetest::cropFrame(enginetest::readFrame(), scene.width, scene.height),
                                    scene.name, "tests/game/screens/golden");
}

INSTANTIATE_TEST_SUITE_P(Scenes, RoomPaintGoldenTest,
                         ::testing::Values(Scene{"room-portrait", 0, 240, 360, 1},
                                           Scene{"room-landscape", 0, 320, 240, 2},
                                           Scene{"championship-portrait", 1, 240, 360, 1},
                                           Scene{"championship-landscape", 1, 320, 240, 2},
                                           Scene{"raceday-portrait", 2, 240, 360, 1},
                                           Scene{"raceday-landscape", 2, 320, 240, 2}),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
} // namespace roompainttest
