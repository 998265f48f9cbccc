extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

#include "platform/audio/MusicDecoder.h"

namespace {

// AAC carries at most 6144 bits per channel in one packet.
constexpr std::uint32_t kAacMaxPacketPerChannel = 768;

// Decodes by packet number: read() takes packets in file order, sends them through the codec and
// the resampler, and appends 16-bit samples. The packet counter, the held-back packet, the codec
// and the resampler must move together, which is why a jump in seekTo resets all four.
class FfmpegMusicDecoder final : public MusicDecoder {
  public:
    // These calls accept null pointers, so an object whose open() stopped halfway is freed
    // correctly too.
    ~FfmpegMusicDecoder() override {
        swr_free(&resampler_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        avformat_close_input(&input_);
    }

    bool open(const std::string& path) {
        // A bundle file and nothing else: no network or other protocols, whatever the name.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        int opened = avformat_open_input(&input_, ("file:" + path).c_str(), nullptr, &options);
        av_dict_free(&options);
        if (opened < 0) return false;
        if (avformat_find_stream_info(input_, nullptr) < 0) return false;
        const AVCodec* decoder = nullptr;
        stream_ = av_find_best_stream(input_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream_ < 0 || decoder == nullptr) return false;
        AVStream* st = input_->streams[stream_];
        codec_ = avcodec_alloc_context3(decoder);
        if (codec_ == nullptr || avcodec_parameters_to_context(codec_, st->codecpar) < 0) return false;
        if (avcodec_open2(codec_, decoder, nullptr) < 0) return false;
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        if (packet_ == nullptr || frame_ == nullptr) return false;

        format_.sampleRate = st->codecpar->sample_rate;
        // The opened codec's frame size is preferred, then the one stored with the stream; 0 means
        // that neither is known.
        int frameSize = codec_->frame_size > 0 ? codec_->frame_size : st->codecpar->frame_size;
        format_.framesPerPacket = frameSize > 0 ? static_cast<std::uint32_t>(frameSize) : 0;
        format_.maxPacketSize = largestIndexedPacket(st);
        // Without an index the largest packet is unknown, so AAC gets its upper bound: 6144 bits
        // are 768 bytes per channel, 1536 for stereo.
        if (format_.maxPacketSize == 0 && st->codecpar->codec_id == AV_CODEC_ID_AAC) {
            int channels = std::max(1, st->codecpar->ch_layout.nb_channels);
            format_.maxPacketSize = kAacMaxPacketPerChannel * static_cast<std::uint32_t>(channels);
        }
        return true;
    }

    MusicFormat format() const override { return format_; }

    MusicPacketRead read(std::uint32_t first, std::uint32_t count, std::uint32_t maxBytes,
                         std::vector<std::int16_t>& samples) override {
        MusicPacketRead done;
        // Reading on from the last position needs no seek. A failed seek returns zero packets, as
        // the end of the file does.
        if (first != position_ && !seekTo(first)) return done;
        while (done.packets < count) {
            if (!pending_ && !nextPacket()) break;
            // The first packet is taken even if it is larger than maxBytes, or the caller would
            // never get past it. With maxBytes 1000 and packets of 400, 500 and 300 bytes, two are
            // taken and the third stays in packet_ with pending_ set.
            std::uint32_t size = static_cast<std::uint32_t>(packet_->size);
            // Whole packets only; the one that does not fit stays for the next read.
            if (done.packets > 0 && done.bytes + size > maxBytes) break;
            decode(samples);
            av_packet_unref(packet_);
            pending_ = false;
            // Counts a packet even if it gave no sound, so the numbers stay in step with the file.
            ++position_;
            ++done.packets;
            done.bytes += size;
        }
        return done;
    }

  private:
    static std::uint32_t largestIndexedPacket(AVStream* st) {
        int largest = 0;
        int entries = avformat_index_get_entries_count(st);
        for (int i = 0; i < entries; ++i) {
            const AVIndexEntry* entry = avformat_index_get_entry(st, i);
            if (entry != nullptr) largest = std::max(largest, entry->size);
        }
        return static_cast<std::uint32_t>(largest);
    }

    // The next packet of the music stream into packet_; false at the end or on an error.
    bool nextPacket() {
        // packet_ must be empty on entry, since av_read_frame overwrites it; packets of other
        // streams are released here before the next read.
        while (av_read_frame(input_, packet_) >= 0) {
            if (packet_->stream_index == stream_) {
                pending_ = true;
                return true;
            }
            av_packet_unref(packet_);
        }
        return false;
    }

    // Goes back to the start and counts forward, so that position_ is an exact packet number and
    // not one guessed from a time. The packets passed over are read but not decoded, and the cost
    // grows with `first`.
    bool seekTo(std::uint32_t first) {
        if (pending_) av_packet_unref(packet_);
        pending_ = false;
        AVStream* st = input_->streams[stream_];
        std::int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        if (avformat_index_get_entries_count(st) > 0) start = avformat_index_get_entry(st, 0)->timestamp;
        if (av_seek_frame(input_, stream_, start, AVSEEK_FLAG_BACKWARD) < 0) return false;
        // The codec and the resampler both hold sound from the old position, which would otherwise
        // leak into the new one. convert() builds the resampler again at the next frame.
        avcodec_flush_buffers(codec_);
        swr_free(&resampler_);
        position_ = 0;
        while (position_ < first) {
            if (!nextPacket()) return false;
            av_packet_unref(packet_);
            pending_ = false;
            ++position_;
        }
        return true;
    }

    void decode(std::vector<std::int16_t>& samples) {
        // A damaged packet gives no sound; the music goes on with the next one.
        if (avcodec_send_packet(codec_, packet_) < 0) return;
        // One packet may give no frame or several, so this takes frames until the codec has no
        // more to hand out.
        while (avcodec_receive_frame(codec_, frame_) == 0) {
            convert(samples);
            av_frame_unref(frame_);
        }
    }

    void convert(std::vector<std::int16_t>& samples) {
        if (resampler_ == nullptr && !makeResampler()) return;
        // An upper bound that includes samples the resampler still holds. The vector grows by that
        // much and is cut to what was made: with two output channels, 200 values, room for 1100
        // and 1024 made, it goes to 2400 and then 2248. A negative result restores the old length.
        int room = swr_get_out_samples(resampler_, frame_->nb_samples);
        if (room <= 0) return;
        std::size_t at = samples.size();
        samples.resize(at + static_cast<std::size_t>(room) * kMusicOutputChannels);
        std::uint8_t* out = reinterpret_cast<std::uint8_t*>(samples.data() + at);
        int made = swr_convert(resampler_, &out, room,
                               const_cast<const std::uint8_t**>(frame_->extended_data), frame_->nb_samples);
        samples.resize(at + static_cast<std::size_t>(std::max(made, 0)) * kMusicOutputChannels);
    }

    // Built from the first decoded frame, because only that shows the real sample format, rate and
    // layout. A frame without a usable layout gets the default one for the codec's channel count.
    bool makeResampler() {
        AVChannelLayout out{};
        av_channel_layout_default(&out, kMusicOutputChannels);
        AVChannelLayout in{};
        if (av_channel_layout_copy(&in, &frame_->ch_layout) < 0 || in.nb_channels <= 0) {
            av_channel_layout_uninit(&in);
            av_channel_layout_default(&in, std::max(1, codec_->ch_layout.nb_channels));
        }
        int result =
            swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_S16, kMusicOutputRate, &in,
                                static_cast<AVSampleFormat>(frame_->format), frame_->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&out);
        if (result < 0 || swr_init(resampler_) < 0) {
            // Resets the pointer to null, so a half-made resampler is never used and the next
            // frame tries again.
            swr_free(&resampler_);
            return false;
        }
        return true;
    }

    AVFormatContext* input_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    // True while packet_ holds a packet that was read but not yet decoded.
    bool pending_ = false;
    // The number of the next packet to decode, counted from 0; a pending packet is not yet
    // included.
    std::uint32_t position_ = 0;
    MusicFormat format_;
};

} // namespace

std::unique_ptr<MusicDecoder> openMusicDecoder(const std::string& path) {
    auto decoder = std::make_unique<FfmpegMusicDecoder>();
    // On failure the decoder goes out of scope here, and its destructor frees whatever open() had
    // set up.
    if (!decoder->open(path)) return nullptr;
    return decoder;
}
