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

    // --- looks changes of the hair shop ------------------------------------------------
    // Each takes the appearance bytes of a 4-byte shape record (class and gender, hair,
    // colour, face) and shows them; false without a model afterwards.
    bool ApplyHair(const std::uint8_t* shape);
    bool ApplyHairColor(const std::uint8_t* shape);
    bool ApplyFace(const std::uint8_t* shape);
    // The whole record, the model loaded again in `mode` (0 game, 1 select, 2 creation).
    bool ApplyShape(const std::uint8_t* shape, int mode);
};
