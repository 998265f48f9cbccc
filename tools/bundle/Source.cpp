/*
 * Loads text from one folder, cuts it into pieces and turns words into checked numbers, raising
 * failures as SourceErrors that carry a file and line. Sources::read opens a file and records its
 * full path, and readLines builds on it. The number helpers stack up: parseInt32 reports by its
 * result, requireInt turns a refusal into a SourceError, and requireIntIn adds a range.
 */
#include "tools/bundle/Source.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string describe(const std::string& file, int line, const std::string& reason) {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + reason : file + ": " + reason;
}

} // namespace

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains from is not
    // matched again: "aa" with "a" to "ab" gives "abab".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

SourceError::SourceError(const std::string& file, int line, const std::string& reason)
    : std::runtime_error(describe(file, line, reason)), file(file), line(line), reason(reason) {}

Sources::Sources(std::string root) : folder(std::move(root)) {}

bool Sources::exists(const std::string& path) const {
    return std::filesystem::is_regular_file(std::filesystem::path(folder) / path);
}

std::string Sources::read(const std::string& path, const std::string& referrer, int line) {
    const std::filesystem::path full = std::filesystem::path(folder) / path;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        if (referrer.empty()) {
            throw SourceError(path, 0, "the file is missing");
        }
        throw SourceError(referrer, line, "the file " + path + " is missing");
    }
    // Recorded only once the file has opened; normalising makes "a/../b" and "b" one entry of the
    // set.
    read_.insert(std::filesystem::absolute(full).lexically_normal().string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<SourceLine> Sources::readLines(const std::string& path, const std::string& referrer, int line) {
    const std::string text = read(path, referrer, line);
    std::vector<SourceLine> lines;
    std::istringstream in(text);
    std::string s;
    int number = 0;
    // A final newline adds no further line, while blank lines are kept so that the numbers match
    // the file.
    while (std::getline(in, s)) {
        ++number;
        if (!s.empty() && s.back() == '\r') {
            s.pop_back();
        }
        lines.push_back({number, s});
    }
    return lines;
}

std::string trimText(const std::string& s) {
    const char* blanks = " \t\r\n";
    const size_t begin = s.find_first_not_of(blanks);
    // A text of blanks only has to leave here, as substr would throw for a start at npos.
    if (begin == std::string::npos) {
        return std::string();
    }
    return s.substr(begin, s.find_last_not_of(blanks) - begin + 1);
}

// Empty pieces are kept: "a,,b" gives three, "a," two and an empty text one empty piece.
std::vector<std::string> splitText(const std::string& s, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = s.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(s.substr(start));
            return pieces;
        }
        pieces.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

bool parseInt32(const std::string& s, int& value) {
    if (s.empty()) {
        return false;
    }
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) {
        return false;
    }
    // The digits are checked by hand since strtoll would skip leading blanks and stop quietly at
    // trailing letters.
    for (size_t k = i; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9') {
            return false;
        }
    }
    errno = 0;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    // errno catches numbers too long for long long, the bounds those that overflow only an int,
    // such as 2147483648. value stays untouched on failure.
    if (errno != 0 || v < INT_MIN || v > INT_MAX) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

int requireInt(const std::string& s, const std::string& file, int line, const std::string& what) {
    int value = 0;
    if (!parseInt32(s, value)) {
        throw SourceError(file, line, what + " \"" + s + "\" is no whole number");
    }
    return value;
}

int requireIntIn(const std::string& s, int low, int high, const std::string& file, int line,
                 const char* what) {
    const int v = requireInt(s, file, line, what);
    if (v < low || v > high) {
        throw SourceError(file, line,
                          std::string(what) + " " + s + " is outside " + std::to_string(low) + ".." +
                              std::to_string(high));
    }
    return v;
}

bool isAscii(const std::string& s) {
    // unsigned char matters: where char is signed, bytes from 0x80 up would be negative and pass
    // as ASCII.
    for (unsigned char c : s) {
        if (c >= 0x80) {
            return false;
        }
    }
    return true;
}
