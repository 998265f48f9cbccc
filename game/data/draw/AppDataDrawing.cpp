// Windows, text buttons, sprite digits, popup labels, sprite-bank variants
// and the isometric floor of the game state.
#include "game/data/AppData.h"

#include "engine/gl/GLRender.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "engine/text/LocalizedText.h"
#include "core/Easing.h"
#include "game/data/draw/SpriteBanks.h"

#include <algorithm>
#include <string>

namespace {

// The area every game form draws into.
const int DESIGN_WIDTH = 240;
const int DESIGN_HEIGHT = 240;
const int TITLE_COLOUR = Graphics::getColorOfRGB(245, 255, 241);
// A button whose text already has this colour keeps it under the highlight, see drawTextButton.
const int GREYED_TEXT = Graphics::getColorOfRGB(128, 128, 128);
// The smallest pixel size a title shrinks to.
const int SMALLEST_TITLE_SIZE = 3;
// The frame drawNumber shows before a negative value. A bank with fewer than 46 frames gets a
// hyphen drawn as text instead.
const int MINUS_FRAME = 45;
// Must match the length of popupLabelTexts, because this bound is the only check made before that
// array is indexed.
const int LABEL_KINDS = 24;

int rgb(int r, int g, int b)
{
    return Graphics::getColorOfRGB(r, g, b);
}

String localized(const String& text)
{
    return String(getLocalizedText(text));
}

// x mod n for n > 0, never negative.
int wrap(int x, int n)
{
    // The remainder takes the sign of x, so -1 with n = 4 gives -1 and is lifted to 3.
    const int m = x % n;
    return m < 0 ? m + n : m;
}

// The image part of a track state, or null: shapes and markers are not
// pictures, and a picture that did not load is left out.
Image* partImage(const Seb::Record& s, Ary<Image>* images)
{
    // The size comes first, since a short record has no kind field to read.
    if (s.size() < Seb::kFields || s[Seb::kKind] < 0 || images == nullptr || s[Seb::kKind] >= images->length) {
        return nullptr;
    }
    return images->get(s[Seb::kKind]);
}

// The walk drawSebPartial and drawSebStretched share: with both scales held
// to 0..1000, each part of the frame that has an image goes to
// draw(image, part, width, height, scaleX, scaleY), at w x h (-1: the part's
// own side); the right edge of the parts at scaleX, or x when none drew.
template <class DrawPart>
int drawScaledParts(int x, Seb* bank, Ary<Image>* images, int frame, int scaleX, int scaleY, int w, int h,
    DrawPart draw)
{
    // Once clamped, a zero scale means there is nothing to show, so the caller gets x back just as
    // it does for a missing bank.
    scaleX = std::clamp(scaleX, 0, 1000);
    scaleY = std::clamp(scaleY, 0, 1000);
    if (bank == nullptr || scaleX == 0 || scaleY == 0) {
        return x;
    }
    int right = x;
    bool drawn = false;
    for (const Seb::Record& s : bank->evaluate(frame)) {
        Image* image = partImage(s, images);
        if (image == nullptr) {
            continue;
        }
        // The override applies to every part of the frame alike, so it suits frames made of one
        // part.
        const int width = w == -1 ? s[Seb::kWidth] : w;
        const int height = h == -1 ? s[Seb::kHeight] : h;
        draw(image, s, width, height, scaleX, scaleY);
        // Multiplying before dividing keeps the precision: a part 50 wide at scale 500 ends 25
        // pixels after its offset.
        const int edge = x + s[Seb::kOffX] + width * scaleX / 1000;
        // The first drawn part sets the edge outright instead of being compared with x, so parts
        // lying wholly left of x can return less than x.
        right = drawn ? std::max(right, edge) : edge;
        drawn = true;
    }
    return right;
}

} // namespace

// Indexed by label kind. A null entry makes drawPopupLabel show a sprite of bank 30, any other
// entry a text in a box.
const char* const AppData::popupLabelTexts[24] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "", nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr};

// Fills the box from (x1, y1) up to x2 and y2, puts two grey outlines inside its edge and covers
// the corners with four consecutive frames of bank 2, the first being corner.
void AppData::drawWindowFrame(Graphics* g, int x1, int y1, int x2, int y2, int corner)
{
    const int w = x2 - x1;
    const int h = y2 - y1;
    g->setColor(255, 255, 255);
    g->fillRect(x1, y1, w, h);
    g->setColor(204, 204, 204);
    // The outlines take smaller sizes than the fill to stay inside it: for a box 100 wide the fill
    // gets 100, this one 99 and the inner one, which starts a pixel further in, 97.
    g->drawRect(x1, y1, w - 1, h - 1);
    g->setColor(153, 153, 153);
    g->drawRect(x1 + 1, y1 + 1, w - 3, h - 3);
    // Clockwise from the top left, and the frames must follow the same order: with corner = 8,
    // frame 9 is the top right and frame 11 the bottom left.
    const int at[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    for (int i = 0; i < 4; ++i) {
        drawSpriteFrame(g, comPack, 2, corner + i, at[i][0], at[i][1]);
    }
}

// Paints a window centred in the design area and moved down by yOffset, then its title.
// titleCentreX is a position in the design area, not an offset into the window, so a caller can
// centre the title elsewhere. Without a font the window stays untitled.
void AppData::drawWindow(Graphics* g, int width, int height, int yOffset, const String& title, int titleCentreX)
{
    // A title of several words whose first word has a translation of its own
    // shows that translation before the rest.
    String shown = localized(title);
    const int space = shown.indexOf(" ");
    // Above zero leaves out both a title without a space and one that begins with a space, which
    // has no first word.
    if (space > 0) {
        const String head(shown.substring(0, space));
        // The rest keeps its leading space, so the two pieces join without adding one.
        const String rest(shown.substring(space));
        const String translated = localized(head);
        // An unchanged word means there is no translation of it, and the title stays as looked up
        // whole.
        if (translated.text != head.text) {
            shown = String(translated.text + rest.text);
        }
    }

    // A width of 200 gives left = 120 - 100 = 20.
    const int left = DESIGN_WIDTH / 2 - width / 2;
    const int top = DESIGN_HEIGHT / 2 - height / 2 + yOffset;
    g->setColor(28, 28, 28);
    g->drawRect(left - 1, top - 2, width + 1, height + 2);
    g->setColor(245, 245, 245);
    g->fillRect(left, top - 1, width, height);
    g->setColor(57, 57, 57);
    g->drawRect(left, top - 1, width - 1, 17);
    if (comPack != nullptr) {
        // At full scale the strip is cut to exactly width - 2 pixels, which leaves the outline
        // visible on both sides; -1 keeps its own height.
        drawSebPartial(g, left + 1, top, spriteBank(comPack, 6), &comPack->images, 0, 1000, 1000, width - 2, -1);
    }
    g->setColor(222, 222, 222);
    g->fillRect(left + 1, top - 1 + height, width - 1, 1);
    g->fillRect(left + width - 1, top + 18, 1, height - 19);

    Font* font = g->getFont();
    if (font == nullptr) {
        return;
    }
    g->setColor(TITLE_COLOUR);
    // Kept so that the font can be put back at the end. The loop counts down from the effective
    // size, which need not be the same number.
    const int size = font->getSize();
    int pixels = font->getEffectiveSize();
    int shrunk = 0;
    // The title may take 80 percent of the window, 160 pixels of 200. The size limit ends the loop
    // even when the text is still too wide.
    while (font->stringWidth(shown) > width * 80 / 100 && pixels > SMALLEST_TITLE_SIZE) {
        font->setSize(--pixels);
        ++shrunk;
    }
    // The width is measured again because the font may have shrunk, and each pixel taken off the
    // size moves the text down by one.
    g->drawString(shown, titleCentreX - font->stringWidth(shown) / 2, top + 2 + shrunk);
    font->setSize(size);
}

// Sets what drawTextButton registers. It is only read there, not cleared, so it also holds for
// later buttons until it is set again. Kind 3 passes on a | b, kind 4 uses neither number.
void AppData::setNextButtonAction(int kind, int a, int b)
{
    getInstance()->nextButtonAction = {kind, a, b};
}

// Widens the touch area of the next text button by these amounts; negative values shrink it.
// Unlike the action, the margins serve one button and are then disarmed.
void AppData::setNextButtonMargins(int top, int bottom, int left, int right)
{
    AppData* app = getInstance();
    app->nextButtonMargins = {top, bottom, left, right};
    app->nextButtonMarginsArmed = true;
}

// Draws the text with its optional highlight and arrow, and registers a touch area around it.
// Highlight, arrow and touch area appear only while form is the top form; on a covered form just
// the plain text is drawn. A call without a font returns before using up armed margins.
void AppData::drawTextButton(Graphics* g, const String& text, int x, int y, int anchor, bool highlighted, int border,
    bool arrow, FormBase* form, int tick, int highlightTextColour)
{
    Font* font = g->getFont();
    if (font == nullptr) {
        return;
    }
    const int w = font->stringWidth(text);
    const int h = font->getHeight();
    const int* at = Graphics::anchorPoint(x, y, w, h, anchor);
    const int px = at[0];
    const int py = at[1];
    // Read before the highlight changes the pen, as the text goes back to this colour unless it is
    // highlighted.
    const int colour = g->getColor();
    // Makes up for fonts that are not about 12 high: h = 8 gives 3, which moves the text down and
    // left and widens the highlight. Heights 11 to 13 all come to 1, which is treated as no shift.
    int pad = (12 - h) / 2 + 1;
    if (pad == 1) {
        pad = 0;
    }

    // The touch area reaches 18 pixels beyond the border on each side and 11 above and below. With
    // px = 50, w = 40 and border = 2 it runs from 30 to 110.
    int tx = px - border - 18;
    int ty = py - 11;
    int tw = w + 2 * border + 36;
    int th = h + 22;
    // Disarmed even when the form is not on top, so the margins cannot slip to a later button.
    if (nextButtonMarginsArmed) {
        nextButtonMarginsArmed = false;
        const auto [top, bottom, left, right] = nextButtonMargins;
        // The left margin moves the edge and must also go into the width, or the right edge would
        // move with it. Each sum is held at zero so that negative margins cannot turn the area
        // inside out.
        tx -= left;
        tw = std::max(tw + left, 0);
        tw = std::max(tw + right, 0);
        ty -= top;
        th = std::max(th + top, 0);
        th = std::max(th + bottom, 0);
    }

    const bool current = isTopForm(form);
    int textColour = colour;
    if (highlighted && current) {
        g->setColor(textButtonFillColour);
        g->fillRect(px - border - 4 - pad, py - 2 + pad, w + 2 * border + 8 + 2 * pad, h + 4);
        if (colour != GREYED_TEXT) {
            textColour = highlightTextColour;
        }
    }
    if (current) {
        // Any kind other than 3 and 4 registers no button.
        const auto [kind, a, b] = nextButtonAction;
        if (kind == 3) {
            GameView::addButton(g, 3, tx, ty, tw, th, a | b);
        } else if (kind == 4) {
            GameView::addButton(g, 4, tx, ty, tw, th);
        }
    }
    g->setColor(textColour);
    g->drawString(text, px - pad, py + pad);
    if (arrow && current) {
        const int frames = spriteFrameCount(comPack, 0);
        // A bank without frames would make wrap divide by zero.
        if (frames > 0) {
            drawSpriteFrame(g, comPack, 0, wrap(tick, frames), px + 7 + border + w, py + 6);
        }
    }
}

// Draws prefix, sign, digits and suffix with sprites from one bank, all in cells of equal width.
// Anchor bit 2 centres the run on x and 4 ends it there; 0x20 centres it on y and 0x40 puts its
// bottom there. Without those bits x and y are the top left.
void AppData::drawNumber(Graphics* g, int bank, const String& prefix, long long value, const String& suffix, int x,
    int y, int spacing, int anchor)
{
    Seb* seb = spriteBank(comPack, bank);
    if (seb == nullptr) {
        return;
    }
    Ary<Image>* images = &comPack->images;
    // The digits are one run of the recording, for the tests that read a screen's texts.
    GLRender* renderer = g != nullptr && GLRender::keepsRuns() ? g->getRenderer() : nullptr;
    if (renderer != nullptr) {
        // Paired with endRun at the bottom, so no return may be added between the two.
        renderer->beginRun();
    }
    // Frame 0 sets the cell for every character; a record too short to hold a size counts as zero.
    const Seb::Record& cell = seb->evaluateTrack(0, 0);
    const int cellWidth = cell.size() >= Seb::kFields ? cell[Seb::kWidth] : 0;
    const int cellHeight = cell.size() >= Seb::kFields ? cell[Seb::kHeight] : 0;

    const bool negative = value < 0;
    // The magnitude of the smallest value still fits unsigned.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    unsigned long long v = magnitude;
    int digits = 1;
    unsigned long long divisor = 1;
    // Finds the power of ten of the leading digit: 5230 ends with divisor 1000 and 4 digits, 0
    // with divisor 1 and one digit. Dividing v instead of multiplying the divisor in the test
    // avoids overflow for the largest values.
    while (v / divisor >= 10) {
        divisor *= 10;
        ++digits;
    }
    const int count = prefix.length() + suffix.length() + digits + (negative ? 1 : 0);
    const int step = cellWidth + spacing;
    // The last cell has no spacing after it: -42 in cells of 8 with spacing 1 takes 3 * 9 - 1 = 26
    // pixels.
    const int total = count * step - spacing;
    if ((anchor & 2) != 0) {
        x -= total / 2;
    } else if ((anchor & 4) != 0) {
        x -= total;
    }
    if ((anchor & 0x20) != 0) {
        y -= cellHeight / 2;
    } else if ((anchor & 0x40) != 0) {
        y -= cellHeight;
    }

    // A character shows the frame of its code less '0'; a space only moves on.
    auto drawText = [&](const String& text) {
        const std::string& bytes = text.text;
        for (size_t i = 0; i < bytes.size();) {
            const auto lead = static_cast<unsigned char>(bytes[i]);
            if (lead != ' ') {
                drawSpriteFrame(g, seb, images, static_cast<int>(lead) - '0', x, y);
            }
            x += step;
            // On to the next character.
            ++i;
            // UTF-8 continuation bytes have the top bits 10. Skipping them gives a character of
            // several bytes a single cell.
            while (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80) {
                ++i;
            }
        }
    };
    drawText(prefix);
    if (negative) {
        if (seb->getFrameCount() >= MINUS_FRAME + 1) {
            drawSpriteFrame(g, seb, images, MINUS_FRAME, x, y);
        } else {
            // The white copy, one pixel right and down, sets the black hyphen off from the
            // background. The pen is left black.
            g->setColor(255, 255, 255);
            g->drawString(String("-"), x + 1, y + 1);
            g->setColor(0, 0, 0);
            g->drawString(String("-"), x, y);
        }
        x += step;
    }
    // From the leading digit down, so inner zeros are kept: 5230 shows 5, 2, 3, 0. The divisor
    // turns 0 after the ones, which ends the loop.
    for (; divisor > 0; divisor /= 10) {
        drawSpriteFrame(g, seb, images, static_cast<int>(v / divisor), x, y);
        v %= divisor;
        x += step;
    }
    drawText(suffix);
    if (renderer != nullptr) {
        // Uses magnitude because the digit loop has used up v.
        renderer->endRun(prefix.text + (negative ? "-" : "") + std::to_string(magnitude) + suffix.text);
    }
}

// Gives the height of a label at this tick. The first value of its table row picks the movement;
// an unknown kind or movement stays at y.
int AppData::getLabelY(int y, int kind, int tick)
{
    if (kind < 0 || kind >= LABEL_KINDS) {
        return y;
    }
    switch (popupLabelTable.at(static_cast<size_t>(kind)).values.at(0)) {
    case 1:
        // Up by one pixel in ticks 4 to 7 and 12 to 15, then at rest. Movement 4 below is the same
        // hop without an end.
        return tick > 15 ? y : y - (tick / 4) % 2;
    case 2:
        // Movements 2 and 3 use the same easing with opposite signs.
        return y - ease(0, 3, 3, tick, 0);
    case 3:
        return y + ease(0, 3, 3, tick, 0);
    case 4:
        return y - (tick / 4) % 2;
    default:
        return y;
    }
}

void AppData::drawLabelBox(Graphics* g, int x, int y, int textWidth)
{
    Seb* seb = spriteBank(comPack, 31);
    if (seb == nullptr) {
        return;
    }
    Ary<Image>* images = &comPack->images;
    // Rounded up to an even number so that both halves are equal: a text of 31 gives 36, which is
    // 18 on each side of x.
    const int width = textWidth + 4 + textWidth % 2;
    const int half = width / 2;
    const int left = x - half;
    drawSpriteFrame(g, seb, images, 0, left, y);
    drawSpriteFrame(g, seb, images, 1, x + half, y);
    // The middle: the picture of frame 2 repeated, the last piece cut to fit.
    const Seb::Record& middle = seb->evaluateTrack(2, 0);
    if (Image* image = partImage(middle, images)) {
        const int pieceWidth = middle[Seb::kWidth];
        // A box 36 wide with pieces of 10 draws them at 0, 10, 20 and 30, the last cut to 6. A
        // piece without width would never advance, hence the test inside the condition.
        for (int covered = 0; pieceWidth > 0 && covered < width; covered += pieceWidth) {
            g->drawRegion(image, left + middle[Seb::kOffX] + covered, y + middle[Seb::kOffY], middle[Seb::kSrcX],
                middle[Seb::kSrcY], std::min(pieceWidth, width - covered), middle[Seb::kHeight]);
        }
    }
    drawSpriteFrame(g, seb, images, 3, x, y);
}

void AppData::drawPopupLabel(Graphics* g, int x, int y, int kind, int tick)
{
    if (kind < 0 || kind >= LABEL_KINDS) {
        return;
    }
    const int labelY = getLabelY(y, kind, tick);
    const char* text = popupLabelTexts[kind];
    if (text == nullptr) {
        const int frames = spriteFrameCount(comPack, 30);
        if (frames > 0) {
            // With fewer frames than kinds, the kinds share frames in turn.
            drawSpriteFrame(g, comPack, 30, kind % frames, x, labelY);
        }
        return;
    }
    Font* font = g->getFont();
    if (font == nullptr) {
        return;
    }
    const String label(text);
    drawLabelBox(g, x, labelY, font->stringWidth(label));
    const bool red = popupLabelTable.at(static_cast<size_t>(kind)).values.at(1) == 1;
    g->setColor(208, 214, 192);
    // A pale copy one pixel lower goes first and shows as an edge beneath the coloured text.
    g->drawString(label, x, labelY - 14, 2 | 16);
    g->setColor(red ? rgb(225, 55, 75) : rgb(34, 78, 87));
    g->drawString(label, x, labelY - 15, 2 | 16);
}

// Shows the top left portion of each part, cropped and not resized. A part 41 wide at scale 500
// shows 1 + 500 * 40 / 1000 = 21 pixels, and any scale above zero leaves at least one.
int AppData::drawSebPartial(Graphics* g, int x, int y, Seb* bank, Ary<Image>* images, int frame, int scaleX,
    int scaleY, int w, int h)
{
    return drawScaledParts(x, bank, images, frame, scaleX, scaleY, w, h,
        [&](Image* image, const Seb::Record& s, int width, int height, int sx, int sy) {
            g->drawRegion(image, x + s[Seb::kOffX], y + s[Seb::kOffY], s[Seb::kSrcX], s[Seb::kSrcY],
                1 + sx * (width - 1) / 1000, 1 + sy * (height - 1) / 1000);
        });
}

// Crops like drawSebPartial, then stretches the cropped piece sideways by extraWidth. The returned
// edge does not count extraWidth.
int AppData::drawSebStretched(Graphics* g, int x, int y, Seb* bank, Ary<Image>* images, int frame, int scaleX,
    int scaleY, int extraWidth)
{
    return drawScaledParts(x, bank, images, frame, scaleX, scaleY, -1, -1,
        [&](Image* image, const Seb::Record& s, int width, int height, int sx, int sy) {
            const int cropWidth = 1 + sx * (width - 1) / 1000;
            const int cropHeight = 1 + sy * (height - 1) / 1000;
            g->drawScaledRegion(image, x + s[Seb::kOffX], y + s[Seb::kOffY], cropWidth + extraWidth, cropHeight,
                s[Seb::kSrcX], s[Seb::kSrcY], cropWidth, cropHeight);
        });
}

// Resizes each whole part to w x h, where the two methods above crop; -1 keeps the part's own
// side. The pictures come from the pack the bank belongs to.
void AppData::drawSebSized(Graphics* g, int x, int y, Seb* bank, int frame, int w, int h)
{
    ResourceManager* pack = bank != nullptr ? bank->getResourceManager() : nullptr;
    if (pack == nullptr) {
        return;
    }
    for (const Seb::Record& s : bank->evaluate(frame)) {
        Image* image = partImage(s, &pack->images);
        if (image == nullptr) {
            continue;
        }
        g->drawScaledRegion(image, x + s[Seb::kOffX], y + s[Seb::kOffY], w == -1 ? s[Seb::kWidth] : w,
            h == -1 ? s[Seb::kHeight] : h, s[Seb::kSrcX], s[Seb::kSrcY], s[Seb::kWidth], s[Seb::kHeight]);
    }
}

// Draws a frame of a resident bank with its picture 0 swapped for another one of the same pack.
// The source rectangles stay, so the replacement needs the same layout. An image number outside
// the pack leaves those parts out.
void AppData::drawSebWithImage(Graphics* g, int x, int y, int bank, int frame, int image)
{
    Seb* seb = spriteBank(residentPack, bank);
    if (seb == nullptr) {
        return;
    }
    // Each record is taken by value on purpose: writing the new image number through a reference
    // could change the bank itself.
    for (Seb::Record s : seb->evaluate(frame)) {
        if (s.size() >= Seb::kFields && s[Seb::kKind] == 0) {
            s[Seb::kKind] = image;
        }
        Image* picture = partImage(s, &residentPack->images);
        if (picture == nullptr) {
            continue;
        }
        const int flip = s[Seb::kFlipV] * 2 + s[Seb::kFlipH];
        if (flip != 0) {
            g->setFlipMode(flip);
        }
        g->drawRegion(picture, x + s[Seb::kOffX], y + s[Seb::kOffY], s[Seb::kSrcX], s[Seb::kSrcY], s[Seb::kWidth],
            s[Seb::kHeight]);
        // The flip mode stays set on g, so it is cleared before the next part or a later caller
        // draws.
        if (flip != 0) {
            g->setFlipMode(0);
        }
    }
}

// Returns {x, y, width, height} of a frame placed at x, y. The result is one shared vector that
// the next call overwrites, so copy it to keep it.
std::vector<int>& AppData::getSebFrameRect(Seb* bank, int x, int y, int frame)
{
    if (bank == nullptr) {
        sharedRect = {x, y, 0, 0};
        return sharedRect;
    }
    const auto& bounds = bank->getFrameBounds(frame);
    sharedRect = {x + bounds[0], y + bounds[1], bounds[2], bounds[3]};
    return sharedRect;
}

// Picks the frame of a looping body animation. With 4 ticks per frame and 3 frames, tick 9 gives
// frame 2 and tick 13 is back at 0. An unknown or empty bank gives 0.
int AppData::getAnimFrame(int bank, int tick)
{
    const int frames = spriteFrameCount(bodyPack, bank);
    if (frames <= 0 || bank < 0 || static_cast<size_t>(bank) >= bodyAnimTable.size()) {
        return 0;
    }
    // A table value of zero or less counts as 1, which also keeps the division below valid.
    const int ticksPerFrame = std::max(bodyAnimTable[static_cast<size_t>(bank)].values.at(1), 1);
    return wrap(tick / ticksPerFrame, frames);
}

// Returns {start, end} of one of count equal columns between left and right. From 10 to 230 with
// gap 10, three columns are (220 - 20) / 3 = 66 wide and index 1 is {86, 152}; the 2 pixels left
// over stay at the right. The vector is shared and overwritten by the next call.
std::vector<int>& AppData::getColumnSpan(int left, int right, int gap, int count, int index)
{
    // A single column takes the middle half, {65, 175} for 10 to 230, and ignores index and gap.
    if (count == 1) {
        const int centre = left + (right - left) / 2;
        const int quarter = (right - left) / 4;
        columnSpan = {centre - quarter, centre + quarter};
        return columnSpan;
    }
    // No columns at all divide by nothing: the span is empty at left.
    const int width = count != 0 ? ((right - left) - (count - 1) * gap) / count : 0;
    const int start = left + index * (width + gap);
    columnSpan = {start, start + width};
    return columnSpan;
}
