#pragma once
// What the party, expedition and community windows are told when their models change
// (GameWinStep::SocialUpdate). The framework names the window by its slot; the update
// says what to redraw or show. The windows answer once their classes are built: until then
// the updates change nothing on screen, and the models (Party, RaidInfo, SocialLists) keep
// the state they will draw.

#include "data/CharName.h"

#include <cstddef>
#include <cstdint>
#include <string>

enum class SocialWinKind : std::uint16_t {
    // PartyWinSet::Refresh: the party member windows redraw from the party model.
    RefreshParty,
    // MiniMapWin: a party mark of the name added or removed; all party marks cleared.
    AddPartyMark,
    RemovePartyMark,
    ClearPartyMarks,
    // MiniMapWin: an expedition mark of the name added or removed; all cleared.
    AddRaidMark,
    RemoveRaidMark,
    ClearRaidMarks,
    // PartyLootSetupWin or ExpeditionWin: the two loot rules (first, second); the loot
    // master's name.
    ShowLootRules,
    ShowLootMaster,
    // A window that was shown closes (loot setup, dice, dice message, expedition party).
    Close,
    // CPartyMatchWin: its page (answered); page, page count and registered flag; an entry
    // of 154 bytes; the list is finished; the entry of the name is removed; emptied.
    GetMatchPage,
    SetMatchPages,
    AddMatchEntry,
    FinishMatchList,
    RemoveMatchEntry,
    ClearMatchList,
    // ExpeditionPartyWin: slot value `m_iA` := `m_iB`; all five slot values := 0;
    // redraw; the slot values of two windows swapped (`m_pkOther`).
    SetRaidSlot,
    ClearRaidSlots,
    RefreshRaidParty,
    SwapRaidSlot,
    // The window redraws its list from its model (friend, friend call, holy promise,
    // chat block list, charged items, guild, academy, wedding).
    Refresh,
    // FriendWin: the friend points and the exchange threshold test; whether it accepts
    // friend requests (answered).
    ShowFriendPoints,
    AcceptsFriendRequests,
    // A name list outside the framework's models (guild, academy, wedding) removes or
    // renames the name (`m_pkName` old, `m_pkOther` new).
    RemoveName,
    RenameName,
    // The indun level windows take the dungeon, map name and level entries.
    SetIndunLevels,
    // WeaponTitleDeleteWin keeps the value; FeedMoverWin takes the mover id;
    // MiniHouseMenuWin takes its title (`m_pcText`).
    SetValue,
    // GTInformWin: a large timed line in colour.
    ShowLargeInform,
    // The name the add-friend or holy-promise invitation window shows.
    SetName,
    // NpcDialogWin: the face cut-in of NPC `m_iA` loaded (NpcDialogWin::LoadFaceCut) and
    // its flag byte cleared.
    ShowFaceCut,
    // PartyWinSet::ToggleStyle: the party member windows switch between the large and the
    // mini style.
    ToggleStyle,
    // The mini-house panels: mhGuestBookWin's reset flag set and its refresh;
    // mhEditRoomWin's restore flag set and its restore step; the minimise window's restore
    // flag (`m_iA` 1 set, 0 cleared); the tab button marked selected.
    ResetGuestBook,
    RestoreEditRoom,
    SetRestoreFlag,
    SelectTab,
    // The window's text field emptied (mhInputPassWordWin's password).
    ClearText,
    // NpcDialogWin: a dialogue answer button named by `m_pucData` (`m_uiSize` bytes) with
    // the caption `m_pcText`.
    AddDialogButton,
    // mhJoinWin: its three text fields emptied, its check box cleared and its count field
    // set to `m_pcText`.
    ResetJoin,
    // mhInfoWin fills the MiniHouseInfoValues `m_iA` points at; mhSettingWin takes the
    // values `m_iA` points at.
    GetHouseInfo,
    SetHouseSettings,
    // mhEditRoomWin fills the MiniHouseEditItem `m_iA` points at with the item its menu
    // was opened for (none: null).
    GetEditItem,
    // mhEmotionWin takes the object id `m_iA` and the bytes `m_iB` and `m_iC`, then
    // refreshes.
    SetEmotionObject,
    // mhRepairObjWin forgets its object (and lets go of its lock); answers its kit slot
    // byte and its object id as (slot << 16) | object.
    ForgetRepairObject,
    GetRepairRequest,
    // MHDiceRewardMoneyWin takes the two prices (`m_iA`, `m_iB`) and the item's place
    // (`m_iC`).
    SetDiceReward,
    // PartyWinSet::MarkMember: the party and expedition windows mark the member of the
    // name (the name menu's choice).
    MarkMember,
    // HolyPromiseWin::AddRequest: a holy-promise request of `m_pkName` to `m_pkOther`,
    // answered by the box numbered `m_iA`.
    AddHolyRequest,
};

class Item;

// The values of the mini-house info panel that the settings panel shows.
struct MiniHouseInfoValues {
    std::string m_kName;       // the house's name text
    std::string m_kOwnText;    // the info window's own text (when the name is empty)
    std::string m_kPassword;   // the visit password
    bool m_bFlag = false;
    std::int32_t m_iNumber = 0; // shown written out (the visitor limit)
    std::string m_kNumberText;
    bool m_bCheck = false;
};

// The item the edit panel's menu was opened for, with its place (the store kind in bits
// 10-15, the slot in bits 0-9).
struct MiniHouseEditItem {
    Item* m_pkItem = nullptr;
    std::uint16_t m_usLocation = 0;
};

struct SocialWinUpdate {
    SocialWinKind m_eKind = SocialWinKind::Refresh;
    const CharName* m_pkName = nullptr;
    const CharName* m_pkOther = nullptr;
    std::int64_t m_iA = 0;
    std::int64_t m_iB = 0;
    std::int64_t m_iC = 0;
    const std::uint8_t* m_pucData = nullptr;
    std::size_t m_uiSize = 0;
    const char* m_pcText = nullptr;
};
