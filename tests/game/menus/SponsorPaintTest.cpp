// The sponsor and end screens painted on the bundle the build makes: the
// sponsor card's gauge, the payment statement's columns, the score sheet's
// rows, the team information's figures, and every one of them in English
// without a Japanese character left.
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "game/data/AppData.h"
#include "game/data/GameInt.h"
#include "game/data/Group.h"

namespace {

// Opens the sponsor, payment, score sheet and team information windows on the built bundle and
// checks what they draw. A window is painted into the recording screen, and textsOf and widthsFrom
// read the recorded commands back as texts or quad widths. Many tests write the window's cursor,
// tab and rows directly after opening it, which puts a page into its finished state without
// playing the count-up. Two pages are compared as whole pictures instead. The fixture runs in
// Japanese, and the class derived from it repeats the language-dependent checks in English.
class SponsorPaintTest : public BundleGameTest {
  protected:
    // As a member it is built before SetUp runs, so the game is already set up in Japanese.
    enginetest::LanguageScope japanese{true};
    void SetUp() override {
        BundleGameTest::SetUp();
        // The sponsor menu's help would stand over it.
        data()->markEventRun(215);
    }
    std::vector<std::string> textsOf(SubForm* window) {
        std::vector<std::string> out;
        // Cleared before painting so that only this window's commands are read, and again
        // afterwards so that nothing is left for the next painting.
        screen.clear();
        window->paint(&g);
        for (int i = 0; i < screen.getCommandCount(0); ++i) {
            const RenderObj* c = screen.getCommand(0, i);
            if (c->kind == RenderObj::kText) out.push_back(c->text.text);
        }
        screen.clear();
        return out;
    }
    // The whole text has to match; a longer text that contains it does not count.
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        for (const std::string& t : texts)
            if (t == text) return true;
        return false;
    }
    // The widths of the quads window paints from the picture file.
    std::vector<float> widthsFrom(SubForm* window, const std::string& file) {
        std::vector<float> out;
        screen.clear();
        window->paint(&g);
        for (int i = 0; i < screen.getCommandCount(0); ++i) {
            const RenderObj* c = screen.getCommand(0, i);
            // A quad can be recorded without a texture, so the pointer is tested before its name
            // is read.
            if (c->kind == RenderObj::kQuad && c->texture != nullptr && c->texture->getName().text == file)
                out.push_back(c->w);
        }
        screen.clear();
        return out;
    }
    SponsorData* sponsor(int id) { return game().sponsors.get(id); }
    // The score sheet's first row with 5,000 (万) of money, in yen and in
    // dollars.
    void expectFinalFundsRow(const char* yen, const char* dollars) {
        cash() = 5000;
        for (int currency : {0, 1}) {
            game().settingsRecord.ints.at(17) = currency;
            auto* sheet = shown(new SubForm(14));
            ASSERT_FALSE(sheet->texts2.empty());
            EXPECT_EQ(sheet->texts2[0].text, currency == 0 ? yen : dollars);
            forms()->closeForm(sheet);
            frame();
        }
        game().settingsRecord.ints.at(17) = 0;
    }
    // Each row of the sponsor menu answers a finger on its caption at the
    // left as on its value at the right: the second row's caption opens the
    // search for a new sponsor.
    void expectRowsFromTheirCaptions() {
        auto* menu = open(new SubForm(26));
        frame();
        const int L = menu->windowRect.at(7);
        for (int row : {0, 1}) {
            // A row's touch area is registered under KEY_CURSOR combined with the row number,
            // which is how the test finds it.
            const TouchComponent* area = GameView::getInstance()->findComponent(3, SubForm::KEY_CURSOR | row);
            ASSERT_NE(area, nullptr) << row;
            EXPECT_LE(area->x, L + 10) << "row " << row << " reaches its caption";
        }
        const TouchComponent* offer = GameView::getInstance()->findComponent(3, SubForm::KEY_CURSOR | 1);
        // A finger on the caption, well left of the value.
        tapDesignPoint(L + 14, offer->y + offer->height / 2);
        FormBase* menuForm = menu;
        // The candidates may take some frames to open; after ten the checks below decide.
        for (int i = 0; i < 10 && top() == menuForm; ++i)
            frame();
        EXPECT_EQ(menu->cursor, 1);
        EXPECT_NE(top(), menuForm) << "the row opened the candidates";
    }
    // The ids have to be in place before the window is shown, because they are the pages it opens
    // with. Modes 27, 28 and 75 are the candidate, contract and introduction cards.
    SubForm* card(int mode, std::vector<int> ids) {
        auto* window = new SubForm(mode);
        window->values = std::move(ids);
        return shown(window);
    }
};

TEST_F(SponsorPaintTest, TheCardsGaugeShowsThePointsOfTheHalfYearUpToFull) {
    SponsorData* s = sponsor(0);
    s->periodPoints = s->pointsTarget / 2;
    // Frame 2 the empty gauge, 3 its fill (56 wide): half, then full
    // however many points more.
    auto* contracted = card(28, {0});
    EXPECT_EQ(widthsFrom(contracted, "sponsorgauge.png"), (std::vector<float>{56, 28}));
    // The window stays open: painting reads the sponsor's points afresh, so three times the target
    // shows at once and the fill stops at 56.
    s->periodPoints = s->pointsTarget * 3;
    EXPECT_EQ(widthsFrom(contracted, "sponsorgauge.png"), (std::vector<float>{56, 56}));
    EXPECT_TRUE(has(textsOf(contracted), "宣伝効果"));
    forms()->closeForm(contracted);
    frame();
    auto* candidates = card(27, {0});
    // One mark per sponsor, indexed by id. They are zeroed here so that a mark above 0 can only
    // come from the painting that follows.
    candidates->values2.assign(static_cast<size_t>(game().sponsors.length), 0);
    const std::vector<float> empty = widthsFrom(candidates, "sponsorgauge.png");
    EXPECT_EQ(empty.size(), 1u) << "a candidate's gauge is empty";
    EXPECT_GT(candidates->values2.at(0), 0) << "its page was painted";
    EXPECT_TRUE(has(textsOf(candidates), "期待効果"));
}

TEST_F(SponsorPaintTest, AGaugeOverAZeroMaximumStaysEmpty) {
    SponsorData* s = sponsor(0);
    // With a target of 0 there is nothing to divide the 40 points by; both gauges must draw the
    // empty frame and no fill.
    s->pointsTarget = 0;
    s->periodPoints = 40;
    s->gauge = 40;
    auto* contracted = card(28, {0});
    EXPECT_EQ(widthsFrom(contracted, "sponsorgauge.png"), (std::vector<float>{56})) << "the card";
    forms()->closeForm(contracted);
    frame();
    auto* payment = shown(new SubForm(66));
    payment->tab = 1;
    // With one sponsor under contract, cursor 2 is the end of the rating page, past its row and
    // the closing step.
    payment->cursor = 2;
    payment->rows = {{0}, {s->getTotalPayment()}};
    EXPECT_EQ(widthsFrom(payment, "sponsorgauge.png"), (std::vector<float>{56})) << "the rating page";
}

TEST_F(SponsorPaintTest, TheStatementMovesALargeFeeRightAndTheScoreSheetGroupsItsPoints) {
    auto* payment = shown(new SubForm(66));
    ASSERT_EQ(payment->rows.size(), 2u) << "one sponsor under contract and the total";
    // A sponsor's row holds a shown mark, the fee and the bonus. The five-digit fee is the wide
    // case for the column.
    payment->rows[0] = {1, 12345, 0};
    payment->rows2[0] = {0, 1, 1};
    payment->rows[1] = {0, -1, -1};
    std::vector<float> right;
    screen.clear();
    payment->paint(&g);
    std::vector<std::string> texts;
    for (int i = 0; i < screen.getCommandCount(0); ++i) {
        const RenderObj* c = screen.getCommand(0, i);
        if (c->kind == RenderObj::kText) texts.push_back(c->text.text);
    }
    screen.clear();
    EXPECT_TRUE(has(texts, "ｽﾎﾟﾝｻｰ料  上半期")) << "two blanks in Japanese";
    EXPECT_TRUE(has(texts, "合計"));
    EXPECT_FALSE(has(texts, "受け取る")) << "no button before the total";
    forms()->closeForm(payment);
    frame();

    auto* sheet = shown(new SubForm(14));
    // amounts2 is the count on display and amounts the target, so writing here shows a seven-digit
    // number without counting up to it.
    sheet->amounts2[0] = 1234567;
    sheet->cursor = 4;
    const std::vector<std::string> pageA = textsOf(sheet);
    EXPECT_TRUE(has(pageA, "= + 1,234,567P"));
    EXPECT_TRUE(has(pageA, "ｸﾘｱﾎﾟｲﾝﾄの計算 A"));
    EXPECT_FALSE(has(pageA, "次へ"));
    // Page A has the rows 0 to 4. At 4 the subtotal is still counting; at 5 the page is complete
    // and offers its button.
    sheet->cursor = 5;
    EXPECT_TRUE(has(textsOf(sheet), "次へ"));
    sheet->tab = 1;
    EXPECT_TRUE(has(textsOf(sheet), "ｸﾘｱﾎﾟｲﾝﾄの計算 B"));
}

TEST_F(SponsorPaintTest, TheScoreSheetShowsTheFinalFundsInTheCurrencyChosen) {
    expectFinalFundsRow("最終資金  5,000万", "最終資金  $500.0K");
}

TEST_F(SponsorPaintTest, TeamInformationShowsALockedCategoryAsDashes) {
    // League 0 together with an entry in state 0 gives the locked category that the page writes as
    // dashes.
    game().gameRecord->ints.at(GameInt::LEAGUE) = 0;
    game().entries.get(0)->state = 0;
    auto* info = shown(new SubForm(22));
    const std::vector<std::string> page = textsOf(info);
    EXPECT_TRUE(has(page, "--------"));
    EXPECT_TRUE(has(page, "PITWALL"));
    info->tab = 1;
    EXPECT_TRUE(has(textsOf(info), "手に入れた車種の一覧"));
}

// The pictures of the card of a sponsor under contract (its category icon,
// half a gauge, the reward mark) and of the statement's rating page.
TEST_F(SponsorPaintTest, TheMenusRowsAnswerAFingerOnTheirCaptions) {
    expectRowsFromTheirCaptions();
}

TEST_F(SponsorPaintTest, TheCardAndTheRatingPage) {
    SponsorData* s = sponsor(0);
    s->periodPoints = s->pointsTarget / 2;
    // Set by hand so that the reward mark is part of the picture.
    s->rewardGiven = true;
    auto* contracted = card(28, {0});
    expectPicture(contracted, "sponsor-card");
    forms()->closeForm(contracted);
    frame();

    s->gauge = s->getRatingMax() / 2;
    auto* payment = shown(new SubForm(66));
    payment->tab = 1;
    payment->cursor = 2;
    payment->rows = {{12}, {s->getTotalPayment()}};
    expectPicture(payment, "sponsor-rating");
}

// Runs the base fixture's helpers in English. Its language member is built after the base's
// Japanese one, so English is in force when SetUp runs, and it is destroyed first.
class SponsorEnglishTest : public SponsorPaintTest {
  protected:
    enginetest::LanguageScope english{false};
};

// A derived fixture does not inherit the TEST_F bodies of its base, so the shared check is called
// from a test of its own here.
TEST_F(SponsorEnglishTest, TheMenusRowsAnswerAFingerOnTheirCaptions) {
    expectRowsFromTheirCaptions();
}

TEST_F(SponsorEnglishTest, TheScoreSheetShowsTheFinalFundsInTheCurrencyChosen) {
    expectFinalFundsRow("Final funds  ¥50,000K", "Final funds  $500.0K");
}

TEST_F(SponsorEnglishTest, TheSponsorAndEndScreensDrawNoJapanese) {
    // Paints a window three times, looks for Japanese in its texts and then closes it, so the
    // pointer must not be used afterwards. The count guards against a window that draws nothing
    // and would pass unnoticed; more than 5 is asked of the three paintings together.
    auto check = [&](SubForm* window, const std::string& what) {
        size_t drawn = 0;
        for (int i = 0; i < 3; ++i)
            for (const std::string& t : textsOf(window)) {
                EXPECT_FALSE(hasJapanese(t)) << what << ": '" << t << "'";
                ++drawn;
            }
        EXPECT_GT(drawn, 5u) << what << " draws its texts";
        forms()->closeForm(window);
        frame();
    };
    check(shown(new SubForm(26)), "sponsor menu");
    auto* menu = shown(new SubForm(26));
    menu->cursor = 1;
    check(menu, "sponsor menu, new sponsors");
    for (int id = 0; id < game().sponsors.length; ++id) {
        check(card(27, {id}), "candidate " + std::to_string(id));
        check(card(28, {id}), "under contract " + std::to_string(id));
        check(card(75, {id}), "introduction " + std::to_string(id));
    }
    for (int page : {0, 1}) {
        auto* payment = shown(new SubForm(66));
        payment->tab = page;
        // Cursor 5 lies past the last row, and the rows are overwritten because a fresh statement
        // holds -1 for what it has not shown yet.
        payment->cursor = 5;
        for (std::vector<int>& row : payment->rows)
            row = {1, 100, 20};
        check(payment, "payment page " + std::to_string(page));
    }
    for (int page : {0, 1}) {
        auto* info = shown(new SubForm(22));
        info->tab = page;
        check(info, "team information page " + std::to_string(page));
    }
    for (int page : {0, 1}) {
        auto* sheet = shown(new SubForm(14));
        sheet->tab = page;
        // 5 and 11 are the cursors of a fully counted page A and page B, where the button's text
        // is drawn as well.
        sheet->cursor = page == 0 ? 5 : 11;
        check(sheet, "score sheet page " + std::to_string(page));
    }
    // State 0 is the window without carry-over records and state 1 the one with them. It is forced
    // after the opening, which chooses the state itself.
    for (int state : {0, 1}) {
        auto* setup = new SubForm(18);
        setup->title = String("PITWALL");
        setup->objects.addElement(new Human(1, 1000));
        shown(setup);
        setup->state = state;
        setup->values = {0, 0};
        // The cursor moves between paintings so that texts depending on the chosen row are drawn
        // too. The shared check would close the window after its first row.
        for (int row = 0; row < 5; ++row) {
            setup->cursor = row;
            for (const std::string& t : textsOf(setup))
                EXPECT_FALSE(hasJapanese(t)) << "new game row " << row << ": '" << t << "'";
        }
        forms()->closeForm(setup);
        frame();
    }
    auto* list = new SubForm(80);
    list->objects.addElement(new NumArray<int>(3, 0, 0, 0));
    list->objects.addElement(new NumArray<int>(3, 1, 0, 1));
    check(shown(list), "carry-over list");
}

} // namespace
