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
constexpr int kStepCourses = 12;
constexpr int kStepSounds = 13;
constexpr int kStepTextArchive = 14;
constexpr int kFirstTextStep = 15;
// Steps 15 to 32: the entries of the text archive.
constexpr std::array<const char*, 18> kTextSteps = {
    "manual.txt",  "talk.txt",      "news.txt",      "events.txt",   "evtmsgs.txt",  "strtbl.txt",
    "charas.txt",  "chips.txt",     "circuits.txt",  "entries.txt",  "sponsors.txt", "teams.txt",
    "carBodies.txt", "drives.txt",  "items.txt",     "trainings.txt", "parts.txt",   "partsType.txt"};

// The two talk entries outside Japanese.
const char* const kEnglishTalk70 = "0\t-1\tI see...\tWell, it may not be a bad idea to take another year to "
                                   "practice.\tI'm sure you can move up next time!";
const char* const kEnglishTalk71 = "3\t-1\tHow do you do? My name is Momo-lin Tuftwell.";

std::string dataFileName(int number) {
    const Ary<StringArray>& tables = AppData::nameTables;
    std::string name;
    if (tables.length > 1 && tables.get(1) != nullptr && number < tables.get(1)->length &&
        tables.get(1)->slots.at(static_cast<size_t>(number)) != nullptr)
        name = tables.get(1)->slots.at(static_cast<size_t>(number))->text;
    return name + ".dat";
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

template <class T> void keep(Ary<T>& into, Ary<T>* from) {
    into = from != nullptr ? *from : Ary<T>();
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
        chips->open(bytes, false);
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
    group->open(bytes, false);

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
    if (info != nullptr) {
        for (int line : appData->loadCourseInfo(String(info.get())))
            consoleWrite("info.csv line " + std::to_string(line) + ": not whole numbers, left out");
    }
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
    const String text(bytes.get());
    auto pieces = [&text](const char* separator) { return split(text, String(separator), true, false, false); };
    auto lines = [&text]() { return split(text, String("\n"), false, false, false); };

    const std::string& file = name.text;
    if (file == "manual.txt") {
        keep(appData->manualLines, pieces("|"));
    } else if (file == "talk.txt") {
        keep(appData->talkLines, pieces("|"));
        if (isEnglish()) {
            Ary<String>& talk = appData->talkLines;
            if (talk.length > 70) talk.set(70, new String(kEnglishTalk70));
            if (talk.length > 71) talk.set(71, new String(kEnglishTalk71));
        }
    } else if (file == "news.txt") {
        Ary<String>* entries = pieces("|");
        std::vector<int> keys;
        std::vector<String> titles;
        std::vector<String> texts;
        for (int i = 0; i < entries->length; ++i) {
            Ary<String>* fields = split(*entries->get(i), String("\t"), true, false, false);
            if (fields->length < 3) throw "news.txt entry " + std::to_string(i) + ": fewer than three fields";
            try {
                keys.push_back(BaseData::parseInteger(*fields->get(0)));
            } catch (const boost::bad_lexical_cast&) {
                throw "news.txt entry " + std::to_string(i) + ": the first field is no whole number";
            }
            titles.push_back(*fields->get(1));
            texts.push_back(*fields->get(2));
        }
        appData->newsKeys = keys;
        appData->newsTitles = titles;
        appData->newsTexts = texts;
    } else if (file == "evtmsgs.txt") {
        keep(appData->eventMessages, pieces("|"));
    } else if (file == "strtbl.txt") {
        EventData::loadStringTable(text);
    } else {
        Ary<String>* rows = lines();
        appData->loadTable(name, rows);
        if (file == "events.txt") {
            // The candidates in line order: events without conditions, or
            // whose first condition does not start with 0. Each line's event
            // is the one its id names (a later line with the same id took the
            // place): with every id on one line only, the events in the order
            // of their lines.
            std::vector<int> ids;
            const std::vector<int>& lineOf = appData->tableLines("events.txt");
            std::vector<int> idOfLine(static_cast<size_t>(rows->length), -1);
            int placed = 0;
            for (size_t id = 0; id < lineOf.size(); ++id) {
                if (lineOf[id] > 0 && lineOf[id] <= rows->length) {
                    idOfLine[static_cast<size_t>(lineOf[id] - 1)] = static_cast<int>(id);
                    ++placed;
                }
            }
            if (placed == rows->length) {
                ids = std::move(idOfLine);
            } else {
                for (int i = 0; i < rows->length; ++i)
                    ids.push_back(Columns(rows->get(i)).integer(0));
            }
            std::vector<EventData*> collected;
            for (int id : ids) {
                EventData* event = id < appData->events.length ? appData->events.get(id) : nullptr;
                if (event == nullptr) continue;
                if (event->conditions.empty() || event->conditions.front().empty() ||
                    event->conditions.front().front() != 0)
                    collected.push_back(event);
            }
            Ary<EventData> candidates(static_cast<int>(collected.size()));
            for (size_t i = 0; i < collected.size(); ++i)
                candidates.set(static_cast<int>(i), collected[i]);
            appData->eventCandidates = candidates;
        }
    }
}

void BootForm::finishLoading() {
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

void BootForm::failStep(int step, const std::string& reason) {
    delete textPack;
    textPack = nullptr;
    failedStep = step;
    failedFile = stepFile(step);
    failure = reason;
    setState(kStateFailed);
    consoleWrite("loading stopped at step " + std::to_string(step) + " (" + failedFile + "): " + reason);
    if (isHeadlessRun()) requestProgramExit(1);
}
