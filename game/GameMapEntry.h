#pragma once
// Entering a map in the field scene, as the game's start and its map changes do it: the
// map already loaded is reloaded (fog depth and far plane) and its character nodes are
// emptied; another map becomes the current map with its MapInfo values (kind and flag,
// the main character's view distance), is loaded whole, and takes its minimap and camera
// maximum from its MapViewInfo row.

#include <cstdint>
#include <string_view>

class DataRow;

struct GameMapEntry {
    bool m_bSameMap = false; // the map was already the scene's: only reloaded
    bool m_bHasView = false; // the map has a MapViewInfo row
};

// The map's name is cut to its 12 characters. With `bMinimapOnReload` the minimap is set
// from the view row after a reload too (a change on the same zone server).
GameMapEntry EnterGameMap(std::string_view map, bool bMinimapOnReload);

// The camera's maximum distance from the map's MapViewInfo row; a row without its own
// distance (0) keeps the one there is, since 0 would pull the camera into the player.
void ApplyMapCameraDistance(const DataRow& view);

// The process-wide map flag: the MapInfo row's byte 58 of the map entered last.
std::uint8_t GetGameMapFlag();
