// Frames drawn again only where they differ from the frame before: each draw and clear is
// noted with a key and the rectangle it can reach, the notes of two frames are matched in
// order, and a frame whose unmatched notes cover a part of the target is carried out
// clipped to that part. A pixel outside it meets the same draws, in the same order and
// state, as in the frame before, so it keeps the value the frame before left there.

#include "platform/D3D9GlDeviceImpl.h"
#include "platform/D3D9States.h"
#include "platform/D3DXMath.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform::gl_d3d9 {
namespace {

constexpr std::uint64_t kDrawFoldStart = 0x6A09E667F3BCC909ull;
// A frame whose changed rectangle covers more than this share of the target is drawn
// whole: clipping would save little.
constexpr double kMostClipped = 0.7;
// Matching the unmatched middles of two frames costs their product in steps; longer
// middles count as wholly changed.
constexpr std::uint64_t kMostMatchSteps = 1u << 20;
// Pixels a draw may reach beyond its vertices' rectangle (the half-pixel shift, rounding
// and wide lines), on every side.
constexpr std::int32_t kBoxMargin = 2;
// A frame of more draws than this is drawn whole (its notes are not kept).
constexpr std::size_t kMostNotes = 1u << 16;
// A clipped frame is carried out once for each of its changed rectangles: a few tight
// rectangles round apart changes (a figure's head, body and feet, a caret far from them)
// spare the pixels between them, more would cost more in commands than they spare.
constexpr std::size_t kMostDamageRects = 4;
// Changed rectangles are worked out one by one only up to this many; beyond it their
// bounding rectangle is taken.
constexpr std::size_t kMostBandedBoxes = 256;
// Separate rectangles are kept only when they spare at least this share of their
// bounding rectangle.
constexpr double kLeastSparedShare = 0.1;

D3DMATRIX Product(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r;
    D3DXMatrixMultiply(&r, &a, &b);
    return r;
}

// Reads the float3 at `p` (no alignment assumed).
void ReadFloat3(const std::uint8_t* p, float out[3]) {
    std::memcpy(out, p, 3 * sizeof(float));
}

// Rounds a pixel coordinate outwards into the range an int holds.
std::int32_t Outwards(double value, bool up) {
    constexpr double kLimit = 1 << 30;
    value = std::clamp(value, -kLimit, kLimit);
    return static_cast<std::int32_t>(up ? std::ceil(value) : std::floor(value));
}

} // namespace

std::uint64_t GlDevice::TotalArea(const std::vector<ScreenBox>& boxes) {
    std::uint64_t area = 0;
    for (const ScreenBox& b : boxes) {
        area += b.Area();
    }
    return area;
}

void GlDevice::CoverWithBands(const std::vector<ScreenBox>& boxes, std::size_t most,
                              std::vector<ScreenBox>& cover) {
    cover.clear();
    std::vector<std::int32_t> edges;
    edges.reserve(boxes.size() * 2);
    for (const ScreenBox& b : boxes) {
        edges.push_back(b.m_iTop);
        edges.push_back(b.m_iBottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        ScreenBox band{std::numeric_limits<std::int32_t>::max(), edges[i],
                       std::numeric_limits<std::int32_t>::min(), edges[i + 1]};
        for (const ScreenBox& b : boxes) {
            if (b.m_iTop <= band.m_iTop && b.m_iBottom >= band.m_iBottom) {
                band.m_iLeft = std::min(band.m_iLeft, b.m_iLeft);
                band.m_iRight = std::max(band.m_iRight, b.m_iRight);
            }
        }
        if (band.Empty()) {
            continue;
        }
        // A band as wide as the one above it continues it.
        if (!cover.empty() && cover.back().m_iBottom == band.m_iTop &&
            cover.back().m_iLeft == band.m_iLeft && cover.back().m_iRight == band.m_iRight) {
            cover.back().m_iBottom = band.m_iBottom;
        } else {
            cover.push_back(band);
        }
    }
    // The bands lie one below the other, so a joined pair covers nothing of the others.
    while (cover.size() > most) {
        std::size_t best = 0;
        std::uint64_t bestAdded = std::numeric_limits<std::uint64_t>::max();
        for (std::size_t i = 0; i + 1 < cover.size(); ++i) {
            ScreenBox joined = cover[i];
            joined.Add(cover[i + 1]);
            const std::uint64_t added = joined.Area() - cover[i].Area() - cover[i + 1].Area();
            if (added < bestAdded) {
                bestAdded = added;
                best = i;
            }
        }
        cover[best].Add(cover[best + 1]);
        cover.erase(cover.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
}

bool GlDevice::ScreenBox::Meets(const ScreenBox& other) const {
    return !Empty() && !other.Empty() && m_iLeft < other.m_iRight && other.m_iLeft < m_iRight &&
           m_iTop < other.m_iBottom && other.m_iTop < m_iBottom;
}

void GlDevice::ScreenBox::Add(const ScreenBox& other) {
    if (other.Empty()) {
        return;
    }
    if (Empty()) {
        *this = other;
        return;
    }
    m_iLeft = std::min(m_iLeft, other.m_iLeft);
    m_iTop = std::min(m_iTop, other.m_iTop);
    m_iRight = std::max(m_iRight, other.m_iRight);
    m_iBottom = std::max(m_iBottom, other.m_iBottom);
}

GlDevice::ScreenBox GlDevice::ScreenBox::Within(const ScreenBox& other) const {
    ScreenBox r{std::max(m_iLeft, other.m_iLeft), std::max(m_iTop, other.m_iTop),
                std::min(m_iRight, other.m_iRight), std::min(m_iBottom, other.m_iBottom)};
    return r.Empty() ? ScreenBox{} : r;
}

std::uint64_t GlDevice::ScreenBox::Area() const {
    return Empty() ? 0
                   : static_cast<std::uint64_t>(m_iRight - m_iLeft) *
                         static_cast<std::uint64_t>(m_iBottom - m_iTop);
}

void GlDevice::SetNextDrawBound(const float low[3], const float high[3],
                                const D3DMATRIX& toClip) {
    Gate();
    std::copy(low, low + 3, m_kNextBound.m_afLow);
    std::copy(high, high + 3, m_kNextBound.m_afHigh);
    m_kNextBound.m_kToClip = toClip;
    m_kNextBound.m_bSet = true;
    m_kNextBound.m_uiDrawCall = m_uiDrawCalls + 1;
}

std::uint64_t GlDevice::BeginDrawFold() {
    const std::uint64_t before = m_uiFrameFingerprint;
    m_uiFrameFingerprint = kDrawFoldStart;
    return before;
}

bool GlDevice::DrawsIntoBackBuffer() const {
    if (m_kBackBuffers.empty() || m_apkRenderTargets[0] != m_kBackBuffers.front()) {
        return false;
    }
    for (std::uint32_t i = 1; i < kMaxTargets; ++i) {
        if (m_apkRenderTargets[i]) {
            return false;
        }
    }
    return !m_pkDepthStencil || m_pkDepthStencil == m_pkAutoDepth;
}

std::uint64_t GlDevice::StateKey(std::uint64_t own, bool pretransformed) const {
    // Each part is folded again only after a change of what it reads.
    FoldedPart& bindings = m_akFoldedParts[PART_BINDINGS];
    if (bindings.m_uiSerial != m_uiBindingSerial) {
        bindings = {m_uiBindingSerial, {}, false, FoldBindings()};
    }
    FoldedPart& states = m_akFoldedParts[PART_STATES];
    if (states.m_uiSerial != m_uiStateSerial) {
        states = {m_uiStateSerial, {}, false, FoldStates()};
    }
    // What is placed depends on the program bound and the vertex blending state too.
    FoldedPart& placing = m_akFoldedParts[PART_PLACING];
    if (placing.m_uiSerial != m_uiPlacingSerial ||
        placing.m_uiOtherSerials[0] != m_uiBindingSerial ||
        placing.m_uiOtherSerials[1] != m_uiStateSerial ||
        placing.m_bPretransformed != pretransformed) {
        placing = {m_uiPlacingSerial, {m_uiBindingSerial, m_uiStateSerial}, pretransformed,
                   FoldPlacing(pretransformed)};
    }
    std::uint64_t parts[3 + 2] = {bindings.m_uiFold, states.m_uiFold, placing.m_uiFold, 0, 0};
    for (int stage = 0; stage < 2; ++stage) {
        if (stage == 0 ? m_pkVertexShader == nullptr : m_pkPixelShader == nullptr) {
            continue;
        }
        FoldedPart& registers = m_akFoldedParts[PART_VERTEX_REGISTERS + stage];
        if (registers.m_uiSerial != m_auiConstantSerials[stage]) {
            registers = {m_auiConstantSerials[stage], {}, false, FoldRegisters(stage)};
        }
        parts[3 + stage] = registers.m_uiFold;
    }
    // Every change of what the parts read must count in their serials.
    assert(parts[0] == FoldBindings() && parts[1] == FoldStates() &&
           parts[2] == FoldPlacing(pretransformed) &&
           (!m_pkVertexShader || parts[3] == FoldRegisters(0)) &&
           (!m_pkPixelShader || parts[4] == FoldRegisters(1)));
    const std::uint64_t h = FoldBytes(kDrawFoldStart, parts, sizeof(parts));
    return FoldBytes(h, &own, sizeof(own));
}

std::uint64_t GlDevice::FoldBindings() const {
    std::uint64_t h = kDrawFoldStart;
    const auto fold = [&h](const auto& value) { h = FoldBytes(h, &value, sizeof(value)); };
    fold(m_apkRenderTargets);
    fold(m_pkDepthStencil);
    fold(m_apkTextures);
    fold(m_apkStreams);
    fold(m_auiStreamOffsets);
    fold(m_auiStreamStrides);
    fold(m_pkIndices);
    fold(m_pkDeclaration);
    fold(m_pkVertexShader);
    fold(m_pkPixelShader);
    fold(m_uiFVF);
    return h;
}

std::uint64_t GlDevice::FoldStates() const {
    std::uint64_t h = kDrawFoldStart;
    const auto fold = [&h](const auto& value) { h = FoldBytes(h, &value, sizeof(value)); };
    fold(m_auiRenderStates);
    fold(m_aauiStageStates);
    fold(m_aauiSamplerStates);
    fold(m_kViewport);
    return h;
}

std::uint64_t GlDevice::FoldPlacing(bool pretransformed) const {
    std::uint64_t h = kDrawFoldStart;
    const auto fold = [&h](const auto& value) { h = FoldBytes(h, &value, sizeof(value)); };
    // What only the stage that places and lights vertices reads counts for the draws that
    // use it: the fixed-function one for untransformed vertices, or the vertex program.
    // (A model's matrix left behind does not change the interface drawn after it.)
    // The blend matrices past the world matrix count only for a blending draw.
    const bool blending = m_auiRenderStates[D3DRS_VERTEXBLEND] != D3DVBF_DISABLE;
    for (const auto& [state, matrix] : m_kTransforms) {
        const bool texture = state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7;
        const bool placing = state < D3DTS_WORLDMATRIX(1) || blending;
        if (texture || (!m_pkVertexShader && !pretransformed && placing)) {
            fold(state);
            fold(matrix);
        }
    }
    if (!m_pkVertexShader && !pretransformed) {
        fold(m_kMaterial);
        for (const auto& [index, light] : m_kLights) {
            fold(index);
            fold(light);
        }
        for (const std::uint32_t index : m_kEnabledLights) {
            fold(index);
        }
    }
    return h;
}

std::uint64_t GlDevice::FoldRegisters(int stage) const {
    std::uint64_t h = kDrawFoldStart;
    const auto foldVector = [&h](const auto& values) {
        const std::uint64_t size = values.size();
        h = FoldBytes(h, &size, sizeof(size));
        h = FoldBytes(h, values.data(), values.size() * sizeof(values[0]));
    };
    if (stage == 0) {
        foldVector(m_kVertexConstants);
        foldVector(m_kVertexIntConstants);
        foldVector(m_kVertexBoolConstants);
    } else {
        foldVector(m_kPixelConstants);
        foldVector(m_kPixelIntConstants);
        foldVector(m_kPixelBoolConstants);
    }
    return h;
}

GlDevice::ScreenBox GlDevice::ViewportBox() const {
    const auto* target = static_cast<const GlSurface*>(m_apkRenderTargets[0]);
    if (!target) {
        return {};
    }
    const ScreenBox whole{0, 0, static_cast<std::int32_t>(target->Desc().Width),
                          static_cast<std::int32_t>(target->Desc().Height)};
    const ScreenBox viewport{
        static_cast<std::int32_t>(std::min<std::uint32_t>(m_kViewport.X, 1u << 30)),
        static_cast<std::int32_t>(std::min<std::uint32_t>(m_kViewport.Y, 1u << 30)),
        static_cast<std::int32_t>(
            std::min<std::uint64_t>(std::uint64_t{m_kViewport.X} + m_kViewport.Width, 1u << 30)),
        static_cast<std::int32_t>(std::min<std::uint64_t>(
            std::uint64_t{m_kViewport.Y} + m_kViewport.Height, 1u << 30))};
    return viewport.Within(whole);
}

GlDevice::ScreenBox GlDevice::ProjectBox(const float low[3], const float high[3],
                                         const D3DMATRIX& toClip,
                                         const ScreenBox& viewport) const {
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = -left;
    double bottom = -left;
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {(corner & 1) ? high[0] : low[0], (corner & 2) ? high[1] : low[1],
                             (corner & 4) ? high[2] : low[2]};
        double c[4];
        for (int j = 0; j < 4; ++j) {
            c[j] = p[0] * toClip.m[0][j] + p[1] * toClip.m[1][j] + p[2] * toClip.m[2][j] +
                   toClip.m[3][j];
        }
        // A corner at or behind the eye: the box's picture has no bound short of the
        // viewport.
        if (!(c[3] > 1e-6) || !std::isfinite(c[0]) || !std::isfinite(c[1])) {
            return viewport;
        }
        const double x = m_kViewport.X + (c[0] / c[3] + 1.0) * 0.5 * m_kViewport.Width;
        const double y = m_kViewport.Y + (1.0 - c[1] / c[3]) * 0.5 * m_kViewport.Height;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const ScreenBox box{Outwards(left, false) - kBoxMargin, Outwards(top, false) - kBoxMargin,
                        Outwards(right, true) + kBoxMargin, Outwards(bottom, true) + kBoxMargin};
    return box.Within(viewport);
}

GlDevice::ScreenBox GlDevice::DrawBox(D3DPRIMITIVETYPE type, std::uint64_t first,
                                      std::uint64_t count, const std::uint8_t* memory,
                                      std::uint32_t stride,
                                      const std::vector<VertexArray>& arrays,
                                      bool pretransformed) {
    const ScreenBox viewport = ViewportBox();
    const CallerBound bound = m_kNextBound;
    m_kNextBound.m_bSet = false;
    if (m_pkVertexShader) {
        // A bound told for a call that never drew is not this draw's.
        if (!bound.m_bSet || bound.m_uiDrawCall != m_uiDrawCalls) {
            return viewport;
        }
        return ProjectBox(bound.m_afLow, bound.m_afHigh, bound.m_kToClip, viewport);
    }
    // Points may be drawn as large as the state says.
    if (type == D3DPT_POINTLIST || count == 0) {
        return viewport;
    }
    const auto position = std::find_if(arrays.begin(), arrays.end(), [](const VertexArray& a) {
        return a.m_eKind == VertexArray::POSITION || a.m_eKind == VertexArray::POSITIONT;
    });
    if (position == arrays.end() || position->m_eType != GL_FLOAT ||
        (position->m_eKind == VertexArray::POSITION && position->m_iSize != 3)) {
        return viewport;
    }
    // Where the positions lie.
    const std::uint8_t* bytes = memory;
    std::uint64_t size = 0;
    if (memory) {
        size = (first + count) * stride;
    } else {
        const auto* buffer = static_cast<const GlVertexBuffer*>(m_apkStreams[position->m_uiStream]);
        stride = m_auiStreamStrides[position->m_uiStream];
        const std::uint64_t offset = m_auiStreamOffsets[position->m_uiStream];
        if (!buffer || stride == 0 || offset > buffer->Size()) {
            return viewport;
        }
        bytes = buffer->Bytes().data() + offset;
        size = buffer->Size() - offset;
    }
    if (position->m_uiOffset + 12 > stride || (first + count) * stride > size) {
        return viewport;
    }
    float low[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float high[3] = {-low[0], -low[1], -low[2]};
    const auto take = [&](const float p[3]) {
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], p[c]);
            high[c] = std::max(high[c], p[c]);
        }
    };
    // Blended vertices are placed in the world as the draw will place them.
    BlendLayout layout;
    const bool blended = !pretransformed && !memory && FindBlendLayout(layout);
    std::uint32_t weights = 0;
    D3DMATRIX matrices[4];
    if (blended) {
        const std::uint32_t blend = m_auiRenderStates[D3DRS_VERTEXBLEND];
        weights = blend == D3DVBF_0WEIGHTS ? 0 : std::min(blend, layout.m_uiWeights);
        if (static_cast<std::uint64_t>(layout.m_iWeightOffset) + 4 * layout.m_uiWeights > stride) {
            return viewport;
        }
        for (std::uint32_t i = 0; i <= weights; ++i) {
            const auto found = m_kTransforms.find(D3DTS_WORLDMATRIX(i));
            if (found == m_kTransforms.end()) {
                D3DXMatrixIdentity(&matrices[i]);
            } else {
                matrices[i] = found->second;
            }
        }
    }
    const std::uint32_t positionOffset =
        blended ? static_cast<std::uint32_t>(layout.m_iPositionOffset) : position->m_uiOffset;
    for (std::uint64_t v = first; v < first + count; ++v) {
        const std::uint8_t* vertex = bytes + v * stride;
        float p[3];
        ReadFloat3(vertex + positionOffset, p);
        if (!blended) {
            take(p);
            continue;
        }
        float beta[4] = {};
        std::memcpy(beta, vertex + layout.m_iWeightOffset, 4 * layout.m_uiWeights);
        float placed[3] = {};
        float left = 1.0f;
        for (std::uint32_t i = 0; i <= weights; ++i) {
            const float w = i < weights ? beta[i] : left;
            left -= w;
            if (w == 0.0f) {
                continue;
            }
            const D3DMATRIX& m = matrices[i];
            for (int c = 0; c < 3; ++c) {
                placed[c] += w * (p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] +
                                  m.m[3][c]);
            }
        }
        take(placed);
    }
    for (int c = 0; c < 3; ++c) {
        if (!std::isfinite(low[c]) || !std::isfinite(high[c])) {
            return viewport;
        }
    }
    if (pretransformed) {
        // Transformed positions are target pixels already.
        const ScreenBox box{Outwards(low[0], false) - kBoxMargin,
                            Outwards(low[1], false) - kBoxMargin,
                            Outwards(high[0], true) + kBoxMargin,
                            Outwards(high[1], true) + kBoxMargin};
        return box.Within(viewport);
    }
    const auto transform = [this](D3DTRANSFORMSTATETYPE state) {
        const auto found = m_kTransforms.find(state);
        if (found != m_kTransforms.end()) {
            return found->second;
        }
        D3DMATRIX identity;
        D3DXMatrixIdentity(&identity);
        return identity;
    };
    const D3DMATRIX viewProjection =
        Product(transform(D3DTS_VIEW), transform(D3DTS_PROJECTION));
    const D3DMATRIX toClip =
        blended ? viewProjection : Product(transform(D3DTS_WORLD), viewProjection);
    return ProjectBox(low, high, toClip, viewport);
}

bool GlDevice::EndDrawFold(std::uint64_t before, std::uint64_t& own) {
    own = m_uiFrameFingerprint;
    m_uiFrameFingerprint = before;
    Fold(&own, sizeof(own));
    if (!DrawsIntoBackBuffer() || m_kDrawNotes.size() >= kMostNotes) {
        m_bNotesWhole = true;
    }
    if (m_bNotesWhole) {
        // The frame is drawn whole: nothing of its draws is needed.
        m_kDrawNotes.clear();
        m_kNextBound.m_bSet = false;
        return false;
    }
    return true;
}

void GlDevice::NoteDraw(std::uint64_t before, D3DPRIMITIVETYPE type, std::uint64_t first,
                        std::uint64_t count, const std::uint8_t* memory, std::uint32_t stride) {
    std::uint64_t own = 0;
    if (!EndDrawFold(before, own)) {
        return;
    }
    DrawArrays drawArrays(*this);
    std::vector<VertexArray>& arrays = drawArrays.Get();
    bool pretransformed = false;
    if (!m_pkVertexShader && !CollectArrays(arrays, pretransformed)) {
        arrays.clear();
    }
    const ScreenBox box = DrawBox(type, first, count, memory, stride, arrays, pretransformed);
    m_kDrawNotes.push_back({StateKey(own, pretransformed), box});
}

void GlDevice::NoteClear(std::uint64_t before, std::uint32_t rectCount, const D3DRECT* rects) {
    std::uint64_t own = 0;
    if (!EndDrawFold(before, own)) {
        return;
    }
    const ScreenBox viewport = ViewportBox();
    ScreenBox box = rectCount == 0 ? viewport : ScreenBox{};
    for (std::uint32_t i = 0; i < rectCount; ++i) {
        box.Add(ScreenBox{rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2}.Within(viewport));
    }
    // A clear reads no state but its targets and the viewport.
    std::uint64_t key = FoldBytes(kDrawFoldStart, &own, sizeof(own));
    key = FoldBytes(key, &m_apkRenderTargets, sizeof(m_apkRenderTargets));
    key = FoldBytes(key, &m_pkDepthStencil, sizeof(m_pkDepthStencil));
    key = FoldBytes(key, &m_kViewport, sizeof(m_kViewport));
    m_kDrawNotes.push_back({key, box});
}

bool GlDevice::FindDamage(std::vector<ScreenBox>& damage) const {
    if (!m_bClippedRedraw || m_bNotesWhole || !m_bLastNotesUsable || m_kBackBuffers.empty()) {
        return false;
    }
    const std::vector<DrawNote>& was = m_kLastDrawNotes;
    const std::vector<DrawNote>& is = m_kDrawNotes;
    // Alike heads and tails match one to one; the middles are matched by their longest
    // common run of keys.
    std::size_t head = 0;
    while (head < was.size() && head < is.size() && was[head].m_uiKey == is[head].m_uiKey) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < was.size() - head && tail < is.size() - head &&
           was[was.size() - 1 - tail].m_uiKey == is[is.size() - 1 - tail].m_uiKey) {
        ++tail;
    }
    const std::size_t n = was.size() - head - tail;
    const std::size_t m = is.size() - head - tail;
    std::vector<bool> wasMatched(n, false);
    std::vector<bool> isMatched(m, false);
    if (n != 0 && m != 0 && static_cast<std::uint64_t>(n) * m <= kMostMatchSteps) {
        // lengths[i][j]: the longest common run of was[head + i..] and is[head + j..].
        std::vector<std::uint32_t> lengths((n + 1) * (m + 1), 0);
        const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
        for (std::size_t i = n; i-- > 0;) {
            for (std::size_t j = m; j-- > 0;) {
                lengths[at(i, j)] = was[head + i].m_uiKey == is[head + j].m_uiKey
                                        ? lengths[at(i + 1, j + 1)] + 1
                                        : std::max(lengths[at(i + 1, j)], lengths[at(i, j + 1)]);
            }
        }
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < n && j < m) {
            if (was[head + i].m_uiKey == is[head + j].m_uiKey) {
                wasMatched[i++] = true;
                isMatched[j++] = true;
            } else if (lengths[at(i + 1, j)] >= lengths[at(i, j + 1)]) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    const GlSurface* back = m_kBackBuffers.front();
    const ScreenBox whole{0, 0, static_cast<std::int32_t>(back->Desc().Width),
                          static_cast<std::int32_t>(back->Desc().Height)};
    std::vector<ScreenBox> changed;
    ScreenBox bounds;
    const auto add = [&](const ScreenBox& box) {
        const ScreenBox within = box.Within(whole);
        if (!within.Empty()) {
            changed.push_back(within);
            bounds.Add(within);
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!wasMatched[i]) {
            add(was[head + i].m_kBox);
        }
    }
    for (std::size_t j = 0; j < m; ++j) {
        if (!isMatched[j]) {
            add(is[head + j].m_kBox);
        }
    }
    damage.clear();
    if (changed.size() > 1 && changed.size() <= kMostBandedBoxes) {
        CoverWithBands(changed, kMostDamageRects, damage);
        if (static_cast<double>(TotalArea(damage)) >
            (1.0 - kLeastSparedShare) * static_cast<double>(bounds.Area())) {
            damage.clear();
        }
    }
    if (damage.empty() && !bounds.Empty()) {
        damage.push_back(bounds);
    }
    return static_cast<double>(TotalArea(damage)) <=
           kMostClipped * static_cast<double>(whole.Area());
}

bool GlDevice::ClippedAway() {
    if (!m_bClipping) {
        return false;
    }
    const std::vector<DrawNote>& notes = m_pkReplayNotes ? *m_pkReplayNotes : m_kDrawNotes;
    const std::size_t index = m_uiReplayNote++;
    m_bReplayBoxKnown = index < notes.size();
    if (!m_bReplayBoxKnown) {
        return false;
    }
    m_kReplayBox = notes[index].m_kBox;
    return std::none_of(m_kDamage.begin(), m_kDamage.end(),
                        [this](const ScreenBox& r) { return r.Meets(m_kReplayBox); });
}

void GlDevice::ApplyClip() {
    if (m_bClipping) {
        State().Enable(GL_SCISSOR_TEST);
    }
}

void GlDevice::ScissorTo(const ScreenBox& box) {
    State().Scissor(box.m_iLeft, box.m_iTop, box.m_iRight - box.m_iLeft, box.m_iBottom - box.m_iTop);
}

} // namespace platform::gl_d3d9
