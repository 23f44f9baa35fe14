#pragma once
// The character data the zone server sends whenever a character enters it, at the zone
// login after the character select screen and again after a zone change in the game:
// base record, shape, quests, skills, items, titles, charged effects and coins. Both the
// zone login and the link screen hand these messages here. A payload too short for its
// record changes nothing and is logged; the message still counts as handled.

#include <cstdint>
#include <span>
#include <vector>

class CQuest;

namespace ZoneCharMessages {

// Applies one of the messages 4/56-4/62, 4/71-4/74, 4/206, 4/215, 4/222 or 8/17 (the last
// and 4/72 are consumed). False for any other message.
bool Apply(std::uint32_t uiDepartment, std::uint32_t uiCommand,
           std::span<const std::uint8_t> payload);

// The quest object the quest messages go to; null drops them. CClientQuest will install
// itself here when it is made.
void SetQuestManager(CQuest* pkQuest);
CQuest* GetQuestManager();

// The number of usable private-store slots (0-20), read by the private store window.
std::uint8_t GetPrivateStoreSlotCount();
// Counts above 20 are ignored: false, the count stays.
bool SetPrivateStoreSlotCount(std::uint8_t ucCount);

// The last title-list body (u16 count, u16 title ids), kept until MainChar::SetTitleList
// takes it.
const std::vector<std::uint8_t>& GetTitleListBody();

} // namespace ZoneCharMessages
