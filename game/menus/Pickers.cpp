// The pickers of the new-game window and the list of carried-over records:
// the value picker (78, one value of values at a time), the list picker
// (79, a list of rows per tab, five rows shown) and the record list (80,
// seven rows shown). The pickers close with the value chosen, -99 for
// "解除" (nothing carried over) and -1 when backed out of.
#include <algorithm>

#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/menus/SponsorScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kCleared = -99;
constexpr int kVisibleRows = 5;
constexpr int kRecordRows = 7;

// Back or "解除"; 0 when neither was pressed.
int leave(SubForm& form) {
    if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    if (form.appData->isSoftKeyPressed(SubForm::CAPTION_CLEAR)) return form.close(kCleared);
    return 0;
}

} // namespace

int SponsorScreens::updateValuePicker(SubForm& form) {
    const int n = static_cast<int>(form.values.size());
    // An empty list has nothing to move over or hand back.
    if (n > 0) {
        if (form.canvas->isKeyRepeat(KeyState::kLeft)) {
            form.tab = (form.tab - 1 + n) % n;
        } else if (form.canvas->isKeyRepeat(KeyState::kRight)) {
            form.tab = (form.tab + 1 + n) % n;
        }
        if (form.canvas->isKeyPressed(KeyState::kSelect) && form.tab >= 0 && form.tab < n)
            return form.close(form.values[static_cast<size_t>(form.tab)]);
    }
    const int left = leave(form);
    return left != 0 ? left : 1;
}

int SponsorScreens::updateListPicker(SubForm& form) {
    const int k = static_cast<int>(form.rows.size());
    if (k > 0) {
        form.tab = std::clamp(form.tab, 0, k - 1);
        const size_t t = static_cast<size_t>(form.tab);
        form.tabCursors.resize(static_cast<size_t>(k), 0);
        form.tabScrollTops.resize(static_cast<size_t>(k), 0);
        const int count = static_cast<int>(form.rows[t].size());
        form.tabCursors[t] = form.moveCursor(count, kVisibleRows, form.tabCursors[t]);
        const int before = form.tab;
        if (form.canvas->isKeyRepeat(KeyState::kLeft)) {
            form.tab = (form.tab - 1 + k) % k;
        } else if (form.canvas->isKeyRepeat(KeyState::kRight)) {
            form.tab = (form.tab + 1 + k) % k;
        }
        if (form.tab != before) {
            form.tabScrollTops[static_cast<size_t>(before)] = form.scrollTop;
            form.scrollTop = form.tabScrollTops[static_cast<size_t>(form.tab)];
        }
        const std::vector<int>& list = form.rows[static_cast<size_t>(form.tab)];
        const int cursor = form.tabCursors[static_cast<size_t>(form.tab)];
        // Select in an empty tab has nothing to hand back.
        if (form.canvas->isKeyPressed(KeyState::kSelect) && cursor >= 0 &&
            cursor < static_cast<int>(list.size()))
            return form.close(list[static_cast<size_t>(cursor)]);
    }
    const int left = leave(form);
    return left != 0 ? left : 1;
}

int SponsorScreens::updateRecordList(SubForm& form) {
    const int n = form.objects.size() - (kRecordRows - 1);
    if (n > 0) {
        if (form.canvas->isKeyRepeat(KeyState::kUp)) {
            form.scrollTop = (form.scrollTop - 1 + n) % n;
        } else if (form.canvas->isKeyRepeat(KeyState::kDown)) {
            form.scrollTop = (form.scrollTop + 1) % n;
        }
    }
    if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}
