// The character manager's entries for the server's actor messages: the player, mob, mover
// and pet lists and the single player, mob and object-mob records. Whatever the bytes, a
// list whose count does not describe its body makes nothing, every actor made is held in
// the list and both maps, and the updates and removals that follow leave the main
// character alone.
//
// Input: byte 0 picks the entry (mod 7), the rest is the message body.

#include "actors/CharacterManager.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "world/WdFadeNode.h"

#include <cstdint>

namespace character_manager_target {

using fuzzing::Check;

namespace {

CharacterManager& FuzzCharacterManager() {
    static CharacterManager* s_pkManager = [] {
        auto* manager = new CharacterManager;
        manager->CreateMainChar();
        return manager;
    }();
    return *s_pkManager;
}

} // namespace

// Longest input: a player list of three records.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 1 + 1 + 3 * PlayerRecord::kSize);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    CharacterManager& manager = FuzzCharacterManager();
    MainChar* main = g_pkMainChar;
    const std::uint8_t* body = data + 1;
    const std::size_t bodySize = size - 1;
    const std::size_t before = manager.GetCharCount();
    const auto exact = [&](std::size_t stride) {
        return bodySize >= 1 && bodySize - 1 == static_cast<std::size_t>(body[0]) * stride;
    };
    using ListEntry = bool (CharacterManager::*)(const std::uint8_t*, std::size_t);
    static constexpr ListEntry kLists[] = {
        &CharacterManager::CreatePlayers, &CharacterManager::CreateMobs,
        &CharacterManager::CreateMovers, &CharacterManager::CreatePets};
    static constexpr std::size_t kStrides[] = {PlayerRecord::kSize, MobRecord::kSize,
                                               MoverRecord::kSize, PetRecord::kSize};
    const int kind = data[0] % 7;
    if (kind < 4) {
        const bool made = (manager.*kLists[kind])(body, bodySize);
        if (!exact(kStrides[kind])) {
            Check(!made && manager.GetCharCount() == before);
        }
    } else if (kind == 4) {
        PlayerRecord record;
        if (record.Decode(body, bodySize)) {
            manager.CreatePlayer(record);
        }
    } else if (kind == 5) {
        MobRecord record;
        if (record.Decode(body, bodySize)) {
            manager.CreateMobFromRecord(record);
        }
    } else {
        ObjectMobRecord record;
        if (record.Decode(body, bodySize)) {
            manager.CreateObjectMob(record);
        }
    }
    Check(manager.GetCharList().front() == main && g_pkMainChar == main);
    for (Char* actor : manager.GetCharList()) {
        Check(manager.FindByNode(actor->GetRootNode()) == actor);
        Check(manager.FindByHandle(actor->GetHandle()) != nullptr || actor->GetHandle() == 0xFFFF);
    }
    for (float time : {0.0f, 1.0f, 2.0f}) {
        manager.Update(time);
    }
    manager.RemoveAll();
    Check(manager.GetCharCount() == 1 && manager.GetPendingLoadCount() == 0 &&
          g_pkMainChar == main);
    return 0;
}

} // namespace character_manager_target
