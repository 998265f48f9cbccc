/*
 * Checks and fills screenshot name patterns and writes presented frames as PNG files.
 * framePresented either saves a wanted frame at once or just keeps it for finish, which must
 * therefore be called after the last frame.
 */
#include "platform/Screenshots.h"

#include "platform/Png.h"

namespace platform {

bool isScreenshotPattern(std::string_view pattern, std::string& error) {
    size_t first = pattern.find('%');
    // A '%' at the very end yields a one-character piece, which also differs from "%d".
    if (first == std::string_view::npos || pattern.substr(first, 2) != "%d") {
        error = "the screenshot file name must hold one %d (the frame number)";
        return false;
    }
    if (pattern.find('%', first + 1) != std::string_view::npos) {
        error = "the screenshot file name may hold no % besides its one %d";
        return false;
    }
    return true;
}

std::string screenshotFileName(std::string_view pattern, int64_t frame) {
    std::string name(pattern);
    size_t at = name.find("%d");
    if (at != std::string::npos) name.replace(at, 2, std::to_string(frame));
    return name;
}

void ScreenshotWriter::framePresented(int64_t frame, const std::function<void(RgbaImage&)>& read) {
    if (every_ <= 0) {
        read(last_);
    } else if (frame % every_ == 0) {
        read(scratch_);
        save(screenshotFileName(file_, frame), scratch_);
    }
}

bool ScreenshotWriter::finish() {
    if (every_ <= 0) {
        if (last_.empty()) {
            // Only this mode reports a run without frames; a series that never reached a multiple
            // of `every` succeeds.
            if (error_.empty()) error_ = "no frame was shown, so no screenshot was written to " + file_;
        } else {
            save(file_, last_);
        }
    }
    return error_.empty();
}

void ScreenshotWriter::save(const std::string& path, const RgbaImage& image) {
    std::string error;
    if (writePng(path, image, error)) {
        written_.push_back(path);
    } else if (error_.empty()) {
        // The first failure is the one reported; later frames are still tried.
        error_ = error;
    }
}

} // namespace platform
