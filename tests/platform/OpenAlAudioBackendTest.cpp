// The OpenAL Soft back end on its null output: samples and streams (WAV and MP3) play,
// finish and report their positions.

#include "platform/AudioBackend.h"
#include "platform/AudioDecode.h"
#include "tools/wav/WavWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

class OpenAlBackendFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_kFolder = std::filesystem::temp_directory_path() / "openal-backend-test";
        std::filesystem::create_directories(m_kFolder);
        m_pkBackend = platform::CreateOpenAlAudioBackend();
    }
    void TearDown() override {
        m_pkBackend->Shutdown();
        std::filesystem::remove_all(m_kFolder);
    }
    std::string WriteFile(const char* name, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path path = m_kFolder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    // Runs the back end until the voice is no longer playing, or the time runs out.
    std::uint32_t RunUntilDone(platform::AudioVoice voice, int maxMs) {
        for (int waited = 0; waited < maxMs; waited += 10) {
            m_pkBackend->Update();
            if (m_pkBackend->GetStatus(voice) != platform::kAudioVoicePlaying) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_pkBackend->GetStatus(voice);
    }

    std::filesystem::path m_kFolder;
    std::unique_ptr<platform::AudioBackend> m_pkBackend;
};

TEST_F(OpenAlBackendFixture, PlaysSamplesAndStreamsOnTheNullDevice) {
    ASSERT_TRUE(m_pkBackend->Startup()) << "ALSOFT_DRIVERS=null gives a device";
    ASSERT_EQ(m_pkBackend->GetProviderNames().size(), 1u);
    ASSERT_TRUE(m_pkBackend->OpenProvider(0));
    ASSERT_TRUE(m_pkBackend->OpenListener(0));
    m_pkBackend->SetListenerPosition({1.0f, 2.0f, 3.0f});

    platform::AudioPcm pcm;
    pcm.rate = 22050;
    pcm.samples = wav::MakeTone(22050, 2205, 440.0f); // 0.1 s
    const platform::AudioVoice sample = m_pkBackend->CreateSample(pcm, true);
    ASSERT_NE(sample, 0u);
    EXPECT_EQ(m_pkBackend->GetStatus(sample), platform::kAudioVoiceDone) << "not started yet";
    EXPECT_EQ(m_pkBackend->GetLengthMs(sample), 100);
    m_pkBackend->SetVolume(sample, 0.5f);
    m_pkBackend->SetDistances(sample, 1000.0f, 20.0f);
    m_pkBackend->SetPosition(sample, {0.0f, 0.0f, -10.0f});
    m_pkBackend->Start(sample);
    EXPECT_EQ(m_pkBackend->GetStatus(sample), platform::kAudioVoicePlaying);
    m_pkBackend->Stop(sample);
    EXPECT_EQ(m_pkBackend->GetStatus(sample), platform::kAudioVoiceStopped);
    m_pkBackend->Start(sample);
    EXPECT_EQ(RunUntilDone(sample, 3000), platform::kAudioVoiceDone);

    const std::string wavPath =
        WriteFile("stream.wav", wav::WritePcmWav(1, 22050, wav::MakeTone(22050, 22050 / 4, 220.0f)));
    const std::string mp3Path = WriteFile("stream.mp3", wav::WriteSilentMp3(12));
    for (const std::string& path : {wavPath, mp3Path}) {
        const platform::AudioVoice stream = m_pkBackend->OpenStream(path);
        ASSERT_NE(stream, 0u) << path;
        m_pkBackend->SetLoopCount(stream, 2);
        m_pkBackend->Start(stream);
        EXPECT_EQ(m_pkBackend->GetStatus(stream), platform::kAudioVoicePlaying) << path;
        EXPECT_EQ(RunUntilDone(stream, 5000), platform::kAudioVoiceDone) << path;
        EXPECT_GT(m_pkBackend->GetLengthMs(stream), 200) << path;
        m_pkBackend->ReleaseVoice(stream);
        EXPECT_EQ(m_pkBackend->GetStatus(stream), platform::kAudioVoiceFree);
    }
}

// A stream whose file cannot be read or decoded opens no voice; none of them may throw
// (a folder's read once ended the program from inside the stream reader).
TEST_F(OpenAlBackendFixture, StreamsOfFilesThatCannotBeReadOpenNoVoice) {
    ASSERT_TRUE(m_pkBackend->Startup());
    std::filesystem::create_directories(m_kFolder / "folder.wav");
    std::vector<std::uint8_t> cut = wav::WritePcmWav(1, 22050, wav::MakeTone(22050, 2205, 220.0f));
    cut.resize(30); // inside the format chunk
    const std::string cases[] = {
        (m_kFolder / "missing.mp3").string(),
        (m_kFolder / "folder.wav").string(),
        "/dev/null",
        WriteFile("empty.wav", {}),
        WriteFile("cut.wav", cut),
        WriteFile("junk.wav", std::vector<std::uint8_t>(64, 1)),
    };
    for (const std::string& path : cases) {
        platform::AudioVoice voice = 1;
        EXPECT_NO_THROW(voice = m_pkBackend->OpenStream(path)) << path;
        EXPECT_EQ(voice, 0u) << path;
    }
}

// After a silence the device rests; every way of making a voice sound again (a new
// start, a resume after a stop, a stream) must wake it, or the voice never moves on.
TEST_F(OpenAlBackendFixture, VoicesPlayAfterTheDeviceRestedInSilence) {
    m_pkBackend = platform::CreateOpenAlAudioBackend(0.0); // rests at the first silent update
    ASSERT_TRUE(m_pkBackend->Startup());
    platform::AudioPcm pcm;
    pcm.rate = 22050;
    pcm.samples = wav::MakeTone(22050, 4410, 330.0f); // 0.2 s
    const platform::AudioVoice sample = m_pkBackend->CreateSample(pcm, false);
    const platform::AudioVoice stream =
        m_pkBackend->OpenStream(WriteFile("rest.wav", wav::WritePcmWav(1, 22050, pcm.samples)));
    ASSERT_NE(sample, 0u);
    ASSERT_NE(stream, 0u);
    const auto restAWhile = [this] {
        for (int i = 0; i < 5; ++i) {
            m_pkBackend->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    restAWhile();
    m_pkBackend->Start(sample);
    m_pkBackend->Stop(sample);
    restAWhile();
    EXPECT_EQ(m_pkBackend->GetStatus(sample), platform::kAudioVoiceStopped);
    m_pkBackend->Start(sample); // resumes where it stopped
    EXPECT_EQ(RunUntilDone(sample, 3000), platform::kAudioVoiceDone);
    restAWhile();
    m_pkBackend->Start(sample); // from the start again
    EXPECT_EQ(m_pkBackend->GetStatus(sample), platform::kAudioVoicePlaying);
    EXPECT_EQ(RunUntilDone(sample, 3000), platform::kAudioVoiceDone);
    restAWhile();
    m_pkBackend->Start(stream);
    EXPECT_EQ(RunUntilDone(stream, 3000), platform::kAudioVoiceDone);
    EXPECT_EQ(m_pkBackend->GetPositionMs(stream), 200);
}

} // namespace
