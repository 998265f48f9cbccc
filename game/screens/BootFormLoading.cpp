// The staged loader of the boot screen: one step per call of loadStep, so
// that the screen keeps being drawn between them.

#include <array>
#include <memory>
#include <string>

#include <boost/lexical_cast.hpp>

#include "core/BundleFiles.h"
#include "core/ByteArray.h"
#include "core/JarInflater.h"
#include "core/RecordStore.h"
#include "core/StringUtils.h"
#include "core/SystemTime.h"
#include "engine/Console.h"
#include "engine/app/Program.h"
#include "engine/resources/ResourceManager.h"
#include "game/data/AppData.h"
#include "game/screens/BootForm.h"
#include "game/screens/ManualPages.h"

namespace {

// Data-file numbers of the name list the record store reads.
constexpr int kTextArchive = 0;
constexpr int kMapFile = 15;

// Steps 0 to 11: the pack's name and data-file number.
struct GroupStep {
    const char* name;
    int file;
};
constexpr std::array<GroupStep, 12> kGroupSteps = {{{"com", 1},
                                                    {"room", 18},
                                                    {"race", 14},
                                                    {"chip", 7},
                                                    {"chip2", 22},
                                                    {"road", 21},
                                                    {"tchip", 20},
                                                    {"body", 16},
                                                    {"head", 17},
                                                    {"caps", 23},
                                                    {"resident", 5},
                                                    {"vehicle", 24}}};
// The packs the game opens after the boot, by data-file number (the title,
// the high scores, the prize, the room's designs, the ceremonies, the chart,
// the second car pictures) and by name (the loading scene, the news page, the
// pad): each is needed where it is drawn, so a missing one stops the boot.
constexpr std::array<int, 11> kLaterPacks = {2, 3, 6, 8, 9, 10, 11, 12, 13, 19, 25};
constexpr std::array<const char*, 3> kNamedPacks = {"load.dat", "lineup.dat", "system.dat"};
constexpr int kStepCourses = 12;
constexpr int kStepSounds = 13;
constexpr int kStepTextArchive = 14;
constexpr int kFirstTextStep = 15;
// Steps 15 to 32: the entries of the text archive.
constexpr std::array<const char*, 18> kTextSteps = {
    "manual.txt",  "talk.txt",      "news.txt",      "events.txt",   "evtmsgs.txt",  "strtbl.txt",
    "charas.txt",  "chips.txt",     "circuits.txt",  "entries.txt",  "sponsors.txt", "teams.txt",
    "carBodies.txt", "drives.txt",  "items.txt",     "trainings.txt", "parts.txt",   "partsType.txt"};

std::string dataFileName(int number) {
    return AppData::dataFileName(number);
}

// The bytes of a data file; a missing one stops the loading.
ByteArray* dataFile(int number) {
    ByteArray* bytes = RecordStore::loadRecord(1, number);
    if (bytes == nullptr) throw dataFileName(number) + " is missing";
    return bytes;
}

std::string twoDigits(int n) {
    std::string digits = std::to_string(n);
    return digits.size() < 2 ? "0" + digits : digits;
}


} // namespace

bool BootForm::loadStep() {
    progressTotal = kLoadingSteps;
    if (startMillis < 0) startMillis = currentTimeMillis();
    const int step = stepIndex;
    if (step >= kLoadingSteps) {
        finishLoading();
        return true;
    }
    if (step < static_cast<int>(kGroupSteps.size())) {
        loadGroupStep(step);
    } else if (step == kStepCourses) {
        loadCourses();
    } else if (step == kStepSounds) {
        loadSoundNames();
    } else if (step == kStepTextArchive) {
        openTextArchive();
    } else {
        loadTextStep(step);
    }
    ++stepIndex;
    return false;
}

void BootForm::loadGroupStep(int step) {
    const GroupStep& s = kGroupSteps.at(static_cast<size_t>(step));
    ByteArray* bytes = dataFile(s.file);
    if (appData->chipPacks.size() < 3) appData->chipPacks.resize(3, nullptr);

    // The chip group takes its second pack's folder-named entries.
    if (step == 4) {
        ResourceManager* chips = appData->chipPacks[0];
        if (chips == nullptr) throw std::string("the chip group is not loaded");
        chips->refuseFailedEntries(true);
        chips->open(bytes, false);
        chips->refuseFailedEntries(false);
        return;
    }
    std::unique_ptr<ResourceManager> group;
    if (step == 5 || step == 6) {
        // Only the sprite-bank index of the map-chip groups is read.
        const String none("");
        group = std::make_unique<ResourceManager>(&none, nullptr, &none);
        group->name = String(s.name);
    } else {
        group = std::make_unique<ResourceManager>(String(s.name));
    }
    // The figure packs' bank parts name the figure's own pictures by codes.
    group->setCodedParts(AppData::isFigurePack(s.name));
    // The boot's packs are whole or refused.
    group->refuseFailedEntries(true);
    group->open(bytes, false);
    group->refuseFailedEntries(false);

    auto replace = [&group](ResourceManager*& slot) {
        delete slot;
        slot = group.release();
    };
    switch (step) {
    case 0:
        // The pointer banks are drawn blended whatever their parts say.
        for (int bank : {0, 1})
            if (bank < group->sebs.length && group->sebs.get(bank) != nullptr) group->sebs.get(bank)->opaqueParts = false;
        replace(appData->comPack);
        break;
    case 1:
        replace(appData->roomPack);
        break;
    case 2:
        replace(appData->racePack);
        break;
    case 3:
        replace(appData->chipPacks[0]);
        break;
    case 5:
        replace(appData->chipPacks[1]);
        break;
    case 6:
        replace(appData->chipPacks[2]);
        break;
    case 7: {
        // Each bank's base: the negated y offset of its last layer showing
        // image 0 at frame 0.
        std::vector<int> base(static_cast<size_t>(group->sebs.length), 0);
        for (int i = 0; i < group->sebs.length; ++i) {
            Seb* seb = group->sebs.get(i);
            if (seb == nullptr) continue;
            for (const Seb::Record& layer : seb->evaluate(0))
                if (static_cast<int>(layer.size()) >= Seb::kFields && layer[Seb::kKind] == 0)
                    base[static_cast<size_t>(i)] = -layer[Seb::kOffY];
        }
        appData->bodyBankBase = base;
        replace(appData->bodyPack);
        break;
    }
    case 8:
        replace(appData->headPack);
        break;
    case 9:
        replace(appData->capsPack);
        break;
    case 10:
        replace(appData->residentPack);
        break;
    default:
        replace(appData->vehiclePack);
        break;
    }
}

void BootForm::loadCourses() {
    JarInflater pack(dataFile(kMapFile));
    appData->courseInfo.clear();
    std::unique_ptr<ByteArray> info(pack.getBytes(String("info.csv")));
    if (info != nullptr) appData->loadCourseInfo(String(info.get()));
    const int n = static_cast<int>(appData->courseInfo.size());
    appData->courseImages = Ary<ByteArray>(n);
    appData->courseMaps = Ary<ByteArray>(n);
    appData->courseMapFiles.assign(static_cast<size_t>(n), std::string());
    for (int i = 0; i < n; ++i) {
        if (ByteArray* image = pack.getBytes(String("course" + twoDigits(i) + ".gif"))) appData->courseImages.set(i, image);
    }
    for (int i = 0; i < n; ++i) {
        const std::string name = "course" + twoDigits(i) + ".mab";
        appData->courseMapFiles[static_cast<size_t>(i)] = name;
        if (ByteArray* map = pack.getBytes(String(name))) appData->courseMaps.set(i, map);
    }
    pack.close();
}

void BootForm::loadSoundNames() {
    appData->soundNames.clear();
    std::unique_ptr<ByteArray> bytes(readBundleFile(String("snd.inf")));
    if (bytes == nullptr) return;
    Ary<String>* lines = split(String(bytes.get()), String("\n"), true, false, false);
    for (int i = 0; i < lines->length; ++i)
        appData->soundNames.push_back(*lines->get(i));
}

void BootForm::openTextArchive() {
    delete textPack;
    textPack = nullptr;
    textPack = new JarInflater(dataFile(kTextArchive));
}

void BootForm::loadTextStep(int step) {
    const String name(kTextSteps.at(static_cast<size_t>(step - kFirstTextStep)));
    if (textPack == nullptr || !textPack->exists(name)) throw name.text + " is missing from " + dataFileName(kTextArchive);
    std::unique_ptr<ByteArray> bytes(textPack->getBytes(name));
    if (bytes == nullptr) throw name.text + " cannot be read";
    appData->loadTextEntry(name, String(bytes.get()));
}

void BootForm::finishLoading() {
    for (int number : kLaterPacks)
        if (!bundleFileExists(String(dataFileName(number)))) throw DamagedFile(dataFileName(number), "it is missing");
    for (const char* name : kNamedPacks)
        if (!bundleFileExists(String(name))) throw DamagedFile(name, "it is missing");
    // Every table is in: the rows that name other records are checked once.
    appData->validateTables();
    delete textPack;
    textPack = nullptr;
    consoleWrite("load total=" + std::to_string(currentTimeMillis() - startMillis) + "ms");
    stepIndex = kLoadingSteps + 1;
    // Also pads the people met to the people table, never cutting it.
    appData->loadCarryOver();
    if (manualPages.empty()) buildManualPages();
    prepareHumans();
}

std::string BootForm::stepFile(int step) const {
    if (step >= 0 && step < static_cast<int>(kGroupSteps.size()))
        return dataFileName(kGroupSteps.at(static_cast<size_t>(step)).file);
    if (step == kStepCourses) return dataFileName(kMapFile);
    if (step == kStepSounds) return "snd.inf";
    if (step == kStepTextArchive) return dataFileName(kTextArchive);
    if (step >= kFirstTextStep && step < kLoadingSteps) return kTextSteps.at(static_cast<size_t>(step - kFirstTextStep));
    return dataFileName(kTextArchive);
}

void BootForm::failStep(int step, const std::string& reason, const std::string& file) {
    delete textPack;
    textPack = nullptr;
    failedStep = step;
    failedFile = file.empty() ? stepFile(step) : file;
    failure = reason;
    setState(kStateFailed);
    consoleWrite("loading stopped at step " + std::to_string(step) + " (" + failedFile + "): " + reason);
    if (isHeadlessRun()) requestProgramExit(1);
}
