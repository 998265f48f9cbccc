// The text check itself (WholeTexts.h) on small recordings: what it takes
// for a fault and what it lets be, for the kinds of fault that numbers drawn
// from digit banks, the view's edges and the pad's keys over the view bring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WholeTexts.h"

namespace {

using wholetexts::Box;
using wholetexts::Piece;

Piece text(const char* characters, Box box) {
    Piece p;
    p.kind = Piece::kText;
    p.text = characters;
    p.box = box;
    return p;
}

Piece number(const char* digits, Box box) {
    Piece p = text(digits, box);
    p.number = true;
    return p;
}

Piece picture(const char* name, Box box) {
    Piece p;
    p.kind = Piece::kPicture;
    p.text = name;
    p.box = box;
    return p;
}

Piece panel(Box box) {
    Piece p;
    p.kind = Piece::kFill;
    p.box = box;
    return p;
}

Piece padKey(Box box) {
    Piece p = picture("keypad", box);
    p.pad = true;
    return p;
}

// The faults of pieces drawn in their order on a view of 360 x 240.
std::vector<std::string> faultsOf(std::vector<Piece> pieces) {
    for (size_t i = 0; i < pieces.size(); ++i)
        pieces[i].order = i;
    return wholetexts::faultsOf(pieces, true, {0, 0, 360, 240});
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

TEST(WholeTextsCheck, NumbersViewEdgesAndThePadKeys) {
    const Box card{10, 10, 200, 100};
    const struct Case {
        const char* what;
        std::vector<Piece> pieces;
        const char* fault; // a part of the one fault expected; null: none
    } cases[] = {
        {"an icon drawn over a number",
         {panel(card), number("108", {100, 40, 24, 10}), picture("icon", {118, 38, 14, 14})},
         "is covered by picture icon"},
        {"an icon beside a number",
         {panel(card), number("108", {100, 40, 24, 10}), picture("icon", {128, 38, 14, 14})},
         nullptr},
        {"a number against the label before it",
         {panel(card), text("Term left", {40, 40, 60, 12}), number("10", {100.5f, 41, 12, 10})},
         "number '10' (100.5,41 12x10) runs against 'Term left'"},
        {"a unit right after its number",
         {panel(card), number("40", {40, 41, 12, 10}), text("%", {52, 40, 12, 12})},
         nullptr},
        {"two words with no gap",
         {panel(card), text("Steer", {40, 40, 30, 12}), text("Appeal", {71, 40, 36, 12})},
         "'Appeal' (71,40 36x12) runs against 'Steer'"},
        {"two words apart",
         {panel(card), text("Steer", {40, 40, 30, 12}), text("Appeal", {76, 40, 36, 12})},
         nullptr},
        {"a text on a panel past the view's right edge",
         {panel({300, 10, 100, 40}), text("R3", {345, 20, 20, 12})},
         "'R3' (345,20 20x12) leaves the view"},
        {"a number past the view's left edge",
         {panel({-20, 10, 100, 40}), number("7", {-4, 20, 8, 10})},
         "leaves the view"},
        {"a text under a soft key",
         {panel({0, 200, 360, 40}), text("Menu bar", {300, 210, 50, 12}), padKey({297, 205, 64, 35})},
         "'Menu bar' (300,210 50x12) is covered by the pad's key"},
        {"a number under a soft key",
         {panel({0, 200, 360, 40}), number("13", {290, 221, 16, 12}), padKey({297, 205, 64, 35})},
         "is covered by the pad's key"},
        {"an icon under a soft key",
         {picture("icon", {280, 200, 30, 30}), padKey({297, 205, 64, 35})},
         "picture icon (280,200 30x30) lies under the pad's key"},
        {"the background under a soft key",
         {picture("floor", {0, 0, 360, 240}), padKey({297, 205, 64, 35})},
         nullptr},
        {"a text clear of the soft keys",
         {panel({0, 200, 360, 40}), text("Menu bar", {100, 210, 50, 12}), padKey({297, 205, 64, 35})},
         nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = faultsOf(c.pieces);
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << c.what << ":\n" << joined(faults);
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << c.what << ":\n" << joined(faults);
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.what << ": " << faults[0];
    }
}

// A number drawn as pictures from a digit bank is one text over its digits:
// the quads of the renderer's run, not pictures of their own.
TEST(WholeTextsCheck, ARunOfDigitsIsOneText) {
    GLRender r;
    r.fillRect(0, 0, 200, 100);
    r.beginRun();
    r.drawTexture(nullptr, 50, 20, 8, 10, 0, 0, 8, 10);
    r.drawTexture(nullptr, 58, 20, 8, 10, 0, 0, 8, 10);
    r.endRun("12");
    r.drawTexture(nullptr, 62, 18, 12, 12, 0, 0, 12, 12);
    wholetexts::PictureCache pictures;
    const std::vector<Piece> pieces = wholetexts::piecesOf(r, pictures);
    ASSERT_EQ(pieces.size(), 3u) << wholetexts::listing(pieces);
    EXPECT_TRUE(pieces[1].number);
    EXPECT_EQ(pieces[1].text, "12");
    EXPECT_EQ(wholetexts::describe(pieces[1].box), "(50,20 16x10)");
    const std::vector<std::string> faults = wholetexts::faultsOf(pieces, true, {0, 0, 240, 240});
    ASSERT_EQ(faults.size(), 1u) << joined(faults);
    EXPECT_NE(faults[0].find("number '12' (50,20 16x10) is covered by picture"), std::string::npos)
        << faults[0];
    // Runs are a recording's: clear forgets them.
    r.clear();
    EXPECT_TRUE(r.getRuns().empty());
}

} // namespace
