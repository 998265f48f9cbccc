#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Image.h"

namespace platform {

// A file pattern for a series of screenshots holds exactly one "%d" and no other "%".
bool isScreenshotPattern(std::string_view pattern, std::string& error);
// The pattern with its "%d" replaced by the decimal frame number.
std::string screenshotFileName(std::string_view pattern, int64_t frame);

// Saves frames as PNG files at present time, before the buffer swap. With `every` 0 it
// keeps the last presented frame and writes it to `file` in finish(); otherwise it
// writes every frame whose number is a multiple of `every` to the pattern `file`.
class ScreenshotWriter {
  public:
    ScreenshotWriter(std::string file, int64_t every) : file_(std::move(file)), every_(every) {}

    // `read` puts the frame's pixels into the image it is given, only when the frame is
    // wanted. The last frame is read over the one kept before it, in the same memory: a run
    // that keeps its last frame holds one frame's pixels, not a fresh copy every frame.
    void framePresented(int64_t frame, const std::function<void(RgbaImage&)>& read);
    // Whether the frame is wanted: with `every` 0 every frame (any may be the last).
    bool wants(int64_t frame) const { return every_ <= 0 || frame % every_ == 0; }
    // Whether only the last presented frame is written (`every` 0).
    bool keepsLastOnly() const { return every_ <= 0; }
    // Writes the kept frame (every 0). False when any write failed or no frame was shown.
    bool finish();

    const std::string& error() const { return error_; }
    const std::vector<std::string>& written() const { return written_; }

  private:
    void save(const std::string& path, const RgbaImage& image);

    std::string file_;
    int64_t every_;
    RgbaImage last_;
    RgbaImage scratch_; // the frame being written (`every` above 0)
    std::string error_;
    std::vector<std::string> written_;
};

} // namespace platform
