#pragma once
// A free-standing ground decal: it follows a character (at the character's name-board
// point) or stays at a point, until its end time. Its look comes from a decal model, a
// scene holding a node "#Decal": the node's size gives the decal's size and its first
// geometry's properties give the texture and blending (the node itself is taken out of
// the model).

#include "effects/CDecalEffect.h"

#include <cstdint>

class Char;

class CharDecal : public CDecalEffect {
public:
    static constexpr const char* kDecalNodeName = "#Decal";

    CharDecal() = default;
    ~CharDecal() override = default;

    // Places the decal at its character, else at its fixed point; updates it.
    virtual void Update(float fTime);
    virtual bool GetFlag() const { return m_bFlag; }

    // Takes size and look from the model's "#Decal" node; false without a node of that
    // name (the decal keeps no borrowed look).
    bool SetupFromNif(NiAVObject* pkModel);
    // A square decal of that side.
    void SetSize(float fSize);
    // Ends the decal `seconds` after the current frame time (a negative end: never).
    void SetLife(float fSeconds);
    // The decal never ends (until it is removed).
    void SetEndless() { m_fEndTime = -1.0f; }
    void SetCharHandle(std::uint16_t usHandle) { m_usCharHandle = usHandle; }
    void SetCharFrom(const Char* pkChar);
    std::uint16_t GetCharHandle() const { return m_usCharHandle; }
    void SetPosition(const NiPoint3& kPoint) { m_kPosition = kPoint; }
    const NiPoint3& GetPosition() const { return m_kPosition; }
    float GetEndTime() const { return m_fEndTime; }
    bool IsExpired(float fTime) const { return m_fEndTime >= 0.0f && m_fEndTime < fTime; }

private:
    NiPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
    std::uint16_t m_usCharHandle = 0xFFFF;
    bool m_bFlag = false;
    float m_fEndTime = -1.0f;
};
