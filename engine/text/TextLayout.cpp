/*
 * Lays out marked-up text as positioned runs and draws them. setText() hands the text to parse(),
 * which translates it, walks its characters, lets tags change the current style and starts a new
 * run after a tag or line break. Line positions are set as each line ends, the vertical offset
 * once at the end. parse() reads colour, box, spacing and anchor, so they must be set before
 * setText(). update() advances the reveal and draw() shows that much. The static drawText() keeps
 * finished layouts in a ring of eight, so that repeated calls need no parsing.
 */
#include "engine/text/TextLayout.h"

#include "core/Multibyte.h"
#include "core/StringArray.h"
#include "core/StringUtils.h"
#include "engine/Console.h"
#include "engine/graphics/Graphics.h"
#include "engine/text/LocalizedText.h"
#include "engine/text/TextFormat.h"
#include "engine/text/TextReplace.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace {

// The order is that of the table in markupTags(): matchTag() returns an index into the table and
// parse() switches on it as a Tag.
enum Tag { kColour, kColourEnd, kSize, kSizeEnd, kStyleEnd, kStyle, kBlink, kBlinkEnd, kPosition };

const StringArray& markupTags() {
    static const StringArray* tags =
        new StringArray(9, "<co=>", "</co>", "<si=>", "</si>", "</st>", "<st=>", "<bl=>", "</bl>", "<po=>");
    return *tags;
}

// The first tag of the table that the candidate ("<" to ">") is: equal to the entry, or both
// hold "=" and the candidate starts with the entry up to its "=".
int matchTag(const std::string& candidate) {
    const StringArray& tags = markupTags();
    const bool hasEquals = candidate.find('=') != std::string::npos;
    for (int i = 0; i < tags.length; ++i) {
        const std::string& entry = tags.slots[static_cast<size_t>(i)]->text;
        if (candidate == entry) return i;
        const size_t eq = entry.find('=');
        // For "<co=FF0000>" the entry's "=" is at index 3, so the first four characters, "<co=",
        // decide.
        if (hasEquals && eq != std::string::npos && candidate.compare(0, eq + 1, entry, 0, eq + 1) == 0)
            return i;
    }
    return -1;
}

// Takes the whole string or nothing: "+12" gives 12, "-3" gives -3, but "12px" or a number too big
// for int gives 0. from_chars() accepts no leading "+", so that is stepped over.
int decimalOrZero(const std::string& s) {
    int value = 0;
    if (s.empty()) return 0;
    const char* first = s.data();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), value);
    return ec == std::errc() && ptr == s.data() + s.size() ? value : 0;
}

// Hexadecimal is tried first, a comma list only when that gave 0. As a list, "255,128,0" becomes
// 0xFF8000; missing channels stay 0 and each keeps its low eight bits, so 256 counts as 0.
int colourOf(const std::string& value) {
    int rgb = 0;
    try {
        rgb = parseInt(String(value), 16);
    } catch (const std::string&) {
        rgb = 0;
    }
    if (rgb == 0 && value.find(',') != std::string::npos) {
        int channels[3] = {0, 0, 0};
        size_t from = 0;
        for (int k = 0; k < 3; ++k) {
            const size_t at = value.find(',', from);
            channels[k] = decimalOrZero(
                String(value.substr(from, at == std::string::npos ? std::string::npos : at - from)).trim());
            if (at == std::string::npos) break;
            from = at + 1;
        }
        rgb = (channels[0] & 0xFF) << 16 | (channels[1] & 0xFF) << 8 | (channels[2] & 0xFF);
    }
    return rgb;
}

bool startsWithAt(const std::vector<std::string>& chars, size_t at, const char* prefix) {
    const std::string p(prefix);
    std::string joined;
    for (size_t k = at; k < chars.size() && joined.size() < p.size(); ++k)
        joined += chars[k];
    return joined.compare(0, p.size(), p) == 0;
}

long long parses = 0;

Ary<TextLayout>& layoutCache() {
    static Ary<TextLayout>* cache = new Ary<TextLayout>(8);
    return *cache;
}
int nextCacheSlot = 0;

} // namespace

bool TextLayout::wideBlanks = false;

TextLayout::TextLayout(bool shrink) : autoShrink(shrink) {
    font.setSize(16);
    font.getGLFont()->setExplicitSize(0);
    textHash = text.hashCode();
}

long long TextLayout::parseCount() {
    return parses;
}

int TextLayout::width(const std::string& s) {
    return font.stringWidth(String(s));
}

// An earlier call may have shrunk the font, so a chosen size is set again before parsing. The
// characters are counted last, since shrinking replaces the blocks; showAll() needs that count and
// has to come after this call.
void TextLayout::setText(const String& value) {
    text = value;
    textHash = text.hashCode();
    reveal = 0;
    if (fontSize != -1) font.setSize(fontSize);
    parse();
    if (autoShrink && !isJapaneseLanguage() && clipH > 0) autoShrinkToBox();
    charCount = 0;
    for (TextBlock* b : blocks.data) {
        if (b != nullptr) charCount += b->charCount();
    }
}

void TextLayout::parse() {
    ++parses;
    blocks.releaseAll();
    blocks.length = 0;
    if (mbLength(1, text.text) == 0) return;

    const bool japanese = isJapaneseLanguage();
    parsedWide = wideBlanks;
    parsedJapanese = japanese;
    const int blankExtra = wideBlanks && !japanese ? 2 * width(" ") : 0;
    int colour = color;
    Font runFont(font);
    // The bits are 1 left, 2 centre, 4 right and 16 top, 32 middle, 64 bottom; the default 17 is
    // left and top.
    int hAlign = anchor & 7;
    int vAlign = anchor & 0x70;
    int lineHeight = font.getHeight();
    std::string lineText;
    int lineTop = 0;
    size_t lineStart = 0;
    bool newRun = true;
    bool wordStart = true;
    // Outside Japanese: the word being laid out fits a line, so it is never
    // broken inside (its characters one by one can measure a pixel wider
    // than the word as a whole).
    bool wordFits = false;
    int blink = 0;
    std::vector<std::unique_ptr<TextBlock>> runs;

    // Translated before the split, so that tags in the translation work too; "<br>" becomes a line
    // feed, leaving the loop one kind of forced break.
    const std::string prepared = replaceEvery(getLocalizedText(text), "<br>", "\n");
    consoleDebugWrite(prepared);
    std::unique_ptr<std::vector<std::string>> split(mbSplitChars(1, prepared));
    if (!split) return;
    const std::vector<std::string>& chars = *split;
    const size_t n = chars.size();

    // Two more blanks for a run that ends in one, when blanks are wide.
    auto extraOf = [&](const TextBlock& run) {
        const std::string& t = run.text.text;
        return blankExtra > 0 && !t.empty() && t.back() == ' ' ? blankExtra : 0;
    };
    auto finishLine = [&]() {
        int lineWidth = width(lineText);
        for (size_t r = lineStart; r < runs.size(); ++r)
            lineWidth += extraOf(*runs[r]);
        float x0 = 0;
        if (hAlign & 2) {
            // Relative to the point given to draw(): a line of 80 centred in a box of 200 starts
            // at 60. With no box it starts at -40, which makes the point its middle.
            x0 = (boxWidthSet() ? clipW / 2 : 0) - static_cast<float>(lineWidth) / 2;
        } else if (hAlign & 4) {
            x0 = (boxWidthSet() ? clipW : 0) - static_cast<float>(lineWidth);
        }
        for (size_t r = lineStart; r < runs.size(); ++r) {
            TextBlock& run = *runs[r];
            run.x = x0;
            run.y = static_cast<float>(lineTop + (lineHeight - run.font.getHeight()) / 2);
            run.width = width(run.text.text) + extraOf(run);
            x0 += static_cast<float>(run.width);
        }
    };

    for (size_t i = 0; i < n; ++i) {
        const std::string& c = chars[i];
        // A "<" that no ">" follows, or that opens a short unknown tag, falls through and is laid
        // out as an ordinary character.
        if (c == "<") {
            size_t close = i + 1;
            while (close < n && chars[close] != ">")
                ++close;
            if (close < n) {
                if (close - i > 32) continue; // the "<" disappears
                std::string candidate;
                for (size_t k = i; k <= close; ++k)
                    candidate += chars[k];
                const int tag = matchTag(candidate);
                if (tag >= 0) {
                    const size_t eq = candidate.find('=');
                    // What stands between "=" and ">": for "<si=24>" the "=" is at 3 and the size
                    // is 7, so 7 - 3 - 2 = 2 characters.
                    const std::string value = eq == std::string::npos
                                                  ? std::string()
                                                  : candidate.substr(eq + 1, candidate.size() - eq - 2);
                    const int number = decimalOrZero(value);
                    switch (tag) {
                    case kColour:
                        colour = colourOf(value);
                        break;
                    case kColourEnd:
                        colour = color;
                        break;
                    case kSize:
                        // A negative size names no size: the tag is left out.
                        if (number >= 0) runFont.setSize(number);
                        lineHeight = std::max(lineHeight, runFont.getHeight());
                        break;
                    case kSizeEnd:
                        // Back to the layout's own font, not to the tag before: sizes do not nest,
                        // and neither do colours or styles.
                        runFont.setSize(font.getSize());
                        lineHeight = std::max(lineHeight, runFont.getHeight());
                        break;
                    case kStyle:
                        runFont.setStyle(number);
                        break;
                    case kStyleEnd:
                        runFont.setStyle(font.getStyle());
                        break;
                    case kBlink:
                        blink = number;
                        break;
                    case kBlinkEnd:
                        blink = 0;
                        break;
                    case kPosition:
                        // The horizontal part is read when the line ends, so a tag in mid-line
                        // moves the whole line. The vertical part is read once after the last
                        // line, so the last tag decides for the whole text.
                        if (value.find('l') != std::string::npos) hAlign = 1;
                        if (value.find('c') != std::string::npos) hAlign = 2;
                        if (value.find('r') != std::string::npos) hAlign = 4;
                        if (value.find('t') != std::string::npos) vAlign = 16;
                        if (value.find('m') != std::string::npos) vAlign = 32;
                        if (value.find('b') != std::string::npos) vAlign = 64;
                        lineTop = 0;
                        break;
                    }
                    i = close;
                    newRun = true;
                    continue;
                }
            }
        }

        // Line feeds and carriage returns measure 0, which keeps them out of the runs below.
        int charWidth = c == "\n" || c == "\r" ? 0 : runFont.stringWidth(String(c));
        bool lineBreak =
            c == "\n" || (boxWidthSet() && static_cast<float>(width(lineText) + charWidth) > clipW);
        // At the first character of a word, looks ahead over all of it and breaks the line before
        // it if needed. Tags inside are jumped over: "Hel</co>lo" is measured as "Hello".
        if (!japanese && wordStart && c != " ") {
            std::string word;
            for (size_t k = i; k < n && chars[k] != " " && chars[k] != "\n"; ++k) {
                if (chars[k] == "<") {
                    static const char* const skipped[] = {
                        "<co=", "<si=", "<st=", "<po=", "<bl=", "</", "<br>"};
                    size_t close = k + 1;
                    while (close < n && chars[close] != ">")
                        ++close;
                    bool skip = false;
                    for (const char* p : skipped)
                        skip = skip || startsWithAt(chars, k, p);
                    if (skip && close < n) {
                        k = close;
                        continue;
                    }
                }
                word += chars[k];
            }
            // The word goes down when it does not fit, measured apart from the
            // line or with it (the two can differ by a pixel).
            if (!word.empty() && boxWidthSet() &&
                (static_cast<float>(width(lineText) + width(word)) > clipW ||
                 static_cast<float>(width(lineText + word)) > clipW))
                lineBreak = true;
            // A word wider than the box leaves this false and is broken between characters where
            // the width runs out.
            wordFits = boxWidthSet() && static_cast<float>(width(word)) <= clipW;
            wordStart = false;
        } else if (!japanese && c != " " && c != "\n" && wordFits) {
            lineBreak = false;
        }
        if (!japanese && c == " ") {
            wordStart = true;
            // The blank that would overflow ends the line and takes no room on the next one.
            if (lineBreak) charWidth = 0;
        }
        // A line feed starts a word too: the word after it is measured whole.
        if (!japanese && c == "\n") wordStart = true;
        if (lineBreak) {
            finishLine();
            lineText.clear();
            lineStart = runs.size();
            lineTop += lineHeight + lineSpacing;
            lineHeight = runFont.getHeight();
            newRun = true;
        }
        if (charWidth > 0) {
            if (newRun) runs.push_back(std::make_unique<TextBlock>(runFont, colour, blink));
            TextBlock& run = *runs.back();
            run.text.append(c.c_str());
            lineText += c;
            run.width = width(run.text.text);
            newRun = false;
        }
    }

    int totalHeight = lineTop;
    if (runs.size() > lineStart) {
        finishLine();
        totalHeight = lineTop + lineHeight;
    }
    // Text 40 high in a box of 100 moves down 30 for middle and 60 for bottom; text taller than
    // the box stays at 0, so that its beginning shows. With no box, the point given to draw() is
    // the middle or the bottom edge.
    float dy = 0;
    if (vAlign & 32) {
        dy = boxHeightSet() ? std::max(0.0f, (clipH - static_cast<float>(totalHeight)) / 2)
                            : -static_cast<float>(totalHeight) / 2;
    } else if (vAlign & 64) {
        dy = boxHeightSet() ? std::max(0.0f, clipH - static_cast<float>(totalHeight))
                            : -static_cast<float>(totalHeight);
    }
    // With the room reserved, push_back() need not allocate between release() and the moment
    // blocks holds the pointer.
    blocks.data.reserve(runs.size());
    for (auto& run : runs) {
        run->y += dy;
        TextBlock* b = run.release();
        b->addOwner(&blocks);
        blocks.data.push_back(b);
    }
    blocks.length = static_cast<int>(blocks.data.size());
}

// Lowers the font step by step, laying the text out again each time; one pixel of overflow is
// allowed. Sizes given by "<si=n>" do not follow the font, so the height can stop falling.
void TextLayout::autoShrinkToBox() {
    int height = getTextHeight();
    // Sizes below 3 stand for larger ones, so the shrinking stops before it would reach them,
    // and also as soon as a smaller font no longer makes the text lower.
    while (clipH + 1 < static_cast<float>(height)) {
        const int h = font.getHeight();
        if (h - 2 < 3) break;
        font.setSize(h - 1);
        font.getGLFont()->setExplicitSize(font.getHeight() - 1);
        parse();
        const int lower = getTextHeight();
        if (lower >= height) break;
        height = lower;
    }
    // Text that still does not fit makes the box taller, so that draw() does not cut it off; later
    // texts keep that height until setClipSize().
    if (clipH < static_cast<float>(getTextHeight())) clipH = static_cast<float>(getTextHeight());
}

// The lower edge of the lowest run with text, vertical offset included, not the sum of the lines.
// Adding 0.9 rounds up: 40.5 gives 41, and 40 stays 40.
int TextLayout::getTextHeight() const {
    float bottom = 0;
    bool any = false;
    for (TextBlock* b : blocks.data) {
        if (b == nullptr || b->text.text.empty()) continue;
        const float v = b->y + static_cast<float>(b->font.getHeight());
        bottom = any ? std::max(bottom, v) : v;
        any = true;
    }
    return any ? static_cast<int>(bottom + 0.9f) : 0;
}

// reveal counts thousandths of a character, so a speed of 500 shows one character every second
// update. A run with blink 10 goes through phases 0 to 19 and starts over.
void TextLayout::update() {
    reveal = std::min(reveal + revealSpeed, charCount * 1000);
    for (TextBlock* b : blocks.data) {
        if (b != nullptr && b->blink > 0) b->blinkPhase = (b->blinkPhase + 1) % (2 * b->blink);
    }
}

void TextLayout::draw(Graphics* g, float x, float y, int scrollY) {
    if (g == nullptr) return;
    if (boxWidthSet()) g->clipRect(x, y, clipW, clipH);
    int remaining = reveal / 1000;
    for (TextBlock* b : blocks.data) {
        // Leaving the loop and not the method keeps popClip() paired with clipRect().
        if (remaining <= 0) break;
        if (b == nullptr) continue;
        // A run the box leaves out altogether is lost to the reader unless
        // the text is scrolled to it: developers hear of it.
        if (scrollY == 0 && boxHeightSet() && b->y > clipH)
            consoleDebugWrite("text past its box: " + b->text.text);
        remaining -= b->draw(g, x, y - static_cast<float>(scrollY), y, clipH, remaining);
    }
    if (boxWidthSet()) g->popClip();
}

void TextLayout::drawText(TextFormat* fmt, Graphics* g, const String& text, float x, float y, float w,
                          float h, int rgb, int lineSpacing, int anchor) {
    if (g == nullptr) return;
    Font* font = g->getFont();
    if (font == nullptr) return;
    bool sizeChanged = false;
    // The font belongs to g, so a size taken from fmt is undone after drawing.
    const int remembered = font->getSize();
    if (fmt != nullptr && !isJapaneseLanguage()) {
        if (fmt->getSize() != -1 && fmt->getSize() != font->getSize()) {
            font->setSize(fmt->getSize());
            sizeChanged = true;
        }
        // The 0.01 keeps a result such as 29.995 from being cut to 29. Positions become whole
        // pixels even when fmt adjusts nothing.
        x = static_cast<float>(static_cast<int>(fmt->applyX(x) + 0.01f));
        y = static_cast<float>(static_cast<int>(fmt->applyY(y) + 0.01f));
        anchor = fmt->mergeAnchor(anchor);
    }
    const int size = font->getSize();
    const int hash = text.hashCode();
    const int count = mbLength(1, text.text);
    // The layout holds the text translated and wrapped for one language.
    const bool japanese = isJapaneseLanguage();
    Ary<TextLayout>& cache = layoutCache();
    TextLayout* layout = nullptr;
    for (TextLayout* l : cache.data) {
        // The full text is compared after the hash, since different texts can share one. x and y
        // are left out because the runs are relative to them.
        if (l != nullptr && l->textHash == hash && l->text.length() == count && l->text.text == text.text &&
            l->clipW == w && l->clipH == h && l->color == rgb && l->lineSpacing == lineSpacing &&
            l->anchor == anchor && l->cachedFontSize == size && l->parsedWide == wideBlanks &&
            l->parsedJapanese == japanese) {
            layout = l;
            break;
        }
    }
    if (layout == nullptr) {
        // Without shrinking, which can raise clipH: the layout would then no longer match h in the
        // search above.
        layout = new TextLayout(false);
        layout->setClipSize(w, h);
        layout->font.setScalePercent(font->getScalePercent());
        layout->setFontSize(size);
        layout->cachedFontSize = size;
        layout->setColor(rgb);
        layout->setLineSpacing(lineSpacing);
        layout->setAnchor(anchor);
        // After the setters, which do not lay anything out themselves.
        layout->setText(text);
        layout->showAll();
        // The slots are refilled in turn, so the layout made longest ago gives way, however often
        // it was drawn.
        cache.set(nextCacheSlot, layout);
        nextCacheSlot = (nextCacheSlot + 1) % 8;
    }
    layout->draw(g, x, y);
    if (sizeChanged) font->setSize(remembered);
}
