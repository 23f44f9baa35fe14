/*
 * Evaluates a path of position keys: a percentage curve turns time into progress, MapPercentage
 * turns progress into two key indexes and a fraction t, and Position and Frame evaluate the path
 * there. Without CONSTANT_VELOCITY progress is measured against the path keys' times; with it,
 * progress is a share of the arc length and needs the table of cumulative lengths. New path data
 * makes that table stale, and Prepare renews the derived values. Lookups remember their last
 * index, so they change the object.
 */
#include "engine/animation/NiPathCurve.h"

#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiKeyTypeTable.h"
#include "engine/animation/NiPosKey.h"
#include "engine/core/NiStream.h"

#include <cmath>
#include <cstring>

namespace {

// The five-point Gauss-Legendre rule mapped to [0, 1].
constexpr float kPathGaussNodes[5] = {0.046910077f, 0.23076534f, 0.5f, 0.76923466f, 0.9530899f};
constexpr float kPathGaussWeights[5] = {0.11846344f, 0.23931433f, 0.28444445f, 0.23931433f,
                                        0.11846344f};
constexpr unsigned int kPathNewtonSteps = 32;
// Measured in path length, not in t.
constexpr float kPathNewtonTolerance = 0.0001f;

// atan(1) is a quarter of pi, so this factor scales atan to give 1 for a ratio of 1, as banking in
// Frame needs.
float PathFourOverPi() {
    static const float pi = 4.0f * std::atan(1.0f);
    static const float fourOverPi = 4.0f / pi;
    return fourOverPi;
}

} // namespace

// The remembered index belongs to the old keys, so it starts over. The maximum curvature is not
// refreshed until Prepare runs.
void NiPathCurve::SetPathData(NiPosData* data) {
    m_spPathData = data;
    m_uiLastPathIdx = 0;
    MarkLengthStale();
}

void NiPathCurve::SetPercentData(NiFloatData* data) {
    m_spPercentData = data;
    m_uiLastPercentIdx = 0;
}

void NiPathCurve::SetFlag(Flag flag, bool on) {
    m_usFlags = static_cast<std::uint16_t>(on ? (m_usFlags | flag) : (m_usFlags & ~flag));
}

void NiPathCurve::CopySettings(const NiPathCurve& from) {
    m_usFlags = static_cast<std::uint16_t>((m_usFlags & ~SETTING_FLAGS) |
                                           (from.m_usFlags & SETTING_FLAGS));
    m_iBankDir = from.m_iBankDir;
    m_fMaxBankAngle = from.m_fMaxBankAngle;
    m_fSmoothing = from.m_fSmoothing;
    m_sFollowAxis = from.m_sFollowAxis;
}

unsigned int NiPathCurve::PathKeyCount() const {
    return m_spPathData ? m_spPathData->GetNumKeys() : 0;
}

// The caller must make sure that path data exists and that index is below PathKeyCount.
const NiAnimKey* NiPathCurve::PathKey(unsigned int index) const {
    return NiAnimKey::GetKeyAt(m_spPathData->GetKeys(), index, m_spPathData->GetKeySize());
}

bool NiPathCurve::HasKeys() const {
    return PathKeyCount() > 0 && m_spPercentData && m_spPercentData->GetNumKeys() > 0;
}

void NiPathCurve::ComputeMaxCurvature() {
    m_fMaxCurvature = 0.0f;
    if (PathKeyCount() == 0) {
        return;
    }
    const NiKeyKind& kind = NiKeyTypeTable::Get(KC_POS, m_spPathData->GetType());
    if (kind.m_pfnCurvature) {
        m_fMaxCurvature = kind.m_pfnCurvature(m_spPathData->GetKeys(), PathKeyCount());
    }
}

// Measuring cannot give a negative length, so -1 makes GetTotalLength rebuild the table.
void NiPathCurve::MarkLengthStale() {
    m_kLengths.clear();
    m_fTotalLength = -1.0f;
    m_usFlags |= ARC_LENGTH_STALE;
}

void NiPathCurve::Prepare() {
    MarkLengthStale();
    if (GetFlag(CONSTANT_VELOCITY)) {
        BuildLengthTable();
    }
    ComputeMaxCurvature();
}

NiPoint3 NiPathCurve::Derivative(unsigned int i1, unsigned int i2, float t) const {
    NiPoint3 d = NiPoint3::ZERO;
    const NiKeyKind& kind = NiKeyTypeTable::Get(KC_POS, m_spPathData->GetType());
    if (kind.m_pfnFirstDerivative) {
        kind.m_pfnFirstDerivative(t, PathKey(i1), PathKey(i2), &d);
    }
    return d;
}

// Integrates the speed from the segment's start to t: the nodes are squeezed into 0 to t, and the
// outer factor t makes up for it. A constant speed of 4 with t = 0.5 gives a sum of 4 and a length
// of 2. The last key starts no segment and gives 0.
float NiPathCurve::SegmentLength(unsigned int i, float t) const {
    if (i + 1 >= PathKeyCount()) {
        return 0.0f;
    }
    float sum = 0.0f;
    for (unsigned int k = 0; k < 5; ++k) {
        sum += kPathGaussWeights[k] * Derivative(i, i + 1, t * kPathGaussNodes[k]).Length();
    }
    return t * sum;
}

void NiPathCurve::BuildLengthTable() {
    const unsigned int count = PathKeyCount();
    m_kLengths.clear();
    if (count == 0) {
        m_fTotalLength = 0.0f;
    } else {
        // Entry i is the length from the first key to key i: segments of 3 and 5 give 0, 3, 8 and
        // a total of 8.
        m_kLengths.assign(count, 0.0f);
        for (unsigned int i = 0; i + 1 < count; ++i) {
            m_kLengths[i + 1] = m_kLengths[i] + SegmentLength(i, 1.0f);
        }
        m_fTotalLength = m_kLengths.back();
    }
    m_usFlags &= static_cast<std::uint16_t>(~ARC_LENGTH_STALE);
}

float NiPathCurve::GetTotalLength() {
    // Keys replaced in the data object since the measure make it stale as well.
    if (m_fTotalLength < 0.0f || m_kLengths.size() != PathKeyCount()) {
        BuildLengthTable();
    }
    return m_fTotalLength;
}

bool NiPathCurve::MapPercentage(float p, unsigned int& i1, unsigned int& i2, float& t) {
    const unsigned int count = PathKeyCount();
    if (count == 0) {
        return false;
    }
    // Equal indexes tell Position and Frame that there is no segment to interpolate.
    if (count == 1) {
        i1 = i2 = 0;
        t = 0.0f;
        return true;
    }
    const unsigned int last = count - 1;
    // Here p is on the scale of the path keys' times and is clamped to their ends. Keys at 0, 1
    // and 3 with p = 2 give keys 1 and 2 and t = 0.5.
    if (!GetFlag(CONSTANT_VELOCITY)) {
        if (p <= PathKey(0)->GetTime()) {
            i1 = 0;
            i2 = 1;
            t = 0.0f;
            return true;
        }
        if (p >= PathKey(last)->GetTime()) {
            i1 = last - 1;
            i2 = last;
            t = 1.0f;
            return true;
        }
        // The search begins at the last segment found, runs to the end and starts over once from
        // 0. The range test drops an index left from a longer key list.
        unsigned int i = m_uiLastPathIdx < last ? m_uiLastPathIdx : 0;
        bool restarted = false;
        for (;;) {
            const float t0 = PathKey(i)->GetTime();
            const float t1 = PathKey(i + 1)->GetTime();
            if (p == t0 || (p > t0 && p < t1)) {
                m_uiLastPathIdx = i;
                i1 = i;
                i2 = i + 1;
                // Keys of equal times make an empty segment: its start.
                t = t1 > t0 ? (p - t0) / (t1 - t0) : 0.0f;
                return true;
            }
            if (++i == last) {
                if (restarted) {
                    break;
                }
                restarted = true;
                i = 0;
            }
        }
        // Key times that do not increase contain no segment for p: stay where the last
        // lookup was, at its start.
        i1 = m_uiLastPathIdx < last ? m_uiLastPathIdx : 0;
        i2 = i1 + 1;
        t = 0.0f;
        return true;
    }

    // From here p is a share of the total length and wraps: 1.25 becomes 0.25, -0.25 becomes 0.75.
    // Exactly 1 means the end of the path and must be caught before the last wrap, which would
    // turn it into 0.
    if (p == 0.0f) {
        i1 = 0;
        i2 = 1;
        t = 0.0f;
        return true;
    }
    if (p < 0.0f) {
        p = std::fmod(p, 1.0f) + 1.0f;
    }
    if (p == 1.0f) {
        i1 = last - 1;
        i2 = last;
        t = 1.0f;
        return true;
    }
    if (p > 1.0f) {
        p = std::fmod(p, 1.0f);
    }
    // GetTotalLength may rebuild the table, so it comes before the reads of m_kLengths.
    const float s = p * GetTotalLength();
    unsigned int i = 0;
    // The bound keeps i + 1 inside the table even if rounding puts s past the total. Lengths 0, 3,
    // 8 with p = 0.5 give s = 4, segment 1, r = 1 and a first t of 1 / 5 = 0.2.
    while (i + 1 < last && s > m_kLengths[i + 1]) {
        ++i;
    }
    const float r = s - m_kLengths[i];
    const float span = m_kLengths[i + 1] - m_kLengths[i];
    t = span > 0.0f ? r / span : 0.0f;
    // Newton's method corrects the first guess, since equal steps in t need not cover equal
    // lengths. The speed is the slope of SegmentLength, so the length error divided by it is the
    // step in t.
    for (unsigned int step = 0; step < kPathNewtonSteps; ++step) {
        const float e = SegmentLength(i, t) - r;
        if (std::fabs(e) <= kPathNewtonTolerance) {
            break;
        }
        const float speed = Derivative(i, i + 1, t).Length();
        // The negated test stops on a speed that is not a number as well as on zero, before the
        // division.
        if (!(speed > 0.0f)) {
            break;
        }
        t -= e / speed;
    }
    m_uiLastPathIdx = i;
    i1 = i;
    i2 = i + 1;
    return true;
}

NiPoint3 NiPathCurve::Position(unsigned int i1, unsigned int i2, float t) const {
    if (i1 == i2) {
        return static_cast<const NiPosKey*>(PathKey(i1))->GetValue();
    }
    NiPoint3 position = NiPoint3::ZERO;
    const NiKeyKind& kind = NiKeyTypeTable::Get(KC_POS, m_spPathData->GetType());
    if (kind.m_pfnInterpolate) {
        kind.m_pfnInterpolate(t, PathKey(i1), PathKey(i2), &position);
    }
    return position;
}

void NiPathCurve::FrameAt(unsigned int i1, unsigned int i2, float t, NiPoint3& tangent,
                          NiPoint3& normal, NiPoint3& binormal, float& curvature) const {
    NiPosKey::CoordinateFrame(t, PathKey(i1), PathKey(i2), m_spPathData->GetType(), tangent,
                              normal, binormal, curvature);
}

// Works in a fixed order: base frame, flip, follow axis, bank. The curvature from FrameAt,
// possibly blended, is kept for the bank at the end.
NiMatrix3 NiPathCurve::Frame(unsigned int i1, unsigned int i2, float t) const {
    NiMatrix3 frame;
    const unsigned int count = PathKeyCount();
    if (count < 2 || i1 == i2) {
        frame.MakeIdentity();
        return frame;
    }
    NiPoint3 tangent, normal, binormal;
    float curvature = 0.0f;
    FrameAt(i1, i2, t, tangent, normal, binormal, curvature);

    if (!GetFlag(CURVE_FRAME)) {
        // Keeps the side axis level, at right angles to z: a tangent of (1, 0, 0) gives the side
        // (0, 1, 0) and a third axis of (0, 0, 1).
        NiPoint3 side = NiPoint3(0.0f, 0.0f, 1.0f).Cross(tangent);
        if (side.Length() > 1e-6f) {
            side.Normalize();
        } else {
            side = NiPoint3::ZERO;
        }
        frame = NiMatrix3(tangent, side, tangent.Cross(side));
    } else {
        const float s = m_fSmoothing;
        const bool open = GetFlag(OPEN_CURVE);
        // Within s of a segment's end the normal is mixed with the neighbour's, so that the frame
        // does not jump at the key. Zero would divide by zero in the weights.
        if (s != 0.0f) {
            NiPoint3 t0, n0, b0, t1, n1, b1;
            float k0 = 0.0f;
            float k1 = 0.0f;
            if (t <= s && t < 1.0f - s) {
                // Blend with the segment before, which a closed path takes from its end.
                const bool hasPrevious = i1 > 0 || !open;
                if (hasPrevious) {
                    const unsigned int p1 = i1 > 0 ? i1 - 1 : count - 2;
                    // The neighbour's share grows from 0 at t = s to one half at the key: s = 0.25
                    // and t = 0.125 give 0.125 / 0.5 = 0.25.
                    const float w = (s - t) / (2.0f * s);
                    FrameAt(i1, i2, s, t0, n0, b0, k0);
                    FrameAt(p1, p1 + 1, 1.0f - s, t1, n1, b1, k1);
                    normal = n0 * (1.0f - w) + n1 * w;
                    normal.Normalize();
                    curvature = (1.0f - w) * k0 + w * k1;
                    binormal = tangent.Cross(normal);
                }
            } else if (t >= 1.0f - s) {
                // Blend with the segment after, which a closed path takes from its start.
                const unsigned int n1Start = (i2 == count - 1 && !open) ? 0 : i2;
                if (n1Start < count - 1) {
                    // Here w is this segment's own share, falling from 1 at t = 1 - s to one half
                    // at the key, where it meets the other branch's weight.
                    const float w = (s + 1.0f - t) / (2.0f * s);
                    FrameAt(i1, i2, 1.0f - s, t0, n0, b0, k0);
                    FrameAt(n1Start, n1Start + 1, s, t1, n1, b1, k1);
                    normal = n0 * w + n1 * (1.0f - w);
                    normal.Normalize();
                    curvature = w * k0 + (1.0f - w) * k1;
                    binormal = tangent.Cross(normal);
                }
            }
        }
        // Negating two axes keeps the frame's handedness; negating one would mirror the object.
        // The flip below relies on the same rule.
        frame = NiMatrix3(tangent, -normal, -binormal);
    }

    if (GetFlag(FLIP)) {
        frame.SetCol(0, -frame.GetCol(0));
        frame.SetCol(1, -frame.GetCol(1));
    }
    // Moves column 0 to column 1 or 2 and negates the column that takes its place, so the swap
    // stays a rotation.
    if (m_sFollowAxis == 1) {
        const NiPoint3 x = frame.GetCol(0);
        frame.SetCol(0, -frame.GetCol(1));
        frame.SetCol(1, x);
    } else if (m_sFollowAxis == 2) {
        const NiPoint3 x = frame.GetCol(0);
        frame.SetCol(0, -frame.GetCol(2));
        frame.SetCol(2, x);
    }
    if (GetFlag(BANK)) {
        float angle = static_cast<float>(m_iBankDir) * m_fMaxBankAngle;
        // Below the maximum the angle eases in with the curvature: half the maximum gives 4 / pi *
        // atan(0.5), about 0.59 of the full angle.
        if (curvature < m_fMaxCurvature) {
            angle *= PathFourOverPi() * std::atan(curvature / m_fMaxCurvature);
        }
        NiMatrix3 bank;
        bank.MakeRotation(angle, tangent);
        frame = bank * frame;
    }
    return frame;
}

float NiPathCurve::PercentageAt(float time) {
    if (!m_spPercentData || m_spPercentData->GetNumKeys() == 0) {
        return 0.0f;
    }
    return NiFloatKey::InterpolateAt(time, m_spPercentData->GetKeys(), m_spPercentData->GetType(),
                                     m_spPercentData->GetNumKeys(), m_uiLastPercentIdx,
                                     m_spPercentData->GetKeySize());
}

// The link IDs are read in the order path data, percentage data, and ResolveLinks must take the
// objects in that same order.
bool NiPathCurve::LoadSettings(NiStream& stream, bool readFlags) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::int32_t bankDir = 0;
    std::int16_t followAxis = 0;
    if (readFlags && !in.ReadUInt16(m_usFlags)) {
        return false;
    }
    if (!in.ReadValue(bankDir) || !in.ReadFloat(m_fMaxBankAngle) || !in.ReadFloat(m_fSmoothing) ||
        !in.ReadValue(followAxis) || !stream.ReadLinkId() || !stream.ReadLinkId()) {
        return false;
    }
    m_iBankDir = bankDir;
    m_sFollowAxis = followAxis;
    return true;
}

void NiPathCurve::ResolveLinks(NiStream& stream) {
    // Both links are taken before either is checked, so a bad first one does not shift those that
    // follow.
    NiObject* path = stream.TakeNextLinkedObject();
    NiObject* percent = stream.TakeNextLinkedObject();
    m_spPathData = NiDynamicCast<NiPosData>(path);
    m_spPercentData = NiDynamicCast<NiFloatData>(percent);
    if ((path && !m_spPathData) || (percent && !m_spPercentData)) {
        stream.MarkDamaged("path data link names another kind of object");
    }
    m_uiLastPathIdx = 0;
    m_uiLastPercentIdx = 0;
    // Lengths and maximum curvature are not streamed, so they are derived once the keys are
    // present.
    Prepare();
}

void NiPathCurve::RegisterForSaving(NiStream& stream) const {
    if (m_spPathData) {
        m_spPathData->RegisterForSaving(stream);
    }
    if (m_spPercentData) {
        m_spPercentData->RegisterForSaving(stream);
    }
}

bool NiPathCurve::SaveSettings(NiStream& stream) const {
    NiBinaryStream& out = *stream.GetOutputStream();
    return out.WriteUInt16(m_usFlags) && out.WriteValue(static_cast<std::int32_t>(m_iBankDir)) &&
           out.WriteFloat(m_fMaxBankAngle) && out.WriteFloat(m_fSmoothing) &&
           out.WriteValue(static_cast<std::int16_t>(m_sFollowAxis)) &&
           stream.SaveLinkID(m_spPathData) && stream.SaveLinkID(m_spPercentData);
}

bool NiPathCurve::Equals(const NiPathCurve& other) const {
    const auto sameData = [](const NiObject* a, const NiObject* b) {
        return (!a && !b) || (a && b && a->EqualsObject(b));
    };
    if (!sameData(m_spPathData, other.m_spPathData) ||
        !sameData(m_spPercentData, other.m_spPercentData)) {
        return false;
    }
    // The sizes must match before memcmp reads both tables. A measured path differs from an
    // unmeasured one with the same keys.
    if (m_kLengths.empty() != other.m_kLengths.empty() ||
        m_kLengths.size() != other.m_kLengths.size() ||
        (!m_kLengths.empty() && std::memcmp(m_kLengths.data(), other.m_kLengths.data(),
                                            m_kLengths.size() * sizeof(float)) != 0)) {
        return false;
    }
    constexpr std::uint16_t compared = SETTING_FLAGS | ARC_LENGTH_STALE;
    return m_fTotalLength == other.m_fTotalLength &&
           (m_usFlags & compared) == (other.m_usFlags & compared) &&
           m_iBankDir == other.m_iBankDir && m_fMaxBankAngle == other.m_fMaxBankAngle &&
           m_fSmoothing == other.m_fSmoothing && m_sFollowAxis == other.m_sFollowAxis;
}

// The clone shares the key data objects and takes over the measured values, so it needs no
// Prepare.
void NiPathCurve::CopyInto(NiPathCurve& clone) const {
    clone.m_usFlags = m_usFlags;
    clone.m_spPathData = m_spPathData;
    clone.m_spPercentData = m_spPercentData;
    clone.m_iBankDir = m_iBankDir;
    clone.m_fMaxBankAngle = m_fMaxBankAngle;
    clone.m_fSmoothing = m_fSmoothing;
    clone.m_sFollowAxis = m_sFollowAxis;
    clone.m_fMaxCurvature = m_fMaxCurvature;
    clone.m_kLengths = m_kLengths;
    clone.m_fTotalLength = m_fTotalLength;
    clone.m_uiLastPathIdx = 0;
    clone.m_uiLastPercentIdx = 0;
}

void NiPathCurve::GetActiveTimeRange(float& start, float& end) const {
    start = end = 0.0f;
    // The range comes from the percentage keys, which run on animation time; path key times are on
    // the progress scale. Without percentage keys it is 0 to 0.
    if (m_spPercentData && m_spPercentData->GetNumKeys() > 0) {
        const unsigned char size = m_spPercentData->GetKeySize();
        start = NiAnimKey::GetKeyAt(m_spPercentData->GetKeys(), 0, size)->GetTime();
        end = NiAnimKey::GetKeyAt(m_spPercentData->GetKeys(), m_spPercentData->GetNumKeys() - 1,
                                  size)->GetTime();
    }
}

void NiPathCurve::GuaranteeTimeRange(float start, float end) {
    if (m_spPercentData) {
        m_spPercentData->InsertBoundaryKeys(start, end);
    }
}
