/*
 * Lets engine tests drive the application frame and the form stack with scripted answers and read
 * back what happened as lines of text. The form, the services, the hooks and the view target
 * append to string logs in call order, and joined() makes one string of a log for comparison. The
 * services and the hooks install themselves globally when built and clear that slot when
 * destroyed, so two of a kind must not overlap. The fixture resets the shared singletons and
 * settings before and after a test, and a derived fixture has to call its SetUp and TearDown.
 */
#pragma once

// Recording fakes for the edges of the application frame and the form stack.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GlobalObjects.h"
#include "core/Language.h"
#include "core/PackBuilder.h"
#include "core/SystemTime.h"
#include "core/TempDir.h"
#include "engine/Console.h"
#include "engine/EngineTestSupport.h"
#include "engine/app/DeviceFacts.h"
#include "engine/app/GameHooks.h"
#include "engine/app/IApplication.h"
#include "engine/app/MainView.h"
#include "engine/app/ViewTarget.h"
#include "engine/forms/FormManager.h"
#include "engine/forms/FormStackServices.h"
#include "platform/DeviceFacts.h"

namespace enginetest {

using Log = std::vector<std::string>;

// The separator depends on whether the result is still empty, so {"a", "b"} gives "a, b", while an
// empty first line leaves no trace.
inline std::string joined(const Log& log) {
    std::string s;
    for (const std::string& line : log)
        s += (s.empty() ? "" : ", ") + line;
    return s;
}

// A form whose steps answer from scripts (1 once a script runs out) and write
// "NAME step" into a shared log; an action can run inside a step.
class ScriptedForm : public FormBase {
  public:
    // The log is held by reference and must outlive the form's last step.
    ScriptedForm(Log& log, std::string name, int id = 1) : FormBase(id), log(log), name(std::move(name)) {}
    ~ScriptedForm() override {
        if (deleted != nullptr) *deleted = true;
    }

    // One answer is taken from the front per call: updates {0, 2} answers 0, then 2, then 1 from
    // there on.
    std::deque<int> inits, updates, resumes, releases;
    std::function<void()> onInit, onUpdate, onRelease;
    // Not owned. When set, the bool has to outlive the form, because the destructor writes true to
    // it.
    bool* deleted = nullptr;

    int init() override { return answer("init", inits, onInit); }
    int update() override { return answer("update", updates, onUpdate); }
    // Resume has no action; the empty function passed here is skipped in answer().
    int resume() override { return answer("resume", resumes, {}); }
    int release() override { return answer("release", releases, onRelease); }
    void paint(Graphics* /*g*/) override { log.push_back(name + " paint"); }

    Log& log;
    std::string name;

  private:
    // The step is logged before the action runs, so lines the action writes come after it. The
    // answer is read last, which lets an action still push or change the answer of the very step
    // it runs in.
    int answer(const char* step, std::deque<int>& script, const std::function<void()>& action) {
        log.push_back(name + " " + step);
        if (action) action();
        if (script.empty()) return 1;
        const int r = script.front();
        script.pop_front();
        return r;
    }
};

// Writes the form stack's calls to its edges into a log.
class RecordingServices : public FormStackServices {
  public:
    // The destructor clears the installed services outright and does not bring back earlier ones.
    explicit RecordingServices(Log& log) : log(log) { setFormStackServices(this); }
    ~RecordingServices() override { setFormStackServices(nullptr); }

    void announceSoftLabels(const String& a, const String& b) override {
        log.push_back("labels " + a.text + "/" + b.text);
    }
    void resumeInput() override { log.push_back("resumeInput"); }
    void resetSurfacesOnFormChange() override { log.push_back("resetSurfaces"); }
    void processTouches() override { log.push_back("touches"); }
    // Answers from the flag without a log line, so expected logs do not mention this question.
    bool textEntryIdle() override { return idle; }
    void latchInput() override { log.push_back("latch"); }
    void runScheduler() override { log.push_back("scheduler"); }
    void paintScreen(FormManager& forms) override {
        log.push_back("paintScreen");
        // The forms paint after the "paintScreen" line, so their own lines follow it in a shared
        // log. The screen is null unless a test sets it, which ScriptedForm allows because its
        // paint ignores the graphics.
        forms.paint(screen);
    }
    void endPaintPhase() override { log.push_back("endPaint"); }
    void selectLayer(Graphics* /*g*/, int layer, bool retain) override {
        log.push_back("layer " + std::to_string(layer) + (retain ? " retain" : ""));
    }

    Log& log;
    bool idle = true;
    Graphics* screen = nullptr;
};

// Game hooks that record what the application frame asks.
class FakeHooks : public GameHooks {
  public:
    FakeHooks() { setGameHooks(this); }
    ~FakeHooks() override { setGameHooks(nullptr); }

    // Makes the boot form on the first call only; a later call, such as the one during a resume,
    // just adds a line. The form logs to formLog, apart from the hooks' own lines. It is
    // registered in instancePool, and boot is a plain pointer that is not reset when the pool is
    // emptied.
    void createGameState() override {
        if (boot == nullptr) {
            boot = new ScriptedForm(formLog, "boot");
            instancePool.addElement(boot);
        }
        note("createGameState");
    }
    FormBase* bootForm() override {
        log.push_back("bootForm");
        return boot;
    }
    std::vector<std::vector<String>> nameLists() override {
        log.push_back("nameLists");
        return lists;
    }
    bool loadSystem() override {
        log.push_back("loadSystem");
        return systemLoaded;
    }
    std::vector<int> systemSettings() override { return settings; }
    void setBgmVolume(int level) override { log.push_back("setBgmVolume " + std::to_string(level)); }
    void reapplyBgmVolume() override { note("reapplyBgmVolume"); }
    bool isSePlaying(int id) override { return playing && playingId == id; }
    // Made on first request and registered in instancePool, so forms stays null until something
    // asks for the manager. The request leaves no log line.
    FormManager* formManager() override {
        if (forms == nullptr) {
            forms = new FormManager();
            instancePool.addElement(forms);
        }
        return forms;
    }
    // Logs first and then runs the base class's resume, so the state in brackets is the one before
    // the forms are told.
    void resumeForms() override {
        note("resumeForms");
        GameHooks::resumeForms();
    }
    BundleKeys bundleKeys() override { return {key, checksums}; }
    // Logs the request even when the index is out of range, but stores it only within the existing
    // settings. With the default empty list nothing is stored; a stored value shows up in the next
    // systemSettings().
    void setSystemSetting(int index, int value) override {
        log.push_back("setting " + std::to_string(index) + "=" + std::to_string(value));
        if (index >= 0 && index < static_cast<int>(settings.size()))
            settings[static_cast<size_t>(index)] = value;
    }
    void saveSystem() override { log.push_back("saveSystem"); }
    Image* raceMapImage() override { return raceMap; }
    ResourceManager* effectResources() override { return effects; }
    RaceView raceView(FormBase* /*race*/) override { return race; }
    void resetLayout(FormBase* form) override {
        log.push_back("resetLayout " + std::to_string(form->getId()));
    }
    // Without a formEvents function the answer is true for any event.
    bool handleEvent(FormBase* form, TouchEvent& e) override {
        return formEvents ? formEvents(form, e) : true;
    }
    bool isModeFlagSet(FormBase* form) override { return markedForms.count(form) > 0; }
    void loadSoftKeyTable(Ary<Ary<String>>* rows) override { log.push_back("softKeys " + describe(rows)); }
    void loadTextTable(Ary<Ary<String>>* rows) override { log.push_back("texts " + describe(rows)); }

    // A log line, with what `state` says at that moment in brackets when it is set.
    void note(const std::string& line) { log.push_back(state ? line + " [" + state() + "]" : line); }

    // Rows as "a|b;c|d".
    static std::string describe(Ary<Ary<String>>* rows) {
        // A null row adds nothing between its separators: the rows {a, b}, null, {c} give
        // "a|b;;c". The table itself and the cells must not be null.
        std::string s;
        for (int i = 0; i < rows->length; ++i) {
            Ary<String>* row = rows->get(i);
            if (i > 0) s += ";";
            for (int j = 0; row != nullptr && j < row->length; ++j)
                s += (j > 0 ? "|" : "") + row->get(j)->text;
        }
        return s;
    }

    Log log;
    Log formLog;
    // Called at the moment of a note(), not when it is assigned, so it shows how far a sequence
    // has come by that line.
    std::function<std::string()> state;
    ScriptedForm* boot = nullptr;
    FormManager* forms = nullptr;
    std::vector<std::vector<String>> lists{{String("SAVE")}, {String("title")}};
    bool systemLoaded = false;
    std::vector<int> settings;
    bool playing = false;
    int playingId = -1;
    std::vector<int> key;
    std::vector<long long> checksums;
    Image* raceMap = nullptr;
    ResourceManager* effects = nullptr;
    RaceView race;
    std::function<bool(FormBase*, TouchEvent&)> formEvents;
    std::set<FormBase*> markedForms;
};

// A bundle the first frame can start from: a "title" pack with empty tables
// and a "system" pack without pictures (each missing picture writes a console
// line).
inline void writeStartBundle(TempDir& bundle) {
    bundle.write("title.dat", buildPack({{"softkey.txt", {}}, {"text.txt", {}}}));
    bundle.write("system.dat", buildPack({}));
}

// A view target that writes its calls into a log.
class RecordingTarget : public ViewTarget {
  public:
    explicit RecordingTarget(Log& log) : log(log) {}

    int width() const override { return w; }
    int height() const override { return h; }
    void initView() override { log.push_back("initView"); }
    // Answers with complete, which a test can set to false to play a layout that is not finished.
    bool layout() override {
        log.push_back("layout");
        return complete;
    }
    void makeCurrent() override { log.push_back("makeCurrent"); }
    void beginFrame(int sw, int sh) override {
        log.push_back("beginFrame " + std::to_string(sw) + "x" + std::to_string(sh));
    }
    void present() override { log.push_back("present"); }
    // The new size is stored before onResize runs, because the callback may read w and h back from
    // this target.
    void setViewSize(int width, int height) override {
        log.push_back("setViewSize " + std::to_string(width) + "x" + std::to_string(height));
        w = width;
        h = height;
        if (onResize) onResize();
    }
    void setScreenSaverEnabled(bool on) override { log.push_back(on ? "screenSaver on" : "screenSaver off"); }
    void startTextInput(int x, int y, int width, int height) override {
        log.push_back("startTextInput " + std::to_string(x) + "," + std::to_string(y) + " " +
                      std::to_string(width) + "x" + std::to_string(height));
    }
    void stopTextInput() override { log.push_back("stopTextInput"); }

    Log& log;
    int w = 320;
    int h = 480;
    bool complete = true;
    std::function<void()> onResize;
};

// Every test starts from no singletons, fresh device facts, the default
// clock, no forced orientations and every frame painted (a view's frame
// leaves its own choice behind), and leaves the same behind.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The game's surfaces paint through GL: a headless context is current.
        glHost().makeCurrent();
        // Done here as well as in TearDown, so that leftovers of tests that do not use this
        // fixture have no effect.
        reset();
        facts =
            std::make_unique<platform::DeviceFacts>(coreClock(), platform::fixedBattery({false, 100}), model);
        installDeviceFacts(facts.get());
        // The sink captures this, so TearDown must put the previous one back before the fixture is
        // destroyed.
        previousSink = setConsoleSink([this](const std::string& line) { consoleLines.push_back(line); });
    }
    void TearDown() override {
        reset();
        // Only a plain pointer was installed, so it is withdrawn while facts still owns the
        // object.
        installDeviceFacts(nullptr);
        setConsoleSink(previousSink);
    }
    // Device facts for another model.
    void useModel(const std::string& name) {
        facts =
            std::make_unique<platform::DeviceFacts>(coreClock(), platform::fixedBattery({false, 100}), name);
        // The assignment above has destroyed the former facts, so the new pointer is installed
        // before anything asks for them.
        installDeviceFacts(facts.get());
    }

    // Read by SetUp; once that has run, a different model takes useModel().
    std::string model = "linux";
    std::unique_ptr<platform::DeviceFacts> facts;
    // What the engine wrote to the console during the test.
    std::vector<std::string> consoleLines;
    ConsoleSink previousSink;

  private:
    static void reset() {
        instancePool.removeAllElements();
        clearStatics();
        forcedOrientation = -1;
        pendingAutoOrientation = -1;
        // Orientation is fixed at 0 from here on; a test that turns the device sets -1 first.
        IApplication::setFixedOrientation(0);
        // This pair is what a launch on the model "linux" is expected to find.
        deviceClass = 2;
        newerDevice = true;
        setClock({});
        setLanguageHook({});
        FormManager::setPainting(FormManager::Painting::kEveryFrame);
    }
};

} // namespace enginetest
