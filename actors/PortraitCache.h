#pragma once
// The small pictures of actors the windows show (party and target frames, the character
// window, monster cards): monsters, movers and pets have image files; a player's portrait
// is drawn once from a temporary actor of the player's appearance into a render target,
// over a background that tells the class line (or, for a monster, its level against the
// local player's). Everything stays cached until ReleasePortraitCache. Main thread only.

#include "engine/core/NiColor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class Char;
class NiTexture;
class RenderTextureTarget;

// The class line of a class id: 1, 6, 11, 16, 21 for the five ids from there, 26 for 26
// and 27, 0 for any other id.
std::uint8_t GetPortraitClassLine(std::uint8_t classId);
// The id (first byte) of the first FaceInfo row whose face pair for the class line and
// gender equals the two face numbers; 0 when none (or no table).
std::uint8_t FindFaceInfoRow(std::uint8_t classLine, bool male, std::uint8_t faceModel, std::uint8_t faceTexture);
// The background of a drawn portrait: by class line without a mob id (0xFFFF), by the
// level-gap grade (0-5) with one; black for a mob without MobInfo row.
NiColorA GetPortraitBackground(std::uint8_t classLine, std::uint16_t mobId, std::int32_t grade, bool hasMobRow);
// The keys the drawn portraits are cached by.
std::uint64_t MakePortraitKey(std::uint8_t classLine, bool male, std::uint8_t faceRow, std::uint8_t hairId,
                              std::uint8_t hairColour, std::int32_t grade, bool noMob);
std::uint32_t MakePortraitIconKey(std::uint8_t classLine, bool male, std::uint8_t faceRow, std::uint8_t hairId,
                                  std::uint8_t hairColour);

NiTexture* GetBlankTexture();
NiTexture* GetNoPortraitTexture();
NiTexture* GetMobPortraitTexture(std::uint16_t mobId);
// The picture of that name in the monster portrait folder (".png", else ".tga", else the
// no-portrait picture), read once per name.
NiTexture* GetNamedPortraitTexture(std::string_view name);
NiTexture* GetMoverPortraitTexture(std::int32_t moverId);
NiTexture* GetPetPortraitTexture(std::int32_t petId);
// The CharInfo picture of a mob (what a metamorphosed player shows), read once per mob.
NiTexture* LoadMobCharInfoPortrait(std::uint16_t mobId);

NiTexture* GetCharPortraitTexture(Char& actor);
NiTexture* GetCharIconTexture(Char& actor);
NiTexture* GetPortraitByAppearance(std::uint8_t classLine, bool male, std::uint8_t faceRow, std::uint8_t hairId,
                                   std::uint8_t hairColour, std::uint16_t mobId, std::int32_t grade);

// A 2^n square portrait drawn once; null when no target can be made or no portrait actor
// can be built (then nothing is cached and the next request tries again).
std::unique_ptr<RenderTextureTarget> RenderPortrait(std::uint8_t classLine, bool male, std::uint8_t faceRow,
                                                    std::uint8_t hairId, std::uint8_t hairColour,
                                                    std::uint32_t sizeExponent, std::uint16_t mobId);
// The temporary actor a portrait is drawn from: a player of the appearance without
// equipment (the local player's own mob when it is a special mob of type 17), its skin in
// partitions of at most 4 bones, toon-shaded when the toon register exists, in grey when
// the mob's view row asks for it, standing idle at the origin facing -y. Null when it
// cannot be made or its model cannot be loaded.
std::unique_ptr<Char> CreatePortraitChar(std::uint8_t classLine, bool male, std::uint8_t faceRow, std::uint8_t hairId,
                                         std::uint8_t hairColour, std::uint16_t mobId);
// The portrait drawing RenderPortrait does; tests put their own in.
using PortraitRenderer = std::function<std::unique_ptr<RenderTextureTarget>(
    std::uint8_t, bool, std::uint8_t, std::uint8_t, std::uint8_t, std::uint32_t, std::uint16_t)>;
void SetPortraitRenderer(PortraitRenderer renderer);

void ReleasePortraitCache();
// How many files the caches have read (for the tests of the caches).
std::uint32_t GetPortraitFileReads();
