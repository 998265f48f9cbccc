// The room's frame as recorded draw commands, queued commands and buttons.
#include <climits>

#include "RoomPaintFixture.h"
#include "core/Easing.h"
#include "platform/Language.h"

namespace roompainttest {
namespace {

// The fixture's default screen is 240 x 360. The status bar takes the top 23 pixels, which leaves
// a view height of 360 - 23 = 337, and the floor lands at 90 + 23 = 113. The second paint changes
// only the state and the entered race, so the panel's place is checked on the same layout.
TEST_F(RoomPaintTest, ThePortraitScreenLowersTheRoomAndCentresThePanel) {
    paint();
    const std::vector<std::string> lines = drawn();
    // rfind with position 0 can match only at the start of the string, so comparing it with 0 is a
    // starts-with test. The size and the rest of the line stay free. The same idiom is used
    // throughout these tests.
    EXPECT_EQ(lineOf(lines, "floor.png").rfind("quad floor.png 0,113 ", 0), 0u)
        << "design origin (0, 90), picture at (0, 23): " << lineOf(lines, "floor.png");
    EXPECT_EQ(room->viewWidth, 240);
    EXPECT_EQ(room->viewHeight, 337);

    room->state = 1;
    app().gameRecord->ints.at(23) = 0;
    paint();
    EXPECT_EQ(lineOf(drawn(), "chartbg.png").rfind("quad chartbg.png 0,60 ", 0), 0u);
}

// The room object is kept across both paints. The new size must be noticed inside paint itself, as
// nothing here tells the room to lay itself out again.
TEST_F(RoomPaintTest, ALogicalSizeChangeResetsTheLayoutInTheNextPaint) {
    paint();
    EXPECT_EQ(room->layoutWidth, 240);
    EXPECT_EQ(room->layoutHeight, 360);
    setScreen(320, 240, 1);
    paint();
    EXPECT_EQ(room->layoutWidth, 320);
    EXPECT_EQ(room->layoutHeight, 240);
}

TEST_F(RoomPaintTest, TheVeilsOfStatesThreeAndFourFollowTheirCounters) {
    // The last fill over the whole screen is the veil.
    auto veilAlpha = [this]() {
        // Each call paints a new frame and keeps the alpha of the last matching fill, so black
        // fills drawn earlier do not count. A fill without an alpha part is opaque and gives 255.
        // -1 means that no such fill was drawn, which keeps a missing veil apart from one of alpha
        // 0.
        paint();
        int alpha = -1;
        for (const std::string& l : only(drawn(), "fill 0,0 240x360 #000000")) {
            const size_t at = l.find(" alpha ");
            alpha = at == std::string::npos ? 255 : std::stoi(l.substr(at + 7));
        }
        return alpha;
    };
    room->state = 4;
    // The expected value comes from ease itself, so this checks that the counter and the arguments
    // 255, 1 and 5 reach the veil, not the shape of the curve.
    for (int counter : {0, 1, 2, 3, 4, 5, 6}) {
        room->stateCounter = counter;
        EXPECT_EQ(veilAlpha(), ease(255, 1, 5, counter, 0)) << "state 4 at " << counter;
    }
    // Without fadeBack the veil darkens over ten frames in integer steps, 255 * 5 / 10 = 127, and
    // then stays at 255. With fadeBack it starts opaque and stops at 10 rather than 0. The first
    // row expects 0 and not -1, so the veil is drawn even while it is fully transparent.
    room->state = 3;
    const struct {
        int back, counter, alpha;
    } fades[] = {{0, 0, 0}, {0, 5, 127}, {0, 10, 255}, {0, 14, 255}, {1, 0, 255}, {1, 10, 10}, {1, 30, 10}};
    for (const auto& f : fades) {
        room->fadeBack = f.back;
        room->fadeCounter = f.counter;
        EXPECT_EQ(veilAlpha(), f.alpha) << "fadeBack " << f.back << " at " << f.counter;
    }
}

TEST_F(RoomPaintTest, MoneyIsRedOnlyBelowZero) {
    const struct {
        long long money;
        std::string colour;
    } cases[] = {{-15, "#ff0000"}, {0, "#000000"}, {4200, "#000000"}};
    // The searched text is made by the same formatter the screen uses, so only the colour is under
    // test. Zero is listed because it is the boundary: it must stay black.
    for (const auto& c : cases) {
        app().gameRecord->longs.at(0) = c.money;
        paint();
        const std::string money = MyFormBase::formatMoney(String("万円"), c.money).text;
        bool found = false;
        for (const std::string& l : only(drawn(), "text '" + money + "'"))
            found = found || l.find(c.colour) != std::string::npos;
        EXPECT_TRUE(found) << money << " in " << c.colour;
    }
}

TEST_F(RoomPaintTest, TheTimeMarkerStepsDownEveryHourAndClimbsBackEverySix) {
    // The ticks sit on both sides of the hour borders. 3599 / 3600 is 0 and gives y = 2, while
    // 3600 gives y = 5. 21599 is still step 5 at y = 17, and 21600 wraps through 6 % 6 = 0 back to
    // y = 2. 86399 is hour 23, again step 5.
    for (int tick : {0, 3599, 3600, 7200, 18000, 21599, 21600, 86399}) {
        app().gameRecord->ints.at(3) = tick;
        paint();
        const std::string marker = lineOf(drawn(), "clock.png");
        const int y = 2 + 3 * ((tick / 3600) % 6);
        EXPECT_EQ(marker.rfind("quad clock.png 104," + std::to_string(y) + " ", 0), 0u) << tick << ": " << marker;
    }
}

TEST_F(RoomPaintTest, TheMoneyIsRightAlignedInPortraitAndCentredOnItsBoxInLandscape) {
    app().gameRecord->longs.at(0) = 1234;
    const std::string money = MyFormBase::formatMoney(String("万円"), 1234).text;
    paint();
    // The line is copied before the screen changes, because the next paint records a different
    // frame. at(0) throws if the money was not drawn at all.
    std::string portrait = only(drawn(), "text '" + money + "'").at(0);
    setScreen(320, 240, 1);
    paint();
    std::string landscape = only(drawn(), "text '" + money + "'").at(0);
    // Right edge at 230 in portrait; centred on 320 + 5 - 120 / 2 - 16 = 249 in landscape.
    const float w = static_cast<float>(g.getFont()->stringWidth(String(money)));
    char expected[64];
    // The comma after the number belongs to the prefix. It keeps a position such as 20 from
    // matching 205. %g leaves out trailing zeros, and halving the float width below keeps the half
    // pixel of an odd width.
    std::snprintf(expected, sizeof expected, "text '%s' %g,", money.c_str(), 230 - w);
    EXPECT_EQ(portrait.rfind(expected, 0), 0u) << portrait;
    std::snprintf(expected, sizeof expected, "text '%s' %g,", money.c_str(), 249 - w / 2);
    EXPECT_EQ(landscape.rfind(expected, 0), 0u) << landscape;
}

// With one group there is nothing to choose, so a single button covers the screen. With two, each
// spot gets its own button of kind 3 and the full-screen one has to go. Sub 22 is the status bar's
// button, present in both cases and therefore filtered out.
TEST_F(RoomPaintTest, OneGroupTakesTouchesAnywhereAndTwoGroupsOfferTheirSpots) {
    paint();
    std::vector<const TouchComponent*> screen;
    for (const TouchComponent* c : buttons(4))
        if (c->sub != 22) screen.push_back(c);
    ASSERT_EQ(screen.size(), 1u) << "besides the status bar's";
    EXPECT_EQ(screen[0]->width, 240);
    EXPECT_EQ(screen[0]->height, 360);
    EXPECT_TRUE(buttons(3).empty());
    EXPECT_TRUE(queuedOfKind(AppData::DRAW_ROOM_BANK).empty() ||
                queuedOfKind(AppData::DRAW_ROOM_BANK).front()[3] != 25)
        << "no spot cursor";

    setGroups(2);
    room->selectionAge = 0;
    paint();
    std::vector<const TouchComponent*> spots = buttons(3);
    ASSERT_EQ(spots.size(), 2u);
    // Lowered origin (0, 90); the cursor's box (-20, -15, 40 x 30) on the
    // spots (70, 80) and (170, 120) moved by (-1, 13) and the insets.
    EXPECT_EQ(spots[0]->sub, 0x20000);
    EXPECT_EQ(spots[1]->sub, 0x20001);
    // For the first spot x is 70 - 1 - 20 = 49 and y is 90 + 23 + 80 + 13 - 15 = 191. The low bits
    // of sub carry the index of the group's spot.
    EXPECT_EQ(std::vector<int>({spots[0]->x, spots[0]->y, spots[0]->width, spots[0]->height}),
              std::vector<int>({49, 191, 40, 30}));
    EXPECT_EQ(std::vector<int>({spots[1]->x, spots[1]->y}), std::vector<int>({149, 231}));
    for (const TouchComponent* c : buttons(4))
        EXPECT_EQ(c->sub, 22) << "no full-screen button with two groups";

    // Counts the bank commands whose fourth field is 25, the spot cursor. Two spots are offered
    // but only one cursor is expected, so it marks just the chosen one.
    auto cursors = [this] {
        int n = 0;
        for (const auto& c : queuedOfKind(AppData::DRAW_ROOM_BANK))
            n += c[3] == 25 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(cursors(), 1);
    room->selectionAge = 79;
    paint();
    EXPECT_EQ(cursors(), 1);
    room->selectionAge = 80;
    paint();
    EXPECT_EQ(cursors(), 0) << "the cursor goes 80 frames after the choice";
}

// The button begins at y = -100, above the screen, so its height is 123 although only 23 pixels of
// it can be seen.
TEST_F(RoomPaintTest, TheStatusBarButtonTapsTheSecondSoftKey) {
    paint();
    std::vector<const TouchComponent*> bar;
    for (const TouchComponent* c : buttons(4))
        if (c->sub == 22) bar.push_back(c);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0]->width, 240);
    EXPECT_EQ(bar[0]->y + bar[0]->height, 23) << "from -100 to the bottom of the bar";
}

TEST_F(RoomPaintTest, TheGroupGaugeShowsTheWorkDone) {
    setGroups(1);
    Group* group = app().groups.get(0);
    person(0, 100, 100);
    // The group's gauge is frame 9, the driver's frame 3.
    auto command = [this](int kind, int seb, int frame) {
        for (const auto& c : queuedOfKind(kind))
            if (c[3] == seb && c[4] == frame) return c;
        return AppData::DrawCommand{};
    };
    auto fill = [&] { return command(AppData::DRAW_ROOM_BANK_CROPPED, 6, 9)[1]; };

    group->task = Group::DEVELOP_PART;
    // The gauge is full at one below the target: 5 * 1000 / (11 - 1) = 500. Dividing by 11 would
    // give 454.
    group->work = 11;
    group->progress = 5;
    paint();
    ASSERT_EQ(queuedOfKind(AppData::DRAW_ROOM_BANK_CROPPED).size(), 2u) << "the group's and the driver's gauge";
    // Anchor: the driver's figure (100, 100) + insets, 2 lower.
    EXPECT_EQ(command(AppData::DRAW_ROOM_BANK_CROPPED, 6, 9),
              (AppData::DrawCommand{10, 500, 12501 + 2000, 6, 9, 75, 83, 0, -1}));
    // The gauge's parts hang on one anchor, (100, 100 + 23 + 2) = (100, 125): 25 left and 42 up
    // gives (75, 83). The icon's depth is one higher than that of the gauge.
    EXPECT_EQ(command(AppData::DRAW_ROOM_BANK, 6, 8), (AppData::DrawCommand{5, -1, 14501, 6, 8, 75, 83, 0, -1}));
    EXPECT_EQ(command(AppData::DRAW_ROOM_BANK, 35, 2),
              (AppData::DrawCommand{5, -1, 14502, 35, 2, 125, 86, 0, -1}))
        << "the task's icon";

    app().cars = Ary<Car>(1);
    app().cars.set(0, new Car(0, 0, 0));
    group->task = Group::REPAIR;
    group->car = app().cars.get(0);
    const struct {
        // A repair measures durability against params[3] less one: 30 * 1000 / 60 = 500. With
        // params[3] at 1 the divisor is zero and below that it is negative; these rows require an
        // empty gauge there rather than a division.
        int durability, param3, fraction;
    } repairs[] = {{30, 61, 500}, {5, 1, 0}, {5, 0, 0}, {5, -4, 0}};
    for (const auto& r : repairs) {
        group->car->durability = r.durability;
        group->car->params[3] = r.param3;
        paint();
        EXPECT_EQ(fill(), r.fraction) << r.durability << " of " << r.param3;
    }
}

// With no driver and no members there is no figure to anchor the gauge to, so the group's spot
// takes its place. Queued positions leave out the lowered origin of 90, unlike the button boxes
// above: y is 163 and not 253.
TEST_F(RoomPaintTest, AGroupWithoutTargetOrMembersSitsOnItsSpot) {
    setGroups(2);
    Group* group = app().groups.get(1);
    group->driverId = -1;
    group->members.removeAllElements();
    group->task = Group::RESEARCH;
    paint();
    // Spot 1 at (170, 120): (169, 120 + 23 + 18 + 2).
    EXPECT_EQ(queuedOfKind(AppData::DRAW_ROOM_BANK_CROPPED).at(0)[5], 169 - 25);
    EXPECT_EQ(queuedOfKind(AppData::DRAW_ROOM_BANK_CROPPED).at(0)[6], 163 - 42);
}

TEST_F(RoomPaintTest, ALabelShowsForItsDurationInPaintedFrames) {
    Human* h = person(3, 40, 50);
    h->mark2Kind = 4;
    h->mark2Frames = 3;
    // Each paint uses up one frame of the label; no game tick runs in between. With mark2Frames at
    // 3 it shows at ages 0, 1 and 2, which is the command's last field, and is gone from the
    // fourth paint on.
    for (int frame = 0; frame < 5; ++frame) {
        paint();
        const auto labels = queuedOfKind(AppData::DRAW_POPUP_LABEL);
        if (frame < 3) {
            ASSERT_EQ(labels.size(), 1u) << frame;
            // The figure's depth is its y on the screen (inset 23) x 100.
            EXPECT_EQ(labels[0], (AppData::DrawCommand{0, 0, 7300 + 50000000, 30, 4, 40, 67, 0, frame}));
        } else {
            EXPECT_TRUE(labels.empty()) << frame;
        }
    }
}

TEST_F(RoomPaintTest, MarksBecomeBalloonsOrLabelsOnlyInTheRoomState) {
    Human* h = person(3, 40, 50);
    // Set once for all the cases. Each paint below still reports age 7, so painting does not
    // advance this mark, unlike the second mark's label.
    h->markElapsed = 7;
    const struct {
        // The mark's number picks the command: 6 gives kind 12, 14 and 19 give kind 13, and 2
        // gives a label of kind 0. The last two rows expect nothing: mark 6 with a value of 20,
        // and mark 6 while the championship panel is up.
        int mark, value, state, kind;
    } cases[] = {{6, 0, 0, 12}, {14, 0, 0, 13}, {19, -1, 0, 13}, {2, 0, 0, 0}, {6, 20, 0, -1}, {6, 0, 1, -1}};
    for (const auto& c : cases) {
        h->markKind = c.mark;
        h->markValue = c.value;
        room->state = c.state;
        paint();
        std::vector<AppData::DrawCommand> marks;
        for (const auto& cmd : queued())
            if (cmd[0] == 0 || cmd[0] == 12 || cmd[0] == 13) marks.push_back(cmd);
        if (c.kind == -1) {
            EXPECT_TRUE(marks.empty()) << c.mark;
            continue;
        }
        ASSERT_EQ(marks.size(), 1u) << c.mark;
        EXPECT_EQ(marks[0][0], c.kind);
        // Balloons are lifted by 4000 only, labels by 50000000. The age also sits in a different
        // field for each: the ninth for labels, the fifth for balloons.
        EXPECT_EQ(marks[0][2], c.kind == 0 ? 7300 + 50000000 : 7300 + 4000);
        EXPECT_EQ(marks[0][c.kind == 0 ? 8 : 4], 7) << "the mark's age";
    }
}

TEST_F(RoomPaintTest, TheDriverGaugeFollowsTheAuraCharge) {
    person(0, 40, 50);
    const struct {
        int charge;
        int fraction;
    } cases[] = {{0, 0}, {499999, 500}, {999998, 1000}, {999999, -1}};
    // The scale ends at 999998: 499999 * 1000 / 999998 is exactly 500, where dividing by 999999
    // would round down to 499. At 999999 the charge is complete and the gauge disappears instead
    // of staying full.
    for (const auto& c : cases) {
        app().characters.get(0)->auraCharge = c.charge;
        paint();
        const auto gauges = queuedOfKind(AppData::DRAW_ROOM_BANK_CROPPED);
        if (c.fraction < 0) {
            EXPECT_TRUE(gauges.empty()) << c.charge;
        } else {
            ASSERT_EQ(gauges.size(), 1u) << c.charge;
            EXPECT_EQ(gauges[0][1], c.fraction) << c.charge;
        }
    }
    // The charge goes back to 0 so that the driver has a gauge again. The count must then stay at
    // 1 when a mechanic joins him.
    app().characters.get(0)->auraCharge = 0;
    person(3, 60, 50);
    paint();
    EXPECT_EQ(queuedOfKind(AppData::DRAW_ROOM_BANK_CROPPED).size(), 1u) << "mechanics have none";
}

TEST_F(RoomPaintTest, TheCarPanelShowsADeltaAfterAParameterRose) {
    app().cars = Ary<Car>(1);
    Car* car = new Car(0, 0, 0);
    car->state = Car::SETTING_UP;
    app().cars.set(0, car);
    Group* group = app().groups.get(0);
    group->car = car;
    group->task = Group::SET_UP_PARTS;
    group->work = 10;
    group->progress = 10;
    Human* figure = app().createFigure(1, 1000);
    figure->group = 0;
    figure->x = 120;
    figure->y = 100;
    room->groupPanel(0).values = {100, 80, 60};
    paint();
    ASSERT_EQ(queuedOfKind(AppData::DRAW_GROUP_PANEL).size(), 1u);
    // The panel stands 12 left of the figure and 45 above it: 120 - 12 = 108 and 100 + 23 - 45 =
    // 78. Its depth is the figure's own, 123 * 100.
    EXPECT_EQ(queuedOfKind(AppData::DRAW_GROUP_PANEL)[0], (AppData::DrawCommand{9, 0, 12300, -1, 0, 108, 78, 0, -1}));
    EXPECT_TRUE(lineOf(drawn(), "deltas.png").empty());

    room->groupPanel(0).changes = {0, 5, 0};
    paint();
    EXPECT_FALSE(lineOf(drawn(), "deltas.png").empty()) << "the rise is shown";

    // Only the car's state changes. The group keeps its car and its task, so those two alone are
    // not enough to show the panel.
    car->state = Car::READY;
    paint();
    EXPECT_TRUE(queuedOfKind(AppData::DRAW_GROUP_PANEL).empty()) << "only while the car is worked on";
}

TEST_F(RoomPaintTest, CountdownSignsShowTheWeeksToTheNextRace) {
    app().gameRecord->ints.at(23) = 0;
    app().gameRecord->ints.at(24) = 1;
    app().entries.get(1)->weekCount = 1;
    // The expected positions depend on the language, so it is set before the first paint. It is
    // held by the platform layer and not by app(), which is why it is put back after the English
    // check.
    platform::setLanguageSetting(platform::LanguageSetting::Japanese);
    paint();
    const auto weeks = queuedOfKind(AppData::DRAW_COMMON_BANK);
    ASSERT_EQ(weeks.size(), 2u);
    // Garage level 0; spot 0 at (70, 80).
    EXPECT_EQ(weeks[1], (AppData::DrawCommand{6, -1, 12301, 23, 9, 138, 83, 0, -1})) << "single race at week 9";
    EXPECT_EQ(weeks[0], (AppData::DrawCommand{6, -1, 9101, 23, 1, -17, 51, 0, -1})) << "series: 2 - 1";

    platform::setLanguageSetting(platform::LanguageSetting::English);
    paint();
    EXPECT_EQ(queuedOfKind(AppData::DRAW_COMMON_BANK)[1], (AppData::DrawCommand{6, -1, 12301, 23, 9, 126, 72, 0, -1}))
        << "English: 12 left and 11 up, the same depth";
    platform::setLanguageSetting(platform::LanguageSetting::Japanese);

    // The single race has one race, index 0, so index 1 is past its end and its sign goes. The
    // sign left is the series' one.
    app().entries.get(0)->raceIndex = 1;
    paint();
    EXPECT_EQ(queuedOfKind(AppData::DRAW_COMMON_BANK).size(), 1u) << "past the single race's last race";
}

TEST_F(RoomPaintTest, TheDriverPanelNamesTheDriverOrHisAbsence) {
    paint();
    EXPECT_TRUE(hasText(drawn(), "Aki"));
    app().groups.get(0)->driverId = -1;
    paint();
    EXPECT_TRUE(hasText(drawn(), "ﾄﾞﾗｲﾊﾞｰ不在"));
    // With the list empty no id can be looked up, neither the driver's nor a mechanic's. The panel
    // must still be painted, with the text for the missing driver.
    app().characters = Ary<Character>(0);
    paint();
    EXPECT_TRUE(hasText(drawn(), "ﾄﾞﾗｲﾊﾞｰ不在")) << "no mechanic: the figure of -1 draws nothing";
}

TEST_F(RoomPaintTest, TheDriverPanelKeepsItsWidthBetweenThePads) {
    setScreen(320, 240, 2);
    const int pm = GameView::getInstance()->getPadMargin();
    // Without this the test could pass with a margin of 0 and say nothing about the pads.
    ASSERT_GT(pm, 0);
    paint();
    const std::string strip = lineOf(drawn(), "strip.png");
    // The strip never gets narrower than 240. A margin of 30 would leave 320 - 60 = 260, while one
    // of 50 would leave 220 and is raised to 340 - 100 = 240. Its y is 240 - 22 = 218.
    const int wp = std::max(320, 2 * pm + 240) - 2 * pm;
    EXPECT_EQ(strip.rfind("quad strip.png " + std::to_string(pm) + ",218 " + std::to_string(wp) + "x22", 0), 0u)
        << strip;
}

TEST_F(RoomPaintTest, TheDozadDovuCornerShowsPointsOrAnOpenSeries) {
    paint();
    EXPECT_TRUE(lineOf(drawn(), "enter.png").empty()) << "no series available";
    app().entries.get(1)->state = 1;
    paint();
    EXPECT_FALSE(lineOf(drawn(), "enter.png").empty()) << "series 1 is open";
    app().entries.get(1)->coolDown = 2;
    paint();
    EXPECT_TRUE(lineOf(drawn(), "enter.png").empty()) << "not while it cools down";

    // The cool-down is still 2 here. Once the team is in a series the corner shows the points,
    // whatever the entry's availability.
    app().gameRecord->ints.at(24) = 1;
    paint();
    EXPECT_FALSE(lineOf(drawn(), "points.png").empty());
}

TEST_F(RoomPaintTest, TheCharacterGroupIsDrawnOnlyWhileTheRoomIsOnTop) {
    // The notice is queued before the first paint, so both frames have the same content and
    // showForm is the only difference between them.
    app().queueMessage(0, String("Tuning done"));
    dynamic_cast<NumArray<int>*>(app().notices.elementAt(0)->elementAt(1))->values[0] = 20;
    paint();
    EXPECT_TRUE(lineOf(drawn(), "banner.png").empty()) << "the room is not on top";
    app().standInForms.showForm(nullptr, room);
    paint();
    const std::vector<std::string> lines = drawn();
    EXPECT_FALSE(lineOf(lines, "banner.png").empty());
    EXPECT_FALSE(lineOf(lines, "bar.png").empty());
    EXPECT_FALSE(lineOf(lines, "research.png").empty());
}

// The second field of a queued row is the figure's index in the list. The person is created first,
// so the car gets 1 although it was made with 1000. One car queues three rows, and the person
// comes under a different kind.
TEST_F(RoomPaintTest, AFigureRecordIsBoundToTheFigureItCameFrom) {
    person(3, 10, 10);
    Human* car = app().createFigure(1, 1000);
    paint();
    // The car's body, wheels and shadow, and the person.
    const auto cars = queuedOfKind(AppData::DRAW_FIGURE);
    ASSERT_EQ(cars.size(), 3u);
    for (const auto& row : cars)
        EXPECT_EQ(row[1], 1) << "the car's place in the list, not its id";
    const auto people = queuedOfKind(AppData::DRAW_DRIVER);
    ASSERT_EQ(people.size(), 1u);
    EXPECT_EQ(people[0][1], 0);
    EXPECT_EQ(car->actionRows.at(0)[1], 1) << "the row keeps its owner";
}

TEST_F(RoomPaintTest, AFigureThatCannotBePreparedStopsOnlyThePreparation) {
    person(0, 10, 10);
    // The null stands between two real figures, so the preparation fails halfway through the list.
    // The floor must still be painted in that frame.
    app().humans.addElement(nullptr);
    person(3, 30, 30);
    paint();
    EXPECT_FALSE(lineOf(drawn(), "floor.png").empty());
    room->state = 7;
    paint();
    EXPECT_TRUE(drawn().empty()) << "a state outside 0 to 4 paints nothing";
}

// ----- The championship panel.

class SchedulePanelTest : public RoomPaintTest {
  protected:
    // The base SetUp has to run first, as the room and the game record come from it. Every test in
    // this class then starts in the championship panel with the team in series 1.
    void SetUp() override {
        RoomPaintTest::SetUp();
        room->state = 1;
        app().gameRecord->ints.at(24) = 1;
    }
    // Returns the text of one line of the info box, counted from 1 in drawing order. The values
    // are recognised by their x of 143, matched right after the closing quote, and substr(6) skips
    // the leading "text '". A row that was not drawn gives an empty string.
    std::string infoValue(int row) {
        const std::vector<std::string> lines = drawn();
        std::vector<std::string> values;
        for (const std::string& l : only(lines, "text '"))
            if (l.find("' 143,") != std::string::npos) values.push_back(l.substr(6, l.find('\'', 6) - 6));
        return values.size() >= static_cast<size_t>(row) ? values[static_cast<size_t>(row) - 1] : "";
    }
};

TEST_F(SchedulePanelTest, TheCurrentRaceIsDatedFromToday) {
    // Month 3, week 3, the series entered 0 weeks ago, race 2 in week 12.
    app().gameRecord->ints.at(2) = 3;
    EntryData* series = app().entries.get(1);
    series->raceIndex = 2;
    series->weekCount = 3;
    room->selectedRace = 2;
    paint();
    // Month and week count from zero, with four weeks to a month: 3 * 4 + 3 = 15, plus 12 - 3 = 9
    // weeks ahead, makes 24. That is month 6, week 0, printed as month 7, week 1.
    EXPECT_EQ(infoValue(2), " 7月1週") << "9 weeks ahead of month 3 week 3";
}

TEST_F(SchedulePanelTest, PastRacesShowThePlaceOrRetirement) {
    EntryData* series = app().entries.get(1);
    series->startStandings();
    // Index 2 puts races 0 and 1 in the past. Their results are found by the order of the addRace
    // calls, and startStandings must come first because it provides the standings used here.
    series->raceIndex = 2;
    auto* won = new RaceRecord();
    // A row holds the team, its points and its place counted from zero, with -1 for a retirement.
    // The own team is 0: place 0 is printed as 1位. In the second record its row comes last, so it
    // has to be found by team and not by position.
    won->pointsRows = {{0, 10, 0}, {1, 6, 1}};
    series->standings->addRace(won);
    auto* retired = new RaceRecord();
    retired->pointsRows = {{1, 10, 0}, {0, 0, -1}};
    series->standings->addRace(retired);
    room->selectedRace = 0;
    paint();
    EXPECT_EQ(infoValue(2), " 1位");
    room->selectedRace = 1;
    paint();
    EXPECT_EQ(infoValue(2), "ﾘﾀｲｱ");
}

TEST_F(SchedulePanelTest, RowsAreButtonsAndTheLinesNameTheRace) {
    room->selectedRace = 1;
    paint();
    std::vector<std::string> lines = drawn();
    std::vector<const TouchComponent*> rows = buttons(3);
    ASSERT_EQ(rows.size(), 3u);
    // The rows are 19 apart, at y = 86, 105 and 124, and the low bits of sub carry the race's
    // index.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[static_cast<size_t>(i)]->sub, 0x120000 + i);
        EXPECT_EQ(rows[static_cast<size_t>(i)]->y, 60 + 26 + 19 * i);
        EXPECT_EQ(rows[static_cast<size_t>(i)]->width, 56);
    }
    // The number shown is one above the index: selectedRace 1 is race 2. The last of the three
    // races gets a name of its own instead of a number.
    EXPECT_TRUE(hasText(lines, "第  2戦"));
    EXPECT_TRUE(hasText(lines, "Series選手権 4月1週"));
    EXPECT_TRUE(hasText(lines, "賞金")) << "a later race shows its prize";
    room->selectedRace = 2;
    paint();
    EXPECT_TRUE(hasText(drawn(), "最終戦"));

    // With -1 for the series the panel falls back to the single race in ints 23. The selection
    // returns to 0 as well, because that entry has only one race.
    app().gameRecord->ints.at(24) = -1;
    app().gameRecord->ints.at(23) = 0;
    room->selectedRace = 0;
    paint();
    lines = drawn();
    EXPECT_TRUE(hasText(lines, "Cup選手権 4月1週")) << "the single race without a series";
    EXPECT_TRUE(hasText(lines, "開催地"));
}

TEST_F(SchedulePanelTest, TheRaceDayAnimatesTheMarkerAndTakesTouchesAnywhere) {
    room->state = 2;
    app().gameRecord->ints.at(25) = 1;
    // The frames sample the stages of the animation: the location blinks, on at 12 and off at 17,
    // then stays with the pin at 36, and the mover joins by 50. The counter is set by hand, so no
    // ticks are needed.
    const struct {
        int counter;
        int locations, pins, movers;
    } frames[] = {{0, 0, 0, 0}, {12, 1, 0, 0}, {17, 0, 0, 0}, {36, 1, 1, 0}, {50, 1, 1, 1}};
    for (const auto& f : frames) {
        room->panelCounter = f.counter;
        paint();
        const std::vector<std::string> lines = drawn();
        int locations = 0, pins = 0, movers = 0;
        for (const std::string& l : lines) {
            locations += l.find(" location.png ") != std::string::npos;
            pins += l.find(" pin.png ") != std::string::npos;
            movers += l.find(" mover.png ") != std::string::npos;
        }
        EXPECT_EQ(std::vector<int>({locations, pins, movers}), std::vector<int>({f.locations, f.pins, f.movers}))
            << "frame " << f.counter;
    }
    std::vector<const TouchComponent*> screen;
    // Position and height single out the full-screen button, since the status bar's button of the
    // same kind starts above the screen.
    for (const TouchComponent* c : buttons(4))
        if (c->y == 0 && c->height == 360) screen.push_back(c);
    EXPECT_FALSE(screen.empty());

    // Counter 50 showed a mover in the table above, so its absence here is due to the chart set
    // alone.
    room->chartSet = 2;
    room->panelCounter = 50;
    paint();
    EXPECT_TRUE(lineOf(drawn(), "mover.png").empty()) << "chart set 2 has no mover";
}

} // namespace
} // namespace roompainttest
