// Device rules, stream handles and the silent output, over a backend whose outputs the test drives.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "library.h"
#include "test_support.h"

namespace audiolib {
namespace {

// An output without a thread: the test pulls frames when it wants them.
class PulledOutput final : public Output {
public:
    // Flips the caller's flag on here and off in the destructor, so a test can tell whether the
    // library still holds this output.
    PulledOutput(RenderCallback render, bool* alive, int* wakes) : render_(std::move(render)), alive_(alive), wakes_(wakes) {
        *alive_ = true;
    }
    ~PulledOutput() override { *alive_ = false; }
    // The format is fixed at 48 kHz stereo whatever rate init asks for, so streams opened at 44100
    // Hz come out at 48000 Hz, and tests measure frequencies at 48000.
    OutputFormat format() const override { return {48000, 2}; }
    void wake() override { ++*wakes_; }
    // 480 frames is 10 ms at 48 kHz.
    long period_frames() const override { return 480; }
    // Interleaved stereo: 480 frames fill 960 floats. The render callback fills them and reports
    // whether anything played, which lands in playing.
    std::vector<float> pull(size_t frames) {
        std::vector<float> out(frames * 2);
        playing = render_(out.data(), frames, 2);
        return out;
    }
    bool playing = false; // what the last pull's render said

private:
    RenderCallback render_;
    bool* alive_;
    int* wakes_;
};

// The endpoints the library sees, with a count of how often it asked for them and the last output
// it opened.
class FakeBackend final : public Backend {
public:
    // The library puts "No sound" at device 0, so endpoint i is device i + 1: Speakers 1,
    // Headphones 2, Broken 3, and device -1 resolves to 1.
    std::vector<Endpoint> endpoints() override {
        ++enumerations;
        return {{"Speakers", "{id-1}"}, {"Headphones", "{id-2}"}, {"Broken", "{id-3}"}};
    }
    // Endpoint index 2 is device 3, which opens to nullptr so init fails. The requested rate is
    // ignored. last is a view only: the library owns the output.
    std::unique_ptr<Output> open(size_t index, long, RenderCallback render) override {
        if (index == 2) return nullptr; // listed, but it cannot be opened
        auto output = std::make_unique<PulledOutput>(std::move(render), &output_alive, &wakes);
        last = output.get();
        return output;
    }
    // The "local:" prefix lets a test see that a title went through this conversion.
    std::string local_text(const std::string& utf8) const override { return "local:" + utf8; }

    PulledOutput* last = nullptr;
    bool output_alive = false;
    int wakes = 0;
    // Counts calls to endpoints(), to check how often the library re-reads the system list.
    int enumerations = 0;
};

// Keeps a raw pointer to the backend before handing ownership to the Library; it stays valid while
// library lives.
struct LibraryTest : ::testing::Test {
    LibraryTest() {
        auto owned = std::make_unique<FakeBackend>();
        backend = owned.get();
        library = std::make_unique<Library>(std::move(owned));
    }
    // The handle, or 0 when no device is open or the file cannot be decoded.
    uint32_t open_file(const std::string& name) {
        return library->create_stream(open_file_source(test::fixture(name).c_str(), 0, 0));
    }
    FakeBackend* backend;
    std::unique_ptr<Library> library;
};

TEST_F(LibraryTest, OpensOneDeviceAtATime) {
    EXPECT_EQ(library->current_device(), -1);
    EXPECT_FALSE(library->free()) << "nothing open";
    ASSERT_TRUE(library->init(-1, 44100));
    EXPECT_EQ(library->current_device(), 1) << "-1 is the default output";
    EXPECT_FALSE(library->init(2, 44100)) << "already open";
    EXPECT_EQ(library->current_device(), 1);
    ASSERT_TRUE(library->free());
    EXPECT_FALSE(backend->output_alive) << "free closes the output";
    EXPECT_EQ(library->current_device(), -1);

    ASSERT_TRUE(library->init(2, 44100));
    EXPECT_EQ(library->current_device(), 2);
    ASSERT_TRUE(library->free());
    // Device 3 maps to endpoint 2, for which open returns nullptr.
    EXPECT_FALSE(library->init(3, 44100)) << "listed but cannot be opened";
    EXPECT_FALSE(library->init(4, 44100)) << "no such device";
    // Only -1 stands for the default; other negatives are rejected.
    EXPECT_FALSE(library->init(-2, 44100));
    EXPECT_EQ(library->current_device(), -1);
}

TEST_F(LibraryTest, DescribesEveryDeviceWithStableTexts) {
    DeviceInfo info;
    ASSERT_TRUE(library->device_info(0, info));
    EXPECT_STREQ(info.name, "No sound");
    ASSERT_TRUE(library->device_info(1, info));
    EXPECT_STREQ(info.name, "Speakers");
    EXPECT_STREQ(info.driver, "{id-1}");
    EXPECT_EQ(info.flags, device_enabled | device_default);
    // Kept to compare addresses after init makes the library list the endpoints again.
    const char* first_name = info.name;
    ASSERT_TRUE(library->device_info(3, info));
    EXPECT_STREQ(info.name, "Broken");
    EXPECT_FALSE(library->device_info(4, info)) << "past the last";
    EXPECT_FALSE(library->device_info(-1, info));
    // Five device_info calls, including two out of range, still list the endpoints only once.
    EXPECT_EQ(backend->enumerations, 1) << "a burst of questions looks at the system once";

    ASSERT_TRUE(library->init(2, 44100)); // reads the list afresh
    ASSERT_TRUE(library->device_info(2, info));
    // The open device reports device_open instead of device_default, though it is not the default.
    EXPECT_EQ(info.flags, device_enabled | device_open);
    ASSERT_TRUE(library->device_info(1, info));
    EXPECT_EQ(info.name, first_name) << "the same text stays at the same address";
}

TEST_F(LibraryTest, StreamsNeedAnOpenDeviceAndHandlesAreNeverReused) {
    EXPECT_EQ(open_file("s16_44100_stereo.wav"), 0u) << "no device open";
    ASSERT_TRUE(library->init(1, 44100));
    uint32_t first = open_file("s16_44100_stereo.wav");
    ASSERT_NE(first, 0u);
    EXPECT_EQ(open_file("picture.mp3"), 0u);
    EXPECT_EQ(library->create_stream(nullptr), 0u);
    ASSERT_TRUE(library->free_stream(first));
    // A freed handle is rejected, not taken for another stream.
    EXPECT_FALSE(library->free_stream(first)) << "stale handle";
    EXPECT_FALSE(library->stream(first));

    uint32_t second = open_file("s16_44100_stereo.wav");
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    ASSERT_TRUE(library->free());
    // free drops every stream, and the handles issued after the next init still differ from the
    // earlier ones.
    EXPECT_FALSE(library->stream(second)) << "free releases every stream";
    ASSERT_TRUE(library->init(1, 44100));
    uint32_t third = open_file("s16_44100_stereo.wav");
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
}

TEST_F(LibraryTest, TitlesArriveInTheCallersCodePage) {
    ASSERT_TRUE(library->init(1, 44100));
    uint32_t tagged = open_file("id3_tagged.mp3");
    ASSERT_NE(tagged, 0u);
    EXPECT_EQ(library->stream(tagged)->title(), "local:Crowd laughter");
}

// The source is made from the caller's bytes; zeroing them afterwards must leave the decoded tone
// unchanged.
TEST_F(LibraryTest, MemoryStreamsKeepTheirOwnCopy) {
    ASSERT_TRUE(library->init(1, 44100));
    std::vector<unsigned char> bytes = test::read_bytes(test::fixture("mpeg1_cbr_44100_stereo.mp3"));
    uint32_t handle = library->create_stream(make_memory_source(bytes.data(), bytes.size()));
    ASSERT_NE(handle, 0u);
    std::fill(bytes.begin(), bytes.end(), 0); // the caller reuses its block
    ASSERT_TRUE(library->stream(handle)->play(false));
    // The first 100 ms block is discarded and the second analysed; a 1000 Hz tone must still be
    // found, so the stream read from its own copy.
    backend->last->pull(4800);
    std::vector<float> out = backend->last->pull(4800);
    EXPECT_NEAR(test::dominant_frequency(test::channel_of(out, 2, 0), 48000), 1000.0, 10.0);
}

TEST_F(LibraryTest, MasterVolumeBelongsToTheOpenOutput) {
    // With no device there is no master volume: setting fails and reading gives -1.
    EXPECT_FALSE(library->set_master_volume(0.5f));
    EXPECT_EQ(library->master_volume(), -1.0f);
    ASSERT_TRUE(library->init(1, 44100));
    EXPECT_EQ(library->master_volume(), 1.0f);
    uint32_t handle = open_file("s16_48000_long.wav");
    ASSERT_TRUE(library->stream(handle)->play(false));
    ASSERT_TRUE(library->set_master_volume(0.5f));
    EXPECT_FLOAT_EQ(library->master_volume(), 0.5f);
    backend->last->pull(4800);
    // The expected value assumes a sine of peak 0.5: RMS 0.5/√2 ≈ 0.354, halved by the master
    // volume to ≈ 0.177.
    EXPECT_NEAR(test::rms(backend->last->pull(4800)), 0.5 / 1.41421356 * 0.5, 0.01);
    // Volumes outside 0..1 are rejected.
    EXPECT_FALSE(library->set_master_volume(1.5f));
    EXPECT_FALSE(library->set_master_volume(-0.1f));
}

TEST_F(LibraryTest, PlayWakesTheOutputAndRenderTellsWhetherAnythingPlays) {
    ASSERT_TRUE(library->init(1, 44100));
    uint32_t handle = open_file("s16_44100_stereo.wav"); // 1 s
    auto stream = library->stream(handle);
    backend->last->pull(480);
    EXPECT_FALSE(backend->last->playing) << "a stream that was never played";
    EXPECT_EQ(backend->wakes, 0);
    // A play wakes the output once, so a sleeping output thread starts pulling again.
    ASSERT_TRUE(stream->play(false));
    EXPECT_EQ(backend->wakes, 1);
    backend->last->pull(480);
    EXPECT_TRUE(backend->last->playing);
    // 480 + 48000 frames exceed the 48000 the 1 s stream lasts at the output rate, so it ends
    // inside this block.
    backend->last->pull(48000); // runs out within this block, which still counts as playing
    EXPECT_TRUE(backend->last->playing);
    backend->last->pull(480);
    EXPECT_FALSE(backend->last->playing) << "ended";
    ASSERT_TRUE(stream->play(false));
    ASSERT_TRUE(stream->pause());
    backend->last->pull(480);
    EXPECT_FALSE(backend->last->playing) << "paused";
    // The second play woke it again; pause did not.
    EXPECT_EQ(backend->wakes, 2);

    // A caller may still hold a stream while the device closes: its play must not reach the old output.
    ASSERT_TRUE(library->free());
    // The play still succeeds on the stream itself, but the closed output is not woken.
    EXPECT_TRUE(stream->play(false));
    EXPECT_EQ(backend->wakes, 2);
}

TEST(NullOutput, SleepsWhileNothingPlaysAndKeepsRealTimeAfterWaking) {
    using namespace std::chrono_literals;
    std::atomic<bool> playing{false};
    std::atomic<int> calls{0};
    std::atomic<int64_t> frames{0};
    // calls counts render invocations, frames the frames asked for, and the lambda's return value
    // tells the output whether to keep running.
    auto output = open_null_output(48000, 2, [&](float*, size_t count, int) {
        ++calls;
        frames += static_cast<int64_t>(count);
        return playing.load();
    });
    std::this_thread::sleep_for(200ms);
    // With nothing ever played, the output never calls render.
    EXPECT_EQ(calls, 0) << "nothing was ever played";

    // Time is read around the waits: a busy machine may let a wait run long.
    const auto seconds_since = [](std::chrono::steady_clock::time_point from) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    };
    playing = true;
    auto woken = std::chrono::steady_clock::now();
    output->wake();
    std::this_thread::sleep_for(300ms);
    // 0.05 s is 2400 frames of slack at 48 kHz.
    EXPECT_NEAR(static_cast<double>(frames) / 48000, seconds_since(woken), 0.05)
        << "real time from the wake, not from the start";

    playing = false;
    std::this_thread::sleep_for(50ms);
    const int settled = calls;
    std::this_thread::sleep_for(300ms);
    // A block that reported nothing playing puts the output to sleep, so the count stops growing.
    EXPECT_EQ(calls, settled) << "asleep once a block played nothing";

    output->wake(); // a wake with nothing to play: one block, then asleep again
    std::this_thread::sleep_for(100ms);
    // One block for the wake, plus one for timing slack.
    EXPECT_LE(calls - settled, 2);

    const int64_t before = frames;
    std::this_thread::sleep_for(200ms);
    playing = true;
    woken = std::chrono::steady_clock::now();
    output->wake();
    std::this_thread::sleep_for(200ms);
    // Frames counted from the wake match the time since it, so the 200 ms spent asleep is not
    // rendered as a catch-up burst.
    EXPECT_NEAR(static_cast<double>(frames - before) / 48000, seconds_since(woken), 0.05)
        << "the time asleep is not made up";
}

TEST_F(LibraryTest, SilentDeviceAdvancesInRealTime) {
    // Device 0 is the silent output, which paces itself by the clock.
    ASSERT_TRUE(library->init(0, 44100));
    EXPECT_EQ(library->current_device(), 0);
    // At 400 ms into a 3 s stream, it is still playing when checked.
    uint32_t handle = open_file("s16_48000_long.wav"); // 3 s
    ASSERT_NE(handle, 0u);
    auto stream = library->stream(handle);
    ASSERT_TRUE(stream->play(false));
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Time read on both sides of the position: a busy machine may hold the test up in between.
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double played = stream->bytes_to_seconds(stream->position_bytes());
    const double waited_after = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The position must lie between the time measured before it was read and the time measured
    // after, each with 50 ms of slack.
    EXPECT_GT(played, waited - 0.05);
    EXPECT_LT(played, waited_after + 0.05);
    EXPECT_EQ(stream->state(), ChannelState::playing);
    ASSERT_TRUE(library->free());
}

} // namespace
} // namespace audiolib
