// The parts screens painted on the bundle the build makes: the research
// prices' digit sets, the fitting's ratios, the empty slot's icon of the
// fitting and the garage card, the improvement pages' status
// lines, the empty improvement list, and every parts screen in English
// without a Japanese character left.
#include <set>
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "game/data/AppData.h"
#include "engine/app/IApplication.h"
#include "engine/touch/TouchComponent.h"
#include "game/data/GameInt.h"

namespace {

// A fixture whose parts are owned before a test body runs, so the fitting, choice and improvement
// screens have something to list. Tests open a screen, often set its fields by hand, and then
// paint it again to read what was drawn. The language scope is a member, so it is constructed
// before SetUp starts the game.
class PartPaintTest : public BundleGameTest {
  protected:
    void SetUp() override {
        BundleGameTest::SetUp();
        for (PartsData* part : game().parts.data)
            part->setState(PartsData::STATE_OWNED);
    }
    Car* readyCar(int slots) { return carOfBodyZero(0, 50, "Kart", slots, true); }
    // The target is set before the screen is shown, so it is there when the screen opens. For the
    // modes used here it is garage slot 0, where readyCar puts its car.
    SubForm* about(int mode, int slot) {
        auto* screen = new SubForm(mode);
        screen->targetIndex = slot;
        return shown(screen);
    }
    enginetest::LanguageScope japanese{true};
};

TEST_F(PartPaintTest, AResearchPriceAboveTheDataIsDrawnInTheShortDigits) {
    ItemData* item = game().items.get(0);
    item->setState(ItemData::RESEARCHABLE);
    auto* list = shown(new SubForm(29));
    ASSERT_FALSE(list->values.empty());
    list->cursor = 0;
    // The cases below change the price of item 0, so row 0 under the cursor has to be that item.
    ASSERT_EQ(list->values[0], 0);
    const struct {
        int price, data;
        bool shortDigits;
    } cases[] = {{0, 0, false}, {20, 20, false}, {21, 20, true}};
    for (const auto& c : cases) {
        item->costLeft = c.price;
        game().gameRecord->ints.at(GameInt::RESEARCH_DATA) = c.data;
        EXPECT_EQ(!quadsOf(list, "digitsred.png").empty(), c.shortDigits) << c.price << " " << c.data;
    }
}

TEST_F(PartPaintTest, TheFittingShowsEachFittedPartsRatioOrItsWork) {
    Car* car = readyCar(4);
    // A slot holds five values. The fourth is a percentage, drawn as its difference from 100: 105
    // gives +5%, 100 gives +0% and 88 gives -12%. The fifth is 1 once the part is fitted.
    car->parts[0] = {0, 0, 0, 105, 1};
    car->parts[1] = {2, 0, 0, 100, 1};
    car->parts[2] = {4, 0, 0, 88, 1};
    // With the fifth value at 0 the part is still being worked on, so the row shows the work text
    // in place of a ratio.
    car->parts[3] = {5, 0, 0, 0, 0};
    auto* fitting = about(67, 0);
    const std::vector<Drawn> texts = textsOf(fitting);
    for (const char* ratio : {"+5%", "+0%", "-12%"})
        EXPECT_TRUE(drawsText(texts, ratio)) << ratio;
    EXPECT_TRUE(drawsText(texts, "開発中")) << "a part still being fitted";
    EXPECT_TRUE(drawsText(texts, "開発スタート", 0x808080)) << "nothing chosen: the start is grey";
    // Slot 3 is emptied and part 6 is planned for it directly in the open screen's rows. No group
    // is set here, so the one needed for the dark start text is the one the fitting proposed when
    // it opened.
    car->parts[3] = {-1, 0, 0, 0, 0};
    fitting->rows[3] = {6, 1};
    EXPECT_TRUE(drawsText(textsOf(fitting), "開発スタート", 0x1e1e1e)) << "a part chosen and a group";
}

// A car of two empty slots: the fitting's rows and the garage card's slots
// show the one icon of an empty slot, which is no part type's icon.
TEST_F(PartPaintTest, TheFittingAndTheGarageCardShowOneEmptySlotIcon) {
    readyCar(2);
    // Gathers the distinct pieces of icons.png a window draws. The text before "<- " is cut off,
    // so one icon drawn at two places counts once. A quad without that mark would make substr
    // throw.
    auto sources = [this](SubForm* window) {
        std::set<std::string> out;
        for (const std::string& quad : quadsOf(window, "icons.png"))
            out.insert(quad.substr(quad.find("<- ")));
        // The window is closed and a frame run before returning, so the caller's pointer must not
        // be used afterwards and the next window does not open on top of it.
        forms()->closeForm(window);
        frame();
        return out;
    };
    const std::set<std::string> fitting = sources(about(67, 0));
    const std::set<std::string> garage = sources(about(54, 0));
    ASSERT_EQ(fitting.size(), 1u) << testing::PrintToString(fitting);
    EXPECT_EQ(garage, fitting);
    // Slot 1 stays empty, so the fitting now has to show two sources: the icon of part 4 and the
    // same empty icon as before.
    game().cars.get(0)->parts[0] = {4, 0, 0, 100, 1}; // a suspension fitted
    const std::set<std::string> fitted = sources(about(67, 0));
    ASSERT_EQ(fitted.size(), 2u) << testing::PrintToString(fitted);
    EXPECT_EQ(fitted.count(*fitting.begin()), 1u);
}

TEST_F(PartPaintTest, ThePartPageSaysWhetherAnImprovementCanStart) {
    PartsData* part = game().parts.get(0);
    auto* page = new SubForm(36);
    // The page takes the ids of the parts to leaf through from here, so they must be set before it
    // is shown. A single id gives the 1/1 at the end.
    page->values = {0};
    shown(page);
    const struct {
        int level, max;
        bool busy;
        const char* line;
        // The order of the checks shows in the rows: a busy group wins although level 0 is below
        // 3, and 0 of 0 reads as not improvable although the level equals its maximum. Only 1 of 3
        // offers the start.
        int colour;
    } cases[] = {{0, 3, true, "他のｸﾞﾙｰﾌﾟが改良を実行中です", 0xc80000},
                 {0, 0, false, "このパーツは改良出来ません", 0x3c64c8},
                 {3, 3, false, "このパーツは最大まで改良済み", 0x3c64c8},
                 {1, 3, false, "改良スタート", -1}};
    for (const auto& c : cases) {
        part->upgradeLevel = c.level;
        part->maxUpgradeLevel = c.max;
        Group* group = game().groups.get(0);
        // The first case leaves the group at work. Without this stop its line would also be drawn
        // for the later cases.
        group->stopTask();
        if (c.busy) {
            group->startTask(Group::DEVELOP_PART, 100);
            group->partIndex = part->id;
        }
        EXPECT_TRUE(drawsText(textsOf(page), c.line, c.colour)) << c.line;
    }
    EXPECT_TRUE(drawsText(textsOf(page), "パーツの改良 1/1")) << "one page";
}

TEST_F(PartPaintTest, AnEmptyImprovementListRegistersNoRow) {
    // Takes back the ownership SetUp gave. It has to come before the list opens, because the rows
    // are gathered then.
    for (PartsData* part : game().parts.data)
        part->setState(0);
    auto* list = shown(new SubForm(35));
    const std::vector<Drawn> texts = textsOf(list);
    EXPECT_TRUE(drawsText(texts, "パーツを持っていません"));
    EXPECT_TRUE(drawsText(texts, "パーツの改良 1/1"));
    EXPECT_FALSE(drawsText(texts, "改良中"));
}

// The improvement lists' rows ask first: a tap frames the row, a second
// opens its page on the row's part or body.
TEST_F(PartPaintTest, AnImprovementListsRowOpensItsPageOnTheSecondTap) {
    emptyEvents();
    const struct {
        int list, page, key;
    } lists[] = {{35, 36, SubForm::KEY_TAB_CURSOR}, {37, 38, SubForm::KEY_CURSOR}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        auto* list = open(new SubForm(l.list));
        frame();
        // The parts list keeps its entries by tab, and the first tab is read here. The body list
        // has no tabs and keeps them in values, which is also why the two use different touch
        // keys.
        const std::vector<int>& entries = l.list == 35 ? list->rows.at(0) : list->values;
        ASSERT_GE(entries.size(), 2u);
        const int row = 1;
        // The row number is or-ed into the list's key, so row 1 has an area of its own beside row
        // 0.
        ASSERT_TRUE(tapArea(11, l.key | row));
        EXPECT_TRUE(GameView::isButtonFocused(11, l.key | row)) << "the first tap frames the row";
        EXPECT_EQ(topSubForm(), list);
        ASSERT_TRUE(tapArea(11, l.key | row));
        frame();
        ASSERT_NE(topSubForm(), list) << "the second tap opens the page";
        EXPECT_EQ(topSubForm()->mode, l.page);
        EXPECT_EQ(topSubForm()->values.at(static_cast<size_t>(topSubForm()->tab)), entries[row]);
        back();
        // Going back from the page must bring the list up again before the second back can close
        // it and leave the next round a clear start.
        ASSERT_TRUE(runUntilCurrent(list));
        back();
        frames(3);
    }
}

// The body page's four rows take touches from the label cell on, 201 wide.
TEST_F(PartPaintTest, TheBodyPagesRowsTakeTouchesAcrossTheTable) {
    auto* page = new SubForm(38);
    page->values = {0};
    shown(page);
    GameView* view = GameView::getInstance();
    // Areas registered by earlier paintings are dropped first. The page is then painted directly,
    // so the components counted below come from this one painting.
    view->resetComponents();
    view->beginPaint(&g);
    page->paint(&g);
    screen.clear();
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < view->getComponentCount(); ++i) {
        const TouchComponent* c = view->getComponent(i);
        if (c->id == 3) rows.push_back({c->x, c->y, c->width, c->height});
    }
    // Registered in the display's scale.
    const double k = static_cast<double>(IApplication::getCurrentApp()->getScreenScale()) / view->getScale();
    std::vector<std::vector<int>> expected;
    for (int p = 0; p < 4; ++p) {
        // The rows start at 77 and are 16 high, so their tops are 77, 93, 109 and 125. Each number
        // is scaled and then cut to a whole one, and comparing the full lists also fails on a
        // fifth area.
        const int design[4] = {29, 77 + 16 * p, 201, 16};
        std::vector<int> area;
        for (int v : design)
            area.push_back(static_cast<int>(v * k));
        expected.push_back(area);
    }
    EXPECT_EQ(rows, expected);
}

// The same, booted in English.
class PartEnglishTest : public PartPaintTest {
  protected:
    // Constructed after the base's Japanese scope but still before SetUp, so English is the last
    // language chosen when the game starts.
    enginetest::LanguageScope english{false};
};

TEST_F(PartEnglishTest, ThePartsScreensDrawNoJapanese) {
    Car* car = readyCar(3);
    // With slot 0 fitted, slot 1 in work and slot 2 empty, the fitting has to draw each kind of
    // row.
    car->parts[0] = {0, 0, 0, 104, 1};
    car->parts[1] = {6, 0, 0, 0, 0};
    for (ItemData* item : game().items.data)
        if (item != nullptr && item->kind == 1) item->setState(ItemData::RESEARCHABLE);
    // Reads the window's texts three times and adds them up, then closes it. The minimum keeps a
    // blank screen from passing: with the default of 9, four texts a time give 12 and pass, three
    // give 9 and fail.
    auto check = [&](SubForm* window, const std::string& what, size_t least = 9) {
        size_t drawn = 0;
        for (int i = 0; i < 3; ++i)
            for (const Drawn& d : textsOf(window)) {
                EXPECT_FALSE(hasJapanese(d.text)) << what << ": '" << d.text << "'";
                ++drawn;
            }
        EXPECT_GT(drawn, least) << what << " draws its texts";
        forms()->closeForm(window);
        frame();
    };
    for (int row : {0, 1}) {
        auto* research = shown(new SubForm(29));
        research->cursor = row;
        check(research, "research row " + std::to_string(row));
    }
    auto* fitting = about(67, 0);
    fitting->rows[2] = {3, 1};
    check(fitting, "fitting");
    for (int row : {0, 1}) {
        auto* choice = new SubForm(32);
        choice->values = {-1, 0, 2, 3, 6};
        choice->targetIndex = 0;
        shown(choice);
        // Opening the choice fills tabCursors, so the row can only be picked after it is shown.
        choice->tabCursors[0] = row;
        check(choice, "parts choice row " + std::to_string(row));
    }
    auto* carried = new SubForm(79);
    carried->values = {0, 1, 2};
    carried->targetIndex = -1;
    check(shown(carried), "carried-over parts");
    for (int mode : {35, 37})
        check(shown(new SubForm(mode)), "list " + std::to_string(mode));
    auto* partPage = new SubForm(36);
    partPage->values = {0, 3};
    check(shown(partPage), "part page");
    for (int row : {0, 2}) {
        auto* bodyPage = new SubForm(38);
        bodyPage->values = {0};
        bodyPage->cursor = row;
        // Parameter 2 is put at its maximum so that the round with the cursor on row 2 also covers
        // the texts of a finished parameter.
        game().carBodies.get(0)->upgradeLevels.at(2) = game().carBodies.get(0)->maxUpgradeLevel;
        check(shown(bodyPage), "body page row " + std::to_string(row));
    }
    auto* dismantling = about(73, 0);
    dismantling->animStep = 95;
    dismantling->state = 1;
    check(dismantling, "dismantling");
    auto* early = about(73, 0);
    early->animStep = 10;
    // Early in the animation fewer texts are up, so seven over the three readings are enough.
    check(early, "dismantling at its start", 6);
    auto* painting = about(76, 0);
    painting->tab = 3;
    check(painting, "painting");
}

} // namespace

// The pictures of the parts screens, each in the design area, over a new
// game of the built bundle with every part owned.
class PartGoldenTest : public PartPaintTest {
  protected:
    void expectPicture(SubForm* window, const std::string& name) {
        // This two-argument form hides the inherited one, so the call has to name the base class.
        PartPaintTest::expectPicture(window, name, true);
    }
};

TEST_F(PartGoldenTest, TheResearchList) {
    for (ItemData* item : game().items.data)
        if (item != nullptr && item->kind == 1) item->setState(ItemData::RESEARCHABLE);
    game().gameRecord->ints.at(GameInt::RESEARCH_DATA) = 50;
    auto* list = shown(new SubForm(29));
    expectPicture(list, "research-list");
}

TEST_F(PartGoldenTest, TheFitting) {
    Car* car = readyCar(4);
    car->parts[0] = {0, 0, 0, 105, 1};
    car->parts[1] = {2, 0, 0, 88, 1};
    car->parts[3] = {5, 0, 0, 0, 0};
    auto* fitting = about(67, 0);
    fitting->rows[2] = {4, 1};
    // The fitting uses this pair as a highlighted row and its counter: row 2 at count 1, the state
    // just after a removal.
    fitting->tabScrollTops = {2, 1};
    fitting->cursor = 2;
    expectPicture(fitting, "parts-fitting");
}

TEST_F(PartGoldenTest, ThePartsChoice) {
    auto* choice = new SubForm(32);
    choice->values = {-1, 0, 1, 2, 3, 6};
    choice->targetIndex = 0;
    shown(choice);
    choice->tabCursors[0] = 2;
    expectPicture(choice, "parts-choice");
}

TEST_F(PartGoldenTest, ThePartsImprovementList) {
    game().groups.get(0)->startTask(Group::DEVELOP_PART, 100);
    // Part 2 is under improvement, so the picture includes a row with work going on.
    game().groups.get(0)->partIndex = 2;
    auto* list = shown(new SubForm(35));
    expectPicture(list, "parts-improvement");
}

TEST_F(PartGoldenTest, ThePartPage) {
    game().parts.get(3)->upgradeLevel = 2;
    auto* page = new SubForm(36);
    page->values = {3, 0};
    expectPicture(shown(page), "part-page");
}

TEST_F(PartGoldenTest, TheBodyPage) {
    CarData* body = game().carBodies.get(0);
    body->upgradeLevels = {1, 0, 2, 0};
    auto* page = new SubForm(38);
    page->values = {0};
    shown(page);
    page->cursor = 1;
    expectPicture(page, "body-page");
}

TEST_F(PartGoldenTest, TheDismantling) {
    readyCar(2);
    auto* dismantling = about(73, 0);
    // The yield, the step and the state are set by hand, so the picture depends neither on the
    // car's own research data nor on how many frames have run.
    dismantling->subIndex = 12;
    dismantling->animStep = 86;
    dismantling->state = 1;
    expectPicture(dismantling, "dismantling");
}

TEST_F(PartGoldenTest, ThePainting) {
    readyCar(2);
    auto* painting = about(76, 0);
    painting->tab = 6;
    expectPicture(painting, "painting");
}
