#pragma once

#include <vector>

#include "core/String.h"
#include "engine/forms/FormBase.h"
#include "game/data/GameForm.h"

class AppData;
class AppFormManager;
class Canvas;
class GamePad;
class GameView;
class Graphics;
class IApplication;
class TextFormat;
class TouchEvent;

// The common base of the game's forms (boot, title, room, high score, news
// page, race and sub-screen). It caches the application's singletons, counts
// updates and paints, holds the one child form whose result goes back to its
// opener, reads and writes the player's settings by key, and offers the text
// and money formatting and the message window that every screen shares.
//
// Every game form derives from it virtually and builds FormBase with its id
// as the most derived class.
class MyFormBase : public virtual FormBase, public virtual GameForm {
  public:
    // Settings and value keys: the high 16 bits name the setting.
    static constexpr int KEY_TAP = 0x10000;
    static constexpr int KEY_DISPLAY_MODE = 0x60000;
    static constexpr int KEY_GAME_SPEED = 0x70000;
    static constexpr int KEY_BGM_LEVEL = 0x80000;
    static constexpr int KEY_SE_LEVEL = 0x90000;
    static constexpr int KEY_CURRENCY = 0xa0000;
    static constexpr int KEY_ROTATION = 0xb0000;
    static constexpr int KEY_SPEED_UNIT = 0x130000;
    // Counters run 0 .. kCounterModulus - 1, then 0 again.
    static constexpr int kCounterModulus = 2147483647;

    MyFormBase();
    MyFormBase(const MyFormBase&) = delete;
    MyFormBase& operator=(const MyFormBase&) = delete;
    // A child still held is let go of (deleted unless something else holds it).
    ~MyFormBase() override;

    int getValue(int key) override;
    void setValue(int key, int value) override;
    // Caches the singletons, resets the fields, latches the keys once and
    // drops the game view's touch effects. Returns 1.
    int init() override;
    // Advances frameCount. Returns 1.
    int update() override;
    // Advances paintCount.
    void paint(Graphics* g) override;
    int resume() override { return 1; }
    // Drops the game view's touch effects. Returns 1.
    int release() override;
    int getId() const override { return FormBase::getId(); }

    // Reserved for the forms; each answers 1 and does nothing.
    virtual int reservedHook1() { return 1; }
    virtual int reservedHook2() { return 1; }
    virtual int reservedHook3() { return 1; }
    using FormBase::openForm;
    // openForm(child, true).
    virtual int openForm(MyFormBase* child) { return openForm(child, true); }
    // Shows child directly above this form; a sub-screen in a menu mode first
    // keeps keepLayer as its layer flag. Nothing without a manager. Returns 1.
    virtual int openForm(MyFormBase* child, bool keepLayer);
    using FormBase::close;
    // result := r, then this form closes. Returns 1.
    virtual int close(int r);
    virtual bool testMask(int value, int mask) { return (value & mask) != 0; }
    // The game view offers every touch event to the current form first: 0
    // when the form consumed it, anything else lets the view's default
    // handling go on.
    virtual int handleEvent(TouchEvent& event);

    // --- Child forms. The opener holds the child as an owner, so that it
    // outlives its removal from the stack, and deletes it once read.
    // childForm := child (the opener becomes an owner), then openForm.
    int openChild(MyFormBase* child);
    // The child's result (-1 when there is none); the child is let go of and
    // childForm cleared.
    int takeChildResult();

    // --- Keys and text.
    static int makeKey(int id, int value) { return id | (value & 0xffff); }
    bool isEnabled() const { return true; }
    // The one shared format, configured from its comma-separated fields (for
    // example "10,,+2").
    static TextFormat* getTextFormat(const String& fields);
    // The text through the localised-text table, piece by piece.
    static String localize(const String& text);
    // perPiece false: the whole text, tabs included, is one key.
    static String localize(const String& text, bool perPiece);
    static bool isEnglish();
    static bool isJapanese();
    // In English only: remembers g's font size in one shared slot and sets
    // size; restoreFontSize sets the remembered size back. Used in pairs.
    static void setEnglishFontSize(Graphics* g, int size);
    static void restoreFontSize(Graphics* g);

    // --- Number, unit and money texts (MyFormBaseText.cpp).
    // Decimal digits grouped by three with ","; the result is overwritten by
    // the next call.
    static const char* formatNumber(long long value);
    // A count with its unit; in English a unit holding "万" becomes "k" on ten
    // times the count and every other unit is dropped.
    static String formatUnit(const String& unit, long long value);
    // An amount in the player's currency (settings int 17: 1 dollars).
    static String formatMoney(const String& unit, long long value);
    // The localised pattern with "<0>", "<1>", ... filled from the
    // tab-separated args.
    static String format(const String& pattern, const String& args);
    static String format(const String& pattern, int value);
    static const char* fillPlaceholders(const String& text, const String& values);

    // --- The message window (MyFormBaseWindow.cpp): a w x h window centred on
    // the 240 x 240 design area, its title bar the first 16 rows. Flags: 1
    // left page arrow, 2 right page arrow, 4 the inner frame. page is 0-based;
    // pages > 0 appends " page+1/pages" to the title, pages > 1 adds both
    // arrows. addTouch registers the body as a button (id 4) that taps
    // select. Afterwards windowRect holds: body top, right, bottom, left, then
    // inner top, right, bottom, left.
    void drawWindow(Graphics* g, int w, int h, const String& title, int marginX, int marginTop,
                    int marginBottom, int arrowGap, int flags, int page, int pages, bool addTouch);
    void drawWindow(Graphics* g, int w, int h, const String& title, int marginX, int marginTop,
                    int marginBottom, int arrowGap, int flags, int page, int pages) {
        drawWindow(g, w, h, title, marginX, marginTop, marginBottom, arrowGap, flags, page, pages, false);
    }
    void drawWindow(Graphics* g, int w, int h, const String& title, int marginX, int marginTop,
                    int marginBottom, int arrowGap, int flags, bool addTouch) {
        drawWindow(g, w, h, title, marginX, marginTop, marginBottom, arrowGap, flags, 0, -1, addTouch);
    }
    void drawWindow(Graphics* g, int w, int h, const String& title, int marginX, int marginTop,
                    int marginBottom, int arrowGap, int flags) {
        drawWindow(g, w, h, title, marginX, marginTop, marginBottom, arrowGap, flags, 0, -1, false);
    }

    // (n + 1) mod kCounterModulus, for counters that must never turn negative.
    static int nextCount(int n) {
        return static_cast<int>((static_cast<long long>(n) + 1) % kCounterModulus);
    }

    IApplication* app = nullptr;
    AppData* appData = nullptr;
    Canvas* canvas = nullptr;
    AppFormManager* formManager = nullptr;
    GameView* gameView = nullptr;
    GamePad* gamePad = nullptr;
    int frameCount = 0;
    int paintCount = 0;
    MyFormBase* childForm = nullptr;
    // The answer to the opener: -1 from init until close.
    int result = 0;
    int windowBlinkCount = 0;
    std::vector<int> windowRect;

  protected:
    void resetFields();
    // The display settings redraw the map view of the race screen when it is
    // at the bottom of the stack, else the room's.
    void invalidateViews();
};
