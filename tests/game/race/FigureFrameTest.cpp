// The frame of any figure without a course, as the room runs it: the first
// mark channel, the pose, the motion frames and the facing; a figure with
// commands pending does nothing.
#include "game/data/TeamFixture.h"

#include "game/data/Human.h"

using FigureFrameTest = TeamFixture;

TEST_F(FigureFrameTest, AShownMarkWaitsItsDelayThenShowsItsFrames) {
    Human h(0, 0);
    h.showMark(6, 3, 2);
    h.showMark(23, 50, 4);
    EXPECT_EQ(h.markKind, 6) << "refused";
    EXPECT_EQ(h.markFrames, 3);
    EXPECT_EQ(h.markDelay, 4) << "a refused mark still sets the delay";
    std::vector<int> elapsed;
    // The delay of 4 left by the refused call is used up first, four frames with the elapsed count
    // at 0. The count then goes to 1 and 2, and the next frame completes the 3 frames and ends the
    // mark, setting its kind to -1.
    for (int frame = 0; frame < 8; ++frame) {
        h.pose = 5;
        h.finishFrame(-1);
        EXPECT_EQ(h.pose, -1) << "a pose lasts one frame";
        elapsed.push_back(h.markKind == -1 ? -1 : h.markElapsed);
    }
    EXPECT_EQ(elapsed, (std::vector<int>{0, 0, 0, 0, 1, 2, -1, -1}));
    h.showMark(2, 5);
    EXPECT_EQ(h.markKind, 2) << "an ended mark gives way to any kind";
    EXPECT_EQ(h.markDelay, 0);
}

TEST_F(FigureFrameTest, AFigureOfTheRoomOnlyCountsItsFramesAndTurnsToItsMove) {
    Human person(Human::PERSON, 0);
    person.velocityX = 2;
    person.velocityY = -1;
    person.pushX = 1;
    // The order matters: update() keeps the speed of 2 as the frame's velocity before it adds the
    // push, and finishFrame() turns the figure by its movement and then clears the velocities.
    person.update(-1, 1.0f);
    EXPECT_EQ(person.frameVelocityX, 2);
    EXPECT_EQ(person.velocityX, 3) << "the push is added";
    EXPECT_EQ(person.pushX, 1) << "and lasts without a course";
    person.motionFrame = 5;
    EXPECT_TRUE(person.finishFrame(-1));
    EXPECT_EQ(person.motionFrame, 6);
    EXPECT_EQ(person.direction, 0) << "moving up the screen";
    EXPECT_EQ(person.velocityX, 0);
    EXPECT_EQ(person.frameVelocityX, 0);

    Human car(Human::CAR_FIGURE, 1000);
    car.motionFrame = 5;
    car.finishFrame(-1);
    EXPECT_EQ(car.motionFrame, 0) << "a car standing still";
}

TEST_F(FigureFrameTest, AFigureWithCommandsPendingDoesNothing) {
    Human h(Human::CAR_FIGURE, 1000);
    h.commands->addElement(new NumArray<int>(2, 8, -9));
    h.velocityX = 4;
    h.pushX = 2;
    h.motionFrame = 3;
    h.update(-1, 1.0f);
    // The skipped update leaves velocity and push as they were, and finishFrame() reports the skip
    // by returning false, where the person above got true.
    EXPECT_EQ(h.velocityX, 4) << "nothing changes";
    EXPECT_EQ(h.frameVelocityX, 0);
    EXPECT_FALSE(h.finishFrame(-1)) << "commands pending";
    EXPECT_EQ(h.motionFrame, 3);
}
