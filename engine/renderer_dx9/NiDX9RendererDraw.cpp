// Drawing shapes, strips and skinned geometry through their shaders.

#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/geometry/NiTriStripsData.h"
#include "engine/renderer_dx9/NiD3DGeometryGroupManager.h"
#include "engine/renderer_dx9/NiD3DShaderConstantManager.h"
#include "engine/renderer_dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer_dx9/NiD3DShaderInterface.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3DXMath.h"

#include <algorithm>
#include <cmath>

// Falls back to the default shader when the geometry is null, has no shader, or has one that does
// not implement the D3D shader interface. The result can still be null if no default shader was
// set, so the draw functions test it.
NiD3DShaderInterface* NiDX9Renderer::ShaderFor(NiGeometry* geometry) const {
    NiD3DShaderInterface* shader =
        geometry ? NiDynamicCast<NiD3DShaderInterface>(geometry->GetShader()) : nullptr;
    return shader ? shader : m_spDefaultShader.Get();
}
namespace {

// The range of normalised device coordinates a sphere (view-space centre `along` the axis
// and `depth` ahead, of radius `radius`) covers along one screen axis of a perspective
// projection with `scale` and `shift` (ndc = scale * along / depth + shift); false when the
// sphere reaches the eye's plane.
bool SphereSpan(float along, float depth, float radius, float scale, float shift, float& low,
                float& high) {
    const double distance = std::sqrt(double{along} * along + double{depth} * depth);
    // Written as negated comparisons so that NaN input is refused too. The 1.001 margin keeps the
    // eye clearly outside the sphere and the argument of asin below 1.
    if (!(depth > 0.0f) || !(distance > radius * 1.001)) {
        return false;
    }
    // Works with angles from the view axis: the sphere fills the directions from centre - spread
    // to centre + spread. With along 0, depth 10 and radius 5, spread is asin(0.5), or 30 degrees,
    // and the span is about -0.577 to 0.577 at scale 1 and shift 0. Dividing radius by depth would
    // give only 0.5 and cut off the sphere's edge.
    const double centre = std::atan2(double{along}, double{depth});
    const double spread = std::asin(radius / distance);
    // Slightly under a right angle. The tangent grows without limit there and changes sign beyond
    // it, so a sphere touching that direction has no usable span.
    constexpr double kRight = 1.5707963267948966 * 0.999;
    if (centre + spread >= kRight || centre - spread <= -kRight) {
        return false;
    }
    const double a = scale * std::tan(centre - spread) + shift;
    const double b = scale * std::tan(centre + spread) + shift;
    // A negative scale would swap the two ends, so they are sorted.
    low = static_cast<float>(std::min(a, b));
    high = static_cast<float>(std::max(a, b));
    return true;
}

// True when `t` moves no point by more than a rounding error's worth.
bool NearIdentity(const NiTransform& t) {
    // Applied to scale, translation and each rotation entry separately. The translation is
    // compared as an absolute distance, whatever the size of the model.
    constexpr float kTolerance = 1.0e-4f;
    if (std::fabs(t.m_fScale - 1.0f) > kTolerance) {
        return false;
    }
    const float move[3] = {t.m_kTranslate.x, t.m_kTranslate.y, t.m_kTranslate.z};
    for (unsigned int row = 0; row < 3; ++row) {
        if (std::fabs(move[row]) > kTolerance) {
            return false;
        }
        for (unsigned int col = 0; col < 3; ++col) {
            const float expected = row == col ? 1.0f : 0.0f;
            if (std::fabs(t.m_kRotate.GetEntry(row, col) - expected) > kTolerance) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Gives the device layer a bound for the coming draw, in one of three forms: a ready box, the
// sphere's outline on the screen, or a box around the sphere. With neither a box nor a usable
// sphere it sets nothing. The view and projection matrices must already be those of the draw.
void NiDX9Renderer::TellDrawReach(const DrawReach& reach) const {
    if (reach.m_bBox) {
        // The matrices multiply row vectors, so view comes first and projection second.
        D3DMATRIX toClip;
        D3DXMatrixMultiply(&toClip, &m_kD3DView, &m_kD3DProj);
        platform::SetGlNextDrawBound(m_pkD3DDevice9, reach.m_afLow, reach.m_afHigh, toClip);
        return;
    }
    if (!reach.m_pkBound) {
        return;
    }
    const NiBound& bound = *reach.m_pkBound;
    // A skin's bound comes from its bones' bounds as they were at the last update, which
    // the animated bones leave only a little: a quarter more room covers that.
    const float radius = bound.GetRadius() * (reach.m_bSkinned ? 1.25f : 1.01f);
    // Refuses a zero, negative or NaN radius, which could not enclose anything.
    if (!(radius > 0.0f)) {
        return;
    }
    const NiPoint3& centre = bound.GetCenter();
    const D3DMATRIX& v = m_kD3DView;
    const D3DMATRIX& p = m_kD3DProj;
    // Under a plain perspective projection the sphere's own outline on the screen is the
    // bound (the box around the sphere reaches further, its near face closer to the eye).
    const bool perspective = p._12 == 0.0f && p._13 == 0.0f && p._14 == 0.0f &&
                             p._21 == 0.0f && p._23 == 0.0f && p._24 == 0.0f &&
                             p._34 == 1.0f && p._41 == 0.0f && p._42 == 0.0f &&
                             p._44 == 0.0f && p._11 > 0.0f && p._22 > 0.0f;
    if (perspective) {
        // Moves the centre into view space, where z is the depth ahead of the eye. The projection
        // then gives x * _11 / z + _31, so _11 serves as the scale and _31 as the shift; y uses
        // _22 and _32 in the same way.
        const float x = centre.x * v._11 + centre.y * v._21 + centre.z * v._31 + v._41;
        const float y = centre.x * v._12 + centre.y * v._22 + centre.z * v._32 + v._42;
        const float z = centre.x * v._13 + centre.y * v._23 + centre.z * v._33 + v._43;
        float low[3] = {0.0f, 0.0f, 0.0f};
        float high[3] = {0.0f, 0.0f, 0.0f};
        // Both axes must succeed. A sphere that reaches the eye's plane fails here and falls
        // through to the box, which is passed with the full matrix instead.
        if (SphereSpan(x, z, radius, p._11, p._31, low[0], high[0]) &&
            SphereSpan(y, z, radius, p._22, p._32, low[1], high[1])) {
            // The spans are already in normalised device coordinates, so no further transform may
            // be applied. Only x and y carry a range; the depth entries stay 0.
            D3DMATRIX identity;
            D3DXMatrixIdentity(&identity);
            platform::SetGlNextDrawBound(m_pkD3DDevice9, low, high, identity);
            return;
        }
    }
    // The box is in world space, so its matrix is the whole path from world to clip space.
    const float low[3] = {centre.x - radius, centre.y - radius, centre.z - radius};
    const float high[3] = {centre.x + radius, centre.y + radius, centre.z + radius};
    D3DMATRIX toClip;
    D3DXMatrixMultiply(&toClip, &v, &p);
    platform::SetGlNextDrawBound(m_pkD3DDevice9, low, high, toClip);
}

// Builds a world-space box around one partition by moving each bone's box with that bone's current
// pose. This follows the animation more closely than the sphere, which is returned whenever the
// box cannot be built completely. That sphere result points at the bound passed in, so the bound
// must outlive it.
NiDX9Renderer::DrawReach NiDX9Renderer::SkinReach(NiSkinInstance* skin,
                                                   const NiSkinPartition::Partition& partition,
                                                   const NiDX9GeometryBufferData& buffer,
                                                   const NiTransform& world,
                                                   const NiBound& bound) const {
    DrawReach sphere;
    sphere.m_pkBound = &bound;
    sphere.m_bSkinned = true;
    const std::vector<NiSkinPartition::Partition::BoneBox>& boxes = buffer.GetBoneBoxes();
    NiSkinData* data = skin ? skin->GetSkinData() : nullptr;
    // Boxes are matched to the partition's bones by index, so a differing count makes them
    // unusable.
    if (!data || boxes.empty() || boxes.size() != partition.m_usBones) {
        return sphere;
    }
    // The bone matrices reach the screen with or without the skin's root correction,
    // depending on the shader; where that correction is not the identity both count.
    NiTransform rootInverse;
    if (const NiAVObject* root = skin->GetRootParent()) {
        root->GetWorldTransform().Invert(rootInverse);
    }
    // Read from right to left: a world-space point goes into the space of the root parent, then
    // into the skin's space, then back to the world through the geometry's transform.
    const NiTransform root = world * data->GetRootParentToSkin() * rootInverse;
    const bool rootMoves = !NearIdentity(root);

    DrawReach reach;
    reach.m_bBox = true;
    bool any = false;
    // Widens the reach by one transformed box. The box is handled as a centre and half extents,
    // because a rotated box has to be enclosed again by one aligned to the axes.
    const auto add = [&reach, &any](const NiTransform& t,
                                    const NiSkinPartition::Partition::BoneBox& box) {
        const NiPoint3 centre((box.m_afLow[0] + box.m_afHigh[0]) * 0.5f,
                              (box.m_afLow[1] + box.m_afHigh[1]) * 0.5f,
                              (box.m_afLow[2] + box.m_afHigh[2]) * 0.5f);
        const float half[3] = {(box.m_afHigh[0] - box.m_afLow[0]) * 0.5f,
                               (box.m_afHigh[1] - box.m_afLow[1]) * 0.5f,
                               (box.m_afHigh[2] - box.m_afLow[2]) * 0.5f};
        const NiPoint3 moved = t * centre;
        const float at[3] = {moved.x, moved.y, moved.z};
        const float scale = std::fabs(t.m_fScale);
        for (unsigned int row = 0; row < 3; ++row) {
            float reachOut = 0.0f;
            for (unsigned int col = 0; col < 3; ++col) {
                // Absolute rotation entries give the furthest reach along each axis whatever the
                // signs. Half extents of 1 and 2 turned by 90 degrees about z become 2 and 1; half
                // extents of 1 and 1 turned by 45 degrees both become about 1.414.
                reachOut += std::fabs(t.m_kRotate.GetEntry(row, col)) * half[col];
            }
            reachOut *= scale;
            const float low = at[row] - reachOut;
            const float high = at[row] + reachOut;
            // The first box sets the limits and later ones widen them. The flag changes only after
            // all three rows, so the first box sets every axis.
            reach.m_afLow[row] = any ? std::min(reach.m_afLow[row], low) : low;
            reach.m_afHigh[row] = any ? std::max(reach.m_afHigh[row], high) : high;
        }
        any = true;
    };
    const std::vector<NiAVObject*>& bones = skin->GetBones();
    for (std::uint32_t k = 0; k < partition.m_usBones; ++k) {
        // An empty box adds nothing, and is skipped before the lookup so that its bone need not
        // exist.
        if (boxes[k].Empty()) {
            continue;
        }
        // The partition numbers its bones locally and this table maps them to the skin's bones.
        // Without a table the two numberings are the same.
        const std::uint32_t bone = partition.m_pusBones ? partition.m_pusBones[k] : k;
        if (bone >= data->GetBoneCount() || bone >= bones.size() || !bones[bone]) {
            // Leaving out just this bone would make the box too small and could exclude vertices
            // that are drawn, so the whole box is given up.
            return sphere;
        }
        // A vertex goes from skin space into the bone's space and from there into the world, so
        // the skin-to-bone transform stands on the right.
        const NiTransform t = bones[bone]->GetWorldTransform() * data->GetBone(bone).m_kSkinToBone;
        add(t, boxes[k]);
        if (rootMoves) {
            add(root * t, boxes[k]);
        }
    }
    if (!any) {
        return sphere;
    }
    // Room for what a shader adds beyond the vertices (outlines drawn around the figure).
    float largest = 0.0f;
    for (int k = 0; k < 3; ++k) {
        largest = std::max(largest, reach.m_afHigh[k] - reach.m_afLow[k]);
    }
    // The margin comes from the longest side and is the same on each axis, so a flat figure also
    // gets room across its thin side. A longest side of 100 adds 2 at both ends of every axis.
    const float room = largest * 0.02f;
    for (int k = 0; k < 3; ++k) {
        reach.m_afLow[k] -= room;
        reach.m_afHigh[k] += room;
        // An infinite or NaN edge would make the box meaningless, so the sphere is used instead.
        if (!std::isfinite(reach.m_afLow[k]) || !std::isfinite(reach.m_afHigh[k])) {
            return sphere;
        }
    }
    return reach;
}

// Issues the device's draw calls for one prepared buffer. Without an index buffer that is a single
// call; otherwise it is one call per strip, with all strips lying one after another in the same
// index buffer.
void NiDX9Renderer::DrawBufferData(const NiDX9GeometryBufferData* buffer,
                                   std::uint32_t vertexCount, const DrawReach& reach) {
    const D3DPRIMITIVETYPE type = buffer->GetType();
    const auto base = static_cast<std::int32_t>(buffer->GetBaseVertexIndex());
    if (!buffer->GetIB()) {
        TellDrawReach(reach);
        m_pkD3DDevice9->DrawPrimitive(type, buffer->GetBaseVertexIndex(), buffer->GetTriCount());
        return;
    }
    const std::uint16_t* lengths = buffer->GetArrayLengths();
    // A buffer that reports no arrays is still drawn once, using its whole triangle count.
    const std::uint32_t strips = std::max(1u, buffer->GetNumArrays());
    std::uint32_t start = 0;
    for (std::uint32_t k = 0; k < strips; ++k) {
        std::uint32_t count = buffer->GetTriCount();
        if (lengths) {
            if (lengths[k] < 3) {
                // A strip of fewer than three indices draws nothing but still takes room.
                start += lengths[k];
                continue;
            }
            // A strip of n indices makes n - 2 triangles, since each index after the second adds
            // one.
            count = lengths[k] - 2u;
        }
        if (count > 0) {
            // Told again for each strip, directly before its draw call.
            TellDrawReach(reach);
            m_pkD3DDevice9->DrawIndexedPrimitive(type, base, 0, vertexCount, start, count);
        }
        // Adding the 2 back gives the strip's index count. Lengths of 5, 2 and 4 draw 3 triangles
        // from index 0, skip the short strip, and draw 2 triangles from index 7.
        start += count + 2;
    }
}

// Draws geometry that is unskinned, or skinned without the hardware path, in as many passes as the
// shader asks for. Returns 0 when the shader accepted the work, 1 when there is no shader or the
// device is lost, and otherwise the shader's own refusal code.
std::uint32_t NiDX9Renderer::DrawPrimitive(NiGeometry* geometry, NiSkinInstance* skin,
                                           NiDX9GeometryBufferData* buffer,
                                           const NiTransform& world, const NiBound& bound,
                                           NiD3DShaderInterface* shader) {
    if (!shader) {
        shader = ShaderFor(geometry);
    }
    if (!shader || m_bDeviceLost) {
        return 1;
    }
    NiPropertyState* properties = m_pkCurrProp;
    NiDynamicEffectState* effects = m_pkCurrEffects;
    const std::uint32_t refused =
        shader->PreProcessPipeline(geometry, skin, buffer, properties, effects, world, bound);
    // A refusal leaves before any pass starts, so PostProcessPipeline is not called for it.
    if (refused != 0) {
        return refused;
    }
    shader->UpdatePipeline(geometry, skin, buffer, properties, effects, world, bound);
    std::uint32_t passes = shader->FirstPass();
    while (passes != 0) {
        shader->SetupRenderingPass(geometry, skin, buffer, properties, effects, world, bound);
        shader->SetupTransformations(geometry, skin, nullptr, buffer, properties, effects, world,
                                     bound);
        NiDX9GeometryBufferData* prepared =
            shader->PrepareGeometry(geometry, nullptr, buffer, properties);
        // Null skips the drawing of this pass only; the following passes still run.
        if (prepared) {
            // The prepared buffer replaces the original for the later passes and for
            // PostProcessPipeline as well.
            buffer = prepared;
            shader->SetupShaderPrograms(geometry, skin, nullptr, buffer, properties, effects, world,
                                        bound);
            // Has to stand between the shader's setup calls and the draw, or constants set there
            // would not be in force for it.
            CommitShaderConstants();
            DrawReach reach;
            // Without geometry the bound is not trusted to describe what is drawn, so no bound is
            // given to the device layer.
            reach.m_pkBound = geometry ? &bound : nullptr;
            reach.m_bSkinned = skin != nullptr;
            DrawBufferData(buffer, buffer->GetActiveVertexCount(), reach);
            shader->PostRender(geometry, skin, nullptr, buffer, properties, effects, world, bound);
        }
        passes = shader->NextPass();
    }
    shader->PostProcessPipeline(geometry, skin, buffer, properties, effects, world, bound);
    if (m_pkRenderState) {
        m_pkRenderState->SetNormalizeOverride(false);
    }
    return 0;
}

// Draws a skin partition by partition inside each shader pass. Missing geometry, skin or
// partitions mean there is nothing to draw and return 0; the other results are as in
// DrawPrimitive. Each partition's renderer data must be in place beforehand, which RenderGeometry
// does through AddToGeometryGroup.
std::uint32_t NiDX9Renderer::DrawSkinnedPrimitive(NiGeometry* geometry, NiSkinInstance* skin,
                                                  const NiTransform& world, const NiBound& bound,
                                                  NiD3DShaderInterface* shader) {
    NiSkinPartition* partitions = skin ? skin->GetSkinPartition() : nullptr;
    if (!skin || !partitions || partitions->GetPartitionCount() == 0 || !geometry) {
        return 0;
    }
    if (!shader) {
        shader = ShaderFor(geometry);
    }
    if (!shader || m_bDeviceLost) {
        return 1;
    }
    NiPropertyState* properties = m_pkCurrProp;
    NiDynamicEffectState* effects = m_pkCurrEffects;
    auto* first =
        static_cast<NiDX9GeometryBufferData*>(partitions->GetPartition(0).m_pvRendererData);
    // The first partition's buffer stands for the whole skin in the shader calls made outside the
    // partition loop.
    const std::uint32_t refused =
        shader->PreProcessPipeline(geometry, skin, first, properties, effects, world, bound);
    if (refused != 0) {
        return refused;
    }
    shader->UpdatePipeline(geometry, skin, first, properties, effects, world, bound);
    const bool underDefault = shader == m_spDefaultShader.Get();
    NiDX9GeometryBufferData* last = first;
    bool abandoned = false;
    std::uint32_t passes = shader->FirstPass();
    while (passes != 0) {
        shader->SetupRenderingPass(geometry, skin, first, properties, effects, world, bound);
        // RenderGeometry passes this same member as the bound argument, so refreshing it here also
        // changes what bound refers to.
        m_kWorldBound = geometry->GetWorldBound();
        for (std::uint32_t p = 0; p < partitions->GetPartitionCount(); ++p) {
            NiSkinPartition::Partition& partition = partitions->GetPartition(p);
            // The default shader relies on the device's vertex blending, which takes a limited
            // number of matrices. A partition above that limit is skipped and the others are still
            // drawn.
            if (underDefault && partition.m_usBones > m_uiMaxVertexBlendMatrices) {
                NiDX9Trace("DrawSkinnedPrimitive> Cannot render partition with %d bones without "
                           "a shader!\n",
                           static_cast<int>(partition.m_usBones));
                continue;
            }
            auto* buffer = static_cast<NiDX9GeometryBufferData*>(partition.m_pvRendererData);
            shader->SetupTransformations(geometry, skin, &partition, buffer, properties, effects,
                                         world, bound);
            NiDX9GeometryBufferData* prepared =
                shader->PrepareGeometry(geometry, &partition, buffer, properties);
            if (!prepared) {
                // The geometry is abandoned, but the states the pass and the shader saved
                // still go back.
                abandoned = true;
                break;
            }
            last = prepared;
            // The first partition decides for all of them, so the partitions of one skin must not
            // mix strips and lists.
            prepared->SetType(partitions->GetPartition(0).m_usStrips ? D3DPT_TRIANGLESTRIP
                                                                     : D3DPT_TRIANGLELIST);
            shader->SetupShaderPrograms(geometry, skin, &partition, prepared, properties, effects,
                                        world, bound);
            CommitShaderConstants();
            // Uses the partition's own vertex count and reach, not those of the whole geometry.
            DrawBufferData(prepared, partition.m_usVertices,
                           SkinReach(skin, partition, *prepared, world, m_kWorldBound));
            shader->PostRender(geometry, skin, &partition, prepared, properties, effects, world,
                               bound);
        }
        if (abandoned) {
            shader->NextPass();
            break;
        }
        // The marks stay up until every partition of the pass has been handled; an abandoned pass
        // does not clear them.
        if (NiGeometryData* pkData = geometry->GetModelData()) {
            pkData->ClearChangedMarks();
        }
        passes = shader->NextPass();
    }
    shader->PostProcessPipeline(geometry, skin, last, properties, effects, world, bound);
    if (m_pkRenderState) {
        m_pkRenderState->SetNormalizeOverride(false);
    }
    return 0;
}

// Common path for shapes and strips. It always returns true: geometry that cannot be drawn now is
// skipped silently, and the codes from the draw functions are dropped.
bool NiDX9Renderer::RenderGeometry(NiGeometry* geometry) {
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data || data->GetActiveVertexCount() == 0 || m_bDeviceLost || !m_pkGeometryGroupManager) {
        return true;
    }
    const NiTransform world = geometry->GetWorldTransform();
    m_kWorldBound = geometry->GetWorldBound();
    auto* skin = static_cast<NiSkinInstance*>(geometry->GetSkinInstance());
    const bool hardware = UseHardwareSkinning(geometry, nullptr);
    // Volatile data, and skins not handled by the hardware path, go to the dynamic group;
    // everything else uses the default group.
    NiGeometryGroup* group =
        (data->GetConsistency() == NiGeometryData::VOLATILE || (skin && !hardware))
            ? m_pkDynamicGroup
            : m_pkDefaultGroup;
    // Must come before the draw calls, which read the renderer data of the geometry or of its
    // partitions.
    AddToGeometryGroup(group, data, skin, hardware);
    if (hardware) {
        // The null shader makes the draw function choose through ShaderFor.
        DrawSkinnedPrimitive(geometry, skin, world, m_kWorldBound, nullptr);
    } else {
        DrawPrimitive(geometry, skin,
                      static_cast<NiDX9GeometryBufferData*>(data->GetRendererData()), world,
                      m_kWorldBound, nullptr);
    }
    return true;
}

bool NiDX9Renderer::DoRenderShape(NiTriShape* shape) {
    return RenderGeometry(shape);
}

bool NiDX9Renderer::DoRenderTristrips(NiTriStrips* strips) {
    return RenderGeometry(strips);
}

bool NiDX9Renderer::DoBatchRenderShape(NiTriShape* shape) {
    return BatchGeometry(shape);
}

bool NiDX9Renderer::DoBatchRenderStrips(NiTriStrips* strips) {
    return BatchGeometry(strips);
}

// Does nothing while there is no render state or it has no constant manager, so the draw functions
// can call it without checking.
void NiDX9Renderer::CommitShaderConstants() const {
    if (m_pkRenderState && m_pkRenderState->GetShaderConstantManager()) {
        m_pkRenderState->GetShaderConstantManager()->CommitShaderConstants();
    }
}
