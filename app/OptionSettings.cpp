/*
 * Changes the live option records and passes a change on to the screen or the world through the
 * callbacks of the application services. A callback that is not set is skipped, while the record
 * still takes the new value, so the getters and a later save see it. Nothing here writes a file;
 * that is left to the save functions.
 */
#include "app/OptionSettings.h"

#include "app/OptionFiles.h"

#include <algorithm>
#include <cmath>

bool BuildGammaRamp(float fGamma, float fScale, float fOffset, GammaRamp& ramp) {
    // Written as a negated comparison so that NaN is refused too. Infinity is refused because its
    // exponent would be 0, making every entry the same.
    if (!(fGamma > 0.0f) || !std::isfinite(fGamma)) {
        return false;
    }
    const double exponent = 1.0 / fGamma;
    for (int i = 0; i < 256; ++i) {
        // With gamma 2, scale 1 and offset 0, entry 64 is the square root of 64 / 255, about
        // 0.501, which becomes 32831.
        double v = std::pow(i / 255.0, exponent) * fScale + fOffset;
        // Scale and offset can push the value out of range, and the cast to 16 bits below needs 0
        // to 65535.
        v = std::clamp(v, 0.0, 1.0);
        const auto entry = static_cast<std::uint16_t>(v * 65535.0);
        ramp.m_ausRed[i] = entry;
        ramp.m_ausGreen[i] = entry;
        ramp.m_ausBlue[i] = entry;
    }
    return true;
}

bool SetScreenGamma(float fGamma) {
    GammaRamp ramp;
    // Building the ramp doubles as the check of the gamma, so it comes before the record is
    // changed.
    if (!BuildGammaRamp(fGamma, 1.0f, 0.0f, ramp)) {
        return false;
    }
    GetSystemOptions().m_fGamma = fGamma;
    const auto& set = GetAppServices().m_kSetGammaRamp;
    // False here means that the screen did not take the ramp; the gamma stays stored all the same.
    return set && set(ramp);
}

float GetScreenGamma() {
    return GetSystemOptions().m_fGamma;
}

void SetToonOutlineEnabled(bool bEnabled) {
    GetSystemOptions().m_ucToonOutline = bEnabled ? 1 : 0;
    if (const auto& set = GetAppServices().m_kSetToonOutline) {
        set(bEnabled);
    }
}

namespace {

void SetWorldSwitch(const char* object, const char* property, bool value) {
    if (const auto& set = GetAppServices().m_kSetWorldConfigBool) {
        set(object, property, value);
    }
}

} // namespace

void SetGlowScreenEffectEnabled(bool bEnabled) {
    GetSystemOptions().m_ucGlow = bEnabled ? 1 : 0;
    SetWorldSwitch("GlowScreenEffect", "Enable", bEnabled);
}

bool IsGlowScreenEffectEnabled() {
    return GetSystemOptions().m_ucGlow != 0;
}

void SetGroundDetailEnabled(bool bEnabled) {
    GetSystemOptions().m_ucGroundDetail = bEnabled ? 1 : 0;
    SetWorldSwitch("WorldSetting", "Ground_DL_Enable", bEnabled);
}

bool IsGroundDetailEnabled() {
    return GetSystemOptions().m_ucGroundDetail != 0;
}

void SetChatFilterMask(std::size_t uiIndex, std::uint32_t uiMask) {
    if (uiIndex < GameOptionRecord::kChatFilterCount) {
        GetGameOptions().m_auiChatFilterMasks[uiIndex] = uiMask;
    }
}

void SetLastChatFilterMask(std::uint32_t uiMask) {
    SetChatFilterMask(GameOptionRecord::kChatFilterCount - 1, uiMask);
}

void ResetSoundOptions() {
    GetSoundOptions().SetDefaults();
}

// Copies field by field because assigning the whole record would also replace the live format tag,
// against which loads compare files.
void SetSoundOptions(const SoundOptionRecord& kRecord) {
    SoundOptionRecord& live = GetSoundOptions();
    live.m_uiMasterVolume = kRecord.m_uiMasterVolume;
    live.m_uiMusicVolume = kRecord.m_uiMusicVolume;
    live.m_uiEffectVolume = kRecord.m_uiEffectVolume;
    live.m_uiAmbientVolume = kRecord.m_uiAmbientVolume;
}
