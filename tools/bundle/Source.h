#pragma once

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// A fault in a source of the bundle: the file (relative to the sources
// folder), the line (0 when the fault is the file's as a whole) and what is
// wrong. what() is "FILE:LINE: REASON", or "FILE: REASON".
class SourceError : public std::runtime_error {
  public:
    SourceError(const std::string& file, int line, const std::string& reason);

    std::string file;
    int line;
    std::string reason;
};

// text with every from replaced by to; the inserted text is not searched again.
std::string replaceAll(std::string text, const std::string& from, const std::string& to);

// One line of a source text with its 1-based number.
struct SourceLine {
    int number;
    std::string text;
};

// The sources folder. Every file read through it is remembered, so that the
// build can be told what the bundle depends on.
class Sources {
  public:
    explicit Sources(std::string root);

    const std::string& root() const { return folder; }
    // The whole file; a SourceError naming referrer and line when it is missing.
    std::string read(const std::string& path, const std::string& referrer = std::string(), int line = 0);
    // The file as UTF-8 lines, carriage returns dropped.
    std::vector<SourceLine> readLines(const std::string& path, const std::string& referrer = std::string(),
                                      int line = 0);
    bool exists(const std::string& path) const;
    // The full paths of every file read so far.
    const std::set<std::string>& filesRead() const { return read_; }

  private:
    std::string folder;
    std::set<std::string> read_;
};

// Text helpers shared by the source readers.
std::string trimText(const std::string& s);
std::vector<std::string> splitText(const std::string& s, char separator);
// Splits at runs of spaces and tabs.
std::vector<std::string> splitWords(const std::string& s);
// A whole int32 in decimal (an optional sign, then digits); false otherwise.
bool parseInt32(const std::string& s, int& value);
// parseInt32, or a SourceError naming what the number is for.
int requireInt(const std::string& s, const std::string& file, int line, const std::string& what);
// requireInt within low..high, or a SourceError saying the range.
int requireIntIn(const std::string& s, int low, int high, const std::string& file, int line,
                 const char* what);
// True when every byte is below 0x80.
bool isAscii(const std::string& s);
