// The main character's place in the world: objects leaving the map by handle range, the
// map changes on the same or another zone server (the link block and the clean-up before
// the link framework takes over), the field-state bits, the wing-stone answers and a few
// field notices. A body too short for what a message reads is dropped; nothing changes.

#include "actors/CharacterManager.h"
#include "actors/ICharDeadEvent.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/LittleEndian.h"
#include "app/Net.h"
#include "data/ActorTables.h"
#include "data/AccountCharData.h"
#include "data/ErrorCodeText.h"
#include "data/ItemContainer.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"
#include "app/FriendPartyList.h"
#include "effects/EffectMgr.h"
#include "game/EffectObjectMgr.h"
#include "game/GameFrameWork.h"
#include "game/CharacterWinViews.h"
#include "game/GameLookups.h"
#include "game/MHDiceGameTask.h"
#include "game/MapChangeWinView.h"
#include "game/RequestFrame.h"
#include "game/SightServices.h"
#include "game/MiniHouseEntrances.h"
#include "game/SystemWinViews.h"
#include "game/StatPointReqTask.h"
#include "platform/Log.h"
#include "effects/CameraEffect.h"
#include "ui/RkWin.h"
#include "world/DropItemManager.h"

#include <algorithm>
#include <cstring>

using LittleEndian::ReadU16;
using LittleEndian::ReadU32;

namespace {

// Both values serve AnnounceFieldState: a key for TextData2 and the row handed to GetColorInfo.
// Field states 0 and 1 share them, so their notices look the same.
constexpr std::uint32_t kFieldAnnounceText = 0x8AF6DEFC;
constexpr std::uint32_t kFieldAnnounceColourRow = 50;

// Returns the length it was given, so a handler can log and leave in one return statement, and its
// caller gets the same value as for a message that was carried out.
std::int32_t MapDropped(const char* pcOperation, std::int32_t iLength) {
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return iLength;
}

// Turns one bit of the main character's field flags on or off and leaves the others as they were.
// With flags 5, clearing bit 4 gives 1 and setting bit 2 gives 7. While there is no main character
// the change is lost; it is not kept for later.
void SetFieldFlag(std::uint8_t ucBit, bool bOn) {
    if (!g_pkMainChar) {
        return;
    }
    const std::uint8_t ucFlags = g_pkMainChar->GetFieldFlags();
    // The operands are promoted to int, so ~ucBit has its high bits set; the cast brings the
    // result back to the eight bits of the flags.
    g_pkMainChar->SetFieldFlags(static_cast<std::uint8_t>(bOn ? ucFlags | ucBit : ucFlags & ~ucBit));
}

// A result text of the given table, or the fallback when the table has none.
const char* TextOr(const char* pcText, const char* pcFallback) {
    // The null test has to come before the read of the first character. An empty text counts as
    // missing too. The result points at one of the two arguments, nothing is copied.
    return pcText && *pcText ? pcText : pcFallback;
}

} // namespace

// Finds the kind of an object from its handle alone: the first row whose last handle is not below
// the given one decides. Handle 10000 is above 7999 and 9499 but not above 10499, so it is a mini
// house.
GameFrameWork::MapObjectKind GameFrameWork::ClassifyObjectHandle(std::uint16_t usHandle) {
    struct Range {
        std::uint16_t usLast;
        MapObjectKind eKind;
    };
    // Rows hold only their last handle, and each begins one past the row before it, so they must
    // stay in ascending order. The None rows are needed as well: without the one ending at 17083,
    // handle 13500 would fall into the next row and count as an actor.
    static constexpr Range kRanges[] = {
        {7999, MapObjectKind::Actor},       {9499, MapObjectKind::Actor},
        {10499, MapObjectKind::MiniHouse},  {13499, MapObjectKind::DroppedItem},
        {17083, MapObjectKind::None},       {17339, MapObjectKind::Actor},
        {19387, MapObjectKind::Actor},      {20387, MapObjectKind::EffectObject},
        {20637, MapObjectKind::MagicField}, {21637, MapObjectKind::None},
        {22137, MapObjectKind::Actor},      {23137, MapObjectKind::Actor},
        {23637, MapObjectKind::None},       {25137, MapObjectKind::Actor},
    };
    for (const Range& kRange : kRanges) {
        if (usHandle <= kRange.usLast) {
            return kRange.eKind;
        }
    }
    // Handles from 25138 up to 65535 belong to no row.
    return MapObjectKind::None;
}

// ---- objects leaving the map ---------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_MAP_OBJECTREMOVE_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return MapDropped(__func__, iLength);
    }
    // The handle's range picks the branch, so no manager is searched before the kind is known. The
    // branches other than Actor return from inside the switch.
    const std::uint16_t usHandle = ReadU16(pucPayload);
    const SightServices& kServices = GetSightServices();
    switch (ClassifyObjectHandle(usHandle)) {
    case MapObjectKind::None:
        return iLength;
    case MapObjectKind::DroppedItem:
        // An item not on the ground yet waits in the death events: it never appears.
        if (DropItemManager* pkItems = DropItemManager::GetInstance(); !pkItems || !pkItems->Remove(usHandle)) {
            // Reached both when there is no item manager and when the manager did not remove the
            // handle.
            ICharDeadEvent::RemoveQueued(ICharDeadEvent::DROP_ITEM, usHandle, true);
        }
        return iLength;
    case MapObjectKind::MiniHouse:
        if (kServices.m_kRemoveMiniHouseObject) {
            kServices.m_kRemoveMiniHouseObject(usHandle);
        }
        return iLength;
    case MapObjectKind::MagicField:
        if (kServices.m_kRemoveMagicField) {
            kServices.m_kRemoveMagicField(usHandle);
        }
        return iLength;
    case MapObjectKind::EffectObject:
        if (EffectObjectMgr* pkObjects = EffectObjectMgr::GetInstance()) {
            pkObjects->RemoveAll();
        }
        return iLength;
    case MapObjectKind::Actor:
        break;
    }
    // Only the Actor kind breaks out of the switch and gets here.
    RemoveActorFromMap(usHandle);
    return iLength;
}

// Clears what other parts show for the actor first, while its pointer can still be used, and then
// takes the actor itself out. That last step is either a fade the manager carries on with or a
// removal at once.
void GameFrameWork::RemoveActorFromMap(std::uint16_t usHandle) {
    const SightServices& kServices = GetSightServices();
    CharacterManager* pkManager = CharacterManager::GetInstance();
    Char* pkActor = pkManager ? pkManager->FindByHandle(usHandle) : nullptr;
    if (pkActor) {
        const MobViewInfo* pkView = pkActor->GetMobViewInfo();
        // The view info may be null, so it is tested before its text is read; the fade test below
        // does the same.
        if (pkView && pkView->Text(2, 32) == "KQ_G_Boss" && kServices.m_kMiniMapBossGone) {
            kServices.m_kMiniMapBossGone();
        }
        if (pkActor->IsNpc() && kServices.m_kRemoveCharMark) {
            kServices.m_kRemoveCharMark(usHandle);
        }
        if (kServices.m_kRemoveDecal) {
            kServices.m_kRemoveDecal(usHandle);
        }
        if (kServices.m_kRemoveMobMark) {
            kServices.m_kRemoveMobMark(usHandle);
        }
        // The actor is handed over by reference, so this has to happen before either kind of
        // removal. Both services must be set, as the first one answers whether the second is
        // called.
        if (kServices.m_kInMiniHouse && kServices.m_kInMiniHouse() &&
            kServices.m_kLeaveMiniHouse) {
            kServices.m_kLeaveMiniHouse(*pkActor);
        }
        // A mob without view info does not count as fading, because its name cannot be checked
        // against the no-fade names; it is removed at once. NPCs are excluded here even if they
        // also count as mobs.
        const bool bFadingMob = pkActor->IsMob() && !pkActor->IsNpc() && pkView &&
                                !IsMobNoFadeIn(pkView->Text(2, 32));
        // The manager is not null here, since the actor was found through it. The return matters:
        // falling through would call RemoveByHandle on the actor whose fade has just begun.
        if (pkActor != g_pkMainChar && (bFadingMob || pkActor->IsPet())) {
            pkManager->BeginFadeOutRemoval(pkActor);
            return;
        }
    }
    // The main character never leaves by a removal; an unknown handle is ignored there.
    if (pkManager && pkActor != g_pkMainChar) {
        // Actors that do not fade come here, and so do handles the manager did not find. If there
        // is no main character and the handle is unknown, both pointers are null and compare
        // equal, so the call is skipped.
        pkManager->RemoveByHandle(&usHandle);
    }
}

// ---- map changes -----------------------------------------------------------------------------

std::int32_t GameFrameWork::ChangeMapSameServer(const char* pcOperation, std::int32_t iLength,
                                                const std::uint8_t* pucPayload) {
    // The ten bytes are the whole of what is read; they fill the start of the link block, bytes 0
    // to 9, while a change to another server leaves that part alone and writes from byte 10 on.
    if (iLength < 10) {
        return MapDropped(pcOperation, iLength);
    }
    MapLinkBlock kBlock;
    std::memcpy(kBlock.m_aucBytes, pucPayload, 10);
    kBlock.m_bSameServer = true;
    // The stored block has to be complete before the push, because PushLinkFrameWork passes on the
    // member and not the local copy.
    m_kLinkBlock = kBlock;
    PushLinkFrameWork();
    // False tells the clean-up that the link framework has been pushed already.
    CleanUpForMapChange(false);
    return iLength;
}

std::int32_t GameFrameWork::ChangeMapOtherServer(const char* pcOperation, std::int32_t iLength,
                                                 const std::uint8_t* pucPayload) {
    // The layout takes 10 + 16 + 2 + 2 = 30 bytes. The check comes before sending is switched off,
    // so a short body leaves the connection as it was.
    if (iLength < 30) {
        return MapDropped(pcOperation, iLength);
    }
    // Nothing more goes to this zone server once the change has begun.
    if (m_spZoneNet) {
        m_spZoneNet->SetSendEnabled(false);
    }
    MapLinkBlock kBlock;
    // The four copies fill the block without a gap: bytes 10 to 19, 20 to 35, 36 to 37 and 38 to
    // 39. They are raw copies, so port and session number keep the byte order they arrived in.
    std::memcpy(kBlock.m_aucBytes + 10, pucPayload, 10);      // the target
    std::memcpy(kBlock.m_aucBytes + 20, pucPayload + 10, 16); // the zone server's address
    std::memcpy(kBlock.m_aucBytes + 36, pucPayload + 26, 2);  // its port
    std::memcpy(kBlock.m_aucBytes + 38, pucPayload + 28, 2);  // the session number
    // Byte 35 is the last of the sixteen address bytes, which leaves at most 15 characters of
    // text. It must be written after the copy, which would overwrite it.
    kBlock.m_aucBytes[35] = 0; // the address text always ends within its field
    kBlock.m_bSameServer = false;
    m_kLinkBlock = kBlock;
    // Closed ahead of the disconnect. The clean-up asks for the same window again, which does
    // nothing if it is no longer shown.
    CloseShownSlot(GameWinSlot::PrivateStoreWin);
    if (m_spZoneNet) {
        // What the message carried is in the link block by now; the payload is not read after this
        // point.
        m_spZoneNet->Disconnect();
    }
    // The link framework is pushed inside the clean-up, once the camera effect stopped.
    CleanUpForMapChange(true);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MAP_LINKSAME_CMD(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    // Passing __func__ makes a dropped message appear in the log under this handler's name and not
    // under that of the shared function. The other three map-change handlers do the same.
    return ChangeMapSameServer(__func__, iLength, pucPayload);
}

std::int32_t GameFrameWork::On_NC_MAP_LINKOTHER_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    return ChangeMapOtherServer(__func__, iLength, pucPayload);
}

std::int32_t GameFrameWork::On_NC_CHAR_MAPLOGIN_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    return ChangeMapSameServer(__func__, iLength, pucPayload);
}

std::int32_t GameFrameWork::On_NC_CHAR_MAPCHANGE_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    return ChangeMapOtherServer(__func__, iLength, pucPayload);
}

// Hands the stored link block to the registered service; with no service set, nothing is pushed. A
// same-server change calls it before the clean-up, a change of server from within it.
void GameFrameWork::PushLinkFrameWork() {
    const SightServices& kServices = GetSightServices();
    if (kServices.m_kPushLinkFrameWork) {
        kServices.m_kPushLinkFrameWork(m_kLinkBlock);
    }
}

// Closes a slot only if its window exists and is shown, whereas a direct CloseSlot call is made
// whatever the window's state.
void GameFrameWork::CloseShownSlot(GameWinSlot eSlot) const {
    if (RkWin* pkWin = GetWin(eSlot); pkWin && pkWin->IsShown()) {
        CloseSlot(eSlot);
    }
}

// Resets the contents through the view interface and neither hides nor closes the window; callers
// do that separately. A slot without such a view is left alone.
void GameFrameWork::ResetSlotForMapChange(GameWinSlot eSlot) const {
    if (IMapChangeResetView* pkView = GetView<IMapChangeResetView>(eSlot)) {
        pkView->ResetForMapChange();
    }
}

void GameFrameWork::CloseMapBoundWindows() {
    CloseShownSlot(GameWinSlot::PlayGuideWin);
    ShowKQScoreWin(false);
    ShowKDTeamScoreWin(false);
}

// Puts away what belongs to the map being left, for both kinds of change. The flag decides three
// things: whether the dice game and its mouse window end even outside a mini house, whether the
// link framework is pushed here, and whether the vote window closes or the quest marks are
// refreshed at the end.
void GameFrameWork::CleanUpForMapChange(bool bOtherServer) {
    using enum GameWinSlot;
    const SightServices& kServices = GetSightServices();
    CloseShownSlot(PrivateStoreWin);
    if (kServices.m_kClearMiniMap) {
        kServices.m_kClearMiniMap();
    }
    // The houses standing in the field belong to the map left.
    MiniHouseEntrances::Instance().Clear(true);
    if (ICastingBarView* pkBar = GetView<ICastingBarView>(CastingProgressWin)) {
        pkBar->ClearTimer();
    }
    if (g_pkMainChar) {
        g_pkMainChar->SetActionState(0);
        if (g_pkMainChar->IsMetamorphosed()) {
            g_pkMainChar->EndMetamorphosis();
        }
    }
    // The PK rankings belong to the map being left.
    for (GameWinSlot eRanking : {PkRealTiemRankWin, PkKqRankingWin}) {
        // View and window are looked up separately, so a ranking that lacks one of them still gets
        // the other half of the treatment.
        ResetSlotForMapChange(eRanking);
        if (RkWin* pkWin = GetWin(eRanking)) {
            pkWin->Show(false);
        }
    }
    CloseSlot(MapLinkGateWin);
    if (m_kAutoMode.IsAutoRun()) {
        SetAutoRun(false);
    }
    // The target is a character of the map being left, so the pointer must not be carried over to
    // the next one.
    m_pkFollowTarget = nullptr;
    // On the same server this applies only when the player is in a mini house; a change of server
    // ends it wherever the player is.
    if (bOtherServer || RequestFrame::IsInMiniHouse()) {
        // A dice game the player sits in ends at once (as its exit answer would end it).
        if (MHDiceGameTask* pkDice = MHDiceGameTask::Find(); pkDice && pkDice->IsInGame()) {
            pkDice->SetInGame(false);
        }
        // Closed whether or not a dice game was found.
        CloseSlot(MHMouseControlWin);
    }
    // A stat-point request and a pick-up the new map's server will not answer.
    StatPointReqTask::ClearPending();
    ItemContainer::Instance().ClearItemUsePending();
    SaveFriendPartyList();
    ResetSlotForMapChange(AnnounceWin2);
    CloseSlot(IDTimeWin);
    if (m_spCameraEffect) {
        m_spCameraEffect->Stop();
    }
    // The same-server path has already pushed it in ChangeMapSameServer; without this condition it
    // would be pushed twice.
    if (bOtherServer) {
        PushLinkFrameWork();
    }
    // The hide-others (scenario) mode ends with the map; its interval starts again now.
    m_bHideOthersActive = false;
    m_kHideOthersTimer.Restart(g_fAppTime);
    if (EffectMgr* pkEffects = EffectMgr::GetInstance()) {
        pkEffects->ClearLists();
    }
    ResetSlotForMapChange(MarketSearchWin);
    CloseSlot(MarketSearchWin);
    CloseSlot(EventTimeWin);
    CloseSlot(EventRankWin);
    if (bOtherServer) {
        // On the same server the vote window is left as it is, and the mini map view, if there is
        // one, refreshes its quest marks instead.
        CloseSlot(VoteWin);
    } else if (IMiniMapView* pkMiniMap = GetView<IMiniMapView>(MiniMapWin)) {
        pkMiniMap->RefreshQuestMarks();
    }
}

// ---- field state ----------------------------------------------------------------------------

void GameFrameWork::AnnounceFieldState() {
    // Text and colour are looked up anew for each notice. The notice does not depend on a main
    // character, so it can appear even when SetFieldFlag then has nothing to change.
    const GameColor kColour = GetColorInfo(kFieldAnnounceColourRow);
    const SightServices& kServices = GetSightServices();
    if (kServices.m_kFieldAnnounce) {
        kServices.m_kFieldAnnounce(TextData2::GetText(kFieldAnnounceText), kColour.r, kColour.g,
                                   kColour.b);
    }
}

std::int32_t GameFrameWork::On_NC_MAP_FIELDSTATE1_ON_CMD(std::int32_t iLength, const std::uint8_t*) {
    AnnounceFieldState();
    // Each field state owns one bit: state 0 has 1, state 1 has 2 and state 2 has 4. States 0 and
    // 2 together make 5. The body is not read, as the message itself says which bit to change.
    SetFieldFlag(2, true);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MAP_FIELDSTATE1_OFF_CMD(std::int32_t iLength, const std::uint8_t*) {
    // Switching a state off gives no notice.
    SetFieldFlag(2, false);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MAP_FIELDSTATE0_ON_CMD(std::int32_t iLength, const std::uint8_t*) {
    AnnounceFieldState();
    SetFieldFlag(1, true);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MAP_FIELDSTATE0_OFF_CMD(std::int32_t iLength, const std::uint8_t*) {
    SetFieldFlag(1, false);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MAP_FIELDSTATE2_ON_CMD(std::int32_t iLength, const std::uint8_t*) {
    // Unlike states 0 and 1, this one is switched on without a notice.
    SetFieldFlag(4, true);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MAP_FIELDSTATE2_OFF_CMD(std::int32_t iLength, const std::uint8_t*) {
    SetFieldFlag(4, false);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MAP_FIELDRULE_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (iLength < 4) {
        return MapDropped(__func__, iLength);
    }
    // The new value replaces the old one whole; it is not merged bit by bit as the field flags
    // are.
    m_uiFieldRule = ReadU32(pucPayload);
    return iLength;
}

// ---- wing stone, results and notices ------------------------------------------------------

namespace {

// A wing-stone answer: the result code's text (TextData) and what stands for it when the
// table lacks it.
struct WingStoneText {
    std::uint16_t usCode;
    std::uint32_t uiTextId;
    const char* pcFallback;
};

// Code 4421 has no row here, so a save answer with it shows nothing, while the use table below has
// a text for it. Codes 4420 and 4422 use the same text ids in both tables.
constexpr WingStoneText kWingStoneSaveTexts[] = {{4417, 0x4C44427D, "Unknown text"},
                                                 {4419, 0x68A78683, "Unknown Text"},
                                                 {4420, 0x3E4F2E49, "Unknown Text"},
                                                 {4422, 0x85BA8AED, "Unknown Text"}};
constexpr WingStoneText kWingStoneUseTexts[] = {{4417, 0xA39E7DA5, "Unknown Text"},
                                                {4419, 0x7AAFCF08, "Unknown Text"},
                                                {4420, 0x3E4F2E49, "Unknown Text"},
                                                {4421, 0x988C9578, "Unknown"},
                                                {4422, 0x85BA8AED, "Unknown Text"}};
// The code on which both answers also call their service, besides showing its text.
constexpr std::uint16_t kWingStoneDone = 4417;

// The text of the code, or null for a code the answer does not know (nothing is shown).
template <std::size_t N>
const char* WingStoneResultText(const WingStoneText (&texts)[N], std::uint16_t usCode) {
    // A code with a row gives a non-null text, because its fallback is a literal. Null therefore
    // means only that the code has no row, and callers can use it as the test for showing a
    // message.
    for (const WingStoneText& kText : texts) {
        if (kText.usCode == usCode) {
            return TextOr(TextData::GetText(kText.uiTextId), kText.pcFallback);
        }
    }
    return nullptr;
}

} // namespace

std::int32_t GameFrameWork::On_NC_MAP_WINGSTONE_SAVE_ACK(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return MapDropped(__func__, iLength);
    }
    const std::uint16_t usCode = ReadU16(pucPayload);
    // The text is shown before the service is told; the use answer below does it the other way
    // round. Code 4417 does both, 4419 only shows its text, and 4421 does neither.
    if (const char* pcText = WingStoneResultText(kWingStoneSaveTexts, usCode)) {
        ShowSystemMessage(pcText);
    }
    if (usCode == kWingStoneDone && GetSightServices().m_kWingStoneSaved) {
        GetSightServices().m_kWingStoneSaved();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MAP_WINGSTONE_USE_ACK(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return MapDropped(__func__, iLength);
    }
    const std::uint16_t usCode = ReadU16(pucPayload);
    // The service runs before the message is shown, and only for 4417. The other codes in the
    // table just show their text.
    if (usCode == kWingStoneDone && GetSightServices().m_kWingStoneUsed) {
        GetSightServices().m_kWingStoneUsed();
    }
    if (const char* pcText = WingStoneResultText(kWingStoneUseTexts, usCode)) {
        ShowSystemMessage(pcText);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MAP_RESULT_ACK(std::int32_t iLength,
                                                 const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return MapDropped(__func__, iLength);
    }
    const std::uint16_t usCode = ReadU16(pucPayload);
    // 6593 is the one code that shows nothing; any other is looked up as an error text.
    if (usCode != 6593) {
        ShowSystemMessage(GetErrorCodeText(usCode));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MAP_NOTICE_ACK(std::int32_t iLength,
                                                 const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return MapDropped(__func__, iLength);
    }
    const std::uint16_t usCode = ReadU16(pucPayload);
    // Both codes give the same notice, and other codes are ignored without a message.
    if (usCode == 7745 || usCode == 7746) {
        ShowSystemMessage(TextData2::GetText(0x35AC8487));
    }
    return iLength;
}

// ---- the gate channel window, the revive menu, the mini map -----------------------------

std::int32_t GameFrameWork::On_NC_MAP_CHANNEL_ACK(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    // No length is checked here: the body goes on as it came, together with its size, so reading
    // its layout is up to the service. A negative length is raised to 0 first, since the cast to
    // size_t would turn it into a huge size.
    if (GetSightServices().m_kGateChannelList) {
        GetSightServices().m_kGateChannelList(pucPayload,
                                              static_cast<std::size_t>(std::max(iLength, 0)));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MAP_CHANNEL_CLOSE_CMD(std::int32_t iLength, const std::uint8_t*) {
    if (GetSightServices().m_kCloseGateChannel) {
        GetSightServices().m_kCloseGateChannel();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MAP_REVIVEMENU_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (iLength < 1) {
        return MapDropped(__func__, iLength);
    }
    // The byte is passed on unchecked, whatever its value; without a service it is dropped.
    if (GetSightServices().m_kReviveMenuByte) {
        GetSightServices().m_kReviveMenuByte(pucPayload[0]);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MAP_MINIMAP_CMD(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    if (iLength < 4) {
        return MapDropped(__func__, iLength);
    }
    if (GetSightServices().m_kMiniMapValue) {
        // The value is not kept here, so if no service is set when the message arrives it is lost.
        GetSightServices().m_kMiniMapValue(ReadU32(pucPayload));
    }
    return iLength;
}

// ---- the NPC popup ----------------------------------------------------------------------------

// The game constants name the NPC that talks to players up to a level; the talk starts as
// if the player had clicked it, when it is in sight.
std::int32_t GameFrameWork::On_NC_MAP_NPCPOPUP_CMD(std::int32_t iLength, const std::uint8_t*) {
    // The limit itself still counts: with a limit of 20, a level 20 player gets the talk and a
    // level 21 player does not.
    if (SingleDataTable::GetValue("PopUpDialogNPC_Raemi_LimitLv") <
        AccountCharData::Instance().GetLevel()) {
        return iLength;
    }
    const std::uint16_t usNpc = SingleDataTable::GetValue("PopUpDialogNPC_Raemi");
    CharacterManager* pkManager = CharacterManager::GetInstance();
    // Having no manager gives the same kNoHandle as finding no such NPC, so the one test below
    // covers both.
    const std::uint16_t usHandle =
        pkManager ? pkManager->FindMobHandleById(usNpc) : CharacterManager::kNoHandle;
    // The order of the tests matters: a handle other than kNoHandle can only have come from the
    // manager, so the pointer is not null when it is used. The second lookup makes sure the handle
    // leads to a character before anything is sent.
    if (usHandle != CharacterManager::kNoHandle && pkManager->FindByHandle(usHandle)) {
        SendAct10(usHandle);
    }
    return iLength;
}
