#pragma once
// A NIF effect played once under a window at a place and turn of its own (the dice
// board's coin throw and its result flashes, the slot machine's lever and wins). The effect holds
// its own clone of the scene; Play attaches it, Update detaches it when its controllers
// have run (unless it is kept).

#include "app/IntervalTimer.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiQuaternion.h"
#include "world/WdEffect.h"

#include <memory>
#include <string_view>

class PlacedEffect {
public:
    // The effect plays a clone of the scene (null: an effect that never plays).
    explicit PlacedEffect(NiNode* pkScene);
    ~PlacedEffect();
    PlacedEffect(const PlacedEffect&) = delete;
    PlacedEffect& operator=(const PlacedEffect&) = delete;

    // The effect of "<effect folder><file>", loaded once per call; null when the file does
    // not load.
    static std::unique_ptr<PlacedEffect> FromEffectFile(std::string_view file);

    // Attaches the scene under the parent, restarts its controllers at the time and runs
    // for their length, then turns and places it.
    void Play(NiNode* pkParent, float fTime, const NiQuaternion& kTurn, const NiPoint3& kPlace);
    // The same with the turn set beforehand (any matrix, a scale in it too: a quaternion
    // holds none) and the node's own scale (SetTurn).
    void PlayAt(NiNode* pkParent, const NiPoint3& kPlace, float fTime);
    void SetTurn(const NiMatrix3& kRotate) { m_kTurn = kRotate; }
    void SetScale(float fScale) { m_fScale = fScale; }
    // Advances the countdown; once it has run out the scene leaves its parent (unless
    // kept) and the effect stops. Whether it still plays.
    bool Update(float fTime);
    // Detaches the scene at once.
    void Stop();
    // The scene shown or hidden (culled) where it stands, playing or not.
    void Show(bool bShow);
    bool IsShown() const;

    bool IsPlaying() const { return m_bPlaying; }
    float GetDuration() const { return m_kCountdown.m_fDuration; }
    NiNode* GetRoot() const { return m_spRoot; }

    // Keeps the scene attached after it has run (the boards leave it clear).
    bool m_bKeep = false;

private:
    // Attaches the scene and restarts its controllers at the time.
    void Start(NiNode* pkParent, float fTime);

    NiNodePtr m_spRoot;
    NiMatrix3 m_kTurn = NiMatrix3::IDENTITY;
    float m_fScale = 1.0f;
    CountdownTimer m_kCountdown;
    WdEffect m_kControllers;
    bool m_bPlaying = false;
};
