/*
 * Gives a test its own place on disk for as long as the object lives. The constructor makes the
 * folder, and write, read and exists resolve their relative paths against it.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the six X in place, so it needs a writable buffer, which then holds the
        // real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "pitwall-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        dir = pattern;
    }
    ~TempDir()
    {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return dir; }

    // Writes a file at a path relative to the folder, making its folders.
    void write(const std::string& relative, const std::vector<char>& bytes) const
    {
        const std::filesystem::path file = std::filesystem::path(dir) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string& relative, const std::string& text) const
    {
        write(relative, std::vector<char>(text.begin(), text.end()));
    }

    std::vector<char> read(const std::string& relative) const
    {
        // A file that cannot be opened reads as an empty vector, the same as an empty file.
        std::ifstream in(std::filesystem::path(dir) / relative, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool exists(const std::string& relative) const { return std::filesystem::exists(std::filesystem::path(dir) / relative); }

private:
    std::string dir;
};
