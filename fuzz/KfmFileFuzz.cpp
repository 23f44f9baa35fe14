// KFM files (animation sets) in the text and the binary form: the reader answers one of
// its codes and never reads outside the data; whatever it kept answers the tool's
// lookups, composes its paths and checks its chains.
// Input: the file's bytes, header line first.

#include "engine/animation/NiKFMTool.h"
#include "engine/core/NiMemStream.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstring>

namespace kfm_file_target {

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    NiMemStream stream(data, static_cast<unsigned int>(size));
    NiKFMToolPtr tool = new NiKFMTool;
    const NiKFMTool::ResultCode code = tool->LoadFromStream(stream, "Char\\Sub\\actor.kfm");
    fuzzing::Check(code == NiKFMTool::RESULT_OK || code == NiKFMTool::RESULT_BAD_FORMAT ||
                   code == NiKFMTool::RESULT_BAD_VERSION || code == NiKFMTool::RESULT_BYTE_ORDER);

    if (const char* model = tool->GetFullModelPath()) {
        fuzzing::Check(std::strlen(model) <= size + 16);
    }
    const std::vector<std::uint32_t> ids = tool->GetSequenceIds();
    fuzzing::Check(ids.size() == tool->GetSequenceCount());
    for (std::uint32_t id : ids) {
        NiKFMTool::Sequence* sequence = tool->GetSequence(id);
        fuzzing::Check(sequence != nullptr && sequence->m_uiSequenceID == id);
        tool->GetFullKFFilename(id);
        for (auto pos = sequence->m_kTransitions.GetFirstPos(); pos;) {
            std::uint32_t destination = 0;
            NiKFMTool::Transition* transition = nullptr;
            sequence->m_kTransitions.GetNext(pos, destination, transition);
            fuzzing::Check(transition != nullptr);
            fuzzing::Check(tool->GetTransition(id, destination) == transition);
            bool valid = false;
            fuzzing::Check(tool->IsValidTransition(id, destination, valid) == NiKFMTool::RESULT_OK &&
                           valid);
            if (transition->m_eType == NiKFMTool::TRANS_CHAIN) {
                tool->IsValidChain(id, destination, transition);
            }
        }
    }
    tool->FixChainDurations();
    return 0;
}

} // namespace kfm_file_target
