/*
 * Runs a timed colour draw. Setup stores the item and mode, RequestSpin looks the item up in the
 * bag and asks for confirmation, and answer 0 in OnMessage leads to StartSpin. From then on Update
 * calls Step, which flickers random colours, sends the item use and reveals what SetResult has
 * stored. Four flags carry the state: m_bIdle permits a new spin or a close, m_bFinished stops
 * Step, and m_bRequestSent and m_bResult together permit the reveal. Setup must come before
 * OnOpen, because the title depends on the mode.
 */
#include "windows/system/ChatColorSpinWin.h"

#include "app/NetMgr.h"
#include "data/GameInfoTables.h"
#include "data/ItemContainer.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "effects/SpriteEffect.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "game/ItemWinViews.h"
#include "ui/DialogLayout.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/system/MapViewRow.h"

#include <cstdlib>

namespace {

constexpr std::uint32_t kSpinItemDepartment = 12;
constexpr std::uint32_t kSpinUseCommand = 85;
constexpr std::uint32_t kSpinSystemTextMessage = 25;
constexpr std::int32_t kSpinConfirmStyle = 2;
constexpr int kSpinCenter = 5;
constexpr std::uint32_t kSpinExplainText3 = 0xDFCCCECE;
constexpr std::uint32_t kSpinTitleTexts3[3] = {0x69F5B6E7, 0xB4E3B739, 0xF52BFA8D};
constexpr std::uint32_t kSpinRevealTexts3[3] = {0xF136F6A4, 0xF2884192, 0x35DC82DA};

// The text of the mode (1-3); modes beyond take the first.
std::uint32_t SpinOfMode(const std::uint32_t (&auiTexts)[3], std::uint32_t uiMode) {
    // Mode 2 takes index 1; mode 0 or 4 falls outside the range and takes index 0, so the array is
    // never read past its end.
    return auiTexts[uiMode >= 1 && uiMode <= 3 ? uiMode - 1 : 0];
}

// The first ChatColor row of the colour id; empty when none.
DataRow SpinFindChatColor(std::uint8_t ucId) {
    const ChatColorTab* pkTable = ChatColorTab::GetInstance();
    const std::uint32_t uiCount = pkTable ? pkTable->GetRowCount() : 0;
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        // The row needs its first four bytes: the id, then the three colour components that
        // ShowColour reads at 1 to 3. Shorter rows are skipped.
        if (kRow.Has(0, 4) && kRow.U8(0) == ucId) {
            return kRow;
        }
    }
    return {};
}

} // namespace

// Defined here because the header only forward-declares SpriteEffect, and unique_ptr needs the
// complete type to delete it.
ChatColorSpinWin::~ChatColorSpinWin() = default;

ChatColorSpinWin* ChatColorSpinWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<ChatColorSpinWin>(
        [&](ChatColorSpinWin& kWin) { return kWin.Create(pkOwner); });
}

bool ChatColorSpinWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook("ChatColorSpin.nif Load Fail", "LoadFail", 0);
        }
        return false;
    }
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The frame's corner (fx, fy) becomes the builder's origin, which turns layout coordinates
    // into window coordinates for the controls below.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "ChatColorSpin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    m_pkTitle =
        kBuilder.CreateTextAtNodeOffset("WinTitle", "", mapwin::kTitleYellow, kSpinCenter, 0, 0);
    kBuilder.CreateSpr("Panel01", nullptr);
    AddDialogTheme(spLayout, this);
    kBuilder.CreateSpr("BaseSlot", nullptr);
    m_pkSwatch = kBuilder.CreateSpr("Slot01", nullptr);
    mapwin::ShowWin(m_pkSwatch, false);
    kBuilder.CreateSpr("Deco01", nullptr);
    if (RkWinBut* pkOk = kBuilder.CreateButByPrefix(CMD_OK, "Ok", nullptr, 3)) {
        kBuilder.CreateCaption(pkOk, TextData::GetText(kDialogOkTextId), mapwin::kTextWhite,
                               kSpinCenter);
    }
    kBuilder.CreateButByPrefix(CMD_CLOSE, "Cls", nullptr, 3);
    if (RkWinText* pkExplain =
            kBuilder.CreateTextAtNodeOffset("Text01", "", mapwin::kTextWhite, 0, 0, 0)) {
        pkExplain->FitText(TextData3::GetText(kSpinExplainText3), 0);
    }
    // The effect is required: without its scene the whole window fails to create.
    m_upEffect = SpriteEffect::FromEffectScene(kEffectName);
    if (!m_upEffect) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook("ChatColorSpinEffect.nif Load Fail", "LoadFail", 0);
        }
        return false;
    }
    // The effect plays on the swatch: its place is the node "Effect01" seen from the swatch.
    // The swatch's own layout node no longer tells its place once the sprite is made from
    // it (the sprite takes the quad to its own origin): the sprite does.
    std::int32_t ex = 0, ey = 0, ew = 0, eh = 0;
    // With the frame at x 100, the effect node at 180 and the swatch at 50 inside the window, the
    // root moves to 180 - 100 - 50 = 30.
    if (m_upEffect->GetRoot() && m_pkSwatch && GetLayoutNodeRect(spLayout, "Effect01", ex, ey, ew, eh)) {
        m_upEffect->GetRoot()->SetTranslate(NiPoint3(static_cast<float>(ex - fx - m_pkSwatch->GetX()),
                                                     static_cast<float>(ey - fy - m_pkSwatch->GetY()), 0.0f));
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void ChatColorSpinWin::Setup(std::int32_t iSlot, std::uint16_t usItemId, std::uint32_t uiMode,
                             std::uint32_t uiColour) {
    m_iSlot = iSlot;
    m_usItemId = usItemId;
    m_uiMode = uiMode;
    m_uiColour = uiColour;
}

// Only records the answer. Step picks it up on its next run, so the reveal happens there and not
// inside the caller that delivers the colour.
void ChatColorSpinWin::SetResult(std::uint8_t ucColour) {
    m_ucResult = ucColour;
    m_bResult = true;
}

// Passing false arms a new spin: it drops the result and request flags of the previous one and
// starts both timers at the same moment. Passing true sets m_bFinished alone and leaves m_bIdle as
// it was; EndWithError sets both.
void ChatColorSpinWin::SetFinished(bool bFinished, float fNow) {
    m_bFinished = bFinished;
    if (!bFinished) {
        m_bIdle = false;
        m_bResult = false;
        m_bRequestSent = false;
        m_fStart = m_fLastChange = fNow;
    }
}

// Does nothing unless a spin is running. Setting m_bIdle lets RequestClose and RequestSpin work
// again, and m_bFinished makes Step return at once.
void ChatColorSpinWin::EndWithError() {
    if (!m_bFinished) {
        m_bIdle = true;
        m_bFinished = true;
    }
}

void ChatColorSpinWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (m_pkTitle) {
        // The title is filled on opening because Create runs before the mode is known.
        m_pkTitle->SetText(TextData3::GetText(SpinOfMode(kSpinTitleTexts3, m_uiMode)));
    }
}

void ChatColorSpinWin::ShowSystemText(const char* pcText) {
    // Send takes an untyped, non-const pointer, hence the cast; a null text goes out as an empty
    // one.
    Send(kSpinSystemTextMessage, const_cast<char*>(pcText ? pcText : ""), ROUTE_UP);
}

void ChatColorSpinWin::RequestSpin() {
    if (!m_bIdle) {
        return;
    }
    const ItemContainer& kItems = ItemContainer::Instance();
    // The slot is looked up again by item id, since the item may have moved in the bag after
    // Setup. The slot stored here is the one Step sends.
    const int iSlot =
        kItems.FindItemById(m_usItemId) ? kItems.FindInventorySlotById(m_usItemId) : -1;
    if (iSlot < 0) {
        ShowSystemText(TextData3::GetText(kNoItemText3));
        return;
    }
    m_iSlot = iSlot;
    m_spBox = ShowMsgBoxModal(kSpinConfirmStyle, TextData3::GetText(kConfirmText3));
    if (m_spBox) {
        m_spBox->SetParentTarget(this);
    }
}

void ChatColorSpinWin::StartSpin(float fNow) {
    mapwin::ShowWin(m_pkSwatch, false);
    if (m_upEffect) {
        m_upEffect->Detach(this);
    }
    SetFinished(false, fNow);
    mapwin::ShowWin(m_pkSwatch, true);
    // SetFinished leaves the interval alone, so without this a second spin would begin at the
    // slowed pace of the last one.
    m_fInterval = kSpinInterval;
}

void ChatColorSpinWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // Only the answer of this window's own box counts. The sender is compared before the pointer
    // is cleared, and a non-zero answer just drops the box.
    if (uiId == kAnswerMessage && pvData && m_spBox &&
        pkFrom == static_cast<IDirectMessenger*>(m_spBox.Get())) {
        m_spBox = nullptr;
        if (*static_cast<const int*>(pvData) == 0) {
            StartSpin(mapwin::NowSeconds());
        }
        return;
    }
    RkWinFrame::OnMessage(uiId, pvData, pkFrom);
}

// Paints the swatch in the colour of the id's row. An id without a row leaves the previous colour
// and m_iShownColour standing.
void ChatColorSpinWin::ShowColour(std::uint8_t ucId) {
    const DataRow kRow = SpinFindChatColor(ucId);
    if (!kRow || !m_pkSwatch) {
        return;
    }
    m_pkSwatch->SetSprTexture(CreateSolidColorTexture(kRow.U8(1), kRow.U8(2), kRow.U8(3), 255));
    m_iShownColour = ucId;
}

void ChatColorSpinWin::Step(float fNow) {
    if (m_bFinished) {
        return;
    }
    if (!m_bIdle && fNow - m_fLastChange >= m_fInterval) {
        const ChatColorTab* pkTable = ChatColorTab::GetInstance();
        const std::uint32_t uiCount = pkTable ? pkTable->GetRowCount() : 0;
        if (uiCount > 0) {
            // The remainder plus one gives ids from 1 up to the row count: with 8 rows, a random
            // 17 gives 17 % 8 + 1 = 2.
            ShowColour(
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(std::rand()) % uiCount + 1));
        }
        m_fLastChange = fNow;
    }
    const float fSpun = fNow - m_fStart;
    if (fSpun < kSlowFrom) {
        return;
    }
    // The interval grows by a hundredth of the time since the last change, at every step: 0.5 s
    // after a change, one step adds 0.005 s. The limit is tested before adding, so the last
    // addition may end slightly above it.
    if (m_fInterval <= kSlowestInterval) {
        m_fInterval += (fNow - m_fLastChange) * kSlowRate;
    }
    if (fSpun < kRequestAfter) {
        return;
    }
    // m_bRequestSent keeps the use from going out again at each later step while the answer is
    // awaited.
    if (!m_bResult && !m_bRequestSent) {
        const auto ucSlot = static_cast<std::uint8_t>(m_iSlot);
        NetMgr::Instance().SendToZone(kSpinItemDepartment, kSpinUseCommand, &ucSlot, 1);
        m_bRequestSent = true;
    }
    if (m_bResult && m_bRequestSent) {
        if (!SpinFindChatColor(m_ucResult)) {
            return;
        }
        if (m_upEffect && m_pkSwatch) {
            m_upEffect->Play(m_pkSwatch);
        }
        ShowColour(m_ucResult);
        m_bIdle = true;
        m_bFinished = true;
        if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
            pkSound->PlayInterfaceSoundByName(kRevealSound);
        }
        ShowSystemText(TextData3::GetText(SpinOfMode(kSpinRevealTexts3, m_uiMode)));
        return;
    }
    // No answer at all: the spin gives up so the window can be closed.
    if (fSpun >= kGiveUpAfter) {
        EndWithError();
    }
}

void ChatColorSpinWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_upEffect) {
        m_upEffect->Update(fTime);
    }
    // Step gets the clock that StartSpin was given, not fTime, because it subtracts the stored
    // start time.
    Step(mapwin::NowSeconds());
}

void ChatColorSpinWin::RequestClose() {
    // Refuses to close while a spin is running; the reveal or EndWithError lifts this.
    if (!m_bIdle) {
        return;
    }
    mapwin::ShowWin(m_pkSwatch, false);
    if (m_upEffect) {
        m_upEffect->Detach(m_pkSwatch);
    }
    if (GameFrameWork* pkGame = GameFrameWork::Find(); pkGame && m_iSlot >= 0) {
        if (auto* pkInventory = pkGame->GetView<IInventoryView>(GameWinSlot::InventoryWin)) {
            pkInventory->SetBagSlotDimmed(m_iSlot, false);
        }
    }
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

void ChatColorSpinWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_OK:
        RequestSpin();
        return;
    case CMD_CLOSE:
        RequestClose();
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}
