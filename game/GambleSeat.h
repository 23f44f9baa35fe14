#pragma once
// The walk to a gamble-house seat: where the seat is, which way the player faces there,
// and the seat request sent once the player stands close enough (the dice task's frame
// watches the walk).

#include "engine/core/NiMatrix3.h"
#include "engine/core/NiPoint3.h"

#include <cstdint>

class MHDiceGameTask;
class NiAVObject;

// The seat point: the object's position plus its model's rotation applied to 1.5 times
// the seat node's own translation.
NiPoint3 GambleSeatPoint(const NiPoint3& kObject, const NiMatrix3& kRotate, const NiPoint3& kSeatNode);
// The same for a seat node of a model as it stands: the model is the node's parent, whose
// turn in the world (the actor's heading and the model's own half turn) carries the seat.
NiPoint3 GambleSeatPoint(const NiPoint3& kObject, const NiAVObject& kSeatNode);
// The heading byte (units of 2 degrees) from `kFrom` toward `kTo` over the ground: half
// the angle from the +y axis, 180 less that on the side of negative x.
std::uint8_t GambleHeadingByte(const NiPoint3& kFrom, const NiPoint3& kTo);
// The ground direction of a heading byte (the inverse of GambleHeadingByte).
NiPoint3 GambleHeadingDirection(std::uint8_t ucHeading);

// 47/24: the seat assigned (result 9728): the main character walks to the object's
// "Avatar%.2d" node of the seat; nothing when the object or the node is missing.
void HandleGambleSeat(MHDiceGameTask& kTask, std::uint16_t usObject, std::uint32_t uiKind, std::uint8_t ucSeat);
// 47/100 (dice table, only with the rate table and not in a game) and 47/200 (slot
// machine): {object, seat, heading}; the main character turned toward the object.
void SendGambleSit(MHDiceGameTask& kTask, bool bSlotMachine, std::uint16_t usObject, std::uint8_t ucSeat);
