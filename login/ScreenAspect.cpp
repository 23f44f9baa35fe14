/*
 * Passes a screen size to one installed function pointer and hands back its kind. The pointer is
 * shared by the whole process and starts null, so SetSource has to run before a kind other than 0
 * can come back.
 */
#include "login/ScreenAspect.h"

#include "ui/RkWin.h"

namespace {

ScreenAspect::Source g_pfnScreenAspectSource = nullptr;

} // namespace

void ScreenAspect::SetSource(Source pfnSource) {
    g_pfnScreenAspectSource = pfnSource;
}

bool ScreenAspect::HasSource() {
    return g_pfnScreenAspectSource != nullptr;
}

std::int32_t ScreenAspect::KindOf(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    return g_pfnScreenAspectSource ? g_pfnScreenAspectSource(uiWidth, uiHeight) : 0;
}

std::int32_t ScreenAspect::CurrentKind() {
    return KindOf(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight);
}

bool ScreenAspect::IsWide(std::int32_t iKind) {
    return iKind == 1 || iKind == 3 || iKind == 4;
}
