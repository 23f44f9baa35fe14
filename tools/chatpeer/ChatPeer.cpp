/*
 * Plays a scripted second player that logs in, answers invitations and trades, and talks to the
 * first player it sees. It does no input or output itself: the caller hands received messages to
 * Take and the time to Tick, then sends the PeerSend entries they return, whose flag is true for
 * the zone connection and false for the world one. The login moves m_step from CharList through
 * ZoneAddress and ZoneLogin to InGame. Sighting a partner sets the deadlines that Tick later acts
 * on, with a negative deadline meaning none.
 */
#include "tools/chatpeer/ChatPeer.h"

#include "tools/devserver/DevSight.h"
#include "tools/devserver/DevZone.h"

#include <algorithm>
#include <iterator>

namespace chatpeer {

namespace {

constexpr const char* kLaterLines[] = {
    "Nice weather on this map today.",
    "Anyone up for a hunt later?",
    "The fountain looks lovely from here.",
};
constexpr long long kWhisperAfterGreetMs = 1000;
constexpr std::size_t kSlotRecordSize = 130;

// Reads the low byte first. Bytes beyond the end give 0, so a short message does not read out of
// range, but it looks the same as a real 0.
std::uint16_t PeerU16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return at + 2 <= bytes.size() ? static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8) : 0;
}

// Appends a field of fixed width: a short name is padded with zeros, a longer one is cut and then
// has no terminator.
void PeerPutName(std::vector<std::uint8_t>& body, const std::string& name) {
    const std::size_t at = body.size();
    body.resize(at + ChatPeer::kNameSize, 0);
    std::copy_n(name.begin(), std::min(name.size(), ChatPeer::kNameSize), body.begin() + at);
}

// Text goes out as one length byte and the characters, without a terminator. A text of 200
// characters is sent as 127.
void PeerPutText(std::vector<std::uint8_t>& body, const std::string& text) {
    const std::size_t count = std::min<std::size_t>(text.size(), 127);
    body.push_back(static_cast<std::uint8_t>(count));
    body.insert(body.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count));
}

} // namespace

devserver::DevReply ChatPeer::SayMessage(const std::string& text) {
    std::vector<std::uint8_t> body;
    PeerPutText(body, text);
    return {8, 1, body};
}

devserver::DevReply ChatPeer::WhisperMessage(const std::string& name, const std::string& text) {
    std::vector<std::uint8_t> body;
    PeerPutName(body, name);
    PeerPutText(body, text);
    return {8, 12, body};
}

std::vector<PeerSend> ChatPeer::OnWorldReady() {
    // The account gets at most 255 of the first 256 bytes, so a zero always ends it; the world key
    // starts at 256 and must fit into the remaining 64.
    std::vector<std::uint8_t> body(256 + 64, 0);
    std::copy_n(m_options.account.begin(), std::min<std::size_t>(m_options.account.size(), 255),
                body.begin());
    const std::vector<std::uint8_t> key = devserver::DevLogin::WorldKey(m_options.world);
    std::copy(key.begin(), key.end(), body.begin() + 256);
    // Set before the request is sent, because Take accepts the character list only in this step.
    m_step = Step::CharList;
    return {{false, {3, 15, body}}};
}

// Uses the session number and name that Take read from the character list, so it belongs after
// that message.
std::vector<PeerSend> ChatPeer::OnZoneReady() {
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(m_session),
                                   static_cast<std::uint8_t>(m_session >> 8)};
    PeerPutName(body, m_name);
    for (const std::array<char, 32>& digest : m_digests) {
        body.insert(body.end(), digest.begin(), digest.end());
    }
    return {{true, {6, 1, body}}};
}

std::vector<PeerSend> ChatPeer::Take(bool zone, const devserver::DevReply& message,
                                     long long nowMs) {
    // Packs department and command into one number so that a single switch can tell messages
    // apart: 14 and 3 give 14 * 65536 + 3 = 917507.
    const unsigned key = message.department << 16 | message.command;
    const std::vector<std::uint8_t>& body = message.payload;
    std::vector<PeerSend> sends;
    if (!zone) {
        switch (key) {
        case 3 << 16 | 20: // the character list
            // A repeated list is ignored, so the session, the name and the slot request are
            // handled once per login.
            if (m_step == Step::CharList) {
                m_session = PeerU16(body, 0);
                // The character of the slot: its name at +4 of its 130-byte record.
                for (std::size_t at = 3; at + kSlotRecordSize <= body.size();
                     at += kSlotRecordSize) {
                    if (body[at + 26] == m_options.slot) {
                        m_name = devserver::FieldText(body, at + 4, kNameSize);
                    }
                }
                m_step = Step::ZoneAddress;
                sends.push_back({false, {4, 1, {m_options.slot}}});
            }
            break;
        case 4 << 16 | 3: // the zone to go to
            // The port occupies bytes 16 and 17, hence at least 18 bytes.
            if (m_step == Step::ZoneAddress && body.size() >= 18) {
                m_zonePort = PeerU16(body, 16);
                m_step = Step::ZoneLogin;
            }
            break;
        case 14 << 16 | 3: // a party invitation: accepted
            if (body.size() >= kNameSize) {
                // The answer sends back the name field exactly as it came, padding included.
                sends.push_back({false, {14, 4, std::vector<std::uint8_t>(body.begin(), body.begin() + kNameSize)}});
            }
            break;
        case 14 << 16 | 7: // the player joined the peer's party: an expedition of it
            // The 16-bit code sits one byte after the name, so the body needs kNameSize + 3 bytes.
            // Other codes get no reply.
            if (body.size() >= kNameSize + 3 && PeerU16(body, kNameSize + 1) == 1217) {
                sends.push_back({false, {44, 1, {0}}});
            }
            break;
        case 44 << 16 | 3: { // the expedition stands: its notice and a chat line
            std::vector<std::uint8_t> notice;
            PeerPutText(notice, kNoticeText);
            std::vector<std::uint8_t> chat;
            PeerPutText(chat, kRaidChatText);
            sends.push_back({false, {44, 66, notice}});
            sends.push_back({false, {44, 63, chat}});
            break;
        }
        case 21 << 16 | 3: // a friend request: accepted
            // The request holds two names. The answer puts the peer's own name first, then the
            // second name as received, then a 1 for yes.
            if (body.size() >= 2 * kNameSize) {
                std::vector<std::uint8_t> answer;
                PeerPutName(answer, m_name);
                answer.insert(answer.end(), body.begin() + kNameSize, body.begin() + 2 * kNameSize);
                answer.push_back(1);
                sends.push_back({false, {21, 4, answer}});
            }
            break;
        case 8 << 16 | 13: // a whisper: answered
            if (body.size() >= kNameSize) {
                const std::string from = devserver::FieldText(body, 0, kNameSize);
                sends.push_back({false, WhisperMessage(from, "Yes, " + from + ", I hear you.")});
            }
            break;
        default:
            break;
        }
        // World messages end here, so the numbers below are matched for the zone connection only.
        return sends;
    }
    switch (key) {
    case 6 << 16 | 2: // the stat block: in the game
        // Kept so that the sight check below can recognise the peer's own character.
        m_handle = PeerU16(body, 0);
        m_step = Step::InGame;
        sends.push_back({true, {6, 3, {}}});
        break;
    case 7 << 16 | 6: // a player came into sight
        // Only the characters of players that logged in, not the server's crowd.
        if (body.size() >= 2 + kNameSize && PeerU16(body, 0) != m_handle && m_partner.empty() &&
            PeerU16(body, 0) > devserver::DevZone::kFirstCharHandle &&
            PeerU16(body, 0) < devserver::DevSight::kFirstPlayerHandle) {
            m_partner = devserver::FieldText(body, 2, kNameSize);
            m_partnerHandle = PeerU16(body, 0);
            m_nextLineMs = nowMs + m_options.greetMs;
            // Deadlines count from the moment of sighting. A negative option switches the action
            // off, while 0 makes it due at the next Tick.
            m_socialMs = m_options.socialMs >= 0 ? nowMs + m_options.socialMs : -1;
            m_tradeMs = m_options.tradeMs >= 0 ? nowMs + m_options.tradeMs : -1;
            m_storeMs = m_options.storeMs >= 0 ? nowMs + m_options.storeMs : -1;
        }
        break;
    case 19 << 16 | 2: // the player proposes a trade: accepted
        sends.push_back({true, {19, 6, {}}});
        break;
    case 19 << 16 | 9: { // the trade stands: an item and money offered, then locked
        // The lock must come last, after the item and the money it covers.
        sends.push_back({true, {19, 13, {kTradeBagSlot}}});
        std::vector<std::uint8_t> money;
        // The amount takes eight bytes, low byte first.
        for (int shift = 0; shift < 64; shift += 8) {
            money.push_back(static_cast<std::uint8_t>(kTradeMoney >> shift));
        }
        sends.push_back({true, {19, 21, money}});
        sends.push_back({true, {19, 25, {}}});
        // If no end message arrives in this time, Tick sends the message that ends the trade.
        m_tradeEndMs = nowMs + m_options.tradeWaitMs;
        break;
    }
    case 19 << 16 | 11: // the trade ended
    case 19 << 16 | 12:
    case 19 << 16 | 35:
    case 19 << 16 | 36:
        // Clears the deadline, so that Tick does not try to end a trade that is already over.
        m_tradeEndMs = -1;
        break;
    case 19 << 16 | 28: // the player locked: confirmed
        sends.push_back({true, {19, 31, {}}});
        break;
    default:
        break;
    }
    return sends;
}

devserver::DevReply ChatPeer::StoreOpenMessage() {
    // Title: 28 bytes of text and a 16-bit value; then (count << 1) | 1 for a sell store;
    // per ware bag slot, store slot, price (low, high) and a quantity of 0.
    std::vector<std::uint8_t> body(30, 0);
    // A title longer than 28 bytes is cut, which keeps the two bytes after it at zero.
    const std::string title(kStoreTitle);
    std::copy(title.begin(), title.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(title.size(), 28)),
              body.begin());
    // The lowest bit marks the sell store and the count sits above it: three wares would give 3 *
    // 2 + 1 = 7.
    body.push_back(static_cast<std::uint8_t>(std::size(kStorePrices) << 1 | 1));
    // Each ware takes 12 bytes, and the bag slot and store slot share one number, so wares must
    // lie in the bag from slot 0 on in price order.
    for (std::uint8_t slot = 0; slot < std::size(kStorePrices); ++slot) {
        const std::uint32_t price = kStorePrices[slot];
        body.insert(body.end(), {slot, slot, static_cast<std::uint8_t>(price), static_cast<std::uint8_t>(price >> 8),
                                 static_cast<std::uint8_t>(price >> 16), static_cast<std::uint8_t>(price >> 24), 0, 0,
                                 0, 0, 0, 0});
    }
    return {26, 1, body};
}

// The checks are independent, so one late call can return several messages, in the order written
// here.
std::vector<PeerSend> ChatPeer::Tick(long long nowMs) {
    std::vector<PeerSend> sends;
    if (m_step == Step::InGame && m_socialMs >= 0 && nowMs >= m_socialMs) {
        // Clearing the deadline makes the action happen once; otherwise each later call would
        // repeat it.
        m_socialMs = -1;
        std::vector<std::uint8_t> invite;
        PeerPutName(invite, m_partner);
        std::vector<std::uint8_t> befriend;
        PeerPutName(befriend, m_name);
        // The peer's own name goes first and the partner's second.
        PeerPutName(befriend, m_partner);
        sends.push_back({false, {14, 2, invite}});
        sends.push_back({false, {21, 1, befriend}});
    }
    if (m_step == Step::InGame && m_tradeMs >= 0 && nowMs >= m_tradeMs) {
        m_tradeMs = -1;
        // The trade names its target by handle, low byte first, not by name as the invitations do.
        sends.push_back({true, {19, 1, {static_cast<std::uint8_t>(m_partnerHandle),
                                        static_cast<std::uint8_t>(m_partnerHandle >> 8)}}});
    }
    if (m_step == Step::InGame && m_tradeEndMs >= 0 && nowMs >= m_tradeEndMs) {
        m_tradeEndMs = -1;
        sends.push_back({true, {19, 10, {}}});
    }
    if (m_step == Step::InGame && m_storeMs >= 0 && nowMs >= m_storeMs) {
        m_storeMs = -1;
        sends.push_back({true, StoreOpenMessage()});
    }
    // Leaves the messages gathered above intact when no chat line is due.
    if (m_step != Step::InGame || m_nextLineMs < 0 || nowMs < m_nextLineMs) {
        return sends;
    }
    if (m_lines == 0) {
        sends.push_back({true, SayMessage("Hello, " + m_partner + "!")});
        // Counted from the present time, not from the missed deadline, so a late call delays the
        // following lines instead of bunching them.
        m_nextLineMs = nowMs + kWhisperAfterGreetMs;
    } else if (m_lines == 1) {
        sends.push_back({false, WhisperMessage(m_partner, "Psst, over here by the fountain.")});
        m_nextLineMs = nowMs + m_options.sayMs;
    } else {
        sends.push_back({true, SayMessage(kLaterLines[(m_lines - 2) % std::size(kLaterLines)])});
        m_nextLineMs = nowMs + m_options.sayMs;
    }
    // Reached only when a line was sent, so the count picks the next text.
    ++m_lines;
    return sends;
}

} // namespace chatpeer
