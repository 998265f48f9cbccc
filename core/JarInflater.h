#pragma once

#include "core/Ary.h"
#include "core/Object.h"
#include "core/String.h"

#include <string>
#include <unordered_map>
#include <vector>

class ByteArray;
class ByteArrayInputStream;
class InputStream;

// Reader of a resource pack: a reserved int32, the data size D, the entry
// count N, N length-prefixed names, N record offsets, N sizes, N flag bytes
// (bit 0: compressed) and the D-byte data block, all integers big-endian. A
// record is an int32 content length followed by the content. Only stored
// entries can be read. A pack opened by directory name also serves loose
// bundle files under that directory, which take precedence over its entries.
class JarInflater : public virtual Object {
public:
    std::vector<String> names;
    std::vector<int> offsets;
    std::vector<int> sizes;
    ByteArray* flags = nullptr;
    // The bytes that hold the data block: the pack's own source bytes, shared, when it was
    // read from a byte array; the block starts at dataStart and is dataLength bytes long.
    ByteArray* data = nullptr;
    int dataStart = 0;
    int dataLength = 0;
    String directory;
    ByteArrayInputStream* current = nullptr;

    // Reads base.dat, else dir/base.dat, of the directory (with or without
    // its final "/"); a pack found under neither name has no entries.
    explicit JarInflater(const String& directory);
    // Reads the pack from bytes, which the pack then holds (as an owner) for
    // its data block; they are deleted when the last of their holders lets
    // go. Null bytes give a pack without entries.
    explicit JarInflater(ByteArray* packData);
    JarInflater(const JarInflater&) = delete;
    JarInflater& operator=(const JarInflater&) = delete;
    ~JarInflater() override;

    // A stream over the loose file or the entry (by name for a negative
    // index), owned by the pack and freed by its next getInputStream,
    // getBytes or close; null when there is none. A compressed entry throws
    // the plain text "JarInflater.getInputStream() 圧縮には対応していません";
    // an entry whose record does not lie inside the data block throws the
    // short-stream String.
    ByteArrayInputStream* getInputStream(const String& name, int index);
    // A new array with the whole content, which the caller owns; null when
    // there is none.
    ByteArray* getBytes(const String& name);
    // The entry index of the name, preferring density and language entries
    // as the bundle loader does; -1 when absent.
    int indexOf(const String& name);
    // {size, entry index}, {length, -1} for a loose file, {-1, -1} when
    // absent. Overwritten by the next call.
    std::vector<long long>* getEntryInfo(const String& name);
    // In the index without a directory; as a loose file with one.
    bool exists(const String& name);
    String getDirectory() const;
    void close();

private:
    void init();
    void readIndex(InputStream* in);
    ByteArrayInputStream* openFile(const String& path);
    bool fileExists(const String& path);
    void dropCurrent();

    // The first entry of each name, and whether any name lies in a folder.
    std::unordered_map<std::string, int> firstEntry;
    bool entriesInFolders = false;
};

// The lines of an entry (carriage returns dropped, split at "\n"); an empty
// list when the pack has no such entry. Frame-scoped like split.
Ary<String>* readLines(JarInflater* pack, const String& name, bool skipEmpty);

// loadResource of the name as a new stream; null when missing.
InputStream* openResourceStream(const String& name);
