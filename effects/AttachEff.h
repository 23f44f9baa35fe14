#pragma once
// An effect that sits on something that moves: a bone or other node of a character's
// model, a node of the scene, or the character itself. Each frame it copies the followed
// node's world transform into its own root (or, following only its character, stands at
// the character's position) and decides whether it may be seen: show mode 0 shows it
// while its character is within view range, mode 1 applies the rules of effects on
// mounted characters and the effect-display option, other modes leave it alone. A new
// attached effect ends with its scene's animation (life -1) unless kept alive.

#include "effects/Effect.h"

#include <cstdint>

class IEffectHolder;

class AttachEff : public Effect {
    NiDeclareRTTI;

public:
    // Following only its character, the effect stands this high above it and this far
    // along its stored direction.
    static constexpr float kFollowHeight = 35.0f;
    static constexpr float kFollowReach = 30.0f;

    explicit AttachEff(NiAVObject* pkScene = nullptr, bool bAfterImage = false,
                       Char* pkOwner = nullptr);
    ~AttachEff() override;

    void Update(float fTime) override;
    bool IsFinished(float fTime) const override;
    // Leaves the holder's list.
    void OnRemove(float fTime) override;
    virtual std::uint16_t GetCharHandle() const { return m_usCharHandle; }
    virtual void SetCharHandle(std::uint16_t usHandle) { m_usCharHandle = usHandle; }

    // Follows the node (held; null allowed) and registers with the holder when given.
    void Attach(NiAVObject* pkNode, IEffectHolder* pkHolder);
    // With the flag, the followed node's world translation is taken once and kept.
    void FreezeTranslation(bool bFreeze);
    // True without a character; else whether the character stands within its view
    // range of the view centre (always for NPCs of view kind 5).
    bool IsInViewRange() const;

    NiAVObject* GetFollowNode() const { return m_spFollowNode; }
    IEffectHolder* GetHolder() const { return m_pkHolder; }
    // The holder is going away: the effect forgets it without touching its list.
    void ForgetHolder() { m_pkHolder = nullptr; }
    void SetShowMode(std::uint8_t ucMode) { m_ucShowMode = ucMode; }
    std::uint8_t GetShowMode() const { return m_ucShowMode; }
    void SetFollowOffset(bool bOffset) { m_bFollowOffset = bOffset; }
    bool IsTranslationFrozen() const { return m_bFreezeTranslation; }

private:
    void UpdateShowMode1(Char& kChar);

    bool m_bFollowOffset = true;
    std::uint16_t m_usCharHandle = kNoHandle;
    NiAVObjectPtr m_spFollowNode;
    IEffectHolder* m_pkHolder = nullptr;
    std::uint8_t m_ucShowMode = 0;
    bool m_bFreezeTranslation = false;
};
