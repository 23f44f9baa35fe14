#pragma once
// What the sight, map and character-data messages ask of the windows, the effect lists and
// the world objects beside the game framework. The client's start-up installs every slot
// whose answering class exists (client/ServiceHooks.cpp); an empty slot does nothing, so a
// message still takes its own part (actors, flags, requests) without them. Each slot names
// the class that answers it.

#include "engine/core/NiPoint3.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

class Char;

// The link block handed to the link framework by a map change: the same-server target
// at 0, the other-server target at 10, the zone address text at 20, the port at 36 and
// the session number at 38.
struct MapLinkBlock {
    static constexpr std::size_t kSize = 40;
    std::uint8_t m_aucBytes[kSize] = {};
    bool m_bSameServer = false;
};

// The death menu of 4/77: the revive window's count (the low byte of the seconds), the
// rebirth window's time (whole minutes of the seconds, at most 255), the byte the revive
// window takes, which window opens and the frame clock they start at.
struct DeathMenu {
    std::uint8_t m_ucReviveCount = 0;
    std::uint32_t m_uiRebirthSeconds = 0;
    std::uint8_t m_ucValue = 0;
    bool m_bRebirth = false;
    float m_fStart = 0.0f;
};

struct SightServices {
    // ---- the mini map (MiniMapWin) ----
    std::function<void(std::uint16_t usHandle)> m_kAddCharMark;
    // A 149-byte mob record; as an NPC mark on maps whose row byte 58 is 1.
    std::function<void(const std::uint8_t* pucRecord)> m_kAddMobRecord;
    std::function<void(const std::uint8_t* pucRecord)> m_kAddNpcRecord;
    // A whole mob list message (count byte and records).
    std::function<void(const std::uint8_t* pucBody, std::size_t size)> m_kAddMobList;
    std::function<void(std::uint16_t usHandle)> m_kRemoveCharMark;
    std::function<void(std::uint16_t usHandle)> m_kRemoveMobMark;
    // The mini map drops its marks, lists and party marks (a map change).
    std::function<void()> m_kClearMiniMap;
    // The mini map's boss switch gets 1 (the boss "KQ_G_Boss" left the map); the full
    // map's kingdom-quest boss marks (FullMapWin) will answer it.
    std::function<void()> m_kMiniMapBossGone;
    // The mini map takes the value of 6/44.
    std::function<void(std::uint32_t uiValue)> m_kMiniMapValue;

    // ---- effects (EffectMgr and the effect objects) ----
    // A one-shot effect at a point, rate 1.0, started at the frame clock.
    std::function<void(const char* pcName, const NiPoint3& kPosition)> m_kEffectAt;
    // The actor's aura: the previous aura effect (found by the handle) removed and the
    // named one attached; a null name only removes it.
    std::function<void(Char& kActor, const char* pcName)> m_kSetAura;
    // PlayGuildAcademyBuffEffect when the guild academy (GuildAcademyTask) has the name
    // as a member.
    std::function<void(Char& kActor, std::string_view name)> m_kAcademyBuff;
    // The effect of an abnormal state for the handle (EffectMgr), and the remaining value
    // of the actor's held states of that kind (AbStateInfectee's held-state list).
    // The record is {state kind, strength, remaining ms} as the message carries it.
    std::function<void(std::uint16_t usHandle, const std::uint32_t (&auiRecord)[3])> m_kShowAbState;
    std::function<void(Char& kActor, std::uint32_t uiKind, std::uint32_t uiRemaining)>
        m_kSetAbStateRemaining;

    // ---- world objects ----
    // DecalMgr::RemoveDecalById.
    std::function<void(std::uint16_t usId)> m_kRemoveDecal;
    // CreateMagicField with the 16-byte ground-skill record; the caster gives its heading
    // when not null.
    std::function<void(const std::uint8_t* pucRecord, const Char* pkCaster)> m_kCreateMagicField;
    // The ground-skill field of the handle removed with its effects.
    std::function<void(std::uint16_t usHandle)> m_kRemoveMagicField;
    // The mini-house object manager: a 64-byte record added, an object removed.
    std::function<void(const std::uint8_t* pucRecord)> m_kAddMiniHouseObject;
    std::function<void(std::uint16_t usHandle)> m_kRemoveMiniHouseObject;
    // Whether the player is in a mini house (the field scene's room), and what leaving its
    // sight does there (the node out of the room's scene, the seat and visitor released).
    std::function<bool()> m_kInMiniHouse;
    std::function<void(Char& kActor)> m_kLeaveMiniHouse;

    // ---- windows of the game window set ----
    // The field announcement window: busy mark, the text in the colour, static sound 2.
    std::function<void(const char* pcText, std::uint8_t r, std::uint8_t g, std::uint8_t b)>
        m_kFieldAnnounce;
    // The wing-stone window: its saved mark; its used mark with the slot copied.
    std::function<void()> m_kWingStoneSaved;
    std::function<void()> m_kWingStoneUsed;
    // The gate channel window takes a channel list / closes.
    std::function<void(const std::uint8_t* pucBody, std::size_t size)> m_kGateChannelList;
    std::function<void()> m_kCloseGateChannel;
    // The revive menu window takes the byte of 6/43.
    std::function<void(std::uint8_t ucValue)> m_kReviveMenuByte;

    // ---- the character-data windows ----
    // The status window refreshes its HP, SP and LP bars and numbers.
    std::function<void()> m_kRefreshStatusBars;
    // The charged-item list shows its page again and the buff window's timer restarts.
    std::function<void()> m_kChargedEffectsChanged;
    // The revive and rebirth windows, the revival item count, the dimmed inventory and
    // the collection cards that close.
    std::function<void(const DeathMenu& kMenu)> m_kDeathMenu;
    // Whether the guild-academy selection window is shown.
    std::function<bool()> m_kAcademySelectionShown;
    // The inventory's mini-monster view after the own mini monster was switched.
    std::function<void(bool bOn)> m_kOwnMiniMonster;
    // The attendance check window: its data (record, byte, days, list), the day passed,
    // a day marked, and a reset from the body.
    std::function<void(const std::uint8_t* pucBody, std::size_t size)> m_kAttendData;
    std::function<void()> m_kAttendDay;
    std::function<void(std::uint8_t ucDay)> m_kAttendMark;
    std::function<void(const std::uint8_t* pucBody, std::size_t size)> m_kAttendReset;
    // The reward window shows the item of the index and the check window marks it taken;
    // the special reward plays sound 45 and the check window's reward effect, the plain one
    // opens the reward window (AttendRewardWin).
    std::function<void(std::uint8_t ucIndex, std::uint16_t usItem, std::uint8_t ucCount,
                       bool bSpecial)>
        m_kAttendReward;

    // ---- the character-data windows still to come ----
    // MysteryVaultWin: closed first when it is shown, filled with the own level and the
    // key's item value, and opened when asked (not while the tutorial runs).
    std::function<void(std::uint8_t ucLevel, std::uint32_t uiKeyValue, bool bOpen)>
        m_kMysteryVault;
    // CharInfoWin: the passive skill, its step width (the message's value in tenths) and
    // the bonus entries (6 bytes each: kind, step, signed 32-bit value) merged in order.
    std::function<void(std::uint16_t usFirst, std::uint16_t usTenths,
                       const std::uint8_t* pucEntries, std::size_t count)>
        m_kCharInfo;
    // CollectWin: the collected cards (11 bytes each: u32 A, u32 B, u16 card, u8 count),
    // the card values (u16 index, u16 value pairs) and the flagged keys (u16 each).
    std::function<void(const std::uint8_t* pucEntries, std::size_t count)> m_kCollectList;
    std::function<void(const std::uint8_t* pucPairs, std::size_t count)> m_kCollectValues;
    std::function<void(const std::uint8_t* pucKeys, std::size_t count)> m_kCollectFlags;
    // MinimonAutoItemUseWin: its 52-byte settings block (the two lists it keeps), the buff
    // (bHp) or charged list switched on or off, and an item of its lists used up.
    std::function<void(const std::uint8_t* pucBlock)> m_kAutoUseSettings;
    std::function<void(bool bHp, bool bOn)> m_kAutoUseSwitch;
    std::function<void(std::uint16_t usItem)> m_kAutoUseItem;
    // The named effect attached to the actor's effect node (EffectMgr); nothing when the
    // actor has none.
    std::function<void(Char& kActor, const char* pcName)> m_kAttachEffect;

    // ---- screens ----
    // The link framework (LinkFrameWork) pushed over the game framework with the block.
    std::function<void(const MapLinkBlock& kBlock)> m_kPushLinkFrameWork;
};

// The installed services (a process-wide object).
SightServices& GetSightServices();
