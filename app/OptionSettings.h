#pragma once
// Changing live options with their effects: the screen gamma (through the screen's gamma
// ramp), the toon outline, the glow and ground-detail effects of the world, the chat
// filter masks and the sound volumes.

#include "app/AppServices.h"
#include "app/OptionRecords.h"

#include <cstddef>
#include <cstdint>

// Ramp entry i = (i / 255)^(1 / gamma) x scale + offset, clamped to 0..1, times 65535;
// the same in red, green and blue. False (ramp untouched) for a gamma that is not above 0.
bool BuildGammaRamp(float fGamma, float fScale, float fOffset, GammaRamp& ramp);

// Stores the gamma and sets the screen's ramp; a gamma that is not above 0 (or not a
// number) is refused and changes nothing. True when the screen took the ramp.
bool SetScreenGamma(float fGamma);
float GetScreenGamma();

void SetToonOutlineEnabled(bool bEnabled);

// Store the flag and set the world configuration's switch ("GlowScreenEffect" "Enable",
// "WorldSetting" "Ground_DL_Enable"); nothing happens to the configuration when it lacks
// the object or property.
void SetGlowScreenEffectEnabled(bool bEnabled);
bool IsGlowScreenEffectEnabled();
void SetGroundDetailEnabled(bool bEnabled);
bool IsGroundDetailEnabled();

// Chat filter masks 0-4 belong to the chat window's tabs, 5 to the system-message
// window; other indexes change nothing.
void SetChatFilterMask(std::size_t uiIndex, std::uint32_t uiMask);
void SetLastChatFilterMask(std::uint32_t uiMask);

// Every volume back to 50.
void ResetSoundOptions();
// Takes the volumes of a record from the sound page; the live header stays.
void SetSoundOptions(const SoundOptionRecord& kRecord);
