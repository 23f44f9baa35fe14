// Sound file decoding: our WAV reader (PCM and IMA ADPCM) and MP3 through the feed
// decoder, on files made by our own writers, and the errors for damaged headers.

#include "platform/AudioDecode.h"
#include "tools/wav/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

TEST(AudioDecodeTest, PcmWavRoundTripsExactly) {
    struct Case {
        std::uint32_t m_uiChannels;
        std::uint32_t m_uiRate;
    };
    for (const Case c : {Case{1, 22050}, Case{2, 44100}}) {
        std::vector<std::int16_t> samples;
        for (int i = 0; i < 300; ++i) {
            samples.push_back(static_cast<std::int16_t>(i * 97 - 15000));
        }
        const std::vector<std::uint8_t> file = wav::WritePcmWav(c.m_uiChannels, c.m_uiRate, samples);
        EXPECT_EQ(platform::DetectAudioFileType(file), platform::AudioFileType::PcmWav);
        platform::AudioPcm pcm;
        std::string error;
        ASSERT_TRUE(platform::DecodeAudio(file, pcm, error)) << error;
        EXPECT_EQ(pcm.channels, c.m_uiChannels);
        EXPECT_EQ(pcm.rate, c.m_uiRate);
        EXPECT_EQ(pcm.samples, samples);
    }
}

TEST(AudioDecodeTest, ImaAdpcmFollowsTheWaveform) {
    for (std::uint32_t channels : {1u, 2u}) {
        const std::vector<std::int16_t> tone = wav::MakeTone(22050, 2000, 440.0f);
        std::vector<std::int16_t> samples;
        for (std::int16_t s : tone) {
            for (std::uint32_t c = 0; c < channels; ++c) {
                samples.push_back(c == 0 ? s : static_cast<std::int16_t>(-s));
            }
        }
        const std::vector<std::uint8_t> file = wav::WriteImaAdpcmWav(channels, 22050, samples, 256);
        EXPECT_EQ(platform::DetectAudioFileType(file), platform::AudioFileType::AdpcmWav);
        platform::AudioPcm pcm;
        std::string error;
        ASSERT_TRUE(platform::DecodeAudio(file, pcm, error)) << error;
        ASSERT_EQ(pcm.channels, channels);
        // Whole blocks: the last one is padded with silence.
        ASSERT_GE(pcm.FrameCount(), tone.size());
        // The first samples ramp up while the step size adapts from its smallest value.
        double worst = 0.0;
        for (std::size_t i = 16 * channels; i < samples.size(); ++i) {
            worst = std::max(worst, std::abs(double(pcm.samples[i]) - double(samples[i])));
        }
        EXPECT_LT(worst, 2000.0) << channels << " channel(s)";
    }
}

TEST(AudioDecodeTest, SilentMp3FramesDecodeToSilence) {
    const std::vector<std::uint8_t> file = wav::WriteSilentMp3(10);
    EXPECT_EQ(platform::DetectAudioFileType(file), platform::AudioFileType::Mp3);
    platform::AudioPcm pcm;
    std::string error;
    ASSERT_TRUE(platform::DecodeAudio(file, pcm, error)) << error;
    EXPECT_EQ(pcm.channels, 1u);
    EXPECT_EQ(pcm.rate, 44100u);
    EXPECT_GE(pcm.FrameCount(), 1152u * 8);
    for (std::int16_t s : pcm.samples) {
        ASSERT_EQ(s, 0);
    }
}

// One decoder kept for many images: after a good image, a damaged one or a stream cut
// short, a restart decodes the next image exactly as a new decoder does, format included
// (the same format again is not announced by the decoder a second time).
TEST(AudioDecodeTest, RestartedMp3DecoderDecodesLikeANewOne) {
    const std::vector<std::uint8_t> file = wav::WriteSilentMp3(10);
    platform::AudioPcm fresh;
    std::string error;
    ASSERT_TRUE(platform::DecodeMp3(file, fresh, error)) << error;

    platform::Mp3FeedDecoder decoder;
    const std::vector<std::uint8_t> cut(file.begin(), file.begin() + file.size() / 3);
    const std::vector<std::uint8_t> noise(600, 0x37);
    const std::vector<std::uint8_t>* before[] = {&file, &noise, &cut};
    for (const std::vector<std::uint8_t>* first : before) {
        platform::AudioPcm ignored;
        std::string ignoredError;
        platform::DecodeMp3(*first, ignored, ignoredError, decoder);
        platform::AudioPcm again;
        ASSERT_TRUE(platform::DecodeMp3(file, again, error, decoder)) << error;
        EXPECT_EQ(again.channels, fresh.channels);
        EXPECT_EQ(again.rate, fresh.rate);
        EXPECT_EQ(again.samples, fresh.samples);
    }
    // Fed in pieces after a restart, as a stream feeds it.
    ASSERT_TRUE(decoder.Restart());
    std::vector<std::int16_t> samples;
    for (std::size_t at = 0; at < file.size(); at += 100) {
        ASSERT_TRUE(decoder.Feed(
            std::span(file).subspan(at, std::min<std::size_t>(100, file.size() - at))));
        ASSERT_TRUE(decoder.Drain(samples)) << decoder.GetError();
    }
    EXPECT_EQ(decoder.GetChannels(), fresh.channels);
    EXPECT_EQ(decoder.GetRate(), fresh.rate);
    EXPECT_EQ(samples, fresh.samples);
    // Noise gives no frame, and says so.
    platform::AudioPcm none;
    error.clear();
    EXPECT_FALSE(platform::DecodeMp3(noise, none, error, decoder));
    EXPECT_FALSE(error.empty());
}

TEST(AudioDecodeTest, DamagedFilesAreRefusedWithAReason) {
    const std::vector<std::uint8_t> good = wav::WritePcmWav(1, 22050, std::vector<std::int16_t>(64, 5));
    const auto patched = [&good](std::size_t offset, std::uint8_t value) {
        std::vector<std::uint8_t> copy = good;
        copy[offset] = value;
        return copy;
    };
    struct Case {
        const char* m_pcWhat;
        std::vector<std::uint8_t> m_kFile;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 12)},
        {"format chunk cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        {"three channels", patched(22, 3)},
        {"24-bit samples", patched(34, 24)},
        {"format chunk size past the end", patched(19, 0x7F)},
        {"unknown format code", patched(20, 0x55)},
        {"not RIFF", patched(0, 'X')},
        {"random bytes", std::vector<std::uint8_t>(100, 0x37)},
    };
    for (const Case& c : cases) {
        platform::AudioPcm pcm;
        std::string error;
        EXPECT_FALSE(platform::DecodeAudio(c.m_kFile, pcm, error)) << c.m_pcWhat;
        EXPECT_FALSE(error.empty()) << c.m_pcWhat;
    }
    // A data size past the end is cut to what the file holds.
    std::vector<std::uint8_t> longData = good;
    longData[43] = 0x10;
    platform::AudioPcm pcm;
    std::string error;
    ASSERT_TRUE(platform::DecodeAudio(longData, pcm, error)) << error;
    EXPECT_EQ(pcm.FrameCount(), 64u);
}

} // namespace
