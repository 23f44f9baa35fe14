#pragma once
// Fades single scene objects in or out over one second by writing their material's alpha
// along a sine curve (a named map object switched on or off by the server). The game's
// frame updates it once per frame. A faded-out object keeps alpha 0 and stays attached.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiPointer.h"

#include <memory>
#include <vector>

class NiMaterialProperty;

class FadeObject {
public:
    FadeObject(NiAVObject* pkObject, bool bFadeIn);
    ~FadeObject();
    FadeObject(const FadeObject&) = delete;
    FadeObject& operator=(const FadeObject&) = delete;

    // Linear alpha to its start (0 in, 1 out); gives the object a material and a blending
    // alpha property when it lacks them, and writes the start alpha.
    void Begin();
    // One frame of dt seconds; true when the entry was already finished.
    bool Step(float fElapsed);

    NiAVObject* GetObject() const { return m_spObject; }
    bool IsFadeIn() const { return m_ucFadeIn != 0; }
    float GetLinearAlpha() const { return m_fLinearAlpha; }
    NiMaterialProperty* GetMaterial() const { return m_spMaterial; }

private:
    NiAVObjectPtr m_spObject;
    unsigned char m_ucFadeIn = 0;
    float m_fLinearAlpha = 0.0f;
    NiPointer<NiMaterialProperty> m_spMaterial;
};

class FadeObjectMgr {
public:
    static FadeObjectMgr& GetInstance();

    FadeObjectMgr() = default;
    FadeObjectMgr(const FadeObjectMgr&) = delete;
    FadeObjectMgr& operator=(const FadeObjectMgr&) = delete;

    // Nothing when the object is already fading.
    void Add(NiAVObject* pkObject, bool bFadeIn);
    FadeObject* Find(const NiAVObject* pkObject) const;
    // Advances every entry by the frame's elapsed seconds; the first finished entry is
    // removed and the frame's update ends there (entries behind it wait one frame).
    void Update(float fElapsed);
    void Clear() { m_kObjects.clear(); }
    unsigned int GetCount() const { return static_cast<unsigned int>(m_kObjects.size()); }

private:
    std::vector<std::unique_ptr<FadeObject>> m_kObjects;
};
