/*
 * Checks a finished bundle folder by reading it back through the game's own loader code, and
 * collects faults as BundleProblem values so that one run reports many of them. Checker::run goes
 * through fixed stages: the key file first, because the packs open only after its key and
 * checksums are installed, then packs, tables, texts, sounds and courses, whose results the later
 * cross checks compare with each other. Two further entry points load the tables with the game's
 * classes and look up the program's texts in the translation tables. These entry points share
 * process-wide state (bundle root, scramble key, checksums, object pool, statics) and reset it
 * before returning, so their calls must not overlap.
 */
#include "tools/bundle/BundleCheck.h"

#include "core/BundleFiles.h"
#include "core/BundleKeys.h"
#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/Checksum.h"
#include "core/GlobalObjects.h"
#include "core/JarInflater.h"
#include "core/Multibyte.h"
#include "core/ResourceConnection.h"
#include "core/StringUtils.h"
#include "core/StringsFile.h"
#include "game/data/AppData.h"
#include "game/data/EventData.h"
#include "game/data/BaseData.h"
#include "game/race/Map.h"
#include "tools/bundle/ProgramTexts.h"
#include "tools/bundle/TableLayouts.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The data files the boot loader, the surfaces and the figure loader open.
const char* const kRequiredPacks[] = {"xls",      "com",     "title",    "room", "race", "chip",
                                      "chip2",    "road",    "tchip",    "body", "head", "caps",
                                      "resident", "vehicle", "vehicle2", "map",  "load", "system"};
// Packs opened by index files of their own: the room's designs of the three
// garage levels and the championship chart's two sets, and the story
// windows' three pictures in the common pack.
struct IndexedPack {
    // The key in Checker::packs, which differs from the file when one archive is opened more than
    // once: chart.dat is held as "chart1" and again as "chart2", each with its own pair of index
    // files.
    const char* name;
    const char* file;
    const char* images;
    const char* banks;
    // When set, openPacks reports a pack whose image index or bank index is absent or empty. The
    // plain packs leave it false, since a pack without an index is accepted there.
    bool needsIndexes;
};
// com.dat appears here three times besides its plain entry in kRequiredPacks, so its content is
// held as "com", "com0", "com1" and "com2". A bank number means something only together with one
// of these names: bank 1 of "com" and bank 1 of "com0" come from different index files.
const IndexedPack kIndexedPacks[] = {{"design0", "design0", "img.inf", "seb.inf", true},
                                     {"design1", "design1", "img.inf", "seb.inf", true},
                                     {"design2", "design2", "img.inf", "seb.inf", true},
                                     {"chart1", "chart", "img1.inf", "seb1.inf", true},
                                     {"chart2", "chart", "img2.inf", "seb2.inf", true},
                                     // The story windows' three pictures in the common pack.
                                     {"com0", "com", "img0.inf", "seb0.inf", true},
                                     {"com1", "com", "img1.inf", "seb1.inf", true},
                                     {"com2", "com", "img2.inf", "seb2.inf", true}};
const char* const kTextEntries[] = {"talk.txt",   "evtmsgs.txt", "strtbl.txt", "news.txt",
                                    "manual.txt", "softkey.txt", "text.txt"};
// Keys that both language files must hold. checkStrings allows a %d in keyboardInputMax alone, so
// a new key with a number place needs its own case there.
const char* const kStringKeys[] = {"buttonOK",          "buttonBack",          "keyboardInputMax",
                                   "keyboardInputNone", "keyboardInputSystem", "Pick a Music1"};
// Pictures of the pad and the game view.
const char* const kSystemPictures[] = {"keypad01.png", "keypad02.png", "battery.png", "buttoneffect.png"};
// Events 0 to 273 must each have a row. Rows beyond these are accepted and go through the same
// column checks.
constexpr int kEventCount = 274;
constexpr int kPeopleCount = 61;
constexpr int kChipModelCount = 27;
// The chip-model flag of ground off the track.
constexpr int kOffTrackFlag = 0x20;
constexpr int kCarBodyCount = 7;
constexpr int kEntryCount = 4;
constexpr int kTalkCount = 72;
constexpr int kManualPages = 32;
constexpr int kParameterCount = 15;
// The largest value of a signed byte, used as the limit both for single indexes (drivers, rival
// teams) and for the row counts of the saved tables.
constexpr int kMaxSavedIndex = 127;
// The smallest int, written as a subtraction because the literal 2147483648 does not fit an int
// and negating it would not give an int constant.
constexpr int kParamRef = -2147483647 - 1;

// The hundred lowest ints, -2147483648 to -2147483549, mark a script or condition value that
// refers to a parameter instead of naming a record. Such a value has no fixed target here, so the
// existence checks let it pass.
bool isParamRef(int v) {
    return v <= kParamRef + 99;
}

// The frame of com.dat bank 8 that shows an empty part slot.
constexpr int kEmptySlotIcon = 18;

std::string str(int v) {
    return std::to_string(v);
}

// A sprite bank's frame count and the largest image number its parts use.
struct BankInfo {
    // Stays 0 only in a default BankInfo: readBank refuses a bank with fewer than one frame. That
    // is why bankFrames can use 0 to say that there is no such bank.
    int frames = 0;
    int tracks = 0;
    // Stays -1 when no part draws a picture, because the negative part kinds never raise the
    // maximum above it. openPacks skips the lookup of the image in that case.
    int maxImage = -1;
    // Image numbers of the picture parts (kind 0 and above), each held once, so the checks that
    // walk this set meet a picture once per bank however many keys draw it.
    std::set<int> images;
    // The picture part of each key of the first track, by its frame: the
    // image number and the source corner.
    std::map<int, std::array<int, 3>> firstTrackCells;
    // The source rectangles (x, y, w, h) drawn from the figure's body
    // picture (part images 10 and above of the figure packs).
    std::set<std::array<int, 4>> bodyCells;
};

// Walks a sprite bank byte by byte in the order of its layout and keeps only what the checks
// compare. Numbers are big-endian. On any fault it returns nothing and puts the reason into why,
// worded to follow "the bank does not read: ".
std::optional<BankInfo> readBank(const std::vector<char>& b, std::string& why) {
    size_t at = 0;
    auto byte = [&]() -> int {
        // The one bounds test of the reader. Every read passes through here, so a truncated bank,
        // and also a skip that moved past the end, surfaces at the next byte read; the string is
        // caught at the end of readBank. An empty bank ends the same way.
        if (at >= b.size()) {
            throw std::string("it ends early");
        }
        return static_cast<unsigned char>(b[at++]);
    };
    auto i16 = [&]() -> int {
        const int hi = byte();
        const int lo = byte();
        // The cast to short brings the sign back: the bytes FF FE give 65534 and then -2. Part
        // kinds depend on it, since the negative ones have another layout than the pictures.
        return static_cast<short>((hi << 8) | lo);
    };
    try {
        BankInfo info;
        // The sign of the first byte tells the two layouts apart. FF is -1 and means version 1,
        // with the track count in the next two bytes. A bank starting 00 03 has no version byte:
        // the same two bytes are already its track count, 3.
        const int b0 = static_cast<signed char>(b.empty() ? 0 : b[0]);
        int version = 0;
        int tracks = 0;
        if (b0 < 0) {
            version = -b0;
            // Steps over the version byte, which b0 only peeked at; without this the track count
            // would be read one byte too early.
            byte();
            tracks = i16();
        } else {
            tracks = i16();
        }
        // A later version could have keys of another size, and reading on would report misleading
        // faults deep inside the tracks, so the reader stops here.
        if (version > 1) {
            why = "its version " + str(version) + " is unknown";
            return std::nullopt;
        }
        info.frames = i16();
        info.tracks = tracks;
        if (tracks < 0 || info.frames < 1) {
            why = "it has " + str(tracks) + " tracks and " + str(info.frames) + " frames";
            return std::nullopt;
        }
        for (int t = 0; t < tracks; ++t) {
            const int keys = i16();
            // Version 0 has one more 16-bit value after each track's key count. It has to be
            // consumed to stay in step, though no check uses it.
            if (version == 0) {
                i16();
            }
            int lastFrame = -1;
            for (int k = 0; k < keys; ++k) {
                const int frame = i16();
                const int kind = i16();
                if (version == 0) {
                    // A version 0 key is 20 bytes long: frame, kind and eight more 16-bit values.
                    // Its cells are not recorded, so firstTrackCells and bodyCells stay empty for
                    // such banks and the checks built on them find nothing to compare.
                    for (int i = 0; i < 8; ++i) {
                        i16();
                    }
                } else {
                    // A version 1 key varies in length with its kind. A picture (kind 0 and above)
                    // takes 18 bytes, or 22 when its blend byte is not 0; kind -1 takes 13, and
                    // kinds -2 to -6 take 17. One wrong branch shifts all following keys, which
                    // then shows as a bad frame number or as left-over bytes.
                    i16();
                    i16();
                    const int blend = byte();
                    if ((kind >= 0 && blend != 0) || (kind <= -2 && kind >= -6)) {
                        // The four bytes are skipped without a bounds test of their own. If they
                        // lie past the end, the next byte() call throws, because width and height
                        // always follow.
                        at += 4;
                    }
                    int sx = 0;
                    int sy = 0;
                    if (kind >= 0) {
                        sx = i16();
                        sy = i16();
                        // Only track 0 is recorded, by key frame. The check of the icon bank
                        // compares these cells to see whether two frames show the same picture.
                        if (t == 0) {
                            info.firstTrackCells[frame] = {kind, sx, sy};
                        }
                    }
                    const int w = i16();
                    const int h = i16();
                    if (kind >= 0) {
                        byte();
                    }
                    // Part images from 10 up are the body pictures in the figure packs. The
                    // rectangle is recorded for a bank of any pack, but only checkPoseCells reads
                    // the set, and it looks at the body pack alone.
                    if (kind >= 10) {
                        info.bodyCells.insert({sx, sy, w, h});
                    }
                }
                // Frames must rise strictly within a track and stay below the frame count. As
                // lastFrame starts at -1, a negative first frame is refused too. With 10 frames,
                // keys at 0, 4 and 9 pass, while 0, 4, 4 or a key at 10 fail.
                if (frame <= lastFrame || frame >= info.frames) {
                    why = "track " + str(t) + " has a key at frame " + str(frame) + " out of order or range";
                    return std::nullopt;
                }
                lastFrame = frame;
                info.maxImage = std::max(info.maxImage, kind);
                if (kind >= 0) {
                    info.images.insert(kind);
                }
            }
        }
        // The tracks must use up the bank exactly. This is also the last test of whether the
        // layout was followed, since a wrong key size rarely ends on the final byte.
        if (at != b.size()) {
            why = "it has bytes after its last track";
            return std::nullopt;
        }
        return info;
    } catch (const std::string& e) {
        why = e;
        return std::nullopt;
    }
}

// The width and height of PNG bytes, or nothing.
std::optional<std::pair<int, int>> pngSize(const std::vector<char>& b) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The shortest header that holds a size is 24 bytes: 8 of signature, 4 of chunk length, "IHDR"
    // at 12, the width at 16 and the height at 20. Only this header is looked at, so a picture
    // with damaged pixel data still counts as a PNG.
    if (b.size() < 24 || !std::equal(sig, sig + 8, reinterpret_cast<const unsigned char*>(b.data())) ||
        std::string(b.data() + 12, 4) != "IHDR") {
        return std::nullopt;
    }
    auto be = [&](size_t at) {
        return static_cast<int>(
            (static_cast<unsigned char>(b[at]) << 24) | (static_cast<unsigned char>(b[at + 1]) << 16) |
            (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]));
    };
    return std::make_pair(be(16), be(20));
}

// An empty slot reads as an empty text, while an index outside the array throws from at(), so
// callers loop within the array's length.
std::string textAt(const StringArray& texts, int i) {
    const String* s = texts.slots.at(static_cast<size_t>(i));
    return s != nullptr ? s->text : std::string();
}

// Copies the bytes, so the result stays valid after the array is freed. A null or empty array
// gives an empty vector, which lets callers pass the result of a failed read straight in.
std::vector<char> bytesOf(ByteArray* a) {
    std::vector<char> v;
    if (a != nullptr && a->length > 0) {
        v.assign(a->getData(), a->getData() + a->length);
    }
    return v;
}

std::string textOf(const std::vector<char>& b) {
    std::string s(b.begin(), b.end());
    // Drops carriage returns so that a file with Windows line ends splits into the same pieces as
    // one without them.
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

// The pieces of a text split at one character, each trimmed, empty ones kept
// (the list readers of the boot loader).
std::vector<std::string> pieces(const std::string& text, const char* separator) {
    // Uses the game's own split, so that a text falls apart here exactly as it does in the boot
    // loader. Keeping empty pieces matters, because the position of a piece is its number:
    // dropping one would renumber all that follow.
    std::vector<std::string> out;
    Ary<String>* parts = split(String(text), String(separator), true, false, false);
    for (int i = 0; i < parts->length; ++i) {
        out.push_back(parts->get(i)->text);
    }
    return out;
}

// One pack as the game's resource group would see it.
struct Pack {
    std::string name;
    // Stays open for as long as the pack is held, because the table and text checks read lines
    // through it long after openPacks has finished. Being a unique_ptr, it makes Pack movable but
    // not copyable.
    std::unique_ptr<JarInflater> jar;
    // Each entry's unpacked bytes by name. Two entries of one name collapse into one here, which
    // is how openPacks notices them.
    std::map<std::string, std::vector<char>> entries;
    // id -> entry line of the image and bank indexes (after the id rule).
    std::map<int, std::string> images;
    std::map<int, std::string> banks;
    // Holds only the banks that could be read. An id found in banks but not here has been reported
    // already, and bankFrames gives 0 for it.
    std::map<int, BankInfo> bankInfo;
};

// A data table read back: its rows of trimmed columns.
struct Table {
    // Null in a table that was never read. Such a table has no rows either, and the column helpers
    // touch the layout only for an existing row.
    const TableLayout* layout = nullptr;
    std::string where;
    // A short line is padded with empty columns up to the layout's width, so each row has at least
    // the columns its layout names.
    std::vector<std::vector<std::string>> rows;
    // Rows by id (line number or column 0).
    std::map<int, size_t> byId;

    // The number of rows, not of distinct ids: with an id given twice, this is larger than byId.
    int count() const { return static_cast<int>(rows.size()); }
    bool has(int id) const { return byId.count(id) != 0; }
};

// One check of one folder. The stages of run fill the maps and lists below, and later stages read
// what earlier ones stored, so an object is meant for a single run: a second one would append to
// the cues, the course count and the problems of the first.
class Checker {
  public:
    explicit Checker(std::string folder) : folder(std::move(folder)) {}

    std::vector<BundleProblem> run();

  private:
    // Rows are counted from 0, and -1 stands for the file as a whole. Recording a problem does not
    // stop the check; each caller decides whether it can go on.
    void fail(const std::string& file, int row, const std::string& reason) {
        problems.push_back({file, row, reason});
    }
    void checkKeys();
    void openPacks();
    void readIndexes(Pack& pack, const char* images = "img.inf", const char* banks = "seb.inf");
    void readTables();
    void readTexts();
    void checkPackContents();
    void checkSounds();
    void checkStrings();
    void checkTranslations();
    void checkCourses();
    // One course as the race reads and builds it, its grid slots on road
    // cells, and the tile sets and the circuit set of pictures it names.
    void checkCourse(const std::string& where, int number, const std::vector<char>& bytes);
    // Each circuit is raced with one lap count, and each race's field (the
    // rivals and the team's two cars) finds a grid slot on the circuit.
    void checkRaceFields(const Table& entries);
    void checkTables();
    void checkPeople(const Table& t);
    void checkEntries(const Table& t);
    void checkConditions(const Table& t, size_t row, const char* column);
    void checkScript(const Table& t, size_t row, const char* column, bool sponsorScript);
    void checkFigurePicture(const Table& t, size_t row, const std::string& part, int number);
    void checkPiecePicture(const Pack& p, int id, const std::string& file);
    void checkPoseCells();
    std::set<std::string> englishTexts();
    // A car races only with a durability (parameter 3) and a brake
    // (parameter 10) above 0: the body's row, reported on the body's own row
    // or on the row (of table `at`) that names the body.
    void checkRaceParameters(const Table& bodies, size_t row, const char* what, const Table* at = nullptr,
                             int atRow = -1);

    // Column helpers; a value that does not read records a problem.
    const std::string& cell(const Table& t, size_t row, const char* column) const;
    std::optional<int> integer(const Table& t, size_t row, const char* column);
    std::optional<std::vector<int>> list(const Table& t, size_t row, const char* column);
    std::optional<std::vector<std::vector<int>>> groups(const Table& t, size_t row, const char* column);

    // Returns null for a pack that is not open. The pointer stays good while other packs are
    // added, since the elements of a std::map do not move.
    Pack* pack(const std::string& name) {
        const auto found = packs.find(name);
        return found == packs.end() ? nullptr : &found->second;
    }
    // Gives 0 alike for a missing pack, a missing bank and an unreadable one. A test of the form
    // "frame >= bankFrames(...)" therefore fails in all three cases without a separate null check.
    int bankFrames(const std::string& pack, int bank) {
        Pack* p = this->pack(pack);
        if (p == nullptr) {
            return 0;
        }
        const auto found = p->bankInfo.find(bank);
        return found == p->bankInfo.end() ? 0 : found->second.frames;
    }
    // Looks only at the pack's image index. Whether the listed picture is really there is tested
    // once, in openPacks.
    bool hasImage(const std::string& packName, int id) {
        Pack* p = pack(packName);
        return p != nullptr && p->images.count(id) != 0;
    }
    // Indexing creates an empty table for a name that was never read, so callers always get a
    // valid reference. An added name also changes the size of the map, which checkTables compares
    // with the number of layouts.
    const Table& table(const char* file) { return tables[file]; }

    std::string folder;
    std::vector<BundleProblem> problems;
    std::map<std::string, Pack> packs;
    std::map<std::string, Table> tables;
    std::vector<std::string> talk;
    std::vector<std::string> messages;
    std::vector<std::string> strings;
    std::vector<std::string> news;
    // Line by line the content of snd.inf, where the position is the cue number. Empty lines stay
    // in, as cues without a sound.
    std::vector<std::string> cues;
    // Counts the course rows of info.csv, also those whose files were faulty, so that course
    // numbers in the circuits table are compared with the full list.
    int courseCount = 0;
    // The grid slots of each course read, by course number.
    std::map<int, int> courseSlots;
};

// Compares the key file with the folder in both directions, then installs the key and the
// checksums for the loader. Without a readable key file it returns before installing anything, so
// the packs opened next do so without the bundle's key.
void Checker::checkKeys() {
    BundleKeys keys;
    std::string error;
    if (!fs::is_regular_file(fs::path(folder) / BUNDLE_KEYS_FILE)) {
        fail(BUNDLE_KEYS_FILE, -1, "the bundle has no key file");
        return;
    }
    if (!loadBundleKeys(keys, error)) {
        fail(BUNDLE_KEYS_FILE, -1, error);
        return;
    }
    if (keys.keyWords.size() != 11) {
        fail(BUNDLE_KEYS_FILE, -1,
             "the key has " + str(static_cast<int>(keys.keyWords.size())) + " words, not 11");
    }
    std::set<long long> listed;
    // The checksums are a flat list of pairs, the sum of a file's name followed by the sum of its
    // content, hence the step of two. The bound i + 1 keeps a last element without a partner from
    // being read as a pair.
    for (size_t i = 0; i + 1 < keys.checksums.size(); i += 2) {
        listed.insert(keys.checksums[i]);
    }
    std::set<long long> shipped;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // Only files directly in the folder whose names end in ".dat" are listed in the checksum
        // table; the minimum of five characters asks for at least one before the ending. Sounds
        // and string files are covered by their own checks.
        if (!e.is_regular_file() || name.size() < 5 || name.compare(name.size() - 4, 4, ".dat") != 0) {
            continue;
        }
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        const std::string content = s.str();
        // The sum is taken over the file name with its ending and without the folder. The content
        // sum below is over the bytes as they lie on disk, before any descrambling.
        const long long nameSum = crc32Of(std::vector<char>(name.begin(), name.end()));
        shipped.insert(nameSum);
        bool found = false;
        for (size_t i = 0; i + 1 < keys.checksums.size(); i += 2) {
            if (keys.checksums[i] == nameSum) {
                found = true;
                if (keys.checksums[i + 1] != crc32Of(std::vector<char>(content.begin(), content.end()))) {
                    fail(name, -1,
                         "its content does not match its checksum in " + std::string(BUNDLE_KEYS_FILE));
                }
                // The first pair of a name decides. A second pair for the same name is caught by
                // the size comparison further down.
                break;
            }
        }
        if (!found) {
            fail(name, -1, "the checksum table has no pair for it");
        }
    }
    for (long long sum : listed) {
        if (shipped.count(sum) == 0) {
            fail(BUNDLE_KEYS_FILE, -1, "the checksum table lists a data file the bundle does not hold");
        }
    }
    // The set holds each name once, so a repeated name makes it smaller than the list. Four pairs
    // naming three files give 3 * 2 = 6 against a list of 8.
    if (listed.size() * 2 != keys.checksums.size()) {
        fail(BUNDLE_KEYS_FILE, -1, "the checksum table names a file twice");
    }
    // Has to happen before openPacks, whose openResource calls depend on this process-wide key.
    // checkBundle clears both settings again when the run is over.
    setScrambleKey(scrambleKeyBytes(keys.keyWords));
    setResourceChecksums(keys.checksums, true);
}

// Fills the image and bank lists of a pack from its two index files. An index the pack does not
// hold is passed over in silence; openPacks decides from the empty map whether that is a fault.
void Checker::readIndexes(Pack& p, const char* images, const char* banks) {
    // The id rule of the resource groups: "ID<TAB>NAME", or a line without a
    // tab, which takes the smallest id no line holds.
    const std::pair<const char*, std::map<int, std::string>*> indexes[] = {{images, &p.images},
                                                                           {banks, &p.banks}};
    for (const auto& [file, into] : indexes) {
        const auto entry = p.entries.find(file);
        if (entry == p.entries.end()) {
            continue;
        }
        const std::string where = p.name + ".dat/" + file;
        // The lines are collected first and numbered afterwards, because a line without an id may
        // only take a number that no line anywhere in the file claims.
        std::vector<std::pair<int, std::string>> lines;
        Ary<String>* read = readLines(p.jar.get(), String(file), false);
        for (int i = 0; i < read->length; ++i) {
            const std::string line = String(*read->get(i)).trim();
            if (line.empty()) {
                continue;
            }
            Ary<String>* columns = split(String(line), String("\t"), true, false, false);
            if (columns->length >= 2) {
                try {
                    lines.emplace_back(boost::lexical_cast<int>(columns->get(0)->text),
                                       columns->get(1)->text);
                } catch (const boost::bad_lexical_cast&) {
                    // The line is reported and then left out, so anything that refers to the
                    // intended id is reported as well.
                    fail(where, i, "the id \"" + columns->get(0)->text + "\" is no number");
                }
            } else {
                // An id of -1 marks a line that still needs a number.
                lines.emplace_back(-1, line);
            }
        }
        std::set<int> used;
        for (const auto& [id, name] : lines) {
            // Reported for the whole file, as blank lines were dropped and positions in this list
            // no longer match the file's rows. The name given last is the one that stays under the
            // id.
            if (id >= 0 && !used.insert(id).second) {
                fail(where, -1, "the id " + str(id) + " is given twice");
            }
        }
        int next = 0;
        for (auto& [id, name] : lines) {
            if (id < 0) {
                // Takes the smallest free number. With the lines "0 a", "b", "2 c", "d" (tabs for
                // the blanks before the names), the claimed ids are 0 and 2, so b becomes 1 and d
                // becomes 3.
                while (used.count(next) != 0) {
                    ++next;
                }
                id = next;
                used.insert(id);
            }
            (*into)[id] = name;
        }
    }
}

// Works in two passes. The first opens each pack, unpacks all its entries and reads its indexes;
// the second checks banks and images. They cannot be merged, because an image line may name a
// picture in another pack, which might not be open yet.
void Checker::openPacks() {
    std::vector<IndexedPack> all;
    for (const char* name : kRequiredPacks) {
        all.push_back({name, name, "img.inf", "seb.inf", false});
    }
    all.insert(all.end(), std::begin(kIndexedPacks), std::end(kIndexedPacks));
    for (const IndexedPack& wanted : all) {
        const std::string name = wanted.name;
        const std::string file = std::string(wanted.file) + ".dat";
        ByteArray* bytes = nullptr;
        // A pack that the loader refuses, that is absent or that cannot be unpacked is reported
        // and left out of the map. Later checks ask pack() and get null for it, so the run goes on
        // with the other packs.
        try {
            bytes = openResource(3, false, String(file));
        } catch (const String& e) {
            fail(file, -1, "the loader refuses it: " + e.text);
            continue;
        }
        if (bytes == nullptr) {
            fail(file, -1, "the bundle has no " + file);
            continue;
        }
        Pack p;
        p.name = name;
        try {
            p.jar = std::make_unique<JarInflater>(bytes);
            for (const String& entry : p.jar->names) {
                // Unpacks every entry now, including those no index names, so that damage anywhere
                // in the archive shows here and not when a screen first asks for the entry.
                std::unique_ptr<ByteArray> content(p.jar->getBytes(entry));
                p.entries[entry.text] = bytesOf(content.get());
            }
        } catch (const String& e) {
            fail(file, -1, "the pack cannot be read: " + e.text);
            continue;
        } catch (const char* e) {
            fail(file, -1, std::string("the pack cannot be read: ") + e);
            continue;
        }
        if (p.entries.size() != p.jar->names.size()) {
            fail(file, -1, "the pack holds two entries of one name");
        }
        readIndexes(p, wanted.images, wanted.banks);
        // Without this test, a missing index of a design, a chart or a story picture would show
        // only indirectly, as a series of missing banks.
        if (wanted.needsIndexes && (p.images.empty() || p.banks.empty())) {
            fail(file, -1, std::string("the pack has no index ") + wanted.images + " or " + wanted.banks);
        }
        // Stored only after everything was read, so a pack found in the map has its entries and
        // indexes complete.
        packs[name] = std::move(p);
    }
    // Banks: every listed bank reads, and its parts name images of the group.
    for (auto& [name, p] : packs) {
        for (const auto& [id, entryName] : p.banks) {
            const std::string where = name + ".dat/seb.inf";
            const auto entry = p.entries.find(entryName);
            if (entry == p.entries.end()) {
                fail(where, -1, "bank " + str(id) + " names the missing entry " + entryName);
                continue;
            }
            std::string why;
            const std::optional<BankInfo> info = readBank(entry->second, why);
            if (!info) {
                fail(name + ".dat/" + entryName, -1, "the bank does not read: " + why);
                continue;
            }
            // Stored before the image test below: a bank that draws an unlisted image still counts
            // its frames for the other checks.
            p.bankInfo[id] = *info;
            // The figure packs use part numbers of their own (head, body and
            // car pictures); the other groups draw images of their own list.
            const bool figures = name == "body" || name == "vehicle";
            if (!figures && info->maxImage >= 0 && p.images.count(info->maxImage) == 0 && name != "chip") {
                fail(name + ".dat/" + entryName, -1,
                     "a part draws image " + str(info->maxImage) + ", which the pack does not list");
            }
        }
        for (const auto& [id, entryName] : p.images) {
            const std::string where = name + ".dat/img.inf";
            // An index line is "NAME" or "NAME,bin"; the file name is what stands before the
            // comma. Without a comma, find gives npos and substr takes the whole line.
            std::string file = entryName.substr(0, entryName.find(','));
            file = String(file).trim();
            // A path such as "chip2/wall.png" names the entry wall.png of the pack chip2. The part
            // before the last slash has to be the name of an open pack.
            const size_t slash = file.find_last_of("/\\");
            if (slash != std::string::npos) {
                // Loaded from the second pack opened on the group (chip2).
                Pack* second = pack(file.substr(0, slash));
                const std::string bare = file.substr(slash + 1);
                if (second == nullptr || second->entries.count(toPlatformFileName(String(bare))) == 0) {
                    fail(where, -1,
                         "image " + str(id) + " names " + file + ", which that pack does not hold");
                }
                continue;
            }
            // Entries are looked up under the name that toPlatformFileName returns, which is the
            // form in which the pack stores them, not always the one written in the index.
            const auto entry = p.entries.find(toPlatformFileName(String(file)));
            // The length comparison is true only when something follows the name. Without it, a
            // line with no comma would be compared as a whole, since npos + 1 wraps to 0.
            const bool named = entryName.size() > file.size() &&
                               std::string(String(entryName.substr(entryName.find(',') + 1)).trim()) == "bin";
            if (entry == p.entries.end()) {
                // The three tests go from coarse to fine: the entry must exist, a picture built
                // from pieces is checked through its chip table, and any other must start with a
                // PNG header.
                fail(where, -1, "image " + str(id) + " names the missing entry " + file);
            } else if (named) {
                checkPiecePicture(p, id, file);
            } else if (!pngSize(entry->second)) {
                fail(name + ".dat/" + file, -1, "the picture is no PNG");
            }
        }
    }
}

// A picture listed "NAME,bin" has no pixels of its own: its chip table's
// regions draw pieces of other pictures of the group, which must be PNGs
// holding the pieces.
void Checker::checkPiecePicture(const Pack& p, int id, const std::string& file) {
    const std::string where = p.name + ".dat/" + file;
    // The chip table has the picture's name with the last three characters replaced: "car.png"
    // gives "car.opt". A name of three characters or fewer leaves just "opt".
    const std::string chips = file.size() > 3 ? file.substr(0, file.size() - 3) + "opt" : "opt";
    const auto table = p.entries.find(chips);
    if (table == p.entries.end()) {
        fail(where, -1, "image " + str(id) + " is drawn from other pictures, but " + chips + " is missing");
        return;
    }
    const std::vector<char>& b = table->second;
    // Reads with at(), so a table that ends too soon throws out_of_range. The handler below turns
    // this into one "ends early" problem, and the loops need no length tests.
    auto byte = [&](size_t at) { return static_cast<int>(static_cast<unsigned char>(b.at(at))); };
    auto word = [&](size_t at) { return static_cast<int16_t>((byte(at) << 8) | byte(at + 1)); };
    try {
        // The table opens with the byte FF and its number of regions. A count of 0 is refused, as
        // the picture would then have nothing to draw.
        if (byte(0) != 0xFF || byte(1) == 0) {
            fail(where, -1, chips + " holds no regions");
            return;
        }
        size_t at = 2;
        for (int r = 0; r < byte(1); ++r) {
            // A region has a head of 5 bytes, the first of which is its number of pieces, followed
            // by 14 bytes for each piece. A table with one region of two pieces is therefore 2 + 5
            // + 28 = 35 bytes long.
            const int pieces = byte(at);
            at += 5;
            // The step of 14 is in the loop header so that the continue for a bad source picture
            // still moves to the next piece. Moved to the end of the body, it would leave the
            // position behind and misread the rest.
            for (int k = 0; k < pieces; ++k, at += 14) {
                const int image = word(at);
                const auto listed = p.images.find(image);
                const std::string source =
                    listed == p.images.end() ? "" : std::string(String(listed->second.substr(0, listed->second.find(','))).trim());
                const auto entry = p.entries.find(toPlatformFileName(String(source)));
                const auto size = entry == p.entries.end() ? std::nullopt : pngSize(entry->second);
                if (!size) {
                    fail(where, -1, chips + " cuts a piece from image " + str(image) + ", which is no PNG of the pack");
                    continue;
                }
                // Within a piece the image number comes first, and the source rectangle starts 6
                // bytes in: left, top, width and height as signed 16-bit values. The four bytes
                // between are not checked.
                const int sx = word(at + 6), sy = word(at + 8), w = word(at + 10), h = word(at + 12);
                // The right and bottom edges may touch the border but not cross it: on a picture
                // 64 wide, a piece of width 16 fits at 48 and fails at 49.
                if (sx < 0 || sy < 0 || w < 1 || h < 1 || sx + w > size->first || sy + h > size->second) {
                    fail(where, -1, chips + " cuts a piece outside image " + str(image));
                }
            }
        }
        if (at != b.size()) {
            fail(where, -1, chips + " does not read to its end");
        }
    } catch (const std::out_of_range&) {
        fail(where, -1, chips + " ends early");
    }
}

// Reads each table of tableLayouts() from the text archive, splitting lines with the game's own
// column code. Structural faults are reported here, and the meaning of the values is left to
// checkTables.
void Checker::readTables() {
    Pack* xls = pack("xls");
    if (xls == nullptr) {
        return;
    }
    for (const TableLayout& layout : tableLayouts()) {
        Table t;
        t.layout = &layout;
        t.where = std::string("xls.dat/") + layout.file;
        if (xls->entries.count(layout.file) == 0) {
            fail(t.where, -1, "the text archive has no " + std::string(layout.file));
            // An absent table is stored empty. The map then still has as many tables as there are
            // layouts, so checkTables runs and the other tables are checked too.
            tables[layout.file] = t;
            continue;
        }
        Ary<String>* lines = readLines(xls->jar.get(), String(layout.file), false);
        for (int i = 0; i < lines->length; ++i) {
            Ary<String>* columns = BaseData::splitColumns(lines->get(i));
            std::vector<std::string> row;
            for (int c = 0; c < columns->length; ++c) {
                row.push_back(columns->get(c)->text);
            }
            if (row.size() < layout.columns.size()) {
                fail(t.where, i,
                     "the line has " + str(static_cast<int>(row.size())) + " of " +
                         str(static_cast<int>(layout.columns.size())) + " columns");
                // Padding lets the column helpers read any column of the layout after a short
                // line. The empty cells go through the same parsers as written ones, so one short
                // line can lead to further reports.
                row.resize(layout.columns.size());
            }
            // The line number, from 0, is the id unless the layout has an id column. It also
            // remains the id when column 0 is no number, which keeps the row reachable.
            int id = i;
            if (layout.idColumn) {
                try {
                    id = BaseData::parseInteger(String(row[0]));
                } catch (const boost::bad_lexical_cast&) {
                    fail(t.where, i, "the id \"" + row[0] + "\" is no number");
                }
                if (t.byId.count(id) != 0) {
                    fail(t.where, i, "the id " + str(id) + " is given twice");
                }
            }
            // With an id given twice, the later row replaces the earlier one in byId, while both
            // stay in rows and have their columns checked.
            t.byId[id] = t.rows.size();
            t.rows.push_back(row);
        }
        tables[layout.file] = t;
    }
}

// Loads the text lists that scripts refer to by position, so their sizes are the upper bounds that
// checkScript compares against. It has to run before checkTables for that reason.
void Checker::readTexts() {
    Pack* xls = pack("xls");
    if (xls == nullptr) {
        return;
    }
    for (const char* name : kTextEntries) {
        if (xls->entries.count(name) == 0) {
            fail(std::string("xls.dat/") + name, -1, "the text archive has no " + std::string(name));
        }
    }
    // Indexing by name adds an empty entry when the archive lacks the text. That has been reported
    // just above, and the lists simply come out of an empty text.
    auto text = [&](const char* name) { return textOf(xls->entries[name]); };
    talk = pieces(text("talk.txt"), "|");
    messages = pieces(text("evtmsgs.txt"), "|");
    strings = pieces(text("strtbl.txt"), "\n");
    news = pieces(text("news.txt"), "|");
    const std::vector<std::string> manual = pieces(text("manual.txt"), "|");
    // The manual must match its number of pages exactly, whereas the talk list below may be longer
    // than its minimum of 72.
    if (static_cast<int>(manual.size()) != kManualPages) {
        fail("xls.dat/manual.txt", -1,
             "the manual has " + str(static_cast<int>(manual.size())) + " entries, not 32");
    }
    if (static_cast<int>(talk.size()) < kTalkCount) {
        fail("xls.dat/talk.txt", -1,
             "there are " + str(static_cast<int>(talk.size())) + " talk entries, fewer than 72");
    }
    // An event message is the pages of an event scene, "PICTURE&CAPTION"
    // each, the picture one of the scene's three.
    for (size_t i = 0; i < messages.size(); ++i) {
        for (const std::string& page : pieces(messages[i], "\t")) {
            // A page such as "1&The new car" has the picture 1. A page without "&" leaves the
            // picture empty, which matches none of the three and is reported.
            const size_t amp = page.find('&');
            const std::string picture = amp == std::string::npos ? std::string() : page.substr(0, amp);
            if (picture != "0" && picture != "1" && picture != "2") {
                fail("xls.dat/evtmsgs.txt", static_cast<int>(i),
                     "a page of an event message is PICTURE&CAPTION with picture 0, 1 or 2");
            }
        }
    }
    for (size_t i = 0; i < news.size(); ++i) {
        const std::vector<std::string> f = pieces(news[i], "\t");
        int n = 0;
        // The field count is tested first, so f[0] is read only when the entry has three fields.
        // The number itself is not used; it only has to be readable.
        if (f.size() != 3 || !(std::istringstream(f[0]) >> n)) {
            fail("xls.dat/news.txt", static_cast<int>(i), "a news entry is NUMBER, TITLE and TEXT");
        }
    }
}

const std::string& Checker::cell(const Table& t, size_t row, const char* column) const {
    // Static because the function returns a reference: a local empty string would be gone before
    // the caller reads it.
    static const std::string none;
    const int c = t.layout->columnIndex(column);
    // An unknown column name gives an empty text and no error of its own, so a misspelt name in a
    // check shows up as an empty cell on every row and not as a failure of the tool.
    return c < 0 || static_cast<size_t>(c) >= t.rows[row].size() ? none : t.rows[row][static_cast<size_t>(c)];
}

// Parses with the game's own code, so a value is accepted here exactly when the game accepts it.
// An empty result means the fault is already recorded; callers then skip their range tests instead
// of reporting the same cell again. The two list readers below work in the same way.
std::optional<int> Checker::integer(const Table& t, size_t row, const char* column) {
    try {
        return BaseData::parseInteger(String(cell(t, row, column)));
    } catch (const boost::bad_lexical_cast&) {
        fail(t.where, static_cast<int>(row), std::string(column) + " is no whole number");
        return std::nullopt;
    }
}

std::optional<std::vector<int>> Checker::list(const Table& t, size_t row, const char* column) {
    try {
        return BaseData::parseIntList(String(cell(t, row, column)));
    } catch (const boost::bad_lexical_cast&) {
        fail(t.where, static_cast<int>(row), std::string(column) + " is no list of whole numbers");
        return std::nullopt;
    }
}

std::optional<std::vector<std::vector<int>>> Checker::groups(const Table& t, size_t row, const char* column) {
    try {
        return BaseData::parseCondition(String(cell(t, row, column)));
    } catch (const boost::bad_lexical_cast&) {
        fail(t.where, static_cast<int>(row), std::string(column) + " is no list of number lists");
        return std::nullopt;
    }
}

// Checks a column of conditions, each a list that begins with a negation and a kind. Six of the
// kinds also name a record of a table, which has to exist unless the value is a parameter
// reference. A condition 0,7,12 thus needs a row with id 12 in charas.txt.
void Checker::checkConditions(const Table& t, size_t row, const char* column) {
    const auto conditions = groups(t, row, column);
    if (!conditions) {
        return;
    }
    const int r = static_cast<int>(row);
    for (const std::vector<int>& c : *conditions) {
        if (c.size() < 2) {
            fail(t.where, r, std::string(column) + ": a condition holds a negation and a kind at least");
            continue;
        }
        const int kind = c[1];
        // The kinds whose third value is a record id, with the table it belongs to. The remaining
        // kinds from 0 to 14 are only checked for being in range; their values are not looked at.
        const std::map<int, const char*> indexed = {{2, "events.txt"},     {7, "charas.txt"},
                                                    {9, "entries.txt"},    {12, "parts.txt"},
                                                    {13, "carBodies.txt"}, {14, "entries.txt"}};
        const auto target = indexed.find(kind);
        if (target != indexed.end()) {
            if (c.size() < 3) {
                fail(t.where, r, std::string(column) + ": condition kind " + str(kind) + " names a record");
            } else if (!isParamRef(c[2]) && !table(target->second).has(c[2])) {
                fail(t.where, r,
                     std::string(column) + ": condition kind " + str(kind) + " names " + target->second +
                         " record " + str(c[2]) + ", which does not exist");
            }
        } else if (kind < 0 || kind > 14) {
            fail(t.where, r, std::string(column) + ": " + str(kind) + " is no condition kind");
        }
    }
}

// Checks a column of script steps, each a list that begins with its kind. Steps that point
// somewhere are tested against the table or text list they use, so readTables and readTexts must
// have run. The flag sponsorScript matters for kind 17 alone, which is refused outside the
// sponsors' table.
void Checker::checkScript(const Table& t, size_t row, const char* column, bool sponsorScript) {
    const auto steps = groups(t, row, column);
    if (!steps) {
        return;
    }
    const int r = static_cast<int>(row);
    auto bad = [&](size_t step, const std::string& why) {
        fail(t.where, r, std::string(column) + " step " + str(static_cast<int>(step)) + ": " + why);
    };
    // Tests a position in a text list. Valid are 0 to count - 1, so with 72 talk entries 71 passes
    // and 72 fails. Parameter references are let through first, as they are negative numbers that
    // would fail the range test.
    auto index = [&](size_t step, const std::vector<int>& s, size_t at, int count, const char* what) {
        if (s.size() <= at) {
            bad(step, std::string("the step names a ") + what);
        } else if (!isParamRef(s[at]) && (s[at] < 0 || s[at] >= count)) {
            bad(step, std::string(what) + " " + str(s[at]) + " does not exist");
        }
    };
    // Tests the second value of a step as a record id. It goes through has() and not a range,
    // since the ids of a table with an id column may have gaps.
    auto record = [&](size_t step, const std::vector<int>& s, const char* file) {
        if (s.size() < 2) {
            bad(step, std::string("the step names a record of ") + file);
        } else if (!isParamRef(s[1]) && !table(file).has(s[1])) {
            bad(step, std::string(file) + " has no record " + str(s[1]));
        }
    };
    for (size_t i = 0; i < steps->size(); ++i) {
        const std::vector<int>& s = (*steps)[i];
        if (s.empty()) {
            bad(i, "the step is empty");
            continue;
        }
        const int stringCount = static_cast<int>(strings.size());
        switch (s[0]) {
        // These kinds carry a plain value that names no record, so only its presence can be
        // checked.
        case 0:
        case 14:
        case 6:
        case 7:
        case 8:
            if (s.size() < 2) {
                bad(i, "the step needs its value");
            }
            break;
        case 1:
            record(i, s, "events.txt");
            break;
        case 2:
        case 17:
            index(i, s, 1, static_cast<int>(talk.size()), "talk entry");
            // All values after the talk entry are positions in the string table. The bound is the
            // whole list, so a script may pass any number of them.
            for (size_t k = 2; k < s.size(); ++k) {
                index(i, s, k, stringCount, "string");
            }
            if (s[0] == 17 && !sponsorScript) {
                bad(i, "a sponsor offer belongs to a sponsor's script");
            }
            break;
        case 3:
            index(i, s, 1, static_cast<int>(news.size()), "news entry");
            break;
        case 4:
            index(i, s, 1, static_cast<int>(messages.size()), "event message");
            for (size_t k = 2; k < s.size(); ++k) {
                index(i, s, k, stringCount, "string");
            }
            break;
        case 5:
            // The value is compared directly and not through isParamRef, so a parameter reference,
            // being negative, is refused as a waiting time. The optional third value is an hour, 0
            // to 23.
            if (s.size() < 2 || s[1] < 0) {
                bad(i, "a wait names its number of room steps");
            } else if (s.size() > 2 && (s[2] < 0 || s[2] > 23)) {
                bad(i, "a wait's hour is 0 to 23");
            }
            break;
        case 9:
            record(i, s, "parts.txt");
            break;
        case 10:
            record(i, s, "sponsors.txt");
            break;
        case 11:
            record(i, s, "items.txt");
            break;
        case 12:
            record(i, s, "carBodies.txt");
            break;
        case 13:
            record(i, s, "drives.txt");
            break;
        case 15:
            record(i, s, "entries.txt");
            break;
        case 16:
            record(i, s, "trainings.txt");
            break;
        case 18:
            record(i, s, "charas.txt");
            break;
        case 19:
            // As with the wait, the target has to be written out: a parameter reference lies below
            // 1 and is refused.
            if (s.size() < 2 || s[1] < 1 || s[1] > 4) {
                bad(i, "a screen change goes to target 1 to 4");
            }
            break;
        default:
            bad(i, str(s[0]) + " is no step kind");
        }
    }
}

// A picture number has two meanings. Below 100 it is one image of the pack's index; from 100 up it
// names a set of pictures, one for each team colour. The part ("head", "body" or "car") selects
// the pack and begins the file names.
void Checker::checkFigurePicture(const Table& t, size_t row, const std::string& part, int number) {
    const int r = static_cast<int>(row);
    if (number < 0) {
        fail(t.where, r, part + " picture " + str(number) + " is negative");
        return;
    }
    if (number < 100) {
        const std::string packName = part == "car" ? "vehicle" : part;
        // Heads use their number directly, bodies and cars lie 10 higher: head 3 is image 3 of the
        // head pack, body 3 is image 13 of the body pack. This matches readBank, which takes part
        // images from 10 up as body pictures.
        const int id = part == "head" ? number : number + 10;
        if (!hasImage(packName, id)) {
            fail(t.where, r,
                 part + " picture " + str(number) + " needs image " + str(id) + " of " + packName + ".dat");
        }
        return;
    }
    // The last two digits are the set. Body 107 is set 7 and needs files starting "body_07_"; car
    // 106 is set 6, and car sets from 6 up are in vehicle2.
    const int set = number % 100;
    const std::string packName = part == "car" ? (set >= 6 ? "vehicle2" : "vehicle") : part;
    Pack* p = pack(packName);
    if (p == nullptr) {
        return;
    }
    const std::string setText = (set < 10 ? "0" : "") + str(set);
    for (int c = 0; c < AppData::teamColourCodes.length; ++c) {
        const std::string name = part + "_" + setText + "_" + textAt(AppData::teamColourCodes, c);
        if (p->entries.count(name + ".png") == 0 || p->entries.count(name + ".opt") == 0) {
            fail(t.where, r, name + ".png with its .opt is missing from " + packName + ".dat");
            // Stops at the first missing colour, so a set that is absent as a whole gives one
            // problem and not one for each team colour.
            return;
        }
    }
}

// Checks the people's table and, across all rows, that a game can start: somebody must qualify as
// the first driver and somebody as the first mechanic. It needs the packs open for the pictures
// and the text table for the home towns.
void Checker::checkPeople(const Table& t) {
    if (t.count() < kPeopleCount) {
        fail(t.where, -1, "the table has " + str(t.count()) + " people, fewer than 61");
    }
    for (int person : {0, 3, 20, 40, 60}) {
        if (!t.has(person)) {
            fail(t.where, -1, "person " + str(person) + ", whom the program names, is missing");
        }
    }
    bool driverStaff = false;
    bool mechanicStaff = false;
    const std::set<std::string> english = englishTexts();
    std::map<int, int> portraitOwners;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const int r = static_cast<int>(i);
        const auto flags = integer(t, i, "flags");
        const auto head = integer(t, i, "figureDefault");
        const auto bodies = list(t, i, "figureImages");
        const auto skills = list(t, i, "baseSkills");
        const auto portrait = integer(t, i, "portraitImage");
        const auto group = integer(t, i, "checkGroup");
        if (flags) {
            // The flags are bits. A value of 7 (1 + 2 + 4) makes a starting driver and 11 (1 + 2 +
            // 8) a starting mechanic. With 15 the person counts as a driver only, because the
            // mechanic test excludes bit 4.
            if ((*flags & 2) && (*flags & 4) && (*flags & 1)) {
                driverStaff = true;
            }
            if ((*flags & 2) && (*flags & 8) && !(*flags & 4) && (*flags & 1)) {
                mechanicStaff = true;
            }
            if ((*flags & 4) && i > static_cast<size_t>(kMaxSavedIndex)) {
                fail(t.where, r, "a driver's index is at most 127");
            }
        }
        if (bodies && bodies->size() != 6) {
            fail(t.where, r, "figureImages holds six picture numbers");
        }
        if (skills && skills->size() != 13) {
            fail(t.where, r, "baseSkills holds 13 values");
        }
        if (head) {
            checkFigurePicture(t, i, "head", *head);
        }
        if (bodies) {
            for (int n : *bodies) {
                // A body number of -1 stands for the person's head number. If that did not read,
                // -1 is passed on and reported as negative.
                checkFigurePicture(t, i, "body", n == -1 && head ? *head : n);
            }
        }
        if (portrait && *portrait == -1) {
            fail(t.where, r, "the person has no portrait (portraitImage -1)");
        } else if (portrait && !hasImage("resident", *portrait)) {
            fail(t.where, r, "portrait image " + str(*portrait) + " is missing from resident.dat");
        } else if (portrait) {
            // The first person to use a portrait becomes its owner. emplace leaves an existing
            // owner in place, so each later user is reported against the same first row.
            const auto [owner, fresh] = portraitOwners.emplace(*portrait, r);
            if (!fresh) {
                fail(t.where, r, "portrait image " + str(*portrait) + " is person " + str(owner->second) + "'s");
            }
        }
        const std::string town = String(cell(t, i, "text3")).trim();
        if (town.empty()) {
            // Only a town with a byte outside ASCII needs a row in the text table; one written in
            // plain Latin letters is shown as it is. The mask 0x80 finds the bytes of multibyte
            // characters whatever the sign of char.
            fail(t.where, r, "the person has no home town (text3)");
        } else if (std::any_of(town.begin(), town.end(), [](char c) { return (c & 0x80) != 0; }) &&
                   english.count(town) == 0) {
            fail(t.where, r, "the home town \"" + town + "\" has no English (text3.en)");
        }
        if (group && (*group < 0 || *group > 5)) {
            fail(t.where, r, "checkGroup is 0 to 5");
        }
        checkConditions(t, i, "unlockConditions");
        checkScript(t, i, "unlockScript", false);
        checkScript(t, i, "list17", false);
        checkScript(t, i, "list19", false);
    }
    if (!driverStaff || !mechanicStaff) {
        fail(t.where, -1,
             "the starting staff needs a driver (flags 1, 2 and 4) and a mechanic (flags 1, 2 and 8)");
    }
}

// The Japanese texts of the text table, which the game shows in English.
std::set<std::string> Checker::englishTexts() {
    // Takes what stands before the first tab of each row. A row without a tab goes in as a whole;
    // checkTranslations reports such a row as malformed.
    std::set<std::string> texts;
    Pack* xls = pack("xls");
    if (xls == nullptr || xls->entries.count("text.txt") == 0) {
        return texts;
    }
    Ary<String>* lines = readLines(xls->jar.get(), String("text.txt"), false);
    for (int i = 0; i < lines->length; ++i) {
        const std::string& row = lines->get(i)->text;
        texts.insert(row.substr(0, row.find('\t')));
    }
    return texts;
}

// Every pose of the figures draws body cells of its own: no two banks of
// the body pack draw overlapping rectangles of one body picture. A bank
// draws entry column 4 (of the pose table) of a person's body pictures, so
// two banks draw one picture when they draw the same entry, or entries
// that name the same picture for somebody of the people's table.
void Checker::checkPoseCells() {
    Pack* body = pack("body");
    if (body == nullptr) {
        return;
    }
    // Called for its effect alone, as the result is not used: it comes before the first read of
    // the static pose table below.
    AppData::getInstance();
    auto entryOf = [](int bank) {
        // A bank number outside the pose table, or a row with fewer than five values, is treated
        // as drawing entry 0.
        const auto& table = AppData::bodyAnimTable;
        return bank >= 0 && static_cast<size_t>(bank) < table.size() && table[static_cast<size_t>(bank)].length > 4
                   ? table[static_cast<size_t>(bank)].values[4]
                   : 0;
    };
    // Pairs of entry positions that name the same picture for at least one person. For a person
    // with the pictures 4, 4, 5, the positions 0 and 1 are entered as (0,1) and as (1,0), so the
    // lookup below works in either order.
    std::set<std::pair<int, int>> samePicture;
    const Table& people = table("charas.txt");
    for (size_t i = 0; i < people.rows.size(); ++i) {
        std::vector<int> pictures;
        try {
            pictures = BaseData::parseIntList(String(cell(people, i, "figureImages")));
        } catch (const boost::bad_lexical_cast&) {
            continue; // the people's check names it
        }
        for (size_t a = 0; a < pictures.size(); ++a) {
            for (size_t b = 0; b < pictures.size(); ++b) {
                if (pictures[a] == pictures[b]) {
                    samePicture.insert({static_cast<int>(a), static_cast<int>(b)});
                }
            }
        }
    }
    auto overlap = [](const std::array<int, 4>& a, const std::array<int, 4>& b) {
        // The edges are half open: cells at x 0 and x 32, both 32 wide, touch without overlapping,
        // since 32 < 0 + 32 is false.
        return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
    };
    for (auto a = body->bankInfo.begin(); a != body->bankInfo.end(); ++a) {
        // Starting after a compares each pair of poses once and no pose with itself.
        for (auto b = std::next(a); b != body->bankInfo.end(); ++b) {
            const int ea = entryOf(a->first);
            const int eb = entryOf(b->first);
            // Poses whose entries never share a picture may use the same rectangle, because it is
            // then cut from different images.
            if (ea != eb && samePicture.count({ea, eb}) == 0) {
                continue;
            }
            // Stops at the first overlapping cell, so a pair of poses gives at most one problem
            // however many cells they share.
            const auto shared = std::find_if(a->second.bodyCells.begin(), a->second.bodyCells.end(),
                                             [&](const std::array<int, 4>& cell) {
                                                 return std::any_of(b->second.bodyCells.begin(),
                                                                    b->second.bodyCells.end(),
                                                                    [&](const auto& other) { return overlap(cell, other); });
                                             });
            if (shared != a->second.bodyCells.end()) {
                fail("body.dat", -1,
                     "pose " + str(b->first) + " draws the body cell at " + str((*shared)[0]) + "," +
                         str((*shared)[1]) + " of pose " + str(a->first) + ": every pose has cells of its own");
            }
        }
    }
}

// Checks the race entries against the circuits, teams, car bodies and people they name, and
// against the frames of the banks that show them. It relies on the tables being read and the packs
// open. What can only be judged across several entries is left to checkRaceFields.
void Checker::checkEntries(const Table& t) {
    if (t.count() < kEntryCount) {
        fail(t.where, -1, "the table has " + str(t.count()) + " entries, fewer than 4");
    }
    const Table& circuits = table("circuits.txt");
    const Table& teams = table("teams.txt");
    const Table& bodies = table("carBodies.txt");
    const Table& people = table("charas.txt");
    const int weekFrames = bankFrames("com", 23);
    const int trophyFrames = bankFrames("com", 40);
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const int r = static_cast<int>(i);
        const auto kind = integer(t, i, "kind");
        const auto level = integer(t, i, "level");
        const auto image = integer(t, i, "image");
        const auto races = groups(t, i, "races");
        const auto rivals = groups(t, i, "rivals");
        if (kind && *kind != 0 && *kind != 1) {
            fail(t.where, r, "kind is 0 (single race) or 1 (series)");
        }
        if (level && (*level < 1 || *level > 8)) {
            fail(t.where, r, "level is 1 to 8");
        }
        // Each image has three trophy frames in a row, from image * 3 to image * 3 + 2. Image 3
        // uses frames 9 to 11 and so needs a bank of 12 frames.
        if (image && (*image < 0 || *image * 3 + 2 >= trophyFrames)) {
            fail(t.where, r,
                 "trophies of image " + str(*image) + " need frames up to " + str(*image * 3 + 2) +
                     " of com bank 40");
        }
        if (races) {
            if (races->empty() || races->size() > 9) {
                fail(t.where, r, "an entry has 1 to 9 races");
            }
            for (const std::vector<int>& race : *races) {
                // A row may have more than the five values but not fewer. The continue protects
                // the reads of race[0] to race[2] below.
                if (race.size() < 5) {
                    fail(t.where, r, "a race row holds circuit, week, laps, prize and image");
                    continue;
                }
                if (!circuits.has(race[0])) {
                    fail(t.where, r, "race circuit " + str(race[0]) + " does not exist");
                }
                if (race[1] < 0 || race[1] >= weekFrames) {
                    fail(t.where, r, "race week " + str(race[1]) + " needs a frame of com bank 23");
                }
                if (race[2] < 1) {
                    fail(t.where, r, "a race has one lap or more");
                }
            }
        }
        if (rivals) {
            if (rivals->empty() || rivals->size() > 10) {
                fail(t.where, r, "an entry has 1 to 10 rival rows");
            }
            for (const std::vector<int>& rival : *rivals) {
                if (rival.size() != 13) {
                    fail(t.where, r, "a rival row holds 13 values");
                    continue;
                }
                // Team 0 is the player's own, so rivals start at 1. The upper bound is that of a
                // saved index.
                if (rival[0] < 1 || rival[0] > kMaxSavedIndex || !teams.has(rival[0])) {
                    fail(t.where, r, "rival team " + str(rival[0]) + " is no rival team");
                }
                if (!bodies.has(rival[1])) {
                    fail(t.where, r, "rival car body " + str(rival[1]) + " does not exist");
                } else {
                    // A rival's car takes its durability and brake from its body.
                    const std::string car = "the rival car of body " + str(rival[1]);
                    // The fault lies in the body's row but is reported on the entry that sends the
                    // car into a race, hence the last two arguments. The lookup with at() is sound
                    // because has() was true.
                    checkRaceParameters(bodies, bodies.byId.at(rival[1]), car.c_str(), &t, r);
                }
                // A driver of -1 means that the row names nobody. Any other value must be a person
                // with the driver flag 4 and an id that fits the save format.
                if (rival[2] != -1) {
                    const bool known = people.has(rival[2]);
                    const auto flags =
                        known ? integer(people, people.byId.at(rival[2]), "flags") : std::nullopt;
                    if (!known || rival[2] > kMaxSavedIndex || !flags || !(*flags & 4)) {
                        fail(t.where, r,
                             "rival driver " + str(rival[2]) + " is no driver of index 127 or below");
                    }
                }
                // The three values are judged by their sum, so one or two of them may be 0 as long
                // as the car as a whole has some performance.
                if (rival[3] + rival[4] + rival[5] <= 0) {
                    fail(t.where, r, "a rival car's speed, acceleration and cornering add up to more than 0");
                }
            }
        }
        checkConditions(t, i, "unlockConditions");
        checkConditions(t, i, "rewardConditions");
        checkScript(t, i, "unlockScript", false);
        checkScript(t, i, "rewardScript", false);
        checkScript(t, i, "otherRewardScript", false);
    }
}

// Compares entries with each other and with the courses: the lap count of a circuit must be the
// same wherever it is raced, and the grid must hold the whole field. It uses the slot counts that
// checkCourses stored, so it has to run after it.
void Checker::checkRaceFields(const Table& t) {
    const Table& circuits = table("circuits.txt");
    // circuit -> {laps, the entry row that set them}.
    std::map<int, std::pair<int, int>> laps;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const int r = static_cast<int>(i);
        const auto races = groups(t, i, "races");
        const auto rivals = groups(t, i, "rivals");
        if (!races || !rivals) {
            continue;
        }
        // The team brings two cars, so an entry with 10 rivals needs 12 grid slots on each of its
        // circuits.
        const int field = static_cast<int>(rivals->size()) + 2;
        for (const std::vector<int>& race : *races) {
            // Rows like these were reported by checkEntries and cannot be compared, so they are
            // passed over.
            if (race.size() < 5 || !circuits.has(race[0])) {
                continue;
            }
            // The first entry to use a circuit sets its lap count. emplace does not overwrite it,
            // and the message can name that first entry.
            const auto [first, added] = laps.emplace(race[0], std::make_pair(race[2], r));
            if (!added && first->second.first != race[2]) {
                fail(t.where, r,
                     "circuit " + str(race[0]) + " is raced with " + str(race[2]) + " laps here and " +
                         str(first->second.first) + " in entry " + str(first->second.second) +
                         ": one lap count per circuit");
            }
            const auto map = integer(circuits, circuits.byId.at(race[0]), "mapNumber");
            // A course that could not be built has no slot count. The search then ends at end()
            // and the size of the field is not judged.
            const auto slots = map ? courseSlots.find(*map) : courseSlots.end();
            if (slots != courseSlots.end() && slots->second < field) {
                fail(t.where, r,
                     "a race on circuit " + str(race[0]) + " brings " + str(field) +
                         " cars (the rivals and two of the "
                         "team) to " +
                         str(slots->second) + " grid slots");
            }
        }
    }
}

void Checker::checkRaceParameters(const Table& bodies, size_t row, const char* what, const Table* at,
                                  int atRow) {
    const auto params = list(bodies, row, "baseParams");
    // A list of the wrong length is reported where the car bodies are checked. Returning here also
    // keeps the reads of positions 3 and 10 within the list.
    if (!params || params->size() != kParameterCount) {
        return;
    }
    const std::pair<int, const char*> needed[] = {{3, "durability"}, {10, "brake"}};
    for (const auto& [index, name] : needed) {
        if ((*params)[static_cast<size_t>(index)] <= 0) {
            fail(at != nullptr ? at->where : bodies.where, at != nullptr ? atRow : static_cast<int>(row),
                 std::string(what) + " has no " + name + ": parameter " + str(index) + " is " +
                     str((*params)[static_cast<size_t>(index)]) + ", not above 0");
        }
    }
}

void Checker::checkTables() {
    // The numbers differ when the text archive could not be opened. All tables would be empty
    // then, and each lookup would add a fault that follows from the one already reported.
    if (tables.size() != tableLayouts().size()) {
        return;
    }
    // Events.
    const Table& events = table("events.txt");
    for (int id = 0; id < kEventCount; ++id) {
        if (!events.has(id)) {
            fail(events.where, -1, "event " + str(id) + " is missing");
        }
    }
    if (events.has(100)) {
        const auto opening = groups(events, events.byId.at(100), "script");
        // Only an opening script that reads and is empty is reported here; one that does not read
        // has its problem from groups().
        if (opening && opening->empty()) {
            fail(events.where, static_cast<int>(events.byId.at(100)),
                 "event 100, the opening, has no script");
        }
    }
    for (size_t i = 0; i < events.rows.size(); ++i) {
        const auto group = integer(events, i, "checkGroup");
        if (group && (*group < 0 || *group > 5)) {
            fail(events.where, static_cast<int>(i), "checkGroup is 0 to 5");
        }
        checkConditions(events, i, "conditions");
        checkScript(events, i, "script", false);
    }
    checkPeople(table("charas.txt"));

    // Chip models.
    const Table& chips = table("chips.txt");
    for (int id = 0; id < kChipModelCount; ++id) {
        if (!chips.has(id)) {
            fail(chips.where, -1, "chip model " + str(id) + " is missing");
        }
    }
    const char* chipPacks[] = {"chip", "road", "tchip"};
    for (size_t i = 0; i < chips.rows.size(); ++i) {
        const int r = static_cast<int>(i);
        const auto seb = integer(chips, i, "sebId");
        const auto first = list(chips, i, "value6");
        const auto flagged = list(chips, i, "flaggedFrames");
        if (first && first->empty()) {
            fail(chips.where, r, "value6 holds one value at least");
        }
        if (!seb) {
            continue;
        }
        // sebId joins the pack and the bank in one number, pack * 1000 + bank: 2005 is bank 5 of
        // tchip. The test for negative values is needed because integer division rounds toward
        // zero, so -5 would otherwise pass as pack 0.
        const int packIndex = *seb / 1000;
        const int bank = *seb % 1000;
        if (*seb < 0 || packIndex > 2) {
            fail(chips.where, r, "sebId " + str(*seb) + " names no chip pack (0 chip, 1 road, 2 tchip)");
            continue;
        }
        const int frames = bankFrames(chipPacks[packIndex], bank);
        if (frames == 0) {
            fail(chips.where, r, std::string(chipPacks[packIndex]) + ".dat has no bank " + str(bank));
        }
        if (flagged) {
            for (int f : *flagged) {
                if (f < 0 || f >= frames) {
                    fail(chips.where, r, "flagged frame " + str(f) + " lies outside the bank");
                }
            }
        }
    }

    // Circuits.
    const Table& circuits = table("circuits.txt");
    if (circuits.count() < 1) {
        fail(circuits.where, -1, "the game has at least one circuit");
    }
    for (size_t i = 0; i < circuits.rows.size(); ++i) {
        const int r = static_cast<int>(i);
        const auto sound = integer(circuits, i, "sound");
        const auto icon = integer(circuits, i, "icon");
        const auto map = integer(circuits, i, "mapNumber");
        const auto surface = integer(circuits, i, "surface");
        // Circuit sounds begin after the fixed cues: sound 0 is cue 15, sound 3 is cue 18. The
        // value -1 means no sound. The cue must exist and be named, which needs checkSounds to
        // have filled the list.
        if (sound && *sound != -1 &&
            (*sound < 0 || 15 + *sound >= static_cast<int>(cues.size()) || cues[15 + *sound].empty())) {
            fail(circuits.where, r,
                 "sound " + str(*sound) + " needs cue " + str(15 + *sound) + " in snd.inf");
        }
        if (icon && (*icon < 0 || *icon >= bankFrames("com", 32))) {
            fail(circuits.where, r, "icon " + str(*icon) + " needs a frame of com bank 32");
        }
        // Maps are numbered in the order of info.csv, so the valid numbers are 0 to courseCount -
        // 1, counted earlier by checkCourses.
        if (map && (*map < 0 || *map >= courseCount)) {
            fail(circuits.where, r, "map " + str(*map) + " is no course of map.dat");
        }
        if (surface && (*surface < 0 || *surface > 2)) {
            fail(circuits.where, r, "surface is 0, 1 or 2");
        }
        // The chart set of the circuit's scene: 1 for scene 0, else 2.
        const auto scene = integer(circuits, i, "scene");
        const auto location = integer(circuits, i, "sceneTrack");
        const std::string chart = scene && *scene != 0 ? "chart2" : "chart1";
        if (location && pack(chart) != nullptr && (*location < 0 || *location >= bankFrames(chart, 0))) {
            fail(circuits.where, r, "sceneTrack " + str(*location) + " needs a frame of the map of " + chart);
        }
        if (circuits.layout->idColumn && i > 126) {
            fail(circuits.where, r, "at most 127 circuits");
        }
    }
    checkEntries(table("entries.txt"));
    checkRaceFields(table("entries.txt"));

    // Sponsors.
    const Table& sponsors = table("sponsors.txt");
    int signedAtStart = 0;
    for (size_t i = 0; i < sponsors.rows.size(); ++i) {
        const int r = static_cast<int>(i);
        const auto category = integer(sponsors, i, "category");
        const auto target = integer(sponsors, i, "pointsTarget");
        const auto flags = integer(sponsors, i, "flags");
        if (category && (*category < 0 || *category > 4)) {
            fail(sponsors.where, r, "category is 0 to 4");
        }
        if (target && *target <= 0) {
            fail(sponsors.where, r, "pointsTarget is above 0");
        }
        // Flag 2 marks a sponsor who is under contract from the start. The rows are counted here
        // and compared after the loop, since the limit of two holds for the table as a whole.
        if (flags && (*flags & 2)) {
            ++signedAtStart;
        }
        checkConditions(sponsors, i, "unlockConditions");
        checkConditions(sponsors, i, "rewardConditions");
        // The only scripts passed with true: a sponsor offer (step 17) is allowed in this table
        // and refused in the others.
        checkScript(sponsors, i, "unlockScript", true);
        checkScript(sponsors, i, "rewardScript", true);
        checkScript(sponsors, i, "otherRewardScript", true);
    }
    if (signedAtStart > 2) {
        fail(sponsors.where, -1, "at most two sponsors start under contract (flag 2)");
    }

    // Teams.
    const Table& teams = table("teams.txt");
    std::set<int> classes;
    for (size_t i = 0; i < teams.rows.size(); ++i) {
        const int r = static_cast<int>(i);
        const auto id = integer(teams, i, "id");
        const auto teamClass = integer(teams, i, "teamClass");
        const auto colour = integer(teams, i, "colour");
        if (colour && (*colour < 0 || *colour > 9)) {
            fail(teams.where, r, "colour is 0 to 9");
        }
        if (id && *id > kMaxSavedIndex) {
            fail(teams.where, r, "a team id is at most 127");
        }
        if (id && teamClass) {
            if (*id == 0 && *teamClass != -1) {
                fail(teams.where, r, "team 0, the player's, is in class -1");
            } else if (*id != 0) {
                // Collects the distinct classes of the rivals. Team 0 stays out, since its class
                // of -1 would break the run from 0.
                classes.insert(*teamClass);
            }
        }
    }
    if (!teams.has(0)) {
        fail(teams.where, -1, "team 0, the player's, is missing");
    }
    int expectedClass = 0;
    for (int c : classes) {
        // The set is sorted, so comparing it with a counter finds the first gap. Classes 0, 1, 3
        // fail at 3, where 2 was expected; a negative class fails at the first step.
        if (c != expectedClass++) {
            fail(teams.where, -1, "the rival classes run 0, 1, 2, ... without gaps");
            break;
        }
    }

    // Car bodies.
    const Table& bodies = table("carBodies.txt");
    if (bodies.count() < kCarBodyCount) {
        fail(bodies.where, -1, "the table has " + str(bodies.count()) + " car bodies, fewer than 7");
    }
    bool startingBody = false;
    for (size_t i = 0; i < bodies.rows.size(); ++i) {
        const int r = static_cast<int>(i);
        const auto figure = integer(bodies, i, "value2");
        const auto image = integer(bodies, i, "image");
        const auto rank = integer(bodies, i, "rank");
        const auto flags = integer(bodies, i, "flags");
        // Columns whose lists have a fixed length. The length of baseParams matters to
        // checkRaceParameters too, which passes over a list of any other size.
        const std::pair<const char*, size_t> sizes[] = {{"baseParams", kParameterCount},
                                                        {"upgradeGains", 4},
                                                        {"levelGains", 4},
                                                        {"upgradeCostRange", 2},
                                                        {"expRange", 2}};
        for (const auto& [column, size] : sizes) {
            const auto values = list(bodies, i, column);
            if (values && values->size() != size) {
                fail(bodies.where, r,
                     std::string(column) + " holds " + str(static_cast<int>(size)) + " values");
            }
        }
        checkRaceParameters(bodies, i, "the car body");
        if (figure) {
            checkFigurePicture(bodies, i, "car", *figure);
        }
        if (image && !hasImage("vehicle", *image)) {
            fail(bodies.where, r, "body image " + str(*image) + " is missing from vehicle.dat");
        }
        if (rank && (*rank < 0 || *rank > 5)) {
            fail(bodies.where, r, "rank is 0 to 5");
        }
        if (flags && (*flags & 1)) {
            startingBody = true;
        }
    }
    if (!startingBody) {
        fail(bodies.where, -1, "no car body is available at the start (flag 1)");
    }

    // Drive types.
    const Table& drives = table("drives.txt");
    bool startingDrive = false;
    for (size_t i = 0; i < drives.rows.size(); ++i) {
        const auto modifiers = list(drives, i, "modifiers");
        const auto flags = integer(drives, i, "flags");
        if (modifiers && modifiers->size() != kParameterCount) {
            fail(drives.where, static_cast<int>(i), "modifiers holds 15 values");
        }
        if (flags && (*flags & 1)) {
            startingDrive = true;
        }
        // A drive has no picture column: its row number is its frame in room bank 18. Adding a
        // drive therefore also means adding a frame there.
        if (static_cast<int>(i) >= bankFrames("room", 18)) {
            fail(drives.where, static_cast<int>(i), "the drive's picture needs a frame of room bank 18");
        }
    }
    if (!startingDrive) {
        fail(drives.where, -1, "no drive type is available at the start (flag 1)");
    }

    // Part types and parts.
    const Table& types = table("partsType.txt");
    const int iconFrames = bankFrames("com", 8);
    if (!types.has(0)) {
        fail(types.where, -1, "part type 0 is missing");
    }
    for (size_t i = 0; i < types.rows.size(); ++i) {
        const auto icon = integer(types, i, "icon");
        if (icon && (*icon < 0 || *icon >= iconFrames)) {
            fail(types.where, static_cast<int>(i), "icon " + str(*icon) + " needs a frame of com bank 8");
        } else if (icon && *icon == kEmptySlotIcon) {
            fail(types.where, static_cast<int>(i),
                 "icon " + str(*icon) + " is the empty part slot's picture, not a part type's");
        }
    }
    const Table& parts = table("parts.txt");
    for (size_t i = 0; i < parts.rows.size(); ++i) {
        const int r = static_cast<int>(i);
        const auto type = integer(parts, i, "typeId");
        const auto rows = groups(parts, i, "paramRows");
        const auto images = groups(parts, i, "images");
        const auto rank = integer(parts, i, "rank");
        if (type && !types.has(*type)) {
            fail(parts.where, r, "part type " + str(*type) + " does not exist");
        }
        if (rows) {
            for (const std::vector<int>& p : *rows) {
                if (p.size() != 4 || p[0] < 0 || p[0] >= kParameterCount) {
                    fail(parts.where, r,
                         "a parameter row is [parameter 0-14, base, upgrade gain, experience gain]");
                }
            }
        }
        for (const char* column : {"upgradeCostRange", "expRange"}) {
            const auto values = list(parts, i, column);
            if (values && values->size() != 2) {
                fail(parts.where, r, std::string(column) + " holds 2 values");
            }
        }
        // Parts of type 0 replace the car's body picture, so the first number of their images
        // column must be a picture of the vehicle pack. The order of the tests keeps front() from
        // being called on an empty list.
        if (type && *type == 0) {
            if (!images || images->empty() || images->front().empty()) {
                fail(parts.where, r, "a part of type 0 names the body picture it imposes (images)");
            } else if (!hasImage("vehicle", images->front().front())) {
                fail(parts.where, r,
                     "body picture " + str(images->front().front()) + " is missing from vehicle.dat");
            }
        }
        if (rank && (*rank < 0 || *rank > 5)) {
            fail(parts.where, r, "rank is 0 to 5");
        }
    }

    // Research items.
    const Table& items = table("items.txt");
    for (size_t i = 0; i < items.rows.size(); ++i) {
        const int r = static_cast<int>(i);
        const auto icon = integer(items, i, "icon");
        const auto rank = integer(items, i, "rank");
        const auto result = groups(items, i, "resultScript");
        const auto unlock = groups(items, i, "unlockScript");
        if (icon && (*icon < 0 || *icon >= iconFrames)) {
            fail(items.where, r, "icon " + str(*icon) + " needs a frame of com bank 8");
        } else if (icon && *icon == kEmptySlotIcon) {
            fail(items.where, r, "icon " + str(*icon) + " is the empty part slot's picture, not a research item's");
        }
        if (rank && (*rank < 0 || *rank > 5)) {
            fail(items.where, r, "rank is 0 to 5");
        }
        if (result) {
            // The first step has to hand out what was researched: step 9 with an existing part or
            // step 12 with an existing car body. A parameter reference does not count here,
            // because has() finds no such record.
            const bool gives = !result->empty() && result->front().size() >= 2 &&
                               ((result->front()[0] == 9 && parts.has(result->front()[1])) ||
                                (result->front()[0] == 12 && bodies.has(result->front()[1])));
            if (!gives) {
                fail(items.where, r,
                     "the result script starts by giving a part (9,PART) or a car body (12,BODY)");
            }
        }
        if (unlock && !unlock->empty()) {
            // Steps 2, 3 and 4 show a talk entry, a news entry or an event message, and one of
            // them must come last. An empty last step gives -1 and fails; a script without any
            // steps is accepted.
            const int last = unlock->back().empty() ? -1 : unlock->back().front();
            if (last != 2 && last != 3 && last != 4) {
                fail(items.where, r, "the unlock script ends with the step that opens its window");
            }
        }
        checkConditions(items, i, "unlockConditions");
        checkScript(items, i, "unlockScript", false);
        checkScript(items, i, "resultScript", false);
    }

    // Trainings.
    const Table& trainings = table("trainings.txt");
    for (size_t i = 0; i < trainings.rows.size(); ++i) {
        const auto effects = groups(trainings, i, "effects");
        if (effects && effects->size() > 6) {
            fail(trainings.where, static_cast<int>(i), "effects holds at most six attribute rows");
        }
        checkConditions(trainings, i, "unlockConditions");
        checkScript(trainings, i, "unlockScript", false);
    }

    // Rows the save format counts in a signed byte.
    for (const char* file : {"circuits.txt", "entries.txt", "sponsors.txt", "teams.txt", "carBodies.txt",
                             "drives.txt", "items.txt", "parts.txt", "trainings.txt", "partsType.txt"}) {
        if (table(file).count() > kMaxSavedIndex) {
            fail(table(file).where, -1, "the save format holds at most 127 rows of this table");
        }
    }

    // Talk speakers.
    const Table& people = table("charas.txt");
    for (size_t i = 0; i < talk.size(); ++i) {
        const std::vector<std::string> f = pieces(talk[i], "\t");
        int speaker = 0;
        int number = 0;
        // The streams read speaker and number only after the field count has shown that f[0] and
        // f[1] exist. At least one page must follow. A speaker of -1 is allowed and stands for no
        // person of the table.
        if (f.size() < 3 || !(std::istringstream(f[0]) >> speaker) || !(std::istringstream(f[1]) >> number)) {
            fail("xls.dat/talk.txt", static_cast<int>(i),
                 "a talk entry is SPEAKER, NUMBER and one page or more");
        } else if (speaker != -1 && !people.has(speaker)) {
            fail("xls.dat/talk.txt", static_cast<int>(i), "speaker " + str(speaker) + " is no person");
        }
    }
}

// Compares the opened packs with what the screens draw: a list of banks with the least number of
// frames, then rules for single banks, caps and system pictures. A screen that begins to use
// another bank or a higher frame needs its entry here.
void Checker::checkPackContents() {
    struct BankNeed {
        const char* pack;
        int bank;
        int frames;
    };
    // Banks and frame counts the screens index.
    std::vector<BankNeed> needs = {
        {"load", 0, 1},     {"load", 1, 1},    {"load", 2, 2},   {"com", 0, 2},      {"com", 5, 4},
        {"com", 8, 32},     {"com", 10, 5},    {"com", 24, 46},  {"com", 44, 46},    {"com", 60, 46},
        {"com", 61, 16},    {"com", 63, 46},   {"room", 30, 20}, {"resident", 0, 1}, {"vehicle", 0, 8},
        {"vehicle", 1, 16}, {"vehicle", 2, 8}, {"vehicle", 3, 8}};
    // The room: its bands, gauges, marks and digits, its designs and the
    // championship chart's two sets.
    const BankNeed room[] = {
        {"room", 1, 3},  {"room", 6, 10}, {"room", 18, 16}, {"room", 21, 7}, {"room", 25, 1}, {"room", 29, 2},
        {"room", 31, 3}, {"room", 35, 4}, {"room", 37, 2},  {"com", 21, 46}, {"com", 23, 16}, {"com", 25, 46},
        {"com", 30, 24}, {"com", 31, 4},  {"com", 41, 46},  {"com", 42, 46}, {"com", 57, 46}};
    needs.insert(needs.end(), std::begin(room), std::end(room));
    // The sub-screens: the level gauge's two segments.
    needs.push_back({"room", 23, 2});
    for (const char* design : {"design0", "design1", "design2"}) {
        needs.push_back({design, 0, 1});
        needs.push_back({design, 1, 1});
    }
    for (const char* chart : {"chart1", "chart2"}) {
        for (int bank = 0; bank <= 5; ++bank) {
            needs.push_back({chart, bank, 1});
        }
        needs.push_back({chart, 3, 4});
    }
    // The story windows: the picture, the figures of pictures 0 and 1 (one
    // a frame for each of the three), the side sprites; the notice's burst
    // and the new part's crate in picture 2. The conversation's tail and
    // the news window's two ornaments in the common set.
    for (const char* picture : {"com0", "com1", "com2"}) {
        for (int bank = 0; bank <= 2; ++bank) {
            needs.push_back({picture, bank, 1});
        }
    }
    needs.push_back({"com0", 1, 3});
    needs.push_back({"com1", 1, 3});
    needs.push_back({"com2", 3, 1});
    needs.push_back({"com", 3, 1});
    needs.push_back({"com", 4, 1});
    needs.push_back({"com", 9, 2});
    needs.push_back({"com", 16, 1});
    // Asks for the mere presence of each bank in the run. The entries above with higher frame
    // counts still count, since each need is tested on its own; the larger one decides.
    for (int bank = 0; bank <= 68; ++bank) {
        needs.push_back({"com", bank, 1});
    }
    for (int bank = 0; bank <= 36; ++bank) {
        needs.push_back({"room", bank, 1});
    }
    for (int bank = 0; bank <= 31; ++bank) {
        needs.push_back({"race", bank, 1});
    }
    // The race view: the start banner, the speed bar, the racer card (km/h
    // and mph), the particles, the position badge and its twelve places,
    // the finish line's two sets of five, the boost flame of eight
    // directions, the result rows, the arrows, the mini-map's dots, the
    // gauges, the aura mark and the crew badges of ten team colours; of the
    // common set the speed and lap digits, the wreck, the smoke, the gear,
    // the best-value mark and the result panel's gauges.
    const BankNeed raceView[] = {{"race", 1, 4},  {"race", 2, 3},  {"race", 3, 2},  {"race", 6, 1},
                                 {"race", 7, 2},  {"race", 8, 12}, {"race", 9, 10}, {"race", 10, 32},
                                 {"race", 11, 3}, {"race", 14, 3}, {"race", 16, 3}, {"race", 17, 2},
                                 {"race", 18, 2}, {"race", 19, 1}, {"race", 20, 2}, {"race", 21, 20},
                                 {"com", 19, 10}, {"com", 22, 11}, {"com", 40, 12}, {"com", 47, 1},
                                 {"com", 54, 1},  {"com", 55, 5},  {"com", 59, 8},  {"com", 64, 1},
                                 {"com", 65, 2},  {"com", 66, 2}};
    needs.insert(needs.end(), std::begin(raceView), std::end(raceView));
    // The ceremony: the prize pack's frame, badges, background, tiles,
    // prize sprites, nine confetti flakes and the empty place; each stand
    // with its overlays of three frames.
    const BankNeed ceremony[] = {{"prize", 0, 3},  {"prize", 1, 4}, {"prize", 2, 1}, {"prize", 3, 1},
                                 {"prize", 4, 12}, {"prize", 5, 9}, {"prize", 6, 2}};
    needs.insert(needs.end(), std::begin(ceremony), std::end(ceremony));
    for (const char* stand : {"ceremony0", "ceremony1", "ceremony2"}) {
        needs.push_back({stand, 0, 1});
        needs.push_back({stand, 1, 3});
        needs.push_back({stand, 2, 3});
    }
    for (int bank = 0; bank < 28; ++bank) {
        needs.push_back({"body", bank, 1});
    }
    // The let-down sprites beside a result below its design.
    needs.push_back({"com2", 4, 1});
    for (const BankNeed& need : needs) {
        // Banks may have more frames than needed. Needs of a pack that is not open are skipped,
        // because bankFrames would give 0 and turn one absent pack into a long row of problems.
        if (pack(need.pack) != nullptr && bankFrames(need.pack, need.bank) < need.frames) {
            fail(std::string(need.pack) + ".dat", -1,
                 "bank " + str(need.bank) + " with " + str(need.frames) + " frames or more is missing");
        }
    }
    checkPoseCells();
    // Every bank has a picture of its own: none is a box or the numbered
    // cells standing in for art not drawn yet.
    for (const auto& [name, p] : packs) {
        for (const auto& [bank, info] : p.bankInfo) {
            for (int image : info.images) {
                const auto listed = p.images.find(image);
                std::string file;
                if (listed != p.images.end()) {
                    file = String(listed->second.substr(0, listed->second.find(','))).trim();
                }
                if (file == "box.png" || file == "cells.png") {
                    fail(name + ".dat", -1, "bank " + str(bank) + " is a placeholder (" + file + ")");
                }
            }
        }
    }
    // The small stand-in pictures (tokens.png of com.dat, room.dat and
    // resident.dat) only for the banks that no screen draws; every bank a
    // screen draws has a picture of its own.
    const std::map<std::string, std::set<int>> undrawn = {
        {"com", {11, 13, 14, 15, 17, 18, 20, 26, 27, 28, 29, 33, 36, 37, 38, 49}},
        {"room", {3, 9, 10, 12, 13, 14, 15, 16, 17, 24, 38, 39}},
        {"resident", {1, 3, 4, 5, 6, 7}}};
    // Banks listed here may go on using tokens.png. When a screen starts to draw one of them, its
    // number has to leave the list, or the check will not ask for a picture of its own. Bank 11 of
    // com may use it, bank 12 may not.
    for (const auto& [name, banks] : undrawn) {
        Pack* p = pack(name);
        if (p == nullptr) {
            continue;
        }
        for (const auto& [bank, info] : p->bankInfo) {
            for (int image : info.images) {
                const auto listed = p->images.find(image);
                const std::string file =
                    listed != p->images.end()
                        ? std::string(String(listed->second.substr(0, listed->second.find(','))).trim())
                        : std::string();
                if (file == "tokens.png" && banks.count(bank) == 0) {
                    fail(name + ".dat", -1,
                         "bank " + str(bank) + " is drawn by a screen and shows a stand-in picture (" + file + ")");
                }
            }
        }
    }
    // Frame 18 of the icons (com.dat bank 8) is the empty part slot: a cell
    // of its own, which no other icon shares.
    if (Pack* com = pack("com")) {
        const auto icons = com->bankInfo.find(8);
        if (icons != com->bankInfo.end()) {
            const auto& cells = icons->second.firstTrackCells;
            const auto empty = cells.find(kEmptySlotIcon);
            for (const auto& [frame, cell] : cells) {
                // Two frames show the same icon when image number and source corner agree. Only
                // frames with a key in the first track can be compared, and without a key at frame
                // 18 there is nothing to compare with.
                if (empty != cells.end() && frame != kEmptySlotIcon && cell == empty->second) {
                    fail("com.dat", -1,
                         "the empty part slot's frame " + str(kEmptySlotIcon) + " of bank 8 shows the icon of frame " +
                             str(frame));
                }
            }
        }
    }
    // A design's bank 0 holds the two work spots before its picture; its
    // bank 1 the furniture in pairs. The chart's map has a location track.
    auto tracks = [this](const std::string& name, int bank) {
        Pack* p = pack(name);
        // The other branch only supplies an iterator of the right type. It is never compared,
        // because the next line tests p first.
        const auto found = p != nullptr ? p->bankInfo.find(bank) : std::map<int, BankInfo>::iterator();
        // Gives -1 when the pack or the bank is not there, so the "at least 0" tests below skip
        // what other checks report and judge only banks that were read.
        return p != nullptr && found != p->bankInfo.end() ? found->second.tracks : -1;
    };
    for (const char* design : {"design0", "design1", "design2"}) {
        if (tracks(design, 0) >= 0 && tracks(design, 0) < 3) {
            fail(std::string(design) + ".dat", -1, "bank 0 needs two work spots and the room's picture");
        }
        if (tracks(design, 1) >= 0 && tracks(design, 1) % 2 != 0) {
            fail(std::string(design) + ".dat", -1, "bank 1 holds the furniture in pairs of tracks");
        }
    }
    for (const char* stand : {"ceremony0", "ceremony1", "ceremony2"}) {
        if (tracks(stand, 0) >= 0 && tracks(stand, 0) < 6) {
            fail(std::string(stand) + ".dat", -1,
                 "bank 0 needs the five standing tracks and the stand's picture");
        }
    }
    for (const char* chart : {"chart1", "chart2"}) {
        if (tracks(chart, 0) >= 0 && tracks(chart, 0) < 2) {
            fail("chart.dat", -1, std::string("the map of ") + chart + " needs its location track");
        }
    }
    // The images 0 to 9 match the ten values that the colour column of the teams' table allows.
    for (int colour = 0; colour < 10; ++colour) {
        if (pack("caps") != nullptr && !hasImage("caps", colour)) {
            fail("caps.dat", -1, "the cap of colour " + str(colour) + " is missing");
        }
    }
    if (Pack* system = pack("system")) {
        for (const char* name : kSystemPictures) {
            const auto entry = system->entries.find(name);
            if (entry == system->entries.end() || !pngSize(entry->second)) {
                fail("system.dat", -1, std::string("the picture ") + name + " is missing or no PNG");
            }
        }
    }
}

// Reads the sound list, keeps it as the cue table for the circuits' check, and verifies that the
// named files are in the folder. The position of a line is its cue number, so lines must not be
// removed from the list, only emptied.
void Checker::checkSounds() {
    std::unique_ptr<ByteArray> list(readBundleFile(String("snd.inf")));
    if (!list) {
        fail("snd.inf", -1, "the bundle has no sound list");
        return;
    }
    Ary<String>* lines = split(String(textOf(bytesOf(list.get()))), String("\n"), true, false, false);
    for (int i = 0; i < lines->length; ++i) {
        cues.push_back(lines->get(i)->text);
    }
    for (size_t i = 0; i < cues.size(); ++i) {
        const std::string& name = cues[i];
        if (name.empty()) {
            continue;
        }
        const bool music = name.size() > 4 && name.compare(name.size() - 4, 4, ".m4a") == 0;
        const bool effect = name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0;
        // The first four cues are music and must end in .m4a; all later ones are effects and must
        // end in .wav. A sound of the other kind cannot simply take a free place in the list.
        if ((i < 4 && !music) || (i >= 4 && !effect)) {
            fail("snd.inf", static_cast<int>(i),
                 "cue " + str(static_cast<int>(i)) + " is " + (i < 4 ? "music (.m4a)" : "an effect (.wav)"));
        }
        if (!fs::is_regular_file(fs::path(folder) / name)) {
            fail("snd.inf", static_cast<int>(i), "the sound file " + name + " is missing");
        }
    }
    // The cues the program plays by fixed number. Cues 4, 5, 6 and 12 are not among them and may
    // stay empty, and those from 15 up are checked with the circuits that use them.
    for (int cue : {0, 1, 2, 3, 7, 8, 9, 10, 11, 13, 14}) {
        if (cue >= static_cast<int>(cues.size()) || cues[static_cast<size_t>(cue)].empty()) {
            fail("snd.inf", -1, "cue " + str(cue) + ", which the game plays, is missing");
        }
    }
}

void Checker::checkStrings() {
    // The number beside each language is how many %d its keyboardInputMax must hold: two in
    // Japanese and one in English. The remaining keys must hold none in either language.
    for (const auto& [language, places] :
         {std::make_pair("Japanese.lproj", 2), std::make_pair("English.lproj", 1)}) {
        const std::string file = std::string(language) + "/" + STRINGS_FILE;
        std::unique_ptr<ByteArray> bytes(readBundleFile(String(file)));
        if (!bytes) {
            fail(file, -1, "the localised strings are missing");
            continue;
        }
        std::vector<StringsEntry> entries;
        std::string error;
        if (!parseStringsFile(textOf(bytesOf(bytes.get())), entries, error)) {
            fail(file, -1, error);
            continue;
        }
        for (const char* key : kStringKeys) {
            const auto found = std::find_if(entries.begin(), entries.end(),
                                            [key](const StringsEntry& e) { return e.key == key; });
            if (found == entries.end()) {
                fail(file, -1, std::string("the string \"") + key + "\" is missing");
            } else if (std::string(key) == "keyboardInputMax" && countNumberPlaces(found->value) != places) {
                fail(file, -1, "keyboardInputMax holds " + str(places) + " %d place(s) in this language");
            } else if (std::string(key) != "keyboardInputMax" && countNumberPlaces(found->value) != 0) {
                fail(file, -1, std::string("the string \"") + key + "\" holds no %d");
            }
        }
    }
}

// Checks the form of the two translation tables, then that the texts built into the program have a
// row: soft key captions in softkey.txt, and the magazine title, finance categories and team
// colours in text.txt.
void Checker::checkTranslations() {
    Pack* xls = pack("xls");
    if (xls == nullptr) {
        return;
    }
    std::map<std::string, std::set<std::string>> keysOf;
    for (const char* name : {"softkey.txt", "text.txt"}) {
        const std::string where = std::string("xls.dat/") + name;
        Ary<String>* lines = readLines(xls->jar.get(), String(name), false);
        for (int i = 0; i < lines->length; ++i) {
            Ary<String>* columns = split(*lines->get(i), String("\t"), false, false, false);
            if (columns->length != 2 || columns->get(0)->text.empty() || columns->get(1)->text.empty()) {
                fail(where, i, "a row holds the Japanese text and the English, separated by one tab");
            } else if (!keysOf[name].insert(columns->get(0)->text).second) {
                fail(where, i, "the text \"" + columns->get(0)->text + "\" has a row already");
            }
        }
    }
    for (int i = 0; i < AppData::softKeyCaptions.length; ++i) {
        const std::string caption = textAt(AppData::softKeyCaptions, i);
        // Empty captions are slots without a text and need no translation.
        if (!caption.empty() && keysOf["softkey.txt"].count(caption) == 0) {
            fail("xls.dat/softkey.txt", -1, "the caption \"" + caption + "\" has no English");
        }
    }
    std::vector<std::string> shown = {AppData::magazineTitle.text};
    for (int i = 0; i < AppData::financeCategoryNames.length; ++i) {
        shown.push_back(textAt(AppData::financeCategoryNames, i));
    }
    for (int i = 0; i < AppData::teamColourNames.length; ++i) {
        shown.push_back(textAt(AppData::teamColourNames, i));
    }
    for (const std::string& text : shown) {
        if (keysOf["text.txt"].count(text) == 0) {
            fail("xls.dat/text.txt", -1, "the program's text \"" + text + "\" has no English");
        }
    }
}

// Lets the game's Map class load and build the course, then compares the result with the tile and
// road packs. The chip models must be loaded before, which checkCourses does.
void Checker::checkCourse(const std::string& where, int number, const std::vector<char>& bytes) {
    try {
        Map course;
        // Passes the bare file name: of "map.dat/course03.mab" the part after the last slash,
        // "course03.mab".
        course.load(new ByteArray(bytes), where.substr(where.rfind('/') + 1));
        course.build();
        // Stored only once the course has been built. A course that fails has no entry, and
        // checkRaceFields then leaves its grid out of the comparison.
        courseSlots[number] = static_cast<int>(course.startSlots.size());
        Pack* tiles = pack("tchip");
        for (int set : course.headerPair) {
            // The tile pictures have two digits at least: set 7 is 07.png and set 12 is 12.png.
            const std::string picture = (set < 10 ? "0" : "") + str(set) + ".png";
            if (tiles != nullptr && tiles->entries.count(picture) == 0) {
                fail(where, -1, "the tile set " + str(set) + " has no picture " + picture + " in tchip.dat");
            }
        }
        Pack* road = pack("road");
        const std::string list = str(course.imageListNumber);
        for (const std::string& index : {"img" + list + ".inf", "seb" + list + ".inf"}) {
            if (road != nullptr && road->entries.count(index) == 0) {
                fail(where, -1,
                     "the circuit's pictures of image list " + list + " need " + index + " in road.dat");
            }
        }
        for (size_t i = 0; i < course.startSlots.size(); ++i) {
            const auto [column, row] = course.startSlots[i];
            const Map::Cell* cell = course.getCellAt(column, row);
            // A slot is on the road when its cell exists, has at least one layer, and no layer is
            // empty or carries the off-track flag. One such layer is enough to fail the slot.
            // Inside this loop the name road is the flag and hides the pack of the same name.
            bool road = cell != nullptr && cell->length > 0;
            for (size_t k = 0; road && k < cell->data.size(); ++k) {
                road = cell->data[k] != nullptr && !cell->data[k]->hasModelFlag(kOffTrackFlag);
            }
            if (!road) {
                fail(where, -1,
                     "grid slot " + str(static_cast<int>(i)) + " at cell " + str(column) + "," + str(row) +
                         " is not on the road");
            }
        }
    } catch (const String& failure) {
        // The game code reports faults with its own String, with std::string or with standard
        // exceptions. All three are turned into a problem, so one bad course does not end the
        // check; problems recorded before the failure stay.
        fail(where, -1, "the race cannot read and build the course: " + failure.text);
    } catch (const std::string& failure) {
        fail(where, -1, "the race cannot read and build the course: " + failure);
    } catch (const std::exception& failure) {
        fail(where, -1, std::string("the race cannot read and build the course: ") + failure.what());
    }
}

// Goes through info.csv, checks that each course has its picture and its .mab file, and has the
// course built. It runs before checkTables, which needs the number of courses and their grid
// slots.
void Checker::checkCourses() {
    Pack* map = pack("map");
    if (map == nullptr) {
        return;
    }
    const auto info = map->entries.find("info.csv");
    if (info == map->entries.end()) {
        fail("map.dat", -1, "the course list info.csv is missing");
        return;
    }
    // The race reads the courses against the chip models of the game state.
    bool models = false;
    if (Pack* xls = pack("xls"); xls != nullptr && xls->entries.count("chips.txt") != 0) {
        try {
            // Puts the chip models into the shared game state, where Map looks for them. If this
            // fails, the files of the courses are still checked for presence, but no course is
            // built. checkBundle discards the state at the end.
            AppData::getInstance()->loadTable(String("chips.txt"),
                                              readLines(xls->jar.get(), String("chips.txt"), false));
            models = true;
        } catch (...) {
            // The table's own check names the fault.
        }
    }
    const std::vector<std::string> lines = pieces(textOf(info->second), "\n");
    // Starts at 1 because the first line holds no course.
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            continue;
        }
        try {
            // Called only to see whether it throws; the numbers themselves are not used.
            BaseData::parseIntList(String(lines[i]));
        } catch (const boost::bad_lexical_cast&) {
            fail("map.dat/info.csv", static_cast<int>(i), "a course row holds whole numbers only");
        }
        // The number in the file name counts the rows that are not blank, from 0 and with two
        // digits: the tenth course is course09 and the eleventh course10. A blank line in between
        // does not use up a number.
        const std::string n = (courseCount < 10 ? "course0" : "course") + str(courseCount);
        if (map->entries.count(n + ".png") == 0 || !pngSize(map->entries[n + ".png"])) {
            fail("map.dat", -1, "the picture " + n + ".png (asked for as " + n + ".gif) is missing");
        }
        const auto course = map->entries.find(n + ".mab");
        if (course == map->entries.end()) {
            fail("map.dat", -1, "the course " + n + ".mab is missing");
        } else if (models) {
            checkCourse("map.dat/" + n + ".mab", courseCount, course->second);
        }
        // Counted also after a fault, so the names expected for the following rows do not shift.
        ++courseCount;
    }
    if (courseCount == 0) {
        fail("map.dat/info.csv", -1, "the course list names no course");
    }
}

// The order is part of the logic. The root and the keys come first, since opening a pack depends
// on them. The pose check inside checkPackContents reads the people's table, and checkTables needs
// the texts, the cues and the course counts, so both come after the stages that fill these.
std::vector<BundleProblem> Checker::run() {
    setBundleRoot(folder);
    checkKeys();
    openPacks();
    readTables();
    readTexts();
    checkSounds();
    checkCourses();
    checkPackContents();
    checkTables();
    checkStrings();
    checkTranslations();
    return problems;
}

} // namespace

// Runs one Checker and puts the loader back afterwards. Only the root returns to its earlier
// value; key and checksums are cleared, so a caller that had registered keys must register them
// again before opening resources.
std::vector<BundleProblem> checkBundle(const std::string& folder) {
    const std::string before = getBundleRoot();
    std::vector<BundleProblem> problems;
    {
        // The block destroys the checker, and with it the archives its packs own, before the
        // object pool is emptied below.
        Checker checker(folder);
        problems = checker.run();
    }
    // The game state the courses were read with goes too.
    instancePool.removeAllElements();
    setResourceChecksums({}, false);
    setScrambleKey({});
    setBundleRoot(before);
    clearStatics();
    return problems;
}

namespace {

// "charas.txt line 12: reason" as the problem of row 11 of that table.
BundleProblem problemOf(const std::string& failure) {
    BundleProblem p;
    p.reason = failure;
    const size_t space = failure.find(" line ");
    const size_t colon = failure.find(": ", space == std::string::npos ? 0 : space);
    if (space != std::string::npos && colon != std::string::npos) {
        p.file = "xls.dat/" + failure.substr(0, space);
        try {
            p.row = std::stoi(failure.substr(space + 6, colon - space - 6)) - 1;
        } catch (const std::exception&) {
            p.row = -1;
        }
        p.reason = "the game's loader refuses it: " + failure.substr(colon + 2);
    } else {
        p.file = "xls.dat";
    }
    return p;
}

// Runs use on the bundle's text archive, opened as the game opens it (its
// key registered, its checksum tested, descrambled), and leaves the loader
// and the object pool as it found them. A failure to open it, and a text
// exception of use, become problems.
void withTextArchive(const std::string& folder, std::vector<BundleProblem>& problems,
                     const std::function<void(JarInflater&)>& use) {
    const std::string before = getBundleRoot();
    // Set before registerBundleKeys, which takes no folder argument and so depends on the current
    // root.
    setBundleRoot(folder);
    std::string error;
    if (!registerBundleKeys(error)) {
        problems.push_back({BUNDLE_KEYS_FILE, -1, error});
    } else {
        try {
            ByteArray* archive = openResource(3, false, String("xls.dat"));
            if (archive == nullptr) {
                problems.push_back({"xls.dat", -1, "the bundle has no text archive"});
            } else {
                // Lives only inside this block, so the archive is closed before the pool and the
                // statics are cleared. Whatever use wants to keep has to be copied out as plain
                // data.
                JarInflater xls(archive);
                use(xls);
            }
        } catch (const std::string& failure) {
            // A std::string may carry a table name and line, so it goes through problemOf. A
            // String is taken as it stands and reported for the whole archive.
            problems.push_back(problemOf(failure));
        } catch (const String& failure) {
            problems.push_back({"xls.dat", -1, failure.text});
        }
    }
    instancePool.removeAllElements();
    setResourceChecksums({}, false);
    setScrambleKey({});
    setBundleRoot(before);
    clearStatics();
}

} // namespace

// Loads the text lists and tables just as the game does and lets it validate them. Faults arrive
// as exceptions, so the first one ends the loading and the result holds at most one problem,
// unlike checkBundle, which collects them.
std::vector<BundleProblem> loadTablesWithTheGame(const std::string& folder) {
    std::vector<BundleProblem> problems;
    withTextArchive(folder, problems, [](JarInflater& xls) {
        AppData& game = *AppData::getInstance();
        // The string table outlives the game state: it goes with the check.
        struct StringTableReset {
            // Done in a destructor so that the static table is emptied also when a loader throws
            // halfway through.
            ~StringTableReset() { EventData::stringTable = Ary<String>(); }
        } reset;
        // The text lists the tables' scripts name, then the tables.
        for (const char* list : {"talk.txt", "news.txt", "evtmsgs.txt", "strtbl.txt"}) {
            // A list that comes back null is passed over here; its absence is a matter for
            // checkBundle.
            std::unique_ptr<ByteArray> bytes(xls.getBytes(String(list)));
            if (bytes != nullptr) {
                game.loadTextEntry(String(list), String(bytes.get()));
            }
        }
        for (const char* table : AppData::tableFileNames) {
            game.loadTable(String(table), readLines(&xls, String(table), false));
        }
        // Comes last because it looks at the tables together, after all of them are in place.
        game.validateTables();
    });
    return problems;
}

// Gathers the Japanese column of both translation tables from the bundle, then looks up each text
// found in the source code. The archive is closed and the loader reset before the scan begins;
// only the set of strings is carried over.
std::vector<BundleProblem> checkProgramTexts(const std::string& folder, const std::string& codeRoot,
                                             std::vector<std::string>* filesRead) {
    std::vector<BundleProblem> problems;
    std::set<std::string> translated;
    withTextArchive(folder, problems, [&translated](JarInflater& xls) {
        for (const char* name : {"text.txt", "softkey.txt"}) {
            Ary<String>* lines = readLines(&xls, String(name), false);
            for (int i = 0; i < lines->length; ++i) {
                const std::string& row = lines->get(i)->text;
                translated.insert(row.substr(0, row.find('\t')));
            }
        }
    });
    // Without the tables every Japanese text would be reported as untranslated, so the check ends
    // with the one real cause. The list in filesRead is not extended in that case.
    if (!problems.empty()) {
        return problems;
    }
    for (const ProgramText& t : scanProgramTexts(codeRoot, filesRead)) {
        if (t.untranslated) {
            continue;
        }
        // The lookup translates the trimmed pieces of a text with tabs one by
        // one, and tries a text with line breaks again in the "<br>" form of
        // the tables.
        const std::vector<std::string> looked =
            t.text.find('\t') == std::string::npos ? std::vector<std::string>{t.text} : pieces(t.text, "\t");
        for (const std::string& piece : looked) {
            std::string tableForm;
            for (char c : piece) {
                // Only line breaks change: a text of two lines A and B becomes "A<br>B", which is
                // how a row of the one-line-per-text tables can hold it.
                tableForm += c == '\n' ? std::string("<br>") : std::string(1, c);
            }
            // A piece passes when it has no Japanese characters, or when a row holds it either as
            // written or in the "<br>" form.
            if (!mbHoldsJapanese(piece) || translated.count(piece) != 0 || translated.count(tableForm) != 0) {
                continue;
            }
            // Problems count rows from 0 while the scanner counts lines from 1, hence the
            // subtraction. The message quotes the "<br>" form, so it can be copied into the texts
            // file as it is.
            problems.push_back({t.file, t.line - 1,
                                "the program's text \"" + tableForm +
                                    "\" has no English: add \"ja = " + tableForm +
                                    "\" with its \"en = ...\" to assets/texts/program.txt, or end the line "
                                    "with \"// untranslated: WHY\" when the player never sees it"});
        }
    }
    return problems;
}
