/*
 * Builds one capture flag from the shared layout, choosing texture and position by the index, and
 * keeps the index so that Place can be repeated later.
 */
#include "windows/guild/GTIFlagWin.h"

#include "ui/InterfaceTexture.h"

GTIFlagWin* GTIFlagWin::New(IDirectMessenger* pkOwner, std::int32_t iIndex) {
    return NewRegisteredWindow<GTIFlagWin>([&](GTIFlagWin& kWin) { return kWin.Create(pkOwner, iIndex); });
}

bool GTIFlagWin::Create(IDirectMessenger* pkOwner, std::int32_t iIndex) {
    m_iIndex = iIndex;
    NiSourceTexture* pkFlag = GetInterfaceTexture(iIndex == 1 ? kRedTexture : kBlueTexture);
    NiNodePtr spLayout;
    // The texture is tested first, so without it neither layout nor frame is made.
    if (!pkFlag || !LoadLayout("Game\\GuildTFlag.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Plane01", pkOwner, "GTIFlagWin", pkFlag)) {
        return false;
    }
    Place();
    return true;
}

void GTIFlagWin::Place() {
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, PlaceX(m_iIndex), kPlaceY);
}
