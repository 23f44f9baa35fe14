#pragma once
// Runs the sky model's animations on the game clock so that their key range spans one
// game day (on the map "KDVictor" they run on plain game seconds).

#include "engine/core/NiAVObject.h"

#include <cstdint>
#include <string_view>

class SkyCtrl {
public:
    SkyCtrl() = default;
    virtual ~SkyCtrl();
    SkyCtrl(const SkyCtrl&) = delete;
    SkyCtrl& operator=(const SkyCtrl&) = delete;

    // Stores the sky, starts its controllers at 0 and takes their latest end time, in
    // whole seconds, as the cycle length. Always true.
    virtual bool Attach(NiAVObject* pkSky);
    virtual void Reserved(int, int) {}
    // Updates the sky at the game time scaled to the cycle, for a map of the map table.
    virtual void Update(float fTime, std::string_view mapName);
    void Clear();

    NiAVObject* GetSky() const { return m_spSky; }
    std::int32_t GetCycleLength() const { return m_iCycleLength; }
    // The sky's time for a game time: game time / (day length / cycle length), or the
    // game time itself on "KDVictor".
    static float SkyTime(float fGameTime, float fDayLength, std::int32_t iCycle,
                         std::string_view mapName);

private:
    NiAVObjectPtr m_spSky;
    std::int32_t m_iCycleLength = 0;
};
