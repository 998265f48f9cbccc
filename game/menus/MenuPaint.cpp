// The pop-up menus' box and the room menu's extras: the side panel behind
// it and the coming races at the bottom of the screen.
#include <algorithm>
#include <string>

#include "core/String.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GamePad.h"
#include "engine/surfaces/GameView.h"
#include "engine/touch/TouchOption.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/MenuLabels.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/SubForm.h"

namespace {

using namespace MenuLabels;

// Draws a menu from the form's list of entries: a frame that grows as the menu opens, then for
// each row a button, a label and the marks for news and the cursor. Both painters at the end call
// the same box routine with a style that picks width, row frames, icons and touch kind; the room
// menu first adds its side panel and the entered races. A row's label text is also the key for its
// icon, new mark and font size, so the label table and the comparisons here must agree. Drawing
// registers the touch areas too.
constexpr int kRowPitch = 23;
constexpr int kRoomWidth = 74;
constexpr int kPopupWidth = 80;
constexpr int kEnglishExtra = 6;
constexpr int kOpenSteps = 3;
constexpr int kModeSlotMenu = 17;
// Common-pack banks: the cursor arrow, the room menu's icons, the row
// button (frames 0 and 1 the room menu's, 2 and 3 the others'; the odd one
// the cursor row's), the new mark.
constexpr int kArrowBank = 0;
constexpr int kIconBank = 8;
constexpr int kRowBank = 12;
constexpr int kNewMarkBank = 16;
constexpr int kIconSize = 18;
// Room-pack banks: the side menu's background, a coming race's row.
constexpr int kSidePanelBank = 2;
constexpr int kRaceRowBank = 33;
// Touch kinds: a room menu row, a pop-up row; the screen's touch stands for
// the "戻る" soft key (key code 22).
constexpr int kRoomRowTouch = 8;
constexpr int kPopupRowTouch = 9;
constexpr int kScreenTouch = 4;
constexpr int kBackKeyCode = 22;
constexpr int kScreenTouchFlags = 2;
constexpr int kPadSideLayout = 2;

// Returns a reference into the shared label table; at() throws for a label outside it. The text is
// compared with Japanese literals even in English, so it identifies the entry besides being shown.
const std::string& labelText(int label) {
    return SubForm::menuLabels.slots.at(static_cast<size_t>(label))->text;
}

// The entry icon's frame of the room menu by label.
int iconFrame(const std::string& label) {
    // A label missing here gets frame 0, the same as "ﾚｰｽ", so a new room menu entry needs a row
    // to have its own icon.
    static const struct {
        const char* label;
        int frame;
    } kIcons[] = {{"ﾚｰｽ", 0},  {"人材", 1}, {"ｶﾞﾚｰｼﾞ", 2}, {"研究", 3},
                  {"本部", 4}, {"情報", 4}, {"ｼｽﾃﾑ", 5},   {"改良", 33}};
    for (const auto& icon : kIcons)
        if (label == icon.label) return icon.frame;
    return 0;
}

// Whether something new waits behind the entry of label: each table is
// scanned from its first record, the first record that qualifies decides.
bool hasNewMark(AppData* app, const std::string& label) {
    const int progress = gameInt(app, GameInt::STORY_FLAGS);
    if (label == "研究") {
        for (ItemData* item : app->items.data)
            if (item != nullptr && item->kind == 1) return item->isNew;
        return false;
    }
    if (label == "人材" || label == "雇用する") {
        for (Character* person : app->characters.data) {
            if (person == nullptr || person->team != -1 || !person->isApplicant()) continue;
            // A mechanic is passed over until kMechanicsOpen is set, and the search goes on to the
            // next applicant instead of ending.
            if (!person->hasFlag(Character::FLAG_MECHANIC) || (progress & kMechanicsOpen) != 0)
                return person->isNew;
        }
        return false;
    }
    if (label == "ﾚｰｽ" || label == "DOZADDOVU" || label == "草レース") {
        bool seriesNew = false;
        bool raceNew = false;
        // Unlike the other branches this one reads the whole table, since the series and the
        // single races are judged apart. An entry counts when its state is 1, no cool-down is left
        // and it is new.
        for (EntryData* entry : app->entries.data) {
            if (entry == nullptr || entry->state != 1 || entry->coolDown != 0 || !entry->isNew) continue;
            (entry->kind == EntryData::SERIES ? seriesNew : raceNew) = true;
        }
        // A series that is closed or already entered, its id being other than -1, hides the mark.
        // Single races depend on their id alone; without a game that id reads as 0, so they show
        // no mark either.
        if ((progress & kDozadDovuOpen) == 0 || gameInt(app, GameInt::DOZAD_DOVU_ENTRY_ID) != -1)
            seriesNew = false;
        if (gameInt(app, GameInt::SINGLE_ENTRY_ID) != -1) raceNew = false;
        if (label == "DOZADDOVU") return seriesNew;
        if (label == "草レース") return raceNew;
        return seriesNew || raceNew;
    }
    if (label == "本部" || label == "ｽﾎﾟﾝｻｰ") {
        if ((progress & kSponsorsOpen) == 0) return false;
        for (SponsorData* sponsor : app->sponsors.data)
            if (sponsor != nullptr && sponsor->isAvailable()) return sponsor->isNew;
        return false;
    }
    return false;
}

// Frame 0's first track of a bank: its offset and size; zeros without one.
struct FirstTrack {
    int x = 0, y = 0, w = 0, h = 0;
};
FirstTrack firstTrack(ResourceManager* pack, int bank) {
    const std::vector<SebTrackState> tracks = spriteTrackStates(pack, bank, 0);
    if (tracks.empty()) return {};
    const SebTrackState& t = tracks.front();
    return {t.offsetX, t.offsetY, t.width, t.height};
}

// The screen's touch: a tap beside the menu goes back.
void addScreenTouch() {
    TouchOption* option = TouchOption::create(kScreenTouchFlags);
    GameView::addScreenButton(kScreenTouch, kBackKeyCode, option);
}

// The rows of the entered races, bottom up (in English the series first).
void paintComingRaces(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    GameView* view = form.gameView;
    if (view == nullptr) return;
    const int pad = view->getPadMargin();
    const int width = std::max(view->getLogicalWidth(), 2 * pad + 240);
    const int shift = form.gamePad != nullptr && form.gamePad->getMode() == kPadSideLayout ? pad : 0;
    Seb* rowBank = spriteBank(app->roomPack, kRaceRowBank);
    // With a width of 400, a pad of 40 and a row 160 wide, x0 is 154, or 194 when the pad is in
    // its side layout.
    const int x0 = width - firstTrack(app->roomPack, kRaceRowBank).w - 6 - 2 * pad + shift;
    const bool english = MyFormBase::isEnglish();
    const int single = gameInt(app, GameInt::SINGLE_ENTRY_ID);
    const int series = gameInt(app, GameInt::DOZAD_DOVU_ENTRY_ID);
    const int places[2] = {english ? series : single, english ? single : series};
    int row = 0;
    for (int id : places) {
        // A race that is not entered is skipped before row is counted, so the other one takes the
        // bottom row and leaves no gap.
        if (id < 0 || id >= app->entries.length || app->entries.get(id) == nullptr) continue;
        EntryData* entry = app->entries.get(id);
        const bool isSeries = entry->kind == EntryData::SERIES;
        // g is at the form's origin, so posY is taken off to place the row by the screen's bottom.
        // A height of 240 and a posY of 20 give 178 and 157.
        const int y = view->getLogicalHeight() - 42 - 21 * row - form.posY;
        ++row;
        MyFormBase::setEnglishFontSize(g, 11);
        // In English the row is stretched leftwards to the longer names.
        const int nameShift = english ? (isSeries ? 70 : 30) : 0;
        // The texts are drawn even without the picture. Both English widths end at the same right
        // edge: 230 - 69 and 191 - 30 give x0 + 161.
        if (rowBank != nullptr) {
            if (!english)
                rowBank->draw(g, static_cast<float>(x0), static_cast<float>(y - 4), &app->roomPack->images);
            else
                app->drawSebSized(g, x0 - (isSeries ? 69 : 30), y - 4, rowBank, rowBank->getCurrentFrame(),
                                  isSeries ? 230 : 191, 20);
        }
        g->setColor(255, 255, 255);
        if (isSeries) {
            g->drawString(String("R" + std::to_string(entry->raceIndex + 1) + "/" +
                                 std::to_string(entry->races.size())),
                          static_cast<float>(x0 + 8 - nameShift), static_cast<float>(y));
            // In English a blank wider after the round: "R2/3" at this size
            // runs up to 38.
            g->drawString(entry->name, static_cast<float>(x0 + (english ? 42 : 38) - nameShift),
                          static_cast<float>(y));
        } else {
            g->drawString(entry->name, static_cast<float>(x0 + 8 - nameShift), static_cast<float>(y));
        }
        const std::vector<int>* race =
            entry->raceIndex >= 0 && entry->raceIndex < static_cast<int>(entry->races.size())
                ? &entry->races[static_cast<size_t>(entry->raceIndex)]
                : nullptr;
        // The race's second value less the entry's week count: 12 - 9 gives "3週後". A raceIndex
        // outside the list, or a race with fewer than two values, gives 0.
        const int weeks = race != nullptr && race->size() > 1 ? (*race)[1] - entry->weekCount : 0;
        g->drawString(MyFormBase::format(String("<0>週後"), weeks), static_cast<float>(x0 + 154),
                      static_cast<float>(y), 4);
        MyFormBase::restoreFontSize(g);
    }
}

} // namespace

void SubForm::drawMenu(Graphics* g, int style, bool showArrow) {
    AppData* app = appData;
    const int n = static_cast<int>(menuItems.size());
    const int height = n * kRowPitch + 3;
    const bool english = isEnglish();
    const int extra = english ? kEnglishExtra : 0;
    const int width = (style == 0 ? kRoomWidth : kPopupWidth) + extra;
    // The box stays on the screen.
    const int screenW = gameView != nullptr ? gameView->getLogicalWidth() : 240;
    const int screenH = gameView != nullptr ? gameView->getLogicalHeight() : 240;
    int x = 0;
    int y = 0;
    // x and y are offsets from g's origin. With the origin at 200, a width of 74 and a screen 240
    // wide, x becomes -34, which brings the right edge back to the screen's.
    if (g->getOriginX() + width > screenW) x = screenW - width - g->getOriginX();
    if (g->getOriginY() + height > screenH) y = screenH - height - g->getOriginY();
    if (style == 1) x += extra;

    // The frame grows open with animStep.
    const int a = std::clamp(animStep, 0, kOpenSteps);
    if (a > 0) {
        g->setColor(0, 0, 0);
        g->drawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width * a / kOpenSteps),
                    static_cast<float>(height * a / kOpenSteps));
        g->setColor(174, 175, 177);
        g->drawRect(static_cast<float>(x), static_cast<float>(y),
                    static_cast<float>((width - 1) * a / kOpenSteps),
                    static_cast<float>((height - 1) * a / kOpenSteps));
        g->setColor(77, 84, 85);
        g->drawRect(static_cast<float>(x), static_cast<float>(y),
                    static_cast<float>((width - 1) * a / kOpenSteps), 0);
    }

    ResourceManager* com = app->comPack;
    Seb* rows = spriteBank(com, kRowBank);
    Seb* icons = spriteBank(com, kIconBank);
    Font* font = g->getFont();
    // Thousandths for the row buttons: 333, 666, 1000. Labels, icons and touch areas do not use it
    // and have their full size from the start.
    const int scale = a * 1000 / kOpenSteps;
    for (int i = 0; i < n; ++i) {
        const std::vector<int>& entry = menuItems[static_cast<size_t>(i)];
        const int label = entry.at(0);
        // An entry that holds just its label counts as enabled; a second value of 0 disables it.
        const bool enabled = entry.size() < 2 || entry[1] != 0;
        const bool onCursor = i == cursor;
        const int r = y + kRowPitch * i;
        const std::string& text = labelText(label);

        const int frame = 2 * style + (onCursor ? 1 : 0);
        if (english)
            app->drawSebStretched(g, x + 1, r + 1, rows, com != nullptr ? &com->images : nullptr, frame,
                                  scale, scale, extra);
        else
            app->drawSebPartial(g, x + 1, r + 1, rows, com != nullptr ? &com->images : nullptr, frame, scale,
                                scale);
        if (style == 0 && icons != nullptr)
            app->drawSebSized(g, x + 3, r + 4, icons, iconFrame(text), kIconSize, kIconSize);

        // The area is 25 high on a pitch of 23, so neighbours overlap by 2. Disabled rows get one
        // as well; the key carries the row's index for the cursor.
        GameView::addButton(g, style == 0 ? kRoomRowTouch : kPopupRowTouch, x, r, width, 25,
                            makeKey(KEY_CURSOR, i));

        // Disabled is tested first, so such a row stays grey under the cursor.
        if (!enabled)
            g->setColor(128, 128, 128);
        else if (onCursor)
            g->setColor(255, 255, 255);
        else
            g->setColor(0, 0, 0);

        // Saved per row because the branches below set other sizes for some labels; without the
        // restore after drawing, that size would carry over to the next row.
        const int size = font != nullptr ? font->getSize() : 0;
        // A copy, so the title entry can be shown in other letters while text stays unchanged for
        // the new-mark lookup below.
        String shown(text);
        // In the room menu the anchor lies 9 right of the middle, half the icon's 18, as the icon
        // takes the left side: 46 from x at a width of 74.
        int labelX =
            style == 0 ? x + width / 2 + 9 : x + (mode == kModeSlotMenu ? 6 : 10) - (english ? 2 : 0);
        if (!english) {
            if (text == "DOZADDOVU") {
                // Size 10: at 11 this face's capitals run past the row.
                if (font != nullptr) font->setSize(10);
                labelX -= 4;
            } else if (text == "ﾀｲﾄﾙへ") {
                shown = String("タイトルへ");
            }
        } else if (font != nullptr) {
            if (text == "研究" || text == "改良")
                font->setSize(10);
            else if (text == "ﾒﾝﾊﾞｰﾘｽﾄ" || text == "収支情報" || text == "遊び方" || text == "ﾀｲﾄﾙへ")
                font->setSize(11);
        }
        const float labelY = static_cast<float>(r + (onCursor ? 7 : 8));
        if (style == 0)
            g->drawString(shown, static_cast<float>(labelX), labelY, 2 | 16);
        else
            g->drawString(shown, static_cast<float>(labelX), labelY);
        if (font != nullptr) font->setSize(size);

        Seb* mark = spriteBank(com, kNewMarkBank);
        if (mark != nullptr && hasNewMark(app, text))
            mark->draw(g, static_cast<float>(style == 0 ? x + 2 : x - 8), static_cast<float>(r + 4),
                       &com->images);
        // showArrow alone is not enough: a menu with another form on top draws no arrow.
        if (onCursor && showArrow && app->isCurrentForm(this)) {
            if (Seb* arrow = spriteBank(com, kArrowBank))
                arrow->draw(g, static_cast<float>(x + width + 2), static_cast<float>(r + 13), &com->images);
        }
    }
}

void MenuScreens::paintRoomMenu(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    // The side menu's background, in screen coordinates below the status
    // bar, once the menu has begun to open.
    const FirstTrack panel = firstTrack(app->roomPack, kSidePanelBank);
    // The step is a switch here, not a size: at a panel width of 60, step 1 gives 20 and the panel
    // is drawn whole. firstTrack's zeros for a bank without tracks skip it.
    if (panel.w * form.animStep / 3 > 0 && 2 * panel.h > 0) {
        if (Seb* bank = spriteBank(app->roomPack, kSidePanelBank))
            bank->draw(g, static_cast<float>(panel.x - g->getOriginX()),
                       static_cast<float>(panel.y + 23 - g->getOriginY()), &app->roomPack->images);
    }
    if (app->isCurrentForm(&form)) paintComingRaces(form, g);
    // The arrow is asked for in state 0 alone, and drawMenu still applies its own test for the top
    // form.
    form.drawMenu(g, 0, form.state == 0);
    addScreenTouch();
}

void MenuScreens::paintPopupMenu(SubForm& form, Graphics* g) {
    form.drawMenu(g, 1, true);
    addScreenTouch();
}
