#pragma once
// The gamble house's messages: department 47 and 4/222, taken by the dice task before the
// message table. The balances, the money windows, the coin exchange, the slot machine and
// the seats; the dice table's own commands are the dice task's (MHDiceGameTask).

#include "game/DiceGameWinViews.h"

#include <cstdint>
#include <vector>

class GameFrameWork;
class MHDiceGameTask;

inline constexpr std::uint32_t kGambleDepartment = 47;

// True when the message is one the gamble house knows (whatever it did with it).
bool HandleGambleHouseMessage(MHDiceGameTask& kTask, std::int32_t iDepartment, std::int32_t iCommand,
                              std::int32_t iLength, const void* pvPayload);
// The task hands the gamble house's department 47 and 4/222 to HandleGambleHouseMessage.
void InstallGambleHouse(MHDiceGameTask& kTask);
// The slot machine ends: its windows closed, the task back to no game, the map's music,
// and (unless told otherwise) the end's notice.
void EndSlotGame(MHDiceGameTask& kTask, bool bNotice = true);
// A text of the second table as a system message and an announcement (ColorInfo row 50).
void ShowGambleNotice(GameFrameWork* pkGame, const char* pcText);
// A hall-of-fame list in a body: the count byte at `uiCountAt`, then that many 24-byte
// rows (a 20-byte name, a 32-bit score). False, with nothing read, when the body is
// shorter than its count says.
bool ReadRankList(const std::uint8_t* pucBody, std::int32_t iLength, std::size_t uiCountAt,
                  std::vector<DiceRankEntry>& kOut);
// 47/23: the player has reached a gamble object (a dice table or a slot machine).
void SendGambleObjectReached(std::uint16_t usObject);
// 47/cmd on the zone connection.
void SendGambleRequest(std::uint32_t uiCommand, const void* pvBody, std::uint32_t uiLength);
