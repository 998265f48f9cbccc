#pragma once

#include <string>
#include <vector>

// A text written in the program's code: one string literal, or several
// adjacent ones joined as the compiler joins them, with its escapes resolved.
struct ProgramText {
    // The source file, relative to the code root ("game/screens/TitleForm.cpp").
    std::string file;
    // The line of its first literal, from 1.
    int line = 0;
    std::string text;
    // A comment marks it as never shown to the player (see scanProgramSource).
    bool untranslated = false;
};

// The folders of the code root whose .cpp and .h files make the program.
extern const std::vector<std::string> kProgramFolders;

// The string literals of one C++ source, in order. Comments, character
// literals and preprocessor lines are skipped; raw strings and the prefixes
// u8, u, U and L are read. A comment holding the word "untranslated" marks
// texts that the player never sees (console lines, exception texts, keys):
// at the end of a line it marks the literals of that line and of the
// statement it ends or is in; on a line of its own it marks those of the
// statement that follows, up to its ";" or the end of its block.
std::vector<ProgramText> scanProgramSource(const std::string& file, const std::string& content);

// Every literal of the program's folders under the code root, files in name
// order; the files read are appended to filesRead when it is given.
std::vector<ProgramText> scanProgramTexts(const std::string& codeRoot, std::vector<std::string>* filesRead);
