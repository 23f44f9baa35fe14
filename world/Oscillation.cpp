/*
 * Runs a shake from Start until its amplitude has faded, one Update per frame. The last update
 * time doubles as the running flag: FLT_MAX means stopped, and Update then does nothing.
 * OscillationEx adds an axis and fills the parameters from a shake-table row, which is looked up
 * by a linear scan over the ids.
 */
#include "world/Oscillation.h"

#include "data/WorldTables.h"

#include <cmath>
#include <numbers>

void Oscillation::Reset() {
    m_fAmplitude = 0.0f;
    m_fTargetAmplitude = 0.0f;
    m_fDisplacement = 0.0f;
    m_fLastUpdateTime = FLT_MAX;
}

void Oscillation::Start(float fAmplitude, float fTime) {
    m_fPhaseOrigin = fTime;
    m_fLastUpdateTime = fTime;
    m_fTargetAmplitude = 0.0f;
    m_fAmplitude = fAmplitude;
    // A quarter period after the start is the sine's first peak: with a period of 0.1 and a start
    // at 2.0 it lies at 2.025.
    m_fNextBoundary = fTime + m_fPeriod * 0.25f;
}

void Oscillation::Update(float fTime) {
    if (!HasDuration()) {
        return;
    }
    float fDt = fTime - m_fLastUpdateTime;
    const float fNow = m_fLastUpdateTime + fDt;
    // Each half-period boundary crossed pins the phase on a peak of the sine, so frames
    // alternate however long they last.
    if (m_fLastUpdateTime < m_fNextBoundary && m_fNextBoundary < fNow) {
        // Moving the origin by the overshoot puts the phase exactly on the boundary. With period
        // 0.1, start 0 and no offset, an update at 0.04 passes 0.025: the origin becomes 0.015,
        // the phase time 0.025 and the sine 1. The next boundary is 0.09; an update at 0.1 gives
        // phase time 0.075 and sine -1.
        m_fPhaseOrigin += fNow - m_fNextBoundary;
        // In a crossing frame the amplitude decays only for the time up to the boundary.
        fDt = m_fNextBoundary - m_fLastUpdateTime;
        m_fNextBoundary = fNow + m_fPeriod * 0.5f;
    }
    m_fLastUpdateTime = fNow;
    const float fPhase = 2.0f * std::numbers::pi_v<float> *
                         (fNow - m_fPhaseOrigin + m_fPhaseOffset) / m_fPeriod;
    m_fDisplacement = std::sin(fPhase) >= 0.0f ? m_fAmplitude : -m_fAmplitude;
    // Amplitude 1 with target 0, rate 0.5 and a step of 0.02 becomes 0.99.
    m_fAmplitude += (m_fTargetAmplitude - m_fAmplitude) * m_fDecayRate * fDt;
    if (m_fAmplitude < 0.01f) {
        m_fLastUpdateTime = FLT_MAX;
        m_fDisplacement = 0.0f;
    }
}

void OscillationEx::Reset() {
    Oscillation::Reset();
    m_iAxisSelector = 0;
}

void OscillationEx::Start(float fAmplitude, float fPeriod, float fDecayRate, std::int32_t iAxis,
                          float fTime) {
    m_iAxisSelector = iAxis;
    Oscillation::Start(fAmplitude, fTime);
    m_fPeriod = fPeriod;
    m_fDecayRate = fDecayRate;
}

void OscillationEx::StartFromRecord(const DataRow& kRow, float fTime) {
    if (!kRow) {
        return;
    }
    Start(static_cast<float>(kRow.U32(2)) / 100.0f, static_cast<float>(kRow.U32(6)) / 100.0f,
          static_cast<float>(kRow.U32(10)) / 100.0f, kRow.I32(14), fTime);
}

void OscillationEx::StartById(std::int16_t sId, float fTime) {
    StartFromRecord(FindShakeInfo(sId), fTime);
}

std::uint32_t GetShakeInfoCount() {
    const ShakeEffectViewInfoTab* pkTable = ShakeEffectViewInfoTab::GetInstance();
    return pkTable ? pkTable->GetRowCount() : 0;
}

DataRow FindShakeInfo(std::int16_t sId) {
    const ShakeEffectViewInfoTab* pkTable = ShakeEffectViewInfoTab::GetInstance();
    // Without a table the count is 0, so the loop never reaches the null table pointer.
    const std::uint32_t uiCount = GetShakeInfoCount();
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (kRow.I16(0) == sId) {
            return kRow;
        }
    }
    return DataRow();
}

std::string_view GetOscillationName(int iKind) {
    static constexpr std::string_view kNames[] = {
        "FMyCamOsc", "FEneCamOsc", "FParCamOsc", "FAllCamOsc", "MyCamOsc",
        "EneCamOsc", "ParCamOsc",  "AllCamOsc",  "DmgOsc"};
    if (iKind < 0 || iKind >= static_cast<int>(std::size(kNames))) {
        return {};
    }
    return kNames[iKind];
}
