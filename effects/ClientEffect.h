#pragma once
// An effect that follows a character by its handle: every frame it moves to the point
// where the character's name board is drawn, and hides itself beyond the viewing
// distance (the owner's, or the player's; 500 more around an NPC). A character that
// leaves leaves the effect where it was last placed. Keyed effects of the manager are of
// this family: destroying one takes it off the keyed map.

#include "effects/Effect.h"

class ClientEffect : public Effect {
public:
    explicit ClientEffect(NiAVObject* pkScene = nullptr, bool bAfterImage = false,
                          Char* pkOwner = nullptr)
        : Effect(pkScene, bAfterImage, pkOwner) {}
    ~ClientEffect() override;

    void Update(float fTime) override;
    std::uint16_t GetFollowHandle() const { return m_usFollowHandle; }
    // Moves to the current character first (when it exists), then follows the new one.
    void SetFollowHandle(std::uint16_t usHandle);
    bool IsInViewRange() const;

private:
    std::uint16_t m_usFollowHandle = kNoHandle;
};

// A following effect that also keeps turning towards a fixed point.
class LookAtEffect : public ClientEffect {
public:
    using ClientEffect::ClientEffect;

    void Update(float fTime) override;
    void Start(float fTime) override;
    // Turns the effect to face the target point.
    void FaceTarget();
    void SetTarget(const NiPoint3& kTarget) { m_kTarget = kTarget; }
    const NiPoint3& GetTarget() const { return m_kTarget; }

private:
    NiPoint3 m_kTarget{0.0f, 0.0f, 0.0f};
};
