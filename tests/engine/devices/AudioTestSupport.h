#pragma once
// A scripted sound device and a private data folder for the audio tests: the fake back
// end is installed, the audio library started, and sound files are written under the
// folder with our own writers.

#include "engine/devices/NiAudioLibrary.h"
#include "engine/devices/NiAudioSystem.h"
#include "platform/FakeAudioBackend.h"
#include "platform/PathResolver.h"
#include "tools/wav/WavWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

class AudioFakeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_kFolder = std::filesystem::temp_directory_path() /
                    (std::string("audio-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_kFolder);
        auto backend = std::make_unique<platform::FakeAudioBackend>();
        m_pkFake = backend.get();
        platform::SetAudioBackend(std::move(backend));
        platform::PathResolver::Instance().SetDataRoot(m_kFolder.string());
        NiAudioInit();
        m_pkSystem = NiDynamicCast<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
        ASSERT_NE(m_pkSystem, nullptr);
    }

    void TearDown() override {
        NiAudioShutdown();
        platform::SetAudioBackend(nullptr);
        platform::PathResolver::Instance().ForgetListings();
        std::filesystem::remove_all(m_kFolder);
    }

    // Writes a data file (a path with backslashes, as the game names them).
    void WriteDataFile(std::string name, const std::vector<std::uint8_t>& bytes) {
        for (char& c : name) {
            if (c == '\\') {
                c = '/';
            }
        }
        const std::filesystem::path path = m_kFolder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        platform::PathResolver::Instance().ForgetListings();
    }

    // A short mono tone WAV.
    static std::vector<std::uint8_t> ToneWav(std::uint32_t frames = 2205) {
        return wav::WritePcmWav(1, 22050, wav::MakeTone(22050, frames, 440.0f));
    }

    // Starts the system with its first provider chosen and open.
    void StartWithProvider() {
        ASSERT_TRUE(m_pkSystem->Startup("miles"));
        std::size_t cursor = 0;
        NiProviderInfo* provider = m_pkSystem->GetFirstProvider(cursor);
        ASSERT_NE(provider, nullptr);
        m_pkSystem->SetCurrentProvider(provider);
        ASSERT_TRUE(provider->Open());
    }

    std::filesystem::path m_kFolder;
    platform::FakeAudioBackend* m_pkFake = nullptr;
    NiMilesAudioSystem* m_pkSystem = nullptr;
};
