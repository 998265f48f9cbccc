#include "platform/audio/BackGroundMusicImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/audio/AudioFiles.h"

namespace {

// A file of `packets` packets; packet i decodes to `samplesPerPacket` samples of value
// 1000 × (i + 1). After `passes` reads through the whole file it reads nothing any more.
// `reads` lists the buffers' reads of packets (first, count), `decoded` the packets decoded.
struct FakeFile {
    std::uint32_t packets = 0;
    std::size_t samplesPerPacket = 3000;
    int passes = 1000;
    MusicFormat format{44100.0, 0, 163840}; // two packets per read
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reads;
    std::vector<std::uint32_t> decoded;
    int open = 0;
};

class FakeDecoder : public MusicDecoder {
  public:
    explicit FakeDecoder(std::shared_ptr<FakeFile> file) : file_(std::move(file)) { ++file_->open; }
    ~FakeDecoder() override { --file_->open; }
    MusicFormat format() const override { return file_->format; }
    MusicPacketRead measure(std::uint32_t first, std::uint32_t count, std::uint32_t) const override {
        file_->reads.emplace_back(first, count);
        if (first == 0 && file_->passes-- <= 0) return {};
        MusicPacketRead done;
        for (std::uint32_t p = first; p < file_->packets && done.packets < count; ++p) {
            ++done.packets;
            done.bytes += 100;
        }
        return done;
    }
    MusicPacketRead read(std::uint32_t first, std::uint32_t count, std::uint32_t,
                         std::vector<std::int16_t>& samples) override {
        MusicPacketRead done;
        for (std::uint32_t p = first; p < file_->packets && done.packets < count; ++p) {
            file_->decoded.push_back(p);
            samples.insert(samples.end(), file_->samplesPerPacket, static_cast<std::int16_t>(1000 * (p + 1)));
            ++done.packets;
            done.bytes += 100;
        }
        return done;
    }

  private:
    std::shared_ptr<FakeFile> file_;
};

// A device queue that plays only when the test says so.
class FakeOutput : public MusicOutput {
  public:
    void start() override {
        running = true;
        pending.clear();
    }
    void stop() override {
        running = false;
        pending.clear();
    }
    void clear() override { pending.clear(); }
    std::size_t queuedBytes() const override { return pending.size() * sizeof(std::int16_t); }
    void queue(const std::int16_t* samples, std::size_t count) override {
        pending.insert(pending.end(), samples, samples + count);
    }
    void playAll() {
        played.insert(played.end(), pending.begin(), pending.end());
        pending.clear();
    }

    bool running = false;
    std::vector<std::int16_t> pending;
    std::vector<std::int16_t> played;
};

// The packet numbers in the order they were heard, one entry per run of a packet.
std::vector<int> packetsHeard(const std::vector<std::int16_t>& samples) {
    std::vector<int> heard;
    for (std::size_t i = 0; i < samples.size(); i += 3000)
        heard.push_back(samples[i] / 1000);
    return heard;
}

class BackGroundMusicImplTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setAudioPathResolver([](const std::string& name) { return "/bundle/" + name; });
    }
    void TearDown() override { setAudioPathResolver({}); }

    std::unique_ptr<BackGroundMusic::Impl> makeMusic(bool withDevice = true) {
        MusicDevice device;
        device.openFile = [this](const std::string& path) -> std::unique_ptr<MusicDecoder> {
            openedPath = path;
            if (!fileExists) return nullptr;
            return std::make_unique<FakeDecoder>(file);
        };
        device.openOutput = [this, withDevice]() -> MusicOutput* { return withDevice ? &output : nullptr; };
        return std::make_unique<BackGroundMusic::Impl>("bgm_03", "m4a", device);
    }

    // Lets the device play everything queued and the main loop run, `frames` times.
    void runFrames(BackGroundMusic::Impl& music, int frames) {
        for (int i = 0; i < frames; ++i) {
            output.playAll();
            music.update();
        }
    }

    std::shared_ptr<FakeFile> file = std::make_shared<FakeFile>();
    bool fileExists = true;
    std::string openedPath;
    FakeOutput output;
};

TEST_F(BackGroundMusicImplTest, PlaysPiecesInOrderThenFallsSilentButKeepsRunning) {
    for (std::uint32_t packets : {1u, 10u}) {
        SCOPED_TRACE(packets);
        file = std::make_shared<FakeFile>();
        file->packets = packets;
        output = FakeOutput{};
        auto music = makeMusic();
        music->play(false);
        EXPECT_EQ(openedPath, "/bundle/bgm_03.m4a");
        runFrames(*music, 40);

        std::vector<int> expected;
        for (std::uint32_t p = 1; p <= packets; ++p)
            expected.push_back(static_cast<int>(p));
        EXPECT_EQ(packetsHeard(output.played), expected);
        // Reads go on from where the last one ended, two packets at a time.
        ASSERT_GE(file->reads.size(), 2u);
        EXPECT_EQ(file->reads[0], std::make_pair(0u, 2u));
        EXPECT_EQ(file->reads[1], std::make_pair(std::min(2u, packets), 2u));
        // An ended piece stays set up (silent) until stopped: resuming does not restart it.
        EXPECT_TRUE(music->isPlaying());
        EXPECT_TRUE(output.running);
    }
}

TEST_F(BackGroundMusicImplTest, LoopingStartsAgainFromTheFirstPacket) {
    file->packets = 3;
    auto music = makeMusic();
    music->play(true);
    runFrames(*music, 10);
    std::vector<int> heard = packetsHeard(output.played);
    ASSERT_GE(heard.size(), 7u);
    EXPECT_EQ(std::vector<int>(heard.begin(), heard.begin() + 7), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST_F(BackGroundMusicImplTest, FileThatYieldsNoPacketsStopsTheStream) {
    file->packets = 0;
    auto music = makeMusic();
    music->play(true);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(output.running);
    EXPECT_EQ(file->open, 0);

    // Packets the first time through, none when looping back: the stream stops.
    file = std::make_shared<FakeFile>();
    file->packets = 3;
    file->passes = 1;
    auto truncated = makeMusic();
    truncated->play(true);
    runFrames(*truncated, 10);
    EXPECT_EQ(packetsHeard(output.played), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(truncated->isPlaying());
    EXPECT_EQ(file->open, 0);
}

TEST_F(BackGroundMusicImplTest, PacketsWithoutSoundDoNotHoldUpTheFrame) {
    file->packets = 4;
    file->samplesPerPacket = 0;
    auto music = makeMusic();
    music->play(true);
    std::size_t readsBefore = file->reads.size();
    music->update();
    // Each buffer is refilled at most once per frame.
    EXPECT_LE(file->reads.size() - readsBefore, 6u);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(BackGroundMusicImplTest, GainScalesTheSamplesAlsoThoseAlreadyQueued) {
    file->packets = 10;
    auto music = makeMusic();
    music->setVolume(0.5f);
    music->play(false);
    ASSERT_FALSE(output.pending.empty());
    EXPECT_EQ(output.pending.front(), 500);

    music->setVolume(0.0f); // the music is muted for an effect
    ASSERT_FALSE(output.pending.empty());
    EXPECT_TRUE(
        std::all_of(output.pending.begin(), output.pending.end(), [](std::int16_t s) { return s == 0; }));
    std::size_t queued = output.pending.size();

    music->setVolume(1.0f); // and comes back: the same stretch, at full gain
    ASSERT_EQ(output.pending.size(), queued);
    EXPECT_EQ(output.pending.front(), 1000);
    EXPECT_EQ(output.pending.back(), 1000 * (static_cast<int>(queued - 1) / 3000 + 1));
}

TEST_F(BackGroundMusicImplTest, StopEndsTheStreamAndPlayStartsFromTheBeginning) {
    file->packets = 10;
    auto music = makeMusic();
    music->play(true);
    runFrames(*music, 3);
    music->stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(output.running);
    EXPECT_TRUE(output.pending.empty());
    EXPECT_EQ(file->open, 0);

    output.played.clear();
    music->play(true);
    runFrames(*music, 1);
    ASSERT_FALSE(output.played.empty());
    EXPECT_EQ(output.played.front(), 1000);
}

TEST_F(BackGroundMusicImplTest, MissingFileOrDeviceLeavesItSilent) {
    fileExists = false;
    auto missing = makeMusic();
    missing->play(true);
    EXPECT_FALSE(missing->isPlaying());

    fileExists = true;
    file->packets = 10;
    auto noDevice = makeMusic(false);
    noDevice->play(true);
    noDevice->update();
    EXPECT_FALSE(noDevice->isPlaying());
    EXPECT_EQ(file->open, 0);

    setAudioPathResolver({}); // no bundle known yet
    auto noBundle = makeMusic();
    noBundle->play(true);
    EXPECT_FALSE(noBundle->isPlaying());
}

TEST_F(BackGroundMusicImplTest, BuffersAreSizedFromTheFileFormat) {
    file->packets = 50;
    file->format = MusicFormat{44100.0, 1024, 1536};
    auto music = makeMusic();
    music->play(false);
    EXPECT_EQ(music->getBufferSize(), 33075u);
    EXPECT_EQ(music->getPacketsPerRead(), 21u);
    EXPECT_EQ(file->reads.at(0), std::make_pair(0u, 21u));
}

// Starting a piece decodes one buffer, not three: the others are filled when the output has
// taken the first, and the reads and the sound go on in packet order throughout.
TEST_F(BackGroundMusicImplTest, StartingAPieceFillsOneBufferTheNextFramesTheOthers) {
    file->packets = 30;
    file->samplesPerPacket = 5000; // five packets a read hold more than the lead
    file->format = MusicFormat{44100.0, 0, 65536};
    auto music = makeMusic();
    music->play(false);
    EXPECT_EQ(file->reads, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0u, 5u}}));
    EXPECT_FALSE(output.pending.empty());
    runFrames(*music, 20);
    ASSERT_GE(file->reads.size(), 6u);
    for (std::size_t r = 0; r < 6; ++r)
        EXPECT_EQ(file->reads[r], std::make_pair(static_cast<std::uint32_t>(5 * r), 5u)) << r;
    std::vector<int> heard;
    for (std::size_t i = 0; i < output.played.size(); i += 5000)
        heard.push_back(output.played[i] / 1000);
    std::vector<int> expected;
    for (int p = 1; p <= 30; ++p)
        expected.push_back(p);
    EXPECT_EQ(heard, expected);
}

// A buffer keeps its packets undecoded until the output takes their sound: starting a piece
// decodes what the lead needs, and every packet is decoded once, in order.
TEST_F(BackGroundMusicImplTest, PacketsAreDecodedAsTheOutputTakesThem) {
    file->packets = 12;
    file->samplesPerPacket = 10000; // three packets fill the quarter-second lead
    file->format = MusicFormat{44100.0, 0, 65536}; // five packets a buffer
    auto music = makeMusic();
    music->play(false);
    EXPECT_EQ(file->reads, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0u, 5u}}));
    EXPECT_EQ(file->decoded, (std::vector<std::uint32_t>{0, 1, 2}));
    runFrames(*music, 20);
    std::vector<std::uint32_t> all;
    for (std::uint32_t p = 0; p < 12; ++p)
        all.push_back(p);
    EXPECT_EQ(file->decoded, all);
    EXPECT_EQ(output.played.size(), 12u * 10000);
}

struct PlanCase {
    double sampleRate;
    std::uint32_t framesPerPacket;
    std::uint32_t maxPacket;
    std::uint32_t bufferSize;
    std::uint32_t packetsPerRead;
};

TEST(MusicBufferPlanTest, HalfASecondOfPacketsWithinBounds) {
    const PlanCase cases[] = {
        {44100, 1024, 1536, 33075, 21},    // AAC stereo: half a second
        {44100, 0, 1536, 0x50000, 213},    // no fixed frames per packet: the largest buffer
        {44100, 0, 0x60000, 0x50000, 1},   // a packet larger than any buffer: still one
        {44100, 1024, 100, 0x4000, 163},   // tiny packets: the smallest buffer
        {48000, 1024, 20000, 0x50000, 16}, // huge packets: the largest buffer
        {44100, 1024, 0, 0x4000, 1},       // no packet bound: no division by zero
        {44100, 0, 0, 0x50000, 1},         {0, 1024, 1536, 0x4000, 10}, // no sample rate
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sampleRate << " Hz, " << c.framesPerPacket << " frames, "
                                        << c.maxPacket << " bytes");
        MusicBufferPlan plan = deriveMusicBufferSize(c.sampleRate, c.framesPerPacket, c.maxPacket);
        EXPECT_EQ(plan.bufferSize, c.bufferSize);
        EXPECT_EQ(plan.packetsPerRead, c.packetsPerRead);
    }
}

} // namespace
