/*
 * Builds a clickable card slot from a layout and refills it whenever its owner shows another card.
 * Create makes the sprites once and leaves them hidden; SetCard then chooses which of them, which
 * picture and which tooltip fit the card. Since slots are reused, SetCard goes through Clear and
 * puts the black texture back before it looks anything up. The two lookups, first the view row and
 * then the card row, decide whether the slot ends up enabled. Selection is separate: it only
 * switches the dim overlay.
 */
#include "windows/quest/CardSlotWin.h"

#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "engine/core/NiSceneHelpers.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinSpr.h"
#include "ui/UIUtil.h"
#include "windows/quest/CollectTables.h"

#include <cstdio>

namespace {

constexpr const char* kSlotLayoutFile = "Game\\Collect_SCard.nif";
constexpr float kSlotDimAlpha = 0.7f;
constexpr std::uint32_t kSlotNameOnlyText2 = 0x305A715C;
constexpr std::uint32_t kSlotFullTipText2 = 0x1F34296C;

// Turns a layout node into a child sprite, disabled and hidden until a caller shows it. Layout
// positions are absolute, so the parent's origin is subtracted: a node at 120 under an origin of
// 100 lands at 20. Returns null when the node gives no sprite data.
RkWinSpr* SlotSprite(NiNode* pkLayout, const char* pcNode, std::int32_t iOriginX, std::int32_t iOriginY,
                     NiNode* pkParent) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, pcNode, x, y);
    if (!spData) {
        return nullptr;
    }
    RkWinSpr* pkSprite = RkWinSpr::New(x - iOriginX, y - iOriginY, spData, pkParent, pcNode, 0);
    if (pkSprite) {
        pkSprite->Enable(false);
        pkSprite->Show(false);
    }
    return pkSprite;
}

} // namespace

CardSlotWin* CardSlotWin::New(std::int32_t x, std::int32_t y, RkWin* pkParent, std::uint32_t uiSlot,
                              std::int32_t iCommand, std::int32_t iRightCommand) {
    return NewRegisteredWindow<CardSlotWin>(
        [&](CardSlotWin& kWin) { return kWin.Create(x, y, pkParent, uiSlot, iCommand, iRightCommand); });
}

// Fails only when the layout, its SmallImage node or the button itself is missing. The other
// sprites are optional, which is why later code checks each pointer.
bool CardSlotWin::Create(std::int32_t x, std::int32_t y, RkWin* pkParent, std::uint32_t uiSlot,
                         std::int32_t iCommand, std::int32_t iRightCommand) {
    NiNodePtr spLayout;
    if (!RkWinFrame::LoadLayout(kSlotLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t sx = 0, sy = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, "SmallImage", sx, sy);
    if (!spData || !CreateBut(x, y, spData, pkParent, iCommand, iRightCommand)) {
        return false;
    }
    // Kept as a member because SetCard needs it again each time the slot is refilled.
    m_spBlack = CreateSolidColorTexture(0, 0, 0, 255);
    if (m_spBlack) {
        SetSprTexture(m_spBlack);
    }
    m_uiSlot = uiSlot;
    for (std::uint32_t g = 0; g < kCollectGradeCount; ++g) {
        char acBack[16];
        char acCard[16];
        std::snprintf(acBack, sizeof(acBack), "%sCardBack", kCollectGradeLetters[g]);
        std::snprintf(acCard, sizeof(acCard), "%sCard", kCollectGradeLetters[g]);
        m_apkBacks[g] = SlotSprite(spLayout, acBack, sx, sy, this);
        std::int32_t bx = 0, by = 0, bw = 0, bh = 0;
        if (m_apkBacks[g] && GetLayoutNodeRect(spLayout, acBack, bx, by, bw, bh)) {
            // The card sprite is a child of the card back, so its origin is the back's own corner.
            // It is shown once here; after that, SetCard and Clear switch the back alone.
            if (RkWinSpr* pkCard = SlotSprite(spLayout, acCard, bx, by, m_apkBacks[g])) {
                pkCard->Show(true);
            }
        }
    }
    m_pkUnidentified = SlotSprite(spLayout, "Unidentified", sx, sy, this);
    if (NiSourceTexture* pkDim = CreateSolidColorTexture(0, 0, 0, 255)) {
        m_pkDim = RkWinSpr::NewFromTexture(pkDim, 0, 0, GetWidth(), GetHeight(), this, "Dim", 0);
        if (m_pkDim) {
            m_pkDim->SetAlpha(kSlotDimAlpha);
            m_pkDim->Enable(false);
            m_pkDim->Show(false);
        }
    }
    SetTooltipWin(GetSharedTooltipWin());
    return true;
}

// Resets the id, the card backs and the enabled state. Stars, serial, time, picture and the
// unidentified mark keep their values until the next SetCard.
void CardSlotWin::Clear() {
    m_uiCardId = 0;
    for (RkWinSpr* pkBack : m_apkBacks) {
        if (pkBack) {
            pkBack->Show(false);
        }
    }
    Enable(false);
}

NiSourceTexturePtr CardSlotWin::LoadPicture(const std::string& kPath) {
    return ReadPictureFile(kPath);
}

// A time of 0 marks the card as not registered. Such a card keeps the black picture and gets a
// tooltip with just its name, yet it is still enabled.
void CardSlotWin::SetCard(std::uint32_t uiCardId, std::uint32_t uiStars, std::uint32_t uiSerial,
                          std::int32_t iTime) {
    Clear();
    m_uiCardId = uiCardId;
    m_uiStars = uiStars;
    m_uiSerial = uiSerial;
    m_iTime = iTime;
    if (m_spBlack) {
        // Without this reset, the previous card's picture would stay when the new card is not
        // registered or its picture cannot be read.
        SetSprTexture(m_spBlack);
    }
    if (m_pkUnidentified) {
        m_pkUnidentified->Show(iTime == 0);
    }
    const DataRow kView = FindCollectCardView(uiCardId);
    // An id without a view row, 0 for instance, ends here with an empty tooltip and the slot still
    // disabled by Clear.
    if (!kView) {
        SetTooltipText("");
        return;
    }
    const std::string kName(kView.Text(CollectCardViewRow::kNameAt, CollectCardViewRow::kNameSize));
    if (iTime < 1) {
        SetTooltipText(FormatChecked(TextData2::GetText(kSlotNameOnlyText2), {FormatArg(kName)}).c_str());
    } else {
        const DataRow kCard = FindCollectCard(uiCardId);
        if (!kCard) {
            SetTooltipText("");
            return;
        }
        if (NiSourceTexturePtr spPicture = LoadPicture(CollectPicturePath(kView, false))) {
            SetSprTexture(spPicture);
        }
        const std::uint32_t uiGrade = kCard.U32(CollectCardRow::kGradeAt);
        // The grade comes from table data and is used as an index, so it is checked against the
        // array first.
        if (uiGrade < kCollectGradeCount && m_apkBacks[uiGrade]) {
            m_apkBacks[uiGrade]->Show(true);
        }
        const std::string kSerial = FormatCollectSerialLine(kView, uiGrade, uiSerial);
        SetTooltipText(FormatChecked(TextData2::GetText(kSlotFullTipText2),
                                     {FormatArg(kName), FormatArg(kSerial), FormatArg(static_cast<int>(uiStars))})
                           .c_str());
    }
    // Reached only when the lookups succeeded; the early returns above leave the slot disabled.
    Enable(true);
}

void CardSlotWin::SetSelected(bool bSelected) {
    if (m_pkDim) {
        m_pkDim->Show(!bSelected);
    }
}
