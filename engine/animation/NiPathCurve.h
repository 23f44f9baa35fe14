#pragma once
// The shared state and algorithms of path animation (NiPathInterpolator and the older
// NiPathController): an object moves along a curve of position keys at a speed given by
// percentage keys, optionally turning to follow the curve, banking into bends and moving
// at a constant speed along the curve.
//
// Without constant velocity the path keys' times are percentages: the percentage at a
// time is matched against them. With constant velocity a percentage of 0..1 spans the
// whole arc length (measured once into a table of lengths up to each key) and wraps
// around outside that range.

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiPosData.h"
#include "engine/core/NiMatrix3.h"

#include <cstdint>
#include <vector>

class NiStream;

class NiPathCurve {
public:
    enum Flag : std::uint16_t {
        ARC_LENGTH_STALE = 0x0001,
        OPEN_CURVE = 0x0002,
        CURVE_FRAME = 0x0004,
        BANK = 0x0008,
        CONSTANT_VELOCITY = 0x0010,
        FOLLOW = 0x0020,
        FLIP = 0x0040,
    };
    // The bits that describe the animation (the stale mark is state).
    static constexpr std::uint16_t SETTING_FLAGS = 0x007E;

    NiPosData* GetPathData() const { return m_spPathData; }
    NiFloatData* GetPercentData() const { return m_spPercentData; }
    // Either change drops the arc-length table and the cached key indices.
    void SetPathData(NiPosData* data);
    void SetPercentData(NiFloatData* data);

    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t flags) { m_usFlags = flags; }
    bool GetFlag(Flag flag) const { return (m_usFlags & flag) != 0; }
    void SetFlag(Flag flag, bool on);
    int GetBankDirection() const { return m_iBankDir; }
    void SetBankDirection(int direction) { m_iBankDir = direction; }
    float GetMaxBankAngle() const { return m_fMaxBankAngle; }
    void SetMaxBankAngle(float radians) { m_fMaxBankAngle = radians; }
    float GetSmoothing() const { return m_fSmoothing; }
    void SetSmoothing(float smoothing) { m_fSmoothing = smoothing; }
    short GetFollowAxis() const { return m_sFollowAxis; }
    void SetFollowAxis(short axis) { m_sFollowAxis = axis; }
    float GetMaxCurvature() const { return m_fMaxCurvature; }
    // The largest curvature of the path keys (0 without keys).
    void ComputeMaxCurvature();
    // Copies the animation settings (not the data, table or caches) of another path.
    void CopySettings(const NiPathCurve& from);

    // The arc length of the whole path, measuring it into the table first when needed;
    // 0 without keys.
    float GetTotalLength();
    const std::vector<float>& GetLengthTable() const { return m_kLengths; }
    // Drops the table (the next constant-velocity lookup measures again).
    void MarkLengthStale();
    // What the link step does after the data is known: the table is marked stale and,
    // with constant velocity, measured at once; the maximum curvature is computed.
    void Prepare();

    // The length of the segment from key i to key i + 1 up to parameter t (0..1), by
    // five-point Gauss-Legendre quadrature of the speed.
    float SegmentLength(unsigned int i, float t) const;
    // The segment (i1, i2) and its parameter t at percentage p. False without path keys.
    // A path of one key answers (0, 0, 0).
    bool MapPercentage(float p, unsigned int& i1, unsigned int& i2, float& t);
    // The point on segment (i1, i2) at t.
    NiPoint3 Position(unsigned int i1, unsigned int i2, float t) const;
    // The rotation whose columns are the object's local axes at (i1, i2, t).
    NiMatrix3 Frame(unsigned int i1, unsigned int i2, float t) const;
    // The percentage at a time (0 without percentage keys).
    float PercentageAt(float time);
    // Both data objects hold keys.
    bool HasKeys() const;

    // Settings and the two data links (read as link ids; taken by ResolveLinks). The
    // flags are read only when `readFlags` (the controller of older files keeps them in
    // its controller flags).
    bool LoadSettings(NiStream& stream, bool readFlags);
    // Takes both data objects and prepares the path.
    void ResolveLinks(NiStream& stream);
    void RegisterForSaving(NiStream& stream) const;
    bool SaveSettings(NiStream& stream) const;
    // Data, tables, total length, the setting bits and settings (not the curvature).
    bool Equals(const NiPathCurve& other) const;
    // A clone's path: the same data objects, settings, curvature, table and length.
    void CopyInto(NiPathCurve& clone) const;

    // Time-range operations on the percentage data.
    void GetActiveTimeRange(float& start, float& end) const;
    void GuaranteeTimeRange(float start, float end);

private:
    void BuildLengthTable();
    NiPoint3 Derivative(unsigned int i1, unsigned int i2, float t) const;
    void FrameAt(unsigned int i1, unsigned int i2, float t, NiPoint3& tangent, NiPoint3& normal,
                 NiPoint3& binormal, float& curvature) const;
    const NiAnimKey* PathKey(unsigned int index) const;
    unsigned int PathKeyCount() const;

    std::uint16_t m_usFlags = ARC_LENGTH_STALE | OPEN_CURVE;
    unsigned int m_uiLastPathIdx = 0;
    unsigned int m_uiLastPercentIdx = 0;
    NiPosDataPtr m_spPathData;
    NiFloatDataPtr m_spPercentData;
    std::vector<float> m_kLengths;
    float m_fTotalLength = -1.0f;
    float m_fMaxBankAngle = 0.0f;
    float m_fSmoothing = 0.0f;
    short m_sFollowAxis = 0;
    float m_fMaxCurvature = 0.0f;
    int m_iBankDir = 1;
};
