/*
 * Exercises the text entry overlay from request to answer, and briefly the music picker. A test
 * files a request with Main and opens a view on it; edits then run the text check, which sets the
 * status, the hint and whether OK is enabled, and a tap on a button writes the result and the
 * handshake state back to Main. Further tests paint the overlay and compare pixels, with strings
 * that come from a temporary bundle in two languages.
 */
#include <gtest/gtest.h>

#include "core/BundleFiles.h"
#include "core/TempDir.h"
#include "engine/ColourCompare.h"
#include "engine/EngineFakes.h"
#include "engine/EngineTestSupport.h"
#include "engine/app/KeyboardView.h"
#include "engine/app/Main.h"
#include "engine/app/TextEntryCheck.h"
#include "engine/app/iPodView.h"
#include "engine/gl/GLRender.h"
#include "platform/Language.h"

namespace enginetest {
namespace {

// Seven full-width characters count as 14 half-width ones, which fills the usual limit of 7
// exactly; one more character of either width is too many.
const std::string kKanji7 = "日本語漢字名前";

// Our own strings for the tests, in both language folders.
void writeStrings(const TempDir& bundle) {
    // The Japanese hint takes two numbers, the limit and its double, while the English one takes a
    // single number, which is the double: a limit of 7 gives "Up to 14".
    bundle.write("Japanese.lproj/strings.txt", std::string("buttonOK = 決定\n"
                                                           "buttonBack = 戻る\n"
                                                           "keyboardInputMax = 全角%d文字（半角%d文字）まで\n"
                                                           "keyboardInputNone = 未入力です\n"
                                                           "keyboardInputSystem = 使えない文字があります\n"
                                                           "Pick a Music1 = 曲を選ぶ\n"));
    bundle.write("English.lproj/strings.txt", std::string("buttonOK = OK\n"
                                                          "buttonBack = Back\n"
                                                          "keyboardInputMax = Up to %d\n"
                                                          "keyboardInputNone = Empty\n"
                                                          "keyboardInputSystem = Not allowed\n"
                                                          "Pick a Music1 = Pick music\n"));
}

// Builds a record with a single touch. The tests below use action 0 for a finger going down, 1 for
// lifting, 3 for a drag and 2 for a cancel.
TouchRecord touchAt(int action, float x, float y) {
    TouchRecord r;
    r.add(action, x, y);
    return r;
}

class KeyboardViewTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        writeStrings(bundle);
        setBundleRoot(bundle.path());
        setLanguageHook([] { return getLanguage(); });
        useJapanese(true);
        app = Main::getInstance();
    }
    void TearDown() override {
        // The language is a platform-wide setting that outlives the fixture, so it goes back to
        // following the locale.
        platform::setLanguageSetting(platform::LanguageSetting::FromLocale);
        setBundleRoot("");
        EngineTest::TearDown();
    }
    static void useJapanese(bool japanese) {
        platform::setLanguageSetting(japanese ? platform::LanguageSetting::Japanese
                                              : platform::LanguageSetting::English);
    }
    // A request as the management screens make it, answered into `target`.
    std::unique_ptr<KeyboardView> open(const std::string& text, int maxLength = 7) {
        // The request can shorten the string it is given, so it gets a copy it may change.
        String field(text);
        app->requestTextInput(String("チームの名前"), field, maxLength, &target);
        // State 2 is a request whose view is open; OK and Back both move it on to 3.
        app->textInputState = 2;
        return std::make_unique<KeyboardView>(*app);
    }
    // Puts the finger down and lifts it at the centre of the frame, which counts as a click if the
    // frame belongs to an enabled button.
    static void tap(KeyboardView& view, const KeyboardView::Frame& f) {
        const float x = static_cast<float>(f.x + f.width / 2);
        const float y = static_cast<float>(f.y + f.height / 2);
        view.touch(touchAt(0, x, y));
        view.touch(touchAt(1, x, y));
    }

    TempDir bundle;
    Main* app = nullptr;
    String target{"old"};
};

TEST_F(KeyboardViewTest, TheViewStartsFromTheRequestWithOkEnabled) {
    auto view = open("abc");
    EXPECT_EQ(view->title(), "チームの名前");
    EXPECT_EQ(view->text(), "abc");
    EXPECT_TRUE(view->isOkEnabled());
    EXPECT_EQ(view->hint(), "全角7文字（半角14文字）まで");
    EXPECT_EQ(view->hintColour(), KeyboardView::kHintWhite);
    // The two buttons fill the portrait width evenly: 20 + 120 + 40 + 120 + 20 = 320.
    EXPECT_EQ(view->width(), 320);
    EXPECT_EQ(view->height(), 480);
    EXPECT_EQ(view->textFieldFrame(), (KeyboardView::Frame{80, 60, 160, 30}));
    EXPECT_EQ(view->hintFrame(), (KeyboardView::Frame{0, 100, 320, 40}));
    EXPECT_EQ(view->titleFrame(), (KeyboardView::Frame{80, 20, 160, 40}));
    EXPECT_EQ(view->okFrame(), (KeyboardView::Frame{20, 160, 120, 40}));
    EXPECT_EQ(view->backFrame(), (KeyboardView::Frame{180, 160, 120, 40}));

    useJapanese(false);
    EXPECT_EQ(open("abc")->hint(), "Up to 14") << "one number outside Japanese";
}

TEST_F(KeyboardViewTest, LandscapeShiftsTheFramesAndKeepsTheirSizes) {
    auto view = open("abc");
    // In landscape each frame moves right by (480 - 320) / 2 = 80. The upward shift differs: 28
    // for the field and the hint, 24 for the title and 44 for the buttons, so the title starts
    // just above the screen at -4.
    view->rotate(90);
    EXPECT_EQ(view->width(), 480);
    EXPECT_EQ(view->height(), 320);
    EXPECT_EQ(view->textFieldFrame(), (KeyboardView::Frame{160, 32, 160, 30}));
    EXPECT_EQ(view->hintFrame(), (KeyboardView::Frame{80, 72, 320, 40}));
    EXPECT_EQ(view->titleFrame(), (KeyboardView::Frame{160, -4, 160, 40}));
    EXPECT_EQ(view->okFrame(), (KeyboardView::Frame{100, 116, 120, 40}));
    EXPECT_EQ(view->backFrame(), (KeyboardView::Frame{260, 116, 120, 40}));
    // Turning back must give the first portrait frames again, so shifts may not add up from one
    // turn to the next.
    view->rotate(180);
    EXPECT_EQ(view->textFieldFrame(), (KeyboardView::Frame{80, 60, 160, 30}));
    EXPECT_EQ(view->height(), 480);
    // Orientation 3 is a landscape one, and a view opened now takes its width from it without a
    // call to rotate().
    facts->setOrientation(3);
    EXPECT_EQ(open("abc")->width(), 480) << "made turned to the current orientation";
}

TEST_F(KeyboardViewTest, EveryChangeIsCheckedAndOkFollowsTheStatus) {
    auto view = open("");
    // The steps edit one and the same view, so each starts from the text the step before it left;
    // their order matters.
    struct Step {
        std::function<void()> edit;
        const char* text;
        int status;
        const char* hint;
    };
    // The seven characters use up all 14 half-width places, so "a" makes 15 and is too wide. "/"
    // makes 15 as well, but the status names the forbidden character, which therefore wins over
    // the width.
    const Step steps[] = {
        {[&] { view->insertText(kKanji7); }, "日本語漢字名前", kTextEntryValid,
         "全角7文字（半角14文字）まで"},
        {[&] { view->insertText("a"); }, "日本語漢字名前a", kTextEntryTooWide, "全角7文字（半角14文字）まで"},
        {[&] { view->deleteBackward(); }, "日本語漢字名前", kTextEntryValid, "全角7文字（半角14文字）まで"},
        {[&] { view->insertText("/"); }, "日本語漢字名前/", kTextEntryForbidden, "使えない文字があります"},
        {[&] {
             // Eight backspaces, the first a fresh press and the rest key repeats, remove seven
             // kanji and the slash, so one press takes a whole character and not one byte of it.
             for (int i = 0; i < 8; ++i)
                 view->key({true, i > 0, platform::kKeyBackspace, 0});
         },
         "", kTextEntryEmpty, "未入力です"},
        {[&] {
             // A backspace with nothing left to delete keeps the text and the empty status as they
             // are.
             view->key({true, false, platform::kKeyBackspace, 0});
         },
         "", kTextEntryEmpty, "未入力です"},
    };
    for (const Step& s : steps) {
        s.edit();
        EXPECT_EQ(view->text(), s.text);
        EXPECT_EQ(view->status(), s.status) << s.text;
        EXPECT_EQ(view->hint(), s.hint) << s.text;
        EXPECT_EQ(view->isOkEnabled(), s.status == kTextEntryValid) << s.text;
        EXPECT_EQ(view->hintColour(),
                  s.status == kTextEntryValid ? KeyboardView::kHintWhite : KeyboardView::kHintRed);
    }
}

TEST_F(KeyboardViewTest, OkAnswersTheTextWithTheMarkerAndBackAnswersNothing) {
    auto view = open("abc");
    // A confirmed text comes back with a trailing "\b", while Back gives an empty string, so the
    // receiver can tell the two apart.
    tap(*view, view->okFrame());
    EXPECT_EQ(app->textInputState, 3);
    EXPECT_EQ(app->textInputResult, "abc\b");

    // The new view is built before the assignment destroys the old one, so for a moment two views
    // refer to the same Main.
    view = open("abc");
    view->insertText("d");
    tap(*view, view->backFrame());
    EXPECT_EQ(app->textInputState, 3);
    EXPECT_EQ(app->textInputResult, "");

    view = open("abc");
    view->clickButton(KeyboardView::kTextFieldTag);
    EXPECT_EQ(app->textInputState, 2) << "only the two buttons answer";
}

TEST_F(KeyboardViewTest, OkRightAfterOpeningConfirmsEvenATextThatWouldFailTheCheck) {
    // This text is 14 + 4 = 18 half-width places wide and holds a forbidden slash. The check runs
    // on edits, not on opening, so OK is still enabled.
    auto view = open(kKanji7 + "abc/");
    tap(*view, view->okFrame());
    EXPECT_EQ(app->textInputState, 3);
    EXPECT_EQ(app->textInputResult, kKanji7 + "abc/\b");
}

TEST_F(KeyboardViewTest, ADisabledOkAndATouchThatLeavesItsButtonDoNothing) {
    auto view = open("x");
    view->deleteBackward();
    ASSERT_FALSE(view->isOkEnabled());
    tap(*view, view->okFrame());
    EXPECT_EQ(app->textInputState, 2);

    view->insertText("ok");
    const KeyboardView::Frame& ok = view->okFrame();
    // The point (30, 170) lies inside OK, which covers x 20 to 140 and y 160 to 200; (30, 300) is
    // well below it.
    view->touch(touchAt(0, 30, 170));
    EXPECT_EQ(view->pressedButton(), KeyboardView::kOkTag);
    view->touch(touchAt(3, 30, 300));
    EXPECT_EQ(view->pressedButton(), 0) << "dragged off";
    view->touch(touchAt(1, 30, 300));
    EXPECT_EQ(app->textInputState, 2) << "released outside";
    // This touch starts outside both buttons, so no button is pressed and lifting on OK has
    // nothing to click.
    view->touch(touchAt(0, 200, 300));
    view->touch(touchAt(1, static_cast<float>(ok.x + 5), static_cast<float>(ok.y + 5)));
    EXPECT_EQ(app->textInputState, 2) << "began outside, ended on it";
    view->touch(touchAt(0, 30, 170));
    // The cancel drops the press although it is reported at (0, 0), so the lift inside OK no
    // longer counts.
    view->touch(touchAt(2, 0, 0));
    view->touch(touchAt(1, 30, 170));
    EXPECT_EQ(app->textInputState, 2) << "cancelled";
}

TEST_F(KeyboardViewTest, TheCompositionIsShownButNotPartOfTheText) {
    auto view = open("ピット");
    view->setComposition("うぉ", 2);
    EXPECT_EQ(view->composition(), "うぉ");
    EXPECT_EQ(view->text(), "ピット");
    view->deleteBackward();
    EXPECT_EQ(view->text(), "ピット") << "the input method edits its composition itself";
    // Inserted text replaces the open composition, and only now is it added to the text: 3 + 2 = 5
    // full-width characters, within the limit of 7.
    view->insertText("ウォ");
    EXPECT_EQ(view->composition(), "");
    EXPECT_EQ(view->text(), "ピットウォ");
    EXPECT_EQ(view->status(), kTextEntryValid);
}

// The frame behind the overlay: the game's last picture, a white and a red half.
void paintGameFrame() {
    GLRender game;
    game.setColor(0xFFFFFF);
    game.fillRect(0, 0, 160, 480);
    game.setColor(0xC02020);
    game.fillRect(160, 0, 160, 480);
    game.flush(true);
}

TEST_F(KeyboardViewTest, TheOverlayDarkensTheGameAndShowsItsControls) {
    beginFrame();
    // The picture to match shows kana, so a text face without them could not pass; stop here with
    // a clear cause.
    ASSERT_TRUE(textFaceInfo().coversKana);
    auto view = open("ピット");
    view->setComposition("うぉ", 1);
    view->touch(touchAt(0, 240, 180)); // Back held down
    paintGameFrame();
    view->paint();
    const platform::RgbaImage frame = readFrame();
    // Black at alpha 0.85 over white and red.
    EXPECT_PRED2(closeTo, rgbAt(frame, 5, 470), 0x262626u);
    // At alpha 0.85 the overlay lets 15 percent through: 255 becomes about 38 (0x26), 192 about 29
    // (0x1D) and 32 about 5.
    EXPECT_PRED2(closeTo, rgbAt(frame, 315, 470), 0x1D0505u);
    EXPECT_EQ(rgbAt(frame, 236, 62), 0xFFFFFFu) << "the field";
    expectMatchesGolden(frame, "keyboard");
}

TEST_F(KeyboardViewTest, ADisabledOkIsDrawnAtHalfAlpha) {
    useJapanese(false);
    beginFrame();
    auto view = open("a");
    view->rotate(90);
    // Deleting the only letter leaves an empty text, which is what disables OK and turns the hint
    // red.
    view->deleteBackward();
    view->paint();
    const platform::RgbaImage frame = readFrame();
    // Over black the backdrop stays black; OK's white is halved, Back's is not.
    EXPECT_EQ(rgbAt(frame, 400, 300), 0x000000u);
    const KeyboardView::Frame& ok = view->okFrame();
    const KeyboardView::Frame& back = view->backFrame();
    // Both buttons are sampled 4 pixels in from the left edge at half height; white at half alpha
    // over black gives about 0x80.
    EXPECT_PRED2(closeTo, rgbAt(frame, ok.x + 4, ok.y + ok.height / 2), 0x808080u);
    EXPECT_EQ(rgbAt(frame, back.x + 4, back.y + back.height / 2), 0xFFFFFFu);
    EXPECT_EQ(view->hintColour(), KeyboardView::kHintRed);
}

// Opening the picker sets status bar mode 1, cancelling marks it for closing and sets mode 2, and
// resetView() brings mode 1 back.
TEST_F(KeyboardViewTest, TheMusicPickerPromptsAndTogglesTheStatusBar) {
    iPodView picker;
    EXPECT_EQ(picker.prompt(), "曲を選ぶ");
    EXPECT_EQ(picker.y(), 20);
    EXPECT_EQ(getStatusBarMode(), 1);
    EXPECT_FALSE(picker.getClose());
    picker.didCancel();
    EXPECT_TRUE(picker.getClose());
    EXPECT_EQ(getStatusBarMode(), 2);
    picker.resetView();
    EXPECT_EQ(getStatusBarMode(), 1);
}

} // namespace
} // namespace enginetest
