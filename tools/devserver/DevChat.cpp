/*
 * Builds the chat messages the server sends in answer to a client's say or whisper. Say needs only
 * the handle and the payload, while Whisper looks up both ends in the table of connections and
 * names, so a character must have been noted there before it can send or receive one. Both read
 * their text through the same bounded helper, and the caller does the sending.
 */
#include "tools/devserver/DevChat.h"

#include <algorithm>

namespace devserver {

namespace {

constexpr std::size_t kChatNameSize = 20;

// Appends a fixed 20-byte field: shorter names are padded with zeros, longer ones are cut, and a
// name of exactly 20 bytes has no terminator.
void ChatPutName(std::vector<std::uint8_t>& body, const std::string& name) {
    const std::size_t at = body.size();
    body.resize(at + kChatNameSize, 0);
    std::copy_n(name.begin(), std::min(name.size(), kChatNameSize), body.begin() + at);
}

// The text after a length byte at `at`: as long as it says, within the body and `limit`.
std::vector<std::uint8_t> ChatTextAt(const std::vector<std::uint8_t>& payload, std::size_t at,
                                     std::size_t limit) {
    // Without this check the subtraction below would wrap round when `at` is past the end.
    if (at >= payload.size()) {
        return {};
    }
    // The smallest of the three wins: a length byte of 10 followed by only 4 bytes yields 4.
    const std::size_t count =
        std::min({static_cast<std::size_t>(payload[at]), payload.size() - at - 1, limit});
    return {payload.begin() + static_cast<std::ptrdiff_t>(at + 1),
            payload.begin() + static_cast<std::ptrdiff_t>(at + 1 + count)};
}

} // namespace

std::optional<DevReply> DevChat::Say(std::uint16_t handle,
                                     const std::vector<std::uint8_t>& payload) {
    const std::vector<std::uint8_t> text = ChatTextAt(payload, 0, kMaxSay);
    // Lines beginning with '&' are commands to the server, not chat.
    if (text.empty() || text.front() == '&') {
        return std::nullopt;
    }
    // The handle goes low byte first. The length fits its single byte because the text was cut to
    // kMaxSay.
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(handle),
                                   static_cast<std::uint8_t>(handle >> 8),
                                   static_cast<std::uint8_t>(text.size()),
                                   kSayToWindows,
                                   0,
                                   0};
    body.insert(body.end(), text.begin(), text.end());
    return DevReply{8, 2, body};
}

std::vector<std::pair<int, DevReply>> DevChat::Whisper(int connection,
                                                       const std::vector<std::uint8_t>& payload,
                                                       std::string& note) const {
    std::vector<std::pair<int, DevReply>> messages;
    const std::string* sender = NameOf(connection);
    // The body must hold the name field and the length byte, 21 bytes; otherwise nobody is
    // answered and only the note tells why.
    if (!sender || payload.size() < kChatNameSize + 1) {
        note = sender ? "whisper short" : "whisper without a character";
        return messages;
    }
    const std::string target = FieldText(payload, 0, kChatNameSize);
    const std::vector<std::uint8_t> text = ChatTextAt(payload, kChatNameSize, kMaxWhisper);
    // The map is keyed by connection, so a name takes a linear search; if two connections bear the
    // same name, the lower number gets the whisper.
    const auto found = std::find_if(m_names.begin(), m_names.end(),
                                    [&](const auto& entry) { return entry.second == target; });
    if (found == m_names.end()) {
        note = "whisper to unknown " + Printable(target);
        // The code 3945 is 0x0F69, sent as 0x69, 0x0F to the sender alone.
        messages.push_back({connection,
                            {8,
                             14,
                             {static_cast<std::uint8_t>(kNoSuchCharacter & 0xFF),
                              static_cast<std::uint8_t>(kNoSuchCharacter >> 8)}}});
        return messages;
    }
    note = "whisper " + Printable(*sender) + " to " + Printable(target);
    // The receiver's copy names the sender and has a flags byte before the length; the echo names
    // the target and has none. An empty text is still delivered, with length 0, unlike in Say.
    std::vector<std::uint8_t> received;
    ChatPutName(received, *sender);
    received.push_back(0); // flags
    received.push_back(static_cast<std::uint8_t>(text.size()));
    received.insert(received.end(), text.begin(), text.end());
    messages.push_back({found->first, {8, 13, received}});
    std::vector<std::uint8_t> echo;
    ChatPutName(echo, target);
    echo.push_back(static_cast<std::uint8_t>(text.size()));
    echo.insert(echo.end(), text.begin(), text.end());
    messages.push_back({connection, {8, 15, echo}});
    return messages;
}

} // namespace devserver
