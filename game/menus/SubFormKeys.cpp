/*
 * Handles the keys, the cursor and the soft-key captions of a SubForm. getValue() and setValue()
 * reach the form's fields by key and leave unknown keys to MyFormBase. stepMenu(), moveCursor()
 * and pageAcross() turn key presses into wrapped positions in a menu, a list or a row of pages.
 * updateSoftLabels() derives the captions from the mode and the current fields, so it runs after
 * the mode's own update.
 */
#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/data/Character.h"
#include "game/data/Human.h"
#include "game/menus/SubForm.h"
#include "game/screens/AppFormManager.h"

namespace {

constexpr int kModeRoomMenu = 2;
constexpr int kModeLineUp = 20;
constexpr int kModePartsChoice = 32;
constexpr int kModePartsList = 35;
constexpr int kModeTraining = 41;
constexpr int kModeGarage = 54;
constexpr int kModeStaffList = 57;
constexpr int kModeHiringList = 60;
constexpr int kModeCarSetting = 65;
constexpr int kModeFitting = 67;
constexpr int kModeListPicker = 79;
// A heading row of the staff and hiring lists is -10 or below.
constexpr int kHeadingRow = -10;
constexpr int kStaffRowsShown = 7;
constexpr int kMenuOpenSteps = 3;
constexpr int kCarSettingDone = 4;

// The element at index, or null outside the list.
template <class T> T* at(std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

} // namespace

int SubForm::getValue(int key) {
    // The upper 16 bits alone select the field, but the base class gets the whole key.
    switch (key & 0xffff0000) {
    case KEY_CURSOR:
        return cursor;
    case KEY_SCROLL_TOP:
        return scrollTop;
    case KEY_VALUE_0:
        return values.empty() ? 0 : values[0];
    case KEY_VALUE_1:
        return values.size() < 2 ? 0 : values[1];
    case KEY_OPTION:
        return option;
    case KEY_TAB_CURSOR: {
        int* v = at(tabCursors, tab);
        return v != nullptr ? *v : 0;
    }
    default:
        return MyFormBase::getValue(key);
    }
}

void SubForm::setValue(int key, int value) {
    // Indexes that a touch hands over outside the lists change nothing.
    switch (key & 0xffff0000) {
    case KEY_CURSOR:
        cursor = value;
        // A first value of -10 or below means that row 0 is a heading, which cannot be chosen.
        if ((mode == kModeStaffList || mode == kModeHiringList) && values.size() >= 2 &&
            values[0] <= kHeadingRow && value == 0) {
            // A touch on the heading takes the first person, the heading
            // kept in view.
            cursor = 1;
            adjustScroll(static_cast<int>(values.size()), kStaffRowsShown);
            if (scrollTop == 1 && cursor == 1) scrollTop = 0;
        }
        return;
    case KEY_SCROLL_TOP:
        scrollTop = value;
        return;
    case KEY_VALUE_0:
        if (values.empty()) return;
        // The line-up packs two values into one: 0x0305 stores 3 in values[0] and 5 in values[1].
        if (mode == kModeLineUp) {
            values[0] = (value >> 8) & 0xff;
            if (values.size() > 1) values[1] = value & 0xff;
        } else {
            values[0] = value;
        }
        return;
    case KEY_VALUE_1:
        if (int* v = at(values, 1)) *v = value;
        return;
    case KEY_OPTION:
        option = value;
        return;
    case KEY_VALUE_AT:
        // Bits 8 to 15 hold the index and the low byte the value: 0x0207 sets values[2] to 7. Only
        // 0 to 255 can be written this way.
        if (int* v = at(values, (value >> 8) & 0xff)) *v = value & 0xff;
        return;
    case KEY_TAB_CURSOR: {
        int* v = at(tabCursors, tab);
        if (v == nullptr) return;
        *v = value;
        const int visible = mode == kModePartsList ? 6 : 5;
        // Passing the new row through moveCursor() brings the scroll position along. An empty or
        // absent list sets the row to 0.
        if (mode == kModePartsChoice || mode == kModeListPicker || mode == kModePartsList) {
            std::vector<int>* list = at(rows, tab);
            *v = moveCursor(list != nullptr ? static_cast<int>(list->size()) : 0, visible, *v);
        }
        return;
    }
    default:
        MyFormBase::setValue(key, value);
    }
}

// Wraps at both ends: with 5 rows, up from 0 gives 4 and down from 4 gives 0. An empty list
// returns 0 before the remainder could divide by zero, and leaves the scroll position alone.
int SubForm::moveCursor(int count, int visibleRows, int cursorRow) {
    if (count < 1) return 0;
    if (canvas->isKeyRepeat(KeyState::kUp)) {
        cursorRow = ((count - 1 + cursorRow) % count + count) % count;
    } else if (canvas->isKeyRepeat(KeyState::kDown)) {
        cursorRow = ((cursorRow + 1) % count + count) % count;
    }
    adjustScroll(count, visibleRows, cursorRow);
    return cursorRow;
}

int SubForm::pageAcross(int index, int count) {
    if (count < 1) return index;
    // The remainder of -1 is -1 in C++, so count is added before the second remainder: page 0 of 5
    // goes to -1, then 4.
    if (canvas->isKeyRepeat(KeyState::kLeft)) return ((index - 1) % count + count) % count;
    if (canvas->isKeyRepeat(KeyState::kRight)) return ((index + 1) % count + count) % count;
    return index;
}

// Returns the chosen item, or null while nothing is chosen, also in the frame that closes the
// menu. The pointer leads into menuItems, so it is good only until that list changes.
std::vector<int>* SubForm::stepMenu(int cancelResult) {
    animStep = std::min(animStep + 1, kMenuOpenSteps);
    if (formManager != nullptr) formManager->repaintAll();
    const int n = static_cast<int>(menuItems.size());
    if (n > 0) {
        // setValue() stores any cursor, so it is brought into range before it serves as an index:
        // -1 of 4 items becomes 3.
        cursor = (cursor % n + n) % n;
        if (canvas->isKeyRepeat(KeyState::kUp)) cursor = (n - 1 + cursor) % n;
        if (canvas->isKeyRepeat(KeyState::kDown)) cursor = (cursor + 1) % n;
    }
    // The room menu and the menus opened directly over it choose with the
    // right arrow and close with the left.
    bool sideways = mode == kModeRoomMenu;
    if (!sideways && formManager != nullptr) {
        const int below = formManager->indexOf(this) - 1;
        if (below >= 0) {
            auto* under = dynamic_cast<SubForm*>(formManager->getForm(below));
            sideways = under != nullptr && under->getId() == FORM_ID && under->mode == kModeRoomMenu;
        }
    }
    if (n > 0 &&
        (canvas->isKeyPressed(KeyState::kSelect) || (sideways && canvas->isKeyPressed(KeyState::kRight)))) {
        // A choice made while the menu still opens jumps to the last opening step.
        animStep = kMenuOpenSteps;
        if (formManager != nullptr) formManager->repaintAll();
        return &menuItems[static_cast<size_t>(cursor)];
    }
    if (appData->isSoftKeyPressed(CAPTION_BACK) || (sideways && canvas->isKeyPressed(KeyState::kLeft))) {
        result = cancelResult;
        close();
    }
    return nullptr;
}

void SubForm::addMenuItem(int label, int enabled) {
    // Element 0 is the label that callers switch on. stepMenu() does not test the second element.
    menuItems.push_back({label, enabled});
}

void SubForm::updateSoftLabels() {
    // Each call starts again from the mode's record, so a special caption goes away by itself once
    // its condition ends.
    const ModeRecord record = recordOf(mode);
    int left = record.left;
    int right = record.right;
    switch (mode) {
    case kModeGarage:
        if (appData != nullptr && tab >= 0 && tab < appData->cars.length && appData->cars.get(tab) != nullptr)
            left = CAPTION_RENAME;
        break;
    case kModeTraining:
        if (state != 0) left = right = CAPTION_NONE;
        break;
    case kModeFitting:
        // Removing is offered only where the row under the cursor holds something; -1 in its first
        // element marks an empty one.
        if (cursor >= 0 && cursor < static_cast<int>(rows.size()) &&
            !rows[static_cast<size_t>(cursor)].empty() && rows[static_cast<size_t>(cursor)][0] != -1)
            left = CAPTION_REMOVE;
        break;
    case kModeCarSetting: {
        if (tab == kCarSettingDone) right = CAPTION_NONE;
        const Character* driver = car != nullptr ? car->getCharacter() : nullptr;
        if (driver != nullptr && driver->aura != -1 && (tab < 3 || (tab == 3 && animStep < 10)))
            left = CAPTION_AURA;
        break;
    }
    default:
        break;
    }
    const StringArray& captions = AppData::softKeyCaptions;
    setSoftLabels(*captions.slots.at(static_cast<size_t>(left)),
                  *captions.slots.at(static_cast<size_t>(right)));
}
