/*
 * Sets up the shared start of a house window: it loads the layout, measures two nodes and makes
 * the frame, leaving the layout in kOut so that the caller can build its other controls from it.
 */
#include "windows/minihouse/HouseFrameLayout.h"

#include "engine/core/NiSystem.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinFrame.h"

#include <string>

bool LoadHouseFrame(RkWinFrame& kWin, IDirectMessenger* pkOwner, const char* pcLayoutFile,
                    const char* pcWindowName, HouseFrameLayout& kOut, bool bMovable) {
    if (!RkWinFrame::LoadLayout(pcLayoutFile, kOut.m_spLayout)) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook((std::string(pcLayoutFile) + " load fail").c_str(), "LoadFail", 0);
        }
        return false;
    }
    std::int32_t w = 0, h = 0;
    // The checks stop at the first failure, so no frame is made when either node is missing.
    if (!GetLayoutNodeRect(kOut.m_spLayout, "Frame", kOut.m_iFrameX, kOut.m_iFrameY, w, h) ||
        !GetLayoutNodeRect(kOut.m_spLayout, "WinTitle", kOut.m_iTitleX, kOut.m_iTitleY, kOut.m_iTitleWidth,
                           kOut.m_iTitleHeight) ||
        !kWin.CreateFrameFromLayout(kOut.m_spLayout, "Frame", pkOwner, pcWindowName)) {
        return false;
    }
    kWin.SetMovable(bMovable);
    return true;
}
