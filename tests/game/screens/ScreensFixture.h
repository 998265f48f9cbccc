#pragma once

// The game's screens over the real application frame: the game's hooks with
// its form factories, a bundle of the packs the first frame reads, a save
// folder of the test's own, and frames driven one by one with keys tapped on
// the input host. The game state is the data tests' whole game, so tables
// and a new game are at hand (loadTables, startGame).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ProbeForm.h"
#include "core/BundleFiles.h"
#include "core/Language.h"
#include "core/PackBuilder.h"
#include "core/SystemTime.h"
#include "core/TempDir.h"
#include "engine/Console.h"
#include "engine/EngineTestSupport.h"
#include "engine/app/Canvas.h"
#include "engine/app/DeviceFacts.h"
#include "engine/app/Main.h"
#include "engine/app/MainView.h"
#include "engine/surfaces/GameView.h"
#include "engine/surfaces/SurfacesFixture.h"
#include "engine/touch/SurfaceBase.h"
#include "engine/touch/TouchComponent.h"
#include "game/app/GameFormFactory.h"
#include "game/data/EntryRecord.h"
#include "game/data/GameInt.h"
#include "game/data/WholeGameFixture.h"
#include "game/menus/SubForm.h"
#include "game/menus/SubFormFactory.h"
#include "game/screens/AppFormManager.h"
#include "engine/text/LocalizedText.h"
#include "game/screens/AppGameHooks.h"
#include "game/screens/ManualPages.h"
#include "platform/DeviceFacts.h"

// Engine services that also write the sound calls into a log.
class RecordingServices : public EngineServices {
  public:
    void setBackGroundMusicVolume(int level) override {
        calls.push_back("music volume " + std::to_string(level));
        EngineServices::setBackGroundMusicVolume(level);
    }
    void playSoundEffect(int slot, const std::string& name, bool flag) override {
        calls.push_back("effect " + std::to_string(slot));
        EngineServices::playSoundEffect(slot, name, flag);
    }
    std::vector<std::string> calls;
};

class ScreensTest : public WholeGameFixture {
  protected:
    void SetUp() override {
        WholeGameFixture::SetUp();
        enginetest::glHost().makeCurrent();
        resetEngine();
        facts = std::make_unique<platform::DeviceFacts>(coreClock(), platform::fixedBattery({false, 100}),
                                                        "linux");
        installDeviceFacts(facts.get());
        previousSink = setConsoleSink([this](const std::string& line) { consoleLines.push_back(line); });
        writeBundle(bootBundle());
        setBundleRoot(bundle.path());
        setGameHooks(&hooks);
    }
    void TearDown() override {
        resetEngine();
        manualPages.clear();
        setGameHooks(nullptr);
        setBundleRoot("");
        installDeviceFacts(nullptr);
        setConsoleSink(previousSink);
        WholeGameFixture::TearDown();
    }

    // The files of a small bundle that the boot form loads completely: the
    // system pictures, empty packs for every data file it reads or requires
    // for later, and a text
    // archive of the tables of WholeGameFixture with one-entry text lists.
    // The same bytes for every test: made once in a process.
    static std::map<std::string, std::vector<char>> bootBundle() {
        static const std::map<std::string, std::vector<char>> made = makeBootBundle();
        return made;
    }
    static std::map<std::string, std::vector<char>> makeBootBundle() {
        std::map<std::string, std::vector<char>> files;
        files["system.dat"] = buildPack(enginetest::systemPictures());
        for (const char* pack : {"com",    "room",      "race",      "chip",      "chip2",   "road",    "tchip",
                                 "body",   "head",      "caps",      "resident",  "vehicle", "map",     "title",
                                 "event",  "prize",     "design0",   "design1",   "design2", "chart",   "vehicle2",
                                 "load",   "lineup",    "ceremony0", "ceremony1", "ceremony2"})
            files[std::string(pack) + ".dat"] = buildPack({});
        std::vector<PackEntry> texts = {{"softkey.txt", {}},
                                        {"text.txt", {}},
                                        {"manual.txt", bytes("page 1|page 2")},
                                        {"talk.txt", bytes("0\t-1\thello")},
                                        {"news.txt", bytes("5\tA\tB")},
                                        {"evtmsgs.txt", bytes("message")},
                                        {"strtbl.txt", bytes("string")}};
        for (const auto& [file, rows] : tableRows()) {
            std::string text;
            for (size_t i = 0; i < rows.size(); ++i)
                text += (i > 0 ? "\n" : "") + rows[i];
            std::replace(text.begin(), text.end(), '|', '\t');
            texts.push_back({file, bytes(text)});
        }
        files["xls.dat"] = buildPack(texts);
        return files;
    }
    static std::vector<char> bytes(const std::string& text) { return {text.begin(), text.end()}; }
    void writeBundle(const std::map<std::string, std::vector<char>>& files) {
        for (const auto& [name, content] : files)
            bundle.write(name, content);
    }

    // The first frame of the program: the game state, the boot form, the
    // surfaces and the settings.
    void startFrame() {
        enginetest::beginFrame();
        Main::getInstance()->mainLoop();
    }
    // The first frame, then frames until the boot form has loaded the bundle
    // and handed over to the title. How many frames that takes depends on the machine (a loader turn ends
    // once one step has used up the frame's wall-clock budget), hence the generous bound.
    // The loading frames paint only when the stack changes: the boot screen's
    // own pictures are its tests' point, not the start of every other test.
    void start() {
        const FormManager::Painting painting = FormManager::painting();
        if (painting == FormManager::Painting::kEveryFrame) paintFrames(FormManager::Painting::kStackChanges);
        startFrame();
        FormBase* boot = dynamic_cast<FormBase*>(data()->bootForm);
        for (int i = 0; i < 400 && forms()->getCurrentForm() == boot; ++i)
            frame();
        paintFrames(painting);
    }
    void frame() {
        enginetest::beginFrame();
        Main::getInstance()->mainLoop();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // The key is down for one latch: the frame that latches it, then the
    // frame whose update sees it.
    void press(int mask) {
        canvas()->tapKey(mask);
        frame();
        frame();
    }
    // A finger on a point of the design (the view's units, 240 wide): down
    // in one frame, up in the next, as the executable's touches come.
    void tapDesignPoint(int x, int y) {
        GameView* view = GameView::getInstance();
        const float k = view->getScale() / 100.0f;
        TouchRecord down, up;
        down.add(0, view->getX() + x * k, view->getY() + y * k);
        up.add(1, view->getX() + x * k, view->getY() + y * k);
        canvas()->dispatchTouch(down);
        frame();
        canvas()->dispatchTouch(up);
    }
    // The screen point at the centre of a touch area of surface.
    static std::pair<float, float> screenCentre(SurfaceBase& surface, const TouchComponent& area) {
        const float k = surface.getScale() / 100.0f;
        return {surface.getX() + static_cast<float>(area.x + area.width / 2) * k,
                surface.getY() + static_cast<float>(area.y + area.height / 2) * k};
    }
    // Runs frames until the form is the top form; false after 20 frames.
    bool runUntilCurrent(FormBase* form) {
        for (int i = 0; i < 20 && forms()->getCurrentForm() != form; ++i)
            frame();
        return forms()->getCurrentForm() == form;
    }
    // Runs frames until the form is the top form, answering the windows on
    // the way as a player would: select every `every` frames while a
    // sub-screen that is no menu is on top (waits run out by themselves);
    // false after limit frames.
    bool answerUntilCurrent(FormBase* form, int limit = 600, int every = 20) {
        for (int i = 0; i < limit && forms()->getCurrentForm() != form; ++i) {
            auto* window = dynamic_cast<SubForm*>(forms()->getCurrentForm());
            if (window != nullptr && !window->isModeFlagSet() && i % every == every - 1)
                canvas()->tapKey(KeyState::kSelect);
            frame();
        }
        return forms()->getCurrentForm() == form;
    }
    // Shows form on top and runs frames until it has been updated once.
    void showAndRun(FormBase* form) {
        forms()->showForm(form);
        runUntilCurrent(form);
        frame();
    }

    // The first single race and the first series of the entries entered (a
    // series at its race seriesRace), their races singleWeeks and
    // seriesWeeks away.
    void enterFirstRaces(int singleWeeks, int seriesWeeks, int seriesRace = 0) {
        AppData* app = data();
        for (int i = 0; i < app->entries.length; ++i) {
            EntryData* e = app->entries.get(i);
            const bool single = e->kind == EntryData::SINGLE;
            const int race = single ? 0 : seriesRace;
            int& slot = app->gameRecord->ints.at(
                static_cast<size_t>(single ? GameInt::SINGLE_ENTRY_ID : GameInt::DOZAD_DOVU_ENTRY_ID));
            if (slot != -1 || static_cast<int>(e->races.size()) <= race) continue;
            slot = i;
            e->raceIndex = race;
            e->weekCount = e->races[static_cast<size_t>(race)][1] - (single ? singleWeeks : seriesWeeks);
        }
    }

    // A probe form on top that opens child as its child and, once the child
    // has left the stack, keeps its result in results.
    ProbeForm* opener(MyFormBase* child) {
        auto* f = new ProbeForm();
        showAndRun(f);
        f->onUpdate = [this, f] {
            if (f->childForm != nullptr && f->childForm->state == FormBase::kCreated) return;
            if (f->childForm != nullptr && forms()->indexOf(f->childForm) < 0)
                results.push_back(f->takeChildResult());
        };
        f->openChild(child);
        frame();
        return f;
    }

    // Which frames paint from here to the end of the test (every frame, as
    // each test starts): a test that plays on by keys where no picture is the
    // point paints none, or only those a form was shown or closed in.
    static void paintFrames(FormManager::Painting painting) { FormManager::setPainting(painting); }

    Canvas* canvas() { return Canvas::getInstance(); }
    AppFormManager* forms() { return AppFormManager::getInstance(); }
    AppData* data() { return AppData::getInstance(); }
    FormBase* top() { return forms()->getCurrentForm(); }
    template <class T> T* form(GameForm* f) { return dynamic_cast<T*>(f); }

    // The results the openers took.
    std::vector<int> results;
    GameFormFactory formFactory;
    SubFormFactory subFormFactory;
    AppGameHooks hooks{formFactory, subFormFactory};
    TempDir bundle;
    std::unique_ptr<platform::DeviceFacts> facts;
    std::vector<std::string> consoleLines;
    ConsoleSink previousSink;

  private:
    static void resetEngine() {
        instancePool.removeAllElements();
        clearStatics();
        // A game started in another language left its translations behind.
        loadTextTable(nullptr);
        forcedOrientation = -1;
        pendingAutoOrientation = -1;
        IApplication::setFixedOrientation(0);
        setClock({});
        setLanguageHook({});
        FormManager::setPainting(FormManager::Painting::kEveryFrame);
        // ... and the default currency and speed unit, which the first game of
        // a run takes from its language.
        AppData::defaultSettingsInts = NumArray<int>();
    }
};
