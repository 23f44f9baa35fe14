#pragma once
// The map windows' view of a map's rows: its MapViewInfo row (id, name, scale, the full-map
// and world-map switches, bounds, list order) and its MapInfo row (display name, world-map
// region number), and the helpers the minimap, full map and world map share.

#include "data/DataRow.h"
#include "engine/core/NiColor.h"
#include "ui/RkWin.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mapwin {

inline constexpr std::size_t kMapNameSize = 12;
inline constexpr std::size_t kDisplayNameSize = 32;
inline constexpr std::uint32_t kThemeTexture = 4;

inline const NiColorA kTitleYellow(1.0f, 1.0f, 0.0f, 1.0f);
inline const NiColorA kTextWhite(1.0f, 1.0f, 1.0f, 1.0f);

// A MapViewInfo row; every field reads 0 (empty) when the row is too short.
class ViewRow {
public:
    explicit ViewRow(DataRow kRow) : m_kRow(kRow) {}
    explicit operator bool() const { return static_cast<bool>(m_kRow) && m_kRow.Has(kListOrder, 1); }
    std::uint16_t GetId() const { return Has() ? m_kRow.U16(0) : 0; }
    std::string GetName() const { return Has() ? std::string(m_kRow.Text(2, kMapNameSize)) : std::string(); }
    float GetScale() const { return Has() ? m_kRow.F32(kScale) : 0.0f; }
    bool AllowsFullMap() const { return Has() && m_kRow.U8(kFullMap) != 0; }
    bool HasWorldMap() const { return Has() && m_kRow.U8(kWorldMap) != 0; }
    // Bounds x0, y0, x1, y1.
    std::uint16_t GetBound(int i) const {
        return Has() ? m_kRow.U16(kBounds + 2 * static_cast<std::size_t>(i & 3)) : 0;
    }
    std::uint8_t GetListOrder() const { return Has() ? m_kRow.U8(kListOrder) : 0; }

private:
    static constexpr std::size_t kScale = 112;
    static constexpr std::size_t kFullMap = 130;
    static constexpr std::size_t kWorldMap = 131;
    static constexpr std::size_t kBounds = 169;
    static constexpr std::size_t kListOrder = 211;
    bool Has() const { return static_cast<bool>(*this); }
    DataRow m_kRow;
};

// The map's view row by its 12-character name.
ViewRow FindViewRow(std::string_view map);
// The display name of the map's MapInfo row; empty without the row.
std::string DisplayName(std::string_view map);
// The display name of a MapInfo row.
std::string DisplayNameOf(const DataRow& kInfo);

// The application's time in seconds.
float NowSeconds();

inline void ShowWin(RkWin* pkWin, bool bShow) {
    if (pkWin) {
        pkWin->Show(bShow);
    }
}

} // namespace mapwin
