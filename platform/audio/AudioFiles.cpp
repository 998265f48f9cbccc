/*
 * One process-wide resolver turns bundle file names into paths, and resolveAudioFile checks each
 * name before the resolver sees it. Every failure comes back as an empty string.
 */
#include "platform/audio/AudioFiles.h"

#include <sys/stat.h>

#include <string_view>
#include <utility>

namespace {

AudioPathResolver& currentResolver() {
    // Built on first use, so it can be set even while other static objects are being initialised.
    static AudioPathResolver resolver;
    return resolver;
}

} // namespace

void setAudioPathResolver(AudioPathResolver resolver) {
    currentResolver() = std::move(resolver);
}

AudioPathResolver bundleDirectoryResolver(std::string root) {
    return [root = std::move(root)](const std::string& fileName) -> std::string {
        std::string path = root.empty() ? fileName : root + "/" + fileName;
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
        return path;
    };
}

bool isSafeAudioFileName(const std::string& fileName) {
    if (fileName.empty() || fileName.front() == '/') return false;
    if (fileName.find('\0') != std::string::npos) return false;
    std::string_view rest = fileName;
    // Compares whole components: "a/../b" fails at its second one, while "a..b" passes. Without a
    // further slash, substr takes the rest of the name.
    while (true) {
        std::size_t slash = rest.find('/');
        if (rest.substr(0, slash) == "..") return false;
        if (slash == std::string_view::npos) return true;
        rest.remove_prefix(slash + 1);
    }
}

std::string resolveAudioFile(const std::string& fileName) {
    const AudioPathResolver& resolver = currentResolver();
    if (!resolver || !isSafeAudioFileName(fileName)) return {};
    return resolver(fileName);
}
