/*
 * Makes a named map the field scene's current one, or reloads its objects when the scene already
 * has that name. The name is cut first and its MapViewInfo row fetched before the two paths part.
 * A real change reads MapInfo, loads the objects, then sets minimap and camera from the view row;
 * a missing row skips just the settings it would have given.
 */
#include "game/GameMapEntry.h"

#include "actors/MainChar.h"
#include "data/DataRow.h"
#include "data/RowScanTables.h"
#include "data/WorldTables.h"
#include "platform/Log.h"
#include "world/FieldScene.h"

namespace {

constexpr std::size_t kMapEntryViewDistance = 72;    // MapInfo: u32
constexpr std::size_t kMapEntryKind = 58;            // MapInfo: u8
constexpr std::size_t kMapEntryMinimapFlag = 130;    // MapViewInfo: u8
constexpr std::size_t kMapEntryCameraDistance = 209; // MapViewInfo: u16
constexpr std::size_t kMapEntryNameSize = 12;

// Written only when a newly entered map has a MapInfo row reaching byte 58; otherwise the value of
// an earlier map stays.
std::uint8_t g_ucMapEntryFlag = 0;

void MapEntryMinimap(FieldScene& scene, const DataRow& view) {
    if (view.Has(kMapEntryMinimapFlag, 1) && view.U8(kMapEntryMinimapFlag) != 0) {
        scene.LoadMinimapTexture();
    } else {
        scene.ResetMinimapTexture();
    }
}

} // namespace

void ApplyMapCameraDistance(const DataRow& view) {
    if (view.Has(kMapEntryCameraDistance, 2) && view.U16(kMapEntryCameraDistance) != 0) {
        FieldScene::Instance().SetCameraMaxDistance(
            static_cast<float>(view.U16(kMapEntryCameraDistance)));
    }
}

std::uint8_t GetGameMapFlag() {
    return g_ucMapEntryFlag;
}

GameMapEntry EnterGameMap(std::string_view map, bool bMinimapOnReload) {
    map = map.substr(0, std::min(map.size(), kMapEntryNameSize));
    FieldScene& scene = FieldScene::Instance();
    GameMapEntry entry;
    const DataRow view = FindMapViewInfoRow(map);
    entry.m_bHasView = static_cast<bool>(view);
    // The comparison uses the cut name, so a longer spelling of the current map counts as a
    // reload. This path returns before the map flag, view distance and camera maximum are touched.
    if (map == scene.GetMapName()) {
        entry.m_bSameMap = true;
        scene.LoadMapObjects(true);
        scene.ClearCharNodes();
        if (bMinimapOnReload && view) {
            MapEntryMinimap(scene, view);
        }
        return entry;
    }
    scene.SetMapName(map);
    if (const DataRow info = FindMapInfoRow(map)) {
        if (g_pkMainChar && info.Has(kMapEntryViewDistance, 4)) {
            g_pkMainChar->SetViewDistance(info.U32(kMapEntryViewDistance));
        }
        if (info.Has(kMapEntryKind, 1)) {
            g_ucMapEntryFlag = info.U8(kMapEntryKind);
            scene.SetMapKind(g_ucMapEntryFlag);
        }
    }
    // A failed step leaves what was built; the game goes on on what there is.
    scene.LoadMapObjects(false);
    // The objects are already loaded here, so a map without a view row is still entered, with the
    // previous minimap and camera maximum.
    if (!view) {
        platform::Log(platform::LogLevel::Error, "game: the map %.*s has no MapViewInfo row",
                      static_cast<int>(map.size()), map.data());
        return entry;
    }
    MapEntryMinimap(scene, view);
    ApplyMapCameraDistance(view);
    return entry;
}
