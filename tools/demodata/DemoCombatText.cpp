// The files of the floating combat texts and the screen overlays (CombatTextWriter.h):
// the digits and words, the hit controllers, the critical banner, the fifteen result
// banners and the guild tournament's start banner with their sounds, the O/X quiz marks
// and the blind vignette.

#include "effects/ResultBannerSet.h"
#include "tools/combattext/CombatTextWriter.h"
#include "tools/demodata/DemoTables.h"
#include "tools/wav/WavWriter.h"

#include <set>
#include <string>

namespace {

constexpr std::uint32_t kDemoBannerToneRate = 11025;
constexpr float kDemoBannerSeconds = 3.0f;
constexpr float kDemoCriticalBannerSeconds = 0.8f;

struct DemoBannerLook {
    const char* m_pcWord;
    std::uint8_t m_aucColor[3];
};

// The word and colour of each result banner, in banner order.
constexpr DemoBannerLook kDemoBannerLooks[ResultBannerSet::kBannerCount] = {
    {"VICTORY", {255, 210, 60}},   {"DEFEAT", {120, 140, 255}}, {"DRAW", {200, 200, 200}},
    {"START", {80, 255, 120}}, {"8", {255, 160, 60}},     {"SUCCESS", {255, 210, 60}},
    {"FAIL", {255, 90, 90}},   {"START", {80, 255, 120}}, {"GOAL", {255, 210, 60}},
    {"VICTORY", {255, 210, 60}},   {"DEFEAT", {120, 140, 255}}, {"DRAW", {200, 200, 200}},
    {"START", {80, 255, 120}}, {"GOAL", {255, 210, 60}},  {"START", {80, 255, 120}},
};

} // namespace

void BuildDemoCombatText(DemoTables& tables) {
    tables.AddFile("ResEffect/Number.nif", combattext::BuildNumberNif());
    tables.AddFile("ResCtrl/NormalHitCtrl.nif", combattext::BuildHitCtrlNif(false));
    tables.AddFile("ResCtrl/CriticalHitCtrl.nif", combattext::BuildHitCtrlNif(true));
    tables.AddFile("ResEffect/CriticalEffect.nif",
                   combattext::BuildBannerNif("CRITICAL!", 255, 200, 40, kDemoCriticalBannerSeconds));
    tables.AddFile("ResEffect/BlindEffect.dds", combattext::BuildBlindTexture());
    tables.AddFile("ResEffect/OX_O.nif", combattext::BuildQuizMarkNif(true, 90, 170, 255, kDemoBannerSeconds));
    tables.AddFile("ResEffect/OX_X.nif", combattext::BuildQuizMarkNif(false, 255, 80, 70, kDemoBannerSeconds));
    std::set<std::string> sounds;
    for (std::uint32_t i = 0; i < ResultBannerSet::kBannerCount; ++i) {
        const DemoBannerLook& look = kDemoBannerLooks[i];
        tables.AddFile(std::string("ResEffect/") + ResultBannerSet::GetSceneFile(i),
                       combattext::BuildBannerNif(look.m_pcWord, look.m_aucColor[0],
                                                  look.m_aucColor[1], look.m_aucColor[2],
                                                  kDemoBannerSeconds));
        sounds.insert(ResultBannerSet::GetSoundName(i));
    }
    // The guild tournament's start banner beside the result banners, and the sounds of
    // the guild task's three banners.
    tables.AddFile("ResEffect/GuildTStart.nif",
                   combattext::BuildBannerNif("START", 80, 255, 120, kDemoBannerSeconds));
    for (const char* sound : {"GuildTStart", "GuildTWin", "GuildTSLose"}) {
        sounds.insert(sound);
    }
    // A short rising chime for each banner sound.
    for (const std::string& sound : sounds) {
        tables.AddFile("ResSound/interface/" + sound + ".wav",
                       wav::WritePcmWav(1, kDemoBannerToneRate,
                                        wav::MakeMelody(kDemoBannerToneRate, {523, 659, 784},
                                                        kDemoBannerToneRate / 8)));
    }
}
