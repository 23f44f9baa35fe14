#pragma once
// A one-shot NIF effect placed in 3D under a window: a clone of a scene of the effect
// folder, attached under the window it plays on, turned by its rotation and standing at
// the place it is played at; it leaves the window when its controllers have run (unless
// it is to stay). Its frames run with the window's update.

#include "effects/SpriteEffect.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiPoint3.h"

#include <memory>

class NiNode;

class PlacedEffect : public SpriteEffect {
public:
    explicit PlacedEffect(NiNode* pkScene) : SpriteEffect(pkScene) {}

    // A clone of "ResEffect\<pcFile>"; null when the file does not load as a node.
    static std::unique_ptr<PlacedEffect> FromFile(const char* pcFile);

    // The rotation (any matrix, a scale in it too) and the scale it plays with.
    void SetRotation(const NiMatrix3& kRotate) { m_kRotate = kRotate; }
    void SetScale(float fScale) { m_fScale = fScale; }
    // Attaches it under the window, starts its controllers at the time (the window's frame
    // time), then turns it and places it at the point.
    void PlayAt(NiNode* pkParent, const NiPoint3& kPoint, float fTime);
    // Advances it: false once it has run out (and left the window).
    bool Step(float fTime);
    // Its scene shown or hidden (culled) where it stands.
    void Show(bool bShow);
    bool IsShown() const;
    // Cut short: its scene leaves the window it plays on.
    void Stop();

private:
    NiMatrix3 m_kRotate = NiMatrix3::IDENTITY;
    float m_fScale = 1.0f;
};
