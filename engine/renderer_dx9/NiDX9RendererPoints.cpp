// Particles as camera-facing quads, line sets, and the screen-space camera.

#include "engine/geometry/NiLines.h"
#include "engine/geometry/NiParticles.h"
#include "engine/renderer_dx9/NiD3DGeometryGroupManager.h"
#include "engine/renderer_dx9/NiD3DShaderConstantManager.h"
#include "engine/renderer_dx9/NiD3DShaderInterface.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"

#include <cmath>
#include <cstring>

namespace {
std::uint32_t ToD3DColor(const NiColorA& c) {
    // Values are limited to 0..1 and then rounded to the nearest step, unlike the background
    // colour, which is cut: 0.5 becomes 128 here and 127 there.
    const auto channel = [](float v) {
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<std::uint32_t>(std::lround(v * 255.0f));
    };
    return (channel(c.a) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// The write position is taken by reference and moves on by the size written. Successive calls
// therefore lay out a vertex field by field, and their order has to match the vertex format.
void Put(std::uint8_t*& out, const void* data, std::size_t size) {
    std::memcpy(out, data, size);
    out += size;
}
} // namespace

void NiDX9Renderer::DoSetScreenSpaceCameraData(const NiRect<float>* port) {
    D3DMATRIX& view = m_kD3DView;
    view = D3DMATRIX{};
    // Takes screen coordinates, with (0, 0) at the top left and y growing downward, to a view
    // centred on the origin with y upward. Vectors are rows, so x becomes x - 0.5, y becomes 0.5 -
    // y and z becomes z + 1. The point (0, 0, 0) lands on (-0.5, 0.5, 1).
    view._11 = 1.0f;
    view._22 = -1.0f;
    view._33 = 1.0f;
    view._41 = -0.5f;
    view._42 = 0.5f;
    view._43 = 1.0f;
    view._44 = 1.0f;
    m_kInvView = D3DMATRIX{};
    // The inverse written out by hand: x + 0.5, 0.5 - y and z - 1. It takes (-0.5, 0.5, 1) back to
    // (0, 0, 0), and has to be changed together with the matrix above.
    m_kInvView._11 = 1.0f;
    m_kInvView._22 = -1.0f;
    m_kInvView._33 = 1.0f;
    m_kInvView._41 = 0.5f;
    m_kInvView._42 = 0.5f;
    m_kInvView._43 = -1.0f;
    m_kInvView._44 = 1.0f;
    m_pkD3DDevice9->SetTransform(D3DTS_VIEW, &view);
    m_kCamRight = m_kModelCamRight = NiPoint3(1.0f, 0.0f, 0.0f);
    // Up is negative y because screen coordinates grow downward. The model-space copies are equal
    // to the world ones here, as no object rotation applies yet.
    m_kCamUp = m_kModelCamUp = NiPoint3(0.0f, -1.0f, 0.0f);
    m_fNearDepth = 1.0f;
    m_fDepthRange = 9999.0f;

    const NiRenderTargetGroup* group = m_spCurrRenderTargetGroup;
    const auto width = static_cast<float>(group ? group->GetWidth(0) : 0);
    const auto height = static_cast<float>(group ? group->GetHeight(0) : 0);
    D3DMATRIX& proj = m_kD3DProj;
    proj = D3DMATRIX{};
    // Doubling stretches the view's -0.5..0.5 to the clip range -1..1, so the screen's top left
    // corner reaches (-1, 1). Since _34 stays zero and _44 is one, w is 1 and there is no
    // perspective.
    proj._11 = 2.0f;
    proj._22 = 2.0f;
    // Direct3D 9 samples pixel centres half a pixel off the grid.
    proj._41 = width > 0.0f ? -1.0f / width : 0.0f;
    // The clip range is 2 units wide, so half a pixel is 1/width or 1/height; at a width of 800
    // the shift is -0.00125. Without a target the size is zero, and the test avoids dividing by
    // it.
    proj._42 = height > 0.0f ? 1.0f / height : 0.0f;
    // The factor is 1/9999, matching m_fDepthRange. View depth 1 maps to 0 and 10000 maps to 1, so
    // a screen-space z of 0 lies exactly on the near plane.
    proj._33 = 0.00010001f;
    proj._43 = -0.00010001f;
    proj._44 = 1.0f;
    m_pkD3DDevice9->SetTransform(D3DTS_PROJECTION, &proj);

    if (port) {
        // The port is given in fractions with y upward, so its top edge decides Y. On an 800 x 600
        // target, left 0, right 0.5, top 1 and bottom 0.5 give X 0, Y 0, width 400 and height 300.
        m_kD3DPort.X = static_cast<std::uint32_t>(port->m_left * width);
        m_kD3DPort.Y = static_cast<std::uint32_t>((1.0f - port->m_top) * height);
        m_kD3DPort.Width = static_cast<std::uint32_t>((port->m_right - port->m_left) * width);
        m_kD3DPort.Height = static_cast<std::uint32_t>((port->m_top - port->m_bottom) * height);
    } else {
        m_kD3DPort.X = 0;
        m_kD3DPort.Y = 0;
        m_kD3DPort.Width = static_cast<std::uint32_t>(width);
        m_kD3DPort.Height = static_cast<std::uint32_t>(height);
    }
    m_kD3DPort.MinZ = 0.0f;
    m_kD3DPort.MaxZ = 1.0f;
    m_pkD3DDevice9->SetViewport(&m_kD3DPort);
    if (m_pkRenderState) {
        m_pkRenderState->SetCameraDepthRange(1.0f, 10000.0f);
    }
}

bool NiDX9Renderer::DoRenderPoints(NiParticles* particles) {
    NiParticlesData* data = particles ? particles->GetParticleData() : nullptr;
    NiD3DShaderInterface* shader = m_spDefaultShader;
    // Returning true means there was nothing to do; this method uses the same answer wherever it
    // gives up before drawing.
    if (!data || data->GetActiveVertexCount() == 0 || m_bDeviceLost || !shader ||
        !m_pkGeometryGroupManager) {
        return true;
    }
    const NiTransform world = particles->GetWorldTransform();
    m_kWorldBound = particles->GetWorldBound();
    // Joining the dynamic group has to come before GetRendererData is read, as the buffer data
    // used below comes from the group.
    m_pkGeometryGroupManager->AddObjectToGroup(m_pkDynamicGroup, data);
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(data->GetRendererData());
    if (!buffer) {
        return true;
    }
    const std::uint32_t count = data->GetVertexCount();
    const std::uint32_t active = data->GetActiveVertexCount();
    buffer->SetStreamCount(1);
    // Each particle becomes four vertices and two triangles. Space is reserved for the full
    // particle count, but only the active ones are written and drawn: 100 particles with 30 active
    // reserve 400 vertices and fill 120.
    buffer->SetVertexCount(4 * count);
    buffer->SetActiveVertexCount(4 * active);
    buffer->SetTriCount(2 * active);
    buffer->SetMaxTriCount(2 * count);
    buffer->SetArrays(1, nullptr);
    buffer->SetFlags(0x1C00000);
    buffer->SetType(D3DPT_TRIANGLELIST);
    IDirect3DIndexBuffer9* indices =
        m_spIBManager->ResizeTempPointConnectivity(4 * active, false, 0, D3DPOOL_MANAGED);
    if (!indices) {
        return true;
    }

    if (m_pkRenderState) {
        m_pkRenderState->SetBlendBoneCount(0);
        m_pkRenderState->SetNormalizeFromTransform(world);
    }
    MakeD3DMatrix(m_kD3DWorld, world);
    m_pkD3DDevice9->SetTransform(D3DTS_WORLD, &m_kD3DWorld);
    const NiMatrix3& m = world.m_kRotate;
    // Multiplies by the transposed rotation, which for a rotation is its inverse. The camera axes
    // have to be in model space because the world matrix is applied to the finished corners again;
    // without this step the quads would turn with the object and no longer face the camera.
    const auto toModel = [&m](const NiPoint3& v) {
        return NiPoint3(m.GetEntry(0, 0) * v.x + m.GetEntry(1, 0) * v.y + m.GetEntry(2, 0) * v.z,
                        m.GetEntry(0, 1) * v.x + m.GetEntry(1, 1) * v.y + m.GetEntry(2, 1) * v.z,
                        m.GetEntry(0, 2) * v.x + m.GetEntry(1, 2) * v.y + m.GetEntry(2, 2) * v.z);
    };
    const NiPoint3 r = toModel(m_kCamRight);
    const NiPoint3 u = toModel(m_kCamUp);
    m_kModelCamRight = r;
    m_kModelCamUp = u;
    const NiPoint3 n = r.Cross(u);

    // Position 12, normal 12, colour 4 and one texture coordinate pair 8 bytes make 36. The 144 in
    // the lock below is four such vertices, so the two numbers have to change together.
    constexpr std::uint32_t kStride = 36;
    buffer->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX(1));
    buffer->SetVertexStride(0, kStride);
    // Vertex count, format and stride are set beforehand, since the space needed follows from
    // them.
    if (!m_spVBManager->AllocateBufferSpace(buffer, 0)) {
        return true;
    }
    NiVBChip* chip = buffer->GetVBChip(0);
    std::uint8_t* out =
        m_spVBManager->LockVB(chip->m_pkVB, chip->m_uiOffset, 144 * active, chip->m_uiLockFlags);
    if (!out) {
        return true;
    }
    const NiPoint3* centres = data->GetVertices();
    const NiColorA* colors = data->GetColors();
    const float* radii = data->GetRadii();
    const float* sizes = data->GetSizes();
    const float* angles = data->GetRotationAngles();
    for (std::uint32_t i = 0; i < active; ++i) {
        const NiPoint3 p = centres ? centres[i] : NiPoint3(0.0f, 0.0f, 0.0f);
        // Half the side of the quad. A missing radius or size array counts as 1 for each particle.
        const float h = (radii ? radii[i] : 1.0f) * (sizes ? sizes[i] : 1.0f);
        const std::uint32_t color = colors ? ToD3DColor(colors[i]) : 0xFFFFFFFFu;
        // s1 points to the upper right corner and s2 to the upper left one; the opposite corners
        // are their negatives, so two vectors describe the whole square.
        NiPoint3 s1 = (r + u) * h;
        NiPoint3 s2 = (u - r) * h;
        if (angles) {
            const float a = angles[i];
            // With angle 0 both factors equal h, which gives the unrotated vectors above. At a
            // quarter turn big is h and small is -h, so s1 becomes (r - u) * h and the upper right
            // corner moves to the lower right.
            const float big = (std::sin(a) + std::cos(a)) * h;
            const float small = (std::cos(a) - std::sin(a)) * h;
            s1 = r * big + u * small;
            s2 = u * big - r * small;
        }
        // The order is lower left, lower right, upper right, upper left. The texture coordinates
        // below follow it, with v growing downward, and the shared quad indices depend on it as
        // well.
        const NiPoint3 corners[4] = {p - s1, p - s2, p + s1, p + s2};
        const float uv[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
        for (int c = 0; c < 4; ++c) {
            Put(out, &corners[c].x, 12);
            Put(out, &n.x, 12);
            Put(out, &color, 4);
            Put(out, uv[c], 8);
        }
    }
    // The buffer has to be unlocked before it is drawn from.
    m_spVBManager->UnlockVB(chip->m_pkVB);

    DrawThroughShader(shader, buffer, world, chip->m_pkVB, kStride, indices, D3DPT_TRIANGLELIST,
                      4 * active, 2 * active);
    return true;
}

bool NiDX9Renderer::DoRenderLines(NiLines* lines) {
    NiGeometryData* data = lines ? lines->GetModelData() : nullptr;
    NiD3DShaderInterface* shader = m_spDefaultShader;
    if (!data || data->GetVertexCount() == 0 || m_bDeviceLost || !shader ||
        !m_pkGeometryGroupManager) {
        return true;
    }
    const NiTransform world = lines->GetWorldTransform();
    m_kWorldBound = lines->GetWorldBound();
    m_pkGeometryGroupManager->AddObjectToGroup(m_pkDynamicGroup, data);
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(data->GetRendererData());
    auto* lineData = NiDynamicCast<NiLinesData>(data);
    if (!buffer || !lineData) {
        return true;
    }
    std::uint32_t indexCount = 0;
    // The line flags decide how the vertices are joined, so the number of indices is known only
    // after this call fills in indexCount. Zero means that there is no segment to draw.
    IDirect3DIndexBuffer9* indices = m_spIBManager->ResizeTempLineConnectivity(
        data->GetVertexCount(), lineData->GetFlags(), indexCount, 0, D3DPOOL_MANAGED);
    if (!indices || indexCount == 0) {
        return true;
    }
    std::uint32_t fvf = D3DFVF_XYZ;
    std::uint32_t stride = 12;
    const NiPoint2* uvs = data->GetTextures();
    const NiColorA* colors = data->GetColors();
    // Optional parts widen the vertex: 12 bytes for the position alone, 16 with colours, 20 with
    // texture coordinates and 24 with both.
    if (uvs) {
        fvf |= D3DFVF_TEX(1);
        stride += 8;
    }
    if (colors) {
        fvf |= D3DFVF_DIFFUSE;
        stride += 4;
    }
    const std::uint32_t count = data->GetVertexCount();
    buffer->SetStreamCount(1);
    buffer->SetVertexCount(count);
    buffer->SetActiveVertexCount(count);
    buffer->SetFVF(fvf);
    buffer->SetVertexStride(0, stride);
    buffer->SetType(D3DPT_LINELIST);
    if (!m_spVBManager->AllocateBufferSpace(buffer, 0)) {
        return true;
    }
    NiVBChip* chip = buffer->GetVBChip(0);
    std::uint8_t* out =
        m_spVBManager->LockVB(chip->m_pkVB, chip->m_uiOffset, stride * count, chip->m_uiLockFlags);
    if (!out) {
        return true;
    }
    const NiPoint3* positions = data->GetVertices();
    for (std::uint32_t i = 0; i < count; ++i) {
        const NiPoint3 p = positions ? positions[i] : NiPoint3(0.0f, 0.0f, 0.0f);
        Put(out, &p.x, 12);
        // The colour is written before the texture coordinates although its flag was added later.
        // Direct3D 9 fixes the order of the fields in such a format, whatever the order in which
        // the flags were combined.
        if (colors) {
            const std::uint32_t color = ToD3DColor(colors[i]);
            Put(out, &color, 4);
        }
        if (uvs) {
            Put(out, &uvs[i].x, 8);
        }
    }
    m_spVBManager->UnlockVB(chip->m_pkVB);

    // A line list uses two indices for each segment, hence the halved count.
    DrawThroughShader(shader, buffer, world, chip->m_pkVB, stride, indices, D3DPT_LINELIST, count,
                      indexCount / 2);
    return true;
}

// The geometry's buffer is packed and its index buffer made: every pass of the shader
// draws the indexed primitives between the shader's pre- and post-processing.
void NiDX9Renderer::DrawThroughShader(NiD3DShaderInterface* shader, NiDX9GeometryBufferData* buffer,
                                      const NiTransform& world, IDirect3DVertexBuffer9* vertices,
                                      std::uint32_t stride, IDirect3DIndexBuffer9* indices,
                                      D3DPRIMITIVETYPE type, std::uint32_t vertexCount,
                                      std::uint32_t primitiveCount) {
    NiPropertyState* properties = m_pkCurrProp;
    NiDynamicEffectState* effects = m_pkCurrEffects;
    // A nonzero result ends the draw at once, and PostProcessPipeline is not called either.
    if (shader->PreProcessPipeline(nullptr, nullptr, buffer, properties, effects, world,
                                   m_kWorldBound) != 0) {
        return;
    }
    shader->UpdatePipeline(nullptr, nullptr, buffer, properties, effects, world, m_kWorldBound);
    std::uint32_t passes = shader->FirstPass();
    // The stream is bound from offset 0, although the vertices may start further into a shared
    // buffer. The base vertex index in the draw call accounts for that, so the indices themselves
    // can start at 0.
    m_pkD3DDevice9->SetStreamSource(0, vertices, 0, stride);
    m_pkD3DDevice9->SetIndices(indices);
    while (passes != 0) {
        shader->SetupRenderingPass(nullptr, nullptr, buffer, properties, effects, world,
                                   m_kWorldBound);
        shader->SetupShaderPrograms(nullptr, nullptr, nullptr, buffer, properties, effects, world,
                                    m_kWorldBound);
        // Pass setup and program setup may both change shader constants, so these are sent to the
        // device last, just before the draw.
        CommitShaderConstants();
        m_pkD3DDevice9->DrawIndexedPrimitive(
            type, static_cast<std::int32_t>(buffer->GetBaseVertexIndex()), 0, vertexCount, 0,
            primitiveCount);
        shader->PostRender(nullptr, nullptr, nullptr, buffer, properties, effects, world,
                           m_kWorldBound);
        // NextPass both moves the shader on and reports whether passes remain; the loop ends at
        // zero.
        passes = shader->NextPass();
    }
    shader->PostProcessPipeline(nullptr, nullptr, buffer, properties, effects, world,
                                m_kWorldBound);
}
