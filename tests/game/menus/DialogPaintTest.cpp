// The dialogs and story windows painted on the bundle the build makes: the
// event scene's and the notice's pictures, the conversation, the pages of
// the manual with the about page, the news window and the carried-over
// records, in English without a Japanese character left.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "core/NumArray.h"
#include "engine/text/TextLayout.h"
#include "game/data/CarData.h"
#include "game/data/Character.h"
#include "game/menus/DialogScreens.h"
#include "game/screens/ManualPages.h"

namespace {

class DialogPaintTest : public BundleGameTest {
  protected:
    // Every text the window paints in the next few paints.
    std::vector<std::string> textsOf(SubForm* window) {
        std::vector<std::string> out;
        for (int i = 0; i < 20; ++i)
            for (const std::string& line : painted(window))
                if (line.rfind("text '", 0) == 0) out.push_back(line.substr(6, line.size() - 7));
        return out;
    }
    void closeAll(SubForm* window) {
        forms()->closeForm(window);
        frame();
    }

    enginetest::LanguageScope japanese{true};
};

TEST_F(DialogPaintTest, TheEventScenesFiguresBounceByTheirCounters) {
    SubForm* scene = shown(SubForm::createEventScene(String("0&caption"), String("")));
    ASSERT_TRUE(data()->isCurrentForm(scene));
    // Figures of picture 0 stand on y 138 plus the bounce of their counter:
    // a counter below 0 or 0 and 1 the first step (10), from 48 the last (0).
    scene->values4 = {-3, 1, 48};
    std::vector<std::string> figures;
    for (const std::string& q : quadsOf(scene, "party.png"))
        for (const char* cell : {" <- 180,0", " <- 204,0", " <- 228,0"})
            if (q.size() > std::strlen(cell) &&
                q.compare(q.size() - std::strlen(cell), std::string::npos, cell) == 0)
                figures.push_back(q.substr(0, q.find(' ')));
    EXPECT_EQ(figures, (std::vector<std::string>{"62,110", "108,110", "154,100"}));
    EXPECT_EQ(scene->values4, (std::vector<int>{-2, 2, 49})) << "each paint counts them on";
    EXPECT_EQ(quadsOf(scene, "party.png").front().substr(0, 5), "29,58") << "the picture";

    // The continue marker shows from the 17th paint of the page.
    scene->animStep = 15;
    EXPECT_TRUE(quadsOf(scene, "pointer.png").empty()) << "paint 16";
    EXPECT_EQ(quadsOf(scene, "pointer.png").size(), 1u) << "paint 17";

    // Under another form nothing is drawn and nothing moves on.
    auto* box = shown(SubForm::createMessageBox(String("over it")));
    const int paints = scene->animStep;
    const int frameShown = scene->pictureFrame;
    EXPECT_TRUE(quadsOf(scene, "party.png").empty());
    EXPECT_EQ(scene->animStep, paints);
    EXPECT_EQ(scene->pictureFrame, frameShown);
    closeAll(box);
    closeAll(scene);
}

TEST_F(DialogPaintTest, TheEventSceneAndTheNoticesOnTheBuiltBundle) {
    // The scene's second page, and the notice of each kind.
    SubForm* scene = shown(SubForm::createEventScene(String("0&first\t1&<0> wins!"), String("PITWALL")));
    scene->tab = 1;
    scene->showPicture(1);
    for (int i = 0; i < 40; ++i)
        painted(scene);
    expectPicture(scene, "event-scene");
    closeAll(scene);
    for (int kind = 0; kind < 4; ++kind) {
        auto* notice = new SubForm(53);
        notice->values = {kind, 0};
        shown(notice);
        if (kind == 0) {
            // "新しい車種\n<co=3c64c8><0></co>が\n開発可能になりました!!" with the body's
            // name, under its title.
            const std::vector<std::string> texts = textsOf(notice);
            for (const std::string& piece : {std::string("新しい車種"), data()->carBodies.get(0)->name.text,
                                             std::string("が"), std::string("開発可能になりました!!")})
                EXPECT_NE(std::find(texts.begin(), texts.end(), piece), texts.end()) << piece;
        }
        for (int i = 0; i < 20; ++i)
            painted(notice);
        expectPicture(notice, "notice-" + std::to_string(kind));
        closeAll(notice);
    }
}

TEST_F(DialogPaintTest, TheAboutPageGivesPerson40BackAndDrawsWhatThereIs) {
    auto* pages = new SubForm(10);
    shown(pages);
    pages->tab = static_cast<int>(manualPages.size()) - 1;
    Character* driver = data()->characters.get(40);
    ASSERT_NE(driver, nullptr);
    driver->team = 3;
    const std::vector<std::string> whole = painted(pages);
    EXPECT_EQ(driver->team, 3) << "the same after the frame";

    // A drawing that fails on the driver leaves the team as it was.
    std::vector<NumArray<int>> poses = AppData::bodyAnimTable;
    AppData::bodyAnimTable.at(2).values.clear();
    painted(pages);
    AppData::bodyAnimTable = poses;
    EXPECT_EQ(driver->team, 3);
    EXPECT_TRUE(pages->failed) << "the failure was the driver's";
    pages->failed = false;

    // Without the car body, person 40 and person 60 their elements go, the
    // texts stay.
    CarData* body = data()->carBodies.get(6);
    Character* figure = data()->characters.get(60);
    data()->carBodies.data[6] = nullptr;
    data()->characters.data[40] = nullptr;
    data()->characters.data[60] = nullptr;
    const std::vector<std::string> bare = painted(pages);
    data()->carBodies.data[6] = body;
    data()->characters.data[40] = driver;
    data()->characters.data[60] = figure;
    EXPECT_FALSE(pages->failed);
    EXPECT_LT(bare.size(), whole.size());
    int texts = 0;
    for (const std::string& line : bare)
        if (line.rfind("text '", 0) == 0) ++texts;
    EXPECT_GE(texts, 3) << "the title and the two lines";
    closeAll(pages);
}

// The magazine's title counts its pages only when it has more than one.
TEST_F(DialogPaintTest, TheMagazineCountsItsPagesOnlyWhenItHasMore) {
    const std::string title = MyFormBase::localize(AppData::magazineTitle).text;
    auto* news = shown(SubForm::createNewsWindow(0, String("")));
    const struct {
        int pages, page;
        std::string shown;
    } cases[] = {{1, 0, title}, {3, 1, title + " 2/3"}};
    for (const auto& c : cases) {
        news->tabCount = c.pages;
        news->tab = c.page;
        const std::vector<std::string> texts = textsOf(news);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.shown), texts.end()) << c.shown;
        EXPECT_EQ(std::find(texts.begin(), texts.end(), title + " 1/1"), texts.end());
    }
    closeAll(news);
}

// The carried-over records' icons stand at the rows' left, 2 above the
// names, as the other lists place the same icons.
TEST_F(DialogPaintTest, TheCarriedOverRecordsIconsStandOnTheirRows) {
    auto* records = new SubForm(80);
    records->objects.addElement(new NumArray<int>(3, 0, 0, 0));
    records->objects.addElement(new NumArray<int>(3, 1, 0, 1));
    shown(records);
    std::vector<std::string> corners;
    for (const std::string& quad : quadsOf(records, "icons.png"))
        corners.push_back(quad.substr(0, quad.find(' ')));
    EXPECT_EQ(corners, (std::vector<std::string>{"29,75", "29,93"})) << "the window's inner left + 10";
    closeAll(records);
}

// The same, booted in English.
class DialogEnglishTest : public DialogPaintTest {
  protected:
    enginetest::LanguageScope english{false};
};

TEST_F(DialogEnglishTest, EveryWindowReadsInEnglish) {
    std::vector<SubForm*> windows = {
        SubForm::createMessageBox(String("ロードに失敗しました")),
        SubForm::createConfirm(String("q"), SubForm::yesNoButtons),
        SubForm::createConversation(0, String("PITWALL")),
        SubForm::createEventScene(*data()->eventMessages.get(30), String("PITWALL\t14")),
        SubForm::createNewsWindow(0, String("")),
    };
    for (int kind = 0; kind < 4; ++kind) {
        auto* notice = new SubForm(53);
        notice->values = {kind, 0};
        windows.push_back(notice);
    }
    windows.push_back(new SubForm(11));
    auto* records = new SubForm(80);
    records->objects.addElement(new NumArray<int>(3, 0, 0, 0));
    records->objects.addElement(new NumArray<int>(3, 1, 0, 1));
    windows.push_back(records);
    for (SubForm* window : windows) {
        shown(window);
        if (window->textLayout != nullptr) window->textLayout->showAll();
        const std::vector<std::string> texts = textsOf(window);
        EXPECT_GE(texts.size(), 2u) << "mode " << window->mode << " draws its title and text";
        for (const std::string& text : texts)
            EXPECT_FALSE(hasJapanese(text)) << "mode " << window->mode << ": " << text;
        closeAll(window);
    }
    // Every page of the manual, the about page too.
    auto* pages = shown(new SubForm(10));
    for (pages->tab = 0; pages->tab < static_cast<int>(manualPages.size()); ++pages->tab)
        for (const std::string& text : textsOf(pages))
            EXPECT_FALSE(hasJapanese(text)) << "page " << pages->tab << ": " << text;
    closeAll(pages);
}

} // namespace
