#pragma once
// Models of the riding tests: "ResChar/<folder>/<folder>.kfm" over a model whose root holds
// the animated "Bip01" and the named nodes (each at its height, side by side), with
// one-second clips of the given codes; a clip marked to play once is clamped at its end.
// With `transitions` every clip may follow every other.

#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMTool.h"
#include "tests/actors/CharTestSupport.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct RideTestClip {
    std::uint32_t m_uiCode;
    bool m_bOnce;
};

// The ride codes: idle, walk, run and a jump that plays once.
inline std::vector<RideTestClip> RideTestClips(std::uint32_t jumpCode) {
    return {{101000, false}, {201000, false}, {202000, false}, {jumpCode, true}};
}

inline void WriteRideTestModel(const TestDataRoot& root, const std::string& folder,
                               const std::vector<std::pair<const char*, float>>& nodes,
                               const std::vector<RideTestClip>& codes, bool transitions = false) {
    const std::string base = "ResChar/" + folder + "/";
    std::filesystem::create_directories(root.Root() / base);
    platform::PathResolver::Instance().ForgetListings();
    {
        NiNodePtr model = MakeCharTestBoneModel();
        float x = 0.0f;
        for (const auto& [name, height] : nodes) {
            NiNode* node = new NiNode;
            node->SetName(name);
            node->SetTranslate(NiPoint3(x, 4.0f, height));
            x += 10.0f;
            model->AttachChild(node);
        }
        NiStream stream;
        stream.InsertObject(model);
        ASSERT_TRUE(stream.Save((base + "model.nif").c_str()));
    }
    std::vector<KfWriter> clips;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        KfWriter clip("clip" + std::to_string(i));
        KfWriter::TransformChannel channel;
        channel.m_kObjectName = "Bip01";
        channel.m_kTranslations = {{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(0, 0, 1)}};
        clip.AddChannel(channel);
        clip.SetKeyRange(0.0f, 1.0f);
        if (codes[i].m_bOnce) {
            clip.SetCycleType(NiControllerSequence::CLAMP);
        }
        clips.push_back(std::move(clip));
    }
    std::vector<const KfWriter*> pointers;
    for (const KfWriter& clip : clips) {
        pointers.push_back(&clip);
    }
    ASSERT_TRUE(KfmWriter::WriteSequences(base + "all.kf", pointers));
    KfmWriter set;
    set.m_kModelPath = "model.nif";
    set.m_kModelRoot = "Scene Root";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        set.AddSequence(codes[i].m_uiCode, "all.kf", static_cast<int>(i));
    }
    if (transitions) {
        // Every clip may follow every other at once.
        set.AddTransitionsBetweenAll(NiKFMTool::TRANS_DEFAULT_NONSYNC, 0.0f);
    }
    ASSERT_TRUE(KfmWriter::WriteFile(base + folder + ".kfm", set.SaveBinary("2.0.0.0")));
}

// The MoverMain and MoverView rows of one mover named `name` (its model folder of that
// name, its seats in the slot-view group `group`) and the group's MoverSlotView rows
// {seat number, animated flag}: written and loaded.
inline void WriteRideTestMoverTables(const CharTestTables& tables, std::uint32_t moverId,
                                     const char* name, const char* group,
                                     const std::vector<std::pair<std::uint8_t, std::uint8_t>>& seats) {
    ZrnRowBuilder main(168);
    main.U32(0, moverId).Text(4, 32, name);
    tables.Write("MoverMain", MoverMainTab::kTableId, {main});
    ASSERT_TRUE(MoverMainTab::Load("ResSystem\\MoverMain.zrn"));
    ZrnRowBuilder view(260);
    view.Text(0, 32, name).Text(64, 32, name).Text(96, 32, "-").Text(224, 32, group);
    tables.Write("MoverView", MoverViewTab::kTableId, {view});
    ASSERT_TRUE(MoverViewTab::Load("ResSystem\\MoverView.zrn"));
    std::vector<ZrnRowBuilder> slots;
    for (const auto& [number, animated] : seats) {
        ZrnRowBuilder slot(64);
        slot.Text(0, 32, group).U8(32, number).U8(33, animated);
        slots.push_back(slot);
    }
    tables.Write("MoverSlotView", MoverSlotViewTab::kTableId, slots);
    ASSERT_TRUE(MoverSlotViewTab::Load("ResSystem\\MoverSlotView.zrn"));
}
