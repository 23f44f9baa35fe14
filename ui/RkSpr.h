#pragma once
// A sprite set: the scene objects of one window made from sprite data, one screen element
// per frame over the frame's shared geometry, each with its alpha and texturing property.

#include "engine/core/NiTexture.h"
#include "engine/geometry/NiScreenElements.h"
#include "ui/RkSprData.h"

class RkSpr : public NiRefObject {
public:
    // One screen element per frame of the data (the geometry is shared, not copied). Null
    // data gives a set without frames.
    explicit RkSpr(RkSprData* pkData);

    std::uint32_t GetFrameCount() const { return m_kFrames.GetSize(); }
    NiScreenElements* GetFrame(std::uint32_t uiFrame) const { return m_kFrames.GetAt(uiFrame); }
    RkSprData* GetSprData() const { return m_spSprData; }

    // Every frame draws with the texture; the data keeps it when it is a source texture,
    // otherwise the data's texture becomes null.
    void SetTexture(NiTexture* pkTexture);
    NiSourceTexture* GetTexture() const;

private:
    RkSprDataPtr m_spSprData;
    NiTArray<NiScreenElementsPtr> m_kFrames{0, 1};
};

using RkSprPtr = NiPointer<RkSpr>;
