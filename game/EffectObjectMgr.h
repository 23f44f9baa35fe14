#pragma once
// The effects the server places in the world as objects (the map and scenario messages):
// one effect per 16-bit object key, on the ground below the record's map point. The
// process-wide manager is made on first use.

#include "effects/Effect.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

class Char;

// One placed effect as the messages carry it (48 bytes, little-endian).
struct EffectObjectRecord {
    static constexpr std::size_t kSize = 48;
    static constexpr std::uint16_t kByName = 0xFFFF;

    std::uint16_t m_usKey = 0;
    std::string m_kName;         // 32 bytes at 2: the effect's index name
    std::uint32_t m_uiX = 0;     // 34
    std::uint32_t m_uiY = 0;     // 38
    std::uint8_t m_ucRotation = 0; // 42: steps of 2 degrees about the vertical axis
    // 43: 0xFFFF places the effect by name; another value is the handle of the character
    // the named effect follows.
    std::uint16_t m_usEffectId = kByName;
    std::uint16_t m_usScale = 1000;       // 45: thousandths
    std::uint8_t m_ucFlags = 0;           // 47: bit 0 loops

    // The record at `bytes`; none when fewer than 48 bytes remain.
    static std::optional<EffectObjectRecord> Read(const std::uint8_t* bytes, std::size_t size);
    void Write(std::uint8_t (&bytes)[kSize]) const;
};

class EffectObjectMgr {
public:
    static EffectObjectMgr* GetInstance();

    // Places the record's effect; an effect already under its key is replaced. False
    // (the old effect kept) when the effect cannot be made.
    bool Add(const EffectObjectRecord& kRecord);
    // Every stored effect leaves the effect manager; the map empties.
    void RemoveAll();
    // Notes the actor's handle (message 6/5).
    void WatchActor(const Char* pkActor);
    Effect* Find(std::uint16_t usKey) const;
    std::size_t GetCount() const { return m_kEffects.size(); }
    bool IsWatched(std::uint16_t usHandle) const { return m_kWatched.count(usHandle) != 0; }

private:
    std::map<std::uint16_t, EffectPtr> m_kEffects;
    std::set<std::uint16_t> m_kWatched;
};
