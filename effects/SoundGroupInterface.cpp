/*
 * Plays interface sounds from a fixed table or by free name, and decides whether a field sound may
 * have a voice. Table entries are held by the static group itself, free names by the dynamic group
 * embedded in it, so start-up, volume and enabling must reach both. The two routes build keys of
 * the same form, with the "interface\" prefix and the ".wav" ending. The field-effect test is more
 * than a query: on a full group it may stop a playing source.
 */
#include "effects/SoundGroupInterface.h"

#include "engine/devices/NiAudioListener.h"
#include "engine/devices/NiAudioSystem.h"

#include <array>

namespace {
// Entry 10 has no sound.
constexpr std::array<const char*, SoundGroupInterface::kInterfaceSoundCount> kInterfaceSoundNames = {
    "KDSUCCESS", "KDFAIL", "ISSUE", "WEAPONTITLE", "SFX_CLICK", "SFX_QITEMGET", "SFX_RITEMGET",
    "SFX_STARTQUEST", "SFX_ENDQUEST", "SFX_LVUP", nullptr, "SFX_SLOTEND", "SFX_UPBEST",
    "SFX_UPGOOD", "SFX_UPWORST", "SFX_LEARNSKILL", "SFX_MoneyGet", "CharCreate",
    "CharCreateArc", "CharCreateClass", "CharCreateClr", "CharCreateFig", "CharCreateMag",
    "CharCreateSex", "SFX_ConFriend", "SFX_KQLast", "SFX_SoulStone", "SFX_WDClosed",
    "SFX_UChatJ", "SFX_UChatM", "SFX_OXField", "SFX_Critical01", "DiceConnect",
    "DiceStartBetting", "DiceBettingLogo", "DiceOutMoney", "DiceChipsPiledUp_Pair",
    "DiceChipsPiledUp_Single", "DiceBettingCheckUp", "Cast_Clock", "Cast_Alarm",
    "Dice_CoinClick", "DiceRoll_Pair", "DiceRoll_Single01", "DiceFinalResult", "Dice_fanfare",
    "MysteryVaultAlarm", "PutOnClear", "Collect_CardOpen", "Collect_CardReward", "GB_SM_Bet",
    "GB_SM_Cancle", "GB_SM_FullBet", "GB_SM_Lose", "GB_SM_Open", "GB_SM_ReelEnd",
    "GB_SM_ReelLoop", "GB_SM_ReelStart", "GB_SM_Reset", "GB_SM_Spin", "GB_SM_Stop",
    "GB_SM_Win", "CharCreateJok", "SFX_ItemSort", "SFX_MBoxGet", "SFX_ItemPutRing",
    "RandomOptionProgress"};
} // namespace

// Without the second call, sounds played by name would keep their old level when the volume
// changes.
void SoundGroupInterface::SetVolume(float volume) {
    SoundGroupStatic::SetVolume(volume);
    m_kNamed.SetVolume(volume);
}

void SoundGroupInterface::SetEnabled(bool enabled) {
    SoundGroupStatic::SetEnabled(enabled);
    m_kNamed.SetEnabled(enabled);
}

bool SoundGroupInterface::Init(SoundMgr* manager, std::int32_t voices) {
    // The result is kept until the end, so the table and the embedded group are set up even when
    // voices fall short.
    const bool granted = SoundGroup::Init(manager, voices);
    AllocNameTable(kInterfaceSoundCount);
    for (std::int32_t i = 0; i < kInterfaceSoundCount; ++i) {
        if (const char* name = kInterfaceSoundNames[static_cast<std::size_t>(i)]) {
            SetName(i, (std::string("interface\\") + name + ".wav").c_str());
        }
    }
    // The embedded group asks for one voice fewer than its owner: 5 when 6 are passed in.
    const bool namedGranted = m_kNamed.Init(manager, voices - 1);
    m_kNamed.SetCacheLimit(7);
    return granted && namedGranted;
}

NiAudioSource* SoundGroupInterface::PlayByName(const char* name) {
    if (!name) {
        return nullptr;
    }
    const std::string key = std::string("interface\\") + name + ".wav";
    return m_kNamed.PlayByKey(SoundKey::Name(key.c_str()), false, false);
}

bool SoundGroupFieldEffect::CanPlayAt(const NiPoint3& position) {
    if (!IsFull()) {
        return !IsOutOfRange(position);
    }
    const NiAudioListener* listener = m_pkAudioSystem ? m_pkAudioSystem->GetListener() : nullptr;
    const NiPoint3 ear = listener ? listener->GetWorldTranslate() : NiPoint3(0.0f, 0.0f, 0.0f);
    const auto squared = [&ear](const NiPoint3& p) {
        const NiPoint3 d = p - ear;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    };
    // Distances stay squared, which keeps their order without a root. With sources playing at 3
    // and 8 units, a newcomer at 5 compares 25 with 64 and takes the voice of the one at 8; on a
    // tie it is refused.
    const float distance = squared(position);
    if (distance >= m_fRadius * m_fRadius) {
        return false;
    }
    NiAudioSource* farthest = nullptr;
    float farthestDistance = 0.0f;
    for (NiAudioSource* source : m_kPlaying) {
        const float d = squared(source->GetWorldTranslate());
        if (d > farthestDistance) {
            farthestDistance = d;
            farthest = source;
        }
    }
    if (!farthest || farthestDistance <= distance) {
        return false;
    }
    // This reference keeps the source alive while the group's lists let go of it below.
    NiAudioSourcePtr hold = farthest;
    farthest->Stop();
    if (!IsUniqueSource(farthest)) {
        Recycle(farthest);
        RemoveLive(farthest);
    }
    RemoveFirstPlaying(farthest);
    return true;
}
