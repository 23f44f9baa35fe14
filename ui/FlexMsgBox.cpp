/*
 * Builds a message box once in CreateFlex and refits it to each new text in SetText, which relies
 * on the text object and button that CreateFlex stored. A click on OK arrives as a command, which
 * sends the answer and then posts the destroy. ShowFlexMsgBox runs the whole sequence: create,
 * centre, open, set text.
 */
#include "ui/FlexMsgBox.h"

#include "data/TextData.h"
#include "ui/DialogLayout.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkTextGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"

NiImplementRTTI(FlexMsgBox, FrameBoxWin);

namespace {

constexpr std::uint32_t kFlexFrameTexture = 1;
constexpr std::int32_t kFlexBorder = 5;

// Halves as unsigned, rounding down, so 5 gives 2; a negative value would come out as a large
// positive one.
std::uint32_t FlexHalf(std::int32_t v) {
    return static_cast<std::uint32_t>(v) / 2u;
}

} // namespace

FlexMsgBox::FlexMsgBox() = default;
FlexMsgBox::~FlexMsgBox() = default;

FlexMsgBox* FlexMsgBox::New(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                            std::int32_t iBorderWidth, IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<FlexMsgBox>([&](FlexMsgBox& kBox) {
        return kBox.CreateFlex(pkTexture, iBorderHeight, iBorderWidth, pkOwner);
    });
}

RkTextGeometry* FlexMsgBox::GetTextGeometry() const {
    return m_spText;
}

RkWinBut* FlexMsgBox::GetOkButton() const {
    return m_spOk;
}

RkWinSpr* FlexMsgBox::GetTheme() const {
    return m_spTheme;
}

bool FlexMsgBox::CreateFlex(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                            std::int32_t iBorderWidth, IDirectMessenger* pkOwner) {
    if (!CreateBox(pkTexture, iBorderHeight, iBorderWidth, 0, 0, nullptr, pkOwner)) {
        return false;
    }
    // A starting size until SetText measures the text: borders of 5 give 138 by 22. It has to
    // follow CreateBox, which stores the borders used to lay out the parts.
    SetBoxSize(2 * iBorderWidth + 128, 2 * iBorderHeight + 12);
    // The text stands at (first border, second border) as the box has always placed it.
    m_spText = new RkTextGeometry(GetFontByIndex(0));
    m_spText->SetTranslate(NiPoint3(static_cast<float>(iBorderHeight),
                                    static_cast<float>(iBorderWidth), 0.0f));
    m_spText->SetMarkup(true);
    m_spText->SetLineSpacing(kLineSpacing);

    NiNodePtr spLayout;
    if (!LoadCachedLayout("Game\\MessageWin.nif", spLayout)) {
        return false;
    }
    m_spTheme = AddDialogTheme(spLayout, this);
    // Without a theme the text hangs on the box itself, so it joins the scene either way.
    NiNode* pkTextParent = m_spTheme ? static_cast<NiNode*>(m_spTheme.Get()) : this;
    pkTextParent->AttachChild(m_spText);
    m_spOk = AddDialogButton(spLayout, this, "BtnNor01", "BtnClick01", "BtnOver01", kOkCommand,
                             TextData::GetText(kDialogOkTextId));
    UpdateProperties();
    NiAVObject::Update(0.0f, false);
    return true;
}

void FlexMsgBox::SetLineSpacing(int iPixels) {
    if (m_spText) {
        m_spText->SetLineSpacing(iPixels);
    }
}

void FlexMsgBox::SetText(const char* pcText) {
    if (!m_spText) {
        return;
    }
    m_spText->SetText(pcText);
    const std::int32_t bw = m_iBorderWidth;
    const std::int32_t bh = m_iBorderHeight;
    const std::int32_t tw = m_spText->GetTextWidth();
    const std::int32_t th = m_spText->GetTextHeight();
    const std::int32_t iButtonWidth = m_spOk ? m_spOk->GetWidth() : 0;
    const std::int32_t iButtonHeight = m_spOk ? m_spOk->GetHeight() : 0;
    std::int32_t iButtonX = bw;
    std::int32_t iWidth = iButtonWidth + 2 * bw;
    // When text plus borders is at least as wide as the button, the text sets the width and the
    // button is centred on it: border 5, text 100 and button 60 give x = 5 + 50 - 30 = 25 and
    // width 110. With text 20, 30 is less than 60, so the button stays at x 5 and the width is 70.
    if (static_cast<std::uint32_t>(tw + 2 * bw) >= static_cast<std::uint32_t>(iButtonWidth)) {
        iButtonX = bw + static_cast<std::int32_t>(FlexHalf(tw)) -
                   static_cast<std::int32_t>(FlexHalf(iButtonWidth));
        iWidth = tw + 2 * bw;
    }
    const std::int32_t iHeight = th + iButtonHeight + 2 * bh + 6;
    if (m_spOk) {
        m_spOk->SetPos(iButtonX, th + 2 * bh + 3);
    }
    SetBoxSize(iWidth, iHeight);
    if (m_spTheme) {
        // Read back from the box because SetBoxSize may have raised the size; width 110 with
        // border 5 gives 110 - 2 - 1 = 107.
        m_spTheme->SetSprWidth(static_cast<std::uint32_t>(GetBoxWidth()) - FlexHalf(bw) - 1u);
        m_spTheme->SetSprHeight(static_cast<std::uint32_t>(GetBoxHeight()) - FlexHalf(bh) - 1u);
    }
    NiAVObject::Update(0.0f, false);
}

void FlexMsgBox::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId != kOkCommand) {
        return;
    }
    // Keeps the box alive while listeners run, as PostEvent still needs it after Send.
    RkWinPtr spHold = this;
    int iResult = 0;
    Send(kDialogAnswerMessage, &iResult, ROUTE_UP);
    PostEvent(this, EVENT_DESTROY, 0, 0);
}

FlexMsgBox* ShowFlexMsgBox(const char* pcText) {
    FlexMsgBox* pkBox =
        FlexMsgBox::New(GetInterfaceTexture(kFlexFrameTexture), kFlexBorder, kFlexBorder, nullptr);
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!pkBox || !pkMgr) {
        return nullptr;
    }
    CenterOnScreen(pkBox);
    pkMgr->Open(pkBox);
    pkBox->SetText(pcText);
    return pkBox;
}
