#pragma once
// Which swings fly: a player of the class line 11 with weapon class 10 or 2 shoots
// "Arrow"; a char that uses a mob row (a mob, or a metamorphosed char) shoots the row's
// projectile when the row's ranged word is 1; everything else hits directly (none).

#include "data/ActorTables.h"

#include <cstdint>
#include <optional>
#include <string>

std::optional<std::string> PickSwingProjectile(bool usesMobRow, std::uint8_t classLine, std::int32_t weaponClass,
                                               const MobViewInfo* view);
