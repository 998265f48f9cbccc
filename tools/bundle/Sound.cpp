/*
 * Turns a text description of notes into samples and writes them as WAV or M4A through FFmpeg.
 * parseSound works out each note's frequency and seconds, synthesise mixes the voices into one
 * mono buffer, and writeWave and writeM4a hand such a buffer to encode, which runs encodeFile only
 * for content it has not met before. Two static maps, one of samples and one of encoded bytes,
 * live as long as the process and have no lock, so calls must not overlap between threads.
 */
#include "tools/bundle/Sound.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Semitones above C of the note letters.
int letterStep(char letter) {
    switch (letter) {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    default:
        // Small letters are not matched either; readNote takes -1 as no note name.
        return -1;
    }
}

// "C5/8" (an eighth note of C5), "F#4/4", "Bb3/2", "-/4" (a rest).
SoundNote readNote(const std::string& token, double tempo, const std::string& file, int line) {
    const size_t slash = token.find('/');
    if (slash == std::string::npos) {
        throw SourceError(file, line, "a note is NAME/LENGTH, for example C5/8, not \"" + token + "\"");
    }
    const std::string name = token.substr(0, slash);
    const int length = requireInt(token.substr(slash + 1), file, line, "the note length");
    if (length < 1 || length > 64) {
        throw SourceError(file, line, "a note length is 1 (whole) to 64");
    }
    SoundNote note;
    // The tempo counts quarter notes a minute and a whole note has four. At tempo 120, C5/8 lasts
    // 240 / 120 / 8 = 0.25 seconds.
    note.seconds = 4.0 * 60.0 / tempo / length;
    // A rest has a length but is given no frequency; synthesise only moves its position on for it.
    if (name == "-") {
        return note;
    }
    const int step = name.empty() ? -1 : letterStep(name[0]);
    size_t at = 1;
    int shift = 0;
    // The letter at position 0 is already taken, so in "Bb3" the small b can only be the flat.
    if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        shift = name[at] == '#' ? 1 : -1;
        ++at;
    }
    int octave = 0;
    // Exactly one character may remain for the octave, which refuses "C10" and "C-1"; the last
    // test refuses 9.
    if (step < 0 || at + 1 != name.size() || !parseInt32(name.substr(at), octave) || octave > 8) {
        throw SourceError(file, line, "\"" + name + "\" is no note name (C4, F#5, Bb3 ...)");
    }
    // A4 gives 12 * 5 + 9 = 69 and so exactly 440 Hz; C5 gives 72, three semitones higher, about
    // 523.25 Hz. A shift may cross the octave: Cb4 gives 59, the same as B3.
    const int midi = 12 * (octave + 1) + step + shift;
    note.frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return note;
}

// Owns the FFmpeg objects of one encoding, so that an exception from any step releases what exists
// by then. The free functions accept null pointers.
struct Encoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~Encoder() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format != nullptr) {
            // The output file is closed first, because avformat_free_context does not close it and
            // the pointer to it is lost with the context.
            if (format->pb != nullptr) {
                avio_closep(&format->pb);
            }
            avformat_free_context(format);
        }
    }
};

void check(int result, const char* step, const std::string& file) {
    // FFmpeg reports failures as negative values; zero and above is success.
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {0};
        av_strerror(result, text, sizeof text);
        throw SourceError(file, 0, std::string("encoding the sound failed in ") + step + ": " + text);
    }
}

void drain(Encoder& e, AVStream* stream, const std::string& file) {
    while (true) {
        const int got = avcodec_receive_packet(e.codec, e.packet);
        // One frame may yield no packet or several. EAGAIN means that the encoder wants more
        // input, EOF that it is empty after the flush; both end the loop normally.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
            return;
        }
        check(got, "receiving a packet", file);
        // The encoder counts time in samples, but avformat_write_header may have given the stream
        // another time base, so the stamps are converted for each packet.
        av_packet_rescale_ts(e.packet, e.codec->time_base, stream->time_base);
        e.packet->stream_index = stream->index;
        check(av_interleaved_write_frame(e.format, e.packet), "writing a packet", file);
    }
}

void encodeFile(const std::string& path, const char* muxer, AVCodecID codecId, AVSampleFormat sampleFormat,
                const std::vector<float>& input, int rate, const std::string& file) {
    // FFmpeg's notes on the encoding are not the build's business.
    av_log_set_level(AV_LOG_ERROR);
    Encoder e;
    check(avformat_alloc_output_context2(&e.format, nullptr, muxer, path.c_str()), "opening the muxer", file);
    // The two bit-exact flags keep version strings and the like out of the output, so that the
    // same samples give the same bytes.
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec* codec = avcodec_find_encoder(codecId);
    if (codec == nullptr) {
        throw SourceError(file, 0, "FFmpeg has no encoder for this sound");
    }
    AVStream* stream = avformat_new_stream(e.format, nullptr);
    e.codec = avcodec_alloc_context3(codec);
    e.codec->sample_rate = rate;
    av_channel_layout_default(&e.codec->ch_layout, 1);
    e.codec->sample_fmt = sampleFormat;
    // With a time base of one sample, a frame's time stamp is simply the index of its first
    // sample.
    e.codec->time_base = AVRational{1, rate};
    e.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    if (codecId == AV_CODEC_ID_AAC) {
        e.codec->bit_rate = 48000;
        // No noise substitution: each decoder fills substituted bands with noise of its own,
        // so the game's decoder would not give the samples FFmpeg's gives.
        av_opt_set(e.codec->priv_data, "aac_pns", "0", 0);
    }
    // Some containers keep the codec's setup data in their header and not in the packets. The
    // encoder must know this before it is opened.
    if ((e.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    check(avcodec_open2(e.codec, codec, nullptr), "opening the encoder", file);
    // Copied after opening, since only then does the codec context hold the final parameters and
    // setup data.
    check(avcodec_parameters_from_context(stream->codecpar, e.codec), "setting the stream", file);
    stream->time_base = e.codec->time_base;
    check(avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE), "opening the file", file);
    check(avformat_write_header(e.format, nullptr), "writing the header", file);

    // An encoder that takes frames of any length, such as PCM, reports 0 here.
    const int frameSize = e.codec->frame_size > 0 ? e.codec->frame_size : 1024;
    // A copy, as the length changes: with frames of 1024, 1500 samples become (1500 + 1023) / 1024
    // = 2 frames, or 2048 samples. Empty input stays empty and sends no frame.
    std::vector<float> samples = input;
    // Whole frames only: the tail is padded with silence.
    samples.resize((samples.size() + frameSize - 1) / frameSize * frameSize, 0.0f);
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    for (size_t at = 0; at < samples.size(); at += static_cast<size_t>(frameSize)) {
        // These fields are set anew on each turn because av_frame_unref below resets them, and
        // av_frame_get_buffer needs the sample count, format and channel layout to size the
        // buffer.
        e.frame->nb_samples = frameSize;
        e.frame->format = sampleFormat;
        e.frame->sample_rate = rate;
        check(av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout), "setting the channels", file);
        check(av_frame_get_buffer(e.frame, 0), "allocating a frame", file);
        for (int i = 0; i < frameSize; ++i) {
            // Clamped because a value beyond 1 would not fit the 16-bit range after scaling by
            // 32767.
            const float v = std::max(-1.0f, std::min(1.0f, samples[at + static_cast<size_t>(i)]));
            if (sampleFormat == AV_SAMPLE_FMT_S16) {
                reinterpret_cast<int16_t*>(e.frame->data[0])[i] =
                    static_cast<int16_t>(std::lround(v * 32767.0f));
            } else {
                // Planar floats keep each channel in its own plane; with one channel, plane 0
                // holds everything.
                reinterpret_cast<float*>(e.frame->data[0])[i] = v;
            }
        }
        e.frame->pts = static_cast<int64_t>(at);
        check(avcodec_send_frame(e.codec, e.frame), "sending a frame", file);
        av_frame_unref(e.frame);
        drain(e, stream, file);
    }
    // A null frame tells the encoder that the input is over, so that it gives out the packets it
    // still holds. They must be written before the trailer.
    check(avcodec_send_frame(e.codec, nullptr), "flushing the encoder", file);
    drain(e, stream, file);
    check(av_write_trailer(e.format), "writing the trailer", file);
}

// The file of the samples, encoded once per process for each muxer, rate and samples.
void encode(const std::string& path, const char* muxer, AVCodecID codecId, AVSampleFormat sampleFormat,
            const std::vector<float>& input, int rate, const std::string& file) {
    static std::unordered_map<std::string, std::string> written;
    // The key holds the samples' full bytes, not a hash, so different sounds cannot be confused.
    // Muxer and rate are part of it because they change the file for equal samples.
    std::string key = std::string(muxer) + ":" + std::to_string(rate) + ":";
    key.append(reinterpret_cast<const char*>(input.data()), input.size() * sizeof(float));
    auto it = written.find(key);
    if (it == written.end()) {
        encodeFile(path, muxer, codecId, sampleFormat, input, rate, file);
        // By now encodeFile has returned and its Encoder has closed the file, so the bytes read
        // back are complete.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        written.emplace(std::move(key), bytes.str());
        return;
    }
    // Known content is written from memory to the new path, without encoding it again.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(it->second.data(), static_cast<std::streamsize>(it->second.size()));
    if (!out) {
        throw SourceError(file, 0, "cannot write " + path);
    }
}

} // namespace

SoundDescription parseSound(const std::string& file, const std::vector<SourceLine>& lines) {
    SoundDescription sound;
    for (const SourceLine& source : lines) {
        const std::string text = trimText(source.text);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        const std::vector<std::string> words = splitWords(text);
        const int line = source.number;
        if (words[0] == "rate" && words.size() == 2) {
            // The rate holds for the whole sound, wherever its line stands; a later line replaces
            // an earlier one.
            sound.rate = requireInt(words[1], file, line, "the rate");
            if (sound.rate < 8000 || sound.rate > 48000) {
                throw SourceError(file, line, "the rate is 8000 to 48000 samples a second");
            }
        } else if (words[0] == "tempo" && words.size() == 2) {
            // The tempo applies only to notes on later lines, since readNote turns lengths into
            // seconds at once. It may change in the middle of a voice.
            sound.tempo = requireInt(words[1], file, line, "the tempo");
            if (sound.tempo < 20 || sound.tempo > 1000) {
                throw SourceError(file, line, "the tempo is 20 to 1000 beats a minute");
            }
        } else if (words[0] == "voice" && words.size() == 3) {
            SoundVoice voice;
            voice.wave = words[1];
            if (voice.wave != "sine" && voice.wave != "square" && voice.wave != "triangle" &&
                voice.wave != "saw" && voice.wave != "noise") {
                throw SourceError(file, line, "a wave is sine, square, triangle, saw or noise");
            }
            const int percent = requireInt(words[2], file, line, "the volume");
            if (percent < 0 || percent > 100) {
                throw SourceError(file, line, "a volume is 0 to 100 percent");
            }
            voice.volume = percent / 100.0;
            sound.voices.push_back(voice);
        } else if (!sound.voices.empty() && words[0].find('/') != std::string::npos) {
            // Notes go to the latest voice, and several lines of them continue each other.
            for (const std::string& token : words) {
                sound.voices.back().notes.push_back(readNote(token, sound.tempo, file, line));
            }
        } else {
            throw SourceError(file, line,
                              "a sound line is rate, tempo, voice WAVE VOLUME or notes of a voice");
        }
    }
    if (sound.voices.empty()) {
        throw SourceError(file, 0, "a sound has at least one voice");
    }
    return sound;
}

std::vector<float> synthesise(const SoundDescription& sound) {
    // Once per process for each description.
    static std::unordered_map<std::string, std::vector<float>> made;
    std::ostringstream described;
    // With 17 digits a double is written without loss, so notes that differ slightly do not share
    // a key.
    described.precision(17);
    described << sound.rate << " " << sound.tempo;
    for (const SoundVoice& voice : sound.voices) {
        described << "|" << voice.wave << " " << voice.volume;
        for (const SoundNote& note : voice.notes)
            described << " " << note.frequency << "/" << note.seconds;
    }
    const std::string key = described.str();
    if (const auto it = made.find(key); it != made.end()) {
        return it->second;
    }
    std::vector<float> mix;
    for (const SoundVoice& voice : sound.voices) {
        // Each voice starts at sample 0, so voices sound together while the notes within one
        // follow each other.
        size_t at = 0;
        // The fixed start value makes the noise, and so the samples, the same on each run.
        uint32_t noise = 0x1234567u;
        for (const SoundNote& note : voice.notes) {
            const size_t count = static_cast<size_t>(std::lround(note.seconds * sound.rate));
            // The mix grows to the longest voice; past the end of a shorter one, that voice adds
            // nothing.
            if (mix.size() < at + count) {
                mix.resize(at + count, 0.0f);
            }
            // The rise takes 1/250 second, 32 samples at a rate of 8000, so that a wave starting
            // away from zero, such as the square, does not click.
            const size_t attack = std::max<size_t>(1, static_cast<size_t>(sound.rate) / 250);
            for (size_t i = 0; note.frequency > 0 && i < count; ++i) {
                // The position within the wave's cycle, from 0 up to but not including 1.
                const double phase = std::fmod(note.frequency * static_cast<double>(i) / sound.rate, 1.0);
                double v = 0;
                if (voice.wave == "sine") {
                    v = std::sin(2 * M_PI * phase);
                } else if (voice.wave == "square") {
                    v = phase < 0.5 ? 1 : -1;
                } else if (voice.wave == "triangle") {
                    // Rises from -1 at phase 0 to 1 at 0.5, then falls back through 0 at 0.75.
                    v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
                } else if (voice.wave == "saw") {
                    v = 2 * phase - 1;
                } else {
                    // The unsigned product wraps at 32 bits by design. The upper 24 bits divided
                    // by 2^23 give 0 to just under 2, so v runs from -1 to just under 1. The
                    // note's frequency does not shape the noise; it only has to be above 0.
                    noise = noise * 1664525u + 1013904223u;
                    v = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
                }
                const double rise = i < attack ? static_cast<double>(i) / attack : 1.0;
                // The volume falls in a straight line over the whole note, so that equal notes in
                // a row stay distinct.
                const double fall = 1.0 - static_cast<double>(i) / count;
                mix[at + i] += static_cast<float>(v * voice.volume * rise * fall);
            }
            // Also reached for a rest, whose samples keep what the other voices put there.
            at += count;
        }
    }
    // Voices add up: two at 0.8 can reach 1.6, which is cut to 1 here.
    for (float& v : mix) {
        v = std::max(-1.0f, std::min(1.0f, v));
    }
    // The mix moves into the map and the caller gets a copy, so changing the result leaves the
    // stored samples alone.
    return made.emplace(key, std::move(mix)).first->second;
}

void writeWave(const std::string& path, const std::vector<float>& samples, int rate,
               const std::string& file) {
    encode(path, "wav", AV_CODEC_ID_PCM_S16LE, AV_SAMPLE_FMT_S16, samples, rate, file);
}

void writeM4a(const std::string& path, const std::vector<float>& samples, int rate, const std::string& file) {
    // "ipod" is FFmpeg's name for its M4A muxer, and its AAC encoder takes planar floats.
    encode(path, "ipod", AV_CODEC_ID_AAC, AV_SAMPLE_FMT_FLTP, samples, rate, file);
}
