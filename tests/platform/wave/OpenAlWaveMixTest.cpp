// What the OpenAL back end really mixes: OpenAL Soft's wave writer records the output of
// a streamed track and a looping sample played together, and the recording holds each
// tone at the level its volume asks for.

#include "platform/AudioBackend.h"
#include "platform/AudioDecode.h"
#include "tools/wav/WavWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::uint32_t kWaveRate = 22050;
constexpr float kTrackHertz = 440.0f;
constexpr float kLoopHertz = 660.0f;
constexpr float kToneLevel = 0.5f;
constexpr float kTrackVolume = 0.5f;
constexpr float kLoopVolume = 0.25f;

// The amplitude (0..1 of full scale) of one frequency in the samples.
double WaveToneAmplitude(const std::vector<float>& samples, float hertz) {
    const double w = 2.0 * 3.14159265358979 * hertz / kWaveRate;
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        re += samples[i] * std::cos(w * static_cast<double>(i));
        im -= samples[i] * std::sin(w * static_cast<double>(i));
    }
    return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(samples.size());
}

std::uint32_t WaveU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The 16-bit samples of a recorded mono WAV file: the "fmt " chunk must say one channel
// of 16 bits at the rate asked for (plain or extensible PCM).
bool WaveSamples(const std::vector<std::uint8_t>& bytes, std::vector<std::int16_t>& samples) {
    bool format = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const std::size_t size = std::min<std::size_t>(WaveU32(bytes, at + 4), bytes.size() - at - 8);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 16) {
            const int tag = bytes[body] | bytes[body + 1] << 8;
            format = (tag == 1 || tag == 0xFFFE) && (bytes[body + 2] | bytes[body + 3] << 8) == 1 &&
                     WaveU32(bytes, body + 4) == kWaveRate && (bytes[body + 14] | bytes[body + 15] << 8) == 16;
        } else if (id == "data" && format) {
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                samples.push_back(static_cast<std::int16_t>(bytes[body + i] | bytes[body + i + 1] << 8));
            }
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}

TEST(OpenAlWaveMixTest, ATrackAndALoopMixAtTheirVolumes) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("openal-wave-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path output = folder / "mix.wav";
    const std::filesystem::path config = folder / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\nchannels = mono\nfrequency = "
                          << kWaveRate << "\nsample-type = int16\n[wave]\nfile = "
                          << output.string() << "\n";
    setenv("ALSOFT_CONF", config.string().c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

    const std::filesystem::path track = folder / "track.wav";
    const std::vector<std::uint8_t> trackFile =
        wav::WritePcmWav(1, kWaveRate, wav::MakeTone(kWaveRate, kWaveRate, kTrackHertz, kToneLevel));
    std::ofstream(track, std::ios::binary)
        .write(reinterpret_cast<const char*>(trackFile.data()),
               static_cast<std::streamsize>(trackFile.size()));
    {
        std::unique_ptr<platform::AudioBackend> backend = platform::CreateOpenAlAudioBackend();
        ASSERT_TRUE(backend->Startup()) << "the wave writer is a device";
        const platform::AudioVoice stream = backend->OpenStream(track.string());
        ASSERT_NE(stream, 0u);
        platform::AudioPcm pcm;
        pcm.rate = kWaveRate;
        pcm.samples = wav::MakeTone(kWaveRate, kWaveRate / 10, kLoopHertz, kToneLevel); // 0.1 s
        const platform::AudioVoice loop = backend->CreateSample(pcm, false);
        ASSERT_NE(loop, 0u);
        backend->SetVolume(stream, kTrackVolume);
        backend->SetVolume(loop, kLoopVolume);
        backend->SetLoopCount(stream, 1);
        backend->SetLoopCount(loop, 0);
        backend->Start(stream);
        backend->Start(loop);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
        while (std::chrono::steady_clock::now() < end) {
            backend->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        backend->Shutdown();
    }
    std::ifstream in(output, std::ios::binary);
    const std::vector<std::uint8_t> recorded((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
    // The writer's header is the extensible WAV form: walk its chunks to the samples.
    std::vector<std::int16_t> samples;
    ASSERT_TRUE(WaveSamples(recorded, samples)) << recorded.size() << " bytes";
    // The writer records from the moment the device opens, and the sounds start only once
    // the test has made them: on a busy machine that is a good part of a second later. The
    // steady mix is a window a little after the first sound.
    const auto onset = std::find_if(samples.begin(), samples.end(),
                                    [](std::int16_t s) { return std::abs(static_cast<int>(s)) > 300; });
    ASSERT_NE(onset, samples.end()) << "the recording is silent";
    const std::size_t first = static_cast<std::size_t>(onset - samples.begin()) + kWaveRate / 10;
    const std::size_t count = kWaveRate * 3 / 10;
    ASSERT_GT(samples.size(), first + count);
    std::vector<float> window;
    for (std::size_t i = first; i < first + count; ++i) {
        window.push_back(static_cast<float>(samples[i]) / 32767.0f);
    }
    const double track440 = WaveToneAmplitude(window, kTrackHertz);
    const double loop660 = WaveToneAmplitude(window, kLoopHertz);
    EXPECT_NEAR(track440, kToneLevel * kTrackVolume, 0.05) << "the track";
    EXPECT_NEAR(loop660, kToneLevel * kLoopVolume, 0.04) << "the loop";
    EXPECT_LT(WaveToneAmplitude(window, 550.0f), 0.02) << "nothing else";
    std::filesystem::remove_all(folder);
}

} // namespace
