// Music files through FAAD2: the file's packets found by our own MP4 reader, decoded to
// floats by FAAD2 and turned into the stream's 16-bit stereo by MusicResampler.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/audio/Mp4AudioTrack.h"
#include "platform/audio/MusicDecoder.h"
#include "platform/audio/MusicResampler.h"
#include "platform/audio/SoundLibraries.h"

namespace {

// Music files are a few megabytes at most; a larger one is not read into memory.
constexpr off_t kLargestFile = 256 << 20;

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kLargestFile;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ok = done == bytes.size();
    }
    ::close(fd);
    return ok;
}

// The channel configuration of an AudioSpecificConfig: after the object type (5 bits, or 11
// when they read 31) and the rate index (4 bits, then 24 more when it reads 15), 4 bits.
int channelConfiguration(const std::vector<std::uint8_t>& config) {
    std::size_t bit = 0;
    auto take = [&](int n) {
        int v = 0;
        for (int i = 0; i < n; ++i, ++bit) {
            const std::size_t at = bit / 8;
            v = v << 1 | (at < config.size() ? (config[at] >> (7 - bit % 8)) & 1 : 0);
        }
        return v;
    };
    if (take(5) == 31) take(6);
    if (take(4) == 15) take(24);
    return take(4);
}

class FaadMusicDecoder final : public MusicDecoder {
  public:
    ~FaadMusicDecoder() override { closeDecoder(); }

    bool open(const std::string& path) {
        std::string error;
        if (!readFile(path, file_) || !readMp4AudioTrack(file_.data(), file_.size(), track_, error))
            return false;
        if (track_.packets.empty() || !restart()) return false;
        format_.sampleRate = rate_;
        format_.framesPerPacket = track_.framesPerPacket;
        format_.maxPacketSize = track_.largestPacket;
        return true;
    }

    MusicFormat format() const override { return format_; }

    MusicPacketRead measure(std::uint32_t first, std::uint32_t count, std::uint32_t maxBytes) const override {
        MusicPacketRead done;
        for (std::size_t p = first; done.packets < count && p < track_.packets.size(); ++p) {
            const std::uint32_t size = track_.packets[p].size;
            // Whole packets only; the one that does not fit stays for the next read.
            if (done.packets > 0 && done.bytes + size > maxBytes) break;
            ++done.packets;
            done.bytes += size;
        }
        return done;
    }

    MusicPacketRead read(std::uint32_t first, std::uint32_t count, std::uint32_t maxBytes,
                         std::vector<std::int16_t>& samples) override {
        if (first != position_ && !seekTo(first)) return {};
        const MusicPacketRead done = measure(first, count, maxBytes);
        for (std::uint32_t n = 0; n < done.packets; ++n, ++position_)
            decode(track_.packets[position_], samples);
        return done;
    }

  private:
    // A fresh decoder at the start of the file: the priming is skipped again.
    bool restart() {
        closeDecoder();
        if (loadFaad() == nullptr) return false;
        decoder_ = faad().NeAACDecOpen();
        if (decoder_ == nullptr) return false;
        NeAACDecConfigurationPtr config = faad().NeAACDecGetCurrentConfiguration(decoder_);
        config->outputFormat = FAAD_FMT_FLOAT;
        config->downMatrix = 1; // more than two channels come out as two
        faad().NeAACDecSetConfiguration(decoder_, config);
        unsigned long rate = 0;
        unsigned char channels = 0;
        if (faad().NeAACDecInit2(decoder_, track_.decoderConfig.data(),
                                 static_cast<unsigned long>(track_.decoderConfig.size()), &rate, &channels) < 0 ||
            rate == 0 || rate > 192000 || channels == 0)
            return false;
        rate_ = static_cast<int>(rate);
        // The channels the music was made with: FAAD2 hands out (and reports) one channel as two.
        mono_ = channelConfiguration(track_.decoderConfig) == 1 || channels == 1;
        resampler_.emplace(rate_, mono_ ? 1 : 2);
        position_ = 0;
        return true;
    }

    bool seekTo(std::uint32_t first) {
        if (!restart()) return false;
        position_ = std::min<std::size_t>(first, track_.packets.size());
        return true;
    }

    void closeDecoder() {
        if (decoder_ != nullptr) faad().NeAACDecClose(decoder_);
        decoder_ = nullptr;
    }

    void decode(const Mp4AudioTrack::Packet& packet, std::vector<std::int16_t>& samples) {
        NeAACDecFrameInfo info{};
        auto* data = const_cast<unsigned char*>(file_.data() + packet.offset);
        const auto* pcm = static_cast<const float*>(
            faad().NeAACDecDecode(decoder_, &info, data, static_cast<unsigned long>(packet.size)));
        // A damaged packet gives no sound; the music goes on with the next one.
        if (pcm == nullptr || info.error != 0 || info.channels == 0) return;
        const int channels = info.channels;
        const std::int64_t frames =
            static_cast<std::int64_t>(info.samples / static_cast<unsigned long>(channels));
        // FAAD2 gives nothing for the first packet (the block before the music), so the
        // sound of packet n starts at frame n * framesPerPacket. The edit list's priming is
        // left out from there.
        const std::int64_t start = static_cast<std::int64_t>(position_) * track_.framesPerPacket;
        const std::int64_t from = std::clamp<std::int64_t>(track_.skipFrames - start, 0, frames);
        if (frames <= from) return;
        // A single-channel track comes out of FAAD2 on both sides: one of them is the sound.
        const int kept = mono_ ? 1 : 2;
        if (channels == kept) {
            resampler_->push(pcm + from * channels, static_cast<std::size_t>(frames - from), samples);
            return;
        }
        scratch_.clear();
        for (std::int64_t f = from; f < frames; ++f)
            for (int c = 0; c < kept; ++c)
                scratch_.push_back(pcm[f * channels + std::min(c, channels - 1)]);
        resampler_->push(scratch_.data(), static_cast<std::size_t>(frames - from), samples);
    }

    std::vector<std::uint8_t> file_;
    Mp4AudioTrack track_;
    NeAACDecHandle decoder_ = nullptr;
    std::optional<MusicResampler> resampler_;
    int rate_ = 0;
    bool mono_ = false;
    std::size_t position_ = 0;
    std::vector<float> scratch_;
    MusicFormat format_;
};

} // namespace

std::unique_ptr<MusicDecoder> openMusicDecoder(const std::string& path) {
    auto decoder = std::make_unique<FaadMusicDecoder>();
    if (!decoder->open(path)) return nullptr;
    return decoder;
}
