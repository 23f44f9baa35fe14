#pragma once
// What the zone login after character select and the link screen's zone change share:
// the zone login message they send, the box of a refusal, and the character data the
// zone server sends whenever a character enters it (base record, shape, quests, skills,
// items, titles, charged effects and coins). A payload too short for its record changes
// nothing and is logged; the message still counts as handled.

#include <cstdint>
#include <span>

class CQuest;
class Net;

namespace ZoneCharMessages {

// Applies one of the messages 4/56-4/62, 4/71-4/74, 4/206, 4/215, 4/222 or 8/17 (the last
// and 4/72 are consumed). False for any other message.
bool Apply(std::uint32_t uiDepartment, std::uint32_t uiCommand,
           std::span<const std::uint8_t> payload);

// 6/1 on the zone connection (nothing without one): the key, the selected character's
// name and the table digests.
void SendZoneLogin(Net* pkZone, std::uint16_t usKey);

// A zone login refusal (6/4): for the data-table code the refused table goes to the log
// and text `uiTextId` of the main text table to a modal box brought to the front. The
// result code; 0 for a payload too short to carry one.
std::uint16_t ShowRefusal(std::span<const std::uint8_t> payload, std::uint32_t uiTextId);

// The quest object the quest messages go to; null drops them. CClientQuest will install
// itself here when it is made.
void SetQuestManager(CQuest* pkQuest);
CQuest* GetQuestManager();

// The number of usable private-store slots (0-20), read by the private store window.
std::uint8_t GetPrivateStoreSlotCount();
// Counts above 20 are ignored: false, the count stays.
bool SetPrivateStoreSlotCount(std::uint8_t ucCount);

} // namespace ZoneCharMessages
