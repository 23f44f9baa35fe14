/*
 * Turns 48-byte records into running effects and keeps each under its object key. Read and Write
 * convert between the bytes and EffectObjectRecord; Add builds the effect through EffectMgr,
 * starts it and stores it, and RemoveAll takes the stored ones out again. The watched handles are
 * a separate set that RemoveAll leaves alone.
 */
#include "game/EffectObjectMgr.h"

#include "actors/Char.h"
#include "effects/AttachEff.h"
#include "effects/EffectMgr.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiPoint3.h"
#include "world/FieldScene.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

namespace {

// Joining single bytes avoids unaligned reads, as the record has 16-bit fields at the odd offsets
// 43 and 45.
std::uint16_t EffectObjectU16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t EffectObjectU32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void PutEffectObjectU16(std::uint8_t* bytes, std::uint16_t value) {
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutEffectObjectU32(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

std::optional<EffectObjectRecord> EffectObjectRecord::Read(const std::uint8_t* bytes,
                                                           std::size_t size) {
    if (!bytes || size < kSize) {
        return std::nullopt;
    }
    EffectObjectRecord record;
    record.m_usKey = EffectObjectU16(bytes);
    // The search stops at 32 bytes because a name may fill its field with no terminating zero.
    // Anything after the first zero is dropped.
    const void* nul = std::memchr(bytes + 2, 0, 32);
    const std::size_t length =
        nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - (bytes + 2)) : 32;
    record.m_kName.assign(reinterpret_cast<const char*>(bytes + 2), length);
    record.m_uiX = EffectObjectU32(bytes + 34);
    record.m_uiY = EffectObjectU32(bytes + 38);
    record.m_ucRotation = bytes[42];
    record.m_usEffectId = EffectObjectU16(bytes + 43);
    record.m_usScale = EffectObjectU16(bytes + 45);
    record.m_ucFlags = bytes[47];
    return record;
}

void EffectObjectRecord::Write(std::uint8_t (&bytes)[kSize]) const {
    // Clearing first pads a short name with zeros. A longer name is cut to 32 bytes and then has
    // no terminator, which Read accepts.
    std::memset(bytes, 0, kSize);
    PutEffectObjectU16(bytes, m_usKey);
    std::memcpy(bytes + 2, m_kName.data(), std::min<std::size_t>(m_kName.size(), 32));
    PutEffectObjectU32(bytes + 34, m_uiX);
    PutEffectObjectU32(bytes + 38, m_uiY);
    bytes[42] = m_ucRotation;
    PutEffectObjectU16(bytes + 43, m_usEffectId);
    PutEffectObjectU16(bytes + 45, m_usScale);
    bytes[47] = m_ucFlags;
}

EffectObjectMgr* EffectObjectMgr::GetInstance() {
    static const std::unique_ptr<EffectObjectMgr> kInstance(new EffectObjectMgr);
    return kInstance.get();
}

// Nothing in the map changes until the new effect exists, so each early return leaves the old one
// running.
bool EffectObjectMgr::Add(const EffectObjectRecord& kRecord) {
    EffectMgr* effects = EffectMgr::GetInstance();
    if (!effects) {
        return false;
    }
    // The ground below the map point (height 0 where the scene has no terrain).
    NiPoint3 ground(static_cast<float>(kRecord.m_uiX), static_cast<float>(kRecord.m_uiY), 0.0f);
    float height = 0.0f;
    if (FieldScene::Instance().GetGroundHeight(ground.x, ground.y, height)) {
        ground.z = height;
    }
    // A rotation byte of 45 means 90 degrees, about 1.571 radians. Values from 180 up pass a full
    // turn and simply wrap.
    const float radians =
        static_cast<float>(2.0 * kRecord.m_ucRotation * std::numbers::pi / 180.0);
    NiMatrix3 rotation;
    rotation.MakeZRotation(radians);
    EffectPtr effect;
    if (kRecord.m_usEffectId == EffectObjectRecord::kByName) {
        effect = effects->CreateEffectByName(kRecord.m_kName.c_str(), ground, rotation);
    } else {
        // An effect with an id follows the character of that handle, standing on it (the
        // direction that gives the same turn as the rotation above).
        const NiPoint3 direction(-std::sin(radians), -std::cos(radians), 0.0f);
        // Rotation 0 gives the direction (0, -1, 0), and rotation 45 gives (-1, 0, 0).
        Effect* attached = effects->CreateAttachEffectByName(kRecord.m_kName.c_str(),
                                                             kRecord.m_usEffectId, direction);
        if (auto* follower = NiDynamicCast<AttachEff>(attached)) {
            follower->SetTranslate(ground);
            follower->SetFollowOffset(false);
        }
        effect = attached;
    }
    if (!effect) {
        return false;
    }
    // A scale of 1500 becomes 1.5; an effect without a node keeps its own scale.
    if (NiNode* node = effect->GetNode()) {
        node->SetScale(std::fabs(static_cast<float>(kRecord.m_usScale) / 1000.0f));
    }
    effect->SetLoop((kRecord.m_ucFlags & 1) != 0);
    effects->StartEffect(effect);
    // The old effect goes only after the new one has started. It is removed from the manager
    // before the erase, which ends the entry that old->second refers to.
    if (auto old = m_kEffects.find(kRecord.m_usKey); old != m_kEffects.end()) {
        effects->RemoveEffect(old->second);
        m_kEffects.erase(old);
    }
    m_kEffects[kRecord.m_usKey] = effect;
    return true;
}

void EffectObjectMgr::RemoveAll() {
    if (EffectMgr* effects = EffectMgr::GetInstance()) {
        for (const auto& [key, effect] : m_kEffects) {
            effects->RemoveEffect(effect);
        }
    }
    // The map is emptied even when the effect manager is gone, so no stale entries remain for
    // Find.
    m_kEffects.clear();
}

// Stores the handle rather than the pointer, so the set does not depend on the actor staying
// alive. Watching the same actor twice changes nothing.
void EffectObjectMgr::WatchActor(const Char* pkActor) {
    if (pkActor) {
        m_kWatched.insert(pkActor->GetHandle());
    }
}

// The pointer is borrowed from the map: a later Add on the same key or a RemoveAll can end its
// life, so it should not be kept across them.
Effect* EffectObjectMgr::Find(std::uint16_t usKey) const {
    const auto found = m_kEffects.find(usKey);
    return found == m_kEffects.end() ? nullptr : found->second.operator->();
}
