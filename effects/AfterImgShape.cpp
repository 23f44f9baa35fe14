/*
 * Keeps the recent points of a trail in a ring and rebuilds a ribbon of triangles from them on
 * each update. Init allocates the ring and the geometry; until then samples are ignored and
 * nothing is built. Start empties the ring, AddSample and Trim move its newest and oldest index,
 * and both Update variants hand BuildRibbon a step that writes one vertex pair per sample, oldest
 * first. An index of -1 at both ends marks the empty ring.
 */
#include "effects/AfterImgShape.h"

#include "data/DataServices.h"
#include "engine/core/NiBound.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiPoint2.h"
#include "platform/Log.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint8_t kClientLogDepartment = 2;
constexpr std::uint8_t kClientLogCommand = 15;

} // namespace

// The function-local static is built on first use, so a sink can be installed even during static
// initialisation. SetFaultSink assigns through the returned reference.
AfterImgShape::FaultSink& AfterImgShape::GetFaultSink() {
    static FaultSink sink;
    return sink;
}

// Both numbers are written low byte first. Value 0x0102 with the text "ab" gives 02 01, then 03 00
// for two characters and the terminator, then 61 62 00.
std::vector<std::uint8_t> AfterImgShape::BuildClientLogBody(std::uint16_t usValue,
                                                            std::string_view text) {
    // The length field is 16 bits: a longer text is cut so that it and its terminator fit.
    const std::size_t length = std::min<std::size_t>(text.size(), 0xFFFE);
    const auto withTerminator = static_cast<std::uint16_t>(length + 1);
    std::vector<std::uint8_t> body;
    body.reserve(4 + withTerminator);
    body.push_back(static_cast<std::uint8_t>(usValue));
    body.push_back(static_cast<std::uint8_t>(usValue >> 8));
    body.push_back(static_cast<std::uint8_t>(withTerminator));
    body.push_back(static_cast<std::uint8_t>(withTerminator >> 8));
    body.insert(body.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    body.push_back(0);
    return body;
}

// The format may consume at most four ints; surplus ones are ignored, and text beyond 159
// characters is cut. An installed sink replaces the send to the zone, while the debug log gets the
// text either way.
void AfterImgShape::ReportFault(const char* pcFormat, int a, int b, int c, int d) {
    char acText[160];
    std::snprintf(acText, sizeof(acText), pcFormat, a, b, c, d);
    platform::Log(platform::LogLevel::Debug, "%s", acText);
    if (const FaultSink& sink = GetFaultSink()) {
        sink(acText);
        return;
    }
    const auto& send = GetDataServices().m_kSendToZone;
    if (send) {
        const std::vector<std::uint8_t> body = BuildClientLogBody(0, acText);
        send(kClientLogDepartment, kClientLogCommand, body.data(), body.size());
    }
}

void AfterImgShape::Init(int iCapacity) {
    // The lower limit leaves room for the two vertex pairs that even a single sample needs. The
    // upper one keeps 2 * 32767 = 65534 vertices within 16-bit indices.
    m_iCapacity = std::clamp(iCapacity, 2, 0x7FFF);
    m_kSamplesA.assign(static_cast<std::size_t>(m_iCapacity), NiPoint3(0.0f, 0.0f, 0.0f));
    m_kSamplesB.assign(static_cast<std::size_t>(m_iCapacity), NiPoint3(0.0f, 0.0f, 0.0f));
    m_iOldest = m_iNewest = -1;

    const auto vertexCount = static_cast<std::uint16_t>(std::min(2 * m_iCapacity, 0xFFFF));
    const auto triangleCount = static_cast<std::uint16_t>(2 * (m_iCapacity - 1));
    auto* pkVertices = new NiPoint3[vertexCount];
    auto* pkColors = new NiColorA[vertexCount];
    auto* pkTextures = new NiPoint2[vertexCount];
    for (std::uint16_t i = 0; i < vertexCount; ++i) {
        pkVertices[i] = NiPoint3(0.0f, 0.0f, 0.0f);
        pkColors[i] = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
        pkTextures[i] = NiPoint2(0.0f, 0.0f);
    }
    auto* pusTriangles = new std::uint16_t[3u * triangleCount];
    // Pairs k and k + 1 span a quad of two triangles: k = 0 gives 0,1,2 and 1,3,2. BuildRibbon
    // leaves these indices alone, because it puts the oldest sample at vertex 0 wherever the ring
    // starts and changes only the active counts.
    for (int k = 0; k + 1 < m_iCapacity; ++k) {
        const auto v = static_cast<std::uint16_t>(2 * k);
        std::uint16_t* t = pusTriangles + 6 * k;
        t[0] = v;
        t[1] = static_cast<std::uint16_t>(v + 1);
        t[2] = static_cast<std::uint16_t>(v + 2);
        t[3] = static_cast<std::uint16_t>(v + 1);
        t[4] = static_cast<std::uint16_t>(v + 3);
        t[5] = static_cast<std::uint16_t>(v + 2);
    }
    NiTriShapeDynamicDataPtr spData =
        new NiTriShapeDynamicData(vertexCount, pkVertices, nullptr, pkColors, pkTextures, 1, 0,
                                  triangleCount, pusTriangles, 0, 0);
    // This bound holds until BuildRibbon computes one from real vertices. The derived constructor
    // sets the radius, so it is known before Init runs.
    spData->SetBound(NiBound(NiPoint3(0.0f, 0.0f, 0.0f), m_fBoundRadius));
    spData->SetConsistency(NiGeometryData::VOLATILE);
    m_spGeometry = new NiTriShape(spData);
    m_spGeometry->SetName(kGeometryName);

    m_spAlpha = new NiAlphaProperty();
    m_spAlpha->SetFlags(0x12ED);
    m_spAlpha->SetTestRef(0);
    // The ribbon is hidden by nearer geometry but writes no depth, so it does not block what is
    // drawn behind it later.
    m_spZBuffer = new NiZBufferProperty();
    m_spZBuffer->SetZBufferTest(true);
    m_spZBuffer->SetZBufferWrite(false);
    m_spZBuffer->SetTestFunction(3);
    m_spStencil = new NiStencilProperty();
    m_spStencil->SetStencilOn(false);
    m_spStencil->SetStencilFunction(4);
    m_spStencil->SetStencilReference(0);
    m_spStencil->SetStencilMask(0xFFFFFFFFu);
    m_spStencil->SetStencilFailAction(0);
    m_spStencil->SetStencilPassZFailAction(0);
    m_spStencil->SetStencilPassAction(3);
    m_spStencil->SetDrawMode(3);
    m_spGeometry->AddProperty(m_spAlpha);
    m_spGeometry->AddProperty(m_spZBuffer);
    m_spGeometry->AddProperty(m_spStencil);
}

NiTriShapeDynamicData* AfterImgShape::GetData() const {
    return m_spGeometry ? NiDynamicCast<NiTriShapeDynamicData>(m_spGeometry->GetModelData())
                        : nullptr;
}

void AfterImgShape::Start() {
    // The sample arrays keep their old contents; with both indices at -1, GetCount returns 0 and
    // BuildRibbon stops before reading them.
    m_iOldest = m_iNewest = -1;
    m_bActive = true;
    m_bPaused = false;
    if (m_spGeometry) {
        m_spGeometry->SetAppCulled(false);
    }
}

int AfterImgShape::GetCount() const {
    if (m_iNewest < 0 || m_iOldest < 0) {
        return 0;
    }
    // A negative difference means the ring has wrapped: with capacity 300, oldest 298 and newest
    // 1, -297 + 300 + 1 gives 4 samples.
    int count = m_iNewest - m_iOldest;
    if (count < 0) {
        count += m_iCapacity;
    }
    return count + 1;
}

void AfterImgShape::AddSample(const NiPoint3& kA, const NiPoint3& kB) {
    if (m_kSamplesA.empty()) {
        return;
    }
    // Counts the unused slots between newest and oldest. Capacity 300 with oldest 0 and newest 299
    // gives -300 + 300 = 0, a full ring; the empty ring (-1, -1) gives 299, so its first sample
    // does not push the oldest index on.
    int free = m_iOldest - m_iNewest - 1;
    if (m_iOldest - m_iNewest <= 0) {
        free += m_iCapacity;
    }
    const int newest = m_iNewest + 1 >= m_iCapacity ? 0 : m_iNewest + 1;
    if (free <= 0) {
        // The new sample overwrites the oldest slot, so the oldest index moves one past it. It is
        // computed from the previous newest index and must therefore be set before that changes:
        // newest 299 of 300 gives oldest 1.
        m_iOldest = m_iNewest + 2 >= m_iCapacity ? m_iNewest + 2 - m_iCapacity : m_iNewest + 2;
    }
    m_iNewest = newest;
    if (m_iOldest < 0) {
        m_iOldest = 0;
    }
    m_kSamplesA[static_cast<std::size_t>(m_iNewest)] = kA;
    m_kSamplesB[static_cast<std::size_t>(m_iNewest)] = kB;
}

void AfterImgShape::Trim(int n) {
    const int count = GetCount();
    if (count == 0 || n <= 0) {
        return;
    }
    if (n < count) {
        // Only the index moves: with capacity 300, five samples from slot 298 trimmed by 3 start
        // at slot 1, leaving slots 1 and 2.
        m_iOldest = (m_iOldest + n) % m_iCapacity;
    } else {
        m_iOldest = m_iNewest;
    }
}

bool AfterImgShape::BuildRibbon(const char* pcShapeName, RibbonPair pair) {
    NiTriShapeDynamicData* pkData = GetData();
    if (!m_bActive || m_bPaused || !pkData) {
        return false;
    }
    int count = GetCount();
    if (count == 0) {
        return false;
    }
    NiPoint3* pkVerts = pkData->GetVertices();
    NiPoint2* pkTextures = pkData->GetTextures();
    NiColorA* pkColors = pkData->GetColors();
    if (!pkVerts || !pkTextures || !pkColors) {
        ReportFault("AfterImgShape0::Update() pkVerts:%d, pkTextures:%d, pkColors:%d\n",
                    pkVerts != nullptr, pkTextures != nullptr, pkColors != nullptr, 0);
        return false;
    }
    const int vertexCapacity = 2 * m_iCapacity;
    if (m_iOldest < 0 || m_iOldest >= m_iCapacity) {
        char acFormat[96];
        // The first pass fills in the shape name only; each doubled percent sign becomes a single
        // one, leaving four int placeholders for ReportFault.
        std::snprintf(acFormat, sizeof(acFormat), "%s::Update() nPosStart is %%d count %%d %%d->%%d\n",
                      pcShapeName);
        ReportFault(acFormat, m_iOldest, count, m_iOldest, m_iNewest);
        return false;
    }
    if (m_iNewest < 0 || m_iNewest >= m_iCapacity) {
        ReportFault("AfterImgShape0::Update() nPosEnd is %d count %d %d->%d\n", m_iNewest, count,
                    m_iOldest, m_iNewest);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const int x2 = 2 * i;
        if (x2 >= vertexCapacity) {
            ReportFault("AfterImgShape0::Update() iX2 is %d count %d %d->%d\n", x2, count,
                        m_iOldest, m_iNewest);
            return false;
        }
        if (x2 + 1 >= vertexCapacity) {
            ReportFault("AfterImgShape0::Update() ix2+1 is %d count %d %d->%d\n", x2 + 1, count,
                        m_iOldest, m_iNewest);
            return false;
        }
        pair(i, pkVerts[x2], pkVerts[x2 + 1]);
        // The first texture coordinate runs from 1 at the oldest sample to 0 at the newest; the
        // second of five samples gets 1 - 1/4 = 0.75. A lone sample takes c = 0, which avoids
        // dividing by zero.
        const float c = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        pkTextures[x2] = NiPoint2(1.0f - c, 1.0f);
        pkTextures[x2 + 1] = NiPoint2(1.0f - c, 0.0f);
        pkColors[x2] = m_kColor;
        pkColors[x2 + 1] = m_kColor;
    }
    if (count == 1) {
        // A single sample is doubled so that the ribbon has two pairs.
        pkVerts[2] = pkVerts[0];
        pkVerts[3] = pkVerts[1];
        pkTextures[2] = pkTextures[0];
        pkTextures[3] = pkTextures[1];
        pkColors[2] = pkColors[0];
        pkColors[3] = pkColors[1];
        count = 2;
    }
    // Five samples activate 8 triangles and 10 vertices; stale vertices beyond that range are not
    // drawn.
    pkData->SetActiveTriangleCount(static_cast<std::uint16_t>(2 * count - 2));
    pkData->SetActiveVertexCount(static_cast<std::uint16_t>(2 * count));
    pkData->SetChangedMarks(NiGeometryData::POSITIONS_CHANGED | NiGeometryData::COLORS_CHANGED |
                            NiGeometryData::TEXTURES_CHANGED);
    NiBound bound;
    bound.ComputeFromData(2 * count, pkVerts);
    pkData->SetBound(bound);
    m_spGeometry->Update(0.0f);
    return true;
}

bool AfterImgShape0::Update(float) {
    return BuildRibbon("AfterImgShape0", [this](int i, NiPoint3& a, NiPoint3& b) {
        a = GetSampleA(i);
        b = GetSampleB(i);
    });
}

AfterImgShape1::ViewSource& AfterImgShape1::GetViewSource() {
    static ViewSource source;
    return source;
}

bool AfterImgShape1::Update(float) {
    NiPoint3 kView(1.0f, 0.0f, 0.0f);
    // An installed source takes precedence over the scene camera. Either one failing skips the
    // rebuild, so the geometry keeps its previous shape.
    if (const ViewSource& source = GetViewSource()) {
        if (!source(kView)) {
            return false;
        }
    } else {
        const NiCamera* pkCamera = FieldScene::Instance().GetCamera();
        if (!pkCamera) {
            return false;
        }
        kView = pkCamera->GetWorldDirection();
    }
    const int count = GetCount();
    const float fHalf = m_fWidth * 0.5f;
    NiPoint3 previousD(0.0f, 0.0f, 0.0f);
    // The step relies on being called in order from the oldest sample, since m_kSide and previousD
    // carry over from one call to the next. Sample 0 sets m_kSide afresh, so no direction leaks in
    // from the previous frame.
    return BuildRibbon("AfterImgShape1", [&](int i, NiPoint3& a, NiPoint3& b) {
        const NiPoint3& point = GetSampleA(i);
        if (count < 2) {
            a = b = point;
            return;
        }
        if (i + 1 < count) {
            const NiPoint3 d = point - GetSampleA(i + 1);
            if (i == 0) {
                m_kSide = d.NormalizedCross(kView);
            } else {
                // Adding the previous side smooths bends in the ribbon. The new cross product is
                // not normalised first, so longer steps between samples turn the side more
                // strongly.
                NiPoint3 side = m_kSide + d.Cross(kView);
                side.Unitize();
                m_kSide = side;
            }
            previousD = d;
        } else {
            // The newest sample has no successor, so it takes its direction from the last segment,
            // without smoothing.
            m_kSide = previousD.NormalizedCross(kView);
        }
        // Each edge lies half the width from the sample: a width of 8 puts them 4 units to either
        // side.
        a = point + m_kSide * fHalf;
        b = point - m_kSide * fHalf;
    });
}
