#pragma once
// Which guild each character belongs to, as the server tells it (29/141): the character's
// 16-bit value to its 32-bit guild number. One map for the whole program.

#include <cstdint>
#include <map>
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

private:
    std::map<std::uint16_t, std::uint32_t> m_kGuilds;
};

GuildIdMap& GetGuildIdMap();
