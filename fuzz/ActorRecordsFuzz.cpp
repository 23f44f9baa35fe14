// The actor records of the server (player, mob and object-mob records) as the character
// manager receives them: whatever the bytes, a record decodes only when whole, its text
// fields stay inside their fields, and a Char initialised from a player record accepts
// it exactly when its appearance class agrees with its class byte, without changing it.
//
// Input: the message bytes; each decoder reads them from the start.

#include "actors/ActorRecords.h"
#include "actors/Char.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace actor_records_target {

using fuzzing::Check;

// Longest input: a player record with room to spare.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 512);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    PlayerRecord player;
    const bool whole = player.Decode(data, size);
    Check(whole == (size >= PlayerRecord::kSize));
    if (whole) {
        const PlayerRecord before = player;
        Char actor;
        const bool accepted = actor.InitFromPlayerRecord(&player);
        Check(accepted == (player.GetAppearanceClass() == player.GetClassByte()));
        Check(std::memcmp(before.Bytes(), player.Bytes(), PlayerRecord::kSize) == 0);
        Check(std::strlen(actor.GetName()) <= 20);
        Check(player.GetName().size() <= PlayerRecord::kNameSize &&
              player.GetActionName().size() <= 32);
        Check(actor.GetHandle() == player.GetHandle());
        Check(actor.IsInMode45() == (player.GetState() == 4 || player.GetState() == 5));
    }
    MobRecord mob;
    if (mob.Decode(data, size)) {
        Check(mob.GetMapName().size() <= 12 && mob.GetActionName().size() <= 32);
        Char actor;
        // Without tables no mob id has a MobInfo row: the initialiser refuses.
        Check(!actor.InitFromMobInfo(mob.GetMobId(), mob.GetHandle()));
        Check(actor.IsPlayerType());
    } else {
        Check(size < MobRecord::kSize);
    }
    ObjectMobRecord object;
    if (object.Decode(data, size)) {
        Check(object.GetName().size() <= 32);
        volatile std::uint32_t kept = object.GetX() + object.GetY() + object.GetScale() +
                                      object.GetOpenState() + object.GetDirection();
        (void)kept;
    } else {
        Check(size < ObjectMobRecord::kSize);
    }
    return 0;
}

} // namespace actor_records_target
