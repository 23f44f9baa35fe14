/*
 * Builds a one-line text window from a layout panel and fills it with a number put into a format
 * from the text table. Create reads the panel's rectangle, makes the frame, the theme sprite and
 * the text from it, and ends by showing a count of 0. Later SetCount calls just replace the text,
 * since the number itself is not kept; GetText reads back the formatted line.
 */
#include "windows/quest/EventFriendCountWin.h"

#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t kFriendCountSkin = 19;
constexpr int kFriendCountCentred = 5;
constexpr int kFriendCountFont = 3;

} // namespace

EventFriendCountWin* EventFriendCountWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<EventFriendCountWin>(pkOwner);
}

bool EventFriendCountWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Panel01", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "EventFriendCountWin", nullptr)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kFriendCountSkin))) {
        pkTheme->Enable(false);
    }
    // The sizes are raised to at least 1 before the cast, because a negative width such as -3
    // would turn into a huge unsigned one.
    m_pkText = RkWinText::New(0, 0, static_cast<std::uint32_t>(std::max(fw, 1)),
                              static_cast<std::uint32_t>(std::max(fh, 1)), GetFontByIndex(0), this, nullptr, 0);
    if (!m_pkText) {
        return false;
    }
    m_pkText->SetAlign(kFriendCountCentred);
    m_pkText->SetColorRGBA(55, 255, 0, 255);
    m_pkText->SetFont(GetFontByIndex(kFriendCountFont));
    m_pkText->Enable(false);
    SetMovable(false);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.08f, 0.05f);
    SetCount(0);
    return true;
}

void EventFriendCountWin::SetCount(std::uint16_t usCount) {
    if (m_pkText) {
        // Without a table entry the bare number is shown, so 12 reads "12".
        const char* pcFormat = TextData::GetText(kCountText);
        m_pkText->SetText(FormatChecked(pcFormat ? pcFormat : "%d", {static_cast<int>(usCount)}).c_str());
    }
}

const char* EventFriendCountWin::GetText() const {
    // Gives an empty string instead of null, also when the text was never made.
    return m_pkText && m_pkText->GetText() ? m_pkText->GetText() : "";
}
