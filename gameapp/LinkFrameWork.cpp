/*
 * Carries out a map change while the game framework waits underneath. Start copies the
 * destination, builds the loading picture and posts itself one message, which Update dispatches. A
 * same-zone change then goes straight to ArriveAt. A zone change first connects, answers the
 * server's seed with the zone entry, and reaches ArriveAt when the stat block comes in. ArriveAt
 * enters the map, places the player, posts the outcome to the game and pops this framework; a
 * failed connection or a refused login ends in GiveUp instead.
 */
#include "gameapp/LinkFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/MapLoadingPicture.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/OneFrameTimers.h"
#include "data/AccountCharData.h"
#include "data/DataRow.h"
#include "data/ItemContainer.h"
#include "data/LearnedSkills.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "effects/EffectMgr.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiRenderer.h"
#include "game/GameFrameWork.h"
#include "game/GameMapEntry.h"
#include "game/GuildIdMap.h"
#include "game/SightServices.h"
#include "gameapp/LoadingScreen.h"
#include "login/AccountFrameWork.h"
#include "login/LoginInfo.h"
#include "login/ZoneCharMessages.h"
#include "platform/Log.h"
#include "ui/KeyMap.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "world/FieldLoadingPictures.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

RkImplementFrameWork(LinkFrameWork, RkFrameWork);

std::uint32_t LinkFrameWork::ms_uiReconnectPauseMs = 300;
std::uint32_t LinkFrameWork::ms_uiReconnectJitterMs = 200;

namespace {

constexpr std::size_t kLinkMapNameOffset = 2;
constexpr std::size_t kLinkMapNameSize = 12;
constexpr std::size_t kLinkViewDistanceOffset = 72;

// The size check comes first, so a missing row or one too short to hold bytes 2 to 13 gives an
// empty name, which matches neither of the special maps.
std::string_view LinkMapName(const DataRow& kRow) {
    return kRow.Has(kLinkMapNameOffset, kLinkMapNameSize)
               ? kRow.Text(kLinkMapNameOffset, kLinkMapNameSize)
               : std::string_view();
}

} // namespace

LinkFrameWork::LinkFrameWork() = default;
LinkFrameWork::~LinkFrameWork() = default;

NiPoint3 LinkFrameWork::GetArrivalHeading(std::string_view mapName) {
    // The base direction (0, 1, 0) turned about z by 180 degrees, except on the one map
    // whose entrances face the other way.
    return mapName == kUnrotatedMap ? NiPoint3(0.0f, 1.0f, 0.0f) : NiPoint3(0.0f, -1.0f, 0.0f);
}

void LinkFrameWork::PushOverGame(const MapLinkBlock& kBlock) {
    GameFrameWork* pkGame = GameFrameWork::Find();
    if (!pkGame) {
        return;
    }
    RkFrameRecord kRecord;
    kRecord.a = kBlock.m_bSameServer ? kSameZoneMode : 0;
    // The record carries an address, not a copy. Start decodes the bytes into m_kSameZone or
    // m_kOtherZone, and the block is not read again after that.
    kRecord.b = reinterpret_cast<std::intptr_t>(kBlock.m_aucBytes + (kBlock.m_bSameServer ? 0 : 10));
    pkGame->PushFrameWork(&ms_RTTI, &kRecord);
}

bool LinkFrameWork::Start(const RkFrameRecord* pkRecord) {
    if (!pkRecord || !pkRecord->b) {
        return false;
    }
    RkFrameWork::Start(pkRecord);
    // Stays false until the picture and the zone connection are both there, so that a start which
    // returns false is not left marked as running.
    m_bRunning = false;
    // A new map: no board of the old one stays.
    if (ScreenBoardManager* boards = ScreenBoardManager::GetInstance()) {
        boards->ClearBoards();
    }
    // The record has no length, so this value alone decides how many bytes are read from b; a mode
    // that does not match the data would read a target of the wrong size.
    const bool bSameZone = pkRecord->a == kSameZoneMode;
    const auto* pucRecord = reinterpret_cast<const std::uint8_t*>(pkRecord->b);
    std::uint16_t usMap = 0;
    if (bSameZone) {
        m_kSameZone = *ZoneLogin::ReadSameZoneTarget(
            std::span<const std::uint8_t>(pucRecord, ZoneLogin::kSameZoneTargetSize));
        usMap = m_kSameZone.m_usMap;
    } else {
        m_kOtherZone = *ZoneLogin::ReadOtherZoneTarget(
            std::span<const std::uint8_t>(pucRecord, ZoneLogin::kOtherZoneTargetSize));
        usMap = m_kOtherZone.m_usMap;
    }
    m_pkScreen = std::make_unique<LoadingScreen>();
    if (!m_pkScreen->Build(MapLoadingPicture::GetMapViewRowById(usMap))) {
        m_pkScreen.reset();
        return false;
    }
    const MapInfoTab* pkMaps = MapInfoTab::GetInstance();
    // Without the map table the name cannot be compared, and the character counts as in world.
    m_bInWorld = !(pkMaps && LinkMapName(pkMaps->GetRowById(usMap)) == kOutOfWorldMap);
    m_spZoneNet = NetMgr::Instance().GetZone();
    if (!m_spZoneNet) {
        m_pkScreen.reset();
        return false;
    }
    m_spKeyMap = new KeyMap;
    m_spKeyMap->SetOwner(this);
    RkFrameRecord kNext;
    // The change is posted instead of run here because it can end in PopSelf or SwitchTo, which
    // must not happen while this framework is still starting.
    kNext.iKind = bSameZone ? MSG_SAME_ZONE : MSG_RECONNECT;
    PostToSelf(&kNext);
    m_iReconnectAttempts = 0;
    m_bRunning = true;
    return true;
}

void LinkFrameWork::Update(float fTime) {
    if (m_spZoneNet) {
        // A stat block among these packets runs the whole zone change inside this call, so the
        // steps below must cope with a framework that has already asked to be popped.
        m_spZoneNet->ProcessPackets(this, kMaxPacketsPerFrame);
    }
    DispatchQueuedMessages();
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->ProcessRequests();
        pkMgr->Update(fTime);
        if (m_pkScreen && m_pkScreen->GetPicture()) {
            // Raised after the window update, so a window that came to the front during this frame
            // is still covered by the loading picture.
            pkMgr->BringToFront(m_pkScreen->GetPicture());
        }
    }
    if (Net* pkWorld = NetMgr::Instance().GetWorld()) {
        pkWorld->Flush();
    }
    // Comes last because a timer start stored by OnPacket above has to last until the window
    // update has read it.
    OneFrameTimers::ClearAll();
}

void LinkFrameWork::Render() {
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->Render(NiRenderer::GetRenderer());
    }
}

void LinkFrameWork::Stop() {
    m_spKeyMap = nullptr;
    m_spZoneNet = nullptr;
    m_pkScreen.reset();
    RkFrameWork::Stop();
}

void LinkFrameWork::HandleMessage(std::int32_t iKind, std::intptr_t, std::intptr_t) {
    switch (iKind) {
    case MSG_RECONNECT:
        // Success needs no further step here: the login goes on in OnPacket when the new server
        // sends its seed.
        if (!ReconnectZone()) {
            platform::Log(platform::LogLevel::Error,
                          "the zone server of the destination cannot be reached");
            GiveUp();
        }
        break;
    case MSG_SAME_ZONE:
        ChangeMapSameZone();
        break;
    case MSG_GIVE_UP:
        GiveUp();
        break;
    default:
        break;
    }
}

// Blocks the calling thread, so no packet is processed and no frame is drawn meanwhile. With the
// default pauses, twelve failed attempts sleep between 3600 and 5988 ms in total, on top of the
// time the connects take. It only reports the failure; leaving for the account screen is up to the
// caller.
bool LinkFrameWork::ReconnectZone() {
    LoginInfo& kInfo = LoginInfo::Instance();
    // Clearing the field first removes the tail of a longer address stored earlier.
    std::memset(kInfo.m_acZoneAddress, 0, sizeof(kInfo.m_acZoneAddress));
    std::memcpy(kInfo.m_acZoneAddress, m_kOtherZone.m_kAddress.data(),
                std::min(m_kOtherZone.m_kAddress.size(), sizeof(kInfo.m_acZoneAddress)));
    kInfo.m_uiZonePort = m_kOtherZone.m_usPort;
    kInfo.m_usZoneKey = m_kOtherZone.m_usKey;
    if (m_spZoneNet) {
        m_spZoneNet->SetAddress(m_kOtherZone.m_kAddress.c_str());
        m_spZoneNet->SetPort(m_kOtherZone.m_usPort);
    }
    for (m_iReconnectAttempts = 0; m_iReconnectAttempts < kMaxReconnectAttempts;) {
        // A jitter of 0 has to skip the modulo, which would divide by zero. With 200 the random
        // part is 0 to 199, so each pause lasts 300 to 499 ms.
        const std::uint32_t uiJitter =
            ms_uiReconnectJitterMs ? static_cast<std::uint32_t>(std::rand()) % ms_uiReconnectJitterMs
                                   : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms_uiReconnectPauseMs + uiJitter));
        // The counter still holds the attempts already made. Attempts 1 to 3 therefore use the
        // connection taken in Start, and attempts 4 to 12 each ask for the next one, handing over
        // the address and port because those set above went to the first connection only.
        if (m_iReconnectAttempts >= kRotateFromAttempt) {
            m_spZoneNet = NetMgr::Instance().NextZoneConnection(m_kOtherZone.m_kAddress.c_str(),
                                                                m_kOtherZone.m_usPort);
        }
        ++m_iReconnectAttempts;
        // A null connection counts as a failed attempt, and the loop goes on.
        if (m_spZoneNet && m_spZoneNet->ConnectStored()) {
            return true;
        }
    }
    return false;
}

void LinkFrameWork::SendZoneEntry() {
    ZoneCharMessages::SendZoneLogin(m_spZoneNet, m_kOtherZone.m_usKey);
}

void LinkFrameWork::GiveUp() {
    // The skill lists live outside this framework, so they are emptied here to keep this
    // character's skills from lasting into the next login.
    ClearSkillLists();
    ClearNewSkillList();
    NetMgr::Instance().DisconnectAll();
    SwitchTo(&AccountFrameWork::ms_RTTI);
}

void LinkFrameWork::OnRefused(std::span<const std::uint8_t> payload) {
    ZoneCharMessages::ShowRefusal(payload, kDataFileRefusedText);
    RkFrameRecord kGiveUp;
    kGiveUp.iKind = MSG_GIVE_UP;
    // Posted because this runs while the zone connection is handing out packets, and GiveUp
    // disconnects that very connection.
    PostToSelf(&kGiveUp);
}

namespace {

// Nothing the old place showed follows the player: every live effect goes first.
void DetachAllEffects() {
    if (EffectMgr* pkEffects = EffectMgr::GetInstance()) {
        pkEffects->DetachAll();
    }
}

} // namespace

// Needs nothing from the server: map and position were read from the start record. Without a main
// character or a map row the view distance stays as it was.
void LinkFrameWork::ChangeMapSameZone() {
    DetachAllEffects();
    const MapInfoTab* pkMaps = MapInfoTab::GetInstance();
    const DataRow kMapRow = pkMaps ? pkMaps->GetRowById(m_kSameZone.m_usMap) : DataRow();
    const DataRow kViewRow = MapLoadingPicture::GetMapViewRowById(m_kSameZone.m_usMap);
    if (g_pkMainChar && kMapRow) {
        g_pkMainChar->SetViewDistance(kMapRow.U32(kLinkViewDistanceOffset));
    }
    ApplyMapCameraDistance(kViewRow);
    ItemContainer::Instance().ClearItemUsePending();
    ArriveAt(LinkMapName(kMapRow), static_cast<float>(m_kSameZone.m_uiX),
             static_cast<float>(m_kSameZone.m_uiY), true);
}

// Takes map and position from the account data and not from m_kOtherZone, so it must not run
// before the new server's data is in; OnPacket passes the stat block to that same object just
// before the call.
void LinkFrameWork::ChangeMapOtherZone() {
    DetachAllEffects();
    const AccountCharData& kAccount = AccountCharData::Instance();
    const std::string_view kMap = kAccount.GetMapName();
    const DataRow kMapRow = FindMapInfoRow(kMap);
    const DataRow kViewRow = MapLoadingPicture::FindMapViewRow(kMap);
    if (g_pkMainChar && kMapRow) {
        g_pkMainChar->SetViewDistance(kMapRow.U32(kLinkViewDistanceOffset));
    }
    ApplyMapCameraDistance(kViewRow);
    ArriveAt(kMap, static_cast<float>(kAccount.GetMapX()), static_cast<float>(kAccount.GetMapY()),
             false);
    // The game takes the new zone connection (and the world manager's) for its frames.
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        // Needed because ReconnectZone may have moved to another connection object, which would
        // leave the game holding the earlier one.
        pkGame->AttachConnections();
    }
}

void LinkFrameWork::ArriveAt(std::string_view mapName, float fX, float fY, bool bSameZone) {
    // The windows bound to the old map (the play guide, the score boards) close with a
    // new map; the same map entered again keeps them.
    if (mapName.substr(0, std::min<std::size_t>(mapName.size(), kLinkMapNameSize)) !=
        FieldScene::Instance().GetMapName()) {
        // The names have to be compared before EnterGameMap, since afterwards the scene already
        // carries the new name and the two would match.
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->CloseMapBoundWindows();
        }
    }
    // Must come before the ground and blocking tests below, which ask the scene about the map it
    // has loaded.
    EnterGameMap(mapName, bSameZone);
    ReleaseFieldLoadingPictures(); // the load is over
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->StopAll();
        pkSound->LoadMapAmbience(mapName);
    }
    if (CharacterManager* pkChars = CharacterManager::GetInstance()) {
        // The old map's characters go before the player is placed, so none of them is left
        // standing in the new scene.
        pkChars->RemoveAll();
    }
    if (g_pkMainChar) {
        g_pkMainChar->ResetForMapChange();
    }
    // The characters of the new map are named anew (29/141).
    GetGuildIdMap().Clear();

    FieldScene& kScene = FieldScene::Instance();
    float fZ = 0.0f;
    if (!kScene.GetGroundHeight(fX, fY, fZ) || kScene.IsBlocked(fX, fY)) {
        // Nowhere to stand: the game takes the player back to character selection.
        ShowMsgBoxModal(0, "%s", {FormatArg(TextData2::GetText(kNoGroundText))});
        RkFrameRecord kNoGround;
        kNoGround.iKind = kGameNoGround;
        PostToOther(&GameFrameWork::ms_RTTI, &kNoGround);
    } else {
        if (g_pkMainChar) {
            // The destination gives only x and y; the height is the one GetGroundHeight has just
            // written to fZ.
            g_pkMainChar->SetPositionAndHeading(NiPoint3(fX, fY, fZ), GetArrivalHeading(mapName));
            g_pkMainChar->RefreshShape();
            // The root node is fetched after RefreshShape, so the scene gets the node the
            // character has once its shape is up to date.
            if (NiNode* pkNode = g_pkMainChar->GetRootNode()) {
                kScene.AddChar(pkNode);
            }
        }
        RkFrameRecord kDone;
        kDone.iKind = kGameMapChanged;
        PostToOther(&GameFrameWork::ms_RTTI, &kDone);
    }
    // Both outcomes end here. The message posted above waits for the game framework, which runs
    // again once this one is off the top.
    PopSelf();
}

// Returns iLength for a message dealt with here and 0 for one that is not, including a seed too
// short to read. The order of the tests matters, as the first match that returns ends the search.
std::int32_t LinkFrameWork::OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                     std::int32_t iLength, const std::uint8_t* pucPayload) {
    // A null payload or a negative length becomes an empty span, so the size checks below are
    // enough to guard each read.
    const std::span<const std::uint8_t> kPayload(
        pucPayload, pucPayload ? static_cast<std::size_t>(std::max(iLength, 0)) : 0);
    if (uiDepartment == ZoneLogin::kMisc && uiCommand == ZoneLogin::kSeedCommand) {
        if (kPayload.size() < 2) {
            return 0;
        }
        if (m_spZoneNet) {
            // Sending and the seed are set up before SendZoneEntry, because the entry message goes
            // out on this connection and has to use the new seed. The seed is read low byte first:
            // 0x34 0x12 gives 0x1234.
            m_spZoneNet->SetSendEnabled(true);
            m_spZoneNet->SetCipherSeed(static_cast<std::uint16_t>(kPayload[0] | kPayload[1] << 8));
        }
        SendZoneEntry();
        if (Net* pkWorld = NetMgr::Instance().GetWorld()) {
            pkWorld->SendAck();
        }
        return iLength;
    }
    if (uiDepartment == ZoneLogin::kMisc && uiCommand == ZoneLogin::kTimerCommand) {
        // A first byte 1: the kingdom-quest timer's start, read by the timer window in
        // this frame's window step.
        if (!OneFrameTimers::ApplyTimerMessage(kPayload.data(), kPayload.size())) {
            platform::Log(platform::LogLevel::Warning, "link: 2/16 of %zu bytes is too short",
                          kPayload.size());
        }
        return iLength;
    }
    if (uiDepartment == ZoneLogin::kChar &&
        (uiCommand == 16 || uiCommand == 17 || uiCommand == 42)) {
        // These three commands are reported as handled without their content being read.
        return iLength;
    }
    // Takes only bit 0 of byte 101, hence the need for at least 102 bytes, and does not return:
    // the same message goes on to ZoneCharMessages::Apply below.
    if (uiDepartment == ZoneLogin::kChar && uiCommand == ZoneLogin::kBaseCommand &&
        kPayload.size() > 101) {
        SetCharacterSkillFlag(kPayload[101] & 1);
    }
    if (ZoneCharMessages::Apply(uiDepartment, uiCommand, kPayload)) {
        return iLength;
    }
    if (uiDepartment == ZoneLogin::kMap && uiCommand == ZoneLogin::kStatBlockCommand) {
        if (!AccountCharData::Instance().SetStatBlock(kPayload.data(), kPayload.size())) {
            platform::Log(platform::LogLevel::Error, "the zone server's stat block is too short");
        }
        // The stat block is what sets off the map change after a zone login; until it comes, the
        // loading picture stays up.
        ChangeMapOtherZone();
        return iLength;
    }
    if (uiDepartment == ZoneLogin::kMap && uiCommand == ZoneLogin::kRefusedCommand) {
        OnRefused(kPayload);
        return iLength;
    }
    return 0;
}
