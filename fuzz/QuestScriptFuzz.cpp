// NPC greetings and quest dialogue pages come from the data folder, which a player can
// change: whatever the bytes, the reader must end, never read past the text, and hand out
// texts that lie inside the script or inside its own bracket copies.

#include "data/QuestScriptReader.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace quest_script_target {

// Longest input: a long greeting with several event blocks.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 8192);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    QuestScriptReader reader(script);
    QuestScriptToken token;
    std::uint64_t sum = 0;
    // Every token but the end consumes at least one byte.
    for (std::size_t steps = 0;; ++steps) {
        if (steps > size + 1) {
            std::abort();
        }
        const QuestScriptReader::Kind kind = reader.NextToken(token);
        if (kind == QuestScriptReader::kEnd) {
            break;
        }
        if (token.m_kText.size() > size || token.m_kAction.size() > QuestScriptReader::kBracketBytes) {
            std::abort();
        }
        for (char c : token.m_kText) {
            sum += static_cast<unsigned char>(c);
        }
        for (char c : token.m_kAction) {
            sum += static_cast<unsigned char>(c);
        }
    }
    for (std::int32_t blocks : {0, 1, 3}) {
        QuestScriptReader skipper;
        skipper.SkipEvents(script, blocks);
        sum += skipper.GetRest().size();
    }
    sum += ExpandPlayerName(script, script.substr(0, 24), 1024).size();
    (void)sum;
    return 0;
}

} // namespace quest_script_target
