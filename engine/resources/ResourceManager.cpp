/*
 * Fills a pack's picture and sprite bank lists from index texts stored in the pack, and draws the
 * banks by id. Opening reads the index lines at once; load then moves a numbered state through
 * parsing ids, loading pictures, loading banks, sorting into id slots and attaching chip tables,
 * in one call or spread over calls of run. Until the sorting step, entries, ids, images and sebs
 * run parallel by line position; after it, the position is the id. The pack is owned here and
 * freed when the last step ends, before the cross references are checked.
 */
#include "engine/resources/ResourceManager.h"

#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/JarInflater.h"
#include "core/Multibyte.h"
#include "core/StringArray.h"
#include "core/StreamFunctions.h"
#include "core/StringUtils.h"
#include "core/Thread.h"
#include "core/Utf8.h"
#include "engine/Console.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

// The id of a line whose written id could not be read: the line is left out.
constexpr int kFailedId = -2;

// One set of names for the whole process, shared by every manager and kept until exit.
// Constructing a manager rewrites it, so readIndexes uses the names as the latest constructor left
// them.
StringArray& indexNames() {
    static StringArray* names = new StringArray(3, "img.inf", "seb.inf", "snd.inf");
    return *names;
}

void resetIndexNames() {
    StringArray& names = indexNames();
    static const char* const defaults[] = {"img.inf", "seb.inf", "snd.inf"};
    for (int i = 0; i < 3; ++i)
        names.slots[static_cast<size_t>(i)]->text = defaults[i];
}

// Runs f; the failures a damaged entry raises (plain texts, a bad number, a bad size or
// range) give false and their text.
template <class F> bool guarded(F&& f, std::string& reason) {
    // Exceptions of other types, such as a failed allocation, pass through and end the load
    // instead of failing one entry.
    try {
        f();
        return true;
    } catch (const String& s) {
        reason = s.text;
    } catch (const std::string& s) {
        reason = s;
    } catch (const char* s) {
        // Building a std::string from a null pointer is undefined, so a null text becomes an empty
        // reason.
        reason = s != nullptr ? s : "";
    } catch (const boost::bad_lexical_cast& e) {
        reason = e.what();
    } catch (const std::out_of_range& e) {
        reason = e.what();
    } catch (const std::length_error& e) {
        reason = e.what();
    }
    return false;
}

// The part of an entry line after the last backslash, then after the last "/", trimmed and
// then up to a zero byte (as String::trim gives it); a view into line.
std::string_view fileNameOf(std::string_view s) {
    // With "a\b/hero.png" the first cut leaves "b/hero.png" and the second "hero.png".
    const size_t back = s.rfind('\\');
    if (back != std::string_view::npos) s.remove_prefix(back + 1);
    const size_t slash = s.rfind('/');
    if (slash != std::string_view::npos) s.remove_prefix(slash + 1);
    return trimmedCText(s);
}

// The first comma field of an image entry's file name, and the second (empty when there is
// none), each trimmed.
struct EntryFields {
    std::string file;
    std::string kind;
};

EntryFields fieldsOf(std::string_view entry) {
    // Scratch space that keeps its capacity between calls on a thread. The views point into entry,
    // so the fields are copied out as strings before returning.
    thread_local std::vector<std::string_view> parts;
    parts.clear();
    splitViews(entry, ',', true, false, parts);
    EntryFields fields;
    if (!parts.empty()) fields.file = parts[0];
    if (parts.size() > 1) fields.kind = parts[1];
    return fields;
}

template <class T> void resetList(Ary<T>& list, size_t size) {
    list.releaseAll();
    list.data.assign(size, nullptr);
    list.length = static_cast<int>(size);
}

// Moves element i to the slot of ids[i]; a later line with the same id wins and the displaced
// element is let go of.
template <class T> void moveToIds(Ary<T>& list, const std::vector<int>& ids, size_t size) {
    // The new slots are built apart from the old ones, since an id may point at a position whose
    // element has not been moved yet.
    std::vector<T*> moved(size, nullptr);
    for (size_t i = 0; i < list.data.size(); ++i) {
        T* e = list.data[i];
        if (e == nullptr) continue;
        const int id = i < ids.size() ? ids[i] : -1;
        if (id < 0 || static_cast<size_t>(id) >= size) {
            letGo(&list, e);
            continue;
        }
        // With ids 5 and 5, the second element takes slot 5 and the first is let go of here, so
        // the list does not lose track of it.
        if (moved[static_cast<size_t>(id)] != nullptr) letGo(&list, moved[static_cast<size_t>(id)]);
        moved[static_cast<size_t>(id)] = e;
    }
    // Replacing the pointers without a release is right here: each old element is by now either in
    // moved or let go of.
    list.data = std::move(moved);
    list.length = static_cast<int>(size);
}

} // namespace

const String& ResourceManager::getIndexName(int table) {
    return *indexNames().slots.at(static_cast<size_t>(table));
}

// A null argument keeps the default name for that table. An empty text is different: it makes
// readIndexes skip the table.
ResourceManager::ResourceManager(const String* imgIndex, const String* sebIndex, const String* sndIndex)
    : ids(3), entries(3) {
    resetIndexNames();
    const String* given[] = {imgIndex, sebIndex, sndIndex};
    for (int i = 0; i < 3; ++i) {
        if (given[i] != nullptr) indexNames().slots[static_cast<size_t>(i)]->text = given[i]->text;
    }
}

ResourceManager::ResourceManager(const String& groupName) : name(groupName), ids(3), entries(3) {
    resetIndexNames();
}

ResourceManager::~ResourceManager() {
    release();
    delete pack;
    pack = nullptr;
}

void ResourceManager::open(const String& packPath, bool async) {
    delete pack;
    // Cleared before the new pack is built, so that if its constructor throws, the destructor does
    // not delete the old one a second time.
    pack = nullptr;
    pack = new JarInflater(packPath);
    startLoad(pack, async);
}

void ResourceManager::open(ByteArray* packData, bool async) {
    delete pack;
    pack = nullptr;
    pack = new JarInflater(packData);
    startLoad(pack, async);
}

// The indexes are read before this returns even when async is set; just the later steps are left
// to run.
void ResourceManager::startLoad(JarInflater* source, bool async) {
    state = 0;
    readIndexes(source);
    if (!async) {
        load(source, false);
    } else {
        Thread::getInstance()->add(this);
    }
}

void ResourceManager::readIndexes(JarInflater* source) {
    // A second open keeps the lists and the lines, already in id order, and uses the new pack to
    // load the entries that loadable refused the first time.
    if (loaded) return;
    release();
    // Remembered for checkReferences: without a picture index the list is empty, and picture
    // numbers in the banks cannot be held against it.
    pictureIndexSkipped = getIndexName(kImages).text.empty();
    std::vector<std::string_view> lines;
    for (int t = 0; t < 3; ++t) {
        const String& indexName = getIndexName(t);
        if (indexName.text.empty() || source == nullptr) continue;
        // The lines readLines gives, each trimmed (splitViews ends every piece at a zero byte,
        // as a C text), cut straight from the index's bytes.
        ByteArrayInputStream* stream = source->getInputStream(indexName, -1);
        if (stream == nullptr) continue;
        std::unique_ptr<ByteArray> bytes(readAllBytes(stream));
        const String text(bytes.get());
        bytes.reset();
        if (text.text.empty()) continue;
        lines.clear();
        // The pieces are views into text, so they must be turned into Strings before this round of
        // the loop ends.
        splitViews(text.text, '\n', true, false, lines);
        if (lines.empty()) continue;
        std::vector<String>& table = entries[static_cast<size_t>(t)];
        table.clear();
        for (std::string_view line : lines)
            table.emplace_back(std::string(line));
    }
}

// Once a load has finished, parseStep and orderStep do nothing, so a line given here must be the
// bare entry without an id column, and its position is its id. Lines given before a first open are
// dropped, because readIndexes empties the tables.
void ResourceManager::setEntries(int table, const std::vector<String>& lines) {
    std::vector<String>& target = entries.at(static_cast<size_t>(table));
    target.clear();
    for (const String& line : lines)
        target.emplace_back(line.trim());
}

// Returns true once the load is complete. Without async the loop runs through the remaining
// states; with async a call ends after one step, and the next call goes on from state.
bool ResourceManager::load(JarInflater* source, bool async) {
    while (true) {
        switch (state) {
        case 0:
            parseStep();
            state = 1;
            cursor = 0;
            break;
        case 1:
            // A false result leaves state at 1, so the next call resumes the pictures at cursor.
            // It happens only with async.
            if (!imageStep(source, async)) return false;
            state = 2;
            break;
        case 2:
            sebStep(source);
            state = 3;
            break;
        case 3:
            orderStep();
            state = 4;
            break;
        case 4:
            // Has to follow orderStep, because chip tables are given the picture list with its
            // elements already in their id slots.
            chipStep(source);
            state = 5;
            // From here source may be a deleted pack, since startLoad and run pass the member
            // itself. The check that follows reads just the lists, and if it throws, the manager
            // is already marked as loaded with state 5.
            finish();
            checkReferences();
            return true;
        default:
            finish();
            return true;
        }
        if (async) return false;
    }
}

int ResourceManager::run() {
    return load(pack, true) ? 1 : 0;
}

void ResourceManager::finish() {
    loaded = true;
    delete pack;
    pack = nullptr;
}

// Clearing loaded makes the next open read the indexes afresh. The pack is left alone, because
// readIndexes calls this while the new pack is in use.
void ResourceManager::release() {
    resetList(images, 0);
    resetList(sebs, 0);
    entries.assign(3, {});
    ids.assign(3, {});
    loaded = false;
}

// Splits the entries between two passes: "hero.png" is loaded by the first load, "ui/hero.png" by
// a load made after loaded is set. An empty line is not loaded in either pass.
bool ResourceManager::loadable(const String& line) const {
    if (line.text.empty()) return false;
    const bool hasPath =
        line.text.find('\\') != std::string::npos || line.text.find('/') != std::string::npos;
    return hasPath == loaded;
}

// The console is for whoever runs the game: its lines are English, and a
// damaged index's bytes are shown escaped.
void ResourceManager::failEntry(const char* what, const std::string& file, const std::string& reason) {
    std::string line = std::string(what) + " " + escapedText(file);
    if (!reason.empty()) line += ": " + escapedText(describeReadFailure(reason));
    // The callers report after guarded has returned, so this throw is not swallowed as another
    // entry failure; it leaves load and stops it.
    if (refuseFailures) throw line;
    consoleWrite("the pack " + escapedText(name.text) + " could not load " + line);
}

void ResourceManager::failImage(const std::string& file, const std::string& reason) {
    failEntry("the picture", file, reason);
}

void ResourceManager::failSeb(const std::string& file, const std::string& reason) {
    failEntry("the sprite bank", file, reason);
}

// Turns a line such as "12", a tab and "hero.png,bin" into id 12 and the entry "hero.png,bin". A
// line with fewer than two columns keeps its whole text and the id -1, which orderStep later
// replaces with a free one.
void ResourceManager::parseStep() {
    if (loaded) return;
    ids.assign(3, {});
    for (int t = 0; t < 3; ++t) {
        std::vector<String>& lines = entries[static_cast<size_t>(t)];
        std::vector<int>& lineIds = ids[static_cast<size_t>(t)];
        lineIds.assign(lines.size(), -1);
        std::vector<std::string_view> columns;
        for (size_t i = 0; i < lines.size(); ++i) {
            // The tab-separated columns, each trimmed, as split gives them.
            columns.clear();
            if (!lines[i].text.empty()) splitViews(lines[i].text, '\t', true, false, columns);
            if (columns.size() < 2) continue;
            const std::string_view idText = columns[0];
            // Copied because columns holds views into the line's text, which is overwritten below.
            std::string entry(columns[1]);
            std::string reason;
            int id = -1;
            const bool ok = guarded(
                [&] {
                    const std::optional<int> written = parseWholeNumber(idText);
                    // When parseWholeNumber gives nothing, the cast either reads the text or
                    // throws, and its message becomes the reason.
                    id = written ? *written : boost::lexical_cast<int>(std::string(idText));
                    // The upper bound limits the tables orderStep sizes from the largest id.
                    // Refusing negatives keeps -1 and kFailedId free for use as marks.
                    if (id < 0 || id > kMaxId)
                        throw std::out_of_range("id " + std::string(idText) + " is outside 0.." +
                                                std::to_string(kMaxId));
                },
                reason);
            if (ok) {
                lineIds[i] = id;
                lines[i].text = std::move(entry);
                continue;
            }
            // The entry fails; the others keep their places.
            lineIds[i] = kFailedId;
            // The emptied line is skipped by loadable, while its place remains so that later lines
            // still match their ids.
            lines[i] = String("");
            if (t == kImages) failImage(fieldsOf(fileNameOf(entry)).file, reason);
            if (t == kSebs) failSeb(std::string(fileNameOf(entry)), reason);
        }
    }
}

bool ResourceManager::imageStep(JarInflater* source, bool async) {
    chunkBytes = 0;
    const std::vector<String>& lines = entries[kImages];
    // Applies to the start of a first load: a resumed call must keep the pictures already loaded,
    // and a load after loaded is set adds to the existing lists. The bank list is sized here as
    // well, ready for sebStep.
    if (!loaded && cursor == 0) {
        resetList(images, lines.size());
        resetList(sebs, entries[kSebs].size());
    }
    for (size_t i = static_cast<size_t>(cursor); i < lines.size(); ++i) {
        if (loadable(lines[i])) {
            const EntryFields fields = fieldsOf(fileNameOf(lines[i].text));
            const std::string& file = fields.file;
            const std::string& kind = fields.kind;
            std::string reason;
            const bool ok = guarded(
                [&] {
                    Image* image = nullptr;
                    // A "res" entry is given to Image as a name under the pack's directory. Its
                    // bytes are not read here and do not count towards the chunk.
                    if (kind == "res") {
                        image =
                            new Image(String(source != nullptr ? source->getDirectory().text + file : file));
                    } else {
                        std::unique_ptr<ByteArray> data(source != nullptr ? source->getBytes(String(file))
                                                                          : nullptr);
                        if (!data) throw std::string("no entry " + file);
                        chunkBytes += data->length;
                        image = kind == "bin" ? new Image(String(data.get()))
                                              : Image::createImage(data.get(), String(file));
                    }
                    // The slot is the line position, not yet the id, during a first load;
                    // orderStep moves the picture afterwards.
                    images.set(static_cast<int>(i), image);
                    image->setSourceName(String(name.text + "/" + file));
                },
                reason);
            if (!ok) failImage(file, reason);
        }
        // Moved on before the possible return, so a resumed call does not load this entry again.
        cursor = static_cast<int>(i) + 1;
        // Tested after an entry is done, so a call makes progress even when one picture exceeds
        // the limit. If the last line goes over it, the next call finds no lines left and returns
        // true.
        if (async && chunkBytes > kChunkBytes) return false;
    }
    return true;
}

// Loads the banks in one step without yielding, into the slots that imageStep prepared.
void ResourceManager::sebStep(JarInflater* source) {
    const std::vector<String>& lines = entries[kSebs];
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!loadable(lines[i])) continue;
        const std::string file(fileNameOf(lines[i].text));
        std::string reason;
        const bool ok = guarded(
            [&] {
                InputStream* in = source != nullptr ? source->getInputStream(String(file), -1) : nullptr;
                if (in == nullptr) throw std::string("no entry");
                Seb* seb = createSeb(in);
                seb->setName(String(file));
                seb->setResourceManager(this);
                sebs.set(static_cast<int>(i), seb);
            },
            reason);
        if (!ok) failSeb(file, reason);
    }
}

// Gives the unnumbered lines their ids and moves lines, pictures and banks to them. For ids -1, 3,
// -1, -2 the size is 4: the first line gets 0, the third gets 1, the second stays at 3, the failed
// one is dropped and slot 2 stays empty.
void ResourceManager::orderStep() {
    if (loaded) return;
    for (int t = 0; t < 3; ++t) {
        std::vector<String>& lines = entries[static_cast<size_t>(t)];
        std::vector<int>& lineIds = ids[static_cast<size_t>(t)];
        lineIds.resize(lines.size(), -1);
        int largest = -1;
        for (int id : lineIds)
            largest = std::max(largest, id);
        // Room for the largest written id and for one slot per line. Written and automatic ids
        // together are no more than the lines, so the search below finds a free slot for each
        // unnumbered line.
        const size_t size = std::max(lines.size(), static_cast<size_t>(largest + 1));
        std::vector<bool> used(size, false);
        for (int id : lineIds) {
            if (id >= 0) used[static_cast<size_t>(id)] = true;
        }
        // Automatic ids never take a written one.
        size_t next = 0;
        for (int& id : lineIds) {
            if (id != -1) continue;
            while (next < size && used[next])
                ++next;
            id = static_cast<int>(next);
            used[next] = true;
        }
        std::vector<String> moved(size);
        for (size_t i = 0; i < lines.size(); ++i) {
            // Failed lines have a negative id and are left behind. When two lines share an id, the
            // text of the later one stays.
            if (lineIds[i] >= 0) moved[static_cast<size_t>(lineIds[i])] = lines[i];
        }
        if (t == kImages) moveToIds(images, lineIds, size);
        if (t == kSebs) moveToIds(sebs, lineIds, size);
        lines = std::move(moved);
        // From now on the ids are simply the positions, so line i describes slot i, which chipStep
        // and later loads rely on.
        lineIds.resize(size);
        for (size_t i = 0; i < size; ++i)
            lineIds[i] = static_cast<int>(i);
    }
}

// Looks for a table beside each picture present in the list, including those from an earlier load,
// and hands it to the picture.
void ResourceManager::chipStep(JarInflater* source) {
    if (source == nullptr) return;
    // Every chip table's name ends in "opt": a pack without such an entry has none to look up.
    const bool anyTable = std::any_of(source->names.begin(), source->names.end(), [](const String& entry) {
        const std::string& text = entry.text;
        return text.size() >= 3 && text.compare(text.size() - 3, 3, "opt") == 0;
    });
    if (!anyTable) return;
    const std::vector<String>& lines = entries[kImages];
    for (size_t i = 0; i < images.data.size() && i < lines.size(); ++i) {
        Image* image = images.data[i];
        if (image == nullptr) continue;
        const std::string entry(fileNameOf(lines[i].text));
        const std::string file = fieldsOf(entry).file;
        // The last three characters are swapped for "opt": "hero.png" has 8, so 5 are kept and the
        // name becomes "hero.opt". The count comes from the file field, so a suffix such as ",bin"
        // does not shift it. A name of three characters or fewer gives plain "opt".
        const int keep = mbLength(1, file) - 3;
        std::string chipName = "opt";
        if (keep > 0) {
            const int bytes = mbByteIndex(1, entry, keep);
            chipName = entry.substr(0, bytes < 0 ? entry.size() : static_cast<size_t>(bytes)) + "opt";
        }
        // A picture without a table is normal and is not reported as a failure.
        if (!source->exists(String(chipName))) continue;
        std::string reason;
        const bool ok = guarded(
            [&] {
                std::unique_ptr<ByteArray> data(source->getBytes(String(chipName)));
                if (!data) throw std::string("no entry " + chipName);
                image->loadChipTable(data.get(), &images);
            },
            reason);
        if (!ok) failImage(file, reason);
    }
}

// Wraps the counter into the bank's frames, negative values too: with 4 frames, 5 gives 1, and -1
// gives -1 + 4 = 3. The early return for a bank without frames also avoids a division by zero.
void ResourceManager::drawSeb(Graphics* g, float x, float y, int sebId, int counter) {
    Seb* seb = sebs.get(sebId);
    if (seb == nullptr || seb->getFrameCount() <= 0) return;
    const int n = seb->getFrameCount();
    seb->draw(g, x, y, &images, (counter % n + n) % n);
}

void ResourceManager::drawSeb(Graphics* g, float x, float y, int sebId) {
    Seb* seb = sebs.get(sebId);
    if (seb == nullptr) return;
    seb->draw(g, x, y, &images);
}

void ResourceManager::drawSebTrack(Graphics* g, float x, float y, int sebId, int counter, int track) {
    Seb* seb = sebs.get(sebId);
    if (seb == nullptr || seb->getFrameCount() <= 0) return;
    const int n = seb->getFrameCount();
    seb->drawTrack(g, x, y, &images, (counter % n + n) % n, track);
}

// Throws a text at the first bad reference, whatever refuseFailures says, and the throw leaves
// load. Pictures are compared with the number of slots, so a slot left empty by a failed entry
// still counts as present.
void ResourceManager::checkReferences() const {
    const int pictures = images.length;
    auto refuse = [](const std::string& what) { throw what; };
    for (int id = 0; id < sebs.length; ++id) {
        const Seb* seb = sebs.data[static_cast<size_t>(id)];
        if (seb == nullptr) continue;
        const std::string bank = "sprite bank " + std::to_string(id) + " (" + escapedText(seb->getName().text) + ")";
        const int frames = seb->getFrameCount();
        for (int t = 0; t < seb->getTrackCount(); ++t) {
            // Starting at 0 makes a negative first frame fail the order test as well.
            int previous = 0;
            for (const Seb::Record& key : seb->getKeys(t)) {
                // Keys in rising frames within the bank's frames (a bank of no
                // frames is never drawn).
                const int frame = key[Seb::kFrame];
                // Two keys on the same frame pass. In a bank of 10 frames, 9 is the last one
                // accepted.
                if (frame < previous || (frames > 0 && frame >= frames))
                    refuse(bank + " has a key at frame " + std::to_string(frame) + " of its " +
                           std::to_string(frames) + " frames (track " + std::to_string(t) + ", after frame " +
                           std::to_string(previous) + ")");
                previous = frame;
                const int kind = key[Seb::kKind];
                // Negative kinds such as kFill or kLine are not picture numbers and pass this
                // test.
                if (kind >= pictures && !pictureIndexSkipped && !codedParts)
                    refuse(bank + " names picture " + std::to_string(kind) + ", which the pack does not have (" +
                           std::to_string(pictures) + " pictures)");
            }
        }
    }
    for (int id = 0; id < pictures; ++id) {
        const Image* image = images.data[static_cast<size_t>(id)];
        // Piece numbers are positions in the list the table was loaded with, so a picture tied to
        // another list cannot be judged by this one.
        if (image == nullptr || image->getPieceImages() != &images) continue;
        for (const auto& row : image->getChipTable()) {
            for (const std::vector<int16_t>& cell : row) {
                // A cell is read in groups of 7 values whose first names the piece. A shorter rest
                // is not looked at: 16 values give groups at 0 and 7.
                for (size_t k = 0; k + 7 <= cell.size(); k += 7) {
                    const int piece = cell[k];
                    // -1 is accepted as a piece that names no picture; lower values are refused.
                    if (piece < -1 || piece >= pictures)
                        refuse("the chip table of picture " + std::to_string(id) + " (" +
                               escapedText(image->getSourceName().text) + ") names picture " + std::to_string(piece) +
                               ", which the pack does not have (" + std::to_string(pictures) + " pictures)");
                }
            }
        }
    }
}

// Called inside sebStep's guarded block, so a text thrown while the bank is read fails that entry,
// and the new bank is then stored in sebs.
Seb* ResourceManager::createSeb(InputStream* in) {
    return new Seb(in);
}
