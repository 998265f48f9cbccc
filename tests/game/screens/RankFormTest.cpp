/*
 * Checks the ranking form over a running title screen: its two record pages, its back key and
 * where the figure on show gets its body, driver and colour. The openRank helper sets
 * rankFromGame, then builds and shows the form, so a test has to put scores, settings or a game in
 * place before calling it. One test changes the shared game data afterwards and has the figure
 * made again.
 */
#include "TitleFixture.h"
#include "engine/resources/ResourceManager.h"

namespace {

class RankFormTest : public TitleFixture {
  protected:
    void SetUp() override {
        TitleFixture::SetUp();
        startAtTitle();
    }
    RankForm* openRank(int fromGame) {
        rankFromGame = fromGame;
        auto* rank = new RankForm();
        showAndRun(rank);
        return rank;
    }
};

TEST_F(RankFormTest, TwoPagesFlippedByEitherKeyAndClosedByBack) {
    enginetest::LanguageScope japanese(true);
    // Both records get the same number, so only the unit tells the pages apart: 12,345P for the
    // score, 12,345万円 for the money.
    data()->setBestScore(12345);
    data()->setBestMoney(12345);
    settings().at(17) = 0; // yen
    RankForm* rank = openRank(0);
    EXPECT_EQ(rank->softLabel1.text, "");
    EXPECT_EQ(rank->softLabel2.text, "戻る");
    ASSERT_NE(rank->rankResources, nullptr);
    EXPECT_NE(rank->rankResources->sebs.get(0), nullptr) << "the event pack's seb2.inf";
    EXPECT_EQ(rank->rankResources->sebs.get(2)->getFrameCount(), 4);

    EXPECT_EQ(rank->pageTitle().text, "ハイスコア 1/2");
    EXPECT_EQ(rank->valueText().text, "12,345P");
    // Left on the first page wraps round to the second, so with two pages either key simply
    // toggles.
    press(KeyState::kLeft);
    EXPECT_EQ(rank->page, 1);
    EXPECT_EQ(rank->pageTitle().text, "ハイスコア 2/2");
    EXPECT_EQ(rank->valueText().text, "12,345万円");
    press(KeyState::kLeft);
    EXPECT_EQ(rank->page, 0);
    press(KeyState::kRight);
    EXPECT_EQ(rank->page, 1);

    press(KeyState::kSoftKey2);
    frame();
    EXPECT_EQ(top(), titleForm());
}

TEST_F(RankFormTest, TheFigureFromTheSettingsOrWhatThePlayerHasMet) {
    settings().at(12) = 1;
    settings().at(13) = 3;
    settings().at(14) = 6;
    RankForm* rank = openRank(0);
    ASSERT_NE(rank->showcaseFigure, nullptr);
    EXPECT_EQ(rank->showcaseFigure->kind, 1);
    EXPECT_EQ(rank->showcaseFigure->id, 1) << "no body carried over: the settings' body";
    EXPECT_EQ(rank->showcaseFigure->driver, 3) << "nobody met: the settings' driver";
    EXPECT_EQ(rank->showcaseFigure->colour, 6);

    // People met (person 1) and a body carried over (body 0).
    std::vector<char>& met = data()->settingsRecord.byteArrays.at(0);
    met.assign(static_cast<size_t>(data()->characters.length), 0);
    // One person is marked as met and one body flagged as carried over, so driver 1 and body 0 are
    // the only candidates, however the form picks.
    met[1] = 1;
    data()->carryCars.assign(2, std::vector<int>(10, 0));
    data()->carryCars[0][0] = 1;
    // The figure was built when the form opened, so it has to be made again to take in the new
    // state.
    rank->createShowcaseFigure();
    EXPECT_EQ(rank->showcaseFigure->id, 0);
    EXPECT_EQ(rank->showcaseFigure->driver, 1);
}

TEST_F(RankFormTest, OpenedDuringAGameTheFigureTakesTheTeamsColourAndGroupZerosDriver) {
    data()->newGame(0, String("T"), 7);
    // The settings' colour 2 differs from the team's 7, which shows which of the two the figure
    // used.
    settings().at(14) = 2;
    RankForm* rank = openRank(1);
    EXPECT_EQ(rank->showcaseFigure->colour, 7);
    ASSERT_GT(data()->groups.length, 0);
    const int driver = data()->groups.get(0)->getDriverId();
    ASSERT_GE(driver, 0);
    EXPECT_EQ(rank->showcaseFigure->driver, driver);
    rank->release();
    EXPECT_EQ(rank->showcaseFigure, nullptr);
    EXPECT_EQ(rank->rankResources, nullptr);
}

} // namespace
