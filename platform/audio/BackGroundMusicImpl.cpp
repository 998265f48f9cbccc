#include "platform/audio/BackGroundMusicImpl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioFiles.h"

namespace {

constexpr std::uint32_t kLargestBuffer = 0x50000;
constexpr std::uint32_t kSmallestBuffer = 0x4000;

// How far ahead of the device the stream hands over sound: a quarter of a second, which
// outlasts a slow frame. A new gain is applied to that part again.
constexpr std::size_t kLeadSamples = kMusicOutputRate / 4 * kMusicOutputChannels;

} // namespace

MusicBufferPlan deriveMusicBufferSize(double sampleRate, std::uint32_t framesPerPacket,
                                      std::uint32_t maxPacketSize) {
    std::uint32_t size;
    if (framesPerPacket == 0) {
        size = std::max(kLargestBuffer, maxPacketSize);
    } else {
        // Half a second of packets.
        double bytes = maxPacketSize * (sampleRate / framesPerPacket * 0.5);
        if (!(bytes > 0.0)) {
            size = 0;
        } else if (bytes >= kLargestBuffer) {
            size = kLargestBuffer;
        } else {
            size = static_cast<std::uint32_t>(bytes);
        }
    }
    size = std::clamp(size, kSmallestBuffer, kLargestBuffer);
    // A zero or oversized packet bound must still read something: at least one packet.
    std::uint32_t packets = maxPacketSize == 0 ? 1 : std::max<std::uint32_t>(1, size / maxPacketSize);
    return {size, packets};
}

MusicDevice MusicDevice::standard() {
    return {[](const std::string& path) { return openMusicDecoder(path); },
            [] { return sharedMusicOutput(); }};
}

BackGroundMusic::Impl::Impl(std::string name, std::string extension, MusicDevice device)
    : name(std::move(name)), extension(std::move(extension)), device(std::move(device)) {}

BackGroundMusic::Impl::~Impl() {
    stop();
}

void BackGroundMusic::Impl::play(bool loopWanted) {
    if (queue != nullptr) stop();

    loop = false;
    sized = false;
    exhausted = false;
    currentPacket = 0;
    std::string path = resolveAudioFile(name + "." + extension);
    if (path.empty() || !device.openFile) return; // not in the bundle: nothing plays
    file = device.openFile(path);
    if (!file) return;
    format = file->format();
    queue = device.openOutput ? device.openOutput() : nullptr;
    if (queue == nullptr) { // no sound device: silent
        file.reset();
        return;
    }
    deriveBufferSize(); // once for the three buffers
    // The first buffer now; the other two when the output has taken the first (fillRest),
    // so that starting a piece decodes half a second of it, not a second and a half.
    primed = 0;
    fillBuffer(primed++);
    if (enqueued.empty()) { // a file without a single packet: nothing to play
        stop();
        return;
    }

    loop = loopWanted;
    queue->start();
    update();
}

void BackGroundMusic::Impl::stop() {
    if (queue == nullptr) return;
    queue->stop();
    queue = nullptr;
    buffers = {};
    enqueued.clear();
    sound = {};
    handed = 0;
    recent.clear();
    file.reset();
}

bool BackGroundMusic::Impl::isPlaying() const {
    return queue != nullptr;
}

void BackGroundMusic::Impl::setVolume(float g) {
    if (g == gain) return;
    gain = g;
    if (queue == nullptr) return;
    // What is queued was scaled by the old gain: queue it again with the new one.
    std::size_t queued = queue->queuedBytes() / sizeof(std::int16_t);
    queued -= queued % kMusicOutputChannels;
    std::size_t again = std::min(queued, recent.size());
    queue->clear();
    std::vector<std::int16_t> tail(recent.end() - static_cast<std::ptrdiff_t>(again), recent.end());
    queueScaled(tail.data(), tail.size());
}

void BackGroundMusic::Impl::update() {
    int refills = 0;
    while (queue != nullptr && !enqueued.empty()) {
        std::size_t queued = queue->queuedBytes() / sizeof(std::int16_t);
        if (queued >= kLeadSamples) break;
        std::size_t room = kLeadSamples - queued;
        room -= room % kMusicOutputChannels;
        if (room == 0) break;
        if (handed < sound.size()) {
            const std::size_t count = std::min(room, sound.size() - handed);
            handToOutput(sound.data() + handed, count);
            handed += count;
            continue;
        }
        Buffer& buffer = buffers[enqueued.front()];
        if (buffer.decoded < buffer.packets) {
            sound.clear();
            handed = 0;
            const MusicPacketRead read = file->read(buffer.first + buffer.decoded, 1, UINT32_MAX, sound);
            // A packet the file no longer gives ends the buffer.
            buffer.decoded = read.packets == 0 ? buffer.packets : buffer.decoded + 1;
            continue;
        }
        // Each buffer comes back at most once a call, so packets without sound cannot
        // keep the loop going.
        if (refills == kBufferCount) break;
        ++refills;
        int done = enqueued.front();
        enqueued.pop_front();
        fillRest();
        fillBuffer(done);
    }
    if (queue != nullptr && exhausted && enqueued.empty() && queue->queuedBytes() == 0) stop();
}

void BackGroundMusic::Impl::deriveBufferSize() {
    if (sized) return;
    MusicBufferPlan plan =
        deriveMusicBufferSize(format.sampleRate, format.framesPerPacket, format.maxPacketSize);
    bufferSize = plan.bufferSize;
    packetsPerRead = plan.packetsPerRead;
    sized = true;
}

void BackGroundMusic::Impl::fillRest() {
    // As play would have filled them: in order, not looping at the end of the piece.
    const bool wanted = loop;
    loop = false;
    while (primed < kBufferCount)
        fillBuffer(primed++);
    loop = wanted;
}

void BackGroundMusic::Impl::fillBuffer(int index) {
    deriveBufferSize();
    Buffer& buffer = buffers[index];
    buffer = {};
    MusicPacketRead read = file->measure(currentPacket, packetsPerRead, bufferSize);
    if (read.packets == 0) {
        // At the end: without looping the buffer stays out and the stream falls silent.
        if (!loop) return;
        currentPacket = 0;
        read = file->measure(0, packetsPerRead, bufferSize);
        if (read.packets == 0) {
            // Nothing to loop over any more: the stream stops once the output has played
            // what it holds, rather than reading for ever.
            exhausted = true;
            return;
        }
    }
    buffer.first = currentPacket;
    buffer.packets = read.packets;
    enqueued.push_back(index);
    currentPacket += read.packets;
}

void BackGroundMusic::Impl::handToOutput(const std::int16_t* samples, std::size_t count) {
    queueScaled(samples, count);
    recent.insert(recent.end(), samples, samples + count);
    if (recent.size() > kLeadSamples * 2) {
        recent.erase(recent.begin(), recent.end() - static_cast<std::ptrdiff_t>(kLeadSamples * 2));
    }
}

void BackGroundMusic::Impl::queueScaled(const std::int16_t* samples, std::size_t count) {
    if (count == 0) return;
    if (gain == 1.0f) {
        queue->queue(samples, count);
        return;
    }
    float scale = gain > 0.0f ? gain : 0.0f; // NaN counts as silence
    scratch.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        float value = std::nearbyint(static_cast<float>(samples[i]) * scale);
        scratch[i] = static_cast<std::int16_t>(std::clamp(value, -32768.0f, 32767.0f));
    }
    queue->queue(scratch.data(), count);
}
