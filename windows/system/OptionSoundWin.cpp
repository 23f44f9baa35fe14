/*
 * Sets four volumes with slide bars and makes each change heard at once. A moved bar changes only
 * the playing volumes through SoundMgr; the stored sound options are written by Confirm and reset
 * by RestoreDefaults. When the frame closes, OnFrameClosed plays the stored options again, which
 * drops unconfirmed moves. Levels carries the four values between bars, record and SoundMgr,
 * indexed by bar.
 */
#include "windows/system/OptionSoundWin.h"

#include "app/OptionFiles.h"
#include "app/OptionSettings.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "ui/RkSprData.h"
#include "ui/SlideBar.h"
#include "windows/system/OptionBaseWin.h"

#include <algorithm>
#include <string>

namespace {

// Turns a bar level into the fraction SoundMgr is given; a level equal to kVolumeScale gives 1.0.
// The casts come before the division, since an integer division would drop the fraction.
float OptionSoundLevel(std::uint32_t uiLevel) {
    return static_cast<float>(uiLevel) / static_cast<float>(SoundOptionRecord::kVolumeScale);
}

// The group's volume for a bar; the total is the master volume.
void OptionSoundSetVolume(std::size_t uiBar, std::uint32_t uiLevel) {
    SoundMgr* pkSound = SoundMgr::GetInstance();
    if (!pkSound) {
        return;
    }
    const float fLevel = OptionSoundLevel(uiLevel);
    switch (uiBar) {
    case OptionSoundWin::BAR_TOTAL:
        pkSound->SetMasterVolume(fLevel);
        return;
    case OptionSoundWin::BAR_MUSIC:
        pkSound->SetBgmVolume(fLevel);
        return;
    case OptionSoundWin::BAR_EFFECT:
        pkSound->SetEffectVolume(fLevel);
        return;
    case OptionSoundWin::BAR_AMBIENT:
        pkSound->SetAmbientVolume(fLevel);
        return;
    default:
        return;
    }
}

} // namespace

OptionSoundWin* OptionSoundWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<OptionSoundWin>([&](OptionSoundWin& kWin) { return kWin.Create(pkOwner); });
}

bool OptionSoundWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!CreatePage(pkOwner, kLayoutFile, "Panel_Sound", spLayout)) {
        return false;
    }
    for (std::size_t i = 0; i < kBarCount; ++i) {
        const std::string kNode = kBars[i].m_pcNode;
        const char* pcLabel = TextData::GetText(kBars[i].m_uiLabel);
        AddLabel(spLayout, kNode.c_str(), pcLabel ? pcLabel : "");
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spSlider = CreateSprDataFromLayout(spLayout, "MovingPoint", x, y);
        // The bar's three node names are formed from the label's node name. The index i comes back
        // as the command data in OnCommand.
        SlideBar* pkBar = spSlider ? SlideBar::New(spLayout, (kNode + "Bar").c_str(), (kNode + "BarLow").c_str(),
                                                   (kNode + "BarHigh").c_str(), spSlider,
                                                   static_cast<std::int32_t>(i), this)
                                   : nullptr;
        if (!pkBar) {
            return false;
        }
        pkBar->SetCommandId(CMD_BAR);
        pkBar->SetOrientation(SlideBar::HORIZONTAL);
        pkBar->SetRange(kPositions);
        pkBar->SetPos(kInitialPosition);
        m_apkBars[i] = pkBar;
    }
    Enable(false);
    return true;
}

OptionSoundWin::Levels OptionSoundWin::LevelsOf(const SoundOptionRecord& kRecord) {
    // The order must match the BAR_ constants, since the result is indexed with them.
    return {kRecord.m_uiMasterVolume, kRecord.m_uiMusicVolume, kRecord.m_uiEffectVolume,
            kRecord.m_uiAmbientVolume};
}

// Puts one bar's move into kLevels and returns which bars need their volume set. Lowering the
// total pulls louder groups down: with total 4, music 4, effect 2 and ambient 3, a total of 2
// leaves all four at 2 and marks all but effect. Raising the total leaves the groups as they are.
std::array<bool, OptionSoundWin::kBarCount> OptionSoundWin::MoveBar(Levels& kLevels, std::size_t uiBar,
                                                                    std::uint32_t uiPosition) {
    std::array<bool, kBarCount> abChanged = {};
    if (uiBar >= kBarCount) {
        return abChanged;
    }
    const std::uint32_t uiLevel = std::min<std::uint32_t>(uiPosition, kPositions - 1);
    if (uiBar == BAR_TOTAL) {
        abChanged[BAR_TOTAL] = true;
        kLevels[BAR_TOTAL] = uiLevel;
        for (std::size_t i = BAR_MUSIC; i < kBarCount; ++i) {
            if (kLevels[i] > uiLevel) {
                kLevels[i] = uiLevel;
                abChanged[i] = true;
            }
        }
        return abChanged;
    }
    // A group never plays louder than the total, so the level heard is the one shown.
    kLevels[uiBar] = std::min(uiLevel, kLevels[BAR_TOTAL]);
    abChanged[uiBar] = true;
    return abChanged;
}

void OptionSoundWin::ApplyVolumes(const Levels& kLevels) {
    for (std::size_t i = 0; i < kBarCount; ++i) {
        OptionSoundSetVolume(i, kLevels[i]);
    }
}

OptionSoundWin::Levels OptionSoundWin::GetLevels() const {
    Levels kLevels = {};
    for (std::size_t i = 0; i < kBarCount; ++i) {
        kLevels[i] = m_apkBars[i] ? static_cast<std::uint32_t>(m_apkBars[i]->GetScrollPos()) : 0;
    }
    return kLevels;
}

void OptionSoundWin::SetBars(const Levels& kLevels) {
    for (std::size_t i = 0; i < kBarCount; ++i) {
        if (m_apkBars[i]) {
            m_apkBars[i]->SetPos(static_cast<std::int32_t>(kLevels[i]));
        }
    }
}

void OptionSoundWin::TakeLiveRecord() {
    // No copy is kept: moving a bar does not touch the stored options, so they serve as the copy.
    SetBars(LevelsOf(GetSoundOptions()));
}

void OptionSoundWin::RestoreDefaults() {
    ResetSoundOptions();
    const Levels kLevels = LevelsOf(GetSoundOptions());
    SetBars(kLevels);
    ApplyVolumes(kLevels);
    m_bChanged = true;
}

void OptionSoundWin::Confirm() {
    m_bChanged = false;
    const Levels kLevels = GetLevels();
    SoundOptionRecord kRecord;
    kRecord.m_uiMasterVolume = kLevels[BAR_TOTAL];
    kRecord.m_uiMusicVolume = kLevels[BAR_MUSIC];
    kRecord.m_uiEffectVolume = kLevels[BAR_EFFECT];
    kRecord.m_uiAmbientVolume = kLevels[BAR_AMBIENT];
    // Stored before the frame closes, because OnFrameClosed plays whatever is stored; the other
    // order would bring the old volumes back.
    SetSoundOptions(kRecord);
    CloseFrame();
}

void OptionSoundWin::OnFrameClosed() {
    ApplyVolumes(LevelsOf(GetSoundOptions()));
    m_bChanged = false;
}

void OptionSoundWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId != CMD_BAR || data < 0 || static_cast<std::size_t>(data) >= kBarCount) {
        return;
    }
    const std::size_t uiBar = static_cast<std::size_t>(data);
    Levels kLevels = GetLevels();
    // The moved bar already stands at its new position, so its entry is the requested level while
    // the others still hold theirs.
    const std::uint32_t uiPosition = kLevels[uiBar];
    const std::array<bool, kBarCount> abChanged = MoveBar(kLevels, uiBar, uiPosition);
    // Shows the corrected levels: with the total at 2, a music bar dragged to 4 goes back to 2.
    SetBars(kLevels);
    for (std::size_t i = 0; i < kBarCount; ++i) {
        if (abChanged[i]) {
            OptionSoundSetVolume(i, kLevels[i]);
        }
    }
    m_bChanged = true;
}
