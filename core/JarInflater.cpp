/*
 * Serves named resources from a pack file and, for a pack opened by directory, from loose files
 * that are tried first. Both constructors run readIndex, which loads the name, offset, size and
 * flag columns and takes hold of the data block; indexOf then turns a name into an entry number,
 * and getInputStream checks the entry's record and opens a window on its content. The pack keeps
 * one open stream in current, shared by getInputStream and getBytes, so a stream handed out
 * earlier may be gone after the next request. The flags and the data block are held through owner
 * links, which close gives up.
 */
#include "core/JarInflater.h"

#include "core/BundleFiles.h"
#include "core/ByteArray.h"
#include "core/ByteArrayInputStream.h"
#include "core/GlobalObjects.h"
#include "core/ResourceConnection.h"
#include "core/StreamFunctions.h"
#include "core/StringUtils.h"

#include <memory>
#include <typeinfo>

namespace {

int readInt(InputStream* in)
{
    // The four bytes pass through the shared readBuffer and are converted at once, before another
    // read can replace them.
    return bytesToInt(readFully(in, readBuffer, 4));
}

// The fewest bytes the index holds per entry: a name length, an offset, a
// size and a flag.
constexpr long long kIndexBytesPerEntry = 4 + 4 + 4 + 1;

ByteArrayInputStream* newStream(ByteArray* bytes)
{
    // Null stays null, so a missing resource does not turn into an empty stream.
    return bytes != nullptr ? new ByteArrayInputStream(bytes) : nullptr;
}

// Whether a name is its own key: trimming takes nothing from it, and toPlatformFileName
// changes nothing in it.
bool namedAsStored(const std::string& name)
{
    // The two endings are looked for anywhere in the name; a needless hit just sends the lookup
    // down the slower path, with the same result.
    return !name.empty() && trimmedCText(name).size() == name.size() && name.find(".gif") == std::string::npos
        && name.find(".mld") == std::string::npos;
}

} // namespace

InputStream* openResourceStream(const String& name)
{
    return newStream(loadResource(name));
}

JarInflater::JarInflater(const String& dir)
{
    init();
    directory.text = dir.text;
    if (!endsWith(directory, "/")) {
        directory.append("/");
    }
    const String base(directory.substring(0, directory.length() - 1));
    // For "gfx" or "gfx/" the candidates are "gfx.dat" and then "gfx/gfx.dat".
    const String candidates[] = {String(base + ".dat"), String(directory + (base + ".dat"))};
    for (const String& candidate : candidates) {
        std::unique_ptr<ByteArrayInputStream> stream(openFile(candidate));
        if (stream) {
            // The destructor does not run for an object whose constructor throws, so what
            // readIndex already holds is released here. A pack that is found but cannot be read
            // ends the search with its exception; the second candidate is not tried.
            try {
                readIndex(stream.get());
            } catch (...) {
                close();
                throw;
            }
            break;
        }
    }
}

JarInflater::JarInflater(ByteArray* packData)
{
    init();
    if (packData == nullptr) {
        return;
    }
    ByteArrayInputStream stream(packData);
    try {
        readIndex(&stream);
    } catch (...) {
        close();
        throw;
    }
}

JarInflater::~JarInflater()
{
    close();
}

// Sets the pointers to null without releasing anything, so it suits a new object; close is the
// counterpart for one in use.
void JarInflater::init()
{
    firstEntry.clear();
    entriesInFolders = false;
    names.clear();
    offsets.clear();
    sizes.clear();
    flags = nullptr;
    data = nullptr;
    dataStart = 0;
    dataLength = 0;
    current = nullptr;
    directory.text.clear();
}

// Reads the columns in their stored order, since the stream is consumed front to back. Flags and
// data become owned as they arrive, so a failure part way leaves a state that close can release.
void JarInflater::readIndex(InputStream* in)
{
    readInt(in); // reserved
    const int dataSize = readInt(in);
    const int count = readInt(in);
    // Both counts are checked against the stream before memory is sized from them: 1000 entries
    // need at least 13000 more bytes.
    checkAvailable(in, count, kIndexBytesPerEntry);
    checkAvailable(in, dataSize, 1);
    names.assign(static_cast<size_t>(count), String());
    offsets.assign(static_cast<size_t>(count), 0);
    sizes.assign(static_cast<size_t>(count), 0);
    firstEntry.reserve(static_cast<size_t>(count));
    // The exact type is required, because a derived stream could read differently; other streams
    // take the ordinary read calls.
    auto* window = typeid(*in) == typeid(ByteArrayInputStream) ? dynamic_cast<ByteArrayInputStream*>(in) : nullptr;
    for (int i = 0; i < count; ++i) {
        const int length = readInt(in);
        if (window != nullptr) {
            // The name's bytes are at hand: read in place, after the same check.
            checkAvailable(in, length, 1);
            names[static_cast<size_t>(i)] = String::fromBytes(window->data + window->pos, static_cast<size_t>(length));
            // The name was taken around the stream's read calls, so its position is moved by hand.
            window->pos += length;
        } else {
            std::unique_ptr<ByteArray> name(readByteArray(in, length));
            names[static_cast<size_t>(i)] = String(name.get());
        }
        const std::string& text = names[static_cast<size_t>(i)].text;
        // emplace leaves an existing key alone, so of two entries with the same name the lower
        // index is found.
        firstEntry.emplace(text, i);
        entriesInFolders = entriesInFolders || text.find('/') != std::string::npos;
    }
    for (int i = 0; i < count; ++i) {
        offsets[static_cast<size_t>(i)] = readInt(in);
    }
    for (int i = 0; i < count; ++i) {
        sizes[static_cast<size_t>(i)] = readInt(in);
    }
    flags = readByteArray(in, count);
    // Matches the letGo in close, which gives the array up again.
    flags->addOwner(this);
    if (window != nullptr && window->array != nullptr) {
        // The block is at hand in the source bytes: the pack holds them
        // instead of a copy.
        checkAvailable(in, dataSize, 1);
        data = window->array;
        // The position in the whole array, not in the window. With a window from the array's start
        // and one entry with a 5-byte name, the block begins at 12 + 4 + 5 + 4 + 4 + 1 = 30.
        dataStart = static_cast<int>(window->data - window->array->getData()) + window->pos;
        window->pos += dataSize;
    } else {
        data = readByteArray(in, dataSize);
        dataStart = 0;
    }
    dataLength = dataSize;
    data->addOwner(this);
}

void JarInflater::dropCurrent()
{
    delete current;
    current = nullptr;
}

// A loose file is tried by name even when an index is given; the index just saves the lookup in
// the pack. After that the record is checked step by step before a window is opened on it.
ByteArrayInputStream* JarInflater::getInputStream(const String& name, int index)
{
    if (!directory.text.empty()) {
        dropCurrent();
        current = openFile(String(directory + name));
        if (current != nullptr) {
            return current;
        }
    }
    if (index < 0) {
        index = indexOf(name);
        if (index == -1) {
            return nullptr;
        }
    }
    // data is null for a pack that was not found or has been closed; an index past the end also
    // counts as absent.
    if (data == nullptr || static_cast<size_t>(index) >= offsets.size()) {
        return nullptr;
    }
    const long long blockSize = dataLength;
    const long long offset = offsets[static_cast<size_t>(index)];
    // The length prefix must fit into the block: in a block of 100 bytes offset 96 passes and 97
    // throws. The 64-bit values keep offset + 4 from overflowing.
    if (offset < 0 || offset + 4 > blockSize) {
        throw shortStreamFailure(offset < 0 ? offset : offset + 4, blockSize);
    }
    const unsigned char* record = reinterpret_cast<const unsigned char*>(data->getData()) + dataStart + offset;
    const int length = static_cast<int>((static_cast<unsigned int>(record[0]) << 24) | (static_cast<unsigned int>(record[1]) << 16)
        | (static_cast<unsigned int>(record[2]) << 8) | record[3]);
    // A flagged entry of size 0 is let through and read like a stored one.
    if ((flags->get(index) & 1) != 0 && sizes[static_cast<size_t>(index)] > 0) {
        throw std::string(
            "JarInflater.getInputStream() 圧縮には対応していません"); // untranslated: an exception text
    }
    const long long room = blockSize - offset - 4;
    // A prefix with its top bit set comes out negative and is refused here. With a block of 100
    // and offset 40, at most 56 content bytes are accepted.
    if (length < 0 || length > room) {
        throw shortStreamFailure(length, room);
    }
    // Without a directory the former stream lives until this point, so a missing entry or a
    // refused record leaves it in place.
    dropCurrent();
    current = new ByteArrayInputStream();
    // The window begins behind the length prefix: with dataStart 30 and offset 0, at byte 34 of
    // the array.
    current->init(data, dataStart + static_cast<int>(offset) + 4, length);
    return current;
}

ByteArray* JarInflater::getBytes(const String& name)
{
    if (!directory.text.empty()) {
        ByteArray* loose = openResource(3, false, String(directory + name));
        if (loose != nullptr) {
            // The loaded bytes are frame-scoped; the caller gets its own copy.
            ByteArrayInputStream window(loose);
            return window.readAll();
        }
    }
    // Copied, because the returned vector is a static one that the next call overwrites.
    const std::vector<long long> info = *getEntryInfo(name);
    if (info[0] == -1) {
        return nullptr;
    }
    // The index found above is passed on, which spares a second name lookup.
    getInputStream(name, static_cast<int>(info[1]));
    if (current == nullptr) {
        return nullptr;
    }
    ByteArray* result = current->readAll();
    dropCurrent();
    return result;
}

int JarInflater::indexOf(const String& name)
{
    if (name.length() == 0 || names.empty()) {
        return -1;
    }
    if (!entriesInFolders && namedAsStored(name.text)) {
        // Most names are looked up as they come: nothing to trim, no file name to change.
        if (name.text.find('/') != std::string::npos) {
            // No stored name holds a slash here, so this one cannot match.
            return -1;
        }
        const auto found = firstEntry.find(name.text);
        return found != firstEntry.end() ? found->second : -1;
    }
    const String trimmed(name.trim());
    if (trimmed.text.empty()) {
        return -1; // a blank name has no file part to look up
    }
    const String key(toPlatformFileName(trimmed));
    if (!entriesInFolders) {
        // Every candidate but the bare name lies in a folder.
        if (key.text.find('/') != std::string::npos) {
            return -1;
        }
        const auto found = firstEntry.find(key.text);
        return found != firstEntry.end() ? found->second : -1;
    }
    // The order of the candidates is the order of preference: the first one present in the index
    // wins.
    const std::vector<String> candidates = *getCandidatePaths(key);
    for (const String& candidate : candidates) {
        const auto found = firstEntry.find(candidate.text);
        if (found != firstEntry.end()) {
            return found->second;
        }
    }
    return -1;
}

std::vector<long long>* JarInflater::getEntryInfo(const String& name)
{
    // One vector for all packs, not one per object.
    static std::vector<long long> info(2);
    if (!directory.text.empty()) {
        ByteArray* loose = openResource(3, false, String(directory + name));
        if (loose != nullptr) {
            info = {loose->length, -1};
            return &info;
        }
    }
    const int i = indexOf(name);
    if (i == -1) {
        info = {-1, -1};
    } else {
        // The size comes from the index column, while getInputStream goes by the length stored in
        // the record itself.
        info = {sizes[static_cast<size_t>(i)], i};
    }
    return &info;
}

bool JarInflater::exists(const String& name)
{
    if (directory.text.empty()) {
        return indexOf(name) != -1;
    }
    // The index is not consulted here: an entry that exists just in the pack gives false, although
    // getInputStream would serve it.
    return fileExists(String(directory + name));
}

String JarInflater::getDirectory() const
{
    return String(directory.text);
}

// The stream goes first because it reads from data. The fields are cleared before letGo, which may
// delete the arrays, so the pack does not keep pointers to them. The directory is cleared as well,
// so loose files are no longer served, and a second call finds nothing left to release.
void JarInflater::close()
{
    dropCurrent();
    firstEntry.clear();
    entriesInFolders = false;
    names.clear();
    offsets.clear();
    sizes.clear();
    ByteArray* f = flags;
    ByteArray* d = data;
    flags = nullptr;
    data = nullptr;
    dataStart = 0;
    dataLength = 0;
    letGo(this, f);
    letGo(this, d);
    directory.text.clear();
}

ByteArrayInputStream* JarInflater::openFile(const String& path)
{
    const String converted(toPlatformFileName(path));
    if (converted.text.empty() || converted.text[0] == '/') {
        return nullptr;
    }
    try {
        return newStream(loadResource(converted));
    } catch (...) {
        return nullptr; // a file that cannot be loaded counts as absent
    }
}

bool JarInflater::fileExists(const String& path)
{
    const String converted(toPlatformFileName(path));
    if (converted.text.empty() || converted.text[0] == '/') {
        return false;
    }
    try {
        return bundleFileExists(path);
    } catch (...) {
        return false;
    }
}

Ary<String>* readLines(JarInflater* pack, const String& name, bool skipEmpty)
{
    ByteArrayInputStream* stream = pack->getInputStream(name, -1);
    if (stream == nullptr) {
        auto* empty = new Ary<String>(0);
        addStatic(empty);
        return empty;
    }
    // The stream still belongs to the pack as current, so it is not deleted here.
    return readLines(stream, skipEmpty);
}
