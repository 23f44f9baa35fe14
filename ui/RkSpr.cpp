/*
 * Builds one drawable screen element per frame of sprite data and lets their common texture be
 * exchanged later. The constructor attaches an alpha and a texturing property to each element.
 * SetTexture finds the texturing property again, changes it and then updates the sprite data, so
 * GetTexture answers from the data and not from the frames.
 */
#include "ui/RkSpr.h"

#include "engine/core/NiTexturingProperty.h"

RkSpr::RkSpr(RkSprData* pkData) {
    const std::uint32_t uiCount = pkData ? pkData->GetFrameCount() : 0;
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        NiScreenElementsPtr spFrame = new NiScreenElements(pkData->GetFrameData(i));
        // The alpha list is matched to the frames by index but may be shorter; a frame without an
        // entry gets ordinary blending.
        NiAlphaProperty* pkAlpha =
            i < pkData->GetAlphaPropertyCount() ? pkData->GetAlphaProperty(i) : nullptr;
        spFrame->AddProperty(pkAlpha ? pkAlpha : NewBlendingAlphaProperty());
        auto* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseTexture(pkData->GetTexture());
        pkTexturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
        pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        spFrame->AddProperty(pkTexturing);
        spFrame->UpdateProperties();
        spFrame->Update(0.0f, false);
        m_kFrames.Add(spFrame);
    }
    m_spSprData = pkData;
}

void RkSpr::SetTexture(NiTexture* pkTexture) {
    for (std::uint32_t i = 0; i < m_kFrames.GetSize(); ++i) {
        NiScreenElements* pkFrame = m_kFrames.GetAt(i);
        if (!pkFrame) {
            continue;
        }
        auto* pkTexturing =
            NiDynamicCast<NiTexturingProperty>(pkFrame->GetProperty(NiProperty::TEXTURING));
        if (pkTexturing) {
            pkTexturing->SetBaseTexture(pkTexture);
            pkFrame->UpdateProperties();
        }
    }
    if (m_spSprData) {
        m_spSprData->SetTexture(NiDynamicCast<NiSourceTexture>(pkTexture));
    }
}

NiSourceTexture* RkSpr::GetTexture() const {
    return m_spSprData ? m_spSprData->GetTexture() : nullptr;
}
