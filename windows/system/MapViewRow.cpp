/*
 * Finds a map's rows by name in the loaded tables and reads the display name and clock from them
 * and the application, giving an empty string or zero where the row or application is absent.
 */
#include "windows/system/MapViewRow.h"

#include "app/NiApplication.h"
#include "data/RowScanTables.h"
#include "data/WorldTables.h"

namespace mapwin {

namespace {
constexpr std::size_t kInfoDisplayName = 14;
} // namespace

ViewRow FindViewRow(std::string_view map) {
    return ViewRow(FindMapViewInfoRow(map));
}

std::string DisplayNameOf(const DataRow& kInfo) {
    return kInfo && kInfo.Has(kInfoDisplayName, 1)
               ? std::string(kInfo.Text(kInfoDisplayName, kDisplayNameSize))
               : std::string();
}

std::string DisplayName(std::string_view map) {
    return DisplayNameOf(FindMapInfoRow(map));
}

float NowSeconds() {
    const NiApplication* pkApp = NiApplication::GetApplication();
    return pkApp ? pkApp->GetCurrentTime() : 0.0f;
}

} // namespace mapwin
