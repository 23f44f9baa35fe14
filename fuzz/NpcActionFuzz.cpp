// The NPC dialogue's action texts: whatever the dialogue's script hands over (a command
// word, blanks or tabs, an argument, with the quest id, value and record beside it), the
// action splits it inside the text, keeps the word within 31 characters and sends at most
// what its word asks.
//
// Input: byte 0 the value, bytes 1-4 the quest word, bytes 5-8 the record (little-endian),
// then the text (cut at its first zero byte, as the dialogue's texts are).

#include "data/ByteFields.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/GameFuzzSupport.h"

#include <cstdint>
#include <string>

namespace npc_action_target {

namespace {

constexpr std::size_t kNpcActionHeader = 9;
constexpr std::size_t kNpcActionLongest = kNpcActionHeader + 512;

GameFrameWork& NpcActionGame() {
    static GameFrameWork& s_kGame = fuzzing::MakeFuzzGame();
    return s_kGame;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kNpcActionLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kNpcActionHeader) {
        return 0;
    }
    // A string of its own size, so a read past the text's end is caught.
    const std::string kText(reinterpret_cast<const char*>(data + kNpcActionHeader),
                            size - kNpcActionHeader);
    GameFrameWork::NpcAction kAction;
    kAction.m_pcText = kText.c_str();
    kAction.m_ucValue = data[0];
    kAction.m_iQuestWord = GetI32(data + 1);
    kAction.m_iRecord = GetI32(data + 5);
    const GameFrameWork::NpcActionWords kWords = GameFrameWork::SplitNpcAction(kAction.m_pcText);
    fuzzing::Check(kWords.m_kWord.size() <= 31);
    fuzzing::Check(kWords.m_kArgument.find_first_of(" \t") != 0);
    NpcActionGame().RunNpcAction(kAction);
    // A way out of the game (the hair shop) is asked of the frame manager: dropped here.
    fuzzing::EndGameInput(NpcActionGame());
    return 0;
}

} // namespace npc_action_target
