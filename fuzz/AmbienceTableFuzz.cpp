// A map's ambience table comes from the data folder: whatever its bytes, it either loads
// or is refused, and the areas it builds are entered and left as the player walks
// through them (their loops start and stop on OpenAL Soft's silent output device) without
// a slot or record going astray.
//
// Input: the table file.

#include "app/ResourcePaths.h"
#include "data/MapAmbienceSoundInfoTab.h"
#include "effects/SoundGroupAmbient.h"
#include "effects/SoundMgr.h"
#include "engine/devices/NiAudioLibrary.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "tools/wav/WavWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace ambience_table_target {

namespace {

using fuzzing::Check;

SoundMgr& Sound() {
    static SoundMgr* sound = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        const std::vector<std::uint8_t> loop =
            wav::WritePcmWav(1, 11025, wav::MakeTone(11025, 1000, 220.0f));
        fuzzing::WriteFile(fuzzing::PrivateDataRoot() / "ResSound/amb.wav", loop.data(), loop.size());
        InitResourcePaths();
        NiAudioInit();
        auto* made = new SoundMgr; // lives for the process, as the client's does
        made->Init();
        return made;
    }();
    return *sound;
}

} // namespace

// Longest input: a table of a few hundred areas.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SoundMgr& sound = Sound();
    MapAmbienceSoundInfoTab table;
    if (table.LoadFromMemory(data, size)) {
        for (std::uint32_t i = 0; i < table.GetRowCount(); ++i) {
            const MapAmbienceSoundInfo row = table.GetRow(i);
            Check(row.m_kSoundName.size() <= MapAmbienceSoundInfoTab::kSoundNameSize);
        }
    }
    SoundGroupAmbient* ambience = sound.GetAmbientGroup();
    if (!ambience) {
        return 0;
    }
    if (!ambience->LoadAmbienceTable(data, size)) {
        Check(ambience->GetAreas().empty());
        return 0;
    }
    Check(ambience->GetAreas().size() <= table.GetRowCount());
    // Into every area (at its centre) and far away again.
    float time = 0.0f;
    const auto standAt = [&](float x, float y) {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return;
        }
        ambience->SetPlayerPosition(NiPoint3(x, y, 0.0f));
        sound.Update(time += 0.1f);
        for (const auto& area : ambience->GetAreas()) {
            Check(area->GetHandle() >= -1 && area->GetHandle() < SoundGroupAmbient::kLoopSlots);
        }
        Check(ambience->GetPlaying().size() <= static_cast<std::size_t>(ambience->GetCapacity()));
    };
    for (std::size_t i = 0; i < ambience->GetAreas().size() && i < 16; ++i) {
        float x = 0.0f;
        float y = 0.0f;
        ambience->GetAreas()[i]->GetCentre(x, y);
        standAt(x, y);
    }
    ambience->RefreshVolumes();
    standAt(1e9f, 1e9f);
    ambience->ClearAreas();
    sound.StopAll();
    sound.Update(time += 0.1f);
    return 0;
}

} // namespace ambience_table_target
