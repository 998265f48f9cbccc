#include "engine/app/Program.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>

#include "core/BundleFiles.h"
#include "core/Language.h"
#include "core/SaveFolderLock.h"
#include "core/SystemTime.h"
#include "core/Thread.h"
#include "core/UserDefaults.h"
#include "engine/app/AppDelegate.h"
#include "engine/app/Canvas.h"
#include "engine/app/DeviceFacts.h"
#include "engine/app/ExceptionText.h"
#include "engine/app/GameHooks.h"
#include "engine/app/ViewTarget.h"
#include "engine/gl/TextEngine.h"
#include "platform/Battery.h"
#include "platform/Clock.h"
#include "platform/DeviceFacts.h"
#include "platform/FrameLoop.h"
#include "platform/Host.h"
#include "platform/InputScript.h"
#include "platform/Language.h"
#include "platform/Screenshots.h"
#include "platform/SdlLoading.h"
#include "platform/audio/OpenAlDevice.h"

namespace {

// The host of the running program and the exit status asked for.
platform::Host* runningHost = nullptr;
int requestedExit = 0;
bool roomTrace = false;
std::optional<int64_t> seedOption;

// Undoes what the run installed in the process, whichever way it ends.
struct Installation {
    ~Installation() {
        setGameHooks(nullptr);
        installDeviceFacts(nullptr);
        setClock({});
        Thread::setStepHook({});
        setLanguageHook({});
        setUrlOpener(nullptr);
        setSaveFolderReadOnly(false);
        runningHost = nullptr;
        requestedExit = 0;
        roomTrace = false;
        seedOption.reset();
    }
};

} // namespace

int runProgram(const platform::ProgramOptions& options, GameHooks& hooks, const std::string& defaultBundle,
               std::ostream& err) {
    const char* fromEnvironment = std::getenv("PITWALL_BUNDLE");
    std::string bundle = options.bundleDir;
    if (bundle.empty())
        bundle = fromEnvironment != nullptr && *fromEnvironment != 0 ? fromEnvironment : defaultBundle;
    setBundleRoot(bundle);
    if (!options.saveDir.empty()) setSaveFolder(options.saveDir);
    // One run at a time writes a save folder: a second would tear the
    // records the first one writes. A folder that takes no writes needs no
    // lock: the run plays without saving and says so once.
    SaveFolderLock saveLock;
    // The store works in the folder the lock holds, whatever comes to stand
    // at its path; the setting goes with the lock.
    struct HeldFolder {
        ~HeldFolder() { setHeldSaveFolder(-1); }
    } heldFolder;
    bool readOnlySaves = false;
    if (hooks.writesSaves()) {
        std::string why;
        const SaveFolderLock::Outcome outcome = saveLock.take(getSaveFolder(), why);
        if (outcome == SaveFolderLock::Outcome::Busy) {
            err << "pitwall: " << why << "; a second run needs a save folder of its own (--save-dir)\n";
            return 1;
        }
        readOnlySaves = outcome == SaveFolderLock::Outcome::Unusable || !saveLock.takesWrites(why);
        if (readOnlySaves) {
            saveLock.release();
            err << "pitwall: " << why << "; games will not be saved\n";
        }
    }
    setSaveFolderReadOnly(readOnlySaves);
    setHeldSaveFolder(saveLock.descriptor());
    platform::setLanguageSetting(options.language);
    if (options.seed) std::srand(static_cast<unsigned>(*options.seed));

    std::optional<platform::InputScript> script;
    if (!options.inputFile.empty()) {
        script.emplace();
        std::string error;
        if (!platform::loadInputScript(options.inputFile, *script, error)) {
            err << "pitwall: " << error << "\n";
            return 2;
        }
    }

    const bool deterministic = platform::usesVirtualClock(options);
    std::optional<platform::VirtualClock> clock;
    if (deterministic) clock.emplace(options.startTimeMillis);
    platform::DeviceFacts facts(coreClock(),
                                deterministic ? platform::fixedBattery({false, 100})
                                              : platform::BatteryReader(platform::readSystemBattery),
                                options.deviceModel);
    Installation installation;
    if (clock) {
        setClock([&clock] { return clock->currentTimeMillis(); });
        Thread::setStepHook([&clock] { clock->onSchedulerStep(); });
    }
    installDeviceFacts(&facts);
    setGameHooks(&hooks);

    // Fontconfig sets itself up, and SDL is loaded for the window, while the GL context is
    // made. A headless run has no use for SDL (its music and effects go through OpenAL): the
    // library and the 41 it brings (about 4 MB resident) stay out of it unless the battery
    // is read.
    prepareTextEngine();
    // The sound device and its context are opened meanwhile too: the title's music takes them.
    startOpeningOpenAl();
    if (!options.headless) platform::startLoadingSdl();
    platform::HostConfig config;
    std::string note;
    std::string error;
    std::unique_ptr<platform::Host> host = platform::createHost(options.headless, config, note, error);
    if (!host) {
        err << "pitwall: no GL context: " << error << "\n";
        return 1;
    }
    if (!note.empty()) err << "pitwall: " << note << "\n";
    setUrlOpener(&host->urlOpener());
    runningHost = host.get();
    roomTrace = options.traceRoom;
    seedOption = options.seed;

    std::optional<platform::ScreenshotWriter> screenshots;
    if (!options.screenshot.empty()) {
        screenshots.emplace(options.screenshot, options.screenshotEvery);
        host->setScreenshotWriter(&*screenshots);
    }

    HostViewTarget target(*host);
    AppDelegate delegate(target);
    int status = 0;
    try {
        host->setListener(&delegate);
        delegate.applicationDidFinishLaunching();
        platform::FrameLoopSettings settings;
        settings.frameLimit = options.frames;
        settings.paced = !host->isHeadless();
        platform::FrameLoop loop(*host, delegate, settings, clock ? &*clock : nullptr,
                                 script ? &*script : nullptr);
        loop.run();
        host->readUnreadFrame();
    } catch (...) {
        err << "pitwall: " << exceptionText(std::current_exception()) << " (bundle " << bundle << ")\n";
        status = 1;
    }
    try {
        delegate.shutdown();
    } catch (...) {
        err << "pitwall: while shutting down: " << exceptionText(std::current_exception()) << "\n";
        status = 1;
    }
    host->setListener(nullptr);
    host->setScreenshotWriter(nullptr);
    if (screenshots && status == 0 && !screenshots->finish()) {
        err << "pitwall: " << screenshots->error() << "\n";
        status = 1;
    }
    return std::max(status, requestedExit);
}

bool isHeadlessRun() {
    return runningHost != nullptr && runningHost->isHeadless();
}

bool isRoomTraceRun() {
    return roomTrace && isHeadlessRun();
}

std::optional<int64_t> programSeed() {
    return seedOption;
}

void requestProgramExit(int status) {
    if (runningHost == nullptr) return;
    requestedExit = std::max(requestedExit, status);
    runningHost->requestQuit();
}
