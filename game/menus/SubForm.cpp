#include "game/menus/SubForm.h"

#include "engine/Console.h"
#include "engine/app/Canvas.h"
#include "engine/app/ExceptionText.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/Human.h"
#include "game/data/RoomScreen.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/StandInPaint.h"

namespace {

constexpr int kModeSlotMenu = 17;
constexpr int kModeNewGame = 18;
constexpr int kModeSave = 11;
constexpr int kModeRoomMenu = 2;
constexpr int kModeRaceDay = 20;
constexpr int kModeContractEnds = 74;
constexpr int kBack = 2;
constexpr int kEventRenewed = 186;
constexpr int kMonthsOfAContract = 12;
constexpr int kRowHeight = 20;
constexpr int kRowButton = 3;
constexpr int kTapSelects = 4;

} // namespace

// clang-format off
const std::array<std::array<int, 3>, SubForm::MODE_COUNT> SubForm::modeRecords = {{
    {0, 0, 0}, {0, 2, 0}, {6, 2, 1}, {0, 2, 0}, {10, 2, 1}, {0, 2, 1}, {0, 2, 1}, {0, 2, 1}, {0, 0, 0},
    {0, 2, 0}, {0, 2, 0}, {0, 0, 0}, {0, 2, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 2, 1},
    {0, 2, 0}, {0, 2, 0}, {16, 17, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0},
    {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0},
    {0, 2, 0}, {0, 2, 0}, {1, 2, 0}, {13, 2, 0}, {13, 2, 0}, {0, 2, 0}, {0, 0, 0}, {0, 2, 0}, {0, 2, 0},
    {0, 2, 1}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 0, 0},
    {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0},
    {0, 2, 1}, {0, 2, 0}, {0, 18, 0}, {0, 0, 0}, {0, 2, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 2, 0}, {12, 2, 0}, {12, 2, 0}, {12, 2, 0}, {0, 2, 0},
}};
// clang-format on

SubForm::SubForm(int mode) : FormBase(FORM_ID), SubFormRequest(mode) {}

SubForm::SubForm(int mode, int x, int y) : FormBase(FORM_ID), SubFormRequest(mode), posX(x), posY(y) {}

SubForm::~SubForm() = default;

bool SubForm::isModeFlagSet() {
    return mode >= 0 && mode < MODE_COUNT && modeRecords[static_cast<size_t>(mode)][2] == 1;
}

std::vector<String> SubForm::menuItems() const {
    if (mode == kModeSlotMenu) return {String("続きから"), String("最初から"), String("削除する")};
    if (mode == kModeRoomMenu) return {String("ﾀｲﾄﾙへ")};
    return {};
}

int SubForm::getValue(int key) {
    if ((key & 0xffff0000) == KEY_CURSOR) return cursor;
    return MyFormBase::getValue(key);
}

void SubForm::setValue(int key, int value) {
    if ((key & 0xffff0000) == KEY_CURSOR) {
        cursor = value;
        return;
    }
    MyFormBase::setValue(key, value);
}

int SubForm::init() {
    MyFormBase::init();
    if (mode >= 0 && mode < MODE_COUNT) {
        const std::array<int, 3>& record = modeRecords[static_cast<size_t>(mode)];
        const StringArray& captions = AppData::softKeyCaptions;
        setSoftLabels(*captions.slots.at(static_cast<size_t>(record[0])),
                      *captions.slots.at(static_cast<size_t>(record[1])));
    }
    return 1;
}

int SubForm::release() {
    MyFormBase::release();
    return runContinuation();
}

int SubForm::update() {
    MyFormBase::update();
    if (childForm != nullptr) takeChildResult();
    switch (mode) {
    case kModeSlotMenu:
    case kModeRoomMenu:
        updateMenu();
        break;
    case kModeNewGame:
        if (canvas->isKeyPressed(KeyState::kSelect)) {
            startNewGame();
        } else if (appData->isSoftKeyPressed(kBack)) {
            close(-1);
        }
        break;
    case kModeSave:
        save();
        close(-1);
        break;
    case kModeRaceDay:
        withdrawFromRace();
        close(-1);
        break;
    case kModeContractEnds:
        renewContract();
        close(-1);
        break;
    default:
        close(-1);
        break;
    }
    return 1;
}

void SubForm::updateMenu() {
    const int count = static_cast<int>(menuItems().size());
    if (canvas->isKeyRepeat(KeyState::kUp)) cursor = (cursor - 1 + count) % count;
    if (canvas->isKeyRepeat(KeyState::kDown)) cursor = (cursor + 1) % count;
    if (cursor < 0 || cursor >= count) cursor = 0;
    if (canvas->isKeyPressed(KeyState::kSelect)) {
        if (mode == kModeSlotMenu) {
            close(cursor);
        } else if (auto* titleForm = dynamic_cast<FormBase*>(appData->titleForm)) {
            formManager->changeForm(titleForm);
        }
    } else if (appData->isSoftKeyPressed(kBack)) {
        close(-1);
    }
}

void SubForm::startNewGame() {
    appData->rebuildCharacters();
    int colour = 0;
    if (objects.size() > 0) {
        if (auto* car = dynamic_cast<Human*>(objects.elementAt(0))) colour = car->colour;
    }
    appData->newGame(targetIndex, title, colour);
    if (auto* room = dynamic_cast<FormBase*>(appData->roomForm)) formManager->changeForm(room);
}

void SubForm::save() {
    try {
        appData->saveGame(false);
    } catch (...) {
        consoleWrite("the game was not saved: " + exceptionText(std::current_exception()));
    }
}

void SubForm::withdrawFromRace() {
    appData->simulateRaceDayEntry();
}

void SubForm::renewContract() {
    Character* person = target;
    if (person == nullptr && !values.empty() && values[0] >= 0 && values[0] < appData->characters.length)
        person = appData->characters.get(values[0]);
    if (person == nullptr || appData->gameRecord == nullptr) return;
    const int fee = person->getRenewalFee();
    if (fee > 0) {
        appData->addLedger(1, 2, fee);
        appData->spendMoney(fee);
    }
    const int group = person->findGroupIndex();
    if (group >= 0 && appData->groups.get(group) != nullptr) {
        appData->groups.get(group)->addMember(person);
    } else {
        person->contractMonths = kMonthsOfAContract;
    }
    appData->gameRecord->ints.at(GameInt::EVENT_STAMP) = person->id;
    appData->runEvent(kEventRenewed, String(""), nullptr);
}

void SubForm::paint(Graphics* g) {
    MyFormBase::paint(g);
    if (g == nullptr) return;
    setDesignOrigin(g);
    std::vector<String> lines = {String("SubForm " + std::to_string(mode))};
    if (!title.text.empty()) lines.push_back(title);
    if (!text.text.empty()) lines.push_back(text);
    const std::vector<String> items = menuItems();
    // The new-game screen starts on a tap anywhere.
    if (mode == kModeNewGame) GameView::addScreenButton(kTapSelects);
    const int x = isModeFlagSet() ? posX : 20;
    const int rows = static_cast<int>(lines.size() + items.size());
    const int y = isModeFlagSet() ? posY : 120 - (rows * kRowHeight + 8) / 2;
    g->setColor(235, 235, 255);
    g->fillRect(static_cast<float>(x), static_cast<float>(y), 200, static_cast<float>(rows * kRowHeight + 8));
    g->setColor(28, 28, 28);
    g->drawRect(static_cast<float>(x), static_cast<float>(y), 200, static_cast<float>(rows * kRowHeight + 8));
    int row = 0;
    for (const String& line : lines)
        g->drawString(line, static_cast<float>(x + 8), static_cast<float>(y + 4 + kRowHeight * row++));
    for (int i = 0; i < static_cast<int>(items.size()); ++i, ++row) {
        const int top = y + 4 + kRowHeight * row;
        if (i == cursor) {
            g->setColor(130, 216, 216);
            g->fillRect(static_cast<float>(x + 4), static_cast<float>(top), 192, kRowHeight - 2);
            g->setColor(28, 28, 28);
        }
        g->drawString(items[static_cast<size_t>(i)], static_cast<float>(x + 16), static_cast<float>(top));
        GameView::addButton(g, kRowButton, x + 4, top, 192, kRowHeight - 2, makeKey(KEY_CURSOR, i));
    }
}
