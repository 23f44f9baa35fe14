/*
 * Looks up the frame, title and page number nodes first, then the numbered slot nodes, stopping at
 * the first one missing. After false, kOut may be partly filled, so its contents count only after
 * true.
 */
#include "windows/items/ShopLayoutRects.h"

#include "ui/RkLayoutGeometry.h"

#include <cstdio>

namespace {

bool ReadRect(NiAVObject* pkLayout, const char* pcName, std::array<std::int32_t, 4>& aiRect) {
    return GetLayoutNodeRect(pkLayout, pcName, aiRect[0], aiRect[1], aiRect[2], aiRect[3]);
}

} // namespace

bool ReadShopLayoutRects(NiAVObject* pkLayout, std::size_t uiSlots, ShopLayoutRects& kOut) {
    if (!ReadRect(pkLayout, "Frame", kOut.m_aiFrame) || !ReadRect(pkLayout, "WinTitle", kOut.m_aiTitle) ||
        !ReadRect(pkLayout, "Number01", kOut.m_aiNumber)) {
        return false;
    }
    kOut.m_kSlots.assign(uiSlots, {});
    for (std::size_t i = 0; i < uiSlots; ++i) {
        char acNode[32];
        // Node names count from 1, the vector from 0: i = 11 reads "IconSlot012".
        std::snprintf(acNode, sizeof(acNode), "IconSlot%03zu", i + 1);
        std::array<std::int32_t, 4> aiSlot{};
        if (!ReadRect(pkLayout, acNode, aiSlot)) {
            return false;
        }
        kOut.m_kSlots[i] = {aiSlot[0], aiSlot[1]};
    }
    return true;
}
