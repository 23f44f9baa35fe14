#pragma once
// Which guild each character belongs to, as the server tells it (29/141): the character's
// 16-bit value to its 32-bit guild number. At most one map for the whole program: made at
// its first use (GetGuildIdMap), emptied at each map change of the main character and
// destroyed when the game screen stops, so each stay starts with an empty map.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class GuildIdMap {
public:
    // Replaces any entry of the character.
    void Set(std::uint16_t usCharacter, std::uint32_t uiGuild) { m_kGuilds[usCharacter] = uiGuild; }
    std::optional<std::uint32_t> Find(std::uint16_t usCharacter) const {
        const auto it = m_kGuilds.find(usCharacter);
        return it == m_kGuilds.end() ? std::nullopt : std::optional<std::uint32_t>(it->second);
    }
    std::size_t GetCount() const { return m_kGuilds.size(); }
    void Clear() { m_kGuilds.clear(); }

    // The single map, made empty when there is none.
    static GuildIdMap& Create() {
        if (!ms_pkMap) {
            ms_pkMap = std::make_unique<GuildIdMap>();
        }
        return *ms_pkMap;
    }
    // The single map goes (nothing when there is none); the next use makes a new one.
    static void Destroy() { ms_pkMap.reset(); }
    static bool Exists() { return ms_pkMap != nullptr; }

private:
    static inline std::unique_ptr<GuildIdMap> ms_pkMap;
    std::map<std::uint16_t, std::uint32_t> m_kGuilds;
};

GuildIdMap& GetGuildIdMap();
