/*
 * Keeps a fixed table of banner scene files with their sound names and plays one banner on
 * request. Load fills one slot per table row, and Show passes a slot's scene and sound on to
 * ShowBannerNode, which positions the scene, puts it on the window manager's overlay and starts
 * the sound. Load has to run before Show, because a slot without a scene is refused.
 */
#include "effects/ResultBannerSet.h"

#include "app/ResourcePaths.h"
#include "data/DataServices.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiRenderer.h"
#include "ui/RkWinCamera.h"
#include "ui/RkWinMgr.h"
#include "world/WdSceneSearch.h"

namespace {

// Where a banner stands on the overlay: the middle of the screen's width, this high.
constexpr float kBannerY = -500.0f;

struct ResultBannerRow {
    const char* m_pcFile;
    const char* m_pcSound;
};

// The row position is the banner index that callers pass to Show, so reordering rows changes which
// banner appears. With fewer rows than kBannerCount the rest would be null pointers, which Load
// cannot turn into strings.
constexpr ResultBannerRow kResultBanners[ResultBannerSet::kBannerCount] = {
    {"GuildTWin.nif", "KQSpringWin"},
    {"GuildTLose.nif", "KQSpringLose"},
    {"GuildTDraw.nif", "KQSpringDraw"},
    {"Start.nif", "Start"},
    {"StaCount8.nif", "StaCount8"},
    {"KQuestSucc.nif", "KDSUCCESS"},
    {"KQuestFail.nif", "KDFAIL"},
    {"Start_Olympic.nif", "Start"},
    {"Goal_Olympic.nif", "DiceFinalResult"},
    {"Win_Soccer.nif", "KQSpringWin"},
    {"Lose_Soccer.nif", "KQSpringLose"},
    {"Draw_Soccer.nif", "KQSpringDraw"},
    {"Start_Soccer.nif", "KDSoccer_whistle"},
    {"Goal_Soccer.nif", "DiceFinalResult"},
    {"Start2.nif", "Start2"},
};

} // namespace

const char* ResultBannerSet::GetSceneFile(std::uint32_t uiIndex) {
    return uiIndex < kBannerCount ? kResultBanners[uiIndex].m_pcFile : nullptr;
}

const char* ResultBannerSet::GetSoundName(std::uint32_t uiIndex) {
    return uiIndex < kBannerCount ? kResultBanners[uiIndex].m_pcSound : nullptr;
}

bool ResultBannerSet::Load() {
    InitResourcePaths();
    const std::string kFolder(GetEffectResourcePath());
    for (std::uint32_t i = 0; i < kBannerCount; ++i) {
        // A slot whose scene did not load still gets its sound name; Show later returns false for
        // it because of the null scene, and the sound stays silent.
        m_akBanners[i].m_spScene =
            LoadNifAsNode((kFolder + kResultBanners[i].m_pcFile).c_str(), nullptr);
        m_akBanners[i].m_kSound = kResultBanners[i].m_pcSound;
    }
    return true;
}

bool ShowBannerNode(NiNode* pkScene, std::string_view kSound) {
    if (!pkScene) {
        return false;
    }
    std::uint32_t uiWidth = RkWinCamera::kDefaultWidth;
    std::uint32_t uiHeight = RkWinCamera::kDefaultHeight;
    RkWinCamera::GetScreenSize(NiRenderer::GetRenderer(), uiWidth, uiHeight);
    // Half the width is an integer division, so a width of 1025 gives x = 512. The height is
    // fetched as well but does not affect the position.
    pkScene->SetTranslate(NiPoint3(static_cast<float>(uiWidth / 2), kBannerY, 0.0f));
    if (RkWinMgr* pkWindows = RkWinMgr::GetInstance()) {
        const float fNow = GetApplicationTime();
        // The overlay holds one scene at a time, so the current one is hidden before the new one
        // is shown, both with the same time value.
        pkWindows->HideOverlay(fNow);
        pkWindows->ShowOverlay(fNow, pkScene);
    }
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSoundByName(kSound);
    }
    // True means there was a scene to show. It is returned even when the window manager or the
    // sound manager does not exist.
    return true;
}

bool ResultBannerSet::Show(std::uint32_t uiIndex) {
    if (uiIndex >= kBannerCount) {
        return false;
    }
    return ShowBannerNode(m_akBanners[uiIndex].m_spScene, m_akBanners[uiIndex].m_kSound);
}
