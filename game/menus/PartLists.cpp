// The lists of parts by type tab and the improvement lists: the parts
// choice of a fitting slot (32) and of the carried-over parts (79), the
// parts improvement list (35) and the car body improvement list (37). A
// tabbed list keeps its tabs in rows (tab 0 every entry, then one tab per
// part type), the type of each tab in values, and per tab its cursor
// (tabCursors) and first visible row (tabScrollTops); scrollTop is the
// current tab's.
#include <algorithm>
#include <functional>

#include "engine/app/Canvas.h"
#include "game/data/AppData.h"
#include "game/menus/PartScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModePartPage = 36;
constexpr int kModeBodyPage = 38;
constexpr int kChoiceRows = 5;
constexpr int kImprovementRows = 6;
constexpr int kBackedOut = -99;
constexpr int kStarted = -1;

// An exchange sort that never swaps equal keys: ties keep their order.
void sortBy(std::vector<int>& list, size_t from, const std::function<int(int)>& key) {
    std::stable_sort(list.begin() + static_cast<long>(std::min(from, list.size())), list.end(),
                     [&](int a, int b) { return key(a) < key(b); });
}

// The tabs of the sorted list (a first -1 is a row of its own on tab 0).
void buildTypeTabs(SubForm& form, const std::vector<int>& sorted) {
    AppData* app = form.appData;
    form.rows = {sorted};
    form.values = {-1};
    for (int t = 0; t < app->partsTypes.length; ++t) {
        std::vector<int> tab;
        for (int p : sorted)
            if (p != -1 && app->parts.get(p)->typeId == t) tab.push_back(p);
        if (tab.empty()) continue;
        form.rows.push_back(tab);
        form.values.push_back(t);
    }
    form.tabCursors.assign(form.rows.size(), 0);
    form.tabScrollTops.assign(form.rows.size(), 0);
}

std::vector<int>& tabList(SubForm& form) {
    return form.rows.at(static_cast<size_t>(form.tab));
}

// Up and down over the current tab, then left and right across the tabs,
// each tab keeping its scroll.
void stepTabs(SubForm& form, int visibleRows) {
    int& cursor = form.tabCursors.at(static_cast<size_t>(form.tab));
    cursor = form.moveCursor(static_cast<int>(tabList(form).size()), visibleRows, cursor);
    const int next = form.pageAcross(form.tab, static_cast<int>(form.rows.size()));
    if (next == form.tab) return;
    form.tabScrollTops.at(static_cast<size_t>(form.tab)) = form.scrollTop;
    form.tab = next;
    form.scrollTop = form.tabScrollTops.at(static_cast<size_t>(form.tab));
}

// The entry under the current tab's cursor; false on an empty tab.
bool entryUnderCursor(SubForm& form, int& entry) {
    const std::vector<int>& list = tabList(form);
    const int cursor = form.tabCursors.at(static_cast<size_t>(form.tab));
    if (cursor < 0 || cursor >= static_cast<int>(list.size())) return false;
    entry = list[static_cast<size_t>(cursor)];
    return true;
}

SubForm* pageFor(SubForm& form, int mode, const std::vector<int>& list, int shown) {
    auto* page = new SubForm(mode);
    page->values = list;
    page->tab = shown;
    page->subIndex = form.subIndex;
    return page;
}

} // namespace

void PartScreens::setUpPartsChoice(SubForm& form) {
    AppData* app = form.appData;
    std::vector<int> sorted = form.values;
    sortBy(sorted, !sorted.empty() && sorted[0] == -1 ? 1 : 0, [app](int p) {
        PartsData* part = app->parts.get(p);
        return 100 * part->typeId - part->rank;
    });
    buildTypeTabs(form, sorted);
    const auto found = std::find(sorted.begin(), sorted.end(), form.targetIndex);
    if (found != sorted.end()) form.cursor = static_cast<int>(found - sorted.begin());
    form.tabCursors.at(0) = form.cursor;
    form.adjustScroll(static_cast<int>(sorted.size()), kChoiceRows, form.cursor);
    form.tabScrollTops.at(0) = form.scrollTop;
}

int PartScreens::updatePartsChoice(SubForm& form) {
    stepTabs(form, kChoiceRows);
    int entry = 0;
    if (form.canvas->isKeyPressed(KeyState::kSelect)) {
        if (!entryUnderCursor(form, entry)) return 1;
        return form.close(entry);
    }
    if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close(kBackedOut);
    return 1;
}

void PartScreens::setUpPartsImprovement(SubForm& form) {
    AppData* app = form.appData;
    std::vector<int> owned;
    for (int p = 0; p < app->parts.length; ++p)
        if (app->parts.get(p) != nullptr && app->parts.get(p)->state == PartsData::STATE_OWNED)
            owned.push_back(p);
    sortBy(owned, 0, [app](int p) {
        PartsData* part = app->parts.get(p);
        return part->typeId * 1000 - part->rank;
    });
    buildTypeTabs(form, owned);
}

void PartScreens::setUpBodyImprovement(SubForm& form) {
    AppData* app = form.appData;
    form.values.clear();
    for (int b = 0; b < app->carBodies.length; ++b)
        if (app->carBodies.get(b) != nullptr && app->carBodies.get(b)->state == 1) form.values.push_back(b);
    sortBy(form.values, 0, [app](int b) { return -app->carBodies.get(b)->rank; });
}

int PartScreens::updatePartsImprovement(SubForm& form) {
    if (form.childForm != nullptr) {
        const int shown = form.takeChildResult();
        if (shown == kStarted) return form.close(0);
        const std::vector<int>& list = tabList(form);
        const auto found = std::find(list.begin(), list.end(), shown);
        if (found != list.end()) {
            const int row = static_cast<int>(found - list.begin());
            form.tabCursors.at(static_cast<size_t>(form.tab)) = row;
            form.adjustScroll(static_cast<int>(list.size()), kImprovementRows, row);
            return 1;
        }
    }
    stepTabs(form, kImprovementRows);
    if (form.canvas->isKeyPressed(KeyState::kSelect)) {
        if (tabList(form).empty()) return 1;
        return form.openChild(
            pageFor(form, kModePartPage, tabList(form), form.tabCursors.at(static_cast<size_t>(form.tab))));
    }
    if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close(kBackedOut);
    return 1;
}

int PartScreens::updateBodyImprovement(SubForm& form) {
    const int n = static_cast<int>(form.values.size());
    if (form.childForm != nullptr) {
        if (form.takeChildResult() == kStarted) return form.close(0);
        form.adjustScroll(n, kImprovementRows);
        return 1;
    }
    form.moveListCursor(n, kImprovementRows);
    if (form.canvas->isKeyPressed(KeyState::kSelect)) {
        if (n == 0) return 1;
        return form.openChild(pageFor(form, kModeBodyPage, form.values, form.cursor));
    }
    if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close(kBackedOut);
    return 1;
}
