// The sound manager's frame over the scripted sound device: the listener, 100 playing
// sources and 50 ambience areas (the player inside a few of them) in one Update (goal:
// under 100 us).

#include "app/ResourcePaths.h"
#include "effects/SoundGroupAmbient.h"
#include "effects/SoundMgr.h"
#include "engine/devices/NiAudioLibrary.h"
#include "engine/devices/NiAudioSource.h"
#include "engine/devices/NiAudioSystem.h"
#include "platform/FakeAudioBackend.h"
#include "platform/PathResolver.h"
#include "tools/wav/WavWriter.h"
#include "tools/zrn/AmbienceTableWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kSources = 100;
constexpr int kAreas = 50;

void BM_SoundMgrUpdate(benchmark::State& state) {
    // The address of the benchmark state in the name keeps runs from sharing a folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("sound-bench-" + std::to_string(reinterpret_cast<std::uintptr_t>(&state)));
    std::filesystem::create_directories(folder / "ResSound");
    const std::vector<std::uint8_t> tone = wav::WritePcmWav(1, 11025, wav::MakeTone(11025, 1000, 220.0f));
    std::ofstream(folder / "ResSound" / "tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(tone.data()), static_cast<std::streamsize>(tone.size()));
    platform::PathResolver::Instance().SetDataRoot(folder.string());
    // The scripted device is put in place before the audio library starts, and is taken away only
    // after that library has shut down.
    platform::SetAudioBackend(std::make_unique<platform::FakeAudioBackend>());
    InitResourcePaths();
    NiAudioInit();
    {
        SoundMgr sound;
        if (!sound.Init()) {
            // Skips without returning, so that the shutdown calls and the folder's removal below
            // still run.
            state.SkipWithError("no sound");
        } else {
            NiAudioSystem* system = NiAudioSystem::GetAudioSystem();
            std::vector<NiAudioSourcePtr> sources;
            for (int i = 0; i < kSources; ++i) {
                NiAudioSourcePtr source = system->CreateSource(NiAudioSystem::TYPE_3D);
                source->SetFilename("ResSound\\tone.wav");
                source->Load();
                source->SetLoopCount(0);
                // The sources stand 10 units apart on the x axis, from 0 to 990.
                source->SetTranslate(NiPoint3(static_cast<float>(i * 10), 0.0f, 0.0f));
                // The qualified call bypasses virtual dispatch: the base class's update runs, not
                // an override in the audio source.
                source->NiAVObject::Update(0.0f, true);
                source->Play();
                // The vector holds a reference to each source until the else block ends, which is
                // before the manager's Shutdown.
                sources.push_back(source);
            }
            std::vector<AmbienceAreaSpec> areas;
            for (int i = 0; i < kAreas; ++i) {
                areas.push_back({"tone.wav", static_cast<float>(i * 150), 0.0f, 200.0f, 0.0f, 100, i % 2});
            }
            const std::vector<std::uint8_t> table = WriteAmbienceTable(areas);
            sound.GetAmbientGroup()->LoadAmbienceTable(table.data(), table.size());
            // Areas are centred every 150 units along x, so with a reach of 200 the player at 300
            // is inside those at 150, 300 and 450; the ones at 0 and 600 are too far.
            sound.SetPlayerPosition(NiPoint3(300.0f, 0.0f, 0.0f));
            float time = 0.0f;
            for (auto _ : state) {
                // Time advances before the call, so the first update sees 0.016 and no two
                // successive updates get the same time.
                sound.Update(time += 0.016f);
            }
            state.counters["goal_us"] = 100.0;
        }
        sound.Shutdown();
    }
    NiAudioShutdown();
    platform::SetAudioBackend(nullptr);
    // Comes last, once the manager, the sources and the library that used the tone file are gone.
    // This overload throws if the removal fails.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SoundMgrUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
