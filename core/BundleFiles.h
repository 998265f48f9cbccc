#pragma once

#include "core/String.h"

#include <stdexcept>
#include <string>
#include <vector>

class ByteArray;
class InputStream;

// Data files of the application bundle, a folder on disk. A name is tried in
// the density folders (drawable-mdpi, drawable-hdpi, drawable-xhdpi, then
// drawable-ldpi), each with and without the language folder, then in the
// language folder, then plain. Names that are absolute or hold a ".."
// component are never looked up.

// The bundle folder: the one set with setBundleRoot, else the environment
// variable PITWALL_BUNDLE; empty (nothing found) until either is given.
std::string getBundleRoot();
void setBundleRoot(const std::string& folder);

// While off, only the language-folder path and the plain path are tried (by
// the loader and by JarInflater::indexOf). On by default.
extern bool searchDensityFolders;

// name with every ".gif" replaced by ".png", then every ".mld" by ".ogg". The
// result lives until the next call.
const char* toPlatformFileName(const String& name);

// The bundle file at that relative path read whole, as a new array that the
// caller frees; null when it is no regular file under the root, cannot be
// sized or fewer bytes than its size arrive.
ByteArray* readBundleFile(const String& name);
// The candidate paths of a name; the list is overwritten by the next call. An
// empty name raises std::out_of_range.
std::vector<String>* getCandidatePaths(const String& name);
// Which folders and files of the bundle exist is remembered for a lookup
// round, while the folders stay unchanged; this starts the next round (called
// by clearStatics at the end of every frame), so that the folders are looked
// at again.
void nextBundleLookupRound();
// readBundleFile of one path as a new stream; null when missing.
InputStream* openBundleFile(const String& path);
// The first candidate that can be read, unchecked; null when none.
InputStream* openBundleStream(const String& name);
bool bundleFileExists(const String& name);
// The first candidate's bytes, tested against the checksum table when one is
// registered (a name not in it, or content that differs, throws the String
// "IllegalFileException()") and descrambled when that is switched on. The
// array is frame-scoped (owned by staticObjects); null when no candidate
// exists.
ByteArray* loadResource(const String& name);
// The table of pairs {checksum of a name as passed to loadResource, checksum
// of the stored content}; an empty table checks nothing.
void setResourceChecksums(const std::vector<long long>& table, bool descramble);
// True while a checksum table is set: every file loadResource gives has then matched its
// checksum, so the checks of formats inside it (a picture's own CRCs) find nothing new.
bool bundleFilesChecked();

// A bundle file that is there but cannot be used: what() is "FILE: problem".
class DamagedFile : public std::runtime_error {
  public:
    DamagedFile(const std::string& file, const std::string& problem)
        : std::runtime_error(file + ": " + problem), name(file), why(problem) {}
    const std::string& file() const { return name; }
    const std::string& problem() const { return why; }

  private:
    std::string name;
    std::string why;
};
