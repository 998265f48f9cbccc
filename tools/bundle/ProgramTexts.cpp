/*
 * Collects the string literals of C++ sources in one pass over each file's characters, without a
 * real parser. scanProgramTexts gathers and sorts the files and gives each content to a Scanner,
 * whose run loop picks a reader by the character at at_; the reader moves at_ past what it takes.
 * Literals gather in texts_, with lastLines_ kept in step at the same indexes. A marker comment
 * either reaches back into texts_ or sets exempt_ for literals still to come, which is why lines,
 * bracket depth and statement starts are tracked.
 */
#include "tools/bundle/ProgramTexts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

const std::vector<std::string> kProgramFolders = {"core", "engine", "game", "platform"};

namespace {

const char* const kMarker = "untranslated";

bool isIdentifierChar(char c) {
    // The cast matters for UTF-8 bytes: isalnum takes no negative values except EOF, and a plain
    // char of 0x80 or more may be negative.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // The -1 ends the digit loops of literalBytes.
    return -1;
}

// Appends a code point as one to four UTF-8 bytes. For 0xE9 the second case applies: 0xC0 | 3 and
// 0x80 | 0x29 give the bytes C3 A9.
void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads a source text token by token, keeping only what the scan needs.
class Scanner {
  public:
    // Both arguments are kept as references, so the strings must outlive the scanner.
    Scanner(const std::string& file, const std::string& content) : file_(file), s_(content) {}

    std::vector<ProgramText> run() {
        while (at_ < s_.size()) {
            const char c = s_[at_];
            if (c == '\n') {
                newLine();
                ++at_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++at_;
            } else if (c == '/' && peek(1) == '/') {
                lineComment();
            } else if (c == '/' && peek(1) == '*') {
                blockComment();
            } else if (c == '#' && lineHasOnlySpaceBefore()) {
                preprocessorLine();
            } else if (c == '"') {
                stringLiteral(false);
            } else if (c == '\'') {
                charLiteral();
            } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
                // Digits are tested before identifier characters, which include them, so that the
                // separator in 1'000 is read by number() and does not open a character literal.
                number();
            } else if (isIdentifierChar(c)) {
                identifier();
            } else {
                punctuation(c);
                ++at_;
            }
        }
        // The list is moved out, so a scanner serves for one run.
        return std::move(texts_);
    }

  private:
    // Past the end this gives a zero character, so callers can compare without checking the bounds
    // themselves.
    char peek(size_t ahead) const { return at_ + ahead < s_.size() ? s_[at_ + ahead] : '\0'; }

    void newLine() {
        ++line_;
        codeOnLine_ = false;
    }

    bool lineHasOnlySpaceBefore() const {
        for (size_t i = at_; i > 0; --i) {
            const char b = s_[i - 1];
            if (b == '\n') return true;
            if (b != ' ' && b != '\t') return false;
        }
        return true;
    }

    // A marker comment after code marks the literals of its line; one on a
    // line of its own marks the next statement.
    void comment(const std::string& body, int firstLine) {
        if (body.find(kMarker) == std::string::npos) return;
        if (codeOnLineOf(firstLine)) {
            // The literals of its line, and of the statement it ends or is in
            // (a long statement is wrapped with the comment on its last line).
            const size_t from = statementEndLine_ == firstLine ? lastStatement_ : statement_;
            // Example: f("a", on one line and "b"); with the marker on the next. The semicolon has
            // set lastStatement_ to 0 and statement_ to 2, and the statement ended on the
            // comment's line, so the scan starts from text 0 and marks both. The two line tests
            // also catch earlier statements on the same line, and a literal that began higher up
            // but ends here.
            for (size_t i = 0; i < texts_.size(); ++i)
                if (i >= from || texts_[i].line == firstLine || lastLines_[i] == firstLine)
                    texts_[i].untranslated = true;
            // Remembered for literals that follow a block comment on the same line; stringLiteral
            // marks them as it reads them.
            markedLine_ = firstLine;
        } else {
            // The depth at the comment is the level to which the brackets must return before the
            // exemption can end.
            exemptFrom_ = depth_;
            exempt_ = true;
        }
    }

    // After a block comment of several lines, line_ has moved on and codeOnLine_ speaks for the
    // last line, so the flag saved before the comment answers for the first.
    bool codeOnLineOf(int line) const { return line == line_ ? codeOnLine_ : codeOnCommentLine_; }

    void lineComment() {
        const int line = line_;
        const size_t end = s_.find('\n', at_);
        const std::string body = s_.substr(at_, end == std::string::npos ? std::string::npos : end - at_);
        // The newline itself is left for run() to count.
        at_ = end == std::string::npos ? s_.size() : end;
        codeOnCommentLine_ = codeOnLine_;
        comment(body, line);
    }

    void blockComment() {
        const int line = line_;
        codeOnCommentLine_ = codeOnLine_;
        const size_t end = s_.find("*/", at_ + 2);
        const size_t stop = end == std::string::npos ? s_.size() : end + 2;
        const std::string body = s_.substr(at_, stop - at_);
        for (char b : body)
            if (b == '\n') newLine();
        at_ = stop;
        comment(body, line);
    }

    void preprocessorLine() {
        while (at_ < s_.size() && s_[at_] != '\n') {
            // A backslash before the newline continues the directive, so the next line is skipped
            // as well but still counted.
            if (s_[at_] == '\\' && peek(1) == '\n') {
                at_ += 2;
                newLine();
                continue;
            }
            // A comment behind the directive is left to run(), so that a marker in it is seen.
            if (s_[at_] == '/' && (peek(1) == '/' || peek(1) == '*')) return;
            ++at_;
        }
    }

    // Called for tokens other than string literals. Clearing joinable_ keeps "a", "b" two texts,
    // while "a" "b" becomes one.
    void sawCode() {
        codeOnLine_ = true;
        joinable_ = false;
    }

    void punctuation(char c) {
        sawCode();
        // The next literal to be read will have the index texts_.size(), so that is where the new
        // statement starts. The semicolons in a for header count as ends too.
        if (c == ';' || c == '{' || c == '}') {
            lastStatement_ = statement_;
            statement_ = texts_.size();
            statementEndLine_ = line_;
        }
        if (c == '(' || c == '[' || c == '{') {
            ++depth_;
        } else if (c == ')' || c == ']' || c == '}') {
            --depth_;
            // With the marker at depth 1 before if (x) { f("a"); g("b"); }, the inner semicolons
            // come at depth 2 and end nothing; the closing brace returns to depth 1 and ends the
            // exemption, so both literals are marked. A plain statement ends at its own semicolon,
            // already at depth 1.
            if (exempt_ && c == '}' && depth_ <= exemptFrom_) exempt_ = false;
        } else if (c == ';' && exempt_ && depth_ <= exemptFrom_) {
            exempt_ = false;
        }
    }

    void number() {
        sawCode();
        while (at_ < s_.size()) {
            const char c = s_[at_];
            // A sign belongs to the number only right after an exponent letter, as in 1e-5.
            const bool exponentSign =
                (c == '+' || c == '-') && at_ > 0 &&
                (s_[at_ - 1] == 'e' || s_[at_ - 1] == 'E' || s_[at_ - 1] == 'p' || s_[at_ - 1] == 'P');
            if (!isIdentifierChar(c) && c != '.' && c != '\'' && !exponentSign) break;
            ++at_;
        }
    }

    void identifier() {
        const size_t start = at_;
        while (at_ < s_.size() && isIdentifierChar(s_[at_]))
            ++at_;
        const std::string word = s_.substr(start, at_ - start);
        // A prefix counts only when the quote follows at once. Any other word, such as a macro
        // name, is plain code: it ends the joining, and run() reads the quote after it as a new
        // text.
        if (at_ < s_.size() && s_[at_] == '"') {
            if (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR") {
                stringLiteral(true);
                return;
            }
            if (word == "u8" || word == "u" || word == "U" || word == "L") {
                stringLiteral(false);
                return;
            }
        }
        if (at_ < s_.size() && s_[at_] == '\'' &&
            (word == "u8" || word == "u" || word == "U" || word == "L")) {
            charLiteral();
            return;
        }
        sawCode();
    }

    void charLiteral() {
        sawCode();
        ++at_;
        // An escape skips two characters, so '\'' does not end at its middle quote. Stopping at a
        // newline keeps an unclosed quote from swallowing the lines below.
        while (at_ < s_.size() && s_[at_] != '\'' && s_[at_] != '\n') {
            at_ += s_[at_] == '\\' ? 2 : 1;
        }
        if (at_ < s_.size() && s_[at_] == '\'') ++at_;
    }

    // The bytes of one literal, from its opening quote.
    std::string literalBytes(bool raw) {
        std::string out;
        ++at_;
        if (raw) {
            const size_t open = s_.find('(', at_);
            if (open == std::string::npos) {
                at_ = s_.size();
                return out;
            }
            // The delimiter stands between the quote and the bracket: for R"x(a)x" the closing
            // sequence is )x" and the text is a. Nothing inside is unescaped.
            const std::string close = ")" + s_.substr(at_, open - at_) + "\"";
            const size_t end = s_.find(close, open + 1);
            const size_t stop = end == std::string::npos ? s_.size() : end;
            out = s_.substr(open + 1, stop - open - 1);
            // Newlines within the literal pass run() by, so they are counted here to keep later
            // line numbers right.
            for (char b : out)
                if (b == '\n') newLine();
            at_ = end == std::string::npos ? s_.size() : end + close.size();
            return out;
        }
        while (at_ < s_.size() && s_[at_] != '"' && s_[at_] != '\n') {
            const char c = s_[at_++];
            if (c != '\\' || at_ >= s_.size()) {
                out += c;
                continue;
            }
            const char e = s_[at_++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x': {
                unsigned long v = 0;
                // Takes as many hex digits as follow and keeps the low byte, so \x1F2 gives F2.
                while (at_ < s_.size() && hexDigit(s_[at_]) >= 0)
                    v = v * 16 + static_cast<unsigned long>(hexDigit(s_[at_++]));
                out += static_cast<char>(v & 0xFF);
                break;
            }
            case 'u':
            case 'U': {
                const size_t digits = e == 'u' ? 4 : 8;
                unsigned long v = 0;
                // At most 4 or 8 digits are taken, so a hex letter after them stays text.
                for (size_t i = 0; i < digits && at_ < s_.size() && hexDigit(s_[at_]) >= 0; ++i)
                    v = v * 16 + static_cast<unsigned long>(hexDigit(s_[at_++]));
                appendUtf8(out, v);
                break;
            }
            case '\n':
                // A backslash at the line's end joins the lines: it adds no byte, but the line
                // counts.
                newLine();
                break;
            default:
                if (e >= '0' && e <= '7') {
                    unsigned long v = static_cast<unsigned long>(e - '0');
                    // An octal escape has up to three digits, the first already in e: \101 gives
                    // (1 * 8 + 0) * 8 + 1 = 65, the letter A.
                    for (int i = 0; i < 2 && at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '7'; ++i)
                        v = v * 8 + static_cast<unsigned long>(s_[at_++] - '0');
                    out += static_cast<char>(v & 0xFF);
                } else {
                    // \\ \" \' \? and the letters of the other control characters.
                    static const std::string controls = "abfv";
                    const size_t k = controls.find(e);
                    out += k == std::string::npos ? e : "\a\b\f\v"[k];
                }
                break;
            }
        }
        if (at_ < s_.size() && s_[at_] == '"') ++at_;
        return out;
    }

    void stringLiteral(bool raw) {
        // Taken before reading, because the literal may span lines and the text is reported at its
        // start.
        const int line = line_;
        const std::string bytes = literalBytes(raw);
        codeOnLine_ = true;
        // A joined literal extends the last text, which keeps its first line while its last line
        // moves on, so a marker at either end finds it.
        if (joinable_ && !texts_.empty()) {
            texts_.back().text += bytes;
            lastLines_.back() = line_;
        } else {
            ProgramText t;
            t.file = file_;
            t.line = line;
            t.text = bytes;
            t.untranslated = exempt_;
            texts_.push_back(t);
            lastLines_.push_back(line_);
        }
        if (markedLine_ == line) texts_.back().untranslated = true;
        joinable_ = true;
    }

    const std::string& file_;
    const std::string& s_;
    size_t at_ = 0;
    int line_ = 1;
    int depth_ = 0;
    bool codeOnLine_ = false;
    bool codeOnCommentLine_ = false;
    // The next literal continues the last one (only blanks and comments between).
    bool joinable_ = false;
    bool exempt_ = false;
    int exemptFrom_ = 0;
    // Lines count from 1, so 0 means that no line is marked.
    int markedLine_ = 0;
    // The first text of the statement being read, and of the last one ended
    // (by ";", "{" or "}") with the line it ended on.
    size_t statement_ = 0;
    size_t lastStatement_ = 0;
    int statementEndLine_ = 0;
    std::vector<ProgramText> texts_;
    // The line on which each text's last literal ends.
    std::vector<int> lastLines_;
};

} // namespace

std::vector<ProgramText> scanProgramSource(const std::string& file, const std::string& content) {
    return Scanner(file, content).run();
}

std::vector<ProgramText> scanProgramTexts(const std::string& codeRoot, std::vector<std::string>* filesRead) {
    std::vector<fs::path> files;
    for (const std::string& folder : kProgramFolders) {
        const fs::path dir = fs::path(codeRoot) / folder;
        // A folder missing under the root is skipped without an error.
        if (!fs::is_directory(dir)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the result the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<ProgramText> texts;
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        // The generic form uses forward slashes on every platform.
        const std::string relative = fs::relative(path, codeRoot).generic_string();
        for (ProgramText& t : scanProgramSource(relative, content.str()))
            texts.push_back(std::move(t));
        if (filesRead != nullptr) filesRead->push_back(path.string());
    }
    return texts;
}
