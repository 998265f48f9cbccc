/*
 * Checks which figures BootForm::collectFigures gathers, and in what order, and that prepareHumans
 * reads the people again while leaving the held figures alone. Every test runs on a started game
 * and loads small tables of its own. Actual and expected figures are both reduced to number
 * triples, so whole lists can be compared at once.
 */
#include "ScreensFixture.h"
#include "game/screens/BootForm.h"

namespace {

class FigurePreparationTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        start();
    }
    // (kind, id, variant) of each figure.
    static std::vector<std::array<int, 3>> describe(Vector<Human>& figures) {
        std::vector<std::array<int, 3>> out;
        for (int i = 0; i < figures.size(); ++i)
            out.push_back(
                {figures.elementAt(i)->kind, figures.elementAt(i)->id, figures.elementAt(i)->variant()});
        return out;
    }
    static std::vector<std::array<int, 3>> tenOf(int kind, int id) {
        std::vector<std::array<int, 3>> out;
        for (int v = 0; v < 10; ++v)
            out.push_back({kind, id, v});
        return out;
    }
};

TEST_F(FigurePreparationTest, PeopleThenCarBodiesThenTheFiguresHeld) {
    // B, with flags 20, is missing from the expected list, while C, with flags 8, is in it. Ids
    // are row positions, so the people found are 0 and 2.
    load("charas.txt", {PersonRow{.name = "A"}.line(), PersonRow{.name = "B", .flags = 16 | 4}.line(),
                        PersonRow{.name = "C", .flags = 8}.line()});
    load("carBodies.txt", {CarBodyRow{}.line(), CarBodyRow{.name = "Wide"}.line()});
    auto* held = new Human(0, 2);
    g().humans.addElement(held);

    Vector<Human> figures;
    BootForm::collectFigures(data(), figures);
    std::vector<std::array<int, 3>> expected = tenOf(0, 0);
    for (auto f : tenOf(0, 2))
        expected.push_back(f);
    for (int body : {1000, 1001})
        for (auto f : tenOf(1, body))
            expected.push_back(f);
    expected.push_back({0, 2, 0});
    EXPECT_EQ(describe(figures), expected);
    // Two people and two car bodies with ten variants each fill indices 0 to 39, so the held
    // figure comes at 40.
    EXPECT_EQ(figures.elementAt(40), held) << "the same object, not a copy";
    figures.removeAllElements();
    EXPECT_EQ(g().humans.elementAt(0), held) << "still held by the game state";
}

TEST_F(FigurePreparationTest, WithoutCarBodiesOnlyPeople) {
    load("charas.txt", {PersonRow{.name = "A"}.line()});
    g().carBodies = Ary<CarData>();
    Vector<Human> figures;
    BootForm::collectFigures(data(), figures);
    EXPECT_EQ(describe(figures), tenOf(0, 0));
}

TEST_F(FigurePreparationTest, ThePeopleAreBuiltAfreshFromTheirLines) {
    load("charas.txt", {PersonRow{.name = "A"}.line(), PersonRow{.name = "B"}.line()});
    // The changed name tells a fresh parse from a reused object, which would still be called
    // "Changed".
    g().characters.get(1)->name = String("Changed");
    Character* before = g().characters.get(1);
    auto* held = new Human(0, 1);
    g().humans.addElement(held);
    form<BootForm>(data()->bootForm)->prepareHumans();
    ASSERT_EQ(g().characters.length, 2);
    EXPECT_NE(g().characters.get(1), before);
    EXPECT_EQ(g().characters.get(1)->name.text, "B") << "as the file describes the person";
    EXPECT_EQ(g().humans.size(), 1);
    EXPECT_EQ(g().humans.elementAt(0), held);
}

} // namespace
