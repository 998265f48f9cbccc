/*
 * Draws two kinds of window frame from plain rectangles, then lays pictures from the common pack
 * over them when their bank is there. The titled window also translates its title and shrinks the
 * font to fit. Both change the colour of g and leave it changed, while the font size and clip are
 * put back.
 */
#include "game/screens/WindowFrame.h"

#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/LocalizedText.h"
#include "game/data/AppData.h"

namespace {

constexpr int kDesignSize = 240;
constexpr int kCornerBank = 2;
constexpr int kTitleBarBank = 6;

// The common pack when it holds bank.
ResourceManager* commonPackWith(int bank) {
    ResourceManager* pack = AppData::getInstance()->comPack;
    // A missing pack, a bank past its end and an empty bank all give null, and the caller then
    // skips the pictures.
    if (pack == nullptr || bank >= pack->sebs.length || pack->sebs.get(bank) == nullptr) return nullptr;
    return pack;
}

// The title looked up whole; a title with a space also by the part before
// its first space, which keeps the rest (a page indicator) as it is.
String localisedTitle(const String& title) {
    String shown(getLocalizedText(title));
    const int space = title.indexOf(" ");
    // A title that starts with a space has no head to look up. For "Shop 1/2" the head is "Shop";
    // if its translation differs, it is joined to " 1/2", otherwise the lookup of the whole title
    // stands.
    if (space > 0) {
        const String head(title.substring(0, space));
        const String localisedHead(getLocalizedText(head));
        if (localisedHead.text != head.text) shown = String(localisedHead.text + title.substring(space));
    }
    return shown;
}

} // namespace

void drawTitledWindow(Graphics* g, int width, int height, int yOffset, const String& title, int titleCentreX) {
    if (g == nullptr) return;
    const String shown = localisedTitle(title);
    // A window 200 x 160 with yOffset 10 gets left 120 - 100 = 20 and top 120 - 80 + 10 = 50.
    const int left = kDesignSize / 2 - width / 2;
    const int top = kDesignSize / 2 - height / 2 + yOffset;
    const auto f = [](int v) { return static_cast<float>(v); };

    g->setColor(28, 28, 28);
    g->drawRect(f(left - 1), f(top - 2), f(width + 1), f(height + 2));
    g->setColor(245, 245, 245);
    g->fillRect(f(left), f(top - 1), f(width), f(height));
    g->setColor(57, 57, 57);
    g->drawRect(f(left), f(top - 1), f(width - 1), 17);
    if (ResourceManager* pack = commonPackWith(kTitleBarBank)) {
        // The bar's picture, cut to the window's inner width.
        const int depth = g->getClipDepth();
        g->clipRect(f(left + 1), f(top), f(width - 2), 17);
        pack->drawSeb(g, f(left + 1), f(top), kTitleBarBank, 0);
        if (depth == 0) {
            g->clearClip();
        } else {
            g->popClip();
        }
    }
    g->setColor(222, 222, 222);
    g->fillRect(f(left + 1), f(top - 1 + height), f(width - 1), 1);
    g->fillRect(f(left + width - 1), f(top + 18), 1, f(height - 19));

    Font* font = g->getFont();
    if (font == nullptr) return;
    const int size = font->getSize();
    int shrink = 0;
    // Never below the smallest size the font table knows.
    while (font->getSize() > 0 && font->stringWidth(shown) > width * 80 / 100) {
        font->setSize(font->getSize() - 1);
        ++shrink;
    }
    g->setColor(245, 255, 241);
    // The title is measured again at its final size. titleCentreX counts from the origin of g, not
    // from the window's left edge.
    g->drawString(shown, f(titleCentreX - font->stringWidth(shown) / 2), f(top + 2 + shrink), 0x11);
    font->setSize(size);
}

void drawWindowFrame(Graphics* g, int x1, int y1, int x2, int y2, int corner) {
    if (g == nullptr) return;
    const int w = x2 - x1;
    const int h = y2 - y1;
    const auto f = [](int v) { return static_cast<float>(v); };
    g->setColor(255, 255, 255);
    g->fillRect(f(x1), f(y1), f(w), f(h));
    g->setColor(204, 204, 204);
    g->drawRect(f(x1), f(y1), f(w - 1), f(h - 1));
    g->setColor(153, 153, 153);
    g->drawRect(f(x1 + 1), f(y1 + 1), f(w - 3), f(h - 3));
    if (ResourceManager* pack = commonPackWith(kCornerBank)) {
        // The four frames run clockwise from the top left, so style 4 uses frames 4, 5, 6 and 7.
        pack->drawSeb(g, f(x1), f(y1), kCornerBank, corner);
        pack->drawSeb(g, f(x2), f(y1), kCornerBank, corner + 1);
        pack->drawSeb(g, f(x2), f(y2), kCornerBank, corner + 2);
        pack->drawSeb(g, f(x1), f(y2), kCornerBank, corner + 3);
    }
}
