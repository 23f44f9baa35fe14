// Fixed-function vertex blending on the OpenGL device. The compatibility profile has no
// vertex blending, so the device blends on the CPU what Direct3D would blend on the GPU:
// each vertex of a draw with a blend-weight format is moved by up to four world matrices
// (D3DTS_WORLDMATRIX(0..3)) with the weights it carries, the last weight being what the
// others leave, and drawn from a scratch buffer with the world transform taken out. Indexed
// blending is not offered (the caps report no matrix index). Vertices with a flexible
// format (XYZB1-XYZB5) or a declaration all in stream 0 with float positions, weights and
// normals are blended.

#include "platform/D3D9GlDeviceImpl.h"
#include "platform/D3D9States.h"

#include <algorithm>
#include <cstring>

namespace platform::gl_d3d9 {
namespace {

// p x M for a row vector (x, y, z, w).
void BlendTransform(const D3DMATRIX& m, const float* p, float w, float* out) {
    for (int c = 0; c < 3; ++c) {
        out[c] = p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + w * m.m[3][c];
    }
}

} // namespace

bool GlDevice::FindBlendLayout(BlendLayout& layout) const {
    if (m_pkVertexShader || m_auiRenderStates[D3DRS_INDEXEDVERTEXBLENDENABLE]) {
        return false;
    }
    const std::uint32_t blend = m_auiRenderStates[D3DRS_VERTEXBLEND];
    if (!((blend >= D3DVBF_1WEIGHTS && blend <= D3DVBF_3WEIGHTS) || blend == D3DVBF_0WEIGHTS)) {
        return false;
    }
    layout = BlendLayout{};
    if (!m_pkDeclaration) {
        const std::uint32_t position = m_uiFVF & D3DFVF_POSITION_MASK;
        if (position < D3DFVF_XYZB1 || position > D3DFVF_XYZB5) {
            return false;
        }
        layout.m_uiWeights = (position - D3DFVF_XYZB1) / 2 + 1;
        layout.m_iWeightOffset = 12;
        if (m_uiFVF & D3DFVF_NORMAL) {
            layout.m_iNormalOffset = static_cast<int>(12 + 4 * layout.m_uiWeights);
        }
        return true;
    }
    // A declaration blends when it reads stream 0 alone, with three-float positions and
    // float weights (and three-float normals, if any).
    layout.m_iPositionOffset = -1;
    for (const D3DVERTEXELEMENT9& e : static_cast<GlDeclaration*>(m_pkDeclaration)->Elements()) {
        if (e.Stream == 0xFF) {
            break;
        }
        if (e.Stream != 0) {
            return false; // the blended copy holds stream 0 only
        }
        if (e.UsageIndex != 0) {
            continue;
        }
        if (e.Usage == D3DDECLUSAGE_POSITION && e.Type == D3DDECLTYPE_FLOAT3) {
            layout.m_iPositionOffset = e.Offset;
        } else if (e.Usage == D3DDECLUSAGE_BLENDWEIGHT && e.Type >= D3DDECLTYPE_FLOAT1 &&
                   e.Type <= D3DDECLTYPE_FLOAT4) {
            layout.m_iWeightOffset = e.Offset;
            layout.m_uiWeights = e.Type - D3DDECLTYPE_FLOAT1 + 1;
        } else if (e.Usage == D3DDECLUSAGE_NORMAL) {
            if (e.Type != D3DDECLTYPE_FLOAT3) {
                return false;
            }
            layout.m_iNormalOffset = e.Offset;
        }
    }
    return layout.m_iPositionOffset >= 0 && layout.m_iWeightOffset >= 0;
}

bool GlDevice::VertexBlendActive() const {
    BlendLayout layout;
    return FindBlendLayout(layout);
}

bool GlDevice::PrepareBlendedDraw(std::vector<VertexArray>& arrays, std::uint64_t first,
                                  std::uint64_t count) {
    BlendLayout layout;
    auto* buffer = static_cast<GlVertexBuffer*>(m_apkStreams[0]);
    const std::uint32_t stride = m_auiStreamStrides[0];
    if (!FindBlendLayout(layout) || !buffer || stride == 0) {
        return false;
    }
    const auto reaches = [stride](int offset, std::uint32_t bytes) {
        return offset < 0 || static_cast<std::uint32_t>(offset) + bytes <= stride;
    };
    if (!reaches(layout.m_iPositionOffset, 12) || !reaches(layout.m_iWeightOffset, 4 * layout.m_uiWeights) ||
        !reaches(layout.m_iNormalOffset, 12)) {
        return false;
    }
    const std::uint32_t betas = layout.m_uiWeights;
    const bool normals = layout.m_iNormalOffset >= 0;
    const std::vector<std::uint8_t>& source = buffer->Bytes();
    const std::uint64_t end = first + count;
    const std::uint64_t offset = m_auiStreamOffsets[0];
    if (end > 0xFFFFFFFFu / stride || offset + end * stride > source.size()) {
        return false;
    }
    const std::uint32_t blend = m_auiRenderStates[D3DRS_VERTEXBLEND];
    const std::uint32_t weights = blend == D3DVBF_0WEIGHTS ? 0 : std::min(blend, betas);
    D3DMATRIX matrices[4];
    for (std::uint32_t i = 0; i <= weights; ++i) {
        GetTransform(D3DTS_WORLDMATRIX(i), &matrices[i]);
    }

    // The vertices keep their numbers, so indices and the base vertex stay as they are;
    // those before the range are never read.
    m_kBlendedVertices.resize(static_cast<std::size_t>(end * stride));
    std::uint8_t* out = m_kBlendedVertices.data();
    std::memcpy(out + first * stride, source.data() + offset + first * stride,
                static_cast<std::size_t>(count * stride));
    const auto positionOffset = static_cast<std::uint32_t>(layout.m_iPositionOffset);
    const auto weightOffset = static_cast<std::uint32_t>(layout.m_iWeightOffset);
    const auto normalOffset = static_cast<std::uint32_t>(layout.m_iNormalOffset);
    for (std::uint64_t v = first; v < end; ++v) {
        std::uint8_t* vertex = out + v * stride;
        float position[3];
        float beta[5] = {};
        float normal[3] = {};
        std::memcpy(position, vertex + positionOffset, sizeof(position));
        std::memcpy(beta, vertex + weightOffset, 4 * betas);
        if (normals) {
            std::memcpy(normal, vertex + normalOffset, sizeof(normal));
        }
        float blendedPosition[3] = {};
        float blendedNormal[3] = {};
        float left = 1.0f;
        for (std::uint32_t i = 0; i <= weights; ++i) {
            const float w = i < weights ? beta[i] : left;
            left -= w;
            if (w == 0.0f) {
                continue;
            }
            float p[3];
            BlendTransform(matrices[i], position, 1.0f, p);
            float n[3];
            BlendTransform(matrices[i], normal, 0.0f, n);
            for (int c = 0; c < 3; ++c) {
                blendedPosition[c] += w * p[c];
                blendedNormal[c] += w * n[c];
            }
        }
        std::memcpy(vertex + positionOffset, blendedPosition, sizeof(blendedPosition));
        if (normals) {
            std::memcpy(vertex + normalOffset, blendedNormal, sizeof(blendedNormal));
        }
    }

    const gl::GlApi& gl = Api();
    m_spContext->MakeCurrent();
    State().BindBuffer(GL_ARRAY_BUFFER, m_uiScratchVertices);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_kBlendedVertices.size()),
                  m_kBlendedVertices.data(), GL_STREAM_DRAW);
    // The blended vertices are in world space: the draw's own world transform (which is
    // blend matrix 0) is set aside while the transforms are applied.
    const D3DMATRIX world = matrices[0];
    D3DMATRIX identity{};
    identity.m[0][0] = identity.m[1][1] = identity.m[2][2] = identity.m[3][3] = 1.0f;
    m_kTransforms[D3DTS_WORLD] = identity;
    NotePlacingSet();
    const bool prepared = PrepareDraw(arrays, m_uiScratchVertices, stride);
    m_kTransforms[D3DTS_WORLD] = world;
    NotePlacingSet();
    return prepared;
}

} // namespace platform::gl_d3d9
