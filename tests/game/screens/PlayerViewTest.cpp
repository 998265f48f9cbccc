// The title, the save slots and the room as a player sees them, on the bundle
// the build makes: reached with taps, the texts of each frame read back from
// the renderers that drew them, and the room with its notices compared with a
// committed picture (PITWALL_UPDATE_GOLDEN=1 writes it anew).
#include "TitleFixture.h"

#include "core/Multibyte.h"
#include "engine/EngineTestSupport.h"
#include "engine/gl/GLRender.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "platform/Touch.h"

#include <algorithm>
#include <set>

namespace {

class PlayerViewTest : public TitleFixture {
  protected:
    void touch(int action, float x, float y) {
        TouchRecord r;
        r.add(action, x, y);
        canvas()->dispatchTouch(r);
    }
    // Down in one frame, up in the next; then a few frames for the screen to follow.
    void tap(float x, float y) {
        touch(0, x, y);
        frame();
        touch(1, x, y);
        frames(4);
    }
    // From the title with taps, at the view points of a 320 x 480 screen:
    // "Start", the empty save row of the slot window, the new-game window's
    // start row.
    void newGameWithTaps() {
        startAtTitle();
        tap(260, 310);
        ASSERT_EQ(title()->state, 1) << "the slot window";
        tap(160, 260);
        tap(160, 295);
        ASSERT_TRUE(answerUntilCurrent(roomForm())) << "the opening's windows answered";
    }

    static GLRender* viewRenderer() {
        return GameView::getInstance()->getOffscreen()->getGraphics()->getRenderer();
    }
    // The texts the last frame drew: the game view's, in its render target,
    // and the screen's own (the soft keys and the pad).
    static std::vector<std::string> drawnTexts() {
        std::vector<std::string> out;
        for (GLRender* r : {viewRenderer(), Canvas::getInstance()->getScreenRender()}) {
            if (r == nullptr) continue;
            for (int l = 0; l < GLRender::kLayers; ++l)
                for (int i = 0; i < r->getCommandCount(l); ++i)
                    if (r->getCommand(l, i)->kind == RenderObj::kText)
                        out.push_back(r->getCommand(l, i)->text.text);
        }
        return out;
    }
    // Frames, each of whose texts is added to the set seen.
    void framesReading(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            for (const std::string& t : drawnTexts())
                seen.insert(t);
        }
    }
    void tapReading(float x, float y) {
        touch(0, x, y);
        framesReading(1);
        touch(1, x, y);
        framesReading(4);
    }
    // The windows on top answered with taps on them, read as they show.
    void answerReading() {
        for (int i = 0; i < 100 && dynamic_cast<SubForm*>(top()) != nullptr && !topSubForm()->isModeFlagSet();
             ++i)
            tapReading(160, 240);
    }

    // Two notices fully open over the room, the newer one on top.
    void twoNotices() {
        data()->queueMessage(0, String("新しいレースが追加されました"));
        frames(3);
        data()->queueMessage(0, String("研究データが不足しています"));
        frames(12);
        ASSERT_EQ(data()->notices.size(), 2);
    }

    std::set<std::string> seen;
};

// A rectangle of the render target's commands, by position and size.
struct Box {
    float x, y, w, h;
    bool overlaps(const Box& o) const {
        return std::min(x + w, o.x + o.w) > std::max(x, o.x) && std::min(y + h, o.y + o.h) > std::max(y, o.y);
    }
};

TEST_F(PlayerViewTest, NothingDrawnAfterANoticeCoversItsLetters) {
    platform::setLanguageSetting(platform::LanguageSetting::English);
    newGameWithTaps();
    twoNotices();
    frame();

    // The overlay redraws over a text whatever quad or filled rectangle the
    // target drew after it (in its layer or a higher one) where the two meet.
    GLRender* r = viewRenderer();
    int notices = 0;
    for (int l = 0; l < GLRender::kLayers; ++l) {
        for (int i = 0; i < r->getCommandCount(l); ++i) {
            const RenderObj* text = r->getCommand(l, i);
            if (text->kind != RenderObj::kText || (text->text.text != "A new race has been added" &&
                                                   text->text.text != "Not enough research data"))
                continue;
            ++notices;
            const Box letters{text->x, text->y, static_cast<float>(text->explicitWidth),
                              static_cast<float>(text->explicitHeight)};
            EXPECT_TRUE(text->visible) << text->text.text;
            for (int later = l; later < GLRender::kLayers; ++later) {
                for (int j = later == l ? i + 1 : 0; j < r->getCommandCount(later); ++j) {
                    const RenderObj* o = r->getCommand(later, j);
                    if (o->kind != RenderObj::kQuad && o->kind != RenderObj::kFill) continue;
                    EXPECT_FALSE(letters.overlaps({o->x, o->y, o->w, o->h}))
                        << "\"" << text->text.text << "\" at " << letters.x << "," << letters.y
                        << " is covered by " << (o->texture != nullptr ? "a picture" : "a filled rectangle")
                        << " at " << o->x << "," << o->y << " " << o->w << "x" << o->h;
                }
            }
        }
    }
    EXPECT_EQ(notices, 2);
    enginetest::expectMatchesGolden(enginetest::readFrame(), "room-two-notices", "tests/game/screens/golden");
}

TEST_F(PlayerViewTest, InEnglishNoJapaneseIsDrawnFromTheTitleToTheNotices) {
    platform::setLanguageSetting(platform::LanguageSetting::English);
    startAtTitle();
    framesReading(30);
    // The news page and back, the high-score page and back.
    tapReading(40, 437);
    ASSERT_NE(dynamic_cast<LineupForm*>(top()), nullptr) << "the news page";
    framesReading(10);
    tapReading(280, 437);
    ASSERT_EQ(top(), titleForm());
    tapReading(260, 333);
    ASSERT_NE(dynamic_cast<RankForm*>(top()), nullptr) << "the high-score page";
    tapReading(280, 437);
    ASSERT_EQ(top(), titleForm());
    // The slot window, a new game, the room with its notices, its menu.
    tapReading(260, 310);
    tapReading(160, 260);
    tapReading(160, 295); // the new-game window's start row
    answerReading();
    ASSERT_TRUE(runUntilCurrent(roomForm()));
    framesReading(30);
    twoNotices();
    framesReading(5);
    data()->queueMessage(0, String("来月は所属ドライバー２名の契約更新です"));
    framesReading(15);
    tapReading(280, 437);
    framesReading(5);

    EXPECT_TRUE(seen.count("A new race has been added") == 1) << "the notices were read";
    for (const std::string& text : seen)
        EXPECT_FALSE(mbHoldsJapanese(text)) << "\"" << text << "\" is drawn in English";
}

// The staff lists reached from the room menu by taps: "人材" then "雇用する"
// opens the hiring list of every group, "本部" then "ﾒﾝﾊﾞｰﾘｽﾄ" the list of
// the whole staff. The menus over the room stand at their own points of the
// game view.
TEST_F(PlayerViewTest, TheRoomMenuReachesTheStaffListsByTaps) {
    newGameWithTaps();
    ASSERT_TRUE(runUntilCurrent(roomForm()));
    // The first-time talks that a list opens with, answered by taps.
    auto answerTalks = [this] {
        for (int i = 0;
             i < 40 && topSubForm() != nullptr && (topSubForm()->mode == 0 || topSubForm()->mode == 1); ++i)
            tap(160, 240);
    };
    auto modeOnTop = [this] { return topSubForm() != nullptr ? topSubForm()->mode : -1; };
    // A point of the game view, tapped on the screen.
    auto tapView = [this](float x, float y) {
        GameView* view = GameView::getInstance();
        const float f = view->getWidth() / static_cast<float>(view->getLogicalWidth());
        tap(view->getX() + x * f, view->getY() + y * f);
    };
    struct Path {
        int row;    // the room menu's row
        int subRow; // the sub-menu's row
        int mode;
    };
    // The room menu at (5, 25), rows 23 apart; its sub-menus at x 79 beside the row.
    const Path paths[] = {{2, 1, 60}, {3, 0, 57}};
    for (const Path& p : paths) {
        SCOPED_TRACE(p.mode);
        tap(280, 437); // "メニュー"
        ASSERT_EQ(modeOnTop(), 2) << "the room menu";
        tapView(42, static_cast<float>(25 + 23 * p.row + 12));
        ASSERT_EQ(modeOnTop(), p.mode == 60 ? 45 : 6) << "a sub-menu beside the row";
        tapView(119, static_cast<float>(25 + 23 * p.row + 23 * p.subRow + 12));
        answerTalks();
        ASSERT_EQ(modeOnTop(), p.mode);
        EXPECT_EQ(p.mode == 60 ? topSubForm()->subIndex : topSubForm()->targetIndex, -1) << "every group";
        tap(280, 437); // "戻る"
        answerTalks();
        ASSERT_TRUE(runUntilCurrent(roomForm()));
    }
}

} // namespace
