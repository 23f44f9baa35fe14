/*
 * Keeps the state of one texture unit and puts it on the device. The setters only record values in
 * the stage and its state group; ConfigureStage later sends them through the render-state manager
 * and has ApplyTextureTransform set the matrix on the device itself. SetD3DRenderer must have been
 * given a renderer before that, as all stages share its pointers. ApplyProjection prepares a
 * stage's own matrix ahead of a draw, while ComputeTextureTransform works one out during it.
 * Stages are recycled: the last release clears a stage and returns it to the pool, or deletes it
 * when it did not come from there.
 */
#include "engine/renderer_dx9/NiD3DTextureStage.h"

#include "engine/renderer_dx9/NiD3DPass.h"
#include "engine/renderer_dx9/NiD3DPool.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9TextureManager.h"
#include "platform/D3D9RefCounted.h"

namespace {
NiDX9Renderer* g_pkStageRenderer = nullptr;
IDirect3DDevice9* g_pkStageDevice = nullptr;
NiD3DRenderState* g_pkStageRenderState = nullptr;

// (address U, address V) per clamp mode.
std::uint32_t g_aauiClamp[4][2] = {
    {D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP},
    {D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP},
    {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP},
    {D3DTADDRESS_WRAP, D3DTADDRESS_WRAP},
};
// (minification, magnification, mip) per filter mode.
std::uint32_t g_aauiFilter[6][3] = {
    {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE},
    {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_NONE},
    {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR},
    {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT},
    {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_LINEAR},
    {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT},
};
// Until InitializeTables runs, perspective projections use two coordinates and no divide.
std::uint32_t g_uiPerspectiveFlags = D3DTTFF_COUNT2;
// Shared by all stages, so a result lasts only until the next computed transform.
D3DMATRIX g_kScratch{};

// Rows 1-3 of the result: the camera's rotation rows times the source's rotation.
void MultiplyRotation(const D3DMATRIX& v, const D3DMATRIX& m, D3DMATRIX& result) {
    // The fourth column is not written, so callers clear the result first.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            result.m[i][j] = v.m[i][0] * m.m[0][j] + v.m[i][1] * m.m[1][j] + v.m[i][2] * m.m[2][j];
        }
    }
}
} // namespace

// The group stays with the stage through every reuse; ClearForReuse only empties it, and the
// destructor gives it back.
NiD3DTextureStage::NiD3DTextureStage() : m_pkGroup(NiD3DTextureStageGroup::CreateFromPool()) {}

NiD3DTextureStage::~NiD3DTextureStage() {
    NiD3DTextureStageGroup::ReturnToPool(m_pkGroup);
}

void NiD3DTextureStage::DecRefCount() {
    // A new stage starts at zero references, so releasing one that was never referenced gives -1
    // and recycles it too. The count is then set to 0 for the next user.
    if (--m_iRefCount <= 0) {
        m_iRefCount = 0;
        ReturnToPool(this);
    }
}

void NiD3DTextureStage::CreatePool() {
    NiD3DPool<NiD3DTextureStage>::Get();
}

void NiD3DTextureStage::DestroyPool() {
    NiD3DPool<NiD3DTextureStage>::Destroy();
}

NiTObjectPool<NiD3DTextureStage>* NiD3DTextureStage::GetPool() {
    return NiD3DPool<NiD3DTextureStage>::Get();
}

NiD3DTextureStage* NiD3DTextureStage::CreateFromPool() {
    return GetPool()->Take();
}

void NiD3DTextureStage::ClearForReuse() {
    // Dropping the texture here keeps an idle pooled stage from holding it alive.
    m_spTexture = nullptr;
    if (m_pkGroup) {
        m_pkGroup->RemoveAll();
    }
    // The global matrix itself can keep its old numbers, since GetGlobalTransform returns null
    // while this flag is false.
    m_bHasGlobalMatrix = false;
    m_uiStage = 0;
    m_uiObjTextureFlags = 0;
    m_uiTextureTransformFlags = 0;
    m_bUseTextureTransform = false;
    m_usDynEffectFlags = 0;
    m_kTextureMatrix = D3DMATRIX{};
}

void NiD3DTextureStage::ReturnToPool(NiD3DTextureStage* stage) {
    if (!stage) {
        return;
    }
    stage->ClearForReuse();
    // ClearForReuse leaves the pool flag alone, so it can still decide here between deleting and
    // pooling.
    if (!stage->m_bFromPool) {
        delete stage;
        return;
    }
    NiD3DPool<NiD3DTextureStage>::Return(stage);
}

void NiD3DTextureStage::SetTextureTransformFlags(std::uint32_t flags, const char* globalName) {
    m_uiTextureTransformFlags = flags;
    // Zero flags do not turn an enabled transform off; the stage then uses its own matrix, because
    // zero is also TT_SOURCE_STAGE. SetUseTextureTransform(false) turns it off.
    if (flags != 0) {
        m_bUseTextureTransform = true;
    }
    // Global constants are looked up by the shaders that own them; a stage whose source
    // is not global lets go of any matrix it held.
    (void)globalName;
    // With 0x10000001 the masked value is 0x10000000 and the matrix is kept; with 0x20000001 it is
    // dropped.
    if ((flags & TT_SOURCE_MASK) != TT_SOURCE_GLOBAL) {
        m_bHasGlobalMatrix = false;
    }
}

// The matrix is copied, so the caller's may go away afterwards. After null, a stage with the
// global source leaves the device's matrix as it was.
void NiD3DTextureStage::SetGlobalTransform(const D3DMATRIX* matrix) {
    m_bHasGlobalMatrix = matrix != nullptr;
    if (matrix) {
        m_kGlobalMatrix = *matrix;
    }
}

void NiD3DTextureStage::SetClampMode(std::uint32_t mode) {
    if (mode >= 4 || !m_pkGroup) {
        return;
    }
    // Mode 1, for example, clamps U and wraps V.
    m_pkGroup->SetSamplerState(NiD3DTextureStageGroup::SAMP_ADDRESSU, g_aauiClamp[mode][0], false);
    m_pkGroup->SetSamplerState(NiD3DTextureStageGroup::SAMP_ADDRESSV, g_aauiClamp[mode][1], false);
}

void NiD3DTextureStage::SetFilterMode(std::uint32_t mode) {
    if (mode >= 6 || !m_pkGroup) {
        return;
    }
    // The table's columns run minification, magnification, mip, hence index 1 here and 0 for the
    // next call. Mode 4 gives point, point and linear between mip levels.
    m_pkGroup->SetSamplerState(NiD3DTextureStageGroup::SAMP_MAGFILTER, g_aauiFilter[mode][1],
                               false);
    m_pkGroup->SetSamplerState(NiD3DTextureStageGroup::SAMP_MINFILTER, g_aauiFilter[mode][0],
                               false);
    m_pkGroup->SetSamplerState(NiD3DTextureStageGroup::SAMP_MIPFILTER, g_aauiFilter[mode][2],
                               false);
}

void NiD3DTextureStage::InitializeTables(bool projectedTextures) {
    // With projection, the third coordinate divides the first two; otherwise just two coordinates
    // are passed on.
    g_uiPerspectiveFlags =
        projectedTextures ? (D3DTTFF_COUNT3 | D3DTTFF_PROJECTED) : D3DTTFF_COUNT2;
}

std::uint32_t NiD3DTextureStage::GetClampValue(std::uint32_t mode, bool v) {
    // Zero is not a valid address mode, so it marks a mode outside the table.
    return mode < 4 ? g_aauiClamp[mode][v ? 1 : 0] : 0;
}

std::uint32_t NiD3DTextureStage::GetFilterValue(std::uint32_t mode, std::uint32_t which) {
    // Zero is also D3DTEXF_NONE, so a caller cannot tell a bad index from a filter that is off.
    return (mode < 6 && which < 3) ? g_aauiFilter[mode][which] : 0;
}

std::uint32_t NiD3DTextureStage::GetPerspectiveProjectionFlags() {
    return g_uiPerspectiveFlags;
}

void NiD3DTextureStage::SetD3DRenderer(NiDX9Renderer* renderer) {
    // A null renderer gives a null device, which lets go of the reference held on the old one.
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    platform::d3d9::Hold(g_pkStageDevice, device);
    g_pkStageRenderer = renderer;
    g_pkStageRenderState = renderer ? renderer->GetRenderState() : nullptr;
}

NiDX9Renderer* NiD3DTextureStage::GetD3DRenderer() {
    return g_pkStageRenderer;
}

bool NiD3DTextureStage::ConfigureStage() {
    if (!g_pkStageRenderState || !g_pkStageRenderer || !m_pkGroup) {
        return false;
    }
    const std::uint32_t stage = m_uiStage;
    // Stages past the limit get only sampler states and a texture; blend states, coordinate index
    // and transform are left out for them.
    const bool blendStage = stage < NiD3DPass::GetMaxTextureStages();
    std::uint32_t value = 0;
    bool save = false;
    if (blendStage) {
        for (std::uint32_t state = 0; state < NiD3DTextureStageGroup::STAGE_STATE_COUNT; ++state) {
            if (m_pkGroup->GetStageState(state, value, save)) {
                g_pkStageRenderState->SetTextureStageState(stage, state, value, false);
            }
        }
    }
    for (std::uint32_t state = 0; state < NiD3DTextureStageGroup::SAMPLER_STATE_COUNT; ++state) {
        if (m_pkGroup->GetSamplerState(state, value)) {
            g_pkStageRenderState->SetSamplerState(stage, state, value, false);
        }
    }
    if (blendStage) {
        // The coordinate index is sent even when the group has none, or the one from an earlier
        // pass would stay in force. By default stage 2 reads coordinate set 2.
        if (!m_pkGroup->GetStageState(D3DTSS_TEXCOORDINDEX, value, save)) {
            value = stage;
        }
        g_pkStageRenderState->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, value, false);
    }

    bool changed = false;
    bool mipmapped = false;
    bool nonPowerOfTwo = false;
    IDirect3DBaseTexture9* texture =
        m_spTexture ? g_pkStageRenderer->GetTextureManager()->GetDeviceTextureFor(
                          m_spTexture, changed, mipmapped, nonPowerOfTwo)
                    : nullptr;
    // Null is sent as well, so that a texture from an earlier draw does not stay bound. A stage
    // without a texture still counts as success.
    g_pkStageRenderState->SetTexture(stage, texture);
    if (!texture) {
        return true;
    }
    // This must follow the group's sampler states to override them. The group keeps its own filter
    // for the next texture.
    if (!mipmapped) {
        g_pkStageRenderState->SetSamplerState(stage, NiD3DTextureStageGroup::SAMP_MIPFILTER,
                                              D3DTEXF_NONE, false);
    }
    const std::uint32_t flags = g_pkStageRenderer->GetFlags();
    // Conditional support allows such textures only with clamped addressing and no coordinate
    // wrapping, so both are forced here over the stage's own settings.
    if (nonPowerOfTwo && (flags & NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT) &&
        !(flags & NiRenderer::CAPS_NONPOW2_TEXT)) {
        g_pkStageRenderState->SetSamplerState(stage, NiD3DTextureStageGroup::SAMP_ADDRESSU,
                                              D3DTADDRESS_CLAMP, false);
        g_pkStageRenderState->SetSamplerState(stage, NiD3DTextureStageGroup::SAMP_ADDRESSV,
                                              D3DTADDRESS_CLAMP, false);
        // Two base values are needed because the states for sets 0-7 and 8-15 are not adjacent in
        // the enumeration.
        for (std::uint32_t wrap = 0; wrap < 8; ++wrap) {
            g_pkStageRenderState->SetRenderState(D3DRS_WRAP0 + wrap, 0, false);
            g_pkStageRenderState->SetRenderState(D3DRS_WRAP8 + wrap, 0, false);
        }
    }
    if (blendStage) {
        ApplyTextureTransform();
    }
    return true;
}

void NiD3DTextureStage::ApplyTextureTransform() {
    if (!m_bUseTextureTransform) {
        // This replaces any transform flags that ConfigureStage has just sent from the group. When
        // the transform is on, the group's flags stand and only the matrix is set below.
        g_pkStageRenderState->SetTextureStageState(m_uiStage, D3DTSS_TEXTURETRANSFORMFLAGS, 0,
                                                   false);
        return;
    }
    const auto slot = static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + m_uiStage);
    // Flags of 0x20000003 split into the constant source and kind 3, the world sphere map.
    const std::uint32_t source = m_uiTextureTransformFlags & TT_SOURCE_MASK;
    const std::uint32_t kind = m_uiTextureTransformFlags & TT_KIND_MASK;
    IDirect3DDevice9* device = g_pkStageRenderer->GetD3DDevice();
    // For this source the kind bits are ignored and the matrix is sent as stored.
    if (source == TT_SOURCE_STAGE) {
        device->SetTransform(slot, &m_kTextureMatrix);
        return;
    }
    const D3DMATRIX* matrix = nullptr;
    if (source == TT_SOURCE_GLOBAL) {
        matrix = GetGlobalTransform();
    } else if (source == TT_SOURCE_CONSTANT) {
        // The same matrix as for the stage source, but here the kind is applied to it.
        matrix = &m_kTextureMatrix;
    }
    if (!matrix) {
        return;
    }
    // Without a kind the matrix goes out unchanged. A kind that computes nothing leaves the
    // device's matrix alone.
    if (kind == TT_NONE) {
        device->SetTransform(slot, matrix);
    } else if (ComputeTextureTransform(kind, *matrix, g_pkStageRenderer->GetInvView(),
                                       g_kScratch)) {
        device->SetTransform(slot, &g_kScratch);
    }
}

bool NiD3DTextureStage::ComputeTextureTransform(std::uint32_t kind, const D3DMATRIX& m,
                                                const D3DMATRIX& v, D3DMATRIX& result) {
    // The clearing also zeroes the fourth column, and it happens before the inputs are read, so
    // the result must not be the same object as either of them.
    result = D3DMATRIX{};
    switch (kind) {
    case TT_WORLD_PARALLEL:
    case TT_WORLD_PERSPECTIVE:
        MultiplyRotation(v, m, result);
        // Positions depend on where the camera stands, so its position goes through the source
        // matrix. With the camera at (10, 0, 0) and a source that only moves by (1, 0, 0), the
        // fourth row starts with 11, 0, 0.
        for (int j = 0; j < 3; ++j) {
            result.m[3][j] =
                v.m[3][0] * m.m[0][j] + v.m[3][1] * m.m[1][j] + v.m[3][2] * m.m[2][j] + m.m[3][j];
        }
        return true;
    case TT_WORLD_SPHERE_MAP:
    case TT_SPECULAR_CUBE_MAP:
    case TT_DIFFUSE_CUBE_MAP:
        MultiplyRotation(v, m, result);
        // Directions do not depend on the camera's position, so only the source's translation is
        // used; the same example gives 1, 0, 0.
        for (int j = 0; j < 3; ++j) {
            result.m[3][j] = m.m[3][j];
        }
        return true;
    case TT_CAMERA_SPHERE_MAP:
        // This kind reads neither input matrix.
        result._22 = 0.5f;
        result._31 = 0.5f;
        result._41 = 0.5f;
        result._42 = 0.5f;
        return true;
    default:
        // The result has already been zeroed by now, so it must not be used after false.
        return false;
    }
}

bool NiD3DTextureStage::ApplyProjection(std::uint32_t mode, const NiMatrix3& p, const NiPoint3& t,
                                        NiD3DTextureStage* stage, bool save,
                                        NiDX9Renderer* renderer) {
    // The checks come before any write, so a refused call leaves the stage unchanged.
    if (mode >= PROJ_COUNT || !stage || !renderer || !stage->m_pkGroup) {
        return false;
    }
    const D3DMATRIX& v = renderer->GetInvView();
    D3DMATRIX& out = stage->m_kTextureMatrix;
    out = D3DMATRIX{};
    for (int i = 0; i < 3; ++i) {
        for (unsigned int j = 0; j < 3; ++j) {
            const NiPoint3 row = p.GetRow(j);
            // Each output column j takes row j of the projection, which multiplies by its
            // transpose. If row 0 is (0, 1, 0), column 0 of the result is column 1 of the camera
            // matrix.
            out.m[i][j] = v.m[i][0] * row.x + v.m[i][1] * row.y + v.m[i][2] * row.z;
        }
    }
    // These defaults are the sphere map's; the other modes replace what differs.
    std::uint32_t coordinates = D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR;
    std::uint32_t transformFlags = D3DTTFF_COUNT2;
    bool use = true;
    const float translation[3] = {t.x, t.y, t.z};
    if (mode == PROJ_WORLD_PARALLEL || mode == PROJ_WORLD_PERSPECTIVE) {
        coordinates = D3DTSS_TCI_CAMERASPACEPOSITION;
        for (unsigned int j = 0; j < 3; ++j) {
            const NiPoint3 row = p.GetRow(j);
            // As with the computed world kinds, the camera's position is projected before the
            // translation is added.
            out.m[3][j] =
                v.m[3][0] * row.x + v.m[3][1] * row.y + v.m[3][2] * row.z + translation[j];
        }
        if (mode == PROJ_WORLD_PERSPECTIVE) {
            transformFlags = g_uiPerspectiveFlags;
            // Flags without a coordinate count would give nothing to transform. Both values that
            // InitializeTables can set have a count, so the transform stays on with them.
            use = transformFlags != 0 && transformFlags != D3DTTFF_PROJECTED;
        }
    } else {
        for (int j = 0; j < 3; ++j) {
            out.m[3][j] = translation[j];
        }
        if (mode == PROJ_SPECULAR_CUBE_MAP) {
            // A cube map is looked up by a direction, which needs three coordinates. The specular
            // mode keeps the reflection vector, and the diffuse one switches to the normal.
            transformFlags = D3DTTFF_COUNT3;
        } else if (mode == PROJ_DIFFUSE_CUBE_MAP) {
            coordinates = D3DTSS_TCI_CAMERASPACENORMAL;
            transformFlags = D3DTTFF_COUNT3;
        }
    }
    // These go into the group only and reach the device at the next ConfigureStage.
    stage->m_pkGroup->SetStageState(D3DTSS_TEXCOORDINDEX, coordinates, save);
    stage->m_pkGroup->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, transformFlags, save);
    // The matrix source is not changed here. A cleared stage has the stage source, so its new
    // matrix is sent as stored, whereas one set to the global source would not use it.
    stage->m_bUseTextureTransform = use;
    return true;
}
