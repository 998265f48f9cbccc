#pragma once

#include <string>
#include <vector>

// A fault of a built bundle: the file ("com.dat", or an entry of a pack as
// "xls.dat/charas.txt"), the row of a table or text list it concerns (0 for
// the first line or piece; -1 for the file as a whole) and what is wrong.
struct BundleProblem {
    std::string file;
    int row = -1;
    std::string reason;
};

// Reads a bundle folder the way the game does (the key file, the checksum
// test and descrambling of every data file, the pack reader, index files,
// tables and text lists) and checks that everything the program and the data
// name exists: the packs of the boot loader with the banks and frames the
// screens index, the tables' columns, their references to each other, to
// pictures, banks, frames, sound cues and courses, every condition and every
// script step, the text lists, the sound list, the course files and the
// localised strings. An empty list means the bundle is sound.
//
// The check registers the bundle's key and table with the loader while it
// runs and leaves the loader as it found it (no bundle folder, no key, no
// table) afterwards.
std::vector<BundleProblem> checkBundle(const std::string& folder);

// Loads the talk, news, event message and string lists and the thirteen tables of the
// bundle's text archive through the game's own loader (AppData::loadTextEntry,
// AppData::loadTable, then AppData::validateTables, as the boot loader does) into a game state made for the purpose, which is removed with
// the global object pool afterwards; a refusal becomes a problem naming the
// table file and row. The caller holds no game state of its own.
std::vector<BundleProblem> loadTablesWithTheGame(const std::string& folder);

// Checks that every text of the program's code under codeRoot (the string
// literals of its .cpp and .h files, see ProgramTexts.h) that holds Japanese
// has its English in the bundle's text or soft-key table, unless a comment
// marks it untranslated. Each problem names the source file relative to the
// code root and the line of the literal (row = line - 1). The files scanned
// are appended to filesRead when it is given.
std::vector<BundleProblem> checkProgramTexts(const std::string& folder, const std::string& codeRoot,
                                             std::vector<std::string>* filesRead = nullptr);
