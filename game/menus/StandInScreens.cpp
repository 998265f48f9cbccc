#include "game/menus/StandInScreens.h"

#include "engine/app/Canvas.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/GameInt.h"
#include "game/data/Group.h"
#include "game/data/Human.h"
#include "game/data/RaceScreen.h"
#include "game/data/RoomScreen.h"
#include "game/menus/SubForm.h"
#include "game/screens/AppFormManager.h"

namespace {

constexpr int kRowHeight = 20;
constexpr int kRowButton = 3;

} // namespace

int StandInScreens::updates = 0;
std::vector<StandInScreens::Reached> StandInScreens::reached;

int StandInScreens::update(SubForm& form) {
    ++updates;
    // Every mode closes in this, its first, update.
    reached.push_back({form.mode, form.targetIndex, form.targetIndex2, form.subIndex, form.values});
    if (form.childForm != nullptr) form.takeChildResult();
    return form.close(-1);
}

void StandInScreens::paint(SubForm& form, Graphics* g) {
    if (g == nullptr) return;
    std::vector<String> lines = {String("SubForm " + std::to_string(form.mode))};
    if (!form.title.text.empty()) lines.push_back(form.title);
    if (!form.text.text.empty()) lines.push_back(form.text);
    const bool menu = form.isModeFlagSet();
    const int x = menu ? 0 : 20;
    const int rows = static_cast<int>(lines.size() + form.menuItems.size());
    const int y = menu ? 0 : 120 - (rows * kRowHeight + 8) / 2;
    g->setColor(235, 235, 255);
    g->fillRect(static_cast<float>(x), static_cast<float>(y), 200, static_cast<float>(rows * kRowHeight + 8));
    g->setColor(28, 28, 28);
    g->drawRect(static_cast<float>(x), static_cast<float>(y), 200, static_cast<float>(rows * kRowHeight + 8));
    int row = 0;
    for (const String& line : lines)
        g->drawString(line, static_cast<float>(x + 8), static_cast<float>(y + 4 + kRowHeight * row++));
    for (int i = 0; i < static_cast<int>(form.menuItems.size()); ++i, ++row) {
        const int top = y + 4 + kRowHeight * row;
        if (i == form.cursor) {
            g->setColor(130, 216, 216);
            g->fillRect(static_cast<float>(x + 4), static_cast<float>(top), 192, kRowHeight - 2);
            g->setColor(28, 28, 28);
        }
        const int label = form.menuItems[static_cast<size_t>(i)].at(0);
        g->drawString(*SubForm::menuLabels.slots.at(static_cast<size_t>(label)), static_cast<float>(x + 16),
                      static_cast<float>(top));
        GameView::addButton(g, kRowButton, x + 4, top, 192, kRowHeight - 2,
                            MyFormBase::makeKey(SubForm::KEY_CURSOR, i));
    }
}
