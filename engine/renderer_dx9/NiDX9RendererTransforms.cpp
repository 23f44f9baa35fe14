// World matrices, skinned transforms, bone matrices and the hardware-skinning choice.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/renderer_dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer_dx9/NiD3DShaderInterface.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"

#include <cstring>

namespace {
// (s R)^T v: a world vector in the model's frame, scaled.
NiPoint3 ToModel(const NiMatrix3& rotation, float scale, const NiPoint3& v) {
    // The columns of the rotation are dotted with the vector, which applies the transpose and so
    // undoes the rotation.
    return NiPoint3(rotation.GetEntry(0, 0) * v.x + rotation.GetEntry(1, 0) * v.y +
                        rotation.GetEntry(2, 0) * v.z,
                    rotation.GetEntry(0, 1) * v.x + rotation.GetEntry(1, 1) * v.y +
                        rotation.GetEntry(2, 1) * v.z,
                    rotation.GetEntry(0, 2) * v.x + rotation.GetEntry(1, 2) * v.y +
                        rotation.GetEntry(2, 2) * v.z) *
           scale;
}

bool OutsideUnitScale(float scale) {
    // A tolerance of one percent absorbs rounding: 1.005 still counts as unit scale, 1.05 does
    // not.
    return scale < 0.99f || scale > 1.01f;
}

// The root matrix is a full 4x4 even when the bones take 12 floats each.
constexpr std::uint32_t kRootMatrixFloats = 16;
} // namespace

// Direct3D multiplies row vectors, so the rotation is transposed and the translation goes in the
// fourth row. The fourth column is not written: a caller with a fresh matrix must zero it and set
// _44 to 1.
void NiDX9Renderer::MakeD3DMatrix(D3DMATRIX& matrix, const NiMatrix3& rotation,
                                  const NiPoint3& translation, float scale) {
    for (unsigned int i = 0; i < 3; ++i) {
        for (unsigned int j = 0; j < 3; ++j) {
            matrix.m[i][j] = rotation.GetEntry(j, i) * scale;
        }
    }
    matrix._41 = translation.x;
    matrix._42 = translation.y;
    matrix._43 = translation.z;
}

void NiDX9Renderer::MakeD3DMatrix(D3DMATRIX& matrix, const NiTransform& transform) {
    MakeD3DMatrix(matrix, transform.m_kRotate, transform.m_kTranslate, transform.m_fScale);
}

// Stores the world matrix and hands it to the device just when asked, so a caller can update the
// renderer's copy alone. The camera's right and up vectors are turned into the model's frame at
// the same time and stay valid until the next model or camera change.
void NiDX9Renderer::SetModelTransform(const NiTransform& transform, bool send) {
    MakeD3DMatrix(m_kD3DWorld, transform);
    if (send) {
        m_pkD3DDevice9->SetTransform(D3DTS_WORLD, &m_kD3DWorld);
    }
    if (m_pkRenderState) {
        m_pkRenderState->SetNormalizeFromTransform(transform);
    }
    m_kModelCamRight = ToModel(transform.m_kRotate, transform.m_fScale, m_kCamRight);
    m_kModelCamUp = ToModel(transform.m_kRotate, transform.m_fScale, m_kCamUp);
}

// Sends the bones of one partition as world matrices 0 and up. It calculates nothing itself, so
// CalculateBoneMatrices must have filled the block first; the world matrix and the normalising
// state are set even when no bones are sent.
void NiDX9Renderer::SetSkinnedModelTransforms(NiSkinInstance* skin,
                                              NiSkinPartition::Partition* partition,
                                              const NiTransform& world) {
    if (m_pkRenderState) {
        m_pkRenderState->SetNormalizeFromTransform(world);
    }
    MakeD3DMatrix(m_kD3DWorld, world);
    if (!skin || !partition || partition->m_usBones > 4) {
        return;
    }
    const NiSkinInstance::RendererSkinData& state = skin->GetRendererSkinData();
    const auto* matrices = static_cast<const float*>(state.m_pvBoneMatrices);
    const std::uint32_t floatsPerBone = state.m_uiMatrixLayout == 3 ? 12 : 16;
    // Bones of 12 floats are not whole 4x4 matrices and cannot be copied as such below.
    if (!matrices || floatsPerBone != 16) {
        return;
    }
    for (std::uint32_t i = 0; i < partition->m_usBones; ++i) {
        // The partition's list maps its own slots to bones of the skin: with a list of 7, 2, slot
        // 0 takes the 16 floats from 112 and slot 1 those from 32. Without a list the slot number
        // is the bone number.
        const std::uint32_t bone = partition->m_pusBones ? partition->m_pusBones[i] : i;
        if (bone >= state.m_uiBoneMatrixCount) {
            continue;
        }
        D3DMATRIX matrix;
        std::memcpy(matrix.m, matrices + bone * 16, sizeof(matrix.m));
        m_pkD3DDevice9->SetTransform(D3DTS_WORLDMATRIX(i), &matrix);
    }
}

// Fills the skin's matrix block with one matrix per bone. By default each takes a vertex from the
// skin's space through its bone into the world placement given; with worldSpace the bones stop at
// their own world transforms and the remaining step is stored as a separate root matrix.
void NiDX9Renderer::CalculateBoneMatrices(NiSkinInstance* skin, const NiTransform& world,
                                          bool shaderConstants, std::uint32_t registersPerBone,
                                          bool worldSpace) {
    if (!skin || !skin->GetSkinData() || !m_spVBManager) {
        return;
    }
    NiSkinInstance::RendererSkinData& state = skin->GetRendererSkinData();
    const auto frame = static_cast<std::int32_t>(m_spVBManager->GetFrameCount());
    // The work is done once per frame and skin: the first call decides the layout and the world
    // transform, and later calls in that frame change nothing.
    if (state.m_iFrameID == frame) {
        return;
    }
    state.m_iFrameID = frame;
    NiSkinData* skinData = skin->GetSkinData();
    const std::uint32_t bones = skinData->GetBoneCount();
    // Any count other than 3 is treated as 4.
    const std::uint32_t r = registersPerBone == 3 ? 3 : 4;
    const bool fixedFunction = r == 4 && !shaderConstants;
    const std::uint32_t floatsPerBone = r == 4 ? 16 : 12;
    // The root matrix lives after the bone matrices in the same block.
    if (!state.m_pvBoneMatrices || state.m_uiBoneMatrixCount < bones ||
        state.m_uiMatrixLayout != r || state.m_uiExtra != (fixedFunction ? 1u : 0u)) {
        // The old block goes when it is too small or its layout differs. The new one starts at
        // zero, and 20 bones of 12 floats need 240 + 16 = 256 floats, with the root matrix at 240.
        delete[] static_cast<float*>(state.m_pvBoneMatrices);
        auto* block = new float[bones * floatsPerBone + kRootMatrixFloats]();
        state.m_pvBoneMatrices = block;
        state.m_uiBoneMatrixCount = bones;
        state.m_uiMatrixLayout = r;
        state.m_uiExtra = fixedFunction ? 1u : 0u;
    }
    auto* block = static_cast<float*>(state.m_pvBoneMatrices);

    NiTransform rootWorldInverse;
    const NiAVObject* rootParent = skin->GetRootParent();
    if (rootParent) {
        rootParent->GetWorldTransform().Invert(rootWorldInverse);
    }
    // Read from right to left, this takes a world position into the root parent's frame and on
    // into the skin's. Multiplying by world then places it where the geometry is drawn.
    const NiTransform skinToRoot = skinData->GetRootParentToSkin() * rootWorldInverse;
    const NiTransform root = world * skinToRoot;
    bool normalize = OutsideUnitScale(skinToRoot.m_fScale);

    if (worldSpace) {
        float* rootMatrix = block + bones * floatsPerBone;
        D3DMATRIX matrix{};
        MakeD3DMatrix(matrix, root);
        // MakeD3DMatrix leaves the fourth column alone, so the zeroed matrix still needs this 1 to
        // be a valid transform.
        matrix._44 = 1.0f;
        std::memcpy(rootMatrix, matrix.m, sizeof(matrix.m));
    }
    const std::vector<NiAVObject*>& boneObjects = skin->GetBones();
    for (std::uint32_t i = 0; i < bones; ++i) {
        const NiAVObject* boneObject = i < boneObjects.size() ? boneObjects[i] : nullptr;
        if (!boneObject) {
            // A missing bone keeps what its slot already held, which is all zeros in a new block.
            continue;
        }
        const NiTransform& boneWorld = boneObject->GetWorldTransform();
        // One bone outside the unit range is enough to ask for normalising, since scaled matrices
        // change the length of normals.
        normalize = normalize || OutsideUnitScale(boneWorld.m_fScale);
        NiTransform t = boneWorld * skinData->GetBone(i).m_kSkinToBone;
        if (!worldSpace) {
            t = root * t;
        }
        float* out = block + i * floatsPerBone;
        if (fixedFunction) {
            D3DMATRIX matrix{};
            MakeD3DMatrix(matrix, t);
            matrix._44 = 1.0f;
            std::memcpy(out, matrix.m, sizeof(matrix.m));
        } else {
            // The shader layout is the transpose of the fixed-function one: each register holds a
            // row with its translation last, at floats 3, 7 and 11, so a shader can use one dot
            // product per coordinate.
            const float translation[3] = {t.m_kTranslate.x, t.m_kTranslate.y, t.m_kTranslate.z};
            for (unsigned int row = 0; row < 3; ++row) {
                for (unsigned int col = 0; col < 3; ++col) {
                    out[row * 4 + col] = t.m_kRotate.GetEntry(row, col) * t.m_fScale;
                }
                out[row * 4 + 3] = translation[row];
            }
            if (r == 4) {
                // The fourth register completes the 4x4 matrix with 0, 0, 0, 1.
                out[12] = out[13] = out[14] = 0.0f;
                out[15] = 1.0f;
            }
        }
    }
    if (m_pkRenderState) {
        m_pkRenderState->SetNormalizeOverride(normalize);
    }
}

// Frees the matrix block and resets the record, so the freed pointer is not kept and the next
// calculation has to allocate again.
void NiDX9Renderer::PurgeSkinInstanceRendererData(NiSkinInstance* skin) {
    if (!skin) {
        return;
    }
    NiSkinInstance::RendererSkinData& state = skin->GetRendererSkinData();
    delete[] static_cast<float*>(state.m_pvBoneMatrices);
    state = NiSkinInstance::RendererSkinData{};
    // Set after the reset, which would otherwise overwrite it.
    state.m_uiMatrixLayout = 4;
}

// Decides whether the geometry is drawn from its skin partitions by the device. The tests run from
// what is already packed to what the device can do, and then to what the shader offers.
bool NiDX9Renderer::UseHardwareSkinning(NiGeometry* geometry, NiD3DShaderInterface* shader) {
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    auto* skin = geometry ? static_cast<NiSkinInstance*>(geometry->GetSkinInstance()) : nullptr;
    // Geometry whose model data already has renderer data, or that has no partitions, does not
    // qualify.
    if (!data || data->GetRendererData() || !skin || !skin->GetSkinPartition() ||
        skin->GetSkinPartition()->GetPartitionCount() == 0) {
        return false;
    }
    // Partitions that are already packed settle the question, whatever the shader.
    if (skin->GetSkinPartition()->GetPartition(0).m_pvRendererData) {
        return true;
    }
    if (m_uiRendFlags & CAPS_HARDWARESKINNING) {
        return true;
    }
    if (!shader) {
        shader = NiDynamicCast<NiD3DShaderInterface>(geometry->GetShader());
    }
    if (!shader) {
        return false;
    }
    // Direct3D 9 vertex shader versions start from 0xFFFE0000, with 1.1 as 0xFFFE0101, so this
    // asks for a version above 0.0. The shader must also have a vertex shader in every pass.
    if (m_uiMaxVertexShaderVersion > 0xFFFE0000u && shader->VertexShaderPresentAllPasses()) {
        return true;
    }
    NiD3DShaderDeclaration* declaration = shader->GetShaderDecl();
    // The last chance is a device made for mixed processing together with a declaration that asks
    // for software vertex processing.
    return (m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) && declaration &&
           declaration->GetSoftwareVertexProcessing();
}
