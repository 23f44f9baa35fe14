#pragma once
// The effect of a shot: an arrow, a bolt, a thrown weapon or a magic missile flying from
// its shooter to a target character. It homes in on the target's hit point (re-aimed
// every frame), spins a weapon model named "MyWeapon" or turns along its flight, drags a
// short trail built from its "AfterImg000" node, and carries the damage of the shot: when
// it arrives the hit effect and sound play at the target and the damage is applied
// through the shooter, so the numbers appear at the moment of impact. A shot removed
// before it arrives (a map change) still applies its damage when it is destroyed.

#include "actors/AttackSequenceManager.h"
#include "effects/AfterImgEff.h"
#include "effects/Effect.h"
#include "world/JqWd_MoveToTarget.h"

#include <cstdint>
#include <string>

class ArrowEff : public Effect {
    NiDeclareRTTI;

public:
    static constexpr float kDefaultSpeed = 500.0f;
    // Within this distance of the hit point the shot has arrived.
    static constexpr float kArrivalDistance = 20.0f;
    // Radians per second a "MyWeapon" model spins about its own y axis.
    static constexpr float kSpinRate = 25.0f;
    static constexpr const char* kWeaponName = "MyWeapon";
    static constexpr std::size_t kNameSize = 36;

    explicit ArrowEff(NiAVObject* pkScene = nullptr, bool bAfterImage = false,
                      Char* pkOwner = nullptr);
    ~ArrowEff() override;

    NiPointer<Effect> Clone() const override;
    void CopyTo(Effect& kOther) const override;
    void Update(float fTime) override;
    void Start(float fTime) override;
    bool IsFinished(float fTime) const override;
    // Plays the hit and applies the damage when the shot has arrived at a target that
    // still exists; the trail goes in every case.
    void OnRemove(float fTime) override;

    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float fSpeed);
    std::uint16_t GetTargetHandle() const { return m_usTargetHandle; }
    void SetTargetHandle(std::uint16_t usHandle) { m_usTargetHandle = usHandle; }
    std::uint16_t GetShooterHandle() const { return m_usShooterHandle; }
    void SetShooterHandle(std::uint16_t usHandle) { m_usShooterHandle = usHandle; }
    bool HasArrived() const { return !m_kMover.IsMoving(); }
    // Names longer than the 35 characters a record holds are cut.
    void SetHitEffectName(const char* pcName);
    void SetHitSoundName(const char* pcName);
    const std::string& GetHitEffectName() const { return m_kHitEffect; }
    const std::string& GetHitSoundName() const { return m_kHitSound; }
    void AddDamage(std::uint32_t uiFlags, std::uint16_t usTarget, std::uint32_t uiHPSerial,
                   std::uint32_t uiHP, std::uint8_t ucShow, bool bReuse, std::int16_t sSequenceId);
    // Copies of the list's records join the shot's; the attack id is kept either way.
    void SetDamageInfo(std::int16_t sAttackId, const DamageInfoList* pkRecords);
    // The newest record without sequence id, or null.
    DamageInfo* FindOpenDamage();
    const DamageInfoList& GetDamageList() const { return m_kDamageList; }
    std::int16_t GetAttackId() const { return m_sAttackId; }
    void SetUserValue(std::int32_t iValue) { m_iUserValue = iValue; }
    std::int32_t GetUserValue() const { return m_iUserValue; }
    bool GetUserFlag() const { return m_bUserFlag; }
    void SetUserFlag(bool bFlag) { m_bUserFlag = bFlag; }
    void SetAimKind(std::uint32_t uiKind) { m_uiAimKind = uiKind; }
    std::uint32_t GetAimKind() const { return m_uiAimKind; }
    void SetLaunchHeading(const NiPoint3& kHeading) { m_kLaunchHeading = kHeading; }
    const NiPoint3& GetLaunchHeading() const { return m_kLaunchHeading; }
    JqWd_MoveToTarget& GetMover() { return m_kMover; }
    AfterImgEff* GetTrail() const { return m_spTrail; }

    // The attack id of a live projectile, for the effect manager's lookup.
    static std::uint16_t AttackIdOf(const Effect& kEffect);

private:
    void ReleaseTrail();

    float m_fSpeed = kDefaultSpeed;
    std::uint16_t m_usTargetHandle = kNoHandle;
    std::uint16_t m_usShooterHandle = kNoHandle;
    JqWd_MoveToTarget m_kMover;
    std::string m_kHitEffect;
    std::int32_t m_iUserValue = 0;
    bool m_bUserFlag = true;
    std::int16_t m_sAttackId = -1;
    DamageInfoList m_kDamageList;
    NiPoint3 m_kLaunchHeading{0.0f, 0.0f, 0.0f};
    AfterImgEffPtr m_spTrail;
    std::string m_kHitSound;
    std::uint32_t m_uiAimKind = 1;
    float m_fPreviousUpdate = -1.0f;
};

using ArrowEffPtr = NiPointer<ArrowEff>;
