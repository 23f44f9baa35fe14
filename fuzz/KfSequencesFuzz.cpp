// KF files (animation sequences) come from the data folder: whatever a KF file holds,
// reading a sequence from it by index gives a controller sequence or nothing, and the
// actor manager that an animation set (KFM) builds over it loads its model, binds what it
// can of the file's sequences to the model, and plays every bound sequence, chained by
// the set's transitions and with a layered one on top, without touching anything outside
// what it loaded.
//
// Input: one byte choosing the animation set (its low bit: the class-stat board of the
// character creation screen or a character; the next bits: the sequence index read on
// its own), then the KF file every sequence of the set names. The demo data's models and
// sets are written once; the input replaces the set's KF file.

#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "tools/demodata/DemoData.h"

#include <cstdint>
#include <string>

namespace {

using fuzzing::Check;

struct KfSet {
    const char* m_pcKfm;  // the set, as the game names it
    const char* m_pcKf;   // the KF file its sequences name, below the data root
};

const KfSet kKfSets[] = {
    {"ResMenu\\CharCreate\\class_stat\\class_stat.kfm", "ResMenu/CharCreate/class_stat/class_stat.kf"},
    {"ResChar\\Fighter-m\\Fighter-m.kfm", "ResChar/Fighter-m/Fighter-m.kf"},
};

// The demo files of both sets (models and sets; the KF files are the inputs).
void WriteKfSets() {
    for (const DemoFile& file : BuildDemoData()) {
        const bool wanted = file.m_kPath.starts_with("ResMenu/CharCreate/class_stat/") ||
                            file.m_kPath.starts_with("ResChar/Fighter-m/Fighter-m.");
        if (wanted) {
            fuzzing::WriteFile(fuzzing::PrivateDataRoot() / file.m_kPath, file.m_kBytes.data(),
                               file.m_kBytes.size());
        }
    }
}

void PlayEverySequence(NiActorManager& manager) {
    const std::vector<std::uint32_t> ids = manager.GetKFMTool()->GetSequenceIds();
    float time = 0.0f;
    for (const std::uint32_t id : ids) {
        NiControllerSequence* sequence = manager.GetSequence(id);
        if (!sequence) {
            continue;
        }
        manager.SetTargetSequence(id);
        for (int step = 0; step < 4; ++step) {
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
    if (NiAVObject* root = manager.GetNIFRoot()) {
        root->Update(time);
    }
}

} // namespace

// Longest input: a KF file of a few dozen animated objects.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        NiRegisterMainLibrary();
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        WriteKfSets();
        return true;
    }();
    (void)started;
    if (size == 0) {
        return 0;
    }
    const KfSet& set = kKfSets[data[0] & 1];
    const unsigned int index = (data[0] >> 1) & 7;
    fuzzing::WriteFile(fuzzing::PrivateDataRoot() / set.m_pcKf, data + 1, size - 1);

    const std::string kf = (fuzzing::PrivateDataRoot() / set.m_pcKf).string();
    {
        NiStream stream;
        if (stream.Load(kf.c_str())) {
            for (unsigned int i = 0; i <= stream.GetObjectCount(); ++i) {
                NiControllerSequencePtr sequence = NiControllerSequence::LoadFromStream(stream, i);
                Check(!sequence || i < stream.GetObjectCount());
            }
        }
        NiControllerSequencePtr single = NiControllerSequence::LoadFromFile(kf.c_str(), index);
        (void)single;
    }

    NiPointer<NiActorManager> manager = NiActorManager::Create(set.m_pcKfm);
    if (!manager) {
        return 0;
    }
    Check(manager->GetNIFRoot() != nullptr);
    PlayEverySequence(*manager);
    NiPointer<NiActorManager> clone = manager->Clone();
    if (clone) {
        PlayEverySequence(*clone);
    }
    return 0;
}
