/*
 * Brings the game up on the first frame and runs the form stack on the later ones. Main::run
 * chooses between the two by initState, which changes only once the whole start-up has succeeded.
 * The start-up installs pack names, scramble key and checksums before it opens any pack, and turns
 * read failures into a StartupError naming the file. A separate pair of file-level variables links
 * muteMusicForEffect, which silences the music, with runFrame, which counts down to its return.
 */
#include "engine/app/Main.h"

#include <memory>
#include <string>

#include "core/Ary.h"
#include "core/BundleFiles.h"
#include "core/BundleKeys.h"
#include "core/Checksum.h"
#include "core/GlobalObjects.h"
#include "core/JarInflater.h"
#include "core/RecordStore.h"
#include "core/ResourceConnection.h"
#include "core/StringUtils.h"
#include "engine/app/Canvas.h"
#include "engine/app/DeviceFacts.h"
#include "engine/app/ExceptionText.h"
#include "engine/app/GameHooks.h"
#include "engine/forms/FormManager.h"
#include "platform/audio/Music.h"
#include "platform/audio/SoundEffects.h"
#include "engine/surfaces/GamePad.h"
#include "engine/surfaces/SurfaceManager.h"
#include "engine/text/LocalizedText.h"

namespace {

// The effect that runFrame is waiting for, with -1 for none; restoreDelay below has a meaning only
// while this is 0 or more.
int mutedEffect = -1;
int restoreDelay = 0;

// The rows of a table file of the pack: every line split at its tabs. Null
// when the file has no lines.
std::unique_ptr<Ary<Ary<String>>> readTable(JarInflater* pack, const char* name) {
    Ary<String>* lines = readLines(pack, String(name), false);
    if (lines == nullptr || lines->length < 1) return nullptr;
    auto rows = std::make_unique<Ary<Ary<String>>>(lines->length);
    for (int i = 0; i < lines->length; ++i) {
        String* line = lines->get(i);
        // A null line is split as an empty string, so row numbers keep matching line numbers.
        rows->set(i, split(line != nullptr ? *line : String(), String("\t"), false, false, false));
    }
    return rows;
}

// The game surface manager with the game view and the pad; a missing or
// damaged system pack stops the start.
// A bundle without its key file cannot descramble its packs: the line says
// so too.
void createSurfaces(bool keyFileMissing) {
    const std::string noKeys = keyFileMissing ? std::string("; the bundle has no key file \"") +
                                                    BUNDLE_KEYS_FILE + "\" to read it with"
                                              : std::string();
    try {
        SurfaceManager::getInstance();
    } catch (const String& message) {
        // A message that starts with "the pack" already names its file and is passed on as it
        // stands; anything else thrown is reported as damage to system.dat.
        if (message.text.starts_with("the pack")) throw StartupError(message.text + noKeys);
        throw StartupError("the pack \"system.dat\" is damaged: " + damageText(std::current_exception()) +
                           noKeys);
    } catch (...) {
        throw StartupError("the pack \"system.dat\" is damaged: " + damageText(std::current_exception()) +
                           noKeys);
    }
}

} // namespace

Main* Main::instance = nullptr;

Main* Main::getInstance(bool create) {
    if (instance == nullptr && create) {
        instance = new Main();
        // MainView::dealloc empties this pool at the end of the run, and the destructor then
        // resets the instance pointer.
        instancePool.addElement(instance);
    }
    return instance;
}

Main::Main() {
    mutedEffect = -1;
    restoreDelay = 0;
    currentApp = this;
    clearTextInput();
    suspended = false;
    textInputState = 0;
}

Main::~Main() {
    if (instance == this) instance = nullptr;
}

void Main::run() {
    if (initState == 0) {
        initialise();
    } else if (initState == 1) {
        runFrame();
    }
}

void Main::initialise() {
    GameHooks& hooks = gameHooks();
    setSize(String("ガレリオ"), 320, 480); // untranslated: the window keeps its own title
    setFrameRate(20);
    Canvas::getInstance();
    hooks.createGameState();
    hooks.formManager()->changeForm(hooks.bootForm());

    const std::vector<std::vector<String>> lists = hooks.nameLists();
    // The pack names are the second list; at() throws when the hooks give fewer than two lists.
    const std::vector<String>& packNames = lists.at(1);
    RecordStore::setDataFileNames(packNames);
    const BundleKeys keys = hooks.bundleKeys();
    // Key and checksums must be in place before createSurfaces and loadRecord below, which read
    // the packs.
    setScrambleKey(scrambleKeyBytes(keys.keyWords));
    setResourceChecksums(keys.checksums, true);
    // The key file is blamed only when the hooks supplied neither key words nor checksums and the
    // bundle really lacks the file.
    createSurfaces(keys.keyWords.empty() && keys.checksums.empty() &&
                   !bundleFileExists(String(BUNDLE_KEYS_FILE)));

    // The name is needed for the error messages: an empty list gives "title.dat", and a name
    // already ending in ".dat" stays unchanged.
    std::string packFile = packNames.empty() ? std::string("title") : packNames.front().text;
    if (!endsWith(String(packFile), ".dat")) packFile += ".dat";
    ByteArray* bytes = nullptr;
    try {
        bytes = RecordStore::loadRecord(1, 0);
    } catch (...) {
        throw StartupError("the pack \"" + packFile +
                           "\" is damaged: " + damageText(std::current_exception()));
    }
    // Null means that the pack is missing, while an exception from loadRecord means that it is
    // there but cannot be read; the two get different messages.
    if (bytes == nullptr) throw StartupError("the pack \"" + packFile + "\" is missing");
    std::unique_ptr<JarInflater> pack;
    try {
        pack = std::make_unique<JarInflater>(bytes);
    } catch (...) {
        throw StartupError("the pack \"" + packFile +
                           "\" is damaged: " + damageText(std::current_exception()));
    }
    // The program's texts and captions are Japanese; the two tables turn them
    // into the bundle's other language, so a Japanese device shows them as
    // they are written.
    if (!isJapaneseLanguage()) {
        if (auto rows = readTable(pack.get(), "softkey.txt")) hooks.loadSoftKeyTable(rows.get());
        if (auto rows = readTable(pack.get(), "text.txt")) hooks.loadTextTable(rows.get());
    }
    pack->close();
    pack.reset();

    // Without stored system data the pad starts in mode 1 with the status bar shown; otherwise
    // entry 18 of the settings decides, and a list of 18 entries or fewer counts as mode 0.
    if (!hooks.loadSystem()) {
        GamePad::getInstance()->setMode(1);
        setStatusBarMode(1);
        ::applyStatusBar(true);
    } else {
        const std::vector<int> settings = hooks.systemSettings();
        const int mode = settings.size() > 18 ? settings[18] : 0;
        GamePad::getInstance()->setMode(mode);
        if (mode == 1) {
            setStatusBarMode(1);
            ::applyStatusBar(true);
        }
    }
    initBackGroundMusic();
    clearSoundEffects();
    // Stays last: when a step above throws, initState is still 0 and another call of run would
    // begin the start-up again.
    initState = 1;
}

void Main::runFrame() {
    GameHooks& hooks = gameHooks();
    hooks.createGameState();
    FormManager* forms = hooks.formManager();
    // A step that returns 0 leaves the frame unfinished, so one call may run several steps before
    // the frame ends.
    while (forms->step() == 0) {
    }
    if (mutedEffect >= 0 && !hooks.isSePlaying(mutedEffect)) {
        // The test reads the value before the decrement: from 20, twenty silent frames count down
        // to 0 and the 21st restores the volume. If the effect sounds again meanwhile, the count
        // pauses rather than starting over.
        if (restoreDelay-- <= 0) muteMusicForEffect(-1);
    }
    clearStatics();
}

void runApplicationFrame(Main* app) {
    app->mainLoop();
}

void muteMusicForEffect(int effect) {
    GameHooks& hooks = gameHooks();
    mutedEffect = effect;
    restoreDelay = 20;
    if (effect >= 1) {
        hooks.setBgmVolume(0);
    } else {
        const std::vector<int> settings = hooks.systemSettings();
        // Entry 3 of the settings is the music volume; a list too short to hold it gives 0.
        hooks.setBgmVolume(settings.size() > 3 ? settings[3] : 0);
    }
}

int musicMuteEffect() {
    return mutedEffect;
}
int musicRestoreDelay() {
    return restoreDelay;
}
