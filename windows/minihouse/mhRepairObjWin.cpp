/*
 * Shows what a repair kit would do for one piece of furniture and asks the framework to carry it
 * out. The bag slot and object id arrive first through the setters, then OnOpen looks both up,
 * locks them and fills the fields. Repair looks them up afresh and queues the message, directly or
 * through a question box, and the request is read back from the same two fields. Remaining hours
 * are measured against m_tClock, which SetClock starts and StepClock advances.
 */
#include "windows/minihouse/mhRepairObjWin.h"

#include "data/ChargedEffectTable.h"
#include "data/ItemContainer.h"
#include "data/MiniHouseTables.h"
#include "data/TextData.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "minihouse/FurnitureLifetime.h"
#include "platform/Clock.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/ItemIcon.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/HouseFrameLayout.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kHouseRepairThemeTexture = 19;
constexpr std::uint32_t kHouseRepairSlotTexture = 4;
constexpr std::int32_t kHouseRepairAskStyle = 2;
const NiColorA kHouseRepairWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kHouseRepairTitle(1.0f, 1.0f, 0.0f, 1.0f);

const char* HouseRepairText(std::uint32_t uiId, bool bSecond) {
    const char* pcText = bSecond ? TextData2::GetText(uiId) : TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// Prefers the window's own owner and falls back to the global lookup when the owner is null or of
// another type. The result can still be null, so callers test it.
GameFrameWork* HouseRepairGame(IDirectMessenger* pkOwner) {
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(pkOwner)) {
        return pkGame;
    }
    return GameFrameWork::Find();
}

std::uint32_t PackedDateOf(const Item& kItem) {
    const std::uint8_t* p = kItem.GetRecord().m_aucBytes + mhRepairObjWin::kPackedDateAt;
    // Puts the date together byte by byte, lowest first, because the offset 25 is not aligned for
    // a 32-bit read. Bytes 01 02 00 00 give 0x0201, or 513.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

mhRepairObjWin::~mhRepairObjWin() = default;

mhRepairObjWin* mhRepairObjWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<mhRepairObjWin>(pkOwner);
}

bool mhRepairObjWin::Create(IDirectMessenger* pkOwner) {
    HouseFrameLayout kFrame;
    if (!LoadHouseFrame(*this, pkOwner, kLayoutFile, "mhRepairObjWin", kFrame, true)) {
        return false;
    }
    const NiNodePtr& spLayout = kFrame.m_spLayout;
    const std::int32_t fx = kFrame.m_iFrameX, fy = kFrame.m_iFrameY;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    NiSourceTexture* pkSlotTexture = GetInterfaceTexture(kHouseRepairSlotTexture);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kHouseRepairThemeTexture));
    if (RkWinText* pkTitle =
            kBuilder.CreateTextAtNode("WinTitle", HouseRepairText(kTitleText, true), kHouseRepairTitle, 1)) {
        pkTitle->SetFont(GetFontByIndex(7));
        pkTitle->Enable(false);
    }
    kBuilder.CreateSpr("IconSlot", pkSlotTexture);
    kBuilder.CreateSpr("Plane", nullptr);
    kBuilder.CreateSpr("Panel01", nullptr);
    // The corner button and the Cancel button share one command id, so OnCommand treats them
    // alike.
    kBuilder.CreateBut(CMD_CANCEL, "ClsNor", "ClsClick", "ClsOver", nullptr, pkSlotTexture);
    m_pkOk = kBuilder.CreateBut(CMD_OK, "Btn01Nor", "Btn01Click", "Btn01Over", nullptr, pkSlotTexture);
    m_pkOkLabel = kBuilder.CreateCaption(m_pkOk, HouseRepairText(kOkText, true), kHouseRepairWhite, 5);
    RkWinBut* pkCancel = kBuilder.CreateBut(CMD_CANCEL, "Btn02Nor", "Btn02Click", "Btn02Over", nullptr, pkSlotTexture);
    kBuilder.CreateCaption(pkCancel, HouseRepairText(kCancelText, false), kHouseRepairWhite, 5);
    kBuilder.CreateTextAtNode("Text02", HouseRepairText(kAmountText, true), kHouseRepairWhite, 5);
    kBuilder.CreateTextAtNode("Text03", HouseRepairText(kDurabilityText, true), kHouseRepairWhite, 5);
    m_pkAmount = kBuilder.CreateTextAtNode("TextVal02", "", kHouseRepairWhite, 5);
    m_pkDurability = kBuilder.CreateTextAtNode("TextVal03", "", kHouseRepairWhite, 5);
    if (GetLayoutNodeRect(spLayout, "InvItemSlot001", x, y, w, h)) {
        // Layout positions are turned into positions inside the window by taking off the frame's
        // origin: a slot at 120 with the frame at 100 lands at 20. A layout without the slot gives
        // no icon, and the window still builds.
        m_pkIcon = ItemIcon::New(x - fx, y - fy, this);
    }
    PlaceAtScreenRatio(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void mhRepairObjWin::SetTarget(std::uint16_t usObjectId) {
    // A locked window must go on holding the piece it shows, since GetRepairRequest reads this
    // field when the repair is sent.
    if (!m_bLocked) {
        m_usTarget = usObjectId;
    }
}

void mhRepairObjWin::SetKitSlot(std::uint8_t ucSlot) {
    if (!m_bLocked) {
        m_ucKitSlot = ucSlot;
    }
}

void mhRepairObjWin::ForgetObject() {
    // Leaves the kit slot and m_usAsked alone, so TakeAskedTarget can still name the piece after
    // this call.
    m_bLocked = false;
    m_usTarget = kNoTarget;
}

std::uint16_t mhRepairObjWin::TakeAskedTarget() {
    const std::uint16_t usAsked = m_usAsked;
    // Cleared on reading, so a second call gives kNoTarget until another repair is asked for.
    m_usAsked = kNoTarget;
    return usAsked;
}

// ---- the house clock -----------------------------------------------------------------------

void mhRepairObjWin::SetClock(std::time_t tTime) {
    std::tm kLocal{};
#if defined(_WIN32)
    localtime_s(&kLocal, &tTime);
#else
    localtime_r(&tTime, &kLocal);
#endif
    // The tick is noted along with the new time, so the first step comes only after a full minute
    // from here.
    m_uiClockTick = platform::TickMs();
    m_bClockRunning = true;
    kLocal.tm_sec = 0;
    const std::time_t tWhole = std::mktime(&kLocal);
    // When mktime fails, the seconds are cut off by arithmetic: 125 becomes 120.
    m_tClock = tWhole == static_cast<std::time_t>(-1) ? tTime - tTime % 60 : tWhole;
}

void mhRepairObjWin::StepClock(std::uint32_t uiTickMs) {
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to
    // 0x00010000 it is 65792, which is over 60000 and steps the clock. Exactly 60000 does not step
    // yet.
    if (m_bClockRunning && uiTickMs - m_uiClockTick > kClockStepMs) {
        m_tClock += 60;
        m_uiClockTick = uiTickMs;
    }
}

// ---- the piece -------------------------------------------------------------------------------

bool mhRepairObjWin::LookUp(Values& kValues) const {
    // The slot field can hold up to 255, so it is checked before the bag is asked. A slot of -1
    // given to TakeRepairSlot arrives here as 255 and is refused.
    if (m_usTarget == kNoTarget || m_ucKitSlot > kLastKitSlot) {
        return false;
    }
    kValues.m_pkKit = ItemContainer::Instance().GetBagItem(m_ucKitSlot);
    kValues.m_pkPiece = ItemContainer::Instance().FindFurnitureByHandle(m_usTarget);
    if (!kValues.m_pkKit || !kValues.m_pkPiece || !kValues.m_pkKit->GetInfo() || !kValues.m_pkPiece->GetInfo()) {
        return false;
    }
    const ChargedEffectInfo kCharge = FindChargedEffectByName(kValues.m_pkKit->GetInfo().GetIndexName());
    const DataRow kFurniture = FindMiniHouseFurniture(kValues.m_pkPiece->GetInfo().GetIndexName());
    // The lifetime takes two lookups: the piece's index name finds its furniture row, and a key in
    // that row finds the endurance row. A missing furniture row becomes an empty DataRow, so the
    // test below covers both.
    const DataRow kEndure =
        kFurniture ? FindMiniHouseEndure(kFurniture.U16(MiniHouseFurnitureMore::kEndureKeyOffset)) : DataRow{};
    if (!kCharge || !kEndure) {
        return false;
    }
    // The numbers are filled in only once everything is found. After a false return the two
    // pointers may already be set, so callers have to heed the result before using kValues.
    kValues.m_uiAmount = kCharge.GetValue16();
    kValues.m_uiLifetime = kEndure.U16(MiniHouseEndureRow::kLifetimeOffset);
    kValues.m_uiHoursLeft = FurnitureHoursLeft(PackedDateOf(*kValues.m_pkPiece), m_tClock);
    return true;
}

void mhRepairObjWin::ShowOk(bool bShow) {
    // The label is a window apart from its button, so both are switched together; either may be
    // null.
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkOk), static_cast<RkWin*>(m_pkOkLabel)}) {
        if (pkWin) {
            pkWin->Show(bShow);
        }
    }
}

void mhRepairObjWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (m_usTarget == kNoTarget) {
        return;
    }
    SetPos(static_cast<std::int32_t>(0.35f * static_cast<float>(ms_uiScreenWidth)),
           static_cast<std::int32_t>(0.35f * static_cast<float>(ms_uiScreenHeight)));
    // OK starts hidden and comes back only at the end, so a failed lookup leaves the window open
    // without a way to repair.
    ShowOk(false);
    // A clock the server has not set yet starts from the machine's.
    if (!m_bClockRunning) {
        SetClock(std::time(nullptr));
    }
    Values kValues;
    if (!LookUp(kValues)) {
        return;
    }
    // Locked only after the lookup has succeeded; otherwise the setters would be blocked for a
    // window that shows nothing.
    m_bLocked = true;
    char acText[64];
    if (m_pkAmount) {
        std::snprintf(acText, sizeof(acText), "%d", static_cast<int>(kValues.m_uiAmount));
        m_pkAmount->SetText(acText);
    }
    if (m_pkIcon) {
        m_pkIcon->SetItem(kValues.m_pkPiece, true);
    }
    // Stays 0 when no hours are left or the lifetime is 0, and is held to 100 at most.
    std::uint32_t uiPercent = 0;
    if (kValues.m_uiHoursLeft != 0 && kValues.m_uiLifetime != 0) {
        uiPercent = std::min<std::uint32_t>(
            FurnitureDurabilityPercent(PackedDateOf(*kValues.m_pkPiece), m_tClock, kValues.m_uiLifetime), 100);
    }
    if (m_pkDurability) {
        std::snprintf(acText, sizeof(acText), "%d/%d (%d%%)", static_cast<int>(kValues.m_uiHoursLeft),
                      static_cast<int>(kValues.m_uiLifetime), static_cast<int>(uiPercent));
        m_pkDurability->SetText(acText);
    }
    // A piece at 100 percent has nothing to repair and keeps OK hidden; from 99 down it is
    // offered.
    if (uiPercent <= 99) {
        ShowOk(true);
    }
}

void mhRepairObjWin::OnClose() {
    RkWinFrame::OnClose();
    // A locked window keeps its kit and piece through closing, so GetRepairRequest can still
    // answer for a repair under way. They are dropped here only if the lock was let go before.
    if (!m_bLocked) {
        m_ucKitSlot = 0;
        m_usTarget = kNoTarget;
    }
}

void mhRepairObjWin::Repair() {
    GameFrameWork* pkGame = HouseRepairGame(m_pkOwnerFrameWork);
    if (m_usTarget == kNoTarget) {
        if (pkGame) {
            pkGame->ShowMHRepairObjWin(false, false);
        }
        return;
    }
    // Looked up again because the clock may have moved and the items may have changed since the
    // window opened.
    Values kValues;
    if (!LookUp(kValues)) {
        return;
    }
    // These two values are marks and not hours, so they must be sorted out before the sum below
    // uses the field as a number.
    if (kValues.m_uiHoursLeft == kFurnitureForever || kValues.m_uiHoursLeft == kFurnitureUndated) {
        if (pkGame) {
            pkGame->ShowSystemMessage(HouseRepairText(kNoEndText, true));
        }
        return;
    }
    m_bLocked = true;
    // Noted apart from m_usTarget, which OnClose or ForgetObject may clear before the reply comes.
    m_usAsked = m_usTarget;
    // With a lifetime of 100 and a kit worth 20, a piece with 90 hours left brings up the
    // question, since 110 is over the limit. With 80 left the sum is exactly 100 and the repair is
    // queued at once.
    if (kValues.m_uiHoursLeft + kValues.m_uiAmount > kValues.m_uiLifetime) {
        if (MsgBox* pkBox = ShowMsgBoxModal(kHouseRepairAskStyle, "%s", {HouseRepairText(kAskText, true)})) {
            const MsgBoxMessage kSend{kRepairMessage, 0, 0};
            pkBox->SetTargets(pkGame, &kSend, nullptr);
        }
        return;
    }
    if (pkGame) {
        pkGame->QueueMessage(kRepairMessage, 0, 0);
    }
}

void mhRepairObjWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_OK:
        Repair();
        break;
    case CMD_CANCEL:
        // The window does not close itself; the framework is asked to do it, as in Repair when no
        // piece is set.
        if (GameFrameWork* pkGame = HouseRepairGame(m_pkOwnerFrameWork)) {
            pkGame->ShowMHRepairObjWin(false, false);
        }
        break;
    default:
        break;
    }
}

void mhRepairObjWin::Update(float fTime) {
    // The game framework steps the clock every frame; a step here as well is harmless
    // (a minute at most once a minute has passed).
    StepClock(platform::TickMs());
    RkWinFrame::Update(fTime);
}
