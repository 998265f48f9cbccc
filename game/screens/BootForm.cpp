/*
 * Runs the start-up as a small state machine with two sides. The scheduler task, run, checks the
 * settings and then does one loading step per call, while update and paint animate the progress
 * and finally change to the title form. The two sides meet in state, stepIndex and progressTotal,
 * which the task advances and the drawing reads. init has to come first, because it registers the
 * task and puts the state back to the settings check. An exception from a step ends in failStep,
 * and the screen then stays on its error text.
 */
#include "game/screens/BootForm.h"

#include <exception>
#include <memory>

#include "core/BundleFiles.h"
#include "core/ByteArray.h"
#include "core/JarInflater.h"
#include "core/RecordStore.h"
#include "core/ResourceConnection.h"
#include "core/Thread.h"
#include "core/UserDefaults.h"
#include "engine/app/Canvas.h"
#include "engine/app/ExceptionText.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/Human.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/ManualPages.h"
#include "game/screens/StateCaptions.h"

namespace {

constexpr int kVariants = 10;
constexpr int kFlagNoFigure = 16;
constexpr int kStateCheck = 0;
constexpr int kStateLoading = 2;
constexpr int kStateLoaded = 5;
constexpr int kDesignSize = 240;
const char* const kSettingsKey = "SAVE_0";

} // namespace

Vector<NumArray<int>> BootForm::stateCaptions;

BootForm::BootForm() : FormBase(0) {
    stateCaptions::build(stateCaptions, stateCaptions::boot);
}

BootForm::~BootForm() {
    delete textPack;
    delete loadingGroup;
}

void BootForm::setState(int n) {
    stateCaptions::apply(this, stateCaptions, n);
    state = n;
    frameCounter = 0;
}

int BootForm::init() {
    Thread::getInstance()->add(this);
    MyFormBase::init();
    canvas->updateKeys();
    canvas->setKeyRepeatDelay(10);

    delete loadingGroup;
    loadingGroup = new ResourceManager(String("load"));
    // Without its picture the screen shows the background alone.
    try {
        ByteArray* bytes = openResource(3, false, String("load.dat"));
        // A null result and an exception both leave loadingGroup null, which update and
        // drawMessage test, so loading goes on without the picture.
        if (bytes != nullptr) {
            loadingGroup->open(bytes, false);
        } else {
            delete loadingGroup;
            loadingGroup = nullptr;
        }
    } catch (...) {
        delete loadingGroup;
        loadingGroup = nullptr;
    }
    animCounter = 0;
    failedStep = -1;
    failedFile.clear();
    failure.clear();
    setState(kStateCheck);
    return 1;
}

int BootForm::run() {
    if (state == kStateCheck) {
        progressTotal = 0;
        stepIndex = 0;
        // A first start has no settings record at all; a damaged one is kept
        // aside and the saved games' summaries are rebuilt.
        std::vector<char> stored;
        // Missing alone counts as a first start. A record that is present but unreadable goes to
        // loadSystemOrDefaults instead, so createSaveStore does not write defaults over it.
        const bool firstStart = standardUserDefaults().readData(kSettingsKey, stored) == StoredValue::Missing;
        // The summaries of the saves follow their records.
        if (!firstStart && appData->loadSystemOrDefaults()) appData->refreshSlotSummaries();
        if (firstStart) createSaveStore();
        setState(kStateLoading);
        yieldRequested = true;
        return 0;
    }
    if (state == kStateLoading) {
        bool done = false;
        // Copied before the call because the final step moves stepIndex on to 34 before its last
        // pieces of work. A failure there is still reported as step 33.
        const int step = stepIndex;
        try {
            done = loadStep();
        } catch (const DamagedFile& damage) {
            failStep(step, damage.problem(), damage.file());
            return 1;
        } catch (...) {
            failStep(step, damageText(std::current_exception()));
            return 1;
        }
        // Steps 0 to 32 each return here with 0, so the task is called again; the 34th call
        // finishes the loading.
        if (!done) return 0;
        setState(kStateLoaded);
        return 1;
    }
    // A call after the end must not turn a stopped loading into a loaded one, or update would open
    // the title with tables missing.
    if (state != kStateFailed) setState(kStateLoaded);
    return 1;
}

void BootForm::createSaveStore() {
    RecordStore::checkRecords();
    std::unique_ptr<RecordStore> store(RecordStore::openRecordStore(0));
    store->addRecord(4096);
    store->addRecord(0);
    store->addRecord(0);
    store->closeRecordStore();
    store.reset();
    appData->resetSettings();
    // Game records without their settings record (removed, or lost) are
    // still listed, so that no new game takes their slot unasked.
    appData->rebuildSlotSummaries();
    // Saving comes last, so that what is written is the state after both the reset and the rebuilt
    // summaries.
    appData->saveSystem();
}

int BootForm::update() {
    // While the picture is still loading nothing advances, not even the change to the title. A
    // null group does not hold the screen up.
    if (loadingGroup != nullptr && !loadingGroup->isLoaded()) return 1;
    MyFormBase::update();
    frameCounter = (frameCounter + 1) % 16;
    if (state == kStateLoaded) {
        // With no title form yet the cast gives null and the screen stays; the next update tries
        // again.
        if (auto* title = dynamic_cast<FormBase*>(appData->titleForm)) formManager->changeForm(title);
    }
    return 1;
}

void BootForm::paintBackground(Graphics* g) {
    const int w = gameView != nullptr ? gameView->getLogicalWidth() : kDesignSize;
    const int h = gameView != nullptr ? gameView->getLogicalHeight() : kDesignSize;
    g->setColor(0, 153, 255);
    g->fillRect(0, 0, static_cast<float>(w), static_cast<float>(h));
    // Moved only after the fill, which has to start at the view's own corner. A view 400 wide and
    // 240 high gives the origin (80, 0), and the coordinates in paint, such as x 120 for the
    // middle, count from there.
    g->setOrigin((w - kDesignSize) / 2, (h - kDesignSize) / 2);
}

void BootForm::paint(Graphics* g) {
    MyFormBase::paint(g);
    if (Font* font = g->getFont()) font->setSize(10);
    paintBackground(g);
    if (state == kStateLoading) {
        drawMessage(g, loadingCaption(frameCounter), stepIndex, progressTotal);
    } else if (state == kStateFailed) {
        g->setColor(255, 255, 255);
        g->drawString(localize(String("データを読み込めませんでした")), 120, 100, 0x12);
        g->drawString(String("step " + std::to_string(failedStep)), 120, 120, 0x12);
        g->drawString(String(failedFile), 120, 136, 0x12);
    }
}

String BootForm::loadingCaption(int counter) {
    String caption = localize(String("ｱﾌﾟﾘ起動中"));
    // The comparison is strict: counts 0 to 4 show no dot, 5 to 8 one, 9 to 12 two and 13 to 15
    // three, after which update wraps the count to 0.
    for (int d : {4, 8, 12})
        if (d < counter) caption.append(".");
    return caption;
}

void BootForm::drawMessage(Graphics* g, const String& caption, int progress, int total) {
    if (loadingGroup == nullptr) return;
    animCounter = nextCount(animCounter);
    drawLoadingScene(g, loadingGroup, animCounter, false, caption, progress, total);
}

int BootForm::release() {
    delete textPack;
    // Cleared because the destructor deletes the same pointers again, and deleting null does
    // nothing.
    textPack = nullptr;
    if (loadingGroup != nullptr) {
        loadingGroup->release();
        delete loadingGroup;
        loadingGroup = nullptr;
    }
    return MyFormBase::release();
}

// Appends without clearing, so a second call would double the pages; finishLoading calls it only
// while the list is empty.
void BootForm::buildManualPages() {
    for (const ManualPage& page : builtInManual(isEnglish()))
        manualPages.push_back(page);
}

void BootForm::collectFigures(AppData* data, Vector<Human>& figures) {
    for (int id = 0; id < data->characters.length; ++id) {
        Character* person = data->characters.get(id);
        if (person == nullptr || person->hasFlag(kFlagNoFigure)) continue;
        for (int v = 0; v < kVariants; ++v) {
            auto* figure = new Human(0, id);
            figure->colour = v;
            figures.addElement(figure);
        }
    }
    for (int slot = 0; slot < data->carBodies.length; ++slot) {
        for (int v = 0; v < kVariants; ++v) {
            // The first argument is 1 for vehicles and 0 for people. Body slot 2 gives ten figures
            // with id 1002 and colours 0 to 9.
            auto* figure = new Human(1, slot + 1000);
            figure->colour = v;
            figures.addElement(figure);
        }
    }
    for (int i = 0; i < data->humans.size(); ++i)
        figures.addElement(data->humans.elementAt(i));
}

void BootForm::prepareHumans() {
    AppData* data = appData != nullptr ? appData : AppData::getInstance();
    // Has to precede collectFigures, which walks the people table that is rebuilt here.
    data->rebuildCharacters();
    Vector<Human> figures;
    collectFigures(data, figures);
    // The list is local and is emptied right after, so the preparation must not keep the pointer.
    data->prepareFigureImages(&figures);
    figures.removeAllElements();
}
