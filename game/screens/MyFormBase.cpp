/*
 * Gives the game's screens their common life cycle, a way to open a child screen and collect its
 * result, and one keyed access to the player's settings. init refreshes the shared pointers for
 * each showing; openChild takes a hold on the child, close stores the child's result, and
 * takeChildResult reads it and lets the child go. getValue and setValue translate keys into slots
 * of the settings record or the game record, and setValue also carries out what a change entails,
 * such as a new volume or a repaint.
 */
#include "game/screens/MyFormBase.h"

#include "engine/app/Canvas.h"
#include "engine/app/IApplication.h"
#include "engine/forms/FormManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "engine/surfaces/SurfaceManager.h"
#include "engine/surfaces/TouchEffectManager.h"
#include "engine/text/LocalizedText.h"
#include "engine/text/TextFormat.h"
#include "game/data/AppData.h"
#include "game/data/RaceScreen.h"
#include "game/data/RoomScreen.h"
#include "game/data/SubFormRequest.h"
#include "game/screens/AppFormManager.h"

namespace {

// Settings-record ints the keys write.
constexpr int kSystemBgmLevel = 3;
constexpr int kSystemSeLevel = 4;
constexpr int kSystemRotationLock = 16;
constexpr int kSystemCurrency = 17;
constexpr int kSystemSpeedUnit = 20;
// The effect whose sample the player hears at a new effect level.
constexpr int kSampleEffect = 7;

// The one font-size slot of setEnglishFontSize.
int savedFontSize = 0;

// Gives the address of a record entry, or null when the record is too short. Reads then come out
// as 0 and writes are dropped.
int* slot(std::vector<int>& ints, int index) {
    return index >= 0 && index < static_cast<int>(ints.size()) ? &ints[static_cast<size_t>(index)] : nullptr;
}

} // namespace

MyFormBase::MyFormBase() : FormBase(-1) {
    resetFields();
}

MyFormBase::~MyFormBase() {
    MyFormBase* child = childForm;
    // The field is cleared before the child is let go, so that nothing running during its disposal
    // can reach it through this form.
    childForm = nullptr;
    letGo(this, child);
}

// Forgets childForm without letting it go, so a caller that may hold a child has to release it
// first, as init does.
void MyFormBase::resetFields() {
    app = nullptr;
    appData = nullptr;
    canvas = nullptr;
    formManager = nullptr;
    gameView = nullptr;
    gamePad = nullptr;
    frameCount = 0;
    paintCount = 0;
    childForm = nullptr;
    result = 0;
    windowBlinkCount = 0;
    windowRect.clear();
}

int MyFormBase::init() {
    // A child left from an earlier showing is not read any more.
    if (childForm != nullptr) {
        MyFormBase* child = childForm;
        childForm = nullptr;
        letGo(this, child);
    }
    resetFields();
    app = IApplication::getCurrentApp();
    appData = AppData::getInstance();
    canvas = Canvas::getInstance();
    formManager = AppFormManager::getInstance();
    // The manager is looked up, not created; without one the view and the pad stay null, which is
    // why the later uses test for it.
    if (SurfaceManager* surfaces = SurfaceManager::existingInstance()) {
        gameView = surfaces->getView();
        gamePad = surfaces->getPad();
    }
    // From here until close the result reads -1, which tells an opener that no result has been
    // given yet.
    result = -1;
    canvas->updateKeys();
    if (gameView != nullptr) TouchEffectManager::getInstance()->removeEffectsOf(gameView);
    return 1;
}

int MyFormBase::release() {
    if (gameView != nullptr) TouchEffectManager::getInstance()->removeEffectsOf(gameView);
    return 1;
}

int MyFormBase::update() {
    frameCount = nextCount(frameCount);
    return 1;
}

void MyFormBase::paint(Graphics* /*g*/) {
    paintCount = nextCount(paintCount);
}

int MyFormBase::handleEvent(TouchEvent& /*event*/) {
    return 1;
}

// keepLayer has an effect only when this form is the sub-form request with its mode flag set; for
// other forms it is ignored. The id is checked first and the cast then confirms the type.
int MyFormBase::openForm(MyFormBase* child, bool keepLayer) {
    if (getId() == SubFormRequest::FORM_ID) {
        auto* sub = dynamic_cast<SubFormRequest*>(this);
        if (sub != nullptr && sub->isModeFlagSet()) retainText = keepLayer;
    }
    FormBase::openForm(child);
    return 1;
}

int MyFormBase::close(int r) {
    // Stored before the form leaves the stack, so the opener finds it in takeChildResult.
    result = r;
    FormBase::close();
    return 1;
}

// Holds one child at a time: opening a different one lets the earlier child go and discards its
// result. A null child changes nothing and still returns 1.
int MyFormBase::openChild(MyFormBase* child) {
    if (child == nullptr) return 1;
    if (childForm != nullptr && childForm != child) takeChildResult();
    childForm = child;
    // The hold is taken before the child goes on the stack; takeChildResult, init or the
    // destructor gives it back through letGo.
    child->addOwner(this);
    return openForm(child);
}

// Works once per child. The result is copied out before letGo, after which the child may no longer
// exist. Without a child it returns -1, the same value as for a child that has not been closed
// with a result.
int MyFormBase::takeChildResult() {
    MyFormBase* child = childForm;
    if (child == nullptr) return -1;
    const int r = child->result;
    childForm = nullptr;
    letGo(this, child);
    return r;
}

int MyFormBase::getValue(int key) {
    // A form that has not been through init has no pointers yet, so the program-wide instance
    // stands in.
    AppData* data = appData != nullptr ? appData : AppData::getInstance();
    std::vector<int>& system = data->settingsRecord.ints;
    auto gameInt = [data](int index) {
        if (data->gameRecord == nullptr) return 0;
        int* v = slot(data->gameRecord->ints, index);
        return v != nullptr ? *v : 0;
    };
    auto systemInt = [&system](int index) {
        int* v = slot(system, index);
        return v != nullptr ? *v : 0;
    };
    // The lower 16 bits of the key are dropped, so a key with an index added still finds its
    // setting. Unknown keys read as 0.
    switch (key & 0xffff0000) {
    case KEY_DISPLAY_MODE:
        return gameInt(GameInt::SCREEN_MODE);
    case KEY_GAME_SPEED:
        return gameInt(GameInt::RACE_SPEED);
    case KEY_BGM_LEVEL:
        return systemInt(kSystemBgmLevel);
    case KEY_SE_LEVEL:
        return systemInt(kSystemSeLevel);
    case KEY_CURRENCY:
        return systemInt(kSystemCurrency);
    case KEY_ROTATION:
        return systemInt(kSystemRotationLock);
    case KEY_SPEED_UNIT:
        return systemInt(kSystemSpeedUnit);
    default:
        return 0;
    }
}

// Picks the screen at the bottom of the stack: the race when its form is there, otherwise the room
// if one exists. Pop-ups above it do not affect the choice.
void MyFormBase::invalidateViews() {
    AppData* data = appData != nullptr ? appData : AppData::getInstance();
    FormManager* forms = formManager != nullptr ? formManager : AppFormManager::getInstance();
    GameForm* bottom = forms->getFormCount() > 0 ? dynamic_cast<GameForm*>(forms->getForm(0)) : nullptr;
    // Both sides are compared as GameForm pointers, since the same object may have different
    // addresses through different base classes.
    if (data->raceForm != nullptr && bottom == static_cast<GameForm*>(data->raceForm)) {
        data->raceForm->invalidateView();
    } else if (data->roomForm != nullptr) {
        data->roomForm->invalidateView();
    }
}

void MyFormBase::setValue(int key, int value) {
    AppData* data = appData != nullptr ? appData : AppData::getInstance();
    Canvas* keys = canvas != nullptr ? canvas : Canvas::getInstance();
    FormManager* forms = formManager != nullptr ? formManager : AppFormManager::getInstance();
    std::vector<int>& system = data->settingsRecord.ints;
    int* gameSlot = nullptr;
    switch (key & 0xffff0000) {
    case KEY_TAP:
        // Key codes are 0 to 30: a mask of 1 << 31 or beyond is no key.
        if (value >= 0 && value < 31) keys->tapKey(1 << value);
        break;
    case KEY_DISPLAY_MODE:
        if (data->gameRecord != nullptr) gameSlot = slot(data->gameRecord->ints, GameInt::SCREEN_MODE);
        if (gameSlot != nullptr) *gameSlot = value;
        // Runs even without a game record, so the canvas follows the chosen mode though nothing is
        // stored.
        keys->setSpeedPriority(value == 1);
        invalidateViews();
        forms->repaintAll();
        break;
    case KEY_GAME_SPEED:
        if (data->gameRecord != nullptr) gameSlot = slot(data->gameRecord->ints, GameInt::RACE_SPEED);
        if (gameSlot != nullptr) *gameSlot = value;
        break;
    case KEY_BGM_LEVEL:
        // An unchanged level is skipped, so repeated events from one position do not set the
        // volume again.
        if (int* level = slot(system, kSystemBgmLevel); level != nullptr && *level != value) {
            *level = value;
            data->setBgmVolume(value);
        }
        break;
    case KEY_SE_LEVEL:
        // Here the comparison also keeps the sample from replaying while the level stays the same.
        if (int* level = slot(system, kSystemSeLevel); level != nullptr && *level != value) {
            *level = value;
            data->playSe(kSampleEffect);
        }
        break;
    case KEY_CURRENCY:
        if (int* mode = slot(system, kSystemCurrency)) *mode = value;
        forms->repaintAll();
        break;
    // The value -1 frees the orientation. Any other value locks the screen as it is held now: the
    // value itself is stored in the record, but the orientation comes from the application.
    case KEY_ROTATION: {
        if (int* lock = slot(system, kSystemRotationLock)) *lock = value;
        IApplication* application = app != nullptr ? app : IApplication::getCurrentApp();
        if (value == -1 || application == nullptr) {
            IApplication::setFixedOrientation(-1);
        } else {
            IApplication::setFixedOrientation(application->getOrientation());
        }
        invalidateViews();
        forms->repaintAll();
        // Comes after the lock has been set, so tracking starts from the new setting.
        if (SurfaceManagerBase* surfaces = keys->getSurfaceManager()) surfaces->trackOrientation(true);
        break;
    }
    case KEY_SPEED_UNIT:
        if (int* unit = slot(system, kSystemSpeedUnit)) *unit = value;
        break;
    default:
        break;
    }
}

TextFormat* MyFormBase::getTextFormat(const String& fields) {
    return TextFormat::get(fields);
}

String MyFormBase::localize(const String& text) {
    return String(getLocalizedText(text));
}

String MyFormBase::localize(const String& text, bool perPiece) {
    return String(getLocalizedText(text, perPiece));
}

bool MyFormBase::isEnglish() {
    return isEnglishLanguage();
}

bool MyFormBase::isJapanese() {
    return isJapaneseLanguage();
}

// Must be paired with restoreFontSize and cannot be nested: a second call before the restore
// overwrites the one saved size. In other languages both calls leave the font alone.
void MyFormBase::setEnglishFontSize(Graphics* g, int size) {
    if (!isEnglish() || g == nullptr || g->getFont() == nullptr) return;
    savedFontSize = g->getFont()->getSize();
    g->getFont()->setSize(size);
}

void MyFormBase::restoreFontSize(Graphics* g) {
    if (!isEnglish() || g == nullptr || g->getFont() == nullptr) return;
    g->getFont()->setSize(savedFontSize);
}
