// KF files (animation sequences) come from the data folder: whatever a KF file holds,
// reading a sequence from it by index gives a controller sequence or nothing, and the
// actor manager that an animation set (KFM) builds over it binds what it can of the
// file's sequences to its model and plays every bound sequence, chained by the set's
// transitions and with a layered one on top, without touching anything outside what it
// loaded.
//
// Input: one byte choosing the animation set (its low bit: the class-stat board of the
// character creation screen or a character; the next bits: the sequence index read on
// its own), then the KF file every sequence of the set names. The demo data's models and
// sets are read once; each input binds to a clone of the set's model, and replaces the
// set's KF file.

#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiMemStream.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "tests/support/DemoDataCopy.h"
#include "tools/demodata/DemoData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kf_sequences_target {

namespace {

using fuzzing::Check;

struct KfSet {
    const char* m_pcKfm; // the set, as the game names it
    const char* m_pcKf;  // the KF file its sequences name, below the data root
    const char* m_pcNif; // its model, below the data root
    std::vector<std::uint8_t> m_kKfmBytes;
    NiAVObjectPtr m_spModel; // loaded once; every input binds to a clone
};

KfSet g_akKfSets[] = {
    {"ResMenu\\CharCreate\\class_stat\\class_stat.kfm",
     "ResMenu/CharCreate/class_stat/class_stat.kf",
     "ResMenu/CharCreate/class_stat/class_stat.nif",
     {},
     nullptr},
    {"ResChar\\Fighter-m\\Fighter-m.kfm",
     "ResChar/Fighter-m/Fighter-m.kf",
     "ResChar/Fighter-m/Fighter-m.nif",
     {},
     nullptr},
};

// The demo files of both sets (models and sets; the KF files are the inputs), and each
// set's model and KFM bytes.
void PrepareKfSets() {
    for (const DemoFile& file : DemoDataFiles()) {
        for (KfSet& set : g_akKfSets) {
            if (file.m_kPath == set.m_pcNif) {
                fuzzing::WriteFile(fuzzing::PrivateDataRoot() / file.m_kPath, file.m_kBytes.data(),
                                   file.m_kBytes.size());
            }
            const std::string kfm(set.m_pcKf);
            if (file.m_kPath == kfm.substr(0, kfm.size() - 2) + "kfm") {
                set.m_kKfmBytes = file.m_kBytes;
            }
        }
    }
    for (KfSet& set : g_akKfSets) {
        NiStream stream;
        Check(stream.Load((fuzzing::PrivateDataRoot() / set.m_pcNif).string().c_str()));
        set.m_spModel = NiDynamicCast<NiAVObject>(stream.GetObjectAt(0));
        Check(set.m_spModel && !set.m_kKfmBytes.empty());
    }
}

void PlayEverySequence(NiActorManager& manager) {
    const std::vector<std::uint32_t> ids = manager.GetKFMTool()->GetSequenceIds();
    float time = 0.0f;
    for (const std::uint32_t id : ids) {
        if (!manager.GetSequence(id)) {
            continue;
        }
        manager.SetTargetSequence(id);
        for (int step = 0; step < 3; ++step) {
            manager.Update(time += 0.4f);
        }
    }
    if (ids.size() >= 2 && manager.GetSequence(ids.back())) {
        manager.ActivateLayeredSequence(ids.back(), 2, true, 0.5f, 0.1f,
                                        NiActorManager::SEQUENCE_NONE);
        manager.Update(time += 0.3f);
        manager.DeactivateLayeredSequence(ids.back(), 0.1f);
        manager.Update(time += 0.3f);
    }
}

// The libraries and the KF sets, made once.
void StartKfSets() {
    static const bool started = [] {
        NiRegisterMainLibrary();
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        PrepareKfSets();
        return true;
    }();
    (void)started;
}

} // namespace

// Longest input: a KF file of a few dozen animated objects.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, 65536, [] { StartKfSets(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartKfSets();
    if (size == 0) {
        return 0;
    }
    const KfSet& set = g_akKfSets[data[0] & 1];
    const unsigned int index = (data[0] >> 1) & 7;
    const auto kf = fuzzing::PrivateDataRoot() / set.m_pcKf;
    fuzzing::WriteFile(kf, data + 1, size - 1);

    NiControllerSequencePtr single = NiControllerSequence::LoadFromFile(kf.string().c_str(), index);

    // The actor manager as NiActorManager::Create builds it from the set, over a clone of
    // the set's model rather than a model read again from its file.
    NiKFMToolPtr tool = new NiKFMTool;
    NiMemStream kfm(set.m_kKfmBytes.data(), static_cast<unsigned int>(set.m_kKfmBytes.size()));
    Check(tool->LoadFromStream(kfm, set.m_pcKfm) == NiKFMTool::RESULT_OK);
    NiPointer<NiActorManager> manager =
        NiActorManager::CreateFromTool(tool, set.m_pcKfm, false, false);
    Check(manager != nullptr);
    NiCloneContext context;
    context.m_eCopyType = COPY_EXACT; // the sequences bind by name
    NiObjectPtr model = set.m_spModel->CloneInContext(context);
    Check(manager->ReplaceModelRoot(NiDynamicCast<NiAVObject>(model.Get())));
    NiStream stream;
    manager->LoadSequences(stream);
    for (unsigned int i = 0; i <= stream.GetObjectCount(); ++i) {
        NiControllerSequencePtr sequence = NiControllerSequence::LoadFromStream(stream, i);
        Check(!sequence || i < stream.GetObjectCount());
    }
    PlayEverySequence(*manager);
    return 0;
}

} // namespace kf_sequences_target
