// The updates and set-ups of the dialogs and story windows.
#include <climits>
#include <string>

#include "core/Vector.h"
#include "engine/app/Canvas.h"
#include "engine/app/IApplication.h"
#include "engine/app/PlatformUtils.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/TextLayout.h"
#include "game/data/AppData.h"
#include "game/data/EngineHooks.h"
#include "game/data/Human.h"
#include "game/data/TeamData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/DialogScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kModePortalBox = 16;
// The common pack's continue marker, stepped while a window waits.
constexpr int kContinueBank = 4;
// The event scene's and the notice's text rolls open over these updates.
constexpr int kOpeningUpdates = 16;
constexpr int kPictureSlots = 3;
constexpr int kNoticePicture = 2;
constexpr int kNoticeSound = 5;
constexpr int kNewsBlink = 20;
// The about page's car of the how-to-play pages.
constexpr int kAboutCarBody = 6;
constexpr int kCarFigureBase = 1000;

void stepContinueMarker(SubForm& form) {
    if (Seb* marker = spriteBank(form.appData->comPack, kContinueBank)) marker->nextFrame();
}

bool pressed(SubForm& form, int key) {
    return form.canvas->isKeyPressed(key);
}

// One more update of the event scene's or the notice's page, which the
// painter rolls the text open by (one update to each frame's paint); the
// count is the update's own, so that the window opens, and select moves it
// on, whether or not its frames are drawn.
int counted(SubForm& form, int result) {
    if (form.animStep < INT_MAX) form.animStep += 1;
    return result;
}

} // namespace

void DialogScreens::prepareFigures(const Vector<Object>& kept, Human* extra) {
    Vector<Human> figures;
    for (int i = 0; i < kept.size(); ++i)
        if (auto* h = dynamic_cast<Human*>(kept.elementAt(i))) figures.addElement(h);
    if (extra != nullptr) figures.addElement(extra);
    engineHooks().prepareFigureImages(&figures);
}

int DialogScreens::updateConversation(SubForm& form) {
    if (form.textLayout == nullptr) return form.close(-1);
    form.textLayout->update();
    stepContinueMarker(form);
    if (!pressed(form, KeyState::kSelect)) return 1;
    if (!form.textLayout->isAllShown()) {
        form.textLayout->showAll();
    } else if (form.pageIndex + 1 < static_cast<int>(form.pages.size())) {
        form.pageIndex += 1;
        form.textLayout->setText(form.pages[static_cast<size_t>(form.pageIndex)]);
    } else if (form.nextTalk < 0) {
        return form.close();
    } else {
        const String* entry = form.appData->talkLines.get(form.nextTalk);
        if (entry == nullptr) return form.close();
        form.showTalk(*entry);
    }
    return 1;
}

int DialogScreens::updateMessageBox(SubForm& form) {
    const int n = static_cast<int>(form.choices.size());
    if (n > 0 && form.canvas->isKeyRepeat(KeyState::kRight)) {
        form.cursor = ((form.cursor + 1) % n + n) % n;
    } else if (n > 0 && form.canvas->isKeyRepeat(KeyState::kLeft)) {
        form.cursor = ((form.cursor - 1) % n + n) % n;
    } else if (pressed(form, KeyState::kSelect)) {
        const int chosen = form.cursor;
        form.close(chosen);
        if (form.mode == kModePortalBox && chosen == 0) openUrl(portalUrl);
    } else if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) {
        return form.close();
    }
    return 1;
}

int DialogScreens::updateEventScene(SubForm& form) {
    if (form.animStep <= kOpeningUpdates) return counted(form, 1);
    stepContinueMarker(form);
    if (!pressed(form, KeyState::kSelect)) return counted(form, 1);
    form.tab += 1;
    if (form.tab < static_cast<int>(form.tabValues.size())) {
        // The next page opens from its start.
        form.showPicture(form.tab);
        return counted(form, 1);
    }
    return form.close();
}

int DialogScreens::updateNews(SubForm& form) {
    form.animStep = (form.animStep + 1) % kNewsBlink;
    const int pages = std::max(1, form.tabCount);
    if (form.canvas->isKeyRepeat(KeyState::kLeft)) {
        form.tab = ((pages + form.tab - 1) % pages + pages) % pages;
    } else if (form.canvas->isKeyRepeat(KeyState::kRight)) {
        form.tab = ((pages + form.tab + 1) % pages + pages) % pages;
    } else if (pressed(form, KeyState::kSelect)) {
        form.tab += 1;
        if (form.tab >= pages) return form.close();
    } else if (form.appData->isSoftKeyPressed(SubForm::CAPTION_BACK)) {
        return form.close();
    }
    return 1;
}

int DialogScreens::updateNotice(SubForm& form) {
    if (form.animStep <= kOpeningUpdates) return counted(form, 1);
    stepContinueMarker(form);
    if (pressed(form, KeyState::kSelect)) return form.close();
    return counted(form, 1);
}

void DialogScreens::setUpEventScene(SubForm& form) {
    form.resourceManagers = Ary<ResourceManager>(kPictureSlots);
    form.showPicture(0);
}

void DialogScreens::setUpNotice(SubForm& form) {
    form.resourceManagers = Ary<ResourceManager>(kPictureSlots);
    form.tabValues = {kNoticePicture};
    form.showPicture(0);
    form.pendingSe = kNoticeSound;
}

void DialogScreens::setUpManual(SubForm& form) {
    delete form.textLayout;
    form.textLayout = new TextLayout(false);
    if (MyFormBase::isJapanese()) {
        form.textLayout->setClipSize(146, 124);
        form.textLayout->setLineSpacing(6);
    } else {
        form.textLayout->setClipSize(186, 124);
        form.textLayout->setLineSpacing(8);
        if (form.app != nullptr) form.textLayout->getFont()->setScalePercent(form.app->getScreenScale());
        form.textLayout->setFontSize(11);
    }
    AppData* app = form.appData;
    if (app->map == nullptr) return;
    // Opened over a race: the scene's figures are kept for the release, and
    // the pictures are made for them and for the about page's car.
    form.objects3.removeAllElements();
    for (int i = 0; i < app->humans.size(); ++i)
        form.objects3.addElement(app->humans.elementAt(i));
    auto* car = new Human(1, kCarFigureBase + kAboutCarBody);
    car->colour = app->getTeamColour(0);
    prepareFigures(form.objects3, car);
}

void DialogScreens::setUpSave(SubForm& form) {
    form.setMessage(String("ゲームセーブ中"), String(""));
}

void DialogScreens::setUpNewGame(SubForm& form) {
    AppData* app = form.appData;
    auto firstRecorded = [](const std::vector<std::vector<int>>& rows) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].empty() && rows[i][0] == 1) return static_cast<int>(i);
        return -1;
    };
    const int body = firstRecorded(app->carryCars);
    if (body < 0) return;
    form.state = 1;
    form.values = {body, firstRecorded(app->carryParts)};
}
