// The demo's world effects: the effect object the development server places by the spawn
// (ResEffect\DemoEffectObject.nif, with a sound cue and a ground mark), the shot and the
// swing with their trails (DemoArrow.nif, DemoSwing.nif), the markers of a located store
// and of a scene's location (MarketSearchMe1-3.nif, MarketSearchTarget1-3.nif), the cue rows it
// names (ActionEffectInfo), the shake rows (EffectViewInfo: 1 is the hard-hit shake), the
// hit sounds by weapon class and armour type (DamageSoundInfo) and their sound files.

#include "tools/demodata/DemoTables.h"
#include "tools/effectscene/EffectSceneWriter.h"
#include "tools/wav/WavWriter.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kDemoEffectToneRate = 11025;
constexpr std::uint16_t kDemoSparkCue = 1;
constexpr int kDemoWeaponClasses = 21;
constexpr int kDemoArmourTypes = 11;

void BuildDemoEffectSounds(DemoTables& tables) {
    tables.AddFile("ResSound/DemoSpark.wav",
                   wav::WritePcmWav(
                       1, kDemoEffectToneRate,
                       wav::MakeTone(kDemoEffectToneRate, kDemoEffectToneRate / 4, 880.0f, 0.2f)));
    tables.AddFile("ResSound/DemoHit.wav",
                   wav::WritePcmWav(
                       1, kDemoEffectToneRate,
                       wav::MakeTone(kDemoEffectToneRate, kDemoEffectToneRate / 8, 220.0f, 0.3f)));
}

void BuildDemoEffectRows(DemoTables& tables) {
    // The cue row: its effect and its sound (name at 56).
    tables.Add("ActionEffectInfo.zrn", tables.NewRow("ActionEffectInfo.zrn")
                                           .U16(0, kDemoSparkCue)
                                           .Text(2, 32, "DemoEffectObject")
                                           .Text(56, 32, "DemoSpark"));
    // Shakes: id, amplitude, period and decay in hundredths, axis.
    const struct {
        std::uint16_t m_usId;
        std::uint32_t m_uiAmplitude;
        std::uint32_t m_uiPeriod;
        std::uint32_t m_uiDecay;
        std::uint32_t m_uiAxis;
    } shakes[] = {{1, 300, 5, 80, 2}, {2, 150, 8, 60, 1}};
    for (const auto& shake : shakes) {
        tables.Add("EffectViewInfo.zrn", tables.NewRow("EffectViewInfo.zrn")
                                             .U16(0, shake.m_usId)
                                             .U32(2, shake.m_uiAmplitude)
                                             .U32(6, shake.m_uiPeriod)
                                             .U32(10, shake.m_uiDecay)
                                             .U32(14, shake.m_uiAxis));
    }
    // One row per weapon class (1-21), one 32-byte name per armour type (1-11); "-" is
    // silence. Every weapon sounds on every armour but the bows' (3) on the heaviest (11).
    for (int weapon = 1; weapon <= kDemoWeaponClasses; ++weapon) {
        ZrnRowBuilder row = tables.NewRow("DamageSoundInfo.zrn");
        for (int armour = 1; armour <= kDemoArmourTypes; ++armour) {
            const bool silent = weapon == 3 && armour == kDemoArmourTypes;
            row.Text(static_cast<std::size_t>(armour - 1) * 32, 32, silent ? "-" : "DemoHit");
        }
        tables.Add("DamageSoundInfo.zrn", row);
    }
}

} // namespace

void BuildDemoEffectObject(DemoTables& tables) {
    EffectSceneDesc desc = DemoEffectObjectDesc();
    desc.m_kSoundKeys = {{0.2f, "AE00001"}};
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!WriteEffectSceneNif(desc, bytes, error)) {
        std::fprintf(stderr, "demo effect object: %s\n", error.c_str());
        return;
    }
    tables.AddFile("ResEffect/DemoEffectObject.nif", std::move(bytes));
    // The shot and the swing with their trails.
    for (const EffectSceneDesc& trail : {DemoArrowDesc(), DemoSwingDesc()}) {
        std::vector<std::uint8_t> trailBytes;
        if (!WriteEffectSceneNif(trail, trailBytes, error)) {
            std::fprintf(stderr, "demo trail %s: %s\n", trail.m_kRootName.c_str(), error.c_str());
            continue;
        }
        tables.AddFile("ResEffect/" + trail.m_kRootName + ".nif", std::move(trailBytes));
    }
    // The marker of a located store and of a scene's location (three in a chain: the
    // first leads into the looping second, which leads into the third): sparks with a
    // ground mark, the middle one longer.
    for (const char* pcSet : {"MarketSearchMe", "MarketSearchTarget"}) {
        for (int i = 1; i <= 3; ++i) {
            EffectSceneDesc marker = DemoEffectObjectDesc();
            marker.m_kRootName = pcSet + std::to_string(i);
            marker.m_kParticles.m_fEndKeyTime = i == 2 ? 2.0f : 0.5f;
            std::vector<std::uint8_t> markerBytes;
            if (!WriteEffectSceneNif(marker, markerBytes, error)) {
                std::fprintf(stderr, "demo marker %s: %s\n", marker.m_kRootName.c_str(), error.c_str());
                continue;
            }
            tables.AddFile("ResEffect/" + marker.m_kRootName + ".nif", std::move(markerBytes));
        }
    }
    BuildDemoEffectSounds(tables);
    BuildDemoEffectRows(tables);
}
