// The dialogs and story windows over the real application frame: message
// and confirmation boxes, conversations, news windows, event scenes and the
// notices of something new, opened over a probe form and answered by keys;
// the windows a script opens hand the script back on release.
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "engine/app/PlatformUtils.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/TextLayout.h"
#include "game/data/GameInt.h"
#include "game/menus/DialogScreens.h"
#include "game/screens/ProbeForm.h"
#include "platform/UrlOpener.h"

namespace {

// Takes the plain text out of each String, in order, so that button captions, pages and page texts
// can be compared with a list of literals in one expectation.
std::vector<std::string> strings(const std::vector<String>& list) {
    std::vector<std::string> out;
    for (const String& s : list)
        out.push_back(s.text);
    return out;
}

// The tests open a window with opener, answer it by keys and read the answers from results, which
// grows in the order the windows close. An answer is the index of the chosen button, or -1 for a
// window left with back and for talks, news, notices and scenes that have run to their end.
class DialogsTest : public SubFormTest {
  protected:
    void SetUp() override {
        SubFormTest::SetUp();
        setUrlOpener(&urls);
        loadTables();
        startGame();
    }
    void TearDown() override {
        // The installed opener is a member of this fixture, so the global pointer to it is cleared
        // before the fixture is destroyed.
        setUrlOpener(nullptr);
        SubFormTest::TearDown();
    }
    // The talk table of these entries.
    void talk(const std::vector<std::string>& entries) {
        // An entry's position in the list is its number. That number is what
        // createConversation(int, ...) takes and what the second field of another entry names as
        // the talk to go on to.
        data()->talkLines = Ary<String>(static_cast<int>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i)
            data()->talkLines.set(static_cast<int>(i), new String(entries[i]));
    }
    // Hands out a reference into the game record, so a test can assign to the call to change who
    // speaks for entries whose speaker is -1.
    int& eventSpeaker() { return data()->gameRecord->ints.at(GameInt::EVENT_STAMP); }
    // The component rectangles of touch id registered by the last paint.
    std::vector<std::vector<int>> buttons(int id) {
        std::vector<std::vector<int>> out;
        GameView* view = GameView::getInstance();
        for (int i = 0; i < view->getComponentCount(); ++i) {
            TouchComponent* c = view->getComponent(i);
            if (c->id == id) out.push_back({c->x, c->y, c->width, c->height});
        }
        return out;
    }

    platform::RecordingUrlOpener urls{false};
};

TEST_F(DialogsTest, AMessageBoxHasTheOneButtonThatSelectTakesAndBackLeaves) {
    SubForm* box = SubForm::createMessageBox(String("text"));
    EXPECT_EQ(box->mode, 1);
    EXPECT_EQ(box->title.text, "text");
    EXPECT_EQ(strings(box->choices), std::vector<std::string>{"了解"});
    opener(box);
    // Frames without a key must not close the box, so the answer 0 below can only come from the
    // select press.
    frames(5);
    EXPECT_EQ(top(), box) << "it waits for the player";
    press(KeyState::kSelect);
    frame();
    opener(SubForm::createMessageBox(String("text")));
    press(KeyState::kSoftKey2);
    frame();
    EXPECT_EQ(results, (std::vector<int>{0, -1}));
}

TEST_F(DialogsTest, AConfirmationStartsOnItsPreselectedButtonAndTheArrowsWrap) {
    // Starting on the last of two buttons makes both presses below cross an edge: right goes from
    // 1 to 0, then left from 0 back to 1.
    SubForm* box = SubForm::createConfirmAt(String("q"), SubForm::yesNoButtons, 1);
    EXPECT_EQ(strings(box->choices), (std::vector<std::string>{"はい", "いいえ"}));
    EXPECT_EQ(box->cursor, 1) << "いいえ";
    opener(box);
    press(KeyState::kRight);
    EXPECT_EQ(box->cursor, 0) << "right from いいえ wraps to はい";
    press(KeyState::kLeft);
    EXPECT_EQ(box->cursor, 1) << "left from はい wraps to いいえ";
    press(KeyState::kSelect);
    frame();
    EXPECT_EQ(results, std::vector<int>{1});

    // Captions are trimmed; an empty one between two tabs stays a button.
    SubForm* three = SubForm::createConfirm(String("q"), String(" A \t\tB"));
    // The caption string splits at its tabs into " A ", "" and "B". Trimming shortens the first,
    // and the middle one still counts, so the indices of the later buttons do not shift.
    EXPECT_EQ(strings(three->choices), (std::vector<std::string>{"A", "", "B"}));
    // This box was not handed to opener, so the test deletes it itself.
    delete three;
}

TEST_F(DialogsTest, TheBoxCentresItsButtonsAndItsTextInTheFrame) {
    const struct {
        const char* buttons;
        // The expected centres lie 72 apart around 120, the middle of the 240 wide view: two
        // buttons at 120 - 36 and 120 + 36, three at 48, 120 and 192. An empty button string still
        // gives one button, in the middle.
        std::vector<int> centres;
    } cases[] = {{"", {120}}, {"はい\tいいえ", {84, 156}}, {"A\tBB\tCCCCCC", {48, 120, 192}}};
    for (const auto& c : cases) {
        SubForm* box = SubForm::createConfirm(String("a text long enough to be wrapped in the frame"),
                                              String(c.buttons));
        opener(box);
        // Design units: the painter's coordinates as they are.
        GameView::getInstance()->setScale(100);
        GameView::getInstance()->setSize(240, 240);
        // The highlight of each button in turn: (left - 9, 153), as wide as
        // the widest caption + 20, centred on the button.
        std::vector<int> centres;
        // Equal widths collapse into one element, so a size of 1 at the end means that the
        // highlight had the same width on each button, even with captions as different as "A" and
        // "CCCCCC".
        std::set<float> widths;
        for (int i = 0; i < static_cast<int>(box->choices.size()); ++i) {
            box->cursor = i;
            // Drops the commands of the previous pass. Otherwise the highlight of the button
            // before would be found again and its centre added twice.
            screen.clear();
            g.clearClip(); // the whole view, as a frame starts
            box->paint(&g);
            for (int k = 0; k < screen.getCommandCount(0); ++k) {
                const RenderObj* cmd = screen.getCommand(0, k);
                // The highlight is recognised by its place and height alone, a fill at y 153 that
                // is 16 high. If the button row moves, centres stays empty and the comparison
                // below fails.
                if (cmd->kind == RenderObj::kFill && cmd->y == 153 && cmd->h == 16) {
                    EXPECT_EQ(cmd->colour, 0x82d8d8u);
                    centres.push_back(static_cast<int>(cmd->x + cmd->w / 2));
                    widths.insert(cmd->w);
                }
            }
        }
        EXPECT_EQ(centres, c.centres) << c.buttons;
        EXPECT_EQ(widths.size(), 1u) << "every button as wide as the widest caption";
        // With three buttons the box has been painted three times by now, yet three touch buttons
        // are expected and not nine: a paint must replace the components of the one before.
        EXPECT_EQ(buttons(3).size(), c.centres.size()) << "a touch button each";

        // The text wraps inside (26, 90) 187 x 52 in RGB(6, 6, 6).
        int lines = 0;
        // The list still holds the last pass of the loop above, because the screen is cleared
        // before a paint and not after it.
        for (int k = 0; k < screen.getCommandCount(0); ++k) {
            const RenderObj* cmd = screen.getCommand(0, k);
            if (cmd->kind != RenderObj::kText || cmd->colour != 0x060606u) continue;
            ++lines;
            EXPECT_GE(cmd->x, 26);
            EXPECT_LE(cmd->x, 213);
            // The limits follow from the text frame: x from 26 to 26 + 187 = 213, y from 90 to 90
            // + 52 = 142, with 2 units of slack at the top.
            EXPECT_GE(cmd->y, 88);
            EXPECT_LE(cmd->y, 142);
        }
        EXPECT_GE(lines, 2) << "wrapped in the 187 pixels";
        screen.clear();
        // Closes the box, so that the next case opens its own over the probe form again.
        press(KeyState::kSelect);
        frame();
    }
}

TEST_F(DialogsTest, ATalkEntryNamesItsSpeakerAndTheEntryAfterIt) {
    // An entry is the speaker, the number of the next talk or -1 for none, then its pages,
    // separated by tabs. Entry 5, the last here, is spoken by person 3, leads nowhere and has the
    // one page "the fifth".
    talk({"0\t-1\tzero", "1\t-1\tone", "2\t-1\ttwo", "3\t-1\tthree", "4\t-1\tfour", "3\t-1\tthe fifth"});
    SubForm* window = SubForm::createConversation(String("3\t-1\tp1"), String(""));
    EXPECT_EQ(window->mode, 0);
    EXPECT_EQ(window->speaker, 3);
    EXPECT_EQ(window->nextTalk, -1);
    EXPECT_EQ(strings(window->pages), std::vector<std::string>{"p1"});
    delete window;

    // -1 is the event speaker, and person 0 while there is none.
    eventSpeaker() = -1;
    window = SubForm::createConversation(String("-1\t5\ta\tb"), String(""));
    EXPECT_EQ(window->speaker, 0);
    EXPECT_EQ(window->nextTalk, 5);
    delete window;
    eventSpeaker() = 2;
    window = SubForm::createConversation(String("-1\t5\ta\tb"), String(""));
    EXPECT_EQ(window->speaker, 2);

    // The last page goes on to entry 5 in the same window, which ends it.
    opener(window);
    for (int page = 0; page < 2; ++page) {
        // The pages are revealed three characters an update and a select on an unfinished page
        // only completes it. The wait lets the one-letter pages finish, so two selects are enough
        // to pass "a" and "b".
        frames(3);
        press(KeyState::kSelect);
    }
    // The same pointer is still on top: going on to another entry refills the open window with the
    // new speaker and pages instead of opening a second one.
    EXPECT_EQ(top(), window);
    EXPECT_EQ(window->speaker, 3);
    EXPECT_EQ(strings(window->pages), std::vector<std::string>{"the fifth"});
    frames(5);
    press(KeyState::kSelect);
    frame();
    EXPECT_EQ(results, std::vector<int>{-1});

    // The exception comes out of createConversation, so the delete is not reached. It only frees
    // the window should the call return one after all.
    EXPECT_THROW(delete SubForm::createConversation(String("999\t-1\tp"), String("")), std::out_of_range)
        << "no such person";
}

TEST_F(DialogsTest, TheFirstSelectOnAPageBeingRevealedOnlyCompletesIt) {
    // At three characters an update, 90 characters need 30 updates, so the page is still being
    // revealed when the first select arrives.
    const std::string longPage(90, 'x');
    SubForm* window = SubForm::createConversation(String("0\t-1\t" + longPage + "\tsecond"), String(""));
    opener(window);
    EXPECT_FALSE(window->textLayout->isAllShown()) << "three characters an update";
    press(KeyState::kSelect);
    EXPECT_TRUE(window->textLayout->isAllShown());
    EXPECT_EQ(window->pageIndex, 0);
    press(KeyState::kSelect);
    EXPECT_EQ(window->pageIndex, 1);
    EXPECT_EQ(window->textLayout->getText()->text, "second");
}

TEST_F(DialogsTest, ConversationsFillTheNameIntoTheirPages) {
    // The tab-separated parts of the name fill <0> and <1>, so "A\tB" gives "Hi A, B!", while
    // <name> takes string 0 of the game record.
    talk({"0\t-1\tHi <0>, <1>!\tTeam <name>"});
    data()->gameRecord->strings.at(0) = String("PITWALL");
    SubForm* window = SubForm::createConversation(0, String("A\tB"));
    EXPECT_EQ(strings(window->pages), (std::vector<std::string>{"Hi A, B!", "Team PITWALL"}));
    EXPECT_EQ(window->text.text, "A\tB") << "kept for the entries that follow";
    delete window;
    // The table has the single entry 0, so number 1 is past its end and must throw.
    EXPECT_THROW(SubForm::createConversation(1, String("")), std::out_of_range);
}

TEST_F(DialogsTest, ANewsTextOfThirteenLinesHasThreePagesThatWrap) {
    std::string lines;
    for (int i = 1; i <= 13; ++i)
        lines += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
    data()->newsTexts = {String(lines), String("")};
    SubForm* news = SubForm::createNewsWindow(0, String(""));
    EXPECT_EQ(news->mode, 12);
    // Each line takes 12 pixels plus a gap of 6, with no gap after the last: 13 * 18 - 6 = 228.
    ASSERT_EQ(news->textLayout->getTextHeight(), 13 * 18 - 6) << "twelve-pixel lines six apart";
    EXPECT_EQ(news->tabCount, 3);
    opener(news);
    press(KeyState::kLeft);
    EXPECT_EQ(news->tab, 2) << "left on the first page wraps to the last";
    press(KeyState::kRight);
    EXPECT_EQ(news->tab, 0);
    // Wraps from page 0 to page 2 again, because the select that follows is to be tried on the
    // last page.
    press(KeyState::kLeft);
    press(KeyState::kSelect);
    frame();
    EXPECT_EQ(results, std::vector<int>{-1}) << "select on the last page closes";

    // An empty text is one page: the arrows keep it, select closes.
    SubForm* empty = SubForm::createNewsWindow(1, String(""));
    EXPECT_EQ(empty->tabCount, 1);
    opener(empty);
    // With one page both arrows wrap from page 0 to itself, and neither may close the window.
    press(KeyState::kLeft);
    press(KeyState::kRight);
    EXPECT_EQ(empty->tab, 0);
    EXPECT_EQ(top(), empty);
    // This window is left with back instead of select. The answer is -1 as well, so results holds
    // two of them.
    press(KeyState::kSoftKey2);
    frame();
    EXPECT_EQ(results, (std::vector<int>{-1, -1}));
}

TEST_F(DialogsTest, ANoticeWaitsUntilItsWindowHasOpened) {
    auto* notice = new SubForm(53);
    notice->values = {0, 0};
    opener(notice);
    EXPECT_EQ(notice->tabValues, std::vector<int>{2});
    EXPECT_NE(notice->resourceManagers.get(2), nullptr) << "picture 2";
    // Each press has to move animStep on, or this loop would not end. Select is shown to be
    // ignored up to step 14 and to work once the step has passed 16; the steps between are left
    // open.
    while (notice->animStep <= 14) {
        press(KeyState::kSelect);
        // An ASSERT and not an EXPECT: if the notice had closed, the loop condition would go on to
        // read animStep from a window that is gone.
        ASSERT_EQ(top(), notice) << "select does nothing at paint " << notice->animStep;
    }
    while (notice->animStep <= 16)
        frame();
    press(KeyState::kSelect);
    frame();
    EXPECT_EQ(results, std::vector<int>{-1});
}

TEST_F(DialogsTest, AnEventScenesPagesShowTheirPicturesKeptInTheCache) {
    RecordingServices sound;
    // The hooks are global and sound is a local object, so the former ones are remembered here and
    // put back before sound goes out of scope.
    EngineHooks* installed = &engineHooks();
    setEngineHooks(&sound);
    data()->soundNames.assign(8, String("se"));
    // A page is a picture number and a caption joined by &, and tabs separate the pages. The order
    // 0, 0, 1, 0 covers a picture kept, a picture changed and a return to an earlier one.
    SubForm* scene = SubForm::createEventScene(String("0&first\t0&second\t1&third\t0&fourth"), String(""));
    EXPECT_EQ(scene->tabValues, (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(strings(scene->tabTexts), (std::vector<std::string>{"first", "second", "third", "fourth"}));
    opener(scene);
    ResourceManager* first = SubForm::spritePackCache().get(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(scene->resourceManagers.get(0), first);
    auto nextPage = [&] {
        // Waits until the page's animStep is 17, the paint from which the continue marker shows,
        // and only then turns the page.
        while (scene->animStep <= 16)
            frame();
        press(KeyState::kSelect);
    };
    nextPage();
    EXPECT_EQ(scene->tab, 1);
    EXPECT_EQ(SubForm::spritePackCache().get(0), first) << "picture 0 is opened once";
    // Forgets the sounds of the first two pages, so the counts below concern only the change to
    // picture 1.
    sound.calls.clear();
    nextPage();
    frame(); // the sound goes with the first frame of the page
    EXPECT_EQ(scene->tab, 2);
    EXPECT_EQ(scene->resourceManagers.get(0), nullptr) << "the window lets picture 0 go";
    EXPECT_NE(scene->resourceManagers.get(1), nullptr);
    EXPECT_EQ(std::count(sound.calls.begin(), sound.calls.end(), "effect 6"), 1) << "picture 1's sound";
    EXPECT_EQ(std::count(sound.calls.begin(), sound.calls.end(), "effect 5"), 0);
    EXPECT_EQ(SubForm::spritePackCache().get(0), first) << "the cache keeps it";
    EXPECT_TRUE(first->isLoaded()) << "loaded, not released";
    nextPage();
    // The cache still held picture 0 while the window showed picture 1, so the fourth page gets
    // the very same object back without another frame.
    EXPECT_EQ(scene->resourceManagers.get(0), first) << "shown again at once";
    nextPage();
    frame();
    EXPECT_EQ(results, std::vector<int>{-1}) << "after the last page";
    setEngineHooks(installed);

    // A page without a caption, or a picture that is no number.
    EXPECT_THROW(SubForm::createEventScene(String("0"), String("")), std::out_of_range);
    // Only the failure is required here, not its type, unlike the missing caption above, which
    // must be an out_of_range.
    EXPECT_ANY_THROW(SubForm::createEventScene(String("x&a"), String("")));
}

TEST_F(DialogsTest, InEnglishANameWithDigitsAndACommaIsMoney) {
    // "money": the amount 1500 in the player's currency.
    const struct {
        bool english;
        const char* name;
        // The word "money" is a marker and not the expected text. The loop replaces it by 1500
        // formatted in the language of the case; other values are compared as they stand.
        std::string shown;
    } cases[] = {
        {true, "1,500", "money"},
        {true, "1500", "1500"},
        {true, "A,B", "A,B"},
        {true, "about 1,500 laps", "money"}, // every digit of the name, in order
        {true, "Ace\t1,500", "money"},
        {true, "0,000", "0,000"},
        {true, "99,999,999,999", "99,999,999,999"},
        {false, "1,500", "1,500"},
    };
    // Names that look alike part here: "1500" has no comma and "A,B" no digits, so both stay.
    // "0,000" stays too, as does "99,999,999,999", whose eleven digits exceed the 2147483647 a
    // 32-bit int can hold.
    for (const auto& c : cases) {
        // The scope takes true for Japanese, hence the negation. It must stand before both
        // formatMoney and createEventScene, so that the expected and the actual text are made in
        // the same language.
        enginetest::LanguageScope language(!c.english);
        const std::string shown =
            c.shown == "money" ? MyFormBase::formatMoney(String("万円"), 1500).text : c.shown;
        SubForm* scene = SubForm::createEventScene(String("1&<0>"), String(c.name));
        // The name is filled in when the scene is created, so the text can be checked without
        // opening the window.
        EXPECT_EQ(scene->tabTexts.at(0).text, shown) << c.name;
        delete scene;
    }
    // Conversations and news windows keep the name as it is.
    enginetest::LanguageScope english(false);
    SubForm* window = SubForm::createConversation(String("0\t-1\t<0>"), String("1,500"));
    EXPECT_EQ(window->pages.at(0).text, "1,500");
    delete window;
}

TEST_F(DialogsTest, ThePortalBoxOpensThePageOnYesOnly) {
    buildPortalUrl();
    for (int answer : {0, 1}) {
        auto* box = SubForm::createConfirm(String("q"), SubForm::yesNoButtons);
        // The mode is changed before the box opens. The box is otherwise an ordinary yes/no
        // confirmation, with はい as 0 and いいえ as 1.
        box->mode = 16;
        opener(box);
        if (answer == 1) press(KeyState::kRight);
        press(KeyState::kSelect);
        frame();
    }
    EXPECT_EQ(results, (std::vector<int>{0, 1}));
    EXPECT_EQ(urls.urls(), std::vector<std::string>{portalUrl.text}) << "once, for はい";
}

TEST_F(DialogsTest, ReleasingAScriptsWindowResumesTheScriptWithItsSpeaker) {
    // Commands are joined by &. In event 0, "2,0" opens talk 0 and "7,16" sets story flag 16 once
    // the talk is over; event 1 sets 32 instead. The flag therefore tells whether the rest of the
    // script has run.
    events({{"0", "2,0&7,16"}, {"1", "2,0&7,32"}});
    talk({"0\t-1\tHello"});
    for (int way : {KeyState::kSelect, KeyState::kSoftKey2}) {
        // Cleared in each round, because a 16 left from the first would mix with the 32 expected
        // in the second.
        storyFlags() = 0;
        eventSpeaker() = 4;
        auto* f = new ProbeForm();
        showAndRun(f);
        f->onUpdate = [f, way] {
            // Worked out before onUpdate is cleared, since clearing it destroys this lambda
            // together with the captured way.
            const int event = way == KeyState::kSelect ? 0 : 1;
            f->onUpdate = nullptr; // the lambda goes with it
            AppData::getInstance()->runEvent(event, String(""), nullptr);
        };
        forms()->step();
        auto* window = topSubForm();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->mode, 0);
        EXPECT_NE(window->getContinuation(), nullptr);
        eventSpeaker() = 9; // a later event spoke meanwhile
        // "Hello" has five characters and needs two updates to be revealed, so the select below
        // ends the talk and does not merely complete the page.
        frames(3);
        if (way == KeyState::kSoftKey2) {
            // A talk has no back key: it waits.
            press(KeyState::kSoftKey2);
            EXPECT_EQ(top(), window);
        }
        press(KeyState::kSelect);
        EXPECT_EQ(top(), f);
        // The flag is set by the command after the talk, so it shows that releasing the window ran
        // the rest of the script.
        EXPECT_EQ(storyFlags(), way == KeyState::kSelect ? 16 : 32);
        EXPECT_EQ(eventSpeaker(), 4) << "restored from the continuation";
    }

    // A window left with back resumes its script too: the news beneath the
    // notice of the new issue.
    events({{"0", "3,0&7,64"}});
    data()->newsTexts = {String("news")};
    storyFlags() = 0;
    auto* f = new ProbeForm();
    showAndRun(f);
    f->onUpdate = [f] {
        f->onUpdate = nullptr; // the lambda goes with it
        AppData::getInstance()->runEvent(0, String(""), nullptr);
    };
    forms()->step();
    frame();
    ASSERT_NE(topSubForm(), nullptr);
    EXPECT_EQ(topSubForm()->mode, 1) << "the notice of the issue";
    press(KeyState::kSoftKey2);
    ASSERT_NE(topSubForm(), nullptr);
    EXPECT_EQ(topSubForm()->mode, 12);
    // Closing the notice must not resume the script: the news window beneath is still open, and
    // flag 64 may only be set when that one is left.
    EXPECT_EQ(storyFlags(), 0);
    press(KeyState::kSoftKey2);
    EXPECT_EQ(top(), f);
    EXPECT_EQ(storyFlags(), 64);
}

// Engine services that count the figure pictures asked for.
class FigureServices : public RecordingServices {
  public:
    void prepareFigureImages(Vector<Human>* figures) override {
        // Noted before the call is passed on, with the number of figures in the text, so a test
        // can check both how often pictures were asked for and for how many.
        calls.push_back("pictures of " + std::to_string(figures->size()));
        RecordingServices::prepareFigureImages(figures);
    }
};

TEST_F(DialogsTest, ThePaintingScreenRebuildsTheCarPicturesAndTheManualOnlyOverARace) {
    FigureServices services;
    EngineHooks* installed = &engineHooks();
    setEngineHooks(&services);
    game().cars.set(0, new Car(1, 0, 0));
    opener(new SubForm(76));
    ASSERT_EQ(services.calls.size(), 1u) << "the car in its ten colours";
    // One car in ten colours gives ten figures, and the humans of the running game come on top.
    EXPECT_EQ(services.calls[0], "pictures of " + std::to_string(10 + game().humans.size()));
    press(KeyState::kSoftKey2);
    frames(3);
    ASSERT_EQ(services.calls.size(), 2u) << "closing the painting screen, whatever it bought";
    // Closing must ask for pictures exactly once more. How many figures that covers is left open,
    // as long as there are some.
    EXPECT_NE(services.calls[1], "pictures of 0");
    services.calls.clear();
    opener(new SubForm(10));
    frames(3);
    EXPECT_TRUE(services.calls.empty()) << "no race map: no figures kept, no pictures made";
    // The former hooks go back in before services, a local object, is destroyed.
    setEngineHooks(installed);
}

} // namespace
