#pragma once
// What the quest window and the epic quest window share: their texts, their lists and
// scroll bars, the quest kinds' name suffixes, colours and icons, the rule that keeps a
// quest out of the offers, and the travel to a quest target.

#include "data/DataRow.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class NiNode;
class NiSourceTexture;
class QuestInfoRow;
class RkWin;
class RkWinSpr;
class SlideBar;
class SlideListWin;
class UIUtil;

// Quest row bytes the windows read.
inline constexpr std::size_t kListingByteAt = 24;    // 0 keeps the quest out of the offers
inline constexpr std::size_t kAcceptWithoutNpcAt = 25;
inline constexpr std::size_t kStartItemFlagAt = 32;  // 1 keeps the quest out of the offers
inline constexpr std::size_t kFinishWithoutNpcAt = 88;
// A quest this many levels below the character is no longer offered.
inline constexpr std::int32_t kQuestOfferedLevels = 150;

const char* QuestText1(std::uint32_t uiId);
const char* QuestText2(std::uint32_t uiId);
const char* QuestText3(std::uint32_t uiId);

struct QuestColour {
    std::int32_t r = 255, g = 255, b = 255;
};
// The row colour of a kind: epic magenta, 9 pink, periodic green, others yellow.
QuestColour QuestKindColour(std::int32_t iKind);
// The name suffix of a kind (5 and 7, 8, 9); empty for the others.
std::string QuestKindSuffix(std::int32_t iKind);
// The icon of a kind: the slot (0 normal, 1 epic, 2 job, 3 event, 4 dungeon, 5 daily; -1
// none) and its tooltip (TextData2). Without `bDaily` kind 10 has no icon.
struct QuestIcon {
    std::int32_t m_iSlot = -1;
    std::uint32_t m_uiTip = 0;
};
QuestIcon QuestKindIcon(std::int32_t iKind, bool bDaily);
// Started by an item, or not listed: never offered, shown only while being done.
bool IsQuestKeptFromOffers(const QuestInfoRow& row);

// A list on the box node with its header bar frames and columns; null when a node is
// missing. A scroll bar on its track with its step buttons.
SlideListWin* MakeQuestList(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy, const char* pcBox,
                            std::initializer_list<const char*> kBar, std::initializer_list<const char*> kColumns,
                            NiSourceTexture* pkTheme);
SlideBar* MakeQuestBar(NiNode* pkLayout, RkWin* pkParent, const char* pcTrack, const char* pcUp, const char* pcDown,
                       std::int32_t iCommand);
// A hidden, disabled sprite of the node (null when the node is missing).
RkWinSpr* MakeHiddenQuestSprite(UIUtil& kBuilder, const char* pcNode, NiSourceTexture* pkTheme);

// The row of "MobCoordinate.zrn" where the target lives; empty for 0xFFFF or none.
DataRow FindQuestTargetPlace(std::uint16_t usTarget);
// Walks to where the target lives (a monster or an NPC); nothing without a place.
void StartQuestAutoRun(std::uint16_t usTarget);

// The rows of a quest description that name a target.
enum class QuestDescTarget { StartNpc, Goal, Item, Visit };
struct QuestDescOptions {
    bool m_bStartNpc = false;    // the start-NPC block (only for a quest taken at its NPC)
    bool m_bCounters = false;    // kill counters from the record; 0 otherwise
    std::int32_t m_iTrailingRows = 3;
    // Run after the title rows.
    std::function<void()> m_kBeforeStartNpc;
    // Each row naming a target (row index, target id, 0xFFFF for none).
    std::function<void(std::int32_t iRow, std::uint16_t usTarget, QuestDescTarget eKind)> m_kTargetRow;
};
// Fills the list (emptied first) with the quest's description rows.
void FillQuestDescription(SlideListWin& kList, const QuestInfoRow& row, const QuestDescOptions& kOptions);
// The dialogue text as rows broken to fit the list's width (with the prefix before each).
void AppendQuestDialogText(SlideListWin& kList, std::uint32_t uiDialog, const char* pcPrefix);
