#pragma once
// The development server's chat: the zone role hands a character's nearby chat (8/1) to
// every character in sight, the speaker's own client among them, as 8/2; the
// world-manager role routes a whisper (8/12) to the connection whose character bears the
// target name (8/13), echoes it to the sender (8/15), or answers 8/14 with "no such
// character" when nobody of that name is in the game.

#include "tools/devserver/DevLogin.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class DevChat {
public:
    static constexpr std::size_t kMaxSay = 127;
    static constexpr std::size_t kMaxWhisper = 128;
    static constexpr std::uint16_t kNoSuchCharacter = 3945;
    // 8/2's flags: a line for the chat windows.
    static constexpr std::uint8_t kSayToWindows = 0x02;

    // 8/1 of the character with the handle as the 8/2 its sight receives (the text cut to
    // what the body holds, at most 127 bytes); none for an empty text or a server command
    // (a text beginning with '&').
    static std::optional<DevReply> Say(std::uint16_t handle,
                                       const std::vector<std::uint8_t>& payload);

    // The character a world-manager connection started (4/1) and now plays.
    void NoteCharacter(int connection, const std::string& name) { m_names[connection] = name; }
    void Forget(int connection) { m_names.erase(connection); }
    const std::string* NameOf(int connection) const {
        const auto found = m_names.find(connection);
        return found != m_names.end() ? &found->second : nullptr;
    }
    // 8/12 from the connection: the messages to send, as (connection, message) pairs, and
    // a line for the log. A sender without a character, or a body shorter than its fields,
    // gets nothing.
    std::vector<std::pair<int, DevReply>>
    Whisper(int connection, const std::vector<std::uint8_t>& payload, std::string& note) const;

private:
    std::map<int, std::string> m_names;
};

} // namespace devserver
