// The new-game window (18), "ニューゲーム": the team's name (text entry of up
// to seven characters), its colour, and after a finished game the car body
// and the part to carry over (pickers 78 and 79); the start row starts the
// game with the carry-over records applied and hands over to the room.
#include <algorithm>
#include <string>

#include "engine/app/Canvas.h"
#include "engine/app/IApplication.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "engine/touch/TouchOption.h"
#include "game/data/AppData.h"
#include "game/data/Human.h"
#include "game/data/RoomScreen.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/DialogScreens.h"
#include "game/menus/SponsorScreens.h"
#include "game/menus/SubForm.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/TitleForm.h"

namespace {

// The mode tells takePicker which of the two choices a closing picker has answered.
constexpr int kModeBodyPicker = 78;
constexpr int kModePartPicker = 79;
// The picker result that empties the choice. It differs from other negative results, which leave
// the choice as it was.
constexpr int kCleared = -99;
constexpr int kCarFigureBase = 1000;
constexpr int kColours = 10;
constexpr int kNameLength = AppData::TEAM_NAME_LENGTH;
constexpr int kEventCarriedOver = 213;
constexpr int kSponsorLevels = 2;
constexpr int kLevelCap = 15;
constexpr int kDriverOrMechanic = 4 | 8;
constexpr int kAttributes = 6;
constexpr int kCurrency = 17;
constexpr int kSpeedUnit = 20;
constexpr int kCursorBank = 0;
constexpr int kArrowBank = 5;
constexpr int kColourSampleBank = 2;
constexpr int kArrowButton = 18;
// The key codes the colour arrows tap.
constexpr int kLeftKeyCode = 16;
constexpr int kRightKeyCode = 18;
constexpr int kRowButton = 3;
constexpr int kHighlight = 0x82d8d8;
constexpr int kRiderFlag = 2;

// Both conditions matter: state 1 marks the window as one with carry-over, and values must have
// its two slots, body at 0 and part at 1, before rows 2 and 3 exist.
bool carryOver(const SubForm& form) {
    return form.state == 1 && form.values.size() >= 2;
}

// Rows are 0 name, 1 colour, then 2 body and 3 part with carry-over, and the start row last. Row 2
// is therefore the start row without carry-over and the body row with it.
int startRow(const SubForm& form) {
    return carryOver(form) ? 4 : 2;
}

// -1 stands for nothing chosen, and is also the answer when values is too short to have the slot.
int choice(const SubForm& form, int which) {
    return form.values.size() > static_cast<size_t>(which) ? form.values[static_cast<size_t>(which)] : -1;
}

// A value that is not in the list gives 0, so a picker opened with nothing chosen starts on its
// first entry. In {2, 5, 9}, 5 gives 1 and -1 gives 0.
int positionOf(const std::vector<int>& list, int value) {
    const auto at = std::find(list.begin(), list.end(), value);
    return at == list.end() ? 0 : static_cast<int>(at - list.begin());
}

// Null for an index out of range and for an object that is not a Human, so callers test the result
// and need not check the index.
Human* figureAt(SubForm& form, int index) {
    return index >= 0 && index < form.objects.size() ? dynamic_cast<Human*>(form.objects.elementAt(index))
                                                     : nullptr;
}

// Ten figures of the chosen body, one per colour, in place of the title's
// colour figures; the scene's own car stays, and its pictures are kept with
// theirs.
void showBody(SubForm& form, int body) {
    form.objects.removeAllElements();
    auto* title = dynamic_cast<TitleForm*>(form.appData->titleForm);
    if (title != nullptr) title->colourCars.removeAllElements();
    for (int colour = 0; colour < kColours; ++colour) {
        // The figure's id is the body index plus 1000, so body 6 becomes 1006. The figures are
        // added in colour order, which keeps subIndex on the same colour when the body changes.
        auto* car = new Human(1, body + kCarFigureBase);
        car->colour = colour;
        form.objects.addElement(car);
        if (title != nullptr) title->colourCars.addElement(car);
    }
    DialogScreens::prepareFigures(form.objects, title != nullptr ? title->titleCar : nullptr);
}

void takePicker(SubForm& form) {
    auto* picker = dynamic_cast<SubForm*>(form.childForm);
    // The mode is read while childForm still points at the picker, before takeChildResult takes
    // the result and ends the exchange. A child of another type gives -1 and changes neither
    // choice.
    const int mode = picker != nullptr ? picker->mode : -1;
    const int r = form.takeChildResult();
    // The result has been taken by now even if there are no slots to store it in.
    if (form.values.size() < 2) return;
    if (mode == kModeBodyPicker) {
        if (r == kCleared) {
            form.values[0] = -1;
        } else if (r >= 0) {
            form.values[0] = r;
            // The colour row has to show the newly chosen body, so its figures are built again.
            // Clearing the choice leaves the current figures in place.
            showBody(form, r);
        }
    } else if (mode == kModePartPicker) {
        if (r == kCleared) {
            form.values[1] = -1;
        } else if (r >= 0) {
            form.values[1] = r;
        }
    }
}

int openBodyPicker(SubForm& form) {
    AppData* app = form.appData;
    std::vector<int> bodies;
    // The picker's values are indexes into carBodies, not positions among the bodies offered,
    // because values[0] is later used directly as an index into carBodies and carryCars.
    for (int i = 0; i < app->carBodies.length; ++i)
        if (app->carBodies.get(i) != nullptr && app->carBodies.get(i)->state == 1) bodies.push_back(i);
    if (bodies.empty()) return form.openForm(SubForm::createMessageBox(String("引き継げる車種がありません")));
    auto* picker = new SubForm(kModeBodyPicker);
    picker->values = bodies;
    Human* figure = figureAt(form, form.subIndex);
    // Here targetIndex carries the colour to show the bodies in, taken from the figure on display,
    // while tab holds the position of the current body in the list.
    picker->targetIndex = figure != nullptr ? figure->colour : 0;
    picker->tab = positionOf(bodies, choice(form, 0));
    return form.openChild(picker);
}

int openPartPicker(SubForm& form) {
    AppData* app = form.appData;
    std::vector<int> parts;
    for (int i = 0; i < app->parts.length; ++i)
        if (app->parts.get(i) != nullptr && app->parts.get(i)->state == PartsData::STATE_OWNED)
            parts.push_back(i);
    if (parts.empty()) return form.openForm(SubForm::createMessageBox(String("引き継げるﾊﾟｰﾂがありません")));
    auto* picker = new SubForm(kModePartPicker);
    picker->values = parts;
    // In this picker targetIndex is the part chosen so far, or -1, and the position in the list
    // goes into cursor instead of tab.
    picker->targetIndex = choice(form, 1);
    picker->cursor = positionOf(parts, choice(form, 1));
    return form.openChild(picker);
}

// The records of the finished games: sponsor levels, people's gains, the
// chosen body and part.
void applyCarryOver(SubForm& form) {
    AppData* app = form.appData;
    const std::vector<char>& levels = app->settingsRecord.byteArrays.at(kSponsorLevels);
    // Stops at the shorter of the two lists, so a record kept for fewer sponsors leaves the others
    // at their new-game level.
    for (int i = 0; i < app->sponsors.length && static_cast<size_t>(i) < levels.size(); ++i) {
        SponsorData* s = app->sponsors.get(i);
        if (s == nullptr) continue;
        // Plain char may be signed or unsigned depending on the platform; the cast makes a
        // negative level read the same on all of them.
        s->level = static_cast<signed char>(levels[static_cast<size_t>(i)]);
        // The ceiling lies three above the carried level but not beyond 15: level 5 gives 8, level
        // 13 gives 15.
        s->maxLevel = std::min(s->level + 3, kLevelCap);
    }
    for (int j = 0; j < app->characters.length && static_cast<size_t>(j) < app->carryPeople.size(); ++j) {
        Character* person = app->characters.get(j);
        const std::vector<int>& record = app->carryPeople[static_cast<size_t>(j)];
        // Either of the two flag bits is enough. The record must hold at least seven values, a
        // leading 1 and then six gains; anything else leaves the person unchanged.
        if (person == nullptr || (person->flags & kDriverOrMechanic) == 0 || record.size() <= kAttributes ||
            record[0] != 1)
            continue;
        for (int k = 0; k < kAttributes; ++k) {
            // Skills are stored in pairs, and one gain is added to both halves: for k = 2,
            // record[3] goes onto skills 4 and 5. A person with fewer skills simply misses the
            // later pairs.
            const size_t slot = static_cast<size_t>(2 * k);
            if (slot + 1 >= person->skills.size()) continue;
            person->skills[slot] += record[static_cast<size_t>(k + 1)];
            person->skills[slot + 1] += record[static_cast<size_t>(k + 1)];
        }
        // The names are compared as written in the data, so they must not be translated or
        // reworded without changing the data as well.
        const bool returning = person->name.startsWith("モフタ") || // untranslated: a name compared
                               person->name.startsWith("トモレ");   // untranslated: a name compared
        if (returning) person->setState(1);
    }
    const int body = choice(form, 0);
    if (body >= 0 && body < app->carBodies.length && static_cast<size_t>(body) < app->carryCars.size()) {
        CarData* car = app->carBodies.get(body);
        const std::vector<int>& record = app->carryCars[static_cast<size_t>(body)];
        // Ten values are needed: 1 to 4 are the parameters, 5 to 8 the upgrade levels and 9 the
        // experience level. Slot 0 is not read here. The carried values replace those of the new
        // game, whereas people's gains are added.
        if (car != nullptr && record.size() >= 10) {
            car->setState(1);
            for (size_t d = 0; d < 4; ++d) {
                car->params.at(d) = record[d + 1];
                car->upgradeLevels.at(d) = record[d + 5];
            }
            car->expLevel = record[9];
        }
    }
    const int partIndex = choice(form, 1);
    if (partIndex >= 0 && partIndex < app->parts.length &&
        static_cast<size_t>(partIndex) < app->carryParts.size()) {
        PartsData* part = app->parts.get(partIndex);
        const std::vector<int>& record = app->carryParts[static_cast<size_t>(partIndex)];
        // Slots 1 to 5 hold the bonuses, 6 the upgrade level and 7 the experience level, so a
        // shorter record is passed over whole.
        if (part != nullptr && record.size() >= 8) {
            part->setState(PartsData::STATE_OWNED);
            part->expLevel = record[7];
            part->upgradeLevel = record[6];
            // The bonuses go into the first row of upgradeBonus, so that row must exist before
            // front() is called.
            if (part->upgradeBonus.empty()) part->upgradeBonus.emplace_back();
            std::vector<int>& bonus = part->upgradeBonus.front();
            // At most five bonuses are copied, and fewer if the part has fewer parameter rows. The
            // bound u + 1 < 6 keeps the loop off slot 6, which is the upgrade level.
            for (size_t u = 0; u < part->paramRows.size() && u + 1 < 6; ++u) {
                if (bonus.size() <= u) bonus.resize(u + 1, 0);
                bonus[u] = record[u + 1];
            }
        }
    }
    // Marked even when neither a body nor a part was chosen, since the levels and gains above are
    // carried over regardless.
    app->markEventRun(kEventCarriedOver);
}

// The order counts: the characters are rebuilt and the new game set up first, then the carry-over
// changes those same records. Applied earlier, the gains could be overwritten by the set-up.
int startGame(SubForm& form) {
    AppData* app = form.appData;
    app->rebuildCharacters();
    Human* figure = figureAt(form, form.subIndex);
    // The colour comes from the figure on display, not from subIndex itself; without a figure the
    // team gets colour 0.
    app->newGame(form.targetIndex, form.title, figure != nullptr ? figure->colour : 0);
    if (form.state == 1) applyCarryOver(form);
    // Both units follow the language, 0 for Japanese and 1 for any other, and are set before the
    // system data is saved.
    const int unit = MyFormBase::isJapanese() ? 0 : 1;
    app->settingsRecord.ints.at(kCurrency) = unit;
    app->settingsRecord.ints.at(kSpeedUnit) = unit;
    app->saveSystem();
    if (auto* room = dynamic_cast<FormBase*>(app->roomForm)) return form.formManager->changeForm(room);
    return 1;
}

int select(SubForm& form) {
    if (form.cursor == 0) {
        // The soft key labels are blanked and applied before the text entry is requested;
        // updateSoftLabels then puts the window's own labels back.
        form.setSoftLabels(String(""), String(""));
        form.canvas->applySoftLabels();
        form.app->requestTextInput(MyFormBase::localize(String("チームの名前")), form.title, kNameLength,
                                   &form.title);
        form.updateSoftLabels();
        return 1;
    }
    // The start row is tested before the pickers because its number depends on carryOver. Pressing
    // select on the colour row falls through to the end and does nothing; the colour changes with
    // left and right.
    if (form.cursor == startRow(form)) return startGame(form);
    if (carryOver(form) && form.cursor == 2) return openBodyPicker(form);
    if (carryOver(form) && form.cursor == 3) return openPartPicker(form);
    return 1;
}

// The font size for a name of that width, and the cursor's shift.
std::pair<int, int> nameFit(int width, int size) {
    // The widest range has to be tested first, since each test only checks a lower bound. A name
    // 95 pixels wide gets size 10 and shift 3; one of 80 or less keeps the size passed in.
    if (width >= 151) return {7, 2};
    if (width >= 101) return {9, 2};
    if (width >= 91) return {10, 3};
    if (width >= 81) return {11, 6};
    return {size, 8};
}

void setFontSize(Graphics* g, int size) {
    if (Font* font = g->getFont()) font->setSize(size);
}

void paintColourRow(SubForm& form, Graphics* g, int L, int R, int y0) {
    AppData* app = form.appData;
    const bool ja = MyFormBase::isJapanese();
    const int y1 = y0 + 50;
    const int tick = form.frameCount;
    CardDrawing::drawAt(g, app->titlePack, kColourSampleBank, (tick / 6) % 2, L + 20, y1);
    MyFormBase::setEnglishFontSize(g, 10);
    // subIndex counts the figures in form.objects, which need not be as many as the colour names,
    // so it is clamped before it indexes the names.
    const int colour = std::clamp(form.subIndex, 0, AppData::teamColourNames.length - 1);
    const String& name = *AppData::teamColourNames.slots.at(static_cast<size_t>(colour));
    if (ja) {
        CardDrawing::text(g, String("ﾁｰﾑｶﾗｰ"), L + 45, y0 + 22, CardDrawing::kCaption);
        CardDrawing::text(g, name, L + 63, y1 - 12, CardDrawing::kValue, CardDrawing::kCentre);
    } else {
        CardDrawing::text(g, String("ﾁｰﾑｶﾗｰ"), L + 37, y0 + 22, CardDrawing::kCaption);
        CardDrawing::text(g, name, L + 37, y1 - 12, CardDrawing::kValue);
    }
    MyFormBase::restoreFontSize(g);

    const int x0 = R - 50 + (ja ? 0 : 8);
    // The 160 pixel wide button is centred on x0 and carries row 1, the row on which left and
    // right change the colour.
    GameView::addButton(g, kRowButton, x0 - 80, y1 - 30, 160, 33,
                        MyFormBase::makeKey(SubForm::KEY_CURSOR, 1));
    if (form.cursor == 1) {
        g->setColor(kHighlight);
        g->fillRect(static_cast<float>(x0 - 20), static_cast<float>(y1 - 30), 40, 33);
    }
    Seb* arrows = spriteBank(app->comPack, kArrowBank);
    // Moves through 0, 1, 2 and 3, five frames each, and starts over. The left arrow subtracts it
    // and the right one adds it, so the two swing apart together.
    const int swing = (tick % 20) / 5;
    // The margins of the two arrows mirror each other: 60 pixels on the outer side make them easy
    // to hit, 5 on the inner side keep them away from the car between them.
    GameView::addSebButton(g, kArrowButton, x0 - 26 - swing, y1 - 15, arrows, 3, kLeftKeyCode,
                           TouchOption::create(1)->setHitMargin(60, 5, 10, 15));
    GameView::addSebButton(g, kArrowButton, swing + 23 + x0, y1 - 15, arrows, 1, kRightKeyCode,
                           TouchOption::create(1)->setHitMargin(5, 60, 10, 15));
    if (Human* figure = figureAt(form, form.subIndex)) {
        if (CarData* body = figure->getCarData()) {
            // The layers are painted from back to front on the same spot, so their order decides
            // what covers what. The character comes last, and only for bodies with flag 2.
            app->drawFigureLayer(g, x0, y1 - 5, 1, 4, figure->id, 0, 0, figure->colour, body->image);
            app->drawFigureLayer(g, x0, y1 - 5, 0, 4, figure->id, 0, figure->colour);
            if (body->hasFlag(kRiderFlag)) app->drawCharacter(g, x0, y1 - 5, 3, 4, figure->id);
        }
    }
    if (form.cursor == 1) CardDrawing::drawCurrent(g, app->comPack, kCursorBank, R - 7, y1 - 20);
}

void paintChoice(SubForm& form, Graphics* g, const char* label, const String& value, int row, int L, int R,
                 int y) {
    CardDrawing::text(g, String(label), L + 10, y, CardDrawing::kCaption);
    // The key has to be set before the button is drawn, as it applies to the next button only. The
    // row passed in must be the number that select tests for.
    AppData::setNextButtonKey(row);
    g->setColor(CardDrawing::kValue);
    form.drawTextButton(g, value, R - 10, y, CardDrawing::kRight, form.cursor == row, 1, form.cursor == row);
}

} // namespace

int SponsorScreens::updateNewGame(SubForm& form) {
    // A closed picker is dealt with first, so that the keys of the same frame already work on the
    // new choice and its figures.
    if (form.childForm != nullptr) takePicker(form);
    form.animStep = (form.animStep + 1) % 20;
    const int rows = carryOver(form) ? 5 : 3;
    if (form.canvas->isKeyRepeat(KeyState::kUp)) {
        // Adding rows before the remainder keeps the result from going negative: up from row 0 of
        // five gives 4.
        form.cursor = (form.cursor - 1 + rows) % rows;
    } else if (form.canvas->isKeyRepeat(KeyState::kDown)) {
        form.cursor = (form.cursor + 1 + rows) % rows;
    }
    const int n = form.objects.size();
    // Without figures n is 0 and the remainders below would divide by zero, so the row ignores the
    // keys.
    if (form.cursor == 1 && n > 0) {
        if (form.canvas->isKeyRepeat(KeyState::kLeft)) {
            form.subIndex = (form.subIndex - 1 + n) % n;
        } else if (form.canvas->isKeyRepeat(KeyState::kRight)) {
            form.subIndex = (form.subIndex + 1 + n) % n;
        }
    }
    if (form.canvas->isKeyPressed(KeyState::kSelect)) return select(form);
    if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close(-1);
    return 1;
}

void SponsorScreens::paintNewGame(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const bool carry = carryOver(form);
    const int start = startRow(form);
    form.drawWindow(g, 186, carry ? 170 : 138, String("ニューゲーム"), 8, 24, 21, 80, 4);
    // Entries 0 to 3 are the outer top, right, bottom and left, 4 to 7 the inner edges in the same
    // order. The outer ones serve as the clip, the inner ones place the rows.
    const std::vector<int> rect = form.windowRect;
    const int T = rect.at(4);
    const int R = rect.at(5);
    const int B = rect.at(6);
    const int L = rect.at(7);

    const char* suffix = form.cursor == 1       ? "←→ｷｰで変更"
                         : form.cursor == start ? "タッチで変更ｽﾀｰﾄ"
                                                : "タッチで変更";
    CardDrawing::text(
        g, String(MyFormBase::localize(String("↑↓で移動 ")).text + MyFormBase::localize(String(suffix)).text),
        120, T - 16, CardDrawing::kCaption, CardDrawing::kCentre);

    const int y0 = T + 12;
    if (MyFormBase::isJapanese()) {
        CardDrawing::text(g, String("ﾁｰﾑ名"), 95, y0, CardDrawing::kCaption, CardDrawing::kRight);
    } else {
        MyFormBase::setEnglishFontSize(g, 10);
        CardDrawing::text(g, String("ﾁｰﾑ名"), 97, y0 + 1, CardDrawing::kCaption, CardDrawing::kRight);
        MyFormBase::restoreFontSize(g);
    }
    Font* font = g->getFont();
    const int size = font != nullptr ? font->getSize() : 12;
    // The width is measured in the current size, before nameFit picks a smaller one; size is kept
    // so that the font can be put back after the name.
    const int width = font != nullptr ? font->stringWidth(MyFormBase::localize(form.title)) : 0;
    const auto [fitted, shift] = nameFit(width, size);
    setFontSize(g, fitted);
    // Keeps a name that is still too long at the smallest size inside the window. The clip is
    // lifted before the cursor is drawn, because the cursor may reach past the inner edge.
    g->setClip(static_cast<float>(rect.at(3)), static_cast<float>(rect.at(0)),
               static_cast<float>(rect.at(1) - rect.at(3)), static_cast<float>(rect.at(2) - rect.at(0)));
    AppData::setNextButtonKey(0);
    g->setColor(CardDrawing::kValue);
    form.drawTextButton(g, form.title, R - 100, y0, CardDrawing::kLeft, form.cursor == 0, 1, false);
    g->clearClip();
    if (form.cursor == 0) CardDrawing::drawCurrent(g, app->comPack, kCursorBank, R - 7 + shift, y0 + 6);
    setFontSize(g, size);

    paintColourRow(form, g, L, R, y0);

    if (carry) {
        CardDrawing::line(g, L + 2, B - 41, R - 3, B - 41, CardDrawing::kRule);
        const int body = choice(form, 0);
        const int part = choice(form, 1);
        CarData* bodyRecord = DialogScreens::recordAt(app->carBodies, body);
        PartsData* partRecord = DialogScreens::recordAt(app->parts, part);
        const int y2 = B - 35;
        // A choice without a record, such as -1, is shown as dashes. The row numbers 2 and 3 must
        // match those in select.
        paintChoice(form, g, "引き継ぐ車種", bodyRecord != nullptr ? bodyRecord->name : String("--------"), 2,
                    L, R, y2);
        paintChoice(form, g, "引き継ぐﾊﾟｰﾂ",
                    partRecord != nullptr ? partRecord->getName() : String("--------"), 3, L, R, y2 + 17);
    }
    // Uses the same start row as select, 4 or 2, so a tap on the text and the select key lead to
    // the same action.
    AppData::setNextButtonKey(start);
    g->setColor(CardDrawing::kValue);
    form.drawTextButton(g, String("ｹﾞｰﾑをｽﾀｰﾄする"), 120, B + 4, CardDrawing::kCentre, form.cursor == start,
                        1, form.cursor == start);
}
