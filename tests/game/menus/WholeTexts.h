#pragma once

// Reads the commands a recording renderer holds after a paint and says where
// a text does not read whole: outside the panel behind it or the view, cut by
// a clip, over another text or under a picture (the pad's keys over the view
// among them), run against the text before it, smaller than 9 pixels, with a
// template's hole left in it, or (in English) with a Japanese character.
// Texts are measured as the renderer measured them, with the font that drew
// them; numbers drawn from digit banks (the renderer's runs) are texts too,
// as large as the pixels their digits show; pictures by the pixels they show.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"
#include "engine/gl/RenderObj.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"

namespace wholetexts {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
};

// What one command drew: a text, a picture or a filled rectangle.
struct Piece {
    enum Kind { kText, kPicture, kFill };
    Kind kind = kFill;
    Box box;
    std::string text; // a text's characters, a picture's file name
    bool cut = false; // a text the clip took part of
    bool number = false; // a text drawn as pictures from a digit bank
    bool pad = false;    // a picture or caption of the pad's keys, over the view
    size_t order = 0; // drawing order (layers bottom up)
};

// True when text holds kana, kanji or half-width kana.
inline bool hasJapanese(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const int n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
        unsigned code = c & (n == 4 ? 0x07 : n == 3 ? 0x0f : 0x1f);
        for (int k = 1; k < n && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        if ((code >= 0x3040 && code <= 0x30ff) || (code >= 0x4e00 && code <= 0x9fff) ||
            (code >= 0xff61 && code <= 0xff9f))
            return true;
        i += static_cast<size_t>(n);
    }
    return false;
}

// True when text holds a template's hole: "<", a digit, ">".
inline bool hasHole(const std::string& text) {
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '<' && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '>') return true;
    return false;
}

// True when b continues a to the right or downwards, edge to edge.
inline bool abuts(const Box& a, const Box& b) {
    const auto near = [](float u, float v) { return std::fabs(u - v) <= 1.0f; };
    return (near(a.y, b.y) && near(a.h, b.h) && near(a.right(), b.x)) ||
           (near(a.x, b.x) && near(a.w, b.w) && near(a.bottom(), b.y));
}

// The pixels of the pictures read so far, by texture.
class PictureCache {
  public:
    // The part of a quad's destination its picture's source covers with
    // pixels of at least half alpha; an empty box when none.
    Box visible(const RenderObj* c) {
        GLTexture* t = c->texture;
        if (t == nullptr || t->getTextureId() == 0 || t->getWidth() <= 0) return {c->x, c->y, c->w, c->h};
        const auto key = std::make_tuple(static_cast<const void*>(t), t->getTextureId(), t->getName().text,
                                         t->getWidth(), t->getHeight());
        auto it = pictures_.find(key);
        if (it == pictures_.end())
            it = pictures_
                     .emplace(key, enginetest::readPicture(t))
                     .first;
        const platform::RgbaImage& image = it->second;
        const float sw = c->srcW != 0 ? c->srcW : static_cast<float>(image.width);
        const float sh = c->srcH != 0 ? c->srcH : static_cast<float>(image.height);
        // A source past the picture's edges shows its edge pixels (the
        // texture is clamped).
        const int x0 = static_cast<int>(c->srcX);
        const int y0 = static_cast<int>(c->srcY);
        const int x1 = static_cast<int>(std::ceil(c->srcX + sw));
        const int y1 = static_cast<int>(std::ceil(c->srcY + sh));
        int left = x1, right = x0 - 1, top = y1, bottom = y0 - 1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                // Rows run bottom-up: the picture's top row is the last.
                if (image.pixel(std::clamp(x, 0, image.width - 1),
                                image.height - 1 - std::clamp(y, 0, image.height - 1))[3] >= 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < left) return {};
        const float kx = c->w / sw;
        const float ky = c->h / sh;
        float bx = c->x + (static_cast<float>(left) - c->srcX) * kx;
        const float bw = static_cast<float>(right + 1 - left) * kx;
        if (c->flip == 1) bx = c->x + c->w - (bx - c->x) - bw;
        return {bx, c->y + (static_cast<float>(top) - c->srcY) * ky, bw,
                static_cast<float>(bottom + 1 - top) * ky};
    }

  private:
    std::map<std::tuple<const void*, unsigned, std::string, int, int>, platform::RgbaImage> pictures_;
};

// The pieces the renderer recorded, bottom layer first. A text's box is the
// rectangle of its glyphs as measured (before any clip): its width and its
// font's pixel height. Invisible commands (alpha 0) are left out.
// A picture's box is the part its visible pixels take.
inline std::vector<Piece> piecesOf(const GLRender& r, PictureCache& pictures) {
    std::vector<Piece> out;
    size_t order = 0;
    for (int l = 0; l < GLRender::kLayers; ++l)
        for (int i = 0; i < r.getCommandCount(l); ++i) {
            // A number: one text over the pixels of its digits.
            const GLRender::Run* run = nullptr;
            for (const GLRender::Run& k : r.getRuns())
                if (k.layer == l && k.first == i) run = &k;
            if (run != nullptr) {
                Piece n;
                n.kind = Piece::kText;
                n.number = true;
                n.text = run->text;
                n.order = order++;
                bool any = false;
                for (int d = run->first; d < run->end; ++d) {
                    const RenderObj* c = r.getCommand(l, d);
                    if (c->alpha == 0 || c->kind != RenderObj::kQuad || c->w <= 0 || c->h <= 0) continue;
                    const Box b = pictures.visible(c);
                    if (b.w <= 0 || b.h <= 0) continue;
                    if (!any) {
                        n.box = b;
                        any = true;
                        continue;
                    }
                    const float right = std::max(n.box.right(), b.right());
                    const float bottom = std::max(n.box.bottom(), b.bottom());
                    n.box.x = std::min(n.box.x, b.x);
                    n.box.y = std::min(n.box.y, b.y);
                    n.box.w = right - n.box.x;
                    n.box.h = bottom - n.box.y;
                }
                if (any) out.push_back(n);
                i = run->end - 1;
                continue;
            }
            const RenderObj* c = r.getCommand(l, i);
            if (c->alpha == 0) continue;
            Piece p;
            p.order = order++;
            if (c->kind == RenderObj::kText) {
                p.kind = Piece::kText;
                p.text = c->text.text;
                // Rasterised at the base size, laid out and shown at the
                // explicit one when the font had one.
                const float base = static_cast<float>(c->baseWidth);
                const float baseHeight = static_cast<float>(c->baseHeight);
                const bool logical = c->placedByExplicit && c->baseWidth > 0 && c->baseHeight > 0;
                const float kx = logical ? static_cast<float>(c->explicitWidth) / base : 1.0f;
                const float ky = logical ? static_cast<float>(c->explicitHeight) / baseHeight : 1.0f;
                p.box = {c->x - c->srcX * kx, c->y - c->srcY * ky, base * kx, baseHeight * ky};
                // The clip took a column of the glyphs, or a row of them
                // (the rows under the glyph box are only padding), by more
                // than a pixel as shown; the top two rows of the box are the
                // font's own ascent above the capitals.
                // Blanks that end a text (a line broken after them) leave no
                // ink: about 0.4 of the height each, as this face draws them.
                size_t blanks = 0;
                while (blanks < p.text.size() && p.text[p.text.size() - 1 - blanks] == ' ')
                    ++blanks;
                const float trailing = std::min(p.box.w, 0.4f * p.box.h * static_cast<float>(blanks));
                p.box.w -= trailing;
                p.cut = !c->visible || c->srcX * kx > 1.0f ||
                        (base - c->srcX - c->srcW) * kx > 1.0f + trailing || c->srcY * ky > 2.0f ||
                        (baseHeight - c->srcY - c->srcH) * ky > 1.0f;
            } else if (c->kind == RenderObj::kQuad) {
                p.kind = Piece::kPicture;
                p.text = c->texture != nullptr ? c->texture->getName().text : "-";
                if (c->w <= 0 || c->h <= 0) continue;
                p.box = pictures.visible(c);
                if (p.box.w <= 0 || p.box.h <= 0) continue;
            } else if (c->kind == RenderObj::kFill) {
                if (!c->visible || c->w <= 0 || c->h <= 0) continue;
                p.kind = Piece::kFill;
                p.box = {c->x, c->y, c->w, c->h};
            } else {
                continue;
            }
            // Slices of one picture drawn one after the other into one
            // rectangle (a bar stretched from its pieces) are one picture.
            if (p.kind == Piece::kPicture && !out.empty() && out.back().kind == Piece::kPicture &&
                out.back().text == p.text && abuts(out.back().box, p.box)) {
                Box& b = out.back().box;
                const float r = std::max(b.right(), p.box.right());
                const float bt = std::max(b.bottom(), p.box.bottom());
                b.x = std::min(b.x, p.box.x);
                b.y = std::min(b.y, p.box.y);
                b.w = r - b.x;
                b.h = bt - b.y;
                continue;
            }
            out.push_back(p);
        }
    return out;
}

inline std::string describe(const Box& b) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%g,%g %gx%g)", std::round(b.x * 10) / 10,
                  std::round(b.y * 10) / 10, std::round(b.w * 10) / 10, std::round(b.h * 10) / 10);
    return buffer;
}

inline std::string describe(const Piece& p) {
    if (p.pad) return "the pad's key " + describe(p.box);
    if (p.kind == Piece::kText) return (p.number ? "number '" : "'") + p.text + "' " + describe(p.box);
    if (p.kind == Piece::kPicture) return "picture " + p.text + " " + describe(p.box);
    return "panel " + describe(p.box);
}

// The overlap of two boxes, by its width and height (0 when they do not meet).
inline Box overlap(const Box& a, const Box& b) {
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    const float r = std::min(a.right(), b.right());
    const float bt = std::min(a.bottom(), b.bottom());
    if (r <= x || bt <= y) return {};
    return {x, y, r - x, bt - y};
}

// Texts may touch: glyphs leave a pixel or two of their box empty at every
// side.
inline bool meet(const Box& a, const Box& b) {
    const Box o = overlap(a, b);
    return o.w > 1.5f && o.h > 2.5f;
}

inline bool inside(const Box& inner, const Box& outer, float slack) {
    return inner.x >= outer.x - slack && inner.right() <= outer.right() + slack &&
           inner.y >= outer.y - slack && inner.bottom() <= outer.bottom() + slack;
}

inline bool holds(const Box& b, float x, float y) {
    return x >= b.x && x < b.right() && y >= b.y && y < b.bottom();
}

// A piece big enough to stand behind a text (rules, outlines and dots are
// not); a picture much narrower than the text (a figure, an icon) is
// something the text runs onto, not its panel.
inline bool canBackText(const Piece& p, const Piece& text) {
    if (p.kind == Piece::kText || p.pad || p.order > text.order || p.box.w < 6 || p.box.h < 0.6f * text.box.h)
        return false;
    return p.kind == Piece::kFill || p.box.w >= 0.8f * text.box.w;
}

// The panel behind a text: the last panel or picture drawn before it under
// its middle; the screen when there is none.
inline Box panelOf(const std::vector<Piece>& pieces, const Piece& text, const Box& screen,
                   const Piece** found) {
    const float cx = text.box.x + text.box.w / 2;
    const float cy = text.box.y + text.box.h / 2;
    *found = nullptr;
    for (const Piece& p : pieces)
        if (canBackText(p, text) && holds(p.box, cx, cy)) *found = &p;
    if (*found == nullptr) return screen;
    // A box drawn in pieces of one picture (its ends apart from its middle)
    // is the whole of them.
    Box box = (*found)->box;
    for (const Piece& p : pieces) {
        if (&p == *found || p.kind != Piece::kPicture || p.text != (*found)->text || p.order > text.order)
            continue;
        const bool beside =
            std::fabs(p.box.right() - box.x) <= 1.0f || std::fabs(p.box.x - box.right()) <= 1.0f;
        if (!beside || overlap({0, p.box.y, 1, p.box.h}, {0, box.y, 1, box.h}).h < 0.5f * box.h) continue;
        const float right = std::max(box.right(), p.box.right());
        box.x = std::min(box.x, p.box.x);
        box.w = right - box.x;
    }
    return box;
}

// The faults of one paint, one line each: what is wrong and the pieces
// involved. english: also every Japanese character is one.
inline std::vector<std::string> faultsOf(const std::vector<Piece>& pieces, bool english, const Box& screen) {
    std::vector<std::string> faults;
    // One text drawn several times about one place (a shadow, an outline)
    // counts once: the last, uppermost copy.
    // A text under a later layer (a veil, a window over it) is not read.
    const auto hidden = [&pieces](const Piece& t) {
        for (const Piece& p : pieces)
            if (p.kind != Piece::kText && !p.pad && p.order > t.order && p.box.w >= 60 &&
                p.box.w * p.box.h >= 4 * t.box.w * t.box.h && inside(t.box, p.box, 0))
                return true;
        return false;
    };
    std::vector<const Piece*> texts;
    for (const Piece& p : pieces) {
        if (p.kind != Piece::kText || hidden(p)) continue;
        bool copy = false;
        for (const Piece*& t : texts)
            if (t->text == p.text && std::fabs(t->box.x - p.box.x) <= 2 &&
                std::fabs(t->box.y - p.box.y) <= 2) {
                t = &p;
                copy = true;
            }
        if (!copy) texts.push_back(&p);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const Piece& t = *texts[i];
        if (hasHole(t.text)) faults.push_back("a template's hole in " + describe(t));
        if (english && hasJapanese(t.text)) faults.push_back("Japanese in " + describe(t));
        if (t.cut) faults.push_back("cut by the clip: " + describe(t));
        // Nothing is shrunk below what reads well (a number is as large as
        // its digit bank draws it, and a clip may show a part of it as it
        // rolls in).
        if (!t.number && t.box.h < 8.5f) faults.push_back("smaller than 9 pixels: " + describe(t));
        const Piece* panel = nullptr;
        const Box behind = panelOf(pieces, t, screen, &panel);
        if (!inside(t.box, behind, 1.0f))
            faults.push_back(describe(t) + " leaves " +
                             (panel != nullptr ? describe(*panel) : "the screen " + describe(screen)));
        // The view's edges clip whatever panel a text lies on.
        if (panel != nullptr && !inside(t.box, screen, 1.0f))
            faults.push_back(describe(t) + " leaves the view " + describe(screen));
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const Piece& u = *texts[j];
            if (meet(t.box, u.box)) {
                faults.push_back(describe(t) + " overlaps " + describe(u));
                continue;
            }
            // Two texts of one line less than a blank apart (3 pixels) read
            // as one word: a number right after a label, or two words of
            // letters and digits.
            const Piece& left = t.box.x <= u.box.x ? t : u;
            const Piece& right = &left == &t ? u : t;
            const float gap = right.box.x - left.box.right();
            const Box rows = overlap({0, left.box.y, 1, left.box.h}, {0, right.box.y, 1, right.box.h});
            if (gap < 3.0f && gap > -2.0f && rows.h >= 0.5f * std::min(left.box.h, right.box.h) &&
                (right.number ? !left.number
                              : (!left.text.empty() && !right.text.empty() &&
                                 std::isalnum(static_cast<unsigned char>(left.text.back())) &&
                                 std::isalnum(static_cast<unsigned char>(right.text.front())))))
                faults.push_back(describe(right) + " runs against " + describe(left));
        }
        for (const Piece& p : pieces) {
            // Pictures under the panel are behind it.
            if (p.kind != Piece::kPicture || &p == panel || !meet(t.box, p.box)) continue;
            if (panel != nullptr && p.order < panel->order) continue;
            // A picture drawn before the text that holds it whole stands
            // behind it.
            if (p.order < t.order && inside(t.box, p.box, 1.0f)) continue;
            faults.push_back(describe(t) + (p.order < t.order ? " runs onto " : " is covered by ") +
                             describe(p));
        }
    }
    // The pad's keys over the view hide no picture of the screen's own (an
    // icon, a panel); the backgrounds under everything are no fault.
    const float view = screen.w * screen.h;
    for (const Piece& p : pieces) {
        if (p.kind != Piece::kPicture || p.pad || p.box.w * p.box.h > view / 4) continue;
        for (const Piece& key : pieces)
            if (key.pad && key.order > p.order && meet(p.box, key.box)) {
                faults.push_back(describe(p) + " lies under " + describe(key));
                break;
            }
    }
    return faults;
}

// Every recorded piece, one line each, for a failure's message.
inline std::string listing(const std::vector<Piece>& pieces) {
    std::string out;
    for (const Piece& p : pieces)
        out += "  " + describe(p) + (p.cut ? " cut" : "") + "\n";
    return out;
}

// The view a paint is checked on: its logical size, its scale (the window's
// pixels per 100 units) and the pad's pieces over it, in the view's units.
struct View {
    int w = 240, h = 240;
    float scale = 100;
    std::vector<Piece> pad;
};

// The faults of what paint draws into g (recording into screen) on the view,
// each naming what was painted, the language and the orientation.
// PITWALL_WHOLE_TEXTS_DUMP set: a paint with faults also lists its pieces
// (=all: every paint);
// PITWALL_WHOLE_TEXTS_SHOTS=FOLDER: every paint is saved there as a picture.
// console: the lines the console got, where a text's layout says that a run
// of it fell past its box (developer lines on).
inline std::vector<std::string> paintedFaults(GLRender& screen, Graphics& g, PictureCache& pictures,
                                              bool english, const std::string& what, const View& on,
                                              const std::function<void()>& paint,
                                              const std::vector<std::string>& console) {
    const int w = on.w, h = on.h;
    GameView* view = GameView::getInstance();
    view->setScale(on.scale);
    view->setSize(static_cast<float>(w) * on.scale / 100, static_cast<float>(h) * on.scale / 100);
    view->resetComponents();
    view->beginPaint(&g);
    g.clearClip();
    g.setOrigin(0, 0);
    screen.clear();
    const size_t lines = console.size();
    const char* shots = std::getenv("PITWALL_WHOLE_TEXTS_SHOTS");
    if (shots != nullptr) enginetest::beginFrame();
    GLRender::keepRuns(true);
    paint();
    GLRender::keepRuns(false);
    std::vector<Piece> pieces = piecesOf(screen, pictures);
    // The pad's keys lie over all of it.
    for (Piece p : on.pad) {
        p.order = pieces.size();
        pieces.push_back(p);
    }
    if (shots != nullptr) {
        // For a look at what was checked: the paint as a picture, the pad's
        // pieces outlined.
        g.setLayer(GLRender::kLayers - 1, false);
        g.setColor(0xff00ff);
        for (const Piece& p : on.pad)
            g.drawRect(p.box.x, p.box.y, p.box.w, p.box.h);
        screen.flush(true);
        static int shot = 0;
        std::string name = what + (w > h ? "-landscape" : "-portrait");
        for (char& c : name)
            if (c == ' ' || c == '/' || c == '\'') c = '_';
        std::string error;
        platform::writePng(std::string(shots) + "/" + std::to_string(shot) + "-" + name + ".png",
                           enginetest::cropFrame(enginetest::readFrame(), std::min(w, 320), std::min(h, 480)),
                           error);
        if (w > 320) {
            // The right of a wide view, painted once more moved left.
            screen.clear();
            enginetest::beginFrame();
            g.setOrigin(320 - w, 0);
            paint();
            g.setOrigin(0, 0);
            g.setLayer(GLRender::kLayers - 1, false);
            g.setColor(0xff00ff);
            for (const Piece& p : on.pad)
                g.drawRect(p.box.x + static_cast<float>(320 - w), p.box.y, p.box.w, p.box.h);
            screen.flush(true);
            platform::writePng(std::string(shots) + "/" + std::to_string(shot) + "-" + name + "-right.png",
                               enginetest::cropFrame(enginetest::readFrame(), 320, std::min(h, 480)), error);
        }
        ++shot;
    }
    screen.clear();
    std::vector<std::string> faults =
        faultsOf(pieces, english, {0, 0, static_cast<float>(w), static_cast<float>(h)});
    const std::string lost = "text past its box: ";
    for (size_t i = lines; i < console.size(); ++i)
        if (console[i].rfind(lost, 0) == 0)
            faults.push_back("'" + console[i].substr(lost.size()) + "' falls past its box");
    const std::string where =
        what + (english ? ", English" : ", Japanese") + (w > h ? ", landscape" : ", portrait");
    const char* dump = std::getenv("PITWALL_WHOLE_TEXTS_DUMP");
    if (dump != nullptr && (!faults.empty() || std::string(dump) == "all"))
        std::printf("%s\n%s\n", where.c_str(), listing(pieces).c_str());
    for (std::string& fault : faults)
        fault = where + ": " + fault;
    return faults;
}

} // namespace wholetexts
