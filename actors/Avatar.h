#pragma once
// The preview actor of the character select, creation and hair-shop screens: a player
// body made from a character-list entry or from a bare shape block, never in the world.
// It is always drawn and always at its finest level of detail; its appearance, face,
// hair and hair colour change piece by piece while the player chooses.

#include "actors/Char.h"
#include "world/WdTourScene.h"

#include <cstdint>

class NiNode;

class Avatar : public Char {
public:
    static constexpr std::size_t kShapeBlockSize = 47;

    // A Char whose root is shown from the start.
    Avatar();

    // A shape block: the four appearance bytes followed by the 43-byte shape record. The
    // model is loaded in `mode` (0 game, 1 select, 2 creation); false without a model.
    bool InitFromShape(const std::uint8_t* block, int mode);

    // The appearance record is the 4-byte block: byte 0 class (bits 2-6) and gender (bit
    // 7), byte 1 hair id, byte 2 hair colour, byte 3 face. Each operation refuses (false)
    // a null record and changes nothing then.
    // The whole appearance: the model is loaded again in `loadMode`.
    bool ApplyAppearance(const std::uint8_t* record, int loadMode);
    // The face numbers of the record's face row for its class line and gender.
    bool ApplyFace(const std::uint8_t* record);
    // Hair id and colour must both have rows; the colour is shown, not stored.
    bool ApplyHair(const std::uint8_t* record);
    // Shows and stores the colour; false without its row.
    bool ApplyHairColor(const std::uint8_t* record);
    // The shape record equipped again for the preview; the level of detail stays off.
    bool RefreshShape();

    // The creation screen's whole looks: the four appearance bytes go to the shape and the
    // model is loaded again in `mode` (the preview is always shown); true when it is ready.
    bool ApplyShape(const std::uint8_t* appearance, int mode);

    // Turning, blinking and animation only: no visibility pass, no ground, no paths.
    void Update(float time) override;
    // Always the finest bone level, however far the camera is.
    void UpdateBoneLod(float time) override;
};

// The walk that switches distance-based level of detail off below a node: every LOD node
// with range data shows its level that starts at 0 at any distance and its others never.
class LODNodeInActivate : public Wd_TourScene {
public:
    int Visit(NiAVObject* pkObject, void* pvContext) override;
    // A fresh walk below the node; false for no node.
    static bool SwitchOff(NiNode* pkRoot);
};
