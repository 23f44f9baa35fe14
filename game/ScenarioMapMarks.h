#pragma once
// The map marks of scripted scenes (27/23): one mark per handle, with its place, its kind
// (which picture it shows) and the game time it ends. A mark of a handle already held
// replaces the old one.
//
// Entry (15 bytes): u16 handle; u32 x; u32 y; u8 kind; u32 lifetime in milliseconds.

#include <cstddef>
#include <cstdint>
#include <map>

class ScenarioMapMarks {
public:
    static constexpr std::size_t kEntrySize = 15;
    // The kinds with a picture of their own; every other kind shows the default mark.
    static constexpr std::uint8_t kDefaultPicture = 0;

    struct Mark {
        float m_fX = 0.0f;
        float m_fY = 0.0f;
        std::uint8_t m_ucKind = 0;
        std::uint8_t m_ucPicture = kDefaultPicture;
        float m_fEndTime = 0.0f;
    };

    // Takes `uiCount` entries from `pucEntries` (the caller has checked they are there).
    void Take(const std::uint8_t* pucEntries, std::size_t uiCount, float fNow);
    void Clear() { m_kMarks.clear(); }
    const Mark* Find(std::uint16_t usHandle) const;
    std::size_t GetCount() const { return m_kMarks.size(); }
    static std::uint8_t PictureOf(std::uint8_t ucKind);

private:
    std::map<std::uint16_t, Mark> m_kMarks;
};
