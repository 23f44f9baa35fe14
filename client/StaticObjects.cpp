// The start-up list.

#include "client/StaticObjects.h"

#include "actors/ActionInfoSet.h"
#include "actors/ActionMgr.h"
#include "actors/ActorModelCache.h"
#include "actors/ICharDeadEvent.h"
#include "actors/CharacterManager.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/CharacterTitleTable.h"
#include "data/DataFileCheckList.h"
#include "data/ItemAuthority.h"
#include "data/ItemContainer.h"
#include "data/ItemMixDataTab.h"
#include "data/ItemPageRecordList.h"
#include "data/ItemStorage.h"
#include "data/WeaponTitleTable.h"
#include "effects/EffectMgr.h"
#include "effects/ScreenEffectMgr.h"
#include "effects/TextEffMgr.h"
#include "effects/SoundMgr.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiInit.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiPortalLibrary.h"
#include "engine/devices/NiAudioLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/shaders/NiD3DXEffectShaderLibrary.h"
#include "game/ITask.h"
#include "game/Party.h"
#include "login/LoginInfo.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinMgr.h"
#include "windows/character/ShortCutMgr.h"
#include "game/RaidInfo.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "world/CWorldConfig.h"
#include "world/DropItemManager.h"
#include "world/FieldScene.h"

namespace {

using Kind = StaticObjects::Kind;
using Undo = StaticObjects::Undo;

template <class T> Undo Owning() {
    T* object = new T;
    return [object] { delete object; };
}

template <class T> Undo Touching() {
    T::Instance();
    return {};
}

Undo RootTask() {
    ITask* root = new ITask;
    root->IncRefCount();
    ITask::SetRootTask(root);
    return [root] {
        ITask::SetRootTask(nullptr);
        root->DecRefCount();
    };
}

Undo OptionRecords() {
    InitOptionRecords();
    return {};
}

// The twelve slot records and their font references live in the font slots' state.
Undo FontSlots() {
    static_cast<void>(GetGameFace());
    return {};
}

// The five caches of action sets (class, mob, ride, mover, pet), empty.
Undo ActionSetMaps() {
    for (int kind = 0; kind < ActionInfoSets::CACHE_COUNT; ++kind) {
        static_cast<void>(
            ActionInfoSets::GetCachedCount(static_cast<ActionInfoSets::CacheKind>(kind)));
    }
    return {};
}

// The process-wide text-key matcher of the key "AE", held by its module.
Undo TextKeyMatcher() {
    static_cast<void>(ActorTextKeyMatch::GetInstance());
    return {};
}

// The interface texture table's slots, empty until a texture is first asked for.
Undo InterfaceTextureSlots() {
    TouchInterfaceTextureTables();
    return {};
}

// The emblem atlases and icon scenes' texturing, cached by name, empty until first used;
// the window framework's shut-down empties them with the other interface textures.
Undo EmblemIconCaches() {
    TouchInterfaceTextureTables();
    return {};
}

// The collision library's shared sphere, around the zero point until first used.
Undo EngineSphere() {
    static_cast<void>(MakeStaticSphereFromBound(NiBound()));
    return {};
}

// The class descriptors of the reflected configuration objects, base before derived;
// they live until the program ends.
Undo ReflectedClassDescs() {
    CBaseObject::RegisterClassDesc();
    CWorldConfig::RegisterClassDesc();
    ScreenEffectMgr::RegisterClassDescs();
    return {};
}

// The queue of death events that wait for their character's death to play out: empty
// until the first death message.
Undo DeathEventQueue() {
    static_cast<void>(ICharDeadEvent::GetQueuedCount());
    return {};
}

// The order in which the game's process-wide objects come to life.
constexpr StaticObjects::Entry kEntries[] = {
    {"font slot records", Kind::Module, &FontSlots},
    // The slots' fonts are held beside their records (made on first use).
    {"font references", Kind::Module, &FontSlots},
    {"guild emblem icon caches", Kind::Module, &EmblemIconCaches},
    {"ItemMixDataTab", Kind::Module, &Touching<ItemMixDataTab>},
    // The 31 slots of the interface texture table.
    {"Lua script references", Kind::Module, &InterfaceTextureSlots},
    {"reflected-class descriptors", Kind::Module, &ReflectedClassDescs},
    {"ItemStorage", Kind::Module, &Touching<ItemStorage>},
    {"character death-event references", Kind::Module, &DeathEventQueue},
    {"ShortCutMgr", Kind::Owned, &Owning<ShortCutMgr>},
    {"shortcut icon arrays", Kind::Pending, nullptr, "ShortCutWin"},
    {"ScreenBoardManager", Kind::Owned, &Owning<ScreenBoardManager>},
    {"action-set maps", Kind::Module, &ActionSetMaps},
    {"text-key matcher \"AE\"", Kind::Module, &TextKeyMatcher},
    // The bare reader of the character titles.
    {"global table reader", Kind::Module, &Touching<CharacterTitleTable>},
    {"CharacterManager", Kind::Owned, &Owning<CharacterManager>},
    {"ActorModelCache", Kind::Owned, &Owning<ActorModelCache>},
    {"AccountCharData", Kind::Module, &Touching<AccountCharData>},
    {"ItemAuthority", Kind::Module, &Touching<ItemAuthority>},
    {"DropItemManager", Kind::Owned, &Owning<DropItemManager>},
    {"ItemContainer", Kind::Module, &Touching<ItemContainer>},
    {"ItemPageRecordList", Kind::Module, &Touching<ItemPageRecordList>},
    {"scene node cache", Kind::Pending, nullptr, "the field scene's NIF node cache"},
    {"FieldScene", Kind::Module, &Touching<FieldScene>},
    {"LoginInfo", Kind::Module, &Touching<LoginInfo>},
    {"EffectMgr", Kind::Owned, &Owning<EffectMgr>},
    {"TextEffMgr", Kind::Owned, &Owning<TextEffMgr>},
    {"SoundMgr", Kind::Owned, &Owning<SoundMgr>},
    {"option records", Kind::Module, &OptionRecords},
    {"Party", Kind::Owned, &Owning<Party>},
    {"root task", Kind::Owned, &RootTask},
    {"WeaponTitleTable", Kind::Module, &Touching<WeaponTitleTable>},
    {"NetMgr", Kind::Module, &Touching<NetMgr>},
    {"expedition member references", Kind::Pending, nullptr, "ExpeditionWin"},
    {"RaidInfo", Kind::Owned, &Owning<RaidInfo>},
    {"DataFileCheckList", Kind::Module, &Touching<DataFileCheckList>},
    {"engine bounding sphere", Kind::Module, &EngineSphere},
    {"engine-extension caches", Kind::Pending, nullptr, "JqSIF_Tool"},
    {"RkWinMgr", Kind::Owned, &Owning<RkWinMgr>},
    {"window references", Kind::Pending, nullptr, "the windows they hold"},
    {"RkFrameMgr", Kind::Module, &Touching<RkFrameMgr>},
    {"more window references", Kind::Pending, nullptr, "the windows they hold"},
    {"window tree root", Kind::Pending, nullptr, "the window tree"},
    {"edit-window map", Kind::Pending, nullptr, "RkEditWin's system edit windows"},
};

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
    for (const Entry& entry : kEntries) {
        if (entry.m_eKind == Kind::Pending || !entry.m_pfnMake) {
            continue;
        }
        Undo undo = entry.m_pfnMake();
        m_kLog.emplace_back(entry.m_pcName);
        m_kExitRoutines.push_back({entry.m_pcName, std::move(undo)});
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
    NiRegisterCollisionLibrary();
    NiRegisterPortalLibrary();
    NiRegisterAnimationLibrary();
    NiRegisterParticleLibrary();
    NiRegisterMainLibrary();
    NiStaticDataRegistry::AddLibrary(&NiDX9Renderer::StartupLibrary,
                                     &NiDX9Renderer::ShutdownLibrary);
    NiD3DXEffectShaderLibrary::RegisterStatics();
    NiRegisterAudioLibrary();
}
