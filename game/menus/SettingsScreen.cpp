// The settings screen (mode 9): one row per setting with its choices or a
// volume gauge, the help of the row under the cursor; every change is live,
// leaving with "戻る" saves the settings record.
#include <algorithm>
#include <string>

#include "engine/app/Canvas.h"
#include "engine/app/DeviceFacts.h"
#include "engine/app/IApplication.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "engine/touch/TouchOption.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kTextColour = 0x1e1e1e;
constexpr int kHighlight = 0x9fbdff;
constexpr int kGreyText = 0x808080;
constexpr int kWarning = 0xc80000;
// Equal to the height of the touch areas, which start 5 above a row's y, so neighbouring rows meet
// without gap or overlap: row 0 takes top + 4 to top + 28, row 1 starts at top + 28.
constexpr int kRowPitch = 24;
constexpr int kArrowBank = 5;
// Touch kinds: a plain area, the slider, the plus and the minus button.
constexpr int kArea = 6;
constexpr int kSlider = 19;
constexpr int kPlus = 20;
constexpr int kMinus = 21;
// Taps of the left and the right arrow key (key codes 16 and 18).
constexpr int kTapLeft = 0x10010;
constexpr int kTapRight = 0x10012;
constexpr int kVolumeSteps = 6;
// Settings int set once the game has been played to its end.
constexpr int kGameCleared = 11;

// The names decide how many rows exist; settingKeys and settingChoiceCounts are read with the same
// index and need an entry for each name.
int rowCount() {
    return SubForm::settingNames.length;
}

const StringArray* optionsOf(int row) {
    return row >= 0 && row < SubForm::settingOptions.length ? SubForm::settingOptions.get(row) : nullptr;
}

// A row is a gauge because it has no option texts, so a row past the end of settingOptions counts
// as one too. Where this is false, optionsOf gives a non-null, non-empty array, which
// paintSettings relies on.
bool isVolumeRow(int row) {
    const StringArray* options = optionsOf(row);
    return options == nullptr || options->length == 0;
}

int keyOf(int row) {
    return SubForm::settingKeys.at(static_cast<size_t>(row));
}

bool gameCleared(AppData* app) {
    return app->settingsRecord.ints.at(kGameCleared) != 0;
}

// The speed row stays as it is until the game has been cleared.
bool isLocked(AppData* app, int row) {
    return row == SubForm::speedRow && !gameCleared(app);
}

bool isInverted(int row) {
    return row >= 0 && row < SubForm::settingInverted.length &&
           SubForm::settingInverted.values[static_cast<size_t>(row)] != 0;
}

// The choice (or level) the row shows for the stored value.
int shownChoice(SubForm& form, int row) {
    const int value = form.getValue(keyOf(row));
    if (isInverted(row)) return (1 + value) % 2;
    if (row == SubForm::rotationRow) return value == -1 ? 0 : 1;
    return value;
}

// The value stored for a choice (or level) of the row: "固定" keeps the
// orientation the view has now.
int storedValue(SubForm& form, int row, int choice) {
    if (isInverted(row)) return (1 + choice) % 2;
    if (row == SubForm::rotationRow) {
        if (choice == 0) return -1;
        // The form's own application comes first, then the current one; the free getOrientation
        // answers only when there is neither.
        IApplication* app = form.app != nullptr ? form.app : IApplication::getCurrentApp();
        return app != nullptr ? app->getOrientation() : getOrientation();
    }
    return choice;
}

struct Help {
    const char* line1;
    const char* line2;
};

// A row without a text gets empty strings, not null, so the painter can build a String from both
// lines.
Help helpOf(int row) {
    if (row == SubForm::screenRow) return {"速度優先にすると一部の演出や", "表示が削除されます"};
    if (row == SubForm::speedRow) return {"ゲームの動作速度を変更します", "ｹﾞｰﾑをｸﾘｱすると変更できます"};
    if (row == SubForm::bgmRow || row == SubForm::seRow) return {"ゲーム中のボリュームを", "設定します"};
    if (row == SubForm::currencyRow) return {"お金の表記を変更できます", "\\100 = $1というレートです"};
    if (row == SubForm::rotationRow) return {"本体の向きに合わせて", "画面を回転するか設定します"};
    if (row == SubForm::speedUnitRow) return {"レース中の速度表記を", "mph、km/hに変更します"};
    return {"", ""};
}

// The label's highlight: never narrower than the label itself (and its
// pixel before), whatever the face's widths.
int highlightWidth(int row, int labelWidth) {
    int width = 50;
    if (MyFormBase::isEnglish() || isVolumeRow(row)) {
        width = 56;
    } else if (row == SubForm::screenRow || row == SubForm::speedRow) {
        width = 38;
    }
    // The fill starts one unit left of the text, so the 2 leaves one unit on either side: a label
    // 60 wide gets 62, while one 30 wide on the speed row keeps 38.
    return std::max(width, labelWidth + 2);
}

} // namespace

void SubForm::paintSettings(Graphics* g) {
    AppData* app = appData;
    drawWindow(g, 210, deviceClass == 0 ? 207 : 231, String("設定"), 4, 4, 39, 0, 4);
    const int left = windowRect.at(7);
    const int top = windowRect.at(4);
    const int right = windowRect.at(5);
    const int bottom = windowRect.at(6);
    const int v = left + 75;
    const int w = right - 15;
    // Runs 0, 1, 2, 3, holding each for five frames, and moves the two arrows apart: frame 13
    // gives 2.
    const int k = (frameCount % 20) / 5;
    Seb* arrows = spriteBank(app->comPack, kArrowBank);
    const int n = rowCount();
    for (int i = 0; i < n; ++i) {
        const int y = top + 9 + kRowPitch * i;
        if (i == cursor) {
            g->setColor(kHighlight);
            Font* font = g->getFont();
            const int labelWidth =
                font != nullptr ? font->stringWidth(*settingNames.slots.at(static_cast<size_t>(i))) : 0;
            g->fillRect(static_cast<float>(left + 9), static_cast<float>(y),
                        static_cast<float>(highlightWidth(i, labelWidth)), 14);
        }
        // Every button of the row carries this cursor action, either as its action or as its
        // parameter, because the arrow keys in updateSettings change only the row under the
        // cursor.
        const int moveCursor = makeKey(KEY_CURSOR, i);
        // Starts left of the form and ends at left + 40, exactly where the minus button or the
        // first choice begins.
        GameView::addButton(g, kArea, -120, y - 5, left + 40 + 120, 24, moveCursor);
        g->setColor(kTextColour);
        g->drawString(*settingNames.slots.at(static_cast<size_t>(i)), static_cast<float>(left + 10),
                      static_cast<float>(y + 1));
        if (isVolumeRow(i)) {
            g->drawString(String(std::to_string(getValue(keyOf(i)))), static_cast<float>(v - 12),
                          static_cast<float>(y + 1), 4 | 16);
            // The parameter is a tap of the left key, so the button asks for the same step as the
            // key; plus does so with the right key.
            GameView::addButton(g, kMinus, left + 40, y - 5, v + 20 - (left + 40), 24, moveCursor,
                                TouchOption::create()->setParam(kTapLeft));
            GameView::addButton(g, kPlus, w - 20, y - 5, 240, 24, moveCursor,
                                TouchOption::create()->setParam(kTapRight));
            const int trackX = v + 25;
            // Leaves 5 units to the button on each side. With v = 90 and w = 210 the track runs
            // from 115 to 185, minus ends at 110 and plus starts at 190.
            const int trackW = w - v - 50;
            // The option takes the track with the graphics origin added, while addButton takes it
            // relative to that origin.
            TouchOption* slider = TouchOption::create(trackX + g->getOriginX(), y - 5 + g->getOriginY(),
                                                      trackW, 24, kVolumeSteps, 1, TouchOption::kRaised);
            GameView::addButton(g, kSlider, trackX, y - 5, trackW, 24, keyOf(i),
                                slider->setParam(moveCursor));
            continue;
        }
        const StringArray* options = optionsOf(i);
        const int count = options->length;
        const int shown = shownChoice(*this, i);
        for (int j = 0; j < count; ++j) {
            const std::vector<int> span = app->getColumnSpan(v, w, 2, count, j);
            const int x0 = span.at(0);
            const int x1 = span.at(1);
            const int centre = x0 + (x1 - x0) / 2;
            if (j == shown) {
                g->setColor(kHighlight);
                g->fillRect(static_cast<float>(centre - 27), static_cast<float>(y), 54, 14);
            }
            // While the speed row is locked its first choice is grey and gets no button.
            const bool grey = isLocked(app, i) && j == 0;
            g->setColor(grey ? kGreyText : kTextColour);
            g->drawString(*options->slots.at(static_cast<size_t>(j)), static_cast<float>(centre),
                          static_cast<float>(y + 1), 2 | 16);
            if (grey) continue;
            // The value is worked out at paint time, so the fixed choice of the rotation row
            // carries the orientation of the frame in which the button was drawn.
            const int action = makeKey(keyOf(i), storedValue(*this, i, j));
            TouchOption* option = TouchOption::create()->setParam(moveCursor);
            // The first choice also fills the space from the end of the label area, so no strip
            // between label and choices is dead to touch.
            if (j == 0)
                GameView::addButton(g, kArea, left + 40, y - 5, x1 + 2 - (left + 40), 24, action, option);
            else
                GameView::addButton(g, kArea, x0 - 2, y - 5, 240, 24, action, option);
        }
        if (arrows != nullptr) {
            drawSpriteFrame(g, arrows, &app->comPack->images, 3, v - 7 - k, y + 5);
            drawSpriteFrame(g, arrows, &app->comPack->images, 1, w + k, y + 5);
        }
    }
    // Without a valid row under the cursor there is no help to draw.
    if (cursor < 0 || cursor >= n) return;
    const Help help = helpOf(cursor);
    g->setColor(kTextColour);
    g->drawString(String(help.line1), static_cast<float>(left + 15), static_cast<float>(bottom + 4));
    // Depends on the row alone, so the unlock condition stays in the warning colour after the game
    // has been cleared.
    if (cursor == speedRow) g->setColor(kWarning);
    g->drawString(String(help.line2), static_cast<float>(left + 15), static_cast<float>(bottom + 22));
}

// Gives the painter the plain function signature that the screen table stores for mode 9.
void MenuScreens::paintSettings(SubForm& form, Graphics* g) {
    form.paintSettings(g);
}

// Moves the cursor first, then applies left or right to the row it landed on, within the same
// update. Returns 1 while the screen stays open, else the result of close.
int MenuScreens::updateSettings(SubForm& form) {
    AppData* app = form.appData;
    Canvas* keys = form.canvas;
    const int n = rowCount();
    if (n > 0) {
        // Adding n before the remainder keeps the index from going negative: with 7 rows, up from
        // row 0 gives 6. Up wins when both keys are down.
        if (keys->isKeyRepeat(KeyState::kUp))
            form.cursor = (form.cursor - 1 + n) % n;
        else if (keys->isKeyRepeat(KeyState::kDown))
            form.cursor = (form.cursor + 1) % n;
    }
    const int row = form.cursor;
    if (row >= 0 && row < n && !isLocked(app, row)) {
        // Also gives the number of levels of a volume row, which has no option texts. It must not
        // be 0, as it is the divisor below.
        const int count = SubForm::settingChoiceCounts.at(static_cast<size_t>(row));
        const int shown = shownChoice(form, row);
        int next = shown;
        // Wraps at both ends: with a count of 6, left from 0 gives 5 and right from 5 gives 0.
        if (keys->isKeyRepeat(KeyState::kLeft)) next = (count - 1 + shown) % count;
        // Starts from next, not shown, so left and right together cancel out and nothing is
        // stored.
        if (keys->isKeyRepeat(KeyState::kRight)) next = (next + 1) % count;
        if (next != shown) form.setValue(keyOf(row), storedValue(form, row, next));
    }
    // Changes are already live through setValue; this is the one place here that saves them, and
    // it does so before the form closes.
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) {
        app->saveSystem();
        return form.close();
    }
    return 1;
}
