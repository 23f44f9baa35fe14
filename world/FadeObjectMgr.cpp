/*
 * Runs timed alpha fades on scene objects. Add wraps an object in an entry and calls Begin, which
 * finds or creates the material the fade writes to; Update then calls Step once per frame until
 * the entry reports that it had already finished. An entry holds its object through a smart
 * pointer, so the object lives at least as long as its fade.
 */
#include "world/FadeObjectMgr.h"

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiMaterialProperty.h"

#include <cmath>
#include <numbers>

FadeObject::FadeObject(NiAVObject* pkObject, bool bFadeIn)
    : m_spObject(pkObject), m_ucFadeIn(bFadeIn ? 1 : 0) {}

FadeObject::~FadeObject() = default;

void FadeObject::Begin() {
    m_fLinearAlpha = IsFadeIn() ? 0.0f : 1.0f;
    if (!m_spObject) {
        return;
    }
    m_spMaterial = NiDynamicCast<NiMaterialProperty>(m_spObject->GetProperty(NiProperty::MATERIAL));
    if (!m_spMaterial) {
        m_spMaterial = new NiMaterialProperty;
        m_spObject->AddProperty(m_spMaterial);
    }
    m_spMaterial->SetAlpha(m_fLinearAlpha);
    auto* pkAlpha = NiDynamicCast<NiAlphaProperty>(m_spObject->GetProperty(NiProperty::ALPHA));
    if (!pkAlpha) {
        pkAlpha = new NiAlphaProperty;
        pkAlpha->SetFlags(236);
        pkAlpha->SetTestRef(0);
        m_spObject->AddProperty(pkAlpha);
    }
    pkAlpha->SetAlphaBlending(true);
    m_spObject->UpdateProperties();
}

// The end alpha is written on the frame that crosses the limit, and true comes one call later.
// Fading in with steps of 0.5, the first call writes sin(45 degrees) = 0.71, the second reaches
// 1.0 and writes 1, and the third returns true without touching the material.
bool FadeObject::Step(float fElapsed) {
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
    if (IsFadeIn()) {
        if (m_fLinearAlpha >= 1.0f) {
            return true;
        }
        m_fLinearAlpha += fElapsed;
        if (m_spMaterial) {
            m_spMaterial->SetAlpha(m_fLinearAlpha >= 1.0f ? 1.0f
                                                          : std::sin(m_fLinearAlpha * kHalfPi));
        }
    } else {
        if (m_fLinearAlpha <= 0.0f) {
            return true;
        }
        m_fLinearAlpha -= fElapsed;
        if (m_spMaterial) {
            m_spMaterial->SetAlpha(m_fLinearAlpha <= 0.0f ? 0.0f
                                                          : std::sin(m_fLinearAlpha * kHalfPi));
        }
    }
    return false;
}

FadeObjectMgr& FadeObjectMgr::GetInstance() {
    static FadeObjectMgr s_kFadeObjectMgr;
    return s_kFadeObjectMgr;
}

FadeObject* FadeObjectMgr::Find(const NiAVObject* pkObject) const {
    for (const auto& spEntry : m_kObjects) {
        if (spEntry->GetObject() == pkObject) {
            return spEntry.get();
        }
    }
    return nullptr;
}

void FadeObjectMgr::Add(NiAVObject* pkObject, bool bFadeIn) {
    if (!pkObject || Find(pkObject)) {
        return;
    }
    auto spEntry = std::make_unique<FadeObject>(pkObject, bFadeIn);
    spEntry->Begin();
    m_kObjects.push_back(std::move(spEntry));
}

void FadeObjectMgr::Update(float fElapsed) {
    for (auto it = m_kObjects.begin(); it != m_kObjects.end(); ++it) {
        if ((*it)->Step(fElapsed)) {
            // Erasing invalidates the iterator, so the loop must not go on after it.
            m_kObjects.erase(it);
            return;
        }
    }
}
