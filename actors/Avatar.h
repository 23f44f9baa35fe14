#pragma once
// The preview actor of the character select, creation and hair-shop screens: a player
// body made from a character-list entry or from a bare shape block, never in the world.

#include "actors/Char.h"

#include <cstdint>

class Avatar : public Char {
public:
    static constexpr std::size_t kShapeBlockSize = 47;

    // A shape block: the four appearance bytes followed by the 43-byte shape record. The
    // model is loaded in `mode` (0 game, 1 select, 2 creation); false without a model.
    bool InitFromShape(const std::uint8_t* block, int mode);

    // ---- the creation screen's looks (AvatarLooks.cpp) ---------------------------------
    // Stores the four appearance bytes in the shape and loads the model again in `mode`;
    // true when the model is ready.
    bool ApplyShape(const std::uint8_t* appearance, int mode);
    // One part of the looks changed in the appearance bytes: the model is made again
    // with them in the creation mode.
    void ApplyFace(const std::uint8_t* appearance);
    void ApplyHair(const std::uint8_t* appearance);
    void ApplyHairColor(const std::uint8_t* appearance);
};
