/*
 * Checks the drawing helpers that screens are built from: windows, text buttons, sprite digits,
 * popup labels, scaled sprites, animation frames and the floor and column arithmetic. A test calls
 * a helper on the recording Graphics and compares the quads, fills and texts that come out.
 * Reading them with drawn() also clears them, so an expectation covers what was drawn since the
 * last read. Buttons are looked up in the game view instead, which has to be collecting before
 * they are drawn.
 */
#include "DrawFixture.h"

#include "core/Vector.h"
#include "engine/touch/TouchComponent.h"

#include <climits>

namespace drawtest {
namespace {

// A common pack: the arrow (bank 0, two frames), the window corners (bank 2,
// eight 4 x 4 frames), the title bar (bank 6, 64 x 16), digits of 8 x 12
// (bank 57 with 12 frames, bank 24 with all 46), the label box (bank 31:
// left and right ends, a middle piece 8 wide, the pointer) and the labels
// without text (bank 30).
class DrawingServicesTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        // Each part has a picture file of its own, so the name in a recorded quad tells which bank
        // it came from.
        app().comPack = openPack("com",
            {{0, "arrow.png", solid(16, 8, 0xFF0000FF)}, {1, "corner.png", solid(32, 8, 0x00FF00FF)},
                {2, "title.png", solid(64, 16, 0x0000FFFF)}, {3, "digits.png", solid(80, 48, 0xFFFFFFFF)},
                {4, "label.png", solid(32, 16, 0x808080FF)}},
            {{0, strip(0, 8, 8, 2)}, {2, strip(1, 4, 4, 8)}, {6, still({part(2, 0, 0, 64, 16, 0, 0)})},
                {57, strip(3, 8, 12, 12)}, {24, strip(3, 8, 12, 46)},
                {31, bankOf({{part(4, 0, 0, 2, 16, 0, -16)}, {part(4, 2, 0, 2, 16, 0, -16)},
                         {part(4, 4, 0, 8, 16, 0, -16)}, {part(4, 12, 0, 4, 4, -2, -20)}})},
                {30, strip(4, 4, 4, 5)}});
    }

    TouchComponent* button(int id) { return GameView::getInstance()->findComponent(id); }
};

TEST_F(DrawingServicesTest, AWindowFrameIsAWhiteBoxWithTwoOutlinesAndFourCorners)
{
    // The four numbers are edges, not a size: 10 to 110 and 20 to 70 make a box of 100 x 50. The
    // last one is the first corner frame, and frame 4 starts at x 16 of the picture.
    app().drawWindowFrame(&g, 10, 20, 110, 70, 4);
    const std::vector<std::string> lines = drawn();
    // One fill for the box, four edges for each of the two outlines, then the corners clockwise
    // from the top left.
    ASSERT_EQ(lines.size(), 1u + 4 + 4 + 4);
    EXPECT_EQ(lines[0], "fill 10,20 100x50 #ffffff");
    EXPECT_EQ(lines[1], "fill 10,20 99x1 #cccccc") << "the outer outline is one pixel inside the box";
    EXPECT_EQ(lines[5], "fill 11,21 97x1 #999999");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.end()),
        (std::vector<std::string>{"quad corner.png 10,20 4x4 <- 16,0 4x4", "quad corner.png 110,20 4x4 <- 20,0 4x4",
            "quad corner.png 110,70 4x4 <- 24,0 4x4", "quad corner.png 10,70 4x4 <- 28,0 4x4"}));
}

TEST_F(DrawingServicesTest, AWindowIsCentredAndItsTitleShrinksUntilItFits)
{
    Font* font = g.getFont();
    font->setSize(16);
    // 12 characters: 96 pixels at 16, 78 at 13, within 80 % of 100.
    app().drawWindow(&g, 100, 60, 10, String("ABCDEFGHIJKL"));
    const std::vector<std::string> lines = drawn();
    // left = 120 - 50, top = 120 - 30 + 10.
    EXPECT_EQ(lines[0], "fill 69,98 101x1 #1c1c1c");
    EXPECT_EQ(only(lines, "fill 70,99 100x60"), std::vector<std::string>{"fill 70,99 100x60 #f5f5f5"});
    EXPECT_EQ(only(lines, "quad title.png"), std::vector<std::string>{"quad title.png 71,100 98x16 <- 0,0 98x16"})
        << "the title bar is cut to the window";
    // The shrunk text is centred: 120 less half of 78 is 81.
    EXPECT_EQ(only(lines, "text"), std::vector<std::string>{"text 'ABCDEFGHIJKL' 81,103.5 #f5fff1"})
        << "three steps smaller, three pixels lower";
    EXPECT_EQ(font->getSize(), 16) << "the font is put back";

    // The first word of a title may have a translation of its own.
    Ary<Ary<String>> rows(1);
    rows.set(0, new Ary<String>(2));
    rows.get(0)->set(0, new String("Pit"));
    rows.get(0)->set(1, new String("ピット"));
    // The table knows "Pit" but not the whole title, so the first word alone is replaced and "
    // stop" stays as it is.
    loadTextTable(&rows);
    app().drawWindow(&g, 200, 60, 0, String("Pit stop"), 100);
    Ary<Ary<String>> none(0);
    // The text table is shared by the whole program. It is emptied before the checks, so a failing
    // one cannot leave the translation behind for other tests; the title has already been recorded
    // with it.
    loadTextTable(&none);
    const std::vector<std::string> titles = only(drawn(), "text");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_NE(titles[0].find("'ピット stop'"), std::string::npos) << titles[0];
}

TEST_F(DrawingServicesTest, TextButtonsRegisterTheirAreaOnlyOnTheTopForm)
{
    g.getFont()->setSize(0); // 12 pixels: "OK" is 12 wide
    g.setColor(0x202020);
    collectButtons();
    // The keys are set ahead and used by the next button drawn. The two numbers are joined into
    // one value, 0x20005.
    AppData::setNextButtonKeys(0x20000, 5);
    app().drawTextButton(&g, String("OK"), 100, 50, 17, true, 2, true, form, 3);
    TouchComponent* key = button(3);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->sub, 0x20005);
    // (px - border - 18, py - 11, w + 2 border + 36, h + 22).
    EXPECT_EQ((std::vector<int>{key->x, key->y, key->width, key->height}), (std::vector<int>{80, 39, 52, 34}));
    const std::vector<std::string> lines = drawn();
    // The highlight reaches six pixels past the text on both sides. Tick 17 is odd, so the arrow
    // shows its second frame, at source x 8.
    EXPECT_EQ(lines, (std::vector<std::string>{"fill 94,48 24x16 #82d8d8", "text 'OK' 100,48.5 #070707",
                         "quad arrow.png 121,56 8x8 <- 8,0 8x8"}))
        << "highlight, text in the highlighted colour, arrow at frame tick mod 2";

    // Margins widen the next button only; a greyed text keeps its colour.
    AppData::setNextButtonDefault();
    // The order is top, bottom, left, right, as the area below shows: the top moves from 89 to 88,
    // the height grows from 34 by 1 + 2 to 37, and the right edge goes from 30 to 34.
    AppData::setNextButtonMargins(1, 2, 3, 4);
    g.setColor(0x808080);
    app().drawTextButton(&g, String("OK"), 0, 100, 17, true, 0, false, form, 0);
    app().drawTextButton(&g, String("OK"), 0, 150, 17, false, 0, false, form, 0);
    std::vector<int> areas;
    for (int i = 0; i < GameView::getInstance()->getComponentCount(); ++i) {
        const TouchComponent* c = GameView::getInstance()->getComponent(i);
        // The button with id 3 is still collected, as nothing has reset the view since. The two
        // drawn with id 0 are found under 4.
        if (c->id == 4) {
            areas.insert(areas.end(), {c->x, c->y, c->width, c->height});
        }
    }
    // The left margin cannot be seen here: the area would begin left of the view and is cut at 0,
    // with the width cut to match.
    EXPECT_EQ(areas, (std::vector<int>{0, 88, 34, 37, 0, 139, 30, 34}))
        << "the first area is clamped to the view on the left";
    EXPECT_EQ(only(drawn(), "text"), (std::vector<std::string>{"text 'OK' 0,98.5 #808080", "text 'OK' 0,148.5 #808080"}));

    // A form below the top draws only its text.
    PlainForm* below = form;
    stack.forms.showForm(new PlainForm());
    // Collecting afresh drops the earlier buttons, so the count of 0 below speaks for this one
    // call.
    collectButtons();
    AppData::setNextButtonKeys(0, 1);
    AppData::setNextButtonMargins(10, 10, 10, 10);
    g.setColor(0x202020);
    app().drawTextButton(&g, String("OK"), 100, 50, 17, true, 2, true, below, 3);
    EXPECT_EQ(GameView::getInstance()->getComponentCount(), 0);
    EXPECT_EQ(drawn(), std::vector<std::string>{"text 'OK' 100,48.5 #202020"});
    // Margins left armed would go to the next button drawn, which may belong to another form.
    EXPECT_FALSE(app().nextButtonMarginsArmed) << "the margins were used up all the same";
}

TEST_F(DrawingServicesTest, SpriteDigits)
{
    struct Case {
        int bank;
        long long value;
        std::string prefix, suffix;
        int x, spacing, anchor;
        std::vector<std::string> lines;
    };
    // Anchor 1 puts the left edge at x, 2 the centre and 4 the right edge. In the centred case the
    // prefix, the digit and the space take 24 pixels, so drawing starts at 88 and the last cell
    // stays blank.
    const Case cases[] = {
        {57, 0, "", "", 100, 0, 1, {"quad digits.png 100,50 8x12 <- 0,0 8x12"}},
        // Fewer than 46 frames: a shadowed "-".
        {57, -5, "", "", 100, 0, 1,
            {"text '-' 101,49.5 #ffffff", "text '-' 100,48.5 #000000", "quad digits.png 108,50 8x12 <- 40,0 8x12"}},
        {24, -5, "", "", 100, 0, 1,
            {"quad digits.png 100,50 8x12 <- 40,48 8x12", "quad digits.png 108,50 8x12 <- 40,0 8x12"}},
        // Right-aligned: the last cell ends at x, no spacing after it.
        {57, 12, "", "", 100, 2, 4,
            {"quad digits.png 82,50 8x12 <- 8,0 8x12", "quad digits.png 92,50 8x12 <- 16,0 8x12"}},
        // ";" is frame 11; a space only moves on.
        {57, 7, ";", " ", 100, 0, 2,
            {"quad digits.png 88,50 8x12 <- 8,12 8x12", "quad digits.png 96,50 8x12 <- 56,0 8x12"}},
    };
    for (const Case& c : cases) {
        app().drawNumber(&g, c.bank, String(c.prefix), c.value, String(c.suffix), c.x, 50, c.spacing, c.anchor);
        EXPECT_EQ(drawn(), c.lines) << c.bank << " " << c.value;
    }
    // The smallest value has no positive counterpart in a long long, so its digits cannot come
    // from simply turning the sign. The sign takes two texts, the digits nineteen quads.
    app().drawNumber(&g, 57, LLONG_MIN, 0, 0, 0, 1);
    EXPECT_EQ(drawn().size(), 21u) << "the shadowed sign and nineteen digits";
}

TEST_F(DrawingServicesTest, PopupLabels)
{
    // Kind 23 bobs for 16 ticks; the others stand still.
    const struct {
        int kind, tick, y;
    } heights[] = {{23, 3, 50}, {23, 4, 49}, {23, 8, 50}, {23, 15, 49}, {23, 16, 50}, {0, 4, 50}, {24, 4, 50}};
    // Ticks on both sides of a change are sampled: kind 23 is one pixel higher at 4 than at 3 and
    // back at 8. Kinds 0 and 24 keep their height at tick 4, when kind 23 is raised.
    for (const auto& c : heights) {
        EXPECT_EQ(AppData::getLabelY(50, c.kind, c.tick), c.y) << c.kind << " " << c.tick;
    }

    // Kind 24 draws nothing, while kind 2 is a plain picture, frame 2 of bank 30.
    app().drawPopupLabel(&g, 100, 50, 24, 0);
    EXPECT_TRUE(drawn().empty());
    app().drawPopupLabel(&g, 100, 50, 2, 0);
    EXPECT_EQ(drawn(), std::vector<std::string>{"quad label.png 100,50 4x4 <- 8,0 4x4"});
    // Kind 6 has a text, empty: a box for no text.
    app().drawPopupLabel(&g, 100, 50, 6, 0);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"quad label.png 98,34 2x16 <- 0,0 2x16",
                           "quad label.png 102,34 2x16 <- 2,0 2x16", "quad label.png 98,34 4x16 <- 4,0 4x16",
                           "quad label.png 98,30 4x4 <- 12,0 4x4"}));

    // The middle piece repeats until the box is covered, the last one cut:
    // 13 + 4 + 1 = 18 pixels of 8-wide pieces.
    app().drawLabelBox(&g, 100, 50, 13);
    EXPECT_EQ(drawn(),
        (std::vector<std::string>{"quad label.png 91,34 2x16 <- 0,0 2x16", "quad label.png 109,34 2x16 <- 2,0 2x16",
            "quad label.png 91,34 8x16 <- 4,0 8x16", "quad label.png 99,34 8x16 <- 4,0 8x16",
            "quad label.png 107,34 2x16 <- 4,0 2x16", "quad label.png 98,30 4x4 <- 12,0 4x4"}));
}

TEST_F(DrawingServicesTest, SpriteBankVariants)
{
    Seb* title = spriteBank(app().comPack, 6);
    Ary<Image>* images = &app().comPack->images;
    // The scales are in thousandths and the result is the x where the drawn part ends. If either
    // scale is 0 nothing is drawn and the x passed in comes back.
    EXPECT_EQ(app().drawSebPartial(&g, 10, 20, title, images, 0, 0, 1000), 10);
    EXPECT_EQ(app().drawSebPartial(&g, 10, 20, title, images, 0, 1000, -5), 10) << "scales are held to 0..1000";
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(app().drawSebPartial(&g, 10, 20, title, images, 0, 500, 1000), 42);
    // The last two numbers limit the size before scaling: 30 x 10 at half height becomes 30 x 5.
    // The picture is cut, not squeezed.
    EXPECT_EQ(app().drawSebPartial(&g, 10, 20, title, images, 0, 1000, 500, 30, 10), 40);
    // The 7 widens the target and not the source, so 32 pixels are spread over 39. The result
    // ignores it: 10 + 32 = 42.
    EXPECT_EQ(app().drawSebStretched(&g, 10, 20, title, images, 0, 500, 1000, 7), 42);
    // Here the whole picture is squeezed into 20 pixels. A size of -1 keeps the bank's own height.
    app().drawSebSized(&g, 10, 20, title, 0, 20, -1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"quad title.png 10,20 32x16 <- 0,0 32x16",
                           "quad title.png 10,20 30x5 <- 0,0 30x5", "quad title.png 10,20 39x16 <- 0,0 32x16",
                           "quad title.png 10,20 20x16 <- 0,0 64x16"}));

    // The part of picture 0 is mirrored and the part of picture 1 is not, so a mirror bit carried
    // over from one part to the next would show.
    BankKey flipped = part(0, 0, 0, 8, 8, 1, 2);
    flipped.flipH = true;
    app().residentPack = openPack("resident", {{0, "zero.png", solid(8, 8, 0xFFFFFFFF)}, {1, "one.png", solid(8, 8, 0xFF)}},
        {{4, still({flipped, part(1, 0, 0, 4, 4, 0, 0)})}});
    app().drawSebWithImage(&g, 50, 60, 4, 0, 1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"quad one.png 51,62 8x8 <- 0,0 8x8 flip 1",
                           "quad one.png 50,60 4x4 <- 0,0 4x4"}))
        << "parts of picture 0 show the given picture, each with its own mirror bits";
    EXPECT_EQ(g.getFlipMode(), 0);

    // The index 3 picks the fourth track, the pointer: its offset (-2, -20) is added to the point
    // (100, 50).
    EXPECT_EQ(app().getSebFrameRect(spriteBank(app().comPack, 31), 100, 50, 3), (std::vector<int>{98, 30, 4, 4}));
}

TEST_F(DrawingServicesTest, AnimationFramesFollowTheTicksOfEachBodyBank)
{
    // The pack has no pictures, as this needs just the frame counts of the banks.
    app().bodyPack = openPack("body", {}, {{19, strip(0, 1, 1, 4)}, {1, strip(0, 1, 1, 4)}});
    EXPECT_EQ(app().getAnimFrame(19, 7), 2) << "three ticks a frame";
    // 13 / 3 is 4, and 4 modulo four frames is 0.
    EXPECT_EQ(app().getAnimFrame(19, 13), 0) << "four frames, then again";
    EXPECT_EQ(app().getAnimFrame(1, 25), 2) << "twelve ticks a frame";
    EXPECT_EQ(app().getAnimFrame(2, 25), 0) << "a missing bank";
}

TEST_F(DrawingServicesTest, IsometricFloorAndColumns)
{
    // A step along the first axis moves 30 right and 15 down, along the second 30 left and 15
    // down: (3 - 1) * 30 = 60 and (3 + 1) * 15 = 60. The centre lies another 30 right and 15 down.
    EXPECT_EQ(app().toIsoPosition(3, 1), (std::vector<int>{60, 60}));
    EXPECT_EQ(app().toIsoCentre(3, 1), (std::vector<int>{90, 75}));
    // The offset inside the tile follows the same slant: x changes by 2 * (2 - 5) = -6 and y by 2
    // + 5 = 7.
    EXPECT_EQ(app().toIsoCentre(3, 1, 2, 5), (std::vector<int>{84, 82}));
    EXPECT_EQ(AppData::isoX(1, 3), -60);
    EXPECT_EQ(app().skewPoint(-3, 4), (std::vector<int>{5, 5}));

    // Three columns share 100 less two gaps of 10, which is 26 each after rounding down. The third
    // starts at 2 * (26 + 10) = 72, and the spare pixels stay at the right. A single column takes
    // half the width, centred.
    const struct {
        int left, right, gap, count, index, start, end;
    } spans[] = {
        {0, 100, 10, 3, 2, 72, 98},
        {0, 100, 10, 3, 0, 0, 26},
        {0, 100, 10, 1, 0, 25, 75},
        {20, 41, 0, 2, 1, 30, 40},
    };
    for (const auto& c : spans) {
        EXPECT_EQ(app().getColumnSpan(c.left, c.right, c.gap, c.count, c.index), (std::vector<int>{c.start, c.end}))
            << c.count << " " << c.index;
    }
}

} // namespace
} // namespace drawtest
