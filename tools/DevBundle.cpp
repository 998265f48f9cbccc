// Writes the development bundle into a folder: a "title" pack that holds empty
// soft-key and text tables, enough for the game to start until the sample
// bundle exists, and the interface strings of both language folders.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "core/ByteArrayOutputStream.h"
#include "core/StreamFunctions.h"
#include "core/String.h"

namespace {

using Entry = std::pair<std::string, std::vector<char>>;

// The pack layout: a reserved int32, the data size, the entry count, the
// length-prefixed names, the record offsets, the sizes, one flag byte per
// entry (0: stored) and the data block of length-prefixed records.
std::vector<char> packBytes(const std::vector<Entry>& entries) {
    ByteArrayOutputStream block;
    std::vector<int> offsets;
    int at = 0;
    for (const Entry& e : entries) {
        offsets.push_back(at);
        writeBytes(&block, e.second, true);
        at += 4 + static_cast<int>(e.second.size());
    }
    const std::vector<char> data = block.toByteVector();
    ByteArrayOutputStream out;
    writeInt(&out, 0);
    writeInt(&out, static_cast<int>(data.size()));
    writeInt(&out, static_cast<int>(entries.size()));
    for (const Entry& e : entries)
        writeString(&out, String(e.first));
    for (int offset : offsets)
        writeInt(&out, offset);
    for (const Entry& e : entries)
        writeInt(&out, static_cast<int>(e.second.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        writeByte(&out, 0);
    out.write(data);
    return out.toByteVector();
}

// The interface strings, "key = value" per line. "keyboardInputMax" is a format:
// its "%d" places take the maximum and twice it in Japanese, twice it in English.
constexpr const char* kJapaneseStrings = "# The shell's interface strings (Japanese)\n"
                                         "buttonOK = OK\n"
                                         "buttonBack = 戻る\n"
                                         "keyboardInputMax = 全角%d文字（半角%d文字）まで入力できます\n"
                                         "keyboardInputNone = 名前を入力してください\n"
                                         "keyboardInputSystem = / | < > ¥ は使えません\n"
                                         "Pick a Music1 = 曲を選んでください\n";
constexpr const char* kEnglishStrings = "# The shell's interface strings (English)\n"
                                        "buttonOK = OK\n"
                                        "buttonBack = Back\n"
                                        "keyboardInputMax = Up to %d characters\n"
                                        "keyboardInputNone = Please enter a name\n"
                                        "keyboardInputSystem = / | < > ¥ cannot be used\n"
                                        "Pick a Music1 = Pick a piece of music\n";

bool writeFile(const std::filesystem::path& path, const std::vector<char>& bytes) {
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) return false;
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << argv[0] << ": cannot make " << folder << ": " << error.message() << "\n";
        return 1;
    }
    const std::vector<Entry> title = {{"softkey.txt", {}}, {"text.txt", {}}};
    const std::string japanese = kJapaneseStrings;
    const std::string english = kEnglishStrings;
    const std::vector<std::pair<std::filesystem::path, std::vector<char>>> files = {
        {"Japanese.lproj/strings.txt", {japanese.begin(), japanese.end()}},
        {"English.lproj/strings.txt", {english.begin(), english.end()}},
        {"title.dat", packBytes(title)},
    };
    for (const auto& [name, bytes] : files) {
        std::filesystem::create_directories((folder / name).parent_path(), error);
        if (error || !writeFile(folder / name, bytes)) {
            std::cerr << argv[0] << ": cannot write " << (folder / name) << "\n";
            return 1;
        }
    }
    return 0;
}
