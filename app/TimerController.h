#pragma once
// A reference-counted timer that calls a stored callback with its name: a given number of
// times (the repeat count) or, after SetTime, endlessly every period. Its owner drives it
// with Update and the current time.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <boost/function.hpp>

#include <cstdint>
#include <string>

class TimerController : public NiRefObject {
public:
    using Callback = boost::function<void(const char*)>;

    TimerController() = default;
    explicit TimerController(float fPeriod) : m_fPeriod(fPeriod) {}

    // Advances to fNow while active (the first update after a start only takes the time).
    virtual void Update(float fNow);
    // Calls the callback with the name; an empty callback does nothing.
    virtual void Fire();

    void SetCallback(const Callback& kCallback) { m_kCallback = kCallback; }
    void SetName(const std::string& kName) { m_kName = kName; }
    std::string GetName() const { return m_kName; }
    float GetPeriod() const { return m_fPeriod; }
    // Remaining := period := fTime, and the repeats become endless.
    void SetTime(float fTime);
    // The number of firings a Start arms (1 by default; 0 refuses to start).
    void SetRepeatCount(std::int32_t iCount) { m_iRepeatCount = iCount; }
    // Switches the timer on or off; switching on with a repeat count of 0 leaves it off
    // and returns false. Returns the new state.
    bool Start(bool bOn);
    bool IsActive() const { return m_bActive; }
    std::int32_t GetRemainingRepeats() const { return m_iRemainingRepeats; }

    // Counts fElapsed down; true when it fired.
    bool Tick(float fElapsed);

private:
    Callback m_kCallback;
    std::string m_kName;
    float m_fRemaining = 0.0f;
    float m_fPeriod = 0.0f;
    float m_fLastTime = 0.0f;
    std::int32_t m_iRemainingRepeats = 1; // 0 or negative: endless
    std::int32_t m_iRepeatCount = 1;
    bool m_bActive = false;
};
