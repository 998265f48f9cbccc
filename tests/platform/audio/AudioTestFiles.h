#pragma once

#include <string>

// A folder under the temporary directory, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// A 16-bit mono WAV of a 440 Hz sine at half of full scale.
void writeToneWav(const std::string& path, double seconds, int sampleRate = 22050);
// An AAC-in-MP4 file of a 440 Hz sine at half of full scale, made with FFmpeg's own
// AAC encoder.
void writeToneM4a(const std::string& path, double seconds, int sampleRate = 44100, int channels = 2);
void writeTextFile(const std::string& path, const std::string& text);

// The RMS amplitude (0 to 1) that sox measures; `input` is what goes before "-n stat"
// (a file name, with format options in front for raw files). Negative when sox fails.
double soxRmsAmplitude(const std::string& input);
