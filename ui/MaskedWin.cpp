/*
 * Turns an existing geometry into a window and lets callers change what it shows. CreateMasked
 * measures the geometry, attaches it, gives it one of the two shared mask shaders and then creates
 * the base window with the measured size. The setters never touch the shader: they store textures
 * in the geometry's texturing property and the matrix in its extra data, where
 * MaskShader::UpdatePipeline picks them up. Without a geometry the setters do nothing.
 */
#include "ui/MaskedWin.h"

#include "engine/core/NiExtraData.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiTexturingProperty.h"
#include "ui/MaskShader.h"
#include "ui/RkWinFactory.h"

#include <cmath>
#include <cstring>
#include <vector>

MaskedWin::~MaskedWin() {
    m_spGeometry = nullptr;
}

MaskedWin* MaskedWin::New(std::int32_t x, std::int32_t y, NiGeometry* pkGeometry,
                          NiNode* pkParent) {
    return NewRegisteredWindow<MaskedWin>(
        [&](MaskedWin& kWin) { return kWin.CreateMasked(x, y, pkGeometry, true, pkParent); });
}

MaskedWin* MaskedWin::NewOnNode(std::int32_t x, std::int32_t y, NiGeometry* pkGeometry,
                                NiNode* pkParent) {
    return NewRegisteredWindow<MaskedWin>(
        [&](MaskedWin& kWin) { return kWin.CreateMasked(x, y, pkGeometry, false, pkParent); });
}

bool MaskedWin::CreateMasked(std::int32_t x, std::int32_t y, NiGeometry* pkGeometry,
                             bool bAlphaBlend, NiNode* pkParent) {
    if (!pkGeometry) {
        return false;
    }
    std::uint32_t uiW = 0;
    std::uint32_t uiH = 0;
    const NiGeometryData* pkData = pkGeometry->GetModelData();
    const NiPoint3* pkVertices = pkData ? pkData->GetVertices() : nullptr;
    // The extent is taken from the x and y of the model vertices, without the geometry's own
    // transform. Vertex 0 seeds the bounds, so the loop starts at 1 and a single vertex gives 0 x
    // 0.
    if (pkVertices && pkData->GetVertexCount() > 0) {
        float fMinX = pkVertices[0].x, fMaxX = fMinX;
        float fMinY = pkVertices[0].y, fMaxY = fMinY;
        for (std::uint16_t i = 1; i < pkData->GetVertexCount(); ++i) {
            fMinX = std::min(fMinX, pkVertices[i].x);
            fMaxX = std::max(fMaxX, pkVertices[i].x);
            fMinY = std::min(fMinY, pkVertices[i].y);
            fMaxY = std::max(fMaxY, pkVertices[i].y);
        }
        auto round = [](float f) { return static_cast<std::int64_t>(std::trunc(f + 0.5f)); };
        // Each bound is rounded before the subtraction: 10.4 to 110.6 becomes 10 to 111, a width
        // of 101, although the plain difference is 100.2.
        uiW = static_cast<std::uint32_t>(std::max<std::int64_t>(0, round(fMaxX) - round(fMinX)));
        uiH = static_cast<std::uint32_t>(std::max<std::int64_t>(0, round(fMaxY) - round(fMinY)));
    }
    // This counted reference keeps the geometry alive for the setters.
    m_spGeometry = pkGeometry;
    AttachChild(pkGeometry);
    pkGeometry->UpdateProperties();
    pkGeometry->SetAppCulled(false);
    // Windows of the same blend mode share one shader object, so anything that differs between
    // windows has to be stored on the geometry.
    NiShader* pkShader = bAlphaBlend ? static_cast<NiShader*>(MaskShader::GetInstance())
                                     : MaskShader_NoAlphaBlend::GetInstance();
    if (!NiShaderFactory::ApplyShader(pkGeometry, pkShader)) {
        // Without a shader factory the geometry takes the shared shader itself.
        pkGeometry->SetShader(pkShader);
    }
    return Create(x, y, uiW, uiH, pkParent, nullptr, 0);
}

void MaskedWin::SetTexture(NiTexture* pkTexture) {
    if (!m_spGeometry) {
        return;
    }
    auto* pkTexturing = NiDynamicCast<NiTexturingProperty>(
        m_spGeometry->GetProperty(NiProperty::TEXTURING));
    // The property is created before the textures are compared, so the geometry has one after this
    // call even if the texture is unchanged.
    if (!pkTexturing) {
        pkTexturing = new NiTexturingProperty;
        m_spGeometry->AddProperty(pkTexturing);
    }
    // m_pkTexture remembers what this method last set, not the base map the geometry arrived with;
    // it is null until then.
    if (pkTexture == m_pkTexture) {
        return;
    }
    pkTexturing->SetBaseTexture(pkTexture);
    m_pkTexture = pkTexture;
    m_spGeometry->UpdateProperties();
}

void MaskedWin::SetMaskTexture(NiTexture* pkTexture) {
    auto* pkTexturing = m_spGeometry ? NiDynamicCast<NiTexturingProperty>(
                                           m_spGeometry->GetProperty(NiProperty::TEXTURING))
                                     : nullptr;
    NiTexturingProperty::Map* pkDark = pkTexturing ? pkTexturing->GetDarkMap() : nullptr;
    if (pkDark) {
        // Changes the existing map in place; unlike SetTexture, this method adds no property.
        pkDark->SetTexture(pkTexture);
    }
}

void MaskedWin::SetTexMatrix(float tx, float ty, float sx, float sy) {
    if (!m_spGeometry) {
        return;
    }
    // The order must match what UpdatePipeline reads: offsets at 0 and 1, scales at 2 and 3. To
    // zoom in twice around the centre, pass scales of 0.5 and offsets of (1 - 0.5) / 2 = 0.25,
    // which samples 0.25 to 0.75.
    const float afMatrix[4] = {tx, ty, sx, sy};
    std::vector<unsigned char> kBytes(sizeof(afMatrix));
    std::memcpy(kBytes.data(), afMatrix, sizeof(afMatrix));
    auto* pkExtra = NiDynamicCast<NiBinaryExtraData>(m_spGeometry->GetExtraData("*texmat"));
    // An entry that is already there gets new bytes, so repeated panning does not add another one
    // each time.
    if (pkExtra) {
        pkExtra->SetValue(std::move(kBytes));
    } else {
        m_spGeometry->AddExtraData("*texmat", new NiBinaryExtraData(std::move(kBytes)));
    }
}
