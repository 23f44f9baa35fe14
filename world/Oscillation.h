#pragma once
// A shake: a decaying square wave of plus or minus an amplitude whose sign follows a sine
// of the period. The owner updates it once per frame and reads the displacement. The
// camera and every character keep one (OscillationEx, whose axis selector the owner reads
// to choose the offset's direction). Shakes start from rows of the shake table or from
// explicit values.

#include "data/DataRow.h"

#include <cfloat>
#include <cstdint>
#include <string_view>

class Oscillation {
public:
    Oscillation() = default;
    virtual void Reset();
    virtual ~Oscillation() = default;
    Oscillation(const Oscillation&) = default;
    Oscillation& operator=(const Oscillation&) = default;

    void Start(float fAmplitude, float fTime);
    // One frame: the displacement of this time; the shake stops by itself once the
    // amplitude has decayed below 0.01.
    void Update(float fTime);
    bool HasDuration() const { return m_fLastUpdateTime != FLT_MAX; }

    float GetDisplacement() const { return m_fDisplacement; }
    float GetAmplitude() const { return m_fAmplitude; }
    float GetPeriod() const { return m_fPeriod; }
    float GetDecayRate() const { return m_fDecayRate; }

protected:
    float m_fLastUpdateTime = FLT_MAX; // the largest float: stopped
    float m_fNextBoundary = 0.025f;
    float m_fPeriod = 0.1f;
    float m_fAmplitude = 0.0f;
    float m_fTargetAmplitude = 0.0f;
    float m_fDisplacement = 0.0f;
    float m_fPhaseOrigin = 0.0f;
    float m_fPhaseOffset = 0.0f;
    float m_fDecayRate = 0.5f;
};

class OscillationEx : public Oscillation {
public:
    void Reset() override;

    // The first boundary uses the period in force before this call.
    void Start(float fAmplitude, float fPeriod, float fDecayRate, std::int32_t iAxis, float fTime);
    // A shake-table row: amplitude, period and decay in hundredths, then the axis.
    void StartFromRecord(const DataRow& kRow, float fTime);
    // Nothing when no row has the id.
    void StartById(std::int16_t sId, float fTime);

    std::int32_t GetAxisSelector() const { return m_iAxisSelector; }

private:
    std::int32_t m_iAxisSelector = 0;
};

// The first shake-table row with the id; an empty row when none (or no table).
DataRow FindShakeInfo(std::int16_t sId);
std::uint32_t GetShakeInfoCount();
// The shake name of a kind (0 to 8) that animation text keys name; empty for others.
std::string_view GetOscillationName(int iKind);
