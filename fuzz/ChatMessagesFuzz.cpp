// The game screen's chat messages of department 8 (chat lines of every channel, results,
// notices, the NPC menu, script texts and sounds) with a character manager, its main
// character and one other player: whatever command and body arrive, no handler reads
// outside the body, every message is taken whole (the result is its length) and the last
// whisper partner is a name of at most 20 bytes.
//
// Input: byte 0 picks the command (mod the count of the chat commands), the rest is the
// body.

#include "actors/ActorRecords.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "fuzz/DevPlayersFuzzSupport.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameFuzzSupport.h"
#include "game/GameFrameWork.h"
#include "tools/devserver/DevSight.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace chat_messages_target {

namespace {

// The script text carries five arguments of at most 255 bytes.
constexpr std::size_t kChatLongest = 1 + 39 + 5 * 255;

constexpr std::uint32_t kChatCommands[] = {2,  13, 14, 15, 17,  21,  22,
                                           28, 31, 65, 76, 120, 121, 122};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kChatLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    fuzzing::GameFuzzActors& kState = fuzzing::MakeFuzzActors();
    // The development server's player of handle 1003 speaks.
    fuzzing::AddDevPlayer(*kState.m_pkManager, 3);
    const std::uint32_t uiCommand = kChatCommands[data[0] % std::size(kChatCommands)];
    fuzzing::HandMessage(*kState.m_pkGame, 8, uiCommand, data + 1, size - 1);
    fuzzing::Check(CharNameText(GameFrameWork::GetLastWhisperPartner()).size() <= 20);

    kState.m_pkManager->RemoveAll();
    kState.m_pkGame->PruneRecentRequests(1.0e9f);
    fuzzing::EndGameInput(*kState.m_pkGame);
    return 0;
}

} // namespace chat_messages_target
