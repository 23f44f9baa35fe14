#pragma once
// The client side of a ground-targeted area skill that the server keeps alive as an object
// of its own (a burning circle, a frozen area): announced with a 16-byte record, removed by
// its handle. In between a cast effect plays once, then the lasting effect (its follow-up)
// keeps itself alive and repeats its sound every scene length for the skill's duration.

#include "effects/Effect.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>

// The magic-field record as the messages carry it (16 bytes, little-endian).
struct MagicFieldRecord {
    static constexpr std::size_t kSize = 16;

    std::uint16_t m_usHandle = 0;   // 0: key for the removal
    std::uint16_t m_usCaster = 0;   // 2
    std::uint16_t m_usSkillId = 0;  // 4: active skill id
    std::uint32_t m_uiX = 0;        // 6
    std::uint32_t m_uiY = 0;        // 10
    std::uint16_t m_usUnused = 0;   // 14

    // None when fewer than 16 bytes remain.
    static std::optional<MagicFieldRecord> Read(const std::uint8_t* pucBytes, std::size_t uiSize);
    void Write(std::uint8_t (&aucBytes)[kSize]) const;
};

// Where the skill rows keep what a magic field reads. The view row's four names are 32
// characters each; the skill row's kind and duration are 32-bit values.
struct MagicFieldRowLayout {
    // The skill kind whose fields face their caster's heading.
    static constexpr std::int32_t kFacingKind = 66;
    static constexpr std::size_t kCastEffect = 87;
    static constexpr std::size_t kCastSound = 119;
    static constexpr std::size_t kLoopEffect = 151;
    static constexpr std::size_t kLoopSound = 183;
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kSkillKind = 531;
    static constexpr std::size_t kDurationMs = 563;
    // The skill kind whose lasting effect repeats its sound for the skill's duration.
    static constexpr std::int32_t kRepeatingKind = 14;
};

class MagicField : public IEffectDestroyMessenger {
public:
    explicit MagicField(const MagicFieldRecord& kRecord) : m_kRecord(kRecord) {}
    // Stops listening to the effects it still knows.
    ~MagicField() override;

    void AddDestroyListener(IEffectDestroyMessenger*) override {}
    // Forgets the effect wherever it is kept.
    void OnEffectDestroyed(Effect* pkEffect) override;
    void NotifyDestroyed() override {}

    const MagicFieldRecord& GetRecord() const { return m_kRecord; }
    Effect* GetCastEffect() const { return m_pkCastEffect; }
    Effect* GetLoopEffect() const { return m_pkLoopEffect; }
    Effect* GetEndEffect() const { return m_pkEndEffect; }
    void SetEffects(Effect* pkCast, Effect* pkLoop) {
        m_pkCastEffect = pkCast;
        m_pkLoopEffect = pkLoop;
    }
    void SetEndEffect(Effect* pkEnd) { m_pkEndEffect = pkEnd; }

private:
    MagicFieldRecord m_kRecord;
    Effect* m_pkCastEffect = nullptr;
    Effect* m_pkLoopEffect = nullptr;
    Effect* m_pkEndEffect = nullptr;
};

// Shows the record's field: the ground point below its map point gets the cast and the
// lasting effect of the skill's view row, facing the direction when useDirection is set.
// Nothing (and no field listed) when the skill has no view row.
void CreateMagicField(const MagicFieldRecord& kRecord, const NiPoint3& kDirection,
                      bool bUseDirection);
// The field of a caster's new announcement: facing the caster's heading when the skill's
// kind is 66, else as a listed field (no direction).
void CreateMagicFieldOfCaster(const MagicFieldRecord& kRecord, const Char* pkCaster);
// The first listed field of the handle leaves with its effects; nothing when none.
void RemoveMagicField(std::uint16_t usHandle);
// The live fields, oldest first.
const std::list<std::unique_ptr<MagicField>>& GetMagicFields();
// Every field goes (its effects are left to the effect manager).
void ClearMagicFields();
