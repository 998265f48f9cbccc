#pragma once

// The management sub-screen: one form class (form id 5) for every menu,
// list, dialog, message, notice, result and information screen outside the
// title, room and race screens, in a numeric screen mode 0 to 80. The mode
// gives the soft-key captions and the menu flag (modeRecords), the block
// its set-up runs, its step in each update and its painter; the steps of
// each mode are registered in the screen table (game/menus/ScreenTable.cpp),
// and game/menus/README.md says how a screen group adds its modes.
//
// Several fields are general slots whose meaning each screen gives. Some
// notes on the screens call a field by another name:
//
//   name here              other name
//   scrollTop              subMode (also the page flag of modes 43 and 54)
//   awaitingFirstUpdate    awaitingUpdate
//   posX, posY             originX, originY
//   frameCount             tick
//   animStep               animFrame (the other notes' animFrame; this
//                          form's own animFrame is a second counter)
//   menuItems              menuRows
//   choices                buttonLabels
//   title                  messageText
//   subIndex               groupIndex
//   option                 subCursor
//   state                  step
//   tab, tabCount          listIndex, pageCount
//   speaker                speakerId
//   car                    racer
//   param4, param5, param6 taskItem, taskPart, taskBody
//   values                 idList
//   values2                idList2
//   tabCursors             idList3
//   tabScrollTops          idList4
//   values3                idList5
//   rows, rows2            pageLists, pageLists2
//   targetIndex .. 3       screenParam .. screenParam3
//   objects                recordList
//   objects2               resultTables
//   objects3               figures
//   adjustScroll           scrollToCursor
//   drawMenu               paintMenu
//   drawTextButton         drawButton
//   addScrollBar           addListScrollBar
//
// The game record's named values (progress flags, research data, the active
// entry ...) are the game record ints of game/data/AppData.h.

#include <array>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/Ary.h"
#include "core/BoolArray.h"
#include "core/NumArray.h"
#include "core/String.h"
#include "core/StringArray.h"
#include "core/Vector.h"
#include "game/data/PersonLink.h"
#include "game/data/SubFormRequest.h"
#include "game/screens/MyFormBase.h"

class CarData;
class Character;
class Human;
class Image;
class ItemData;
class PartsData;
class ResourceManager;
class TextLayout;

class SubForm : public virtual MyFormBase, public SubFormRequest {
  public:
    static constexpr int MODE_COUNT = 81;

    // Value keys of getValue and setValue (the high 16 bits; a touch
    // button's low 16 bits carry a signed argument).
    static constexpr int KEY_CURSOR = 0x20000;
    static constexpr int KEY_SCROLL_TOP = 0x40000;
    static constexpr int KEY_VALUE_0 = 0xc0000;
    static constexpr int KEY_VALUE_1 = 0xd0000;
    static constexpr int KEY_OPTION = 0xe0000;
    static constexpr int KEY_VALUE_AT = 0xf0000;
    static constexpr int KEY_TAB_CURSOR = 0x110000;

    // Soft-key captions, indexes of AppData::softKeyCaptions.
    static constexpr int CAPTION_NONE = 0;
    static constexpr int CAPTION_DECIDE = 1;
    static constexpr int CAPTION_BACK = 2;
    static constexpr int CAPTION_SAVE = 6;
    static constexpr int CAPTION_SITE = 10;
    static constexpr int CAPTION_CLEAR = 12;
    static constexpr int CAPTION_DETAIL = 13;
    static constexpr int CAPTION_REMOVE = 14;
    static constexpr int CAPTION_RENAME = 15;
    static constexpr int CAPTION_CIRCUIT = 16;
    static constexpr int CAPTION_WITHDRAW = 17;
    static constexpr int CAPTION_SKIP = 18;
    static constexpr int CAPTION_AURA = 19;

    // Per mode: the left and the right soft-key caption and the menu flag
    // (1 for the pop-up menus 2 to 7, 17, 44, 45, 59 and 63).
    struct ModeRecord {
        int left;
        int right;
        int menu;
    };
    static const std::array<ModeRecord, MODE_COUNT> modeRecords;
    // The record of mode; a mode outside 0..80 has no captions and no flag.
    static ModeRecord recordOf(int mode);

    // Mode -1: the mode is set before the form is opened.
    SubForm();
    explicit SubForm(int mode);
    // At (x, y) of the design area: a sub-menu opened from row r of a menu
    // at (x, y) goes to (x + 74, r * 23 + y).
    SubForm(int mode, int x, int y);
    ~SubForm() override;

    // The wait screen (mode 13) that waits frames updates, repainting every
    // form meanwhile, and then closes.
    static SubForm* create(int frames);

    // --- Dialogs and story windows (DialogFactories.cpp): new forms, not yet
    // shown; the caller opens them (and keeps a box whose answer it needs as
    // its child).
    // A box (mode 1) with message and the tab-separated buttons, each
    // localised and trimmed, empty ones kept; no buttons: the one "了解".
    // select closes it with the button's index, back with -1.
    static SubForm* createConfirm(const String& message, const String& buttons);
    // The same with button preselected highlighted ("はい\tいいえ" with 1
    // starts on "いいえ").
    static SubForm* createConfirmAt(const String& message, const String& buttons, int preselected);
    // A box with the one button "了解".
    static SubForm* createMessageBox(const String& message);
    // A conversation (mode 0) of a talk entry "speaker<TAB>next<TAB>page...":
    // speaker -1 is the game record's event speaker, and person 0 when that
    // is -1 too; next -1 ends it; each page in the device language with its
    // placeholders filled from name ("<0>", "<1>" ... its tab-separated
    // pieces, "<name>" the team). A speaker outside the people table
    // raises the containers' range failure.
    static SubForm* createConversation(const String& entry, const String& name);
    // The same for entry talk of the talk table (range-checked).
    static SubForm* createConversation(int talk, const String& name);
    // An event scene (mode 8) of pages "picture&caption" separated by tabs;
    // in English a name of digits and a thousands comma is the money text
    // of that number. A page without "&" or a picture that is no number
    // raises.
    static SubForm* createEventScene(const String& text, const String& name);
    // The news window (mode 12) of the body of news entry news, six lines a
    // page (an empty text is one page).
    static SubForm* createNewsWindow(int news, const String& name);
    // Loads the talk entry into this conversation: its speaker, the entry
    // after it and its pages, the first of them shown from its start; the
    // pages are filled from text, the name the conversation was made with.
    void showTalk(const String& entry);
    // The message box's fields: cursor and position 0, title := text,
    // choices := the buttons as createConfirm splits them.
    void setMessage(const String& text, const String& buttons);
    // Makes the picture of page the window's own: its slot of
    // resourceManagers holds that picture's pack from the run-wide cache
    // (opened on first use), every other slot is emptied, animStep and
    // values4 start again; the event scene queues sound 5 for picture 0 and
    // 6 for picture 1. Nothing when the slot holds it already.
    void showPicture(int page);

    // --- The form's operations. init, update and paint each catch every
    // exception: one line "SubForm <mode>: <text>" on the console, and the
    // form is failed: it draws nothing and its next update closes it with
    // -1 (a paint never closes it).
    int getValue(int key) override;
    void setValue(int key, int value) override;
    // The common start (the keys latched again, so that the press that
    // opened the screen does not act on it; pendingSe -1, animFrame 0, the
    // soft-key captions), then the mode's set-up block. Returns 1.
    int init() override;
    // The waiting, the counters, the pending sound effect, the shared arrow
    // animations and the guard against two directions held, then the
    // mode's step and the soft-key captions. Returns 1.
    int update() override;
    // The origin (posX, posY, centred in a logical screen larger than the
    // design area, except a menu over the room or race screen), then
    // paintScreen; the origin is (0, 0) afterwards.
    void paint(Graphics* g) override;
    // Runs the continuation of the script that opened the screen.
    int release() override;
    int resume() override { return 1; }
    bool isModeFlagSet() override { return recordOf(mode).menu == 1; }
    // The contract dialog whose renewal the money cannot pay takes its
    // release, and the release's question its "はい".
    Answer answer() override;

    // The gate and the mode's painter: nothing before the first update,
    // while waiting, after a failure, and for a form below the top form
    // unless it is a menu, the top form is a menu, or the top form shows
    // the same mode. A wait screen with delayStyle 1 is looked through, and
    // the painting screen (76) stays drawn under its own confirmation box.
    void paintScreen(Graphics* g);
    // The settings screen (mode 9) as a whole (SettingsScreen.cpp).
    void paintSettings(Graphics* g);

    // --- Lists and cursors.
    // scrollTop moved so that row cursorRow of count rows lies in the
    // visibleRows shown, the window not running past the end of the list
    // when it need not; nothing for count < 1.
    void adjustScroll(int count, int visibleRows, int cursorRow);
    void adjustScroll(int count, int visibleRows) { adjustScroll(count, visibleRows, cursor); }
    // The cursor after this frame's up and down keys (wrapping), the list
    // scrolled to it; 0 for count < 1.
    int moveCursor(int count, int visibleRows, int cursorRow);
    void moveListCursor(int count, int visibleRows) { cursor = moveCursor(count, visibleRows, cursor); }
    // index after this frame's left and right keys (with repeat), wrapping
    // over count entries; index itself for count < 1.
    int pageAcross(int index, int count);
    // The first row from `from` + step onwards, by steps of step (wrapping
    // over count rows), that accept takes; from itself when none does
    // within one cycle, 0 for count < 1.
    static int searchCursor(int count, int from, int step, const std::function<bool(int)>& accept);

    // --- Pop-up menus.
    // One update of a menu: it grows open, the cursor wraps over the
    // entries, select (or the right arrow in the room menu and the menus
    // directly over it) returns the entry; back (or the left arrow there)
    // closes the menu with result cancelResult. Null otherwise. An empty
    // menu ignores the arrows and select.
    std::vector<int>* stepMenu(int cancelResult);
    std::vector<int>* stepMenu() { return stepMenu(-1); }
    // Appends the entry {label index into menuLabels, enabled (0 grey)}.
    void addMenuItem(int label, int enabled);
    // Paints the menu's box at the origin, kept on the screen, and
    // registers a touch button per row: style 0 the room menu (74 wide,
    // entry icons), 1 the others (80 wide); 6 wider in English. The box
    // grows open with animStep; showArrow draws the cursor arrow while the
    // form is on top.
    void drawMenu(Graphics* g, int style, bool showArrow);
    void drawMenu(Graphics* g, int style) { drawMenu(g, style, true); }

    // The two soft-key captions from the mode record, with the garage's
    // "改名", the training list's empty captions, the fitting's "外す" and
    // the car setting's captions.
    void updateSoftLabels();

    // --- Drawing, with g at the form's origin.
    // A text button of this form (AppData::drawTextButton): highlight, touch
    // area and blinking cursor only while the form is on top.
    void drawTextButton(Graphics* g, const String& text, int x, int y, int anchor, bool selected, int margin,
                        bool withCursor, int selectedTextColour);
    void drawTextButton(Graphics* g, const String& text, int x, int y, int anchor, bool selected, int margin,
                        bool withCursor);
    void drawTextButton(Graphics* g, const String& text, int x, int y, int anchor, bool selected,
                        bool withCursor) {
        drawTextButton(g, text, x, y, anchor, selected, 1, withCursor);
    }
    // A gauge of count segments between left and right (room bank 23:
    // frame 1 filled, 0 empty), filled below filled; markNext boxes the
    // first empty segment in orange.
    void drawLevelGauge(Graphics* g, int left, int right, int y, int filled, int count, bool markNext);
    // A touch scroll bar along the right edge of the window rect (the eight
    // ints MyFormBase::drawWindow leaves) for rowCount rows, visibleRows
    // shown, that moves scrollTop and the value of key; extraHeight
    // lengthens it. In the group screen (43) the bar is 30 longer at the
    // top of the list and starts 15 higher once scrolled; addPageScrollBar
    // never does that.
    void addScrollBar(Graphics* g, const std::vector<int>& rect, int rowCount, int visibleRows,
                      int extraHeight, int key);
    void addPageScrollBar(Graphics* g, const std::vector<int>& rect, int rowCount, int visibleRows,
                          int extraHeight, int key);

    // --- Fields (most are general slots: each screen gives them a meaning;
    // mode, values, title, choices, speaker, exitCode, delayFrames and
    // delayStyle are SubFormRequest's, frameCount, childForm and result
    // MyFormBase's).
    // The first visible row of the current list.
    int scrollTop = 0;
    // True until the first update; until then the form paints nothing.
    bool awaitingFirstUpdate = true;
    int cursor = 0;
    int posX = 0;
    int posY = 0;
    // A pop-up menu grows open over steps 0 to 3; other screens count it.
    int animStep = 0;
    int animFrame = 0;
    // Message, conversation and news windows; owned.
    TextLayout* textLayout = nullptr;
    // Pop-up menu entries {label index into menuLabels, enabled}.
    std::vector<std::vector<int>> menuItems;
    int subIndex = 0;
    int counter = 0;
    // getValue/setValue key 0xe0000.
    int option = 0;
    // The screen's own state; the room menu draws its cursor arrow only
    // while it is 0. (FormBase::state, the life-cycle state, is hidden by
    // it: reach that one as FormBase::state.)
    int state = 0;
    // Text pages of a message or conversation.
    std::vector<String> pages;
    int pageIndex = 0;
    int tabCount = 0;
    int tab = 0;
    // A conversation's second text: the name put in for "<name>".
    String text;
    // The talk entry that follows (-1 none).
    int nextTalk = 0;
    int param1 = 0;
    // The racer a race-side screen is about; not owned.
    Human* car = nullptr;
    int param2 = 0;
    // The person a screen is about, found again by id after a load, a new
    // game or a rebuild of the people table.
    PersonLink target;
    int param3 = 0;
    // The research item, part and car body a work group is chosen for; not
    // owned.
    ItemData* param4 = nullptr;
    PartsData* param5 = nullptr;
    CarData* param6 = nullptr;
    int param7 = 0;
    int param8 = 0;
    int param9 = 0;
    std::vector<int> values2;
    std::vector<int> tabCursors;
    std::vector<int> tabScrollTops;
    std::vector<int> values3;
    // List rows; a row whose first value is -1 is empty.
    std::vector<std::vector<int>> rows;
    std::vector<std::vector<int>> rows2;
    Vector<Object> objects;
    Vector<Object> objects2;
    Vector<Object> objects3;
    bool flag1 = false;
    Ary<Image> images;
    bool flag2 = false;
    std::vector<int> tabValues;
    std::vector<int> values4;
    std::vector<String> tabTexts;
    // The sound effect the next update plays (-1 none).
    int pendingSe = 0;
    Ary<ResourceManager> resourceManagers;
    int phase = 0;
    std::vector<String> texts2;
    std::vector<long long> amounts;
    std::vector<long long> amounts2;
    int targetIndex = 0;
    int targetIndex2 = 0;
    int targetIndex3 = 0;
    bool flag3 = false;
    // The picture frame of the event window and the scroll of a moving
    // background.
    int pictureFrame = 0;
    int scrollX = 0;
    // Set when init, update or paint raised.
    bool failed = false;

    // --- The unit's static tables, built before the game starts. The
    // settings and score-sheet templates are filled by the screens that own
    // them.
    // The pictures of the story windows: slot n the pack of "img<n>.inf" and
    // "seb<n>.inf" of "com", opened the first time a window asks for it and
    // kept, loaded, for the rest of the run (its holder is one of the run's
    // singletons); windows share the packs.
    static Ary<ResourceManager>& spritePackCache();
    // The 42 menu captions that menuItems index ("ﾚｰｽ" stands at 10 and 18,
    // "ﾒﾝﾊﾞｰﾘｽﾄ" at 21 and 38; the menus use 18 and 38).
    static StringArray menuLabels;
    static constexpr int MENU_LABEL_COUNT = 42;
    // "はい\tいいえ".
    static const String yesNoButtons;
    static NumArray<int> scoreStep;
    static NumArray<int> scoreRate;
    static std::vector<String> scoreRowTemplates;
    static NumArray<int> scorePageEnd;
    static NumArray<int> scoreRowLines;
    static StringArray settingNames;
    static Ary<StringArray> settingOptions;
    static std::vector<int> settingKeys;
    static BoolArray settingInverted;
    static std::vector<int> settingChoiceCounts;
    static int screenRow;
    static int speedRow;
    static int bgmRow;
    static int seRow;
    static int currencyRow;
    static int rotationRow;
    static int speedUnitRow;

  private:
    // The console line and the failed mark.
    void fail(std::exception_ptr error);
    int step();
    void start();
    // This form's view of the top form for the paint gate: the top form,
    // looked through wait screens that keep the form below drawn.
    FormBase* effectiveTopForm();
    bool passesPaintGate();
};
