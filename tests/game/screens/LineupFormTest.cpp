/*
 * Drives the news page from the parsing of its tab-separated rows to cursor, scrolling, links,
 * title boxes and scroll bar. Each page test writes its own lineup.dat and then shows a new
 * LineupForm, which loads the pack as it is shown, so the pack has to be complete by then. Rows
 * and icons are static members of LineupForm, so the tests read them without going through the
 * page. Links go to a recording opener, and the tests compare the addresses it collected.
 */
#include <algorithm>

#include "ScreensFixture.h"
#include "engine/app/PlatformUtils.h"
#include "game/screens/LineupForm.h"
#include "platform/UrlOpener.h"

namespace {

std::vector<char> png(int w, int h) {
    return enginetest::pngBytes(enginetest::picture(w, h, 0x336699ff));
}

// The news page over a pack of the test's own: its rows and the icons named.
class LineupFormTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        setUrlOpener(&urls);
        start();
    }
    void TearDown() override {
        // The opener is a member of the fixture, so the global pointer to it has to be cleared
        // before the fixture is destroyed.
        setUrlOpener(nullptr);
        ScreensTest::TearDown();
    }
    // The two page pictures are always packed. Leaving an id out of icons is how a test gets a row
    // whose picture is missing.
    void writePack(const std::string& list, const std::vector<int>& icons) {
        std::vector<PackEntry> entries = {{"lineup_window.png", png(320, 320)},
                                          {"lineup_parts.png", png(492, 240)},
                                          {"lineup.txt", std::vector<char>(list.begin(), list.end())}};
        for (int id : icons)
            entries.push_back({std::to_string(id) + ".png", png(8, 8)});
        bundle.write("lineup.dat", buildPack(entries));
    }
    LineupForm* open(const std::string& list, const std::vector<int>& icons) {
        writePack(list, icons);
        auto* page = new LineupForm();
        showAndRun(page);
        return page;
    }
    // Icon ids alternate between 0 and 1, so the icons 0 and 1 serve any number of rows. Row 3,
    // for example, has icon 1, link kind 0, store id 0 and the title "row 3".
    static std::string rows(int n, const char* link = "0\t0") {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += std::to_string(i % 2) + "\t" + link + "\trow " + std::to_string(i) + "\n";
        return text;
    }

    platform::RecordingUrlOpener urls{false};
};

TEST(LineupObjTest, FieldsOfARow) {
    // The fields are icon, link kind, store id, title and text. The three numbers are required and
    // may have blanks around them, while title and text may be absent. Only the text has its <pid>
    // replaced, and a sixth field is ignored.
    struct Case {
        const char* line;
        int icon, link, store;
        const char* title;
        const char* text;
    };
    const std::string pid = std::to_string(getPortalProduct());
    const Case cases[] = {
        {"3\t2\t555", 3, 2, 555, "", ""},
        {" 1 \t 1 \t 0 \t <co=1,2,3>T</co> ", 1, 1, 0, "<co=1,2,3>T</co>", ""},
        {"0\t0\t0\tT\tp=<pid>&q=<pid>\tsixth", 0, 0, 0, "T", ""},
        {"0\t0\t0\t<pid>\t", 0, 0, 0, "<pid>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LineupObj row{String(c.line)};
        EXPECT_EQ(row.iconId, c.icon);
        EXPECT_EQ(row.linkKind, c.link);
        EXPECT_EQ(row.storeId, c.store);
        EXPECT_EQ(row.title.text, c.title);
        // This text depends on the running product number, so it is compared with a string built
        // here and not with the table's empty entry.
        if (std::string(c.line).find("p=<pid>") != std::string::npos) {
            EXPECT_EQ(row.text.text, "p=" + pid + "&q=" + pid) << "every <pid> of the fifth field";
        } else {
            EXPECT_EQ(row.text.text, c.text);
        }
    }
    // In turn: no fields, too few fields, a letter for a number, a hexadecimal number and a
    // negative icon id. The constructor throws a String for each, and the page answers a bad row
    // by leaving it out with a console line.
    for (const char* bad : {"", "1\t2", "x\t0\t0", "1\t0\t0x10", "-1\t0\t0"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(LineupObj{String(bad)}, String);
    }
}

TEST_F(LineupFormTest, RowsThatParseAreShownAndTheOthersLeftOut) {
    // Line breaks before the first row and after the last are not reported. Only the blank line
    // between the rows and the word "broken" count as bad rows, which makes two messages.
    LineupForm* page = open("\r\n0\t0\t0\tfirst\r\n\nbroken\n7\t1\t0\tsecond\n\n", {0, 7});
    ASSERT_EQ(LineupForm::lineupRows.length, 2);
    EXPECT_EQ(LineupForm::lineupRows.get(1)->title.text, "second");
    EXPECT_EQ(
        std::count_if(consoleLines.begin(), consoleLines.end(),
                      [](const std::string& l) { return l.find("lineup.txt row") != std::string::npos; }),
        2)
        << "the blank row and the broken one";
    // Icons are stored at their id, so the highest id, 7, makes eight slots. Only 0 and 7 are
    // filled and six stay null.
    ASSERT_EQ(LineupForm::iconImages.length, 8);
    int empty = 0;
    for (int i = 0; i < 8; ++i)
        empty += LineupForm::iconImages.get(i) == nullptr ? 1 : 0;
    EXPECT_EQ(empty, 6);
    EXPECT_EQ(page->softLabel2.text, "戻る");

    page->release();
    EXPECT_EQ(LineupForm::pageImages.length, 0);
    EXPECT_EQ(LineupForm::lineupRows.length, 2) << "the rows stay until the next page";
}

TEST_F(LineupFormTest, AnEmptyListAndAMissingIconAreNoFault) {
    LineupForm* page = open("", {});
    EXPECT_EQ(LineupForm::lineupRows.length, 0);
    // Without rows the cursor has nothing to wrap around and select has no link to open, so both
    // keys must leave the page as it is.
    press(KeyState::kDown);
    press(KeyState::kSelect);
    EXPECT_EQ(page->cursor, 0);
    EXPECT_TRUE(urls.urls().empty());
    press(KeyState::kSoftKey2);
    frame();
    // The page may already be deleted here, so its pointer is only compared and not followed.
    EXPECT_NE(dynamic_cast<LineupForm*>(top()), page);

    consoleLines.clear();
    open("4\t0\t0\tno icon\n", {});
    EXPECT_EQ(LineupForm::lineupRows.length, 1);
    EXPECT_EQ(LineupForm::iconImages.get(4), nullptr);
    EXPECT_NE(std::find(consoleLines.begin(), consoleLines.end(), "the pack lineup.dat could not load the picture 4.png"),
              consoleLines.end());
    frame();
}

TEST_F(LineupFormTest, TheCursorWrapsAndTheListScrolls) {
    LineupForm* page = open(rows(10), {0, 1});
    // Three of the ten rows are visible, so showing the last one puts row 10 - 3 = 7 at the top.
    press(KeyState::kUp);
    EXPECT_EQ(page->cursor, 9) << "up on the first row selects the last";
    EXPECT_EQ(page->scrollTop, 7) << "rows 7 to 9";
    press(KeyState::kDown);
    EXPECT_EQ(page->cursor, 0);
    EXPECT_EQ(page->scrollTop, 0);
    for (int i = 0; i < 3; ++i)
        press(KeyState::kDown);
    EXPECT_EQ(page->scrollTop, 1) << "below the third shown row: one row on";

    // The low part of the key is ignored, so the added 5 makes no difference and the value 5
    // reaches the cursor.
    page->setValue(LineupForm::KEY_CURSOR + 5, 5);
    EXPECT_EQ(page->getValue(LineupForm::KEY_CURSOR), 5);
    page->setValue(LineupForm::KEY_SCROLL_TOP, 2);
    EXPECT_EQ(page->getValue(LineupForm::KEY_SCROLL_TOP), 2);
    // Rows 2 to 4 are visible while the cursor is on 5. The smallest move that shows it puts row 3
    // at the top.
    page->adjustScrollTop(10, 3);
    EXPECT_EQ(page->scrollTop, 3);

    LineupForm* shortPage = open(rows(2), {0, 1});
    press(KeyState::kDown);
    EXPECT_EQ(shortPage->cursor, 1);
    EXPECT_EQ(shortPage->scrollTop, 0);
}

TEST_F(LineupFormTest, SelectOpensTheRowsLink) {
    // Fills portalUrl, which the portal row opens and the last address check compares with.
    buildPortalUrl();
    LineupForm* page = open("0\t2\t4242\tstore\n0\t1\t0\tportal\n0\t3\t0\tnone\n", {0});
    press(KeyState::kSelect);
    page->cursor = 1;
    press(KeyState::kSelect);
    page->cursor = 2;
    press(KeyState::kSelect);
    ASSERT_EQ(urls.urls().size(), 2u) << "kind 3 opens nothing";
    EXPECT_EQ(urls.urls()[0], buildStorePageUrl(4242).text);
    // Spelled out as well, because the line above would still pass if buildStorePageUrl itself
    // changed.
    EXPECT_NE(urls.urls()[0].find("/WebObjects/MZStore.woa/wa/viewSoftware?id=4242&mt=8"), std::string::npos);
    EXPECT_EQ(urls.urls()[1], portalUrl.text);
    EXPECT_FALSE(canvas()->isKeyPressed(KeyState::kSelect)) << "the press is consumed";
}

TEST_F(LineupFormTest, TheTitleBoxOfARowSlot) {
    {
        enginetest::LanguageScope english(false);
        // Slots lie 74 apart, so slot 2 starts at 69 + 2 * 74 = 217. The Japanese box starts 4
        // lower and is 4 less high, so both end at 103 in slot 0.
        EXPECT_EQ(LineupForm::titleBox(0), (std::array<int, 4>{117, 69, 156, 34}));
        EXPECT_EQ(LineupForm::titleBox(2)[1], 217);
    }
    enginetest::LanguageScope japanese(true);
    EXPECT_EQ(LineupForm::titleBox(0), (std::array<int, 4>{117, 73, 156, 30}));
    EXPECT_EQ(LineupForm::titleBox(1)[1], 147);
    EXPECT_EQ(LineupForm::titleBox(2)[1], 221);
}

TEST_F(LineupFormTest, TheScrollBarsThumb) {
    open(rows(2), {0, 1});
    Graphics g(static_cast<GLRender*>(nullptr)); // draws nothing
    // The arguments first and last are the top visible row and the last row of the list; thumb
    // holds its y and height. Ten rows with three visible give 218 * 3 / 10 = 65 high, and top row
    // 7 moves it down by 218 * 7 / 10 = 152, both rounded down. A list that fits fills the track.
    struct Case {
        int first, last, visible;
        std::array<int, 2> thumb;
    };
    // Track y 52, 218 high.
    for (const Case& c : {Case{0, 1, 3, {52, 218}}, Case{0, 0, 3, {52, 218}}, Case{0, 9, 3, {52, 65}},
                          Case{7, 9, 3, {52 + 152, 65}}}) {
        const std::array<int, 2>* thumb =
            LineupForm::drawScrollBar(&g, 293, 52, 8, 218, c.first, c.last, c.visible, false);
        ASSERT_NE(thumb, nullptr);
        EXPECT_EQ(*thumb, c.thumb) << c.first << " " << c.last;
    }
    EXPECT_EQ(LineupForm::drawScrollBar(&g, 293, 52, 8, 0, 0, 9, 3, false), nullptr) << "no room";
}

TEST_F(LineupFormTest, ReleaseGivesTheGameViewItsScaleBack) {
    GameView* view = GameView::getInstance();
    // Noted before the page opens: release must return to this scale, whatever was set while the
    // page was up.
    const float scale = view->getScale();
    LineupForm* page = open(rows(1), {0});
    view->setScale(scale + 50);
    page->release();
    EXPECT_FLOAT_EQ(view->getScale(), scale);
}

} // namespace
