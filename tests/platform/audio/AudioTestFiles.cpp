/*
 * Makes the sound files that the audio tests play and measures what comes out. The WAV is written
 * byte by byte and the M4A goes through FFmpeg's encoder and muxer, both holding the same 440 Hz
 * sine, so results can be compared. TempFolder gives the files a place that disappears with the
 * object. Failures while making the folder or the M4A are thrown, whereas the measurement reports
 * them as a negative number.
 */
#include "platform/audio/AudioTestFiles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;

void put16(std::ofstream& out, unsigned value) {
    // RIFF files store the low byte first; shifting gives that order on any machine.
    char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, unsigned value) {
    // The low half goes first too: 0x12345678 is written as 78 56 34 12.
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("making the test music failed: ") + what);
}

} // namespace

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pitwall-audio-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer that ends
    // in a zero byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = name.data();
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports failures instead of throwing them; an exception
    // leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeToneWav(const std::string& path, double seconds, int sampleRate) {
    unsigned frames = static_cast<unsigned>(seconds * sampleRate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes of the file: 36 for the rest of the 44-byte header,
    // plus two bytes a sample. Half a second at 22050 Hz has 11025 samples, which gives 22086.
    put32(out, 36 + frames * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<unsigned>(sampleRate));
    // Bytes per second, then bytes per sample frame and bits per sample; all three follow from
    // 16-bit mono.
    put32(out, static_cast<unsigned>(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, frames * 2);
    for (unsigned i = 0; i < frames; ++i) {
        double value = 0.5 * std::sin(kTwoPi * 440.0 * i / sampleRate);
        // The mask keeps the two's complement bits of a negative sample: -1 becomes 0xffff.
        put16(out, static_cast<unsigned>(static_cast<int>(std::lround(value * 32767))) & 0xffff);
    }
}

void writeToneM4a(const std::string& path, double seconds, int sampleRate, int channels) {
    av_log_set_level(AV_LOG_ERROR); // the encoder reports its statistics otherwise
    AVFormatContext* output = nullptr;
    check(avformat_alloc_output_context2(&output, nullptr, "ipod", path.c_str()) >= 0, "muxer");
    const AVCodec* encoder = avcodec_find_encoder_by_name("aac");
    check(encoder != nullptr, "no aac encoder");
    AVStream* stream = avformat_new_stream(output, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec->sample_rate = sampleRate;
    codec->bit_rate = 96000;
    av_channel_layout_default(&codec->ch_layout, channels);
    codec->time_base = AVRational{1, sampleRate};
    // MP4 keeps the encoder's setup in the file header, so the flag must be set before the encoder
    // is opened.
    if (output->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(codec, encoder, nullptr) >= 0, "encoder");
    // Copied after opening, because it is then that the encoder fills in its setup data.
    check(avcodec_parameters_from_context(stream->codecpar, codec) >= 0, "parameters");
    stream->time_base = codec->time_base;
    check(avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0, "open");
    check(avformat_write_header(output, nullptr) >= 0, "header");

    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    auto drain = [&] {
        // A non-zero result means either that more input is wanted or that the flush is complete,
        // so the same loop serves both uses below.
        while (avcodec_receive_packet(codec, packet) == 0) {
            // Writing the header may have changed the stream's time base, so the encoder's times
            // are converted.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(output, packet) >= 0, "write");
        }
    };
    long total = std::lround(seconds * sampleRate);
    for (long done = 0; done < total;) {
        // The encoder takes frames of a fixed size, and only the last may be shorter. One second
        // at 44100 Hz in frames of 1024 makes 43 full ones and one of 68.
        int count = static_cast<int>(std::min<long>(codec->frame_size, total - done));
        frame->nb_samples = count;
        frame->format = codec->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
        check(av_frame_get_buffer(frame, 0) >= 0, "frame");
        for (int ch = 0; ch < channels; ++ch) {
            float* data = reinterpret_cast<float*>(frame->data[ch]);
            for (int i = 0; i < count; ++i) {
                // Counting from the start of the piece keeps the sine unbroken from frame to
                // frame.
                data[i] = static_cast<float>(0.5 * std::sin(kTwoPi * 440.0 * (done + i) / sampleRate));
            }
        }
        // The time base is one sample, so the sample count serves as the time stamp.
        frame->pts = done;
        done += count;
        check(avcodec_send_frame(codec, frame) >= 0, "encode");
        av_frame_unref(frame);
        drain();
    }
    // A null frame tells the encoder that the input is over; the packets it still holds must be
    // written before the trailer.
    avcodec_send_frame(codec, nullptr);
    drain();
    check(av_write_trailer(output) >= 0, "trailer");
    avio_closep(&output->pb);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_free_context(output);
}

void writeTextFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

double soxRmsAmplitude(const std::string& input) {
    // The stat effect prints to standard error, while popen reads standard output, hence the
    // redirection.
    std::string command = "sox " + input + " -n stat 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return -1.0;
    double rms = -1.0;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        // A blank in the pattern matches any run of spaces. Lines that don't fit leave rms alone,
        // so it stays at -1 when no measurement is printed.
        std::sscanf(line, "RMS amplitude: %lf", &rms);
    }
    ::pclose(pipe);
    return rms;
}
