#pragma once
// The two texture caches of the interface: the large interface textures (frame boxes,
// buttons, gauges) by a fixed number, and the small menu icons by the address of their
// name. Each texture is read once, on first use, from the menu resource folder and held
// for the rest of the run; a failed read is not remembered, so the next request tries the
// file again.
//
// The icon cache is keyed by the name's address, not its text: callers pass names that
// live in data-table rows for the whole run, so each row's icon is read once.

#include "engine/core/NiSourceTexture.h"

#include <cstdint>
#include <string>

// Number of interface texture slots.
inline constexpr std::uint32_t kInterfaceTextureCount = 31;

// The cached texture of the slot, read on first use; null for an index past the table or
// an image that cannot be read.
NiSourceTexture* GetInterfaceTexture(std::uint32_t uiIndex);
// A picture file read through the image converter into a texture without mipmaps; null
// when it does not load.
NiSourceTexturePtr ReadPictureFile(const std::string& kPath);
// Reads the slot's image into a new texture (not cached); null when it cannot be read.
NiSourceTexturePtr LoadInterfaceTexture(std::uint32_t uiIndex);
// The data path of the slot's image ("ResMenu\Game\MainInterface.tga"); empty past the
// table. Parent-folder steps of the table are folded into the path.
std::string GetInterfaceTexturePath(std::uint32_t uiIndex);

// The cached icon of this name pointer, or the icon read from "Icon\<name>.dds" in the
// menu folder and cached when it exists; null for a null name or an unreadable file.
NiSourceTexture* GetMenuIconTexture(const char* pcName);
std::string GetMenuIconPath(const char* pcName);
// The guild emblem atlas of this name, read from "Icon\Png\<name>.png" in the menu folder
// and cached by the name's text; null when the file cannot be read (nothing is cached, so
// the next request tries again).
NiSourceTexture* GetEmblemTexture(const char* pcName);
std::string GetEmblemTexturePath(const char* pcName);
// Drops the emblem atlases (at the application's clean-up).
void ReleaseEmblemTextures();

// The table needs no preparation (its slots fill on demand): true.
bool InitInterfaceTextures();
// Gives up the slot's reference (the texture lives on while another holder keeps it) and
// empties the slot; an index past the table or an empty slot is left alone.
void ReleaseInterfaceTexture(std::uint32_t uiIndex);
// Every slot, in ascending order.
void ReleaseAllInterfaceTextures();
// Drops both caches (at the window framework's shut-down, before the renderer goes).
void ReleaseInterfaceTextures();
// Brings the (empty) tables to life.
void TouchInterfaceTextureTables();
