/*
 * Runs the title screen on two states: 0 is the menu, 1 the save-slot window. init opens the packs
 * and resets the scene and the cursors; after that an update steps the scene first and then gives
 * the input to the current state, while paint draws the scene and puts the menu or window over it.
 * The window can open a slot menu as a child form, whose result then decides between loading, a
 * new game and deleting. release drops the title pack and two chip groups, so the next init has to
 * open them again.
 */
#include "game/screens/TitleForm.h"

#include "core/BundleFiles.h"
#include "core/UserDefaults.h"
#include "engine/Console.h"
#include "engine/app/Canvas.h"
#include "engine/app/IApplication.h"
#include "engine/app/MainView.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/SubForm.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/EngineServices.h"
#include "game/screens/LineupForm.h"
#include "game/screens/RankForm.h"
#include "game/screens/StateCaptions.h"

namespace {

// Soft-key captions of AppData::softKeyCaptions.
constexpr int kCaptionBack = 2;
constexpr int kCaptionSite = 10;
constexpr int kTitleMusic = 0;
// Data files of the title's own groups and the two map-chip groups it fills
// when the boot loader left them empty.
constexpr int kChipSlotRoad = 1;
constexpr int kChipSlotTchip = 2;
// Banks of the title pack and of the common pack.
constexpr int kBankMenuPlate = 1;
constexpr int kBankHighlight = 8;
constexpr int kBankCursor = 0;
constexpr int kBankArrows = 5;
// Menu button and arrow button ids of the game view.
constexpr int kButtonMenuLine = 0;
constexpr int kButtonArrow = 1;
constexpr int kKeyLeft = 16;
constexpr int kKeyRight = 18;

// A map-chip group of the boot loader's kind: only its sprite-bank index is
// read.
ResourceManager* openChipGroup(const char* name) {
    const String none("");
    auto* group = new ResourceManager(&none, nullptr, &none);
    group->name = String(name);
    // The group is still held by a raw pointer alone, so a failed opening must delete it before
    // the exception goes on.
    try {
        EngineServices::openPack(*group, String(name));
    } catch (...) {
        delete group;
        throw;
    }
    return group;
}

void dropChipGroup(AppData* data, int slot) {
    if (static_cast<int>(data->chipPacks.size()) <= slot) return;
    // Taken by reference so that the null set below lands in chipPacks itself; init tests for that
    // null to decide whether to open the group again.
    ResourceManager*& group = data->chipPacks[static_cast<size_t>(slot)];
    if (group == nullptr) return;
    group->release();
    delete group;
    group = nullptr;
}

} // namespace

Vector<NumArray<int>> TitleForm::stateCaptions;

TitleForm::TitleForm() : FormBase(1) {
    stateCaptions::build(stateCaptions, stateCaptions::title);
}

TitleForm::~TitleForm() {
    // titleCar is an entry of titleCars, so the pointer is cleared and not deleted.
    titleCar = nullptr;
}

void TitleForm::setState(int s) {
    // s must be 0 to 2, the rows of the title table.
    stateCaptions::apply(this, stateCaptions, s);
    state = s;
}

int TitleForm::getValue(int key) {
    // The low 16 bits are dropped, so 0x20001 still reads the slot row; the base class gets the
    // masked key too.
    const int k = key & static_cast<int>(0xffff0000);
    if (k == KEY_SLOT_ROW) return slotRow;
    if (k == KEY_MENU_LINE) return menuCursor;
    return MyFormBase::getValue(k);
}

void TitleForm::setValue(int key, int value) {
    const int k = key & static_cast<int>(0xffff0000);
    if (k == KEY_SLOT_ROW) {
        slotRow = value;
    } else if (k == KEY_MENU_LINE) {
        menuCursor = value;
    } else {
        MyFormBase::setValue(k, value);
    }
}

int TitleForm::viewWidth() const {
    // Without a game view the design width is used, which makes the centring offset in
    // paintBackground 0.
    return gameView != nullptr ? gameView->getLogicalWidth() : 240;
}

int TitleForm::viewHeight() const {
    return gameView != nullptr ? gameView->getLogicalHeight() : 240;
}

int TitleForm::init() {
    // Stays false during all the pack opening below and goes back to true just before the return.
    searchDensityFolders = false;
    MyFormBase::init();
    canvas->setBackgroundColor(0xffffff);
    canvas->updateKeys();

    // A pack left from an earlier init goes first. The pointer is nulled at once, so an exception
    // from openPack leaves titlePack null and not dangling.
    delete appData->titlePack;
    appData->titlePack = nullptr;
    auto* group = new ResourceManager(String("title"));
    group->name = String("title");
    try {
        EngineServices::openPack(*group, String("title"));
    } catch (...) {
        delete group;
        throw;
    }
    appData->titlePack = group;
    // The tests below index slots 1 and 2, so both must exist. Groups already present stay as they
    // are and are not opened a second time.
    if (appData->chipPacks.size() < 3) appData->chipPacks.resize(3, nullptr);
    if (appData->chipPacks[kChipSlotTchip] == nullptr)
        appData->chipPacks[kChipSlotTchip] = openChipGroup("tchip");
    if (appData->chipPacks[kChipSlotRoad] == nullptr)
        appData->chipPacks[kChipSlotRoad] = openChipGroup("road");

    resetScene();
    caption = localize(String(AppData::PROPOSED_TEAM_NAME));
    setState(0);
    menuCursor = 0;
    // Every stored value except 1 selects slot 0, which keeps slot within the two slots.
    slot = appData->settingsRecord.ints.at(10) == 1 ? 1 : 0;
    slotRow = ROW_SAVE;
    checkSavedGames();
    appData->playBgm(kTitleMusic);
    prepareNewGame();

    IApplication::setFixedOrientation(0);
    forcedOrientation = 0;
    searchDensityFolders = true;
    return 1;
}

int TitleForm::update() {
    MyFormBase::update();
    // A save folder that takes no writes: the title says so once a run.
    if (!appData->unsavedRunTold && !standardUserDefaults().takesWrites()) {
        appData->unsavedRunTold = true;
        tellNoSaves();
    }
    // Stepped before the state is looked at, so the road keeps moving behind the menu and the
    // window alike.
    stepScene();
    if (state == 0) {
        updateMenu();
        return 1;
    }
    if (state != 1) return 1;
    // The call that takes a child's result returns before updateSlotWindow, so the window reads no
    // key in that call.
    if (childForm != nullptr) {
        takeSlotMenuResult();
        return 0;
    }
    updateSlotWindow();
    return 1;
}

void TitleForm::updateMenu() {
    if (Seb* cursor = spriteBank(appData->comPack, kBankCursor)) cursor->nextFrame();
    // With two lines, up and down are the same step: 1 - menuCursor turns 0 into 1 and 1 into 0,
    // so the cursor wraps at both ends.
    if (canvas->isKeyRepeat(KeyState::kUp) || canvas->isKeyRepeat(KeyState::kDown))
        menuCursor = 1 - menuCursor;
    // Tested before select, so the soft key wins when both are pressed in one frame.
    if (appData->isSoftKeyPressed(kCaptionSite)) {
        formManager->showForm(new LineupForm());
    } else if (canvas->isKeyPressed(KeyState::kSelect)) {
        if (menuCursor == 0) {
            setState(1);
        } else {
            rankFromGame = 0;
            openForm(static_cast<MyFormBase*>(new RankForm()));
        }
    }
}

void TitleForm::updateSlotWindow() {
    if (Seb* cursor = spriteBank(appData->comPack, kBankCursor)) cursor->nextFrame();
    if (canvas->isKeyRepeat(KeyState::kLeft) || canvas->isKeyRepeat(KeyState::kRight)) slot = 1 - slot;
    if (canvas->isKeyRepeat(KeyState::kUp) || canvas->isKeyRepeat(KeyState::kDown)) slotRow = 1 - slotRow;
    // The empty suspend row cannot stay selected.
    if (slotRow == ROW_SUSPEND && rowStamp(ROW_SUSPEND) == -1) slotRow = ROW_SAVE;
    // Read after the correction above, so select cannot act on a suspend row without a stamp.
    if (canvas->isKeyPressed(KeyState::kSelect)) {
        selectSlotRow();
    } else if (appData->isSoftKeyPressed(kCaptionBack)) {
        setState(0);
    }
}

void TitleForm::selectSlotRow() {
    // From updateSlotWindow only the save row can arrive here with stamp -1: an empty save row
    // leads straight to a new game, an occupied one to the slot menu.
    if (rowStamp(slotRow) == -1) {
        startNewGame();
    } else if (slotRow == ROW_SUSPEND) {
        loadSlot();
    } else {
        // The menu's y follows the row: for ROW_SAVE it is 97 + 47 = 144.
        auto* menu = new SubForm(MODE_SLOT_MENU, 136, 97 + 47 * slotRow);
        menu->targetIndex = slot;
        openChild(menu);
    }
}

void TitleForm::takeSlotMenuResult() {
    // Read while childForm is still set. Result 0 loads, 1 starts a new game and 2 deletes the
    // entry; with another value the window simply goes on.
    const int r = childForm->result;
    if (r == 1) {
        // The new-game screen takes the child's place.
        startNewGame();
        return;
    }
    takeChildResult();
    if (r == 0) {
        loadSlot();
    } else if (r == 2) {
        deleteSlotEntry();
    }
}

void TitleForm::paintBackground(Graphics* g) {
    const int w = viewWidth();
    const int h = viewHeight();
    g->setOrigin(0, 0);
    g->setColor(0, 0, 0);
    g->fillRect(0, 0, static_cast<float>(w), static_cast<float>(h));
    // Centres across the width only: a view 400 wide gives x 80. y stays 0 because paintScene
    // places its layers from the view's height.
    g->setOrigin((w - 240) / 2, 0);
}

void TitleForm::paint(Graphics* g) {
    MyFormBase::paint(g);
    if (g == nullptr) return;
    paintBackground(g);
    g->fillBackground(0, 0, 240, 240);
    paintScene(g);
    if (state == 0) paintMenu(g);
    const int h = viewHeight();
    // The menu uses the origin paintScene leaves, but the window is centred in height: with h =
    // 320 the origin's y is 80 for the menu and 40 for the window.
    g->setOrigin(0, (h - 240) / 2);
    if (state == 1 && slotWindowVisible()) paintSlotWindow(g);
    g->setOrigin(0, 0);
}

bool TitleForm::slotWindowVisible() {
    if (appData->isCurrentForm(this)) return true;
    FormBase* top = formManager->getCurrentForm();
    // Both tests must pass before the mode flag is read: the id names a sub-form and the cast
    // confirms the type.
    if (top == nullptr || top->getId() != SubFormRequest::FORM_ID) return false;
    auto* sub = dynamic_cast<SubForm*>(top);
    return sub != nullptr && sub->isModeFlagSet();
}

void TitleForm::paintMenu(Graphics* g) {
    ResourceManager* title = appData->titlePack;
    drawSpriteFrame(g, title, kBankMenuPlate, 0, 200, 170);
    int bx = 0;
    int by = 0;
    int bw = 0;
    int bh = 0;
    // The touch areas take their box from the plate's own record. Without the bank, or with fewer
    // than kFields values, all four numbers stay 0 and the buttons have no size.
    if (Seb* plate = spriteBank(title, kBankMenuPlate)) {
        const Seb::Record& box = plate->evaluateTrack(0, 0);
        if (static_cast<int>(box.size()) >= Seb::kFields) {
            bx = box[Seb::kOffX];
            by = box[Seb::kOffY];
            bw = box[Seb::kWidth];
            bh = box[Seb::kHeight];
        }
    }
    const char* const lines[] = {"スタート", "ハイスコア"};
    for (int i = 0; i < 2; ++i) {
        const float y = static_cast<float>(156 + 18 * i);
        if (i == menuCursor) {
            g->setColor(255, 254, 252);
            g->drawOutlinedString(String(lines[i]), 200, y, Graphics::getColorOfRGB(255, 102, 0), 2);
            // A count of 0 must be ruled out before the modulo. Each frame lasts four ticks: with
            // 3 frames, tick 13 gives 3 % 3 = frame 0.
            const int frames = spriteFrameCount(title, kBankHighlight);
            if (frames > 0)
                drawSpriteFrame(g, title, kBankHighlight, (sceneTick / 4) % frames, 155, 154 + 18 * i);
        } else {
            g->setColor(26, 26, 74);
            g->drawOutlinedString(String(lines[i]), 200, y, Graphics::getColorOfRGB(112, 219, 253), 2);
        }
        // The two lines share the plate's height: with bh = 40 the areas start at by + 170 and by
        // + 190, each 20 high.
        GameView::addButton(g, kButtonMenuLine, bx + 200, by + 170 + i * (bh / 2), bw, bh / 2, i);
    }
}

void TitleForm::paintSlotWindow(Graphics* g) {
    appData->drawWindow(g, 198, 146, 0, format(String("セーブスロット <0>/2"), slot + 1));
    // Runs through 0, 1, 2, 3 for five ticks each, so the arrows drift apart, the left from 34 to
    // 31 and the right from 203 to 206, then jump back.
    const int step = (sceneTick % 20) / 5;
    Seb* arrows = spriteBank(appData->comPack, kBankArrows);
    if (arrows != nullptr) {
        GameView::addSebButton(g, kButtonArrow, 34 - step, 54, arrows, 3, kKeyLeft);
        GameView::addSebButton(g, kButtonArrow, 203 + step, 54, arrows, 1, kKeyRight);
    }
    g->setColor(60, 100, 200);
    g->setFlipMode(1);
    if (titleCar != nullptr) appData->drawCharacter(g, 48, 94, 1, 0, titleCar->driver);
    // Flip mode 1 is for the driver alone; left on, it would carry over to what is drawn next.
    g->setFlipMode(0);
    // An empty people table or a null first entry falls back to image 0.
    const int firstPerson = appData->characters.length > 0 && appData->characters.get(0) != nullptr
                                ? appData->characters.get(0)->portraitImage
                                : 0;
    appData->drawSebWithImage(g, 192, 94, 0, 0, firstPerson);
    g->setColor(60, 100, 200);
    if (slotRow == ROW_SUSPEND) {
        setEnglishFontSize(g, 10);
        g->drawString(String("中断データから再開"), 120, 69, 2);
        restoreFontSize(g);
    } else {
        g->drawString(String("セーブデータを読込"), 120, 69, 2);
    }
    paintSlotRow(g, ROW_SUSPEND);
    paintSlotRow(g, ROW_SAVE);
    g->setColor(125, 158, 116);
    g->drawString(String("データを選択してください"), 120, 176, 2);
}

int TitleForm::release() {
    MyFormBase::release();
    // Slots 1 and 2 are emptied whether init or the boot loader filled them; slot 0 is left alone.
    dropChipGroup(appData, kChipSlotTchip);
    delete appData->titlePack;
    appData->titlePack = nullptr;
    dropChipGroup(appData, kChipSlotRoad);
    takeChildResult();
    forcedOrientation = 0;
    return 1;
}
