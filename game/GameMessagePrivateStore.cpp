// Department 26: player stores and the market search. Other players' stores open, change
// their signs and close; the player browses a store, buys from it or sells into it, opens
// a store of its own; the market search lists offers and points at a store with markers.
// Every body is checked against its layout and its counts before it is read.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/ItemContainer.h"
#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "effects/ClientEffect.h"
#include "effects/Effect.h"
#include "effects/EffectMgr.h"
#include "game/GameMessageBody.h"
#include "game/GameServices.h"
#include "game/ItemWinViews.h"
#include "login/ZoneCharMessages.h"
#include "ui/MsgBox.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <array>
#include <cstring>
#include <string>

namespace {

// The character's store sign goes; the boards' next pass draws it again from its sign data.
void DropStoreSign(std::uint16_t usHandle) {
    // The hook is tested before the call, so with none installed this does nothing and callers
    // need no check of their own.
    if (const auto& remove = GetGameServices().m_kRemoveStoreSign) {
        remove(usHandle);
    }
}

// The success code that the open, close, list and buy answers compare with. Other codes are turned
// into text through the tables below, except in the close answer, which ignores them. The market
// search answers use kSearchDone instead, so the two must not be mixed.
constexpr std::uint16_t kStoreDone = 2625;
constexpr std::uint16_t kStoreGone = 2651;
constexpr std::uint16_t kSearchDone = 12744;
// A store list starts with the result at 0, the owner's handle at 2 and one byte at 4 that goes to
// the fill calls along with the entries. The entries begin at 5.
constexpr std::size_t kListEntriesAt = 5;
// In the opened message the owner is at 0, the model id at 2 and the store kind at 14. The 28
// title bytes run from 15 to 42, and the two-byte value at 43 ends the body at 45. Moving one of
// these offsets means moving those after it.
constexpr std::size_t kSignTitleAt = 15;
constexpr std::size_t kSignValueAt = 43;
constexpr std::size_t kSignBodySize = 45;
constexpr std::size_t kSearchEntriesAt = 3;
constexpr std::uint8_t kRestingState = 2;
// TextData.
constexpr std::uint32_t kOpenedText = 0xC603DBDF;
constexpr std::uint32_t kBoughtText = 0x82A9E4E5;
constexpr std::uint32_t kUnknownOwnerText = 0xEDFC2259;
constexpr std::uint32_t kBadTitleText = 0x329D7E83;
constexpr std::uint32_t kNoMoneyText = 0x304F413D;
constexpr std::uint32_t kBlockedText = 0x91A68FCE;
constexpr std::uint32_t kMovingText = 0x9AA092C3;
constexpr std::uint32_t kBusyText = 0x979697D2;
// TextData2 and TextData3.
constexpr std::uint32_t kStoreGoneText2 = 0x3D836EA9;
constexpr std::uint32_t kSearchFailedText3 = 0xE40B203C;
constexpr std::uint32_t kNoResultText3 = 0xB0C5B5BF;
constexpr std::uint32_t kLocateFailedText3 = 0x96D5ACFA;
constexpr std::uint32_t kLocatedText3 = 0x81AEA7C5;
constexpr std::uint32_t kLocateEndText3 = 0x4A9A67AF;
// The action group GetActionCode must report before a store may be opened; any other group counts
// as busy.
constexpr std::int32_t kStandingAction = 100000;

struct ResultText {
    std::uint16_t m_usResult;
    std::uint32_t m_uiText;
};

// Each operation has its own table because the same code reads differently in each: 2626 gives one
// text for opening and another for buying.
constexpr ResultText kOpenResults[] = {
    {2626, 0xE7FFCA3D}, {2627, 0xAC9F8491}, {2628, 0xE301E152}, {2629, 0x7582F2C0},
    {2630, 0x35506A8E}, {2634, 0x29B99087}, {2635, 0x87EBC3DC}, {2636, 0x93B988C0},
    {2637, 0xDADBE91B}, {2638, 0xC0F3EE2D}, {2639, 0x826DAF57}, {2640, 0x55253429},
    {2641, 0xEECFBBB4}, {2642, 0xDF213021}, {2643, 0xEC3B022A}, {2645, 0x6193D6FC},
    {2649, 0x33532594}};
constexpr std::uint32_t kOpenOtherText = 0xA7A775C3;

constexpr ResultText kBuyResults[] = {
    {2626, 0xAEEDCEE2}, {2627, 0xC4F4D3EA}, {2628, 0xB6EED3DE}, {2629, 0xB9FBC141},
    {2630, 0x29411C70}, {2631, 0x6FB68C98}, {2632, 0xBBFFDB5A}, {2633, 0xC9FA2637},
    {2634, 0x164513AE}, {2635, 0xA9F5DCE7}, {2636, 0xFE452425}, {2637, 0x61A3577F},
    {2638, 0x607463EB}, {2639, 0xC7231A41}, {2640, 0xC8DEEF0F}, {2641, 0x6D8787B5},
    {2642, 0x5C8EAAD0}, {2643, 0x70E5D3F0}, {2644, 0xB4003831}, {2645, 0xA6F2284E},
    {2649, 0x5B9272AE}, {2650, 0x6DE6B7FC}};
constexpr std::uint32_t kBuyOtherText = 0x4DB07B7F;

constexpr ResultText kListResults[] = {{2631, 0x2A573A46}, {2632, 0x76A08908}, {2633, 0x849BD4E5},
                                       {2640, 0x67996CAD}, {2644, 0x6FA1E6DF}, {2645, 0x6193D6FC}};
constexpr std::uint32_t kListOtherText = 0xB70BD2CA;

// The table is taken by reference to an array so that N is deduced and a row can be added without
// touching a count. Codes without a row get uiOther: 2631 is missing from kOpenResults, so a
// refused opening with 2631 shows kOpenOtherText.
template <std::size_t N>
const char* ResultTextOf(const ResultText (&akTable)[N], std::uint16_t usResult, std::uint32_t uiOther) {
    for (const ResultText& kRow : akTable) {
        if (kRow.m_usResult == usResult) {
            return TextData::GetText(kRow.m_uiText);
        }
    }
    return TextData::GetText(uiOther);
}

// A window counts as shown only when the manager has it open and it is visible itself. A missing
// window or manager gives false, so handlers can pass the result of GetWin straight in.
bool StoreWinShown(const RkWin* pkWin) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    return pkWin && pkManager && pkManager->IsOpen(pkWin) && pkWin->IsShown();
}

void StoreWinOpen(RkWin* pkWin) {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkWin) {
        pkManager->Open(pkWin);
    }
}

void StoreWinClose(RkWin* pkWin) {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkWin) {
        pkManager->Close(pkWin);
    }
}

// Without a main character this gives kNoStoreOwner, so the handlers can compare owners without a
// null check.
std::uint16_t OwnStoreHandle() {
    return g_pkMainChar ? g_pkMainChar->GetHandle() : GameFrameWork::kNoStoreOwner;
}

// The search for the terminator stops at uiSize, so a field filled to its last byte is read whole
// and not beyond. The view points into the message body and must not outlive it; SignTitle copies
// it for that reason.
std::string_view FieldText(const std::uint8_t* pucField, std::size_t uiSize) {
    const auto* pcText = reinterpret_cast<const char*>(pucField);
    return std::string_view(pcText, strnlen(pcText, uiSize));
}

// A title of 28 bytes with its terminator, for the actor's sign.
std::string SignTitle(const std::uint8_t* pucField) {
    return std::string(FieldText(pucField, PrivateStore::kTitleSize));
}

// The message gives whole-number x and y and no height. The z value starts at 0 so that it is
// defined before the ground lookup is handed it.
NiPoint3 GroundPoint(std::uint32_t uiX, std::uint32_t uiY) {
    NiPoint3 kPoint(static_cast<float>(uiX), static_cast<float>(uiY), 0.0f);
    FieldScene::Instance().GetGroundHeight(kPoint.x, kPoint.y, kPoint.z);
    return kPoint;
}

} // namespace

// ---- requests ------------------------------------------------------------------------------

bool GameFrameWork::OpenOwnPrivateStore() {
    // Returns true only when an open request was sent. A player who is browsing somebody else's
    // store is in neither own mode and is turned away here.
    PrivateStore& kStore = m_kPrivateStore;
    const bool bOwn = kStore.GetMode() == PrivateStore::OwnSell || kStore.GetMode() == PrivateStore::OwnBuy;
    if (!bOwn) {
        return false;
    }
    // For a store already open the same call asks for 26/16 instead. The open flag stays set for
    // now, as it is the server's answer that clears it.
    if (kStore.IsOpen()) {
        SendPrivateStore16();
        return false;
    }
    // An own store with no filled slot, or a metamorphosed character, ends the attempt without a
    // message.
    if (!g_pkMainChar || g_pkMainChar->IsMetamorphosed() || kStore.CountFilled() == 0) {
        return false;
    }
    const std::string kTitle(kStore.GetTitle());
    if (IsBadName(kTitle.c_str())) {
        ShowMsgBox(1, "%s", {TextData::GetText(kBadTitleText)});
        return false;
    }
    // Only a buy store has to be covered by the player's money, since a sell store pays nothing
    // out. A total equal to the money passes: 5000 against 5000 goes on, 5001 is refused.
    if (kStore.GetMode() == PrivateStore::OwnBuy &&
        kStore.BuyTotal() > AccountCharData::Instance().GetMoney()) {
        ShowMsgBox(1, "%s", {TextData::GetText(kNoMoneyText)});
        return false;
    }
    return SendPrivateStoreOpen();
}

// Auto run and following are cancelled before the checks, so they stay off even when the opening
// is then refused. The checks run from blocked movement to moving to busy, and the first that
// fails decides which text the player sees.
bool GameFrameWork::SendPrivateStoreOpen() {
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain) {
        return false;
    }
    if (m_kAutoMode.IsAutoRun()) {
        SetAutoRun(false);
    }
    m_pkFollowTarget = nullptr;
    m_usFollowHandle = 0xFFFF;
    std::int32_t iGroup = 0;
    std::int32_t iSub = 0;
    pkMain->GetActionCode(false, &iGroup, &iSub);
    if (IsMoveBlocked()) {
        ShowSystemMessage(TextData::GetText(kBlockedText));
        return false;
    }
    // Movement alone does not refuse the store: a character for which IsInMode45 holds may open it
    // while moving.
    if (pkMain->IsMoving() && !pkMain->IsInMode45()) {
        ShowSystemMessage(TextData::GetText(kMovingText));
        return false;
    }
    if (pkMain->GetState() == 4 || iGroup != kStandingAction) {
        ShowSystemMessage(TextData::GetText(kBusyText));
        return false;
    }
    if (!GetWin(GameWinSlot::PrivateStoreWin)) {
        return false;
    }
    // The body is built from the slots of m_kPrivateStore, with the slot count passed in. An empty
    // result means there is nothing to send, and the request is given up.
    const std::vector<std::uint8_t> kBody =
        m_kPrivateStore.BuildOpenBody(ZoneCharMessages::GetPrivateStoreSlotCount());
    if (kBody.empty()) {
        return false;
    }
    SendZoneMessage(kPrivateStoreDepartment, 1, kBody.data(), static_cast<std::uint32_t>(kBody.size()));
    // The position follows the open request. Without a node position only that second message is
    // left out, and the opening still counts as sent.
    const NiPoint3* pkPosition = pkMain->GetNodePosition();
    if (pkPosition) {
        SendPositionReq(pkPosition->x, pkPosition->y);
    }
    return true;
}

// The command has no body. The window can send it on closing, which is why the close answer takes
// the character out of store mode first.
void GameFrameWork::SendPrivateStore4() {
    SendZoneMessage(kPrivateStoreDepartment, 4, nullptr, 0);
}

void GameFrameWork::SendPrivateStore10(std::uint16_t usOwner) {
    std::uint8_t aucBody[2];
    PutU16(aucBody, usOwner);
    // Cleared before sending, so that it tells whether a list has arrived since this request.
    // OnStoreList raises it again when a list comes with the success code.
    m_bStoreReplied = false;
    SendZoneMessage(kPrivateStoreDepartment, 10, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendPrivateStore13(std::uint16_t usOwner, std::uint8_t ucSlot,
                                       std::uint16_t usQuantity) {
    // Five bytes: owner at 0, slot at 2, quantity at 3. They are written one by one because the
    // quantity lies at an odd offset, where a plain struct would put padding.
    std::uint8_t aucBody[5];
    PutU16(aucBody, usOwner);
    aucBody[2] = ucSlot;
    PutU16(aucBody + 3, usQuantity);
    m_bStoreReplied = false;
    SendZoneMessage(kPrivateStoreDepartment, 13, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendPrivateStore16() {
    SendZoneMessage(kPrivateStoreDepartment, 16, nullptr, 0);
}

void GameFrameWork::SendMarketSearch19(std::uint32_t uiKey, std::uint8_t ucOption,
                                       std::uint8_t ucFirstPage) {
    // Four bytes of key, then the option and the first-page byte, six in all. The time of the
    // request is noted as it leaves, whether or not an answer ever comes.
    std::uint8_t aucBody[6];
    PutU32(aucBody, uiKey);
    aucBody[4] = ucOption;
    aucBody[5] = ucFirstPage;
    SetLastMarketSearchTime(g_fAppTime);
    SendZoneMessage(kPrivateStoreDepartment, 19, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendMarketSearch21(std::uint32_t uiRecordId, std::uint16_t usOwner) {
    // Either sentinel means there is no record or no owner to locate. Nothing is sent and the
    // store located earlier stays remembered.
    if (uiRecordId == 0xFFFFFFFFu || usOwner == kNoStoreOwner) {
        return;
    }
    std::uint8_t aucBody[6];
    PutU32(aucBody, uiRecordId);
    PutU16(aucBody + 4, usOwner);
    // Remembered before the answer arrives, because the locate end command is matched against this
    // handle. A failed locate answer takes it back.
    m_kMarketSearch.SetLocatedStore(usOwner);
    SendZoneMessage(kPrivateStoreDepartment, 21, aucBody, sizeof(aucBody));
}

// ---- answers -------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_OPEN_ACK(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    // Every handler here returns iLength on every path, refused bodies included, so the return
    // value does not tell the caller whether the message was acted on.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usResult = BodyU16(pucPayload);
    if (usResult != kStoreDone) {
        ShowSystemMessage(ResultTextOf(kOpenResults, usResult, kOpenOtherText));
        return iLength;
    }
    // The store object and its window are updated even without a main character; only the look and
    // the sign need one.
    m_kPrivateStore.SetOpen(true);
    if (auto* pkStore = GetView<IPrivateStoreView>(GameWinSlot::PrivateStoreWin)) {
        pkStore->ApplyOpenState(true);
    }
    if (MainChar* pkMain = g_pkMainChar) {
        // The store shows in the look of the player's mini-house item; the sign board over
        // the head is drawn again from the new sign.
        pkMain->SetModeModelId(ItemContainer::Instance().GetMiniHouseId());
        DropStoreSign(pkMain->GetHandle());
        pkMain->ChangeState(true, 5);
        const std::string kTitle(m_kPrivateStore.GetTitle());
        // The last argument tells a sell store from a buy store. For the player's own store it
        // comes from m_ucStoreKind, for others from the opened message or from the list that is
        // browsed.
        pkMain->SetStoreSign(kTitle.c_str(), m_kPrivateStore.GetTitleValue(), m_ucStoreKind == 1);
    }
    ShowSystemMessage(TextData::GetText(kOpenedText));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_OPENED_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kSignBodySize)) {
        return iLength;
    }
    const std::uint16_t usOwner = BodyU16(pucPayload);
    // The player's own store was already set up by the open answer, so the same news about it is
    // skipped.
    if (usOwner == OwnStoreHandle()) {
        return iLength;
    }
    // With no actor for this handle there is nothing to hang a sign on, so the handler ends. The
    // department and command tell the lookup which message needed the actor.
    Char* pkOwner = FindActorOrRequest(usOwner, kPrivateStoreDepartment, 3);
    if (!pkOwner) {
        return iLength;
    }
    DropStoreSign(usOwner);
    pkOwner->SetModeModelId(BodyU16(pucPayload + 2));
    pkOwner->ChangeState(true, 5);
    pkOwner->SetStoreSign(SignTitle(pucPayload + kSignTitleAt).c_str(), BodyU16(pucPayload + kSignValueAt),
                          pucPayload[14] != 0);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_CLOSE_ACK(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    // A refused close changes nothing and shows no text: the store stays open in the client as
    // well.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2) || BodyU16(pucPayload) != kStoreDone) {
        return iLength;
    }
    m_kPrivateStore.SetOpen(false);
    if (auto* pkStore = GetView<IPrivateStoreView>(GameWinSlot::PrivateStoreWin)) {
        pkStore->ApplyOpenState(false);
    }
    // The character leaves store mode before the window closes: a window that closes on a
    // character still in store mode asks the server to close the store (26/4) again.
    if (g_pkMainChar) {
        g_pkMainChar->ChangeState(false, 4);
    }
    StoreWinClose(GetWin(GameWinSlot::PrivateStoreWin));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_CLOSED_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usOwner = BodyU16(pucPayload);
    if (usOwner == OwnStoreHandle()) {
        return iLength;
    }
    Char* pkOwner = FindActorOrRequest(usOwner, kPrivateStoreDepartment, 6);
    if (!pkOwner) {
        return iLength;
    }
    const std::size_t uiBody = static_cast<std::size_t>(iLength);
    // The shape record after the handle is optional, so a body of just two bytes is valid and
    // leaves the look alone. A metamorphosed owner also keeps the present look.
    if (!pkOwner->IsMetamorphosed() && uiBody >= 2 + CharShape::kRecordSize) {
        pkOwner->SetShapeData(nullptr, pucPayload + 2);
    }
    pkOwner->ChangeState(false, 4);
    RkWin* pkStoreWin = GetWin(GameWinSlot::PrivateStoreWin);
    // The same window serves the player's own store and the browsed one, hence the test for
    // browsing. The owner must match too, or one store closing would shut the window on another.
    if (m_kPrivateStore.IsBrowsing() && m_usViewedStore == usOwner && StoreWinShown(pkStoreWin)) {
        StoreWinClose(pkStoreWin);
    }
    return iLength;
}

// Called for each list that is taken in, but it acts only on a resting character. The state is
// changed locally and the server told with 8/8; once the state is 1, later lists send nothing
// more.
void GameFrameWork::StandUpForStore() {
    MainChar* pkMain = g_pkMainChar;
    if (pkMain && pkMain->GetState() == kRestingState) {
        pkMain->SetState(1);
        const std::uint8_t ucStand = 1;
        SendZoneMessage(8, 8, &ucStand, 1);
    }
}

// The handle must match, so entering some other store leaves a running locate in place. Clearing
// it and closing the box belong together, as the box speaks of that store.
void GameFrameWork::ForgetLocatedStore(std::uint16_t usOwner) {
    if (m_kMarketSearch.GetLocatedStore() == usOwner) {
        m_kMarketSearch.SetLocatedStore(MarketSearchList::kNoStore);
        if (auto* pkSearch = GetView<IMarketSearchView>(GameWinSlot::MarketSearchWin)) {
            pkSearch->CloseLocateBox();
        }
    }
}

// Commands 8, 9 (a store is browsed) and 11, 12 (its contents again).
std::int32_t GameFrameWork::OnStoreList(const char* pcOperation, std::int32_t iLength,
                                        const std::uint8_t* pucPayload, std::uint32_t uiCommand) {
    // pcOperation is the calling handler's name, passed so that the check is made under that name
    // and not under this shared method's.
    if (!MessageBodyHolds(pcOperation, iLength, pucPayload, kListEntriesAt)) {
        return iLength;
    }
    // The two flags split the four commands: 8 browses a sell store, 9 a buy store, 11 refreshes a
    // sell store and 12 a buy store. A refresh opens no windows, leaves the sign alone and keeps
    // its failures silent.
    const bool bRefresh = uiCommand == 11 || uiCommand == 12;
    const bool bSell = uiCommand == 8 || uiCommand == 11;
    const std::uint16_t usResult = BodyU16(pucPayload);
    RkWin* pkStoreWin = GetWin(GameWinSlot::PrivateStoreWin);
    if (bRefresh && !StoreWinShown(pkStoreWin)) {
        // The store went while its window was closed: told once in a long while.
        if (usResult == kStoreGone) {
            const float fNow = g_fAppTime;
            // The first notice only starts the clock and shows nothing. A later one is shown when
            // at least kStoreGoneNoticeSeconds have passed, and it restarts the clock; those in
            // between are swallowed.
            if (!m_bStoreGoneNoticeStarted) {
                m_bStoreGoneNoticeStarted = true;
                m_fStoreGoneNoticeStart = fNow;
            } else if (fNow - m_fStoreGoneNoticeStart >= kStoreGoneNoticeSeconds) {
                m_fStoreGoneNoticeStart = fNow;
                ShowSystemMessage(TextData2::GetText(kStoreGoneText2));
            }
        }
        return iLength;
    }
    if (usResult != kStoreDone) {
        if (!bRefresh) {
            ShowSystemMessage(ResultTextOf(kListResults, usResult, kListOtherText));
        }
        return iLength;
    }
    // Raised before the owner is looked up, so an answer about an owner the client does not know
    // still counts as a reply.
    m_bStoreReplied = true;
    const std::uint16_t usOwner = BodyU16(pucPayload + 2);
    Char* pkOwner = FindActorOrRequest(usOwner, kPrivateStoreDepartment, uiCommand);
    if (!pkOwner) {
        ShowSystemMessage(TextData::GetText(kUnknownOwnerText));
        return iLength;
    }
    // Set only once the owner is found. The closed and sign commands compare with it, and a
    // finished purchase asks for this store again.
    m_usViewedStore = usOwner;
    if (!bRefresh) {
        OpenInventoryWin();
        StoreWinOpen(pkStoreWin);
        // The bag reads a click as selling into the store only while a buy store is shown.
        SetInventoryMode(bSell ? 0 : 3);
        // The owner's sign shows which kind of store this is.
        const std::string kTitle(pkOwner->GetStoreTitle());
        // The title is held in a string of its own, since SetStoreSign writes to the very actor it
        // was read from.
        DropStoreSign(usOwner);
        pkOwner->SetStoreSign(kTitle.c_str(), pkOwner->GetStoreSignValue(), bSell);
    }
    PrivateStore& kStore = m_kPrivateStore;
    // The mode is what IsBrowsing and OpenOwnPrivateStore go by, so from here on m_kPrivateStore
    // stands for the browsed store and no longer for the player's own.
    kStore.SetMode(bSell ? PrivateStore::BrowseSell : PrivateStore::BrowseBuy);
    kStore.SetTitle(pkOwner->GetStoreTitle(), pkOwner->GetStoreSignValue());
    // The list replaces the contents whole. Without the clearing, slots that are absent from the
    // new list would keep their old goods.
    kStore.ClearSlots();
    // The length check at the top guarantees at least five bytes, so the subtraction cannot wrap;
    // a body of exactly five leaves 0 bytes for entries.
    const std::size_t uiBody = static_cast<std::size_t>(iLength) - kListEntriesAt;
    const std::uint8_t* pucEntries = pucPayload + kListEntriesAt;
    if (bSell) {
        kStore.FillSellEntries(pucEntries, uiBody, pucPayload[4]);
    } else {
        kStore.FillBuyEntries(pucEntries, uiBody, pucPayload[4]);
    }
    RedrawPrivateStoreWin();
    StandUpForStore();
    // Browsing the located store means the player has found it, so the search for it ends. A
    // refresh comes after that and has nothing to end.
    if (!bRefresh) {
        ForgetLocatedStore(usOwner);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_SELL_LIST_ACK(std::int32_t iLength,
                                                             const std::uint8_t* pucPayload) {
    // The four list handlers differ only in the command number they pass, and OnStoreList derives
    // both the kind and the refresh flag from it. A wrong number here would read the entries in
    // the other kind's layout.
    return OnStoreList(__func__, iLength, pucPayload, 8);
}

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_BUY_LIST_ACK(std::int32_t iLength,
                                                            const std::uint8_t* pucPayload) {
    return OnStoreList(__func__, iLength, pucPayload, 9);
}

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_SELL_REFRESH_ACK(std::int32_t iLength,
                                                                const std::uint8_t* pucPayload) {
    return OnStoreList(__func__, iLength, pucPayload, 11);
}

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_BUY_REFRESH_ACK(std::int32_t iLength,
                                                               const std::uint8_t* pucPayload) {
    return OnStoreList(__func__, iLength, pucPayload, 12);
}

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_BUY_ACK(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usResult = BodyU16(pucPayload);
    if (usResult != kStoreDone) {
        ShowSystemMessage(ResultTextOf(kBuyResults, usResult, kBuyOtherText));
        return iLength;
    }
    ShowSystemMessage(TextData::GetText(kBoughtText));
    // The shown stock is not adjusted here; the store's list is asked for again instead. That
    // takes only that the window exists, not that it is visible.
    if (GetWin(GameWinSlot::PrivateStoreWin)) {
        SendPrivateStore10(m_usViewedStore);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_SLOT_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 3)) {
        return iLength;
    }
    // Byte 0 is the slot and the two bytes after it the quantity. The value goes in as the new
    // quantity of the slot, not as a difference.
    m_kPrivateStore.SetSlotQuantity(pucPayload[0], BodyU16(pucPayload + 1));
    RedrawPrivateStoreWin();
    return iLength;
}

// The body is not looked at, so any answer to this command marks the store as not open. Unlike the
// close answer, it leaves the window and the character's state as they are.
std::int32_t GameFrameWork::On_NC_PRIVATESTORE_STOP_ACK(std::int32_t iLength, const std::uint8_t*) {
    m_kPrivateStore.SetOpen(false);
    if (auto* pkStore = GetView<IPrivateStoreView>(GameWinSlot::PrivateStoreWin)) {
        pkStore->ApplyOpenState(false);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_SIGN_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    // 32 bytes are the owner (2), the title (28) and the sign value (2), which puts the title at 2
    // and the value at 30.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 32)) {
        return iLength;
    }
    const std::uint16_t usOwner = BodyU16(pucPayload);
    // The player's own handle is not skipped here as it is for opened and closed, so a new sign
    // for the own store is drawn through this path too.
    Char* pkOwner = FindActorOrRequest(usOwner, kPrivateStoreDepartment, 18);
    if (!pkOwner) {
        return iLength;
    }
    DropStoreSign(usOwner);
    // The message does not say which kind of store it is, so the flag the actor already carries is
    // passed back in.
    pkOwner->SetStoreSign(SignTitle(pucPayload + 2).c_str(), BodyU16(pucPayload + 30),
                          pkOwner->GetMode5Flag() != 0);
    RkWin* pkStoreWin = GetWin(GameWinSlot::PrivateStoreWin);
    // A changed sign also ends the browsing of that store: the window closes and a box tells the
    // player. The player's own store is exempt, so changing its sign does not close its window.
    if (usOwner != OwnStoreHandle() && m_kPrivateStore.IsBrowsing() && m_usViewedStore == usOwner &&
        StoreWinShown(pkStoreWin)) {
        StoreWinClose(pkStoreWin);
        ShowMsgBox(1, "%s", {TextData2::GetText(kStoreGoneText2)});
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_SEARCH_ACK(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kSearchEntriesAt)) {
        return iLength;
    }
    // On failure the earlier results stay in m_kMarketSearch and the window is not rebuilt.
    if (BodyU16(pucPayload) != kSearchDone) {
        ShowSystemMessage(TextData3::GetText(kSearchFailedText3));
        return iLength;
    }
    const MarketSearchList::Taken eTaken = m_kMarketSearch.TakeResults(
        pucPayload + kSearchEntriesAt, static_cast<std::size_t>(iLength) - kSearchEntriesAt, pucPayload[2]);
    // Dropped results leave the window untouched, while NoMatch goes on to the rebuild, so the
    // list is redrawn along with the notice.
    if (eTaken == MarketSearchList::Taken::Dropped) {
        return iLength;
    }
    if (auto* pkSearch = GetView<IMarketSearchView>(GameWinSlot::MarketSearchWin)) {
        // The search window's notice line is the system line.
        if (const char* pcText = TextData3::GetText(kNoResultText3); eTaken == MarketSearchList::Taken::NoMatch && pcText) {
            ShowSystemMessage(pcText);
        }
        pkSearch->RebuildList();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_LOCATE_ACK(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 12)) {
        return iLength;
    }
    if (BodyU16(pucPayload) != kSearchDone) {
        ShowSystemMessage(TextData3::GetText(kLocateFailedText3));
        // SendMarketSearch21 stored the owner before the answer was known. Taking it back keeps a
        // later locate end for that store from being announced.
        m_kMarketSearch.SetLocatedStore(MarketSearchList::kNoStore);
        return iLength;
    }
    // After the result come the owner at 2, x at 4 and y at 8, which makes up the 12 bytes checked
    // above.
    const std::uint16_t usOwner = BodyU16(pucPayload + 2);
    const NiPoint3 kGround = GroundPoint(BodyU32(pucPayload + 4), BodyU32(pucPayload + 8));
    if (EffectMgr* pkEffects = EffectMgr::GetInstance()) {
        // One set of markers at a time: the markers of an earlier locate (the looping ones
        // and the closing ones still waiting for their turn) would otherwise stay for good,
        // so every marker of a set is kept under the key and the old set stopped whole.
        pkEffects->StopKeyedEffects(kStoreMarkerKey);
        static constexpr const char* kTargetNames[] = {"MarketSearchTarget1", "MarketSearchTarget2",
                                                       "MarketSearchTarget3"};
        static constexpr const char* kMeNames[] = {"MarketSearchMe1", "MarketSearchMe2", "MarketSearchMe3"};
        // Over the store's owner, and over the player pointing at the store: each follows
        // its character's name board (staying put should the character leave).
        std::array<Effect*, 3> apTarget{};
        std::array<Effect*, 3> apMe{};
        for (std::size_t i = 0; i < 3; ++i) {
            apTarget[i] = pkEffects->CreateClientEffect(kTargetNames[i], usOwner);
            apMe[i] = pkEffects->CreateLookAtEffect(kMeNames[i], kGround.x, kGround.y, kGround.z, g_pkMainChar);
        }
        // The two sets run as separate chains but share one key, so a single StopKeyedEffects call
        // at the next locate ends both.
        for (const std::array<Effect*, 3>& akSet : {apTarget, apMe}) {
            StartMarkerChain(*pkEffects, akSet, kStoreMarkerKey, true);
        }
    }
    StoreWinClose(GetWin(GameWinSlot::MarketSearchWin));
    if (MsgBox* pkBox = ShowMsgBox(7, "%s", {TextData3::GetText(kLocatedText3)})) {
        // The box is centred across the screen and has its middle at 65% of the height. On a 1024
        // by 768 screen a box of 300 by 100 goes to x = 512 - 150 = 362 and y = 499 - 50 = 449.
        const auto iWidth = static_cast<std::int32_t>(RkWin::ms_uiScreenWidth);
        const auto fHeight = static_cast<float>(RkWin::ms_uiScreenHeight);
        pkBox->SetPos(iWidth / 2 - pkBox->GetWidth() / 2,
                      static_cast<std::int32_t>(fHeight * 0.65f) - pkBox->GetHeight() / 2);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PRIVATESTORE_LOCATE_END_CMD(std::int32_t iLength,
                                                              const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    const std::uint16_t usOwner = BodyU16(pucPayload);
    // Tested here although ForgetLocatedStore tests it again, because the text must appear only
    // for the store being located, and after the call the handle is gone.
    if (m_kMarketSearch.GetLocatedStore() == usOwner) {
        ForgetLocatedStore(usOwner);
        ShowSystemMessage(TextData3::GetText(kLocateEndText3));
    }
    return iLength;
}
