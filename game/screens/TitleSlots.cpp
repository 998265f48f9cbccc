// The save slots of the title screen: what the settings keep about each
// slot's two rows, resuming and loading, starting a new game, deleting, and
// the new-game preparation of the title's init.

#include <exception>
#include <string>

#include <boost/lexical_cast.hpp>

#include "core/StringUtils.h"
#include "engine/Console.h"
#include "engine/app/Canvas.h"
#include "engine/app/ExceptionText.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/RoomScreen.h"
#include "game/data/SubScreenFactory.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/SubForm.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/NameFit.h"
#include "game/screens/TitleForm.h"

namespace {

// Settings ints and texts of slot s: the save row's date stamp 6 + s, team
// name 2 + s and money 6 + s; the suspend row's 8 + s, 4 + s and 8 + s.
int stampIndex(int row, int slot) {
    // With two slots the save rows use 6 and 7 and the suspend rows 8 and 9, so slot 1's suspend
    // row gives 8 + 1 = 9. A slot index of 2 would make the save row land on 8, slot 0's suspend
    // stamp.
    return (row == TitleForm::ROW_SUSPEND ? 8 : 6) + slot;
}
int nameIndex(int row, int slot) {
    // These index the strings of the settings record, not its ints: 2 and 3 for the save rows, 4
    // and 5 for the suspend rows.
    return (row == TitleForm::ROW_SUSPEND ? 4 : 2) + slot;
}
int moneyIndex(int row, int slot) {
    // The numbers equal those of stampIndex, but they index the strings while the stamps are in
    // the ints, so the two don't collide.
    return (row == TitleForm::ROW_SUSPEND ? 8 : 6) + slot;
}

// This and the next three are indexes into settingsRecord.ints, just past the stamps at 6 to 9.
// prepareNewGame reads them with at(), so the record needs at least 16 ints there.
constexpr int kSettingCarBody = 12;
constexpr int kSettingDriver = 13;
constexpr int kSettingCarColour = 14;
constexpr int kSettingTeamColour = 15;
constexpr int kColours = 10;
constexpr int kFlagDriver = 4;
// This and kBankSlotIcons are sprite banks of the common pack.
constexpr int kBankCursor = 0;
constexpr int kBankSlotIcons = 68;
constexpr int kButtonRow = 3;

template <class T> T* at(Ary<T>& table, int i) {
    // An index outside the table gives null rather than a failed access, so callers test only the
    // pointer.
    return i >= 0 && i < table.length ? table.get(i) : nullptr;
}

void showMessageBox(const char* text) {
    // The factory's result is shown only if it is a FormBase; otherwise no box appears and the
    // caller carries on.
    auto* box = dynamic_cast<FormBase*>(subScreens().createMessageBox(String(text)));
    if (box != nullptr) AppFormManager::getInstance()->showForm(box);
}

} // namespace

int TitleForm::rowStamp(int row) const {
    const std::vector<int>& ints = appData->settingsRecord.ints;
    const size_t i = static_cast<size_t>(stampIndex(row, slot));
    // A record too short to hold the stamp reads as -1, the same as an empty row, so callers need
    // a single test.
    return i < ints.size() ? ints[i] : -1;
}

String TitleForm::rowTeamName(int row) const {
    const std::vector<String>& texts = appData->settingsRecord.strings;
    const size_t i = static_cast<size_t>(nameIndex(row, slot));
    return i < texts.size() ? texts[i] : String();
}

String TitleForm::rowMoneyText(int row) const {
    const std::vector<String>& texts = appData->settingsRecord.strings;
    const size_t i = static_cast<size_t>(moneyIndex(row, slot));
    // The empty text for a missing entry is no number; paintSlotRow then shows the money as 0.
    return i < texts.size() ? texts[i] : String();
}

// Fills unreadable for both slots and both rows, so that paintSlotRow can mark bad data without
// testing the saves on each draw. The flags change only when this runs again.
void TitleForm::checkSavedGames() {
    const std::vector<int>& ints = appData->settingsRecord.ints;
    for (int s = 0; s < 2; ++s) {
        for (int row : {ROW_SUSPEND, ROW_SAVE}) {
            const size_t i = static_cast<size_t>(stampIndex(row, s));
            // An empty row is never flagged: the stamp is tested first, and the readability check
            // runs only for an occupied row.
            const bool occupied = i < ints.size() && ints[i] != -1;
            unreadable[static_cast<size_t>(s)][static_cast<size_t>(row)] =
                occupied && !appData->isSavedGameReadable(s, row == ROW_SUSPEND);
        }
    }
}

void TitleForm::loadSlot() {
    // The selected row may be empty, so the stamp is checked before the labels are cleared or a
    // load is tried.
    if (rowStamp(slotRow) == -1) {
        showMessageBox("セーブデータがありません");
        return;
    }
    try {
        canvas->setSoftLabels(String(""), String(""));
        canvas->applySoftLabels();
        // The load is all or nothing: a failure leaves the running game as
        // it was.
        appData->loadGame(slot, slotRow == ROW_SUSPEND);
        // Reached only when loadGame didn't throw, so the form changes only after a complete load.
        if (auto* room = dynamic_cast<FormBase*>(appData->roomForm)) formManager->changeForm(room);
    } catch (...) {
        // Anything thrown since the labels were cleared ends here, a failed form change included.
        // The log counts slots from 1, while slot counts from 0.
        consoleWrite("the load of slot " + std::to_string(slot + 1) +
                     " failed: " + exceptionText(std::current_exception()));
        showMessageBox("ロードに失敗しました");
    }
}

void TitleForm::tellNoSaves() {
    showMessageBox("ゲームはセーブされません");
}

void TitleForm::startNewGame() {
    // Hands the chosen slot, the caption and the cars of colourCars to a new child form.
    // prepareNewGame fills colourCars, so it has to run first or the form gets no cars.
    auto* screen = new SubForm(MODE_NEW_GAME);
    screen->targetIndex = slot;
    for (int i = 0; i < colourCars.size(); ++i)
        screen->objects.addElement(colourCars.elementAt(i));
    screen->title = caption;
    // openChild lets go of the child held before.
    openChild(screen);
}

void TitleForm::deleteSlotEntry() {
    std::vector<int>& ints = appData->settingsRecord.ints;
    const size_t i = static_cast<size_t>(stampIndex(slotRow, slot));
    if (i >= ints.size()) return;
    // The stamp alone marks a row as occupied. Setting it to -1 empties the row on screen at once,
    // while the team name and money texts stay in the record unread.
    ints[i] = -1;
    bool kept = false;
    try {
        // A false result and an exception both leave kept false and end in the same log line. The
        // row stays empty in memory either way.
        kept = appData->saveSystem();
    } catch (...) {
    }
    if (!kept) consoleWrite("the settings were not saved after deleting a slot entry");
}

CarData* TitleForm::showcaseBody(AppData* data, int body) {
    // Falls back to body 0 both for an index outside the table and for an entry that is null; the
    // result is still null if body 0 is missing too.
    if (CarData* record = at(data->carBodies, body)) return record;
    return at(data->carBodies, 0);
}

void TitleForm::prepareNewGame() {
    AppData* data = appData;
    // The characters have to be rebuilt before the driver search below, which stores an index into
    // that list.
    data->rebuildCharacters();

    // Both lists are emptied first so that a repeated call doesn't pile up cars. titleCar is
    // cleared with them because it refers to the car held in titleCars.
    colourCars.removeAllElements();
    titleCars.removeAllElements();
    titleCar = nullptr;
    for (int colour = 0; colour < kColours; ++colour) {
        auto* car = new Human(1, 1000);
        // The cars are added in colour order, so element i of colourCars has colour i, from 0 to
        // 9.
        car->colour = colour;
        colourCars.addElement(car);
    }
    const std::vector<int>& settings = data->settingsRecord.ints;
    auto* car = new Human(1, settings.at(kSettingCarBody));
    car->colour = settings.at(kSettingCarColour);
    car->driver = settings.at(kSettingDriver);
    // A stored -1 means no driver was chosen: the first character with the driver flag is taken.
    // If nobody has it, the driver stays -1.
    if (car->driver == -1) {
        for (int i = 0; i < data->characters.length; ++i) {
            Character* person = data->characters.get(i);
            if (person != nullptr && person->hasFlag(kFlagDriver)) {
                car->driver = i;
                break;
            }
        }
    }
    titleCar = car;
    titleCars.addElement(car);

    if (TeamData* player = at(data->teams, TeamData::PLAYER))
        player->colour = settings.at(kSettingTeamColour);

    // A single list of eleven, the ten colour cars and the title car, lets one call prepare all
    // the pictures. A failure is only logged, so the resets below still run.
    Vector<Human> figures;
    for (int i = 0; i < colourCars.size(); ++i)
        figures.addElement(colourCars.elementAt(i));
    figures.addElement(titleCar);
    try {
        data->prepareFigureImages(&figures);
    } catch (...) {
        consoleWrite("the title's car pictures: " + exceptionText(std::current_exception()));
    }
    figures.removeAllElements();

    // New-game states written directly: no "new" marker is set.
    for (int i = 0; i < data->carBodies.length; ++i) {
        CarData* body = data->carBodies.get(i);
        if (body == nullptr) continue;
        // Every body starts from its reset values in state 0; only a valid carry row then raises
        // it. Bodies past the end of carryCars keep the reset values.
        body->reset();
        body->state = 0;
        if (static_cast<size_t>(i) >= data->carryCars.size()) continue;
        const std::vector<int>& row = data->carryCars[static_cast<size_t>(i)];
        // Column 9 is read below, so a row needs ten values, and its first must be 1 to count as
        // carried over.
        if (row.size() < 10 || row[0] != 1) continue;
        body->state = 1;
        for (size_t p = 0; p < 4; ++p) {
            // Columns 1 to 4 go to params and 5 to 8 to upgradeLevels. A row 1, 10, 20, 30, 40, 1,
            // 2, 3, 4, 5 gives params 10 to 40, levels 1 to 4 and expLevel 5.
            if (p < body->params.size()) body->params[p] = row[1 + p];
            if (p < body->upgradeLevels.size()) body->upgradeLevels[p] = row[5 + p];
        }
        body->expLevel = row[9];
    }
    for (int i = 0; i < data->parts.length; ++i) {
        PartsData* part = data->parts.get(i);
        if (part == nullptr) continue;
        part->reset();
        part->state = 0;
        if (static_cast<size_t>(i) >= data->carryParts.size()) continue;
        const std::vector<int>& row = data->carryParts[static_cast<size_t>(i)];
        // Parts follow the same scheme as bodies with a shorter row: column 7 is the last one
        // read, so eight values are enough. A carried part gets state 2, where a body gets 1.
        if (row.size() < 8 || row[0] != 1) continue;
        part->state = 2;
        part->expLevel = row[7];
        part->upgradeLevel = row[6];
        // Columns 1 to 5 carry the first upgrade-bonus row, as far as the
        // part has rows and the row has values.
        if (part->upgradeBonus.empty()) continue;
        std::vector<int>& first = part->upgradeBonus.front();
        // The number of bonus rows limits how many columns of the first row are filled. With three
        // rows and a first row of six values, only first[0] to first[2] are replaced, from columns
        // 1 to 3.
        for (size_t j = 0; j < part->upgradeBonus.size() && j < 5 && j < first.size(); ++j)
            first[j] = row[j + 1];
    }
}

String TitleForm::dateText(int stamp) {
    // A stamp packs year, month and week, each counted from 0, as year * 10000 + month * 100 +
    // week. 120304 splits into 12, 3 and 4 and is shown as year 13, month 4, week 5.
    const int year = stamp / 10000;
    const int month = (stamp % 10000) / 100;
    const int week = stamp % 100;
    // Placed by hand: the filled values keep their padding spaces.
    std::string text = localize(String("<0>年<1>月<2>週")).text;
    text = replaceAll(String(text), String("<0>"), String(padLeft(String(std::to_string(year + 1)), 2)));
    text = replaceAll(String(text), String("<1>"), String(padLeft(String(std::to_string(month + 1)), 2)));
    text = replaceAll(String(text), String("<2>"), String(std::to_string(week + 1)));
    return String(text);
}

void TitleForm::paintSlotRow(Graphics* g, int row) {
    // Rows are 47 units apart: row 0 starts at 90 and row 1 at 137.
    const int y = 90 + 47 * row;
    const int stamp = rowStamp(row);
    const bool selected = slotRow == row;
    // The highlight follows the selection alone, but the cursor also needs this form to be the
    // current one, so it vanishes while another form is in front.
    const bool cursorShown = selected && appData->isCurrentForm(this);
    const int iconFrame = row == ROW_SUSPEND ? 1 : 0;
    auto drawCursor = [&](int x, int cy) {
        if (!cursorShown || appData->comPack == nullptr) return;
        if (Seb* cursor = spriteBank(appData->comPack, kBankCursor))
            cursor->draw(g, static_cast<float>(x), static_cast<float>(cy), &appData->comPack->images);
    };

    appData->drawWindowFrame(g, 29, y - 6, 210, y + 35);
    g->setColor(30, 30, 30);
    // An empty suspend row has nothing to resume. It returns before any button is added, unlike
    // the empty save row below, which stays selectable.
    if (stamp == -1 && row == ROW_SUSPEND) {
        drawSpriteFrame(g, appData->comPack, kBankSlotIcons, iconFrame, 39, y + 9);
        g->setColor(30, 30, 30);
        g->drawString(String("中断データなし"), 126, static_cast<float>(y + 9), 2);
        g->setRenderMode(1, 128);
        g->setColor(0, 0, 0);
        // The cover matches the window frame drawn above: 210 - 29 = 181 wide and 35 + 6 = 41
        // high. The render mode is reset before the cursor is drawn so that it doesn't apply
        // there.
        g->fillRect(29, static_cast<float>(y - 6), 181, 41);
        g->resetRenderMode();
        drawCursor(177, y + 15);
        return;
    }
    if (stamp == -1) {
        if (selected) {
            g->setColor(200, 200, 255);
            g->fillRect(85, static_cast<float>(y + 8), 82, 14);
        }
        GameView::addButton(g, kButtonRow, 0, y - 11, 240, 51, KEY_SLOT_ROW + row);
        drawSpriteFrame(g, appData->comPack, kBankSlotIcons, iconFrame, 39, y + 9);
        g->setColor(30, 30, 30);
        g->drawString(String("空きスロット"), 126, static_cast<float>(y + 9), 2);
        drawCursor(177, y + 15);
        return;
    }

    Font* font = g->getFont();
    const String name = rowTeamName(row);
    const int size = font != nullptr ? font->getSize() : 0;
    const NameFit fit = NameFit::of(font, name);
    const int shift = fit.shift;
    const int reduced = fit.size;
    // The fitted size has to be set before the name is measured, or the bar would be sized for the
    // larger text.
    if (font != nullptr && reduced != size) font->setSize(reduced);
    const int barWidth = (font != nullptr ? font->stringWidth(name) : 0) + 4;
    if (selected) {
        g->setColor(200, 200, 255);
        // The bar is at least 94 wide, from 79, which centres it on 126. A longer name widens it
        // evenly: a width of 110 starts at 126 - 55 = 71.
        if (barWidth > 94) {
            g->fillRect(static_cast<float>(126 - barWidth / 2), static_cast<float>(y),
                        static_cast<float>(barWidth), 14);
        } else {
            g->fillRect(79, static_cast<float>(y), 94, 14);
        }
    }
    GameView::addButton(g, kButtonRow, 0, y - 11, 240, 51, KEY_SLOT_ROW + row);
    drawSpriteFrame(g, appData->comPack, kBankSlotIcons, iconFrame, 39, y);
    g->setColor(30, 30, 30);
    g->drawString(name, 126, static_cast<float>(y + 1 + shift), 2);
    // The caller's size comes back before the date, money or warning is drawn, so only the name is
    // reduced.
    if (font != nullptr && reduced != size) font->setSize(size);

    if (unreadable[static_cast<size_t>(slot)][static_cast<size_t>(row)]) {
        // Listed, but a load would be refused.
        g->setColor(200, 0, 0);
        g->drawString(String("ロードできないデータです"), 126, static_cast<float>(y + 18), 2);
        // The cursor moves right by half of the bar's extra width: a bar of 110 puts it at 181 + 8
        // = 189.
        drawCursor(barWidth > 94 ? 181 + (barWidth - 94) / 2 : 181, y + 6);
        return;
    }
    g->drawString(dateText(stamp), 34, static_cast<float>(y + 18));
    long long money = 0;
    try {
        // An empty text, stray characters or a number too large for long long all throw
        // bad_lexical_cast and are shown as 0.
        money = boost::lexical_cast<long long>(rowMoneyText(row).text);
    } catch (const boost::bad_lexical_cast&) {
        money = 0;
    }
    g->drawString(formatMoney(String("万円"), money), 201, static_cast<float>(y + 18), 4);
    drawCursor(barWidth > 94 ? 181 + (barWidth - 94) / 2 : 181, y + 6);
}
