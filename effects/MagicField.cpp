/*
 * Turns a 16-byte record into a cast effect and a lasting effect on the ground, and keeps a
 * MagicField in one static list so that the handle can later find both again. The effects belong
 * to the effect system; a field holds bare pointers and listens for their destruction, which
 * clears the matching pointer. Creation therefore registers the field as a listener, and its
 * destructor unregisters it from the effects it still knows.
 */
#include "effects/MagicField.h"

#include "actors/Char.h"
#include "data/DataServices.h"
#include "data/SkillTables.h"
#include "effects/EffectMgr.h"
#include "effects/SoundMgr.h"
#include "world/FieldScene.h"

#include <string>

namespace {

std::list<std::unique_ptr<MagicField>>& MagicFieldList() {
    static std::list<std::unique_ptr<MagicField>> fields;
    return fields;
}

std::uint16_t MagicFieldU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Each byte is widened to 32 unsigned bits before its shift, since a byte of 0x80 or more shifted
// by 24 would not fit a signed int.
std::uint32_t MagicFieldU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Writes the lowest byte first, the reverse of the readers above: 0x1234 with two bytes becomes
// 0x34, 0x12.
void PutMagicField(std::uint8_t* p, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::string MagicFieldName(const DataRow& row, std::size_t offset) {
    return std::string(row.Text(offset, MagicFieldRowLayout::kNameSize));
}

} // namespace

std::optional<MagicFieldRecord> MagicFieldRecord::Read(const std::uint8_t* pucBytes,
                                                       std::size_t uiSize) {
    if (!pucBytes || uiSize < kSize) {
        return std::nullopt;
    }
    MagicFieldRecord record;
    record.m_usHandle = MagicFieldU16(pucBytes);
    record.m_usCaster = MagicFieldU16(pucBytes + 2);
    record.m_usSkillId = MagicFieldU16(pucBytes + 4);
    // The two 32-bit values sit at offsets 6 and 10, which are not multiples of four, so they are
    // put together from bytes and not read through a wider pointer.
    record.m_uiX = MagicFieldU32(pucBytes + 6);
    record.m_uiY = MagicFieldU32(pucBytes + 10);
    record.m_usUnused = MagicFieldU16(pucBytes + 14);
    return record;
}

void MagicFieldRecord::Write(std::uint8_t (&aucBytes)[kSize]) const {
    PutMagicField(aucBytes, m_usHandle, 2);
    PutMagicField(aucBytes + 2, m_usCaster, 2);
    PutMagicField(aucBytes + 4, m_usSkillId, 2);
    PutMagicField(aucBytes + 6, m_uiX, 4);
    PutMagicField(aucBytes + 10, m_uiY, 4);
    PutMagicField(aucBytes + 14, m_usUnused, 2);
}

MagicField::~MagicField() {
    for (Effect* pkEffect : {m_pkCastEffect, m_pkLoopEffect, m_pkEndEffect}) {
        if (pkEffect) {
            pkEffect->RemoveDestroyListener(this);
        }
    }
}

void MagicField::OnEffectDestroyed(Effect* pkEffect) {
    // All three slots are checked without stopping at the first match, so an effect kept in two of
    // them leaves no dangling pointer.
    for (Effect** ppkKept : {&m_pkCastEffect, &m_pkLoopEffect, &m_pkEndEffect}) {
        if (*ppkKept == pkEffect) {
            *ppkKept = nullptr;
        }
    }
}

void CreateMagicField(const MagicFieldRecord& kRecord, const NiPoint3& kDirection,
                      bool bUseDirection) {
    auto spField = std::make_unique<MagicField>(kRecord);
    const ActSkillViewInfoTab* pkViews = ActSkillViewInfoTab::GetInstance();
    const ActiveSkillViewInfo view = pkViews ? pkViews->GetRowById(kRecord.m_usSkillId)
                                             : ActiveSkillViewInfo();
    EffectMgr* pkEffects = EffectMgr::GetInstance();
    // Leaving here comes before any effect is created, so only the unlisted field has to go, and
    // its unique_ptr frees it.
    if (!view || !pkEffects) {
        return;
    }
    NiPoint3 kGround(static_cast<float>(kRecord.m_uiX), static_cast<float>(kRecord.m_uiY), 0.0f);
    FieldScene::Instance().PickGroundBelow(kGround.x, kGround.y, kGround);
    const std::string kCastName = MagicFieldName(view, MagicFieldRowLayout::kCastEffect);
    const std::string kLoopName = MagicFieldName(view, MagicFieldRowLayout::kLoopEffect);
    Effect* pkCast =
        pkEffects->CreateEffectByName(kCastName.c_str(), kGround, kDirection, bUseDirection);
    Effect* pkLoop =
        pkEffects->CreateEffectByName(kLoopName.c_str(), kGround, kDirection, bUseDirection);
    const ActiveSkillInfo skill = GetActiveSkillInfo(kRecord.m_usSkillId);
    const float fNow = GetApplicationTime();
    if (pkLoop && skill) {
        const auto iKind = static_cast<std::int32_t>(skill.U32(MagicFieldRowLayout::kSkillKind));
        // A skill of kind 14 with a duration of 5000 gets 5.0 seconds of repeating sound; other
        // kinds get a total of 0.
        const float fTotal =
            iKind == MagicFieldRowLayout::kRepeatingKind
                ? static_cast<float>(skill.U32(MagicFieldRowLayout::kDurationMs)) / 1000.0f
                : 0.0f;
        // The lasting effect follows the cast effect, so its sound is held back by the cast's end
        // time, or by nothing when there is no cast effect.
        const float fFirstDelay = pkCast ? pkCast->GetController()->GetEndTime() : 0.0f;
        const std::string kLoopSound = MagicFieldName(view, MagicFieldRowLayout::kLoopSound);
        pkLoop->SetLoopSound(kLoopSound.c_str(), fTotal, fFirstDelay, fNow);
    }
    if (pkCast) {
        // The follow-up is set before the cast effect starts. The lasting effect is not started
        // here but left to the cast effect.
        pkCast->SetFollowUp(pkLoop);
        pkEffects->StartEffect(pkCast);
        if (SoundMgr* pkSounds = SoundMgr::GetInstance()) {
            const std::string kCastSound = MagicFieldName(view, MagicFieldRowLayout::kCastSound);
            if (!kCastSound.empty()) {
                pkSounds->PlaySoundAt(kCastSound.c_str(), kGround);
            }
        }
    }
    // The listener is the field's heap address, which stays the same when the unique_ptr is moved
    // into the list below.
    for (Effect* pkEffect : {pkCast, pkLoop}) {
        if (pkEffect) {
            pkEffect->AddDestroyListener(spField.get());
        }
    }
    spField->SetEffects(pkCast, pkLoop);
    MagicFieldList().push_back(std::move(spField));
}

void CreateMagicFieldOfCaster(const MagicFieldRecord& kRecord, const Char* pkCaster) {
    const ActiveSkillInfo skill = GetActiveSkillInfo(kRecord.m_usSkillId);
    // Both the caster and the skill row are needed before the kind is read; if either is missing,
    // the field is created with the fixed direction (0, 1, 0) and the direction flag off.
    const bool bFacing =
        pkCaster && skill &&
        static_cast<std::int32_t>(skill.U32(MagicFieldRowLayout::kSkillKind)) ==
            MagicFieldRowLayout::kFacingKind;
    CreateMagicField(kRecord, bFacing ? pkCaster->GetFacing() : NiPoint3(0.0f, 1.0f, 0.0f),
                     bFacing);
}

void RemoveMagicField(std::uint16_t usHandle) {
    auto& fields = MagicFieldList();
    auto found = fields.begin();
    while (found != fields.end() && (*found)->GetRecord().m_usHandle != usHandle) {
        ++found;
    }
    if (found == fields.end()) {
        return;
    }
    MagicField& kField = **found;
    EffectMgr* pkEffects = EffectMgr::GetInstance();
    if (Effect* pkCast = kField.GetCastEffect()) {
        if (pkEffects) {
            pkEffects->RemoveEffect(pkCast);
        }
        // Not in the live list: it tells its listeners itself.
        if (Effect* pkStill = kField.GetCastEffect()) {
            pkStill->NotifyDestroyed();
        }
    }
    // Read only after the cast effect is dealt with, so a lasting effect destroyed along with it
    // shows up as null here.
    if (Effect* pkLoop = kField.GetLoopEffect(); pkLoop && pkEffects) {
        pkEffects->RemoveEffect(pkLoop);
    }
    if (Effect* pkEnd = kField.GetEndEffect(); pkEnd && pkEffects) {
        pkEffects->StartEffect(pkEnd);
    }
    // Erasing runs the field's destructor, which unregisters it from the effects that are left;
    // kField must not be used after this.
    fields.erase(found);
}

const std::list<std::unique_ptr<MagicField>>& GetMagicFields() {
    return MagicFieldList();
}

void ClearMagicFields() {
    MagicFieldList().clear();
}
