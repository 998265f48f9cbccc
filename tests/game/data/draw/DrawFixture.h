#pragma once

// The game state's drawing over the real engine, headless: a GL context, a
// text engine whose widths are half the pixel size a character, the game
// state with engine hooks that answer from real packs, a form stack with one
// form on top, the game view collecting buttons, and packs built with the
// bundle tool's writers. Drawing goes into a renderer whose recorded commands
// the tests read back.

#include "engine/EngineTestSupport.h"

#include "core/BundleFiles.h"
#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/GlobalObjects.h"
#include "core/RecordStore.h"
#include "core/TempDir.h"
#include "engine/app/GameHooks.h"
#include "engine/forms/FormBase.h"
#include "engine/forms/FormManager.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "engine/text/LocalizedText.h"
#include "game/data/AppData.h"
#include "game/data/EngineHooks.h"
#include "game/data/draw/SpriteBanks.h"
#include "tools/bundle/PackWriter.h"
#include "tools/bundle/SpriteBank.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace drawtest {

using enginetest::picture;
using enginetest::pngBytes;

// ----- Sprite banks and packs.

// An image part of a keyframe.
inline BankKey part(int image, int sx, int sy, int w, int h, int offX, int offY)
{
    BankKey k;
    k.kind = image;
    k.sx = sx;
    k.sy = sy;
    k.w = w;
    k.h = h;
    k.offX = offX;
    k.offY = offY;
    return k;
}

// A marker part (no picture) at an offset.
inline BankKey marker(int offX, int offY)
{
    BankKey k;
    k.kind = -1;
    k.offX = offX;
    k.offY = offY;
    return k;
}

// A bank whose frame f shows frames[f], track by track (every frame has the
// same number of tracks).
inline SpriteBank bankOf(const std::vector<std::vector<BankKey>>& frames)
{
    SpriteBank bank;
    bank.frameCount = static_cast<int>(frames.size());
    bank.tracks.resize(frames.empty() ? 0 : frames[0].size());
    for (size_t f = 0; f < frames.size(); ++f) {
        for (size_t t = 0; t < frames[f].size(); ++t) {
            BankKey k = frames[f][t];
            k.frame = static_cast<int>(f);
            bank.tracks[t].keys.push_back(k);
        }
    }
    return bank;
}

// One frame of these parts.
inline SpriteBank still(const std::vector<BankKey>& parts)
{
    return bankOf({parts});
}

// frames cells of image, cellW x cellH, ten to a row, at (offX, offY).
inline SpriteBank strip(int image, int cellW, int cellH, int frames, int offX = 0, int offY = 0)
{
    std::vector<std::vector<BankKey>> all;
    for (int f = 0; f < frames; ++f) {
        all.push_back({part(image, (f % 10) * cellW, (f / 10) * cellH, cellW, cellH, offX, offY)});
    }
    return bankOf(all);
}

struct PackPicture {
    int id;
    std::string file;
    platform::RgbaImage image;
};

struct PackBank {
    int id;
    SpriteBank bank;
};

// A pack with its index files, pictures, banks and further entries.
inline std::vector<char> packBytes(const std::vector<PackPicture>& pictures, const std::vector<PackBank>& banks,
    const std::vector<PackEntry>& extra = {})
{
    std::string images;
    std::string sebs;
    std::vector<PackEntry> entries;
    for (const PackPicture& p : pictures) {
        images += std::to_string(p.id) + "\t" + p.file + "\n";
        entries.push_back({p.file, pngBytes(p.image)});
    }
    for (const PackBank& b : banks) {
        const std::string file = "bank" + std::to_string(b.id) + ".seb";
        sebs += std::to_string(b.id) + "\t" + file + "\n";
        entries.push_back({file, encodeSpriteBank(b.bank)});
    }
    entries.insert(entries.begin(), {"seb.inf", std::vector<char>(sebs.begin(), sebs.end())});
    entries.insert(entries.begin(), {"img.inf", std::vector<char>(images.begin(), images.end())});
    entries.insert(entries.end(), extra.begin(), extra.end());
    return encodePack(entries);
}

inline ResourceManager* openPack(const std::string& name, const std::vector<char>& bytes)
{
    auto* pack = new ResourceManager(String(name));
    pack->setCodedParts(AppData::isFigurePack(name));
    pack->open(new ByteArray(bytes), false);
    return pack;
}

inline ResourceManager* openPack(
    const std::string& name, const std::vector<PackPicture>& pictures, const std::vector<PackBank>& banks)
{
    return openPack(name, packBytes(pictures, banks));
}

// A picture of one colour (0xRRGGBBAA).
inline platform::RgbaImage solid(int w, int h, uint32_t rgba)
{
    return picture(w, h, rgba);
}

// ----- The edges of the engine and the game state.

// The game's hooks as far as the drawing needs them: a form stack.
class StackHooks : public GameHooks {
public:
    StackHooks() { setGameHooks(this); }
    ~StackHooks() override { setGameHooks(nullptr); }

    void createGameState() override {}
    FormBase* bootForm() override { return nullptr; }
    std::vector<std::vector<String>> nameLists() override { return {}; }
    bool loadSystem() override { return false; }
    std::vector<int> systemSettings() override { return {}; }
    void setBgmVolume(int) override {}
    void reapplyBgmVolume() override {}
    bool isSePlaying(int) override { return false; }
    FormManager* formManager() override { return &forms; }

    FormManager forms;
};

// The game state's engine hooks answered by the engine itself.
class EngineAnswers : public QuietEngineHooks {
public:
    EngineAnswers() { setEngineHooks(this); }
    ~EngineAnswers() override { setEngineHooks(nullptr); }

    String getLocalizedText(const String& text) override { return String(::getLocalizedText(text)); }
    int getSebFrameCount(ResourceManager* pack, int bank) override { return spriteFrameCount(pack, bank); }
    std::vector<SebTrackState> evaluateSeb(ResourceManager* pack, int bank, int frame) override
    {
        return spriteTrackStates(pack, bank, frame);
    }
    void prepareFigureImages(Vector<Human>* figures) override
    {
        AppData::getInstance()->prepareFigureImages(figures);
    }
    void destroy(ResourceManager* pack) override { delete pack; }
    void destroy(Image* image) override { delete image; }
    void destroy(Map*) override {}
};

class PlainForm : public FormBase {
public:
    PlainForm()
        : FormBase(5)
    {
    }
};

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        enginetest::beginFrame();
        GameView* view = GameView::getInstance();
        view->setSize(240, 240);
        view->setScaleEnabled(false);
        form = new PlainForm();
        stack.forms.showForm(form);
        g.reset();
        app().resetSettings();
        delete app().gameRecord;
        app().gameRecord = AppData::newGameRecord();
    }

    void TearDown() override
    {
        instancePool.removeAllElements();
        clearStatics();
        setBundleRoot("");
        searchDensityFolders = true;
    }

    AppData& app() { return *AppData::getInstance(); }

    // Starts collecting the view's buttons for one paint.
    void collectButtons()
    {
        GameView::getInstance()->resetComponents();
        GameView::getInstance()->beginPaint(&g);
    }

    // The recorded commands of layer 0, one line each, then forgotten.
    std::vector<std::string> drawn()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < screen.getCommandCount(0); ++i) {
            lines.push_back(describe(screen.getCommand(0, i)));
        }
        screen.clear();
        return lines;
    }

    // "quad NAME x,y wxh <- sx,sy swxsh", "text 'T' x,y #rrggbb", "fill x,y wxh #rrggbb"; alpha and flip
    // when not plain. The renderer keeps a text 1.5 pixels above the top it was drawn at.
    static std::string describe(const RenderObj* c)
    {
        char buffer[256];
        std::string tail;
        if (c->alpha != 255) {
            tail += " alpha " + std::to_string(c->alpha);
        }
        if (c->flip != 0) {
            tail += " flip " + std::to_string(c->flip);
        }
        switch (c->kind) {
        case RenderObj::kQuad:
            std::snprintf(buffer, sizeof buffer, "quad %s %g,%g %gx%g <- %g,%g %gx%g",
                c->texture != nullptr ? c->texture->getName().text.c_str() : "-", c->x, c->y, c->w, c->h, c->srcX,
                c->srcY, c->srcW, c->srcH);
            break;
        case RenderObj::kText:
            std::snprintf(buffer, sizeof buffer, "text '%s' %g,%g #%06x", c->text.text.c_str(), c->x, c->y,
                static_cast<unsigned>(c->colour));
            break;
        case RenderObj::kFill:
            std::snprintf(buffer, sizeof buffer, "fill %g,%g %gx%g #%06x", c->x, c->y, c->w, c->h,
                static_cast<unsigned>(c->colour));
            break;
        default:
            std::snprintf(buffer, sizeof buffer, "line %g,%g %g,%g", c->x, c->y, c->w, c->h);
            break;
        }
        return buffer + tail;
    }

    // Only the lines that start with prefix.
    static std::vector<std::string> only(const std::vector<std::string>& lines, const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            if (l.rfind(prefix, 0) == 0) {
                out.push_back(l);
            }
        }
        return out;
    }

    enginetest::FakeTextEngine text;
    StackHooks stack;
    EngineAnswers answers;
    GLRender screen;
    Graphics g{&screen};
    PlainForm* form = nullptr;
};

} // namespace drawtest
