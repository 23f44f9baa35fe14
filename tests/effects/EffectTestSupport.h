#pragma once
// Fixtures of the effect tests: a private data root holding effect scenes written by our
// effect-scene writer and the cue tables (ActionEffectInfo rows by id with their sound
// names, shake rows by id), the field scene's node tree for effects to hang in, an effect
// manager and an application clock the test sets.

#include "data/DataServices.h"
#include "data/WorldTables.h"
#include "effects/EffectMgr.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/particles/NiParticleLibrary.h"
#include "tests/support/TestDataRoot.h"
#include "tools/effectscene/EffectSceneWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class EffectTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        NiMainInit();
        NiAnimationInit();
        NiCollisionInit();
        NiGeometryInit();
        NiParticleInit();
        // As a fresh program: clones carry no names until something asks for them.
        NiCloneContext::SetDefaultCopyType(COPY_NONE);
        GetDataServices().m_kApplicationTime = [this] { return m_fNow; };
        ASSERT_TRUE(FieldScene::Instance().BuildSceneGraph());
        m_pkManager = std::make_unique<EffectMgr>();
        m_pkManager->Initialize();
    }
    void TearDown() override {
        m_pkManager.reset();
        FieldScene::Instance().Release();
        GetDataServices().m_kApplicationTime = nullptr;
        ActionEffectInfoTab::ReleaseInstance();
        ShakeEffectViewInfoTab::ReleaseInstance();
        NiParticleShutdown();
        NiGeometryShutdown();
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiMainShutdown();
    }

public:
    // A scene whose particle controllers run `length` seconds (none for 0).
    static EffectSceneDesc Scene(float length) {
        EffectSceneDesc desc;
        desc.m_bParticles = length > 0.0f;
        desc.m_kParticles.m_fEndKeyTime = length;
        return desc;
    }

protected:
    void WriteScene(const std::string& name, const EffectSceneDesc& desc) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(WriteEffectSceneNif(desc, bytes, error)) << error;
        m_kRoot.WriteBytes("ResEffect/" + name + ".nif", bytes);
    }
    // ActionEffectInfo rows (id, sound name at 56) and shake rows (id, amplitude 4).
    void WriteCueTables(const std::vector<std::pair<std::uint16_t, std::string>>& sounds,
                        const std::vector<std::uint16_t>& shakes) {
        ZrnWriter actions(ActionEffectInfoTab::kTableId);
        actions.SetRowSize(120);
        for (const auto& [id, sound] : sounds) {
            actions.AddRow(ZrnRowBuilder(120).U16(0, id).Text(2, 32, "Cue").Text(56, 32, sound));
        }
        m_kRoot.WriteBytes("ResSystem/ActionEffectInfo.zrn", actions.Build());
        ASSERT_TRUE(ActionEffectInfoTab::Load("ResSystem\\ActionEffectInfo.zrn"));
        ZrnWriter views(ShakeEffectViewInfoTab::kTableId);
        views.SetRowSize(18);
        for (const std::uint16_t id : shakes) {
            views.AddRow(
                ZrnRowBuilder(18).U16(0, id).U32(2, 400).U32(6, 20).U32(10, 150).U32(14, 1));
        }
        m_kRoot.WriteBytes("ResSystem/EffectViewInfo.zrn", views.Build());
        ASSERT_TRUE(ShakeEffectViewInfoTab::Load("ResSystem\\EffectViewInfo.zrn"));
    }
    // A live effect of a clone of the named scene, as the manager makes it.
    Effect* Create(const char* name) {
        return m_pkManager->CreateEffectByName(name, NiPoint3(0, 0, 0), NiMatrix3::IDENTITY);
    }

    TestDataRoot m_kRoot{"effects"};
    float m_fNow = 0.0f;
    std::unique_ptr<EffectMgr> m_pkManager;
};
