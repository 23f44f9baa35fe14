// The start-up list.

#include "client/StaticObjects.h"

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/DataFileCheckList.h"
#include "data/ItemAuthority.h"
#include "data/ItemContainer.h"
#include "data/ItemMixDataTab.h"
#include "data/ItemPageRecordList.h"
#include "data/ItemStorage.h"
#include "data/WeaponTitleTable.h"
#include "effects/EffectMgr.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiInit.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiPortalLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "game/ITask.h"
#include "game/Party.h"
#include "login/LoginInfo.h"
#include "ui/RkWinMgr.h"
#include "windows/character/ShortCutMgr.h"
#include "windows/social/RaidInfo.h"
#include "windows/social/ScreenBoardManager.h"
#include "world/DropItemManager.h"
#include "world/FieldScene.h"

#include <array>

namespace {

using Kind = StaticObjects::Kind;

constexpr std::array<StaticObjects::Entry, 25> kEntries = {{
    {"ItemMixDataTab", Kind::Module},
    {"ItemStorage", Kind::Module},
    {"ShortCutMgr", Kind::Owned},
    {"ScreenBoardManager", Kind::Owned},
    {"CharacterManager", Kind::Owned},
    {"ActorModelCache", Kind::Owned},
    {"AccountCharData", Kind::Module},
    {"ItemAuthority", Kind::Module},
    {"DropItemManager", Kind::Owned},
    {"ItemContainer", Kind::Module},
    {"ItemPageRecordList", Kind::Module},
    {"FieldScene", Kind::Module},
    {"LoginInfo", Kind::Module},
    {"EffectMgr", Kind::Owned},
    {"TextEffMgr", Kind::Owned},
    {"SoundMgr", Kind::Owned},
    {"option records", Kind::Module},
    {"Party", Kind::Owned},
    {"root task", Kind::Owned},
    {"WeaponTitleTable", Kind::Module},
    {"NetMgr", Kind::Module},
    {"RaidInfo", Kind::Owned},
    {"DataFileCheckList", Kind::Module},
    {"RkWinMgr", Kind::Owned},
    {"RkFrameMgr", Kind::Module},
}};

template <class T> std::function<void()> Owning(T* object) {
    return [object] { delete object; };
}

} // namespace

StaticObjects::~StaticObjects() {
    Destroy();
}

std::span<const StaticObjects::Entry> StaticObjects::GetEntries() {
    return kEntries;
}

void StaticObjects::Construct() {
    if (IsConstructed()) {
        return;
    }
    // One routine per entry, in the order of kEntries; each returns what undoes it.
    const std::function<std::function<void()>()> makers[] = {
        [] {
            ItemMixDataTab::Instance();
            return std::function<void()>();
        },
        [] {
            ItemStorage::Instance();
            return std::function<void()>();
        },
        [] { return Owning(new ShortCutMgr); },
        [] { return Owning(new ScreenBoardManager); },
        [] { return Owning(new CharacterManager); },
        [] { return Owning(new ActorModelCache); },
        [] {
            AccountCharData::Instance();
            return std::function<void()>();
        },
        [] {
            ItemAuthority::Instance();
            return std::function<void()>();
        },
        [] { return Owning(new DropItemManager); },
        [] {
            ItemContainer::Instance();
            return std::function<void()>();
        },
        [] {
            ItemPageRecordList::Instance();
            return std::function<void()>();
        },
        [] {
            FieldScene::Instance();
            return std::function<void()>();
        },
        [] {
            LoginInfo::Instance();
            return std::function<void()>();
        },
        [] { return Owning(new EffectMgr); },
        [] { return Owning(new TextEffMgr); },
        [] { return Owning(new SoundMgr); },
        [] {
            InitOptionRecords();
            return std::function<void()>();
        },
        [] { return Owning(new Party); },
        [] {
            ITask* root = new ITask;
            root->IncRefCount();
            ITask::SetRootTask(root);
            return std::function<void()>([root] {
                ITask::SetRootTask(nullptr);
                root->DecRefCount();
            });
        },
        [] {
            WeaponTitleTable::Instance();
            return std::function<void()>();
        },
        [] {
            NetMgr::Instance();
            return std::function<void()>();
        },
        [] { return Owning(new RaidInfo); },
        [] {
            DataFileCheckList::Instance();
            return std::function<void()>();
        },
        [] { return Owning(new RkWinMgr); },
        [] {
            RkFrameMgr::Instance();
            return std::function<void()>();
        },
    };
    static_assert(std::size(makers) == kEntries.size());
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        std::function<void()> undo = makers[i]();
        m_kLog.emplace_back(kEntries[i].m_pcName);
        m_kExitRoutines.push_back({kEntries[i].m_pcName, std::move(undo)});
    }
}

void StaticObjects::Destroy() {
    while (!m_kExitRoutines.empty()) {
        ExitRoutine routine = std::move(m_kExitRoutines.back());
        m_kExitRoutines.pop_back();
        if (routine.m_kRun) {
            routine.m_kRun();
            m_kLog.push_back(std::string("~") + routine.m_pcName);
        }
    }
}

void RegisterEngineLibraries() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    NiRegisterGeometryLibrary();
    NiRegisterPortalLibrary();
    NiRegisterMainLibrary();
    NiStaticDataRegistry::AddLibrary(&NiDX9Renderer::StartupLibrary,
                                     &NiDX9Renderer::ShutdownLibrary);
}
