// The start-up list: every object in its place of the order, the owned ones destroyed in
// reverse, each published by its class while it lives.

#include "client/StaticObjects.h"
#include "actors/ActionMgr.h"
#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "effects/EffectMgr.h"
#include "effects/TextEffMgr.h"
#include "effects/SoundMgr.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/NiInit.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiStream.h"
#include "game/ITask.h"
#include "ui/RkWinMgr.h"
#include "windows/character/ShortCutMgr.h"
#include "game/RaidInfo.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "world/CWorldConfig.h"
#include "world/DropItemManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// The entries whose module is not built yet, each with the class it waits for. The list
// can only shrink: an entry whose module arrives becomes real and leaves it.
TEST(StaticObjectsTest, PendingEntriesNameTheClassTheyWaitFor) {
    std::map<std::string, std::string> pending;
    for (const StaticObjects::Entry& entry : StaticObjects::GetEntries()) {
        if (entry.m_eKind != StaticObjects::Kind::Pending) {
            EXPECT_NE(entry.m_pfnMake, nullptr) << entry.m_pcName;
            EXPECT_EQ(entry.m_pcWaitsFor, nullptr) << entry.m_pcName;
            continue;
        }
        EXPECT_EQ(entry.m_pfnMake, nullptr) << entry.m_pcName;
        ASSERT_NE(entry.m_pcWaitsFor, nullptr) << entry.m_pcName;
        pending.emplace(entry.m_pcName, entry.m_pcWaitsFor);
    }
    const std::map<std::string, std::string> expected = {
        {"shortcut icon arrays", "ShortCutWin"},
        {"scene node cache", "the field scene's NIF node cache"},
        {"expedition member references", "ExpeditionWin"},
        {"engine-extension caches", "JqSIF_Tool"},
        {"window references", "the windows they hold"},
        {"more window references", "the windows they hold"},
        {"window tree root", "the window tree"},
        {"edit-window map", "RkEditWin's system edit windows"},
    };
    EXPECT_EQ(pending, expected);
    EXPECT_EQ(StaticObjects::GetEntries().size(), 43u);
}

TEST(StaticObjectsTest, ConstructsInOrderAndDestroysInReverse) {
    // The text-key matcher is made once for the process, by the list or before it.
    ActorTextKeyMatch::GetInstance();
    const std::uint32_t before = NiRefObject::GetLiveObjectCount();
    StaticObjects statics;
    statics.Construct();
    ASSERT_TRUE(statics.IsConstructed());

    std::vector<std::string> names;
    std::vector<std::string> owned;
    for (const StaticObjects::Entry& entry : StaticObjects::GetEntries()) {
        if (entry.m_eKind == StaticObjects::Kind::Pending) {
            EXPECT_EQ(entry.m_pfnMake, nullptr);
            continue;
        }
        names.emplace_back(entry.m_pcName);
        if (entry.m_eKind == StaticObjects::Kind::Owned) {
            owned.emplace_back(entry.m_pcName);
        }
    }
    EXPECT_EQ(statics.GetLog(), names);
    // The order of the singletons that depend on each other: the managers of the window
    // system and the frameworks come last, the sound manager after the effects.
    auto at = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(at("ShortCutMgr"), at("CharacterManager"));
    EXPECT_LT(at("CharacterManager"), at("FieldScene"));
    EXPECT_LT(at("EffectMgr"), at("SoundMgr"));
    EXPECT_LT(at("Party"), at("NetMgr"));
    EXPECT_LT(at("RkWinMgr"), at("RkFrameMgr"));
    EXPECT_EQ(names.back(), "RkFrameMgr");
    // The engine's objects the game's singletons use come before them.
    EXPECT_LT(at("text-key matcher \"AE\""), at("CharacterManager"));
    EXPECT_LT(at("action-set maps"), at("CharacterManager"));
    EXPECT_STREQ(ActorTextKeyMatch::GetInstance()->GetMatchText(), "AE");

    EXPECT_NE(ShortCutMgr::GetInstance(), nullptr);
    EXPECT_NE(ScreenBoardManager::GetInstance(), nullptr);
    EXPECT_NE(CharacterManager::GetInstance(), nullptr);
    EXPECT_NE(ActorModelCache::GetInstance(), nullptr);
    EXPECT_NE(DropItemManager::GetInstance(), nullptr);
    EXPECT_NE(EffectMgr::GetInstance(), nullptr);
    EXPECT_NE(TextEffMgr::GetInstance(), nullptr);
    EXPECT_NE(SoundMgr::GetInstance(), nullptr);
    EXPECT_NE(RaidInfo::GetInstance(), nullptr);
    EXPECT_NE(RkWinMgr::GetInstance(), nullptr);
    // The reflected classes' descriptors, base first: the world settings inherit from it.
    ASSERT_NE(CBaseObject::ms_pkClassDesc, nullptr);
    ASSERT_NE(CWorldConfig::ms_pkClassDesc, nullptr);
    EXPECT_EQ(CWorldConfig::ms_pkClassDesc->GetBaseDesc(), CBaseObject::ms_pkClassDesc);
    EXPECT_NE(CWorldConfig::ms_pkClassDesc->FindProperty("Ground_DL_Enable"), nullptr);
    ASSERT_NE(ITask::GetRootTask(), nullptr);
    EXPECT_EQ(ITask::GetRootTask()->GetParent(), nullptr);
    EXPECT_EQ(ITask::GetRootTask()->GetChildCount(), 0u);
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), before + 1) << "the root task is live";

    statics.Construct(); // a second call makes nothing new
    EXPECT_EQ(statics.GetLog().size(), names.size());

    statics.Destroy();
    EXPECT_FALSE(statics.IsConstructed());
    std::vector<std::string> destroyed(statics.GetLog().begin() + static_cast<long>(names.size()),
                                       statics.GetLog().end());
    std::vector<std::string> expected;
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        expected.push_back("~" + *it);
    }
    EXPECT_EQ(destroyed, expected);
    EXPECT_EQ(SoundMgr::GetInstance(), nullptr);
    EXPECT_EQ(RkWinMgr::GetInstance(), nullptr);
    EXPECT_EQ(ITask::GetRootTask(), nullptr);
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), before);
}

TEST(StaticObjectsTest, PublishedInstanceIsTheFirstOne) {
    SoundMgr first;
    {
        SoundMgr second;
        EXPECT_EQ(SoundMgr::GetInstance(), &first);
    }
    EXPECT_EQ(SoundMgr::GetInstance(), &first);
}

TEST(StaticObjectsTest, LibrariesAreEnteredOnce) {
    RegisterEngineLibraries();
    const unsigned int count = NiStaticDataRegistry::GetLibraryCount();
    RegisterEngineLibraries();
    EXPECT_EQ(NiStaticDataRegistry::GetLibraryCount(), count);
    EXPECT_GE(count, 3u);
}

TEST(StaticObjectsTest, EngineStartUpMakesTheAnimationClassesLoadable) {
    RegisterEngineLibraries();
    NiInit();
    NiObjectPtr keyframes = NiStream::CreateObjectByName("NiKeyframeController");
    EXPECT_TRUE(NiDynamicCast<NiTransformController>(keyframes.Get()));
    NiObjectPtr visibility = NiStream::CreateObjectByName("NiVisData");
    EXPECT_TRUE(NiDynamicCast<NiBoolData>(visibility.Get()));
    keyframes = nullptr;
    visibility = nullptr;
    NiShutdown();
    EXPECT_EQ(NiStream::CreateObjectByName("NiControllerSequence"), nullptr);
}

} // namespace
