// Writes the development bundle into a folder: a "title" pack that holds empty
// soft-key and text tables and a "system" pack with the pictures of the pad
// and the game view, enough for the game to start until the sample bundle
// exists.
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
#include "tools/DevSystemPack.h"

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
    if (!writeFile(folder / "title.dat", packBytes(title))) {
        std::cerr << argv[0] << ": cannot write " << (folder / "title.dat") << "\n";
        return 1;
    }
    if (!writeFile(folder / "system.dat", packBytes(devSystemPictures()))) {
        std::cerr << argv[0] << ": cannot write " << (folder / "system.dat") << "\n";
        return 1;
    }
    return 0;
}
