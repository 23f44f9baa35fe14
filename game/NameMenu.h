#pragma once
// The entries of the context menu opened on a character's name (a chat line, a name
// board, a right click on a player): which entries a name gets follows from what the
// game knows of that name (its own, known nearby, a party or an expedition member) and of
// the main character (transformed, guild rank, party master, expedition lead, in the
// dice game). The facts are gathered by the framework; this table only decides.

#include <cstdint>
#include <vector>

struct NameMenuFacts {
    bool m_bTransformed = false; // the main character is transformed
    bool m_bOwn = false;         // the name is the main character's own
    bool m_bKnown = false;       // the character manager knows a character of that name
    float m_fDistance = 0.0f;    // from the main character to it (when known)
    bool m_bInDiceGame = false;
    // The main character belongs to a guild and its own member record has rank value 0.
    bool m_bGuildRankZero = false;
    bool m_bPartyExists = false;
    bool m_bPartyMember = false;
    bool m_bPartyMemberOnline = false; // the member's state byte is 1
    bool m_bPartyMaster = false;
    bool m_bExpeditionActive = false;
    bool m_bExpeditionMember = false;
    bool m_bExpeditionLeader = false;    // the main character leads the expedition
    bool m_bExpeditionAssistant = false; // the main character assists it
    // The name is the expedition's second named member (beside the leader's name).
    bool m_bExpeditionSecondName = false;
    bool m_bExpeditionModeTwo = false; // the expedition's mode word is 2
    bool m_bMemberIsAssistant = false; // the named member assists the expedition
    // The named character rides a mount whose passenger check passes, and the main
    // character neither rides nor has a mount of its own.
    bool m_bRideOffered = false;
    // The framework's map kind is 1 and the current kingdom quest allows votes.
    bool m_bVoteAllowed = false;
    bool m_bChatBlocked = false; // the name is in the chat block list
};

// Full: a name in a chat line or on the field; Short: the expedition's member list; Party:
// the party window (no party-management or expedition entries).
enum class NameMenuKind { Full, Short, Party };

// The within-reach distances of the follow and ride entries.
inline constexpr float kNameMenuStickDistance = 200.0f;
inline constexpr float kNameMenuRideDistance = 300.0f;
// The header entry (the name itself) has tag 0; the close entry is not listed (the menu
// adds it when it holds entries).
std::vector<std::int32_t> BuildNameMenuTags(const NameMenuFacts& kFacts, NameMenuKind eKind);
