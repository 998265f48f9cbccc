// Parts fitting played through the room on the game's frame loop: the room
// menu's garage, the fitting of its car, a part chosen for a slot, the
// group, the payment; the room's work fits the part and shows the result.
#include <string>
#include <vector>

#include "game/screens/RoomFixture.h"

namespace {

class FittingRunTest : public RoomTest {
  protected:
    SubForm* topSubForm() { return dynamic_cast<SubForm*>(top()); }
    int topMode() { return topSubForm() != nullptr ? topSubForm()->mode : -1; }
    void choose(const std::string& label) {
        SubForm* menu = topSubForm();
        ASSERT_NE(menu, nullptr);
        for (size_t i = 0; i < menu->menuItems.size(); ++i)
            if (SubForm::menuLabels.slots.at(static_cast<size_t>(menu->menuItems[i].at(0)))->text == label)
                menu->cursor = static_cast<int>(i);
        press(KeyState::kSelect);
        frame();
    }
};

TEST_F(FittingRunTest, AFittingChosenAndPaidInTheGarageEndsInItsResult) {
    auto* car = new Car(1, 0, 0);
    car->name = String("Kart1");
    for (int d = 0; d < Car::PARAM_COUNT; ++d)
        car->params.at(static_cast<size_t>(d)) = g().carBodies.get(0)->getParam(0, d);
    car->parts.assign(2, {-1, 0, 0, 0, 0});
    g().cars.set(0, car);
    ASSERT_EQ(g().parts.get(0)->state, PartsData::STATE_OWNED);
    const long long money = g().gameRecord->longs.at(0);
    showRoom();
    frame();

    press(KeyState::kSoftKey2); // the room's menu
    choose("ｶﾞﾚｰｼﾞ");
    ASSERT_EQ(topMode(), 54);
    press(KeyState::kSelect); // parts fitting, the garage's first action
    frame();
    ASSERT_EQ(topMode(), 67);
    SubForm* fitting = topSubForm();
    press(KeyState::kSelect); // slot 0
    frame();
    ASSERT_EQ(topMode(), 32);
    press(KeyState::kSelect); // the first part offered
    frame();
    ASSERT_EQ(topSubForm(), fitting);
    EXPECT_EQ(fitting->rows.at(0), (std::vector<int>{0, 1}));
    press(KeyState::kDown);
    press(KeyState::kDown);
    press(KeyState::kSelect); // the group row
    frame();
    ASSERT_EQ(topMode(), 50);
    press(KeyState::kSelect); // group 0
    frame();
    ASSERT_EQ(topSubForm(), fitting);
    EXPECT_EQ(fitting->cursor, 3) << "on the fit row";
    press(KeyState::kSelect);
    ASSERT_EQ(topMode(), 1) << "the payment asked";
    press(KeyState::kSelect); // "はい"
    frames(3);
    EXPECT_EQ(top(), room) << "the fitting and the garage closed";
    EXPECT_EQ(g().gameRecord->longs.at(0), money - g().parts.get(0)->price);
    EXPECT_EQ(car->state, Car::SETTING_UP);

    // The room's work: the group fits the part, then the result shows.
    SubForm* result = nullptr;
    for (int i = 0; i < 4000 && result == nullptr; ++i) {
        frame();
        result = screenOfMode(69);
    }
    ASSERT_NE(result, nullptr) << "the fitting result";
    EXPECT_EQ(result->tabScrollTops, std::vector<int>{0}) << "the fitted slot";
    EXPECT_EQ(car->parts.at(0).at(0), 0);
    EXPECT_EQ(car->parts.at(0).at(4), 1) << "fitted";
    EXPECT_EQ(car->state, Car::READY);
}

} // namespace
