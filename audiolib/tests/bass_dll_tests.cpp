// bass.dll through its exported calls, playing into the capture file Wine's ALSA output writes.
#include <gtest/gtest.h>

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bass_api.h"
#include "capture.h"
#include "converter.h"
#include "decoder.h"
#include "test_support.h"

namespace {

using namespace audiolib::test;
using clock_type = std::chrono::steady_clock;
// Every bit set: the value the exported count calls (length, position, seconds to bytes) give back
// on failure or for an unknown handle.
constexpr BassQword failed = ~BassQword{0};
// The level the fixture tone is expected to hold at full volume: a sine's RMS is its peak over the
// square root of 2, so a half-scale tone gives 0.5 / 1.414 ≈ 0.354.
constexpr double tone_rms = 0.5 / 1.41421356;

// A second ALSA output (defined in the project's asound.conf) listed to Wine before the first
// device question, so there is a device 2 to open. Taken away again when the tests end.
struct SecondOutput {
    // Runs at static initialisation, before any test asks for a device. REG_MULTI_SZ needs a list
    // ended by two NULs: the explicit "\0" plus the literal's own terminator give them, and sizeof
    // counts both, 17 characters + 2 = 19 bytes.
    SecondOutput() {
        HKEY key;
        // If the key can't be opened, nothing is written; the tests that use device 2 then fail on
        // their own asserts.
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\Drivers\\winealsa.drv", 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        static const char names[] = "soundboard_second\0";
        RegSetValueExA(key, "ALSAOutputDevices", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(names), sizeof names);
        RegCloseKey(key);
    }
    // Runs at static destruction, after every test, so the Wine configuration is left as it was
    // found.
    ~SecondOutput() { RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Wine\\Drivers\\winealsa.drv", "ALSAOutputDevices"); }
} second_output;

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Polls every 10 ms and returns false once the timeout passes. A handle the library does not know
// also reads as stopped, so this returns true at once for a freed or stale handle.
bool wait_until_stopped(BassHandle handle, int timeout_ms) {
    for (auto until = clock_type::now() + std::chrono::milliseconds(timeout_ms); clock_type::now() < until; sleep_ms(10))
        if (BASS_ChannelIsActive(handle) == bass_active_stopped) return true;
    return false;
}

// Offset 0 and length 0 read the fixture to its end; the result is 0 on any failure, including
// when no device is open.
BassHandle open_file(const std::string& name) { return BASS_StreamCreateFile(FALSE, fixture(name).c_str(), 0, 0, 0); }

// Each test ends with the output closed, so the next one starts with no device open; the failing
// Free after a test that already closed it is harmless.
struct BassTest : ::testing::Test {
    void TearDown() override { BASS_Free(); }
};

// Device 0 is the silent one, 1 the default output, 2 the second output added by SecondOutput, and
// 3 lies past the last.
TEST_F(BassTest, NumbersDevicesAndOpensOneAtATime) {
    EXPECT_EQ(BASS_GetDevice(), 0xFFFFFFFFu) << "nothing open";
    BassDeviceInfo info {};
    ASSERT_TRUE(BASS_GetDeviceInfo(0, &info));
    EXPECT_STREQ(info.name, "No sound");
    ASSERT_TRUE(BASS_GetDeviceInfo(1, &info));
    EXPECT_STRNE(info.name, "");
    EXPECT_TRUE(info.flags & bass_device_default);
    // The pointer itself is kept: the later EXPECT_EQ compares addresses, so the name's storage
    // must not move when the device is opened.
    const char* default_name = info.name;
    ASSERT_TRUE(BASS_GetDeviceInfo(2, &info));
    EXPECT_NE(std::string(info.name).find("soundboard_second"), std::string::npos) << info.name;
    EXPECT_FALSE(info.flags & bass_device_default);
    EXPECT_FALSE(BASS_GetDeviceInfo(3, &info)) << "past the last";
    EXPECT_FALSE(BASS_GetDeviceInfo(1, nullptr));

    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_GetDevice(), 1u);
    ASSERT_TRUE(BASS_GetDeviceInfo(1, &info));
    EXPECT_TRUE(info.flags & bass_device_init);
    EXPECT_EQ(info.name, default_name) << "names stay where they were";
    // Refused because device 1 is still open, even though device 2 exists.
    EXPECT_FALSE(BASS_Init(2, 44100, 0, nullptr, nullptr)) << "one open device at a time";
    EXPECT_TRUE(BASS_Free());
    // Nothing is open any more, so the second Free has nothing to close and fails.
    EXPECT_FALSE(BASS_Free());
    EXPECT_EQ(BASS_GetDevice(), 0xFFFFFFFFu);
    EXPECT_FALSE(BASS_Init(3, 44100, 0, nullptr, nullptr)) << "no such device";
    EXPECT_FALSE(BASS_Init(99, 44100, 0, nullptr, nullptr));
    // BASS_StreamCreateFile refuses while the library reports no current device.
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, fixture("s16_44100_stereo.wav").c_str(), 0, 0, 0), 0u) << "no device open";
}

// Device 2's output lands in the file named by SOUNDBOARD_CAPTURE2, not the default capture; the
// fixture is a 1 s, 1 kHz tone.
TEST_F(BassTest, TheSecondDeviceGetsTheSound) {
    ASSERT_TRUE(BASS_Init(2, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_GetDevice(), 2u);
    BassHandle stream = open_file("s16_44100_stereo.wav");
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    ASSERT_TRUE(wait_until_stopped(stream, 3000));
    // The output is closed before its capture file is read.
    ASSERT_TRUE(BASS_Free());
    Capture second = read_capture(capture_path("SOUNDBOARD_CAPTURE2"));
    ASSERT_GT(second.rate, 0);
    std::vector<float> tone = sounding_part(second, 0.05f);
    // 1.0 s of sound at the capture's rate, within 30 ms.
    EXPECT_NEAR(static_cast<double>(tone.size()) / second.rate, 1.0, 0.03);
    EXPECT_NEAR(dominant_frequency(tone, second.rate), 1000.0, 10.0);
}

// The level of the file itself, decoded and converted by the library's own core: lossy files
// are a little below the tone they were made from.
double source_level(const std::string& name, long rate) {
    // Opens the fixture with the library's own decoder and converter, bypassing the exported
    // calls, to learn what the file itself holds at the capture's rate. The buffer has room for 3
    // s of stereo, e.g. 44100 × 2 × 3 = 264600 floats; render returns frames, so the vector is cut
    // to frames × 2. 50 ms (rate / 20) is dropped at each end; an unopenable or too short file
    // gives 0.
    auto decoder = audiolib::open_decoder(audiolib::open_file_source(fixture(name).c_str(), 0, 0));
    if (!decoder) return 0;
    audiolib::Converter converter(*decoder, rate, 2);
    std::vector<float> frames(static_cast<size_t>(rate) * 2 * 3);
    frames.resize(converter.render(frames.data(), frames.size() / 2) * 2);
    std::vector<float> left = channel_of(frames, 2, 0);
    size_t edge = static_cast<size_t>(rate / 20);
    if (left.size() <= 2 * edge) return 0;
    return rms({left.begin() + static_cast<long>(edge), left.end() - static_cast<long>(edge)});
}

// One playback case: the fixture, whether it is handed over from memory, the stream's volume, the
// master volume, and how many seconds of tone the file holds.
struct PlayCase {
    const char* file;
    bool from_memory;
    float volume;
    float master;
    double seconds;
};

class PlaysIntoTheDevice : public BassTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlaysIntoTheDevice, WhatArrivesIsTheToneAtTheSetLevel) {
    const PlayCase& c = GetParam();
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    BassHandle stream;
    // bytes lives only inside this block, so it is destroyed before BASS_ChannelPlay; the stream
    // must play from its own copy, read from offset 1000.
    if (c.from_memory) {
        // Behind 1000 other bytes, and the block is gone before the sound plays.
        std::vector<unsigned char> bytes(1000, 0xAB), file = read_bytes(fixture(c.file));
        bytes.insert(bytes.end(), file.begin(), file.end());
        stream = BASS_StreamCreateFile(TRUE, bytes.data(), 1000, file.size(), 0);
    } else {
        stream = open_file(c.file);
    }
    ASSERT_NE(stream, 0u) << c.file;
    // Both gains are set before playing, so the whole capture is at the final level.
    ASSERT_TRUE(BASS_ChannelSetAttribute(stream, bass_attrib_vol, c.volume));
    ASSERT_TRUE(BASS_SetVolume(c.master));
    EXPECT_FLOAT_EQ(BASS_GetVolume(), c.master);
    ASSERT_TRUE(BASS_ChannelPlay(stream, TRUE));
    EXPECT_EQ(BASS_ChannelIsActive(stream), bass_active_playing);
    // The file's length plus 2 s of slack, e.g. 2.0 s gives a 4000 ms timeout.
    ASSERT_TRUE(wait_until_stopped(stream, static_cast<int>(c.seconds * 1000) + 2000));
    // Having stopped by itself, the stream has handed over every byte.
    EXPECT_EQ(BASS_ChannelGetPosition(stream, 0), BASS_ChannelGetLength(stream, 0));
    sleep_ms(50);
    ASSERT_TRUE(BASS_Free());

    Capture capture = read_capture(capture_path("SOUNDBOARD_CAPTURE"));
    ASSERT_GT(capture.rate, 0);
    // The expected level is the file's own level times both gains, e.g. a 0.354 tone at stream
    // volume 0.5 and master 1.0 should arrive at about 0.177. Dividing the gains back out checks
    // the fixture before the capture is judged.
    const double level = source_level(c.file, capture.rate) * c.volume * c.master;
    EXPECT_NEAR(level / (c.volume * c.master), tone_rms, 0.03) << "the file holds the tone";
    // Half the expected level marks where the tone begins and ends, so quieter cases use a lower
    // threshold.
    std::vector<float> tone = sounding_part(capture, static_cast<float>(level * 0.5));
    EXPECT_NEAR(static_cast<double>(tone.size()) / capture.rate, c.seconds, 0.03) << c.file;
    // Away from the edges, where encoders and the resampler settle.
    size_t edge = static_cast<size_t>(capture.rate / 20);
    // At least four edges long, so the middle keeps at least half the tone; at 48 kHz the edge is
    // 2400 samples, so more than 9600 are needed.
    ASSERT_GT(tone.size(), 4 * edge);
    std::vector<float> middle(tone.begin() + static_cast<long>(edge), tone.end() - static_cast<long>(edge));
    EXPECT_NEAR(dominant_frequency(middle, capture.rate), 1000.0, 10.0);
    // The captured level must match within 2% of the expected one, which checks both gains
    // together.
    EXPECT_NEAR(rms(middle), level, level * 0.02);
    EXPECT_LT(residual_after_sine(middle, capture.rate, 1000.0), 0.02) << "the waveform is the tone";
}

// The cases mix file and memory sources, sample rates, channel counts and both gains, so each path
// through BASS_StreamCreateFile and each decoder is checked against the captured sound.
INSTANTIATE_TEST_SUITE_P(Files, PlaysIntoTheDevice,
                         ::testing::Values(PlayCase{"mpeg1_cbr_44100_stereo.mp3", false, 1.0f, 1.0f, 2.0},
                                           PlayCase{"mpeg2_cbr_22050_mono.mp3", false, 0.5f, 1.0f, 2.0},
                                           PlayCase{"mpeg1_vbr_44100_stereo.mp3", true, 1.0f, 0.5f, 2.0},
                                           PlayCase{"s16_44100_stereo.wav", false, 0.5f, 1.0f, 1.0},
                                           PlayCase{"s24_48000_stereo_ext.wav", true, 0.8f, 0.5f, 1.0},
                                           PlayCase{"vorbis_named.mp3", false, 1.0f, 1.0f, 2.0},
                                           PlayCase{"flac_48000_mono_24.flac", true, 0.5f, 1.0f, 2.0},
                                           PlayCase{"opus_named.mp3", false, 1.0f, 0.5f, 2.0}));

// The first half plays into device 1 and checks the capture; the second uses the silent device,
// where only positions are looked at.
TEST_F(BassTest, StopSilencesAtOnceAndPlayGoesOnWhereItStopped) {
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    BassHandle stream = open_file("s16_48000_long.wav"); // 3 s
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    sleep_ms(600);
    ASSERT_TRUE(BASS_ChannelStop(stream));
    // The position is what was handed to the device; the device may hold some of it in its buffer.
    double handed_over = BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, 0));
    EXPECT_EQ(BASS_ChannelIsActive(stream), bass_active_stopped);
    EXPECT_GT(handed_over, 0.5);
    sleep_ms(300);
    // The position is compared exactly: after Stop not a byte more is handed to the output.
    EXPECT_EQ(BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, 0)), handed_over) << "stopped means stopped";
    ASSERT_TRUE(BASS_Free());
    Capture capture = read_capture(capture_path("SOUNDBOARD_CAPTURE"));
    std::vector<float> tone = sounding_part(capture, 0.1f);
    // Nothing more of it reaches the device after the period in which Stop was called (10 ms).
    EXPECT_NEAR(static_cast<double>(tone.size()) / capture.rate, handed_over, 0.011);

    // Pause, resume and restart on the silent device, which runs in real time, so positions still
    // advance while playing.
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    stream = open_file("s16_48000_long.wav");
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    sleep_ms(300);
    ASSERT_TRUE(BASS_ChannelPause(stream));
    EXPECT_EQ(BASS_ChannelIsActive(stream), bass_active_paused);
    // A paused channel is not playing, and Pause fails when the channel is not playing.
    EXPECT_FALSE(BASS_ChannelPause(stream));
    BassQword paused_at = BASS_ChannelGetPosition(stream, 0);
    sleep_ms(200);
    EXPECT_EQ(BASS_ChannelGetPosition(stream, 0), paused_at);
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    sleep_ms(100);
    EXPECT_GT(BASS_ChannelGetPosition(stream, 0), paused_at);
    ASSERT_TRUE(BASS_ChannelPlay(stream, TRUE));
    // Read right after the restart, the position has had too little time to pass the 300 ms mark
    // again.
    EXPECT_LT(BASS_ChannelGetPosition(stream, 0), paused_at) << "restart goes back to the start";
}

// The silent device must still consume the stream at playback speed, neither all at once nor
// stalled.
TEST_F(BassTest, SilentDeviceRunsInRealTime) {
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_GetDevice(), 0u);
    BassHandle stream = open_file("s16_44100_stereo.wav"); // 1 s
    ASSERT_NE(stream, 0u);
    auto started = clock_type::now();
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    sleep_ms(500);
    // Time is read on both sides of each look: a busy machine may hold the test up in between.
    const auto since_start = [&] { return std::chrono::duration<double>(clock_type::now() - started).count(); };
    const double waited = since_start();
    const double position = BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, 0));
    // The position may lead or trail the clock by at most 50 ms.
    EXPECT_GT(position, waited - 0.05);
    EXPECT_LT(position, since_start() + 0.05);
    EXPECT_EQ(BASS_ChannelIsActive(stream), bass_active_playing);
    // The end lies between the last look that found it playing and the first that did not.
    double playing_at = waited;
    // Bounded at 2 s since start, so a stream that never stops fails the checks below rather than
    // hanging.
    while (BASS_ChannelIsActive(stream) == bass_active_playing && since_start() < 2.0) {
        playing_at = since_start();
        sleep_ms(1);
    }
    const double stopped_by = since_start();
    EXPECT_EQ(BASS_ChannelIsActive(stream), bass_active_stopped);
    EXPECT_GT(stopped_by, 1.0 - 0.05);
    EXPECT_LT(playing_at, 1.0 + 0.05);
}

// BASS_Free must stop live streams and return within a period, not wait for them to play out; here
// it is allowed 0.25 s.
TEST_F(BassTest, FreeWithLiveStreamsEndsThemAndTheirHandles) {
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    BassHandle a = open_file("s16_48000_long.wav");
    BassHandle b = open_file("mpeg1_cbr_44100_stereo.mp3");
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(BASS_ChannelPlay(a, FALSE));
    ASSERT_TRUE(BASS_ChannelPlay(b, FALSE));
    sleep_ms(200);
    auto before = clock_type::now();
    ASSERT_TRUE(BASS_Free());
    EXPECT_LT(std::chrono::duration<double>(clock_type::now() - before).count(), 0.25);
    // Every freed handle reads as stopped and every call on it fails, StreamFree included.
    for (BassHandle handle : {a, b}) {
        EXPECT_EQ(BASS_ChannelIsActive(handle), bass_active_stopped);
        EXPECT_FALSE(BASS_ChannelPlay(handle, FALSE));
        EXPECT_FALSE(BASS_StreamFree(handle));
    }
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    BassHandle c = open_file("s16_48000_long.wav");
    // A freed handle's number is not handed out again after a new Init.
    EXPECT_TRUE(c != a && c != b) << "handles are not reused";
    EXPECT_TRUE(BASS_StreamFree(c));
    // After StreamFree the handle is as unknown as a stale one.
    EXPECT_FALSE(BASS_ChannelStop(c));
}

// Each bad input must give 0 without upsetting the open output: afterwards a good file still opens
// and plays.
TEST_F(BassTest, UnreadableInputGivesNoStreamAndBreaksNothing) {
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    for (const char* name : {"empty.mp3", "truncated_header.wav", "truncated_first_frame.mp3", "picture.mp3", "missing.mp3"})
        EXPECT_EQ(open_file(name), 0u) << name;
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, "fixtures", 0, 0, 0), 0u) << "a directory";
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, nullptr, 0, 0, 0), 0u);
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, "", 0, 0, 0), 0u);
    // A fixed seed, so the same 50000 noise bytes are tried on every run.
    std::mt19937 random(7);
    std::vector<unsigned char> noise(50000);
    for (auto& byte : noise) byte = static_cast<unsigned char>(random());
    EXPECT_EQ(BASS_StreamCreateFile(TRUE, noise.data(), 0, noise.size(), 0), 0u);
    // A memory source needs a length: 0 is refused before any byte is read.
    EXPECT_EQ(BASS_StreamCreateFile(TRUE, noise.data(), 0, 0, 0), 0u) << "no length";
    EXPECT_EQ(BASS_StreamCreateURL("http://localhost/a.mp3", 0, 0, nullptr, nullptr), 0u) << "not offered";

    BassHandle good = open_file("mpeg1_cbr_44100_stereo.mp3");
    ASSERT_NE(good, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(good, FALSE));
    EXPECT_EQ(BASS_ChannelIsActive(good), bass_active_playing);
}

// The name is passed as raw bytes in the ANSI code page; the silent device suffices, since only
// the opening is checked.
TEST_F(BassTest, OpensAnsiFileNames) {
    const std::string name = "群众笑声.mp3"; // GBK bytes, as the board passes them
    ASSERT_TRUE(CopyFileA(fixture("mpeg1_cbr_44100_stereo.mp3").c_str(), name.c_str(), FALSE));
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    EXPECT_NE(BASS_StreamCreateFile(FALSE, name.c_str(), 0, 0, 0), 0u);
    DeleteFileA(name.c_str());
}

// 1 s of 16-bit stereo at 44100 Hz is 44100 × 2 × 2 = 176400 bytes; half a second is 88200.
TEST_F(BassTest, LengthPositionAndTheirUnits) {
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    BassHandle stream = open_file("s16_44100_stereo.wav"); // 1 s, 16-bit stereo
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(BASS_ChannelGetLength(stream, bass_pos_byte), 176400u);
    EXPECT_DOUBLE_EQ(BASS_ChannelBytes2Seconds(stream, 176400), 1.0);
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(stream, 0.5), 88200u);
    EXPECT_EQ(BASS_ChannelGetPosition(stream, bass_pos_byte), 0u);
    EXPECT_TRUE(BASS_ChannelSetPosition(stream, 88200, bass_pos_byte));
    EXPECT_EQ(BASS_ChannelGetPosition(stream, bass_pos_byte), 88200u);
    // 176404 is one 4-byte frame past the end.
    EXPECT_FALSE(BASS_ChannelSetPosition(stream, 176404, bass_pos_byte)) << "past the end";
    EXPECT_FALSE(BASS_ChannelSetPosition(stream, 0, 1)) << "only byte positions";
    EXPECT_EQ(BASS_ChannelGetLength(stream, 1), failed);

    BassHandle mp3 = open_file("mpeg2_cbr_22050_mono.mp3"); // 2 s, 16-bit mono
    // 2 s of 16-bit mono at 22050 Hz is 22050 × 2 × 2 = 88200 bytes, allowed to be off by 2304
    // bytes (1152 mono samples).
    EXPECT_NEAR(static_cast<double>(BASS_ChannelGetLength(mp3, 0)), 88200.0, 2304.0);

    // A number no stream was given; every count call must fail on it.
    const BassHandle stale = 12345;
    EXPECT_EQ(BASS_ChannelGetLength(stale, 0), failed);
    EXPECT_EQ(BASS_ChannelGetPosition(stale, 0), failed);
    EXPECT_LT(BASS_ChannelBytes2Seconds(stale, 100), 0.0);
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(stale, 1.0), failed);
}

// A new stream starts at volume 1; negative volumes and any attribute but the volume are refused.
TEST_F(BassTest, VolumeTagsAndSpectrum) {
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    BassHandle stream = open_file("id3_tagged.mp3");
    ASSERT_NE(stream, 0u);
    float volume = -1;
    ASSERT_TRUE(BASS_ChannelGetAttribute(stream, bass_attrib_vol, &volume));
    EXPECT_EQ(volume, 1.0f);
    ASSERT_TRUE(BASS_ChannelSetAttribute(stream, bass_attrib_vol, 0.3f));
    ASSERT_TRUE(BASS_ChannelGetAttribute(stream, bass_attrib_vol, &volume));
    EXPECT_FLOAT_EQ(volume, 0.3f);
    EXPECT_FALSE(BASS_ChannelSetAttribute(stream, 1, 0.5f)) << "only the volume";
    EXPECT_FALSE(BASS_ChannelSetAttribute(stream, bass_attrib_vol, -1.0f));
    EXPECT_FALSE(BASS_ChannelGetAttribute(stream, bass_attrib_vol, nullptr));

    ASSERT_NE(BASS_ChannelGetTags(stream, 0), nullptr);
    EXPECT_STREQ(BASS_ChannelGetTags(stream, 0), "Crowd laughter");
    EXPECT_EQ(BASS_ChannelGetTags(stream, 5), nullptr);
    BassHandle untagged = open_file("s16_44100_stereo.wav");
    EXPECT_EQ(BASS_ChannelGetTags(untagged, 0), nullptr);

    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    sleep_ms(300);
    float bins[128] = {};
    // The result is a byte count: 128 floats of 4 bytes each.
    EXPECT_EQ(BASS_ChannelGetData(stream, bins, bass_data_fft256), 512u);
    size_t peak = static_cast<size_t>(std::max_element(bins, bins + 128) - bins);
    // A 256-point FFT's bins are rate / 256 wide: 172.3 Hz at 44.1 kHz puts 1 kHz at 5.8, and
    // 187.5 Hz at 48 kHz puts it at 5.3, so bin 5 or 6.
    EXPECT_TRUE(peak == 5 || peak == 6) << "1 kHz at 44.1 or 48 kHz, bin " << peak;
    EXPECT_GT(bins[peak], 0.3f) << "before the stream's volume";
    // Only bass_data_fft256 is accepted as the length; anything else, or handle 0, gives
    // 0xFFFFFFFF.
    EXPECT_EQ(BASS_ChannelGetData(stream, bins, 1024), 0xFFFFFFFFu);
    EXPECT_EQ(BASS_ChannelGetData(0, bins, bass_data_fft256), 0xFFFFFFFFu);
}

// A MIDI file under another name, rendered with the patch set that lies beside bass.dll, found by
// the DLL's own path while the current directory is elsewhere: C4 for 0.5 s, a rest, G4 from 1.0 s
// to the end of the song at 1.5 s (make_fixtures.sh).
TEST_F(BassTest, MidiPlaysWithThePatchSetBesideTheLibrary) {
    char path[MAX_PATH], here[MAX_PATH], temp[MAX_PATH];
    ASSERT_TRUE(GetFullPathNameA(fixture("midi_named.mp3").c_str(), MAX_PATH, path, nullptr));
    ASSERT_TRUE(GetCurrentDirectoryA(MAX_PATH, here));
    ASSERT_TRUE(GetTempPathA(MAX_PATH, temp));
    // The current directory is moved away so that the patch set can only be found from the
    // library's own path; it is restored right after the stream is made.
    ASSERT_TRUE(SetCurrentDirectoryA(temp));
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
    BassHandle stream = BASS_StreamCreateFile(FALSE, path, 0, 0, 0);
    SetCurrentDirectoryA(here);
    ASSERT_NE(stream, 0u);
    EXPECT_STREQ(BASS_ChannelGetTags(stream, 0), "Test Tune");
    // 1.5 s at 48 kHz is 72000 frames, 4 bytes each in 16-bit stereo: 288000 bytes.
    EXPECT_EQ(BASS_ChannelGetLength(stream, 0), 72000u * 4) << "1.5 s of 16-bit stereo at 48 kHz";
    ASSERT_TRUE(BASS_ChannelPlay(stream, TRUE));
    ASSERT_TRUE(wait_until_stopped(stream, 1500 + 2000));
    EXPECT_EQ(BASS_ChannelGetPosition(stream, 0), BASS_ChannelGetLength(stream, 0));
    sleep_ms(50);
    ASSERT_TRUE(BASS_Free());

    Capture capture = read_capture(capture_path("SOUNDBOARD_CAPTURE"));
    ASSERT_GT(capture.rate, 0);
    std::vector<float> tune = sounding_part(capture, 0.01f);
    const double rate = static_cast<double>(capture.rate);
    EXPECT_NEAR(static_cast<double>(tune.size()) / rate, 1.5, 0.05) << "from the first note to the end of the song";
    ASSERT_GT(tune.size(), static_cast<size_t>(rate * 1.45));
    // Cuts the tune between two times in seconds from its first sound.
    auto span = [&](double from, double to) {
        return std::vector<float>(tune.begin() + static_cast<long>(from * rate), tune.begin() + static_cast<long>(to * rate));
    };
    std::vector<float> first = span(0.05, 0.45), rest = span(0.8, 0.95), second = span(1.05, 1.4);
    EXPECT_GT(rms(first), 0.01);
    EXPECT_GT(rms(second), 0.01);
    EXPECT_LT(rms(rest), rms(first) / 10) << "the rest between the notes";
    // C4 is 261.6 Hz and G4 392.0 Hz.
    EXPECT_NEAR(dominant_frequency(first, rate), 261.6, 10.0) << "C4";
    EXPECT_NEAR(dominant_frequency(second, rate), 392.0, 10.0) << "G4";
}

// Length, seeking and the title through the exported calls, for every format beside MP3.
TEST_F(BassTest, EveryFormatTellsItsLengthSeeksAndNamesItsTitle) {
    // The silent device suffices: only lengths, positions and titles are checked, and the rest of
    // each file plays out in real time.
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    struct Case {
        const char* file;
        BassQword length; // in 16-bit frames of the source's rate and channels
        double seconds;
        const char* title;
    };
    for (const Case& c : {Case{"vorbis_44100_stereo.ogg", 88200 * 4, 2.0, "Crowd laughter"},
                          Case{"flac_44100_stereo.flac", 88200 * 4, 2.0, "Crowd laughter"},
                          Case{"opus_stereo.opus", 96000 * 4, 2.0, "Crowd laughter"},
                          Case{"flac_48000_mono_24.flac", 96000 * 2, 2.0, nullptr},
                          // MIDI: the rendered samples, 16-bit stereo at 48 kHz, to the song's last event.
                          Case{"midi_tune.mid", 72000 * 4, 1.5, "Test Tune"},
                          Case{"midi_untitled.mid", 72000 * 4, 1.5, nullptr}}) {
        BassHandle stream = open_file(c.file);
        ASSERT_NE(stream, 0u) << c.file;
        EXPECT_EQ(BASS_ChannelGetLength(stream, 0), c.length) << c.file;
        EXPECT_DOUBLE_EQ(BASS_ChannelBytes2Seconds(stream, c.length), c.seconds) << c.file;
        if (c.title) EXPECT_STREQ(BASS_ChannelGetTags(stream, 0), c.title) << c.file;
        else EXPECT_EQ(BASS_ChannelGetTags(stream, 0), nullptr) << c.file;
        // Half a length of whole frames is itself whole frames, e.g. 88200 × 4 / 2 = 176400, so
        // the position reads back exactly.
        const BassQword half = c.length / 2;
        ASSERT_TRUE(BASS_ChannelSetPosition(stream, half, 0)) << c.file;
        EXPECT_EQ(BASS_ChannelGetPosition(stream, 0), half) << c.file;
        // One stereo frame past the end; 4 bytes is also past the end of the mono file.
        EXPECT_FALSE(BASS_ChannelSetPosition(stream, c.length + 4, 0)) << c.file;
        // The rest plays out in real time on the silent device.
        ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
        // What remains after the midpoint is at most 1 s, so 1500 ms is enough.
        EXPECT_TRUE(wait_until_stopped(stream, 1500)) << c.file;
        EXPECT_EQ(BASS_ChannelGetPosition(stream, 0), c.length) << c.file;
        EXPECT_TRUE(BASS_StreamFree(stream));
    }
    // Damaged or mislabelled inputs of each format must give no stream.
    for (const char* name :
         {"truncated_header.ogg", "truncated_header.flac", "truncated_header.opus", "flac_in_ogg.oga", "truncated_header.mid"})
        EXPECT_EQ(open_file(name), 0u) << name;
}

// Without an open output both calls fail: Set returns FALSE and Get a negative value.
TEST_F(BassTest, MasterVolumeNeedsAnOpenOutput) {
    EXPECT_FALSE(BASS_SetVolume(0.5f));
    EXPECT_LT(BASS_GetVolume(), 0.0f);
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    // A freshly opened output starts at full master volume; values above 1 are refused, 0 is
    // accepted.
    EXPECT_EQ(BASS_GetVolume(), 1.0f);
    EXPECT_FALSE(BASS_SetVolume(1.5f));
    EXPECT_TRUE(BASS_SetVolume(0.0f));
    EXPECT_EQ(BASS_GetVolume(), 0.0f);
}

// What loading the library loads: the decoders' stack guard is seeded without the system's crypto
// provider, which would be loaded with its libraries for eight random bytes.
TEST(BassLoading, LoadingTheLibraryLoadsNoCryptoProvider) {
    // The layout the loader passes to its DLL notification callback: flags, full and base names,
    // load address and image size.
    struct Notice {
        ULONG flags;
        const UNICODE_STRING* full_name;
        const UNICODE_STRING* base_name;
        void* base;
        ULONG size;
    };
    using Callback = void(CALLBACK*)(ULONG reason, const Notice* notice, void* context);
    using Register = LONG(NTAPI*)(ULONG flags, Callback callback, void* context, void** cookie);
    using Unregister = LONG(NTAPI*)(void* cookie);
    // The notification functions are looked up at run time from ntdll rather than linked.
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    const auto register_notice =
        reinterpret_cast<Register>(reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrRegisterDllNotification")));
    const auto unregister_notice = reinterpret_cast<Unregister>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrUnregisterDllNotification")));
    ASSERT_TRUE(register_notice && unregister_notice);

    // A copy of the library this process has loaded already, so that its loading is seen afresh.
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(GetModuleHandleA("bass.dll"), path, MAX_PATH), 0u);
    std::wstring copy = path;
    // Replaces the 8 characters of "bass.dll": loading the same path again would only add a
    // reference and load nothing new.
    copy.replace(copy.rfind(L"bass.dll"), 8, L"bass_loading_copy.dll");
    ASSERT_TRUE(CopyFileW(path, copy.c_str(), FALSE));

    std::vector<std::wstring> loaded;
    void* cookie = nullptr;
    // Reason 1 is a DLL being loaded. UNICODE_STRING lengths count bytes and need no terminator,
    // so the name is cut by Length / sizeof(wchar_t).
    const Callback note = [](ULONG reason, const Notice* notice, void* context) {
        if (reason == 1 && notice->base_name)
            static_cast<std::vector<std::wstring>*>(context)->emplace_back(
                notice->base_name->Buffer, notice->base_name->Length / sizeof(wchar_t));
    };
    ASSERT_EQ(register_notice(0, note, &loaded, &cookie), 0);
    const HMODULE module = LoadLibraryExW(copy.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // Unregistered right after the load, so only what this load brought in is recorded.
    unregister_notice(cookie);
    ASSERT_TRUE(module);
    FreeLibrary(module);
    DeleteFileW(copy.c_str());

    const auto was_loaded = [&](const wchar_t* name) {
        return std::any_of(loaded.begin(), loaded.end(),
                           [&](const std::wstring& seen) { return _wcsicmp(seen.c_str(), name) == 0; });
    };
    // Without this, an empty list would pass the checks below without proving anything.
    EXPECT_TRUE(was_loaded(L"bass_loading_copy.dll")) << "the loading was seen";
    for (const wchar_t* crypto : {L"rsaenh.dll", L"bcrypt.dll", L"crypt32.dll"})
        EXPECT_FALSE(was_loaded(crypto)) << crypto;
}

} // namespace
