#pragma once
// The tables of maps and effects: map views, mob coordinates, world-map avatars, town
// portals, way and link points, and the effect, damage and sound views.

#include "data/CatalogueTable.h"

#include <string_view>

class MapViewInfoTab : public CatalogueIdTable<MapViewInfoTab, 3107> {};
class MobCoordinateTab : public CatalogueIdTable<MobCoordinateTab, 257> {};
class WorldMapAvatarInfoTab : public CatalogueTable<WorldMapAvatarInfoTab, 37> {};
class TownPortalInfoTable : public CatalogueTable<TownPortalInfoTable, 213> {};
class MapWayPointTab : public CatalogueTable<MapWayPointTab, 37> {};
class MapLinkPointTab : public CatalogueTable<MapLinkPointTab, 43> {};
class ShakeEffectViewInfoTab : public CatalogueTable<ShakeEffectViewInfoTab, 117> {};
class ActionEffectInfoTab : public CatalogueTable<ActionEffectInfoTab, 391> {};
class DamageEffectTab : public CatalogueTable<DamageEffectTab, 134> {};
class DmgSndTab : public CatalogueTable<DmgSndTab, 3829> {};

// The ActionEffectInfo row whose first 16-bit field is the id (rows in table order);
// empty when none or before the table is loaded.
DataRow FindActionEffectInfo(std::uint16_t id);
// The MapViewInfo row of the 12-character map name (row offset 2); empty when none, for
// an empty name or before the table is loaded.
DataRow FindMapViewInfoRow(std::string_view mapName);
// MobCoordinate rows (where a mob or NPC stands: 16-bit mob id at 2, 12-character map name
// at 4, x and y at 16 and 20): the row count (0 before the table is loaded), the row at an
// index (empty beyond the table) and the index of the first row of a mob id (the count when
// none).
std::uint32_t GetMobCoordinateCount();
DataRow GetMobCoordinateRow(std::uint32_t index);
std::uint32_t FindMobCoordinateIndex(std::uint16_t mobId);
