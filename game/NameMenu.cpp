/*
 * Decides which entry tags a name's context menu holds and in what order. BuildNameMenuTags turns
 * the kind into a mask of steps, then goes through the steps from top to bottom; a step adds tags
 * only when the mask has its bit and the facts meet its conditions. The order of the checks is
 * therefore the order of the entries. Nothing is kept between calls, so the result depends on the
 * facts and the kind alone.
 */
#include "game/NameMenu.h"

namespace {

// The menu's steps in their order; each kind runs a subset of them.
enum NameMenuStep : std::uint32_t {
    STEP_TRANSFORMED = 1u << 0,
    STEP_HEADER = 1u << 1,
    STEP_CONTACT = 1u << 2, // the add-contact and whisper entries
    STEP_GUILD = 1u << 3,
    STEP_PARTY_INVITE = 1u << 4,
    STEP_PARTY = 1u << 5,
    STEP_EXPEDITION = 1u << 6,
    STEP_NOT_OWN = 1u << 7,
    STEP_MEMBER = 1u << 8,
    STEP_STICK = 1u << 9,
    STEP_DICE_FREE = 1u << 10,
    STEP_RIDE = 1u << 11,
    STEP_VOTE = 1u << 12,
    STEP_BLOCK = 1u << 13,
};

// Bits 0 to 13, all fourteen steps. A new step needs its bit here to run in the full menu.
constexpr std::uint32_t kFullSteps = 0x3FFF;
constexpr std::uint32_t kShortSteps = STEP_EXPEDITION | STEP_NOT_OWN | STEP_MEMBER;
// Takes bits 4, 5, 6 and 8 (0x170) out of 0x3FFF, which leaves 0x3E8F.
constexpr std::uint32_t kPartySteps = kFullSteps & ~(STEP_PARTY_INVITE | STEP_PARTY | STEP_EXPEDITION |
                                                     STEP_MEMBER);

std::uint32_t NameMenuSteps(NameMenuKind eKind) {
    switch (eKind) {
    case NameMenuKind::Short:
        return kShortSteps;
    case NameMenuKind::Party:
        return kPartySteps;
    case NameMenuKind::Full:
        break;
    }
    return kFullSteps;
}

// The order of the pushes is the menu's order. A leader on another member's name, in mode two, the
// name being neither the second name nor an assistant, gets 1020, 1025, 1022, 1024, 1026.
void AddExpeditionTags(const NameMenuFacts& f, std::vector<std::int32_t>& tags) {
    if (!f.m_bExpeditionMember) {
        if (f.m_bExpeditionLeader || f.m_bExpeditionAssistant) {
            tags.push_back(1021);
        }
        return;
    }
    tags.push_back(f.m_bOwn ? 1023 : 1020);
    if (!f.m_bExpeditionLeader) {
        return;
    }
    if (!f.m_bExpeditionSecondName && f.m_bExpeditionModeTwo) {
        tags.push_back(1025);
    }
    if (!f.m_bOwn) {
        tags.push_back(1022);
        tags.push_back(1024);
        tags.push_back(f.m_bMemberIsAssistant ? 1027 : 1026);
    }
}

} // namespace

std::vector<std::int32_t> BuildNameMenuTags(const NameMenuFacts& f, NameMenuKind eKind) {
    const std::uint32_t steps = NameMenuSteps(eKind);
    const auto runs = [steps](NameMenuStep eStep) { return (steps & eStep) != 0; };
    const bool other = !f.m_bOwn;
    // The distance counts only for a known character, so the reach checks below need this too: an
    // unknown name's default of 0.0 would pass as near.
    const bool knownOther = other && f.m_bKnown;
    const bool free = !f.m_bInDiceGame;
    // A known other character at distance 150, with all other flags false, gets 0, 1034, 1, 2, 7,
    // 6, 1005, 1035 in the full menu.
    std::vector<std::int32_t> tags;
    if (runs(STEP_TRANSFORMED) && f.m_bTransformed) {
        tags.push_back(8);
    }
    if (runs(STEP_HEADER) && knownOther) {
        tags.push_back(0);
    }
    if (runs(STEP_CONTACT) && free && knownOther) {
        tags.push_back(1034);
        tags.push_back(1);
    }
    if (runs(STEP_GUILD) && free && knownOther && f.m_bGuildRankZero) {
        tags.push_back(10);
    }
    if (runs(STEP_PARTY_INVITE) && free && !f.m_bExpeditionActive && !f.m_bPartyMember && other) {
        tags.push_back(2);
    }
    if (runs(STEP_PARTY) && free && !f.m_bExpeditionActive && f.m_bPartyExists) {
        if (f.m_bPartyMember && other) {
            tags.push_back(3);
            if (f.m_bPartyMemberOnline) {
                tags.push_back(4);
            }
        }
        if (f.m_bPartyMaster && !f.m_bExpeditionMember && f.m_bOwn) {
            tags.push_back(5);
            tags.push_back(1031);
        }
    }
    if (runs(STEP_EXPEDITION) && f.m_bExpeditionActive && free) {
        AddExpeditionTags(f, tags);
    }
    if (runs(STEP_NOT_OWN) && other) {
        tags.push_back(7);
    }
    if (runs(STEP_MEMBER) && (f.m_bPartyMember || (f.m_bExpeditionMember && other))) {
        tags.push_back(1014);
    }
    if (runs(STEP_STICK) && knownOther && f.m_fDistance < kNameMenuStickDistance) {
        tags.push_back(6);
    }
    if (runs(STEP_DICE_FREE) && free && other) {
        tags.push_back(1005);
    }
    if (runs(STEP_RIDE) && knownOther && (f.m_bPartyMember || f.m_bExpeditionMember) &&
        f.m_fDistance < kNameMenuRideDistance && f.m_bRideOffered) {
        tags.push_back(1036);
    }
    if (runs(STEP_VOTE) && other && f.m_bVoteAllowed) {
        tags.push_back(1037);
    }
    if (runs(STEP_BLOCK) && free && !f.m_bExpeditionActive && knownOther && !f.m_bChatBlocked) {
        tags.push_back(1035);
    }
    return tags;
}
