// Entering and leaving the game world: connections, key map, the map, the main character
// and the loading frames drawn on the way in.

#include "game/GameFrameWork.h"

#include "actors/ActorModelCache.h"
#include "actors/CarToonShader.h"
#include "actors/CharacterManager.h"
#include "actors/ICharDeadEvent.h"
#include "actors/MainChar.h"
#include "actors/PortraitCache.h"
#include "app/FriendPartyList.h"
#include "app/ITimer.h"
#include "app/MapLoadingPicture.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/OptionSettings.h"
#include "app/ResourcePaths.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/LearnedSkills.h"
#include "data/RowScanTables.h"
#include "data/ScenarioAreaTriggers.h"
#include "data/SkillCooldown.h"
#include "data/TextData.h"
#include "data/WorldTables.h"
#include "effects/SoundMgr.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiFile.h"
#include "engine/core/NiRenderer.h"
#include "game/GameMapEntry.h"
#include "game/GameServices.h"
#include "game/GatheringTask.h"
#include "game/GuildIdMap.h"
#include "game/ITask.h"
#include "game/GambleHouseMessages.h"
#include "game/MHDiceGameTask.h"
#include "game/MapNavigator.h"
#include "game/Party.h"
#include "game/ProductTask.h"
#include "game/QuestUiTriggers.h"
#include "game/StatPointReqTask.h"
#include "game/SystemWinViews.h"
#include "login/CharOptionStore.h"
#include "login/ZoneLoginNetFrameWork.h"
#include "platform/Log.h"
#include "script/LuaScriptMgr.h"
#include "script/Tutorial.h"
#include "ui/KeyMap.h"
#include "ui/MsgBox.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldLoadingPictures.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"
#include "world/WdSceneSearch.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kGameMapNameSize = 12;
// Half the box the main character is tested as when its model gives no collision volume:
// 44 wide, 30 deep and 80 high.
constexpr float kMainCharBoxHalfWidth = 22.0f;
constexpr float kMainCharBoxHalfDepth = 15.0f;
constexpr float kMainCharBoxHalfHeight = 40.0f;

// {action, DirectInput key, flag, modifier} of the default key map, in the order set.
struct GameKeyBinding {
    std::int32_t m_iAction;
    std::int32_t m_iKey;
    std::int32_t m_iFlag;
    std::uint32_t m_uiModifier;
};

void AddGameKeyRange(std::vector<GameKeyBinding>& bindings, std::int32_t firstAction,
                     std::int32_t lastAction, std::int32_t firstKey, std::int32_t flag,
                     std::uint32_t modifier) {
    for (std::int32_t action = firstAction; action <= lastAction; ++action) {
        bindings.push_back({action, firstKey + (action - firstAction), flag, modifier});
    }
}

std::vector<GameKeyBinding> GameDefaultKeyBindings() {
    std::vector<GameKeyBinding> bindings = {
        {11, 0x1C, 1, 0}, {238, 0x35, 1, 0}, {28, 0x01, 1, 0}};
    AddGameKeyRange(bindings, 29, 34, 0x3B, 1, 0);
    bindings.push_back({197, 0x43, 1, 0});
    bindings.push_back({43, 0x0F, 1, 0});
    AddGameKeyRange(bindings, 44, 55, 0x02, 1, 0);
    AddGameKeyRange(bindings, 56, 67, 0x02, 0, 0x40);
    AddGameKeyRange(bindings, 68, 79, 0x02, 0, 1);
    AddGameKeyRange(bindings, 80, 91, 0x02, 0, 4);
    const GameKeyBinding rest[] = {
        {102, 0x2C, 1, 0}, {103, 0x12, 1, 0}, {104, 0x10, 1, 0}, {105, 0x2E, 1, 0},
        {106, 0x17, 1, 0}, {107, 0x25, 1, 0}, {108, 0x2F, 1, 0}, {109, 0x21, 1, 0},
        {110, 0x32, 1, 0}, {156, 0x23, 1, 0}, {166, 0x30, 1, 0}, {167, 0x78, 1, 0},
        {16, 0x26, 1, 0},  {111, 0x19, 1, 0}, {20, 0x2D, 1, 0},  {186, 0x7D, 1, 0},
        // The guild tab on G, as the key binding table has it: Z is the walk/run switch's
        // (102), and one key firing both would open the guild tab with every switch.
        {239, 0x22, 1, 0}};
    bindings.insert(bindings.end(), std::begin(rest), std::end(rest));
    return bindings;
}

std::string_view GameLoginMapName() {
    const std::string_view name = AccountCharData::Instance().GetMapName();
    return name.substr(0, std::min(name.size(), kGameMapNameSize));
}

} // namespace

DataRow GameFrameWork::FindMapViewInfo(std::string_view mapName) {
    return MapLoadingPicture::FindMapViewRow(mapName);
}

std::string GameFrameWork::FindLoadingPicture(std::string_view mapName) {
    return FieldScene::FindLoadingPicturePath(mapName);
}

float GameFrameWork::LoadingBarWidth(int iPercent) {
    return FieldScene::LoadingStripWidth(iPercent);
}

void GameFrameWork::ShowLoadingProgress(int iPercent) {
    m_iLoadingPercent = iPercent;
    // The map being entered: the scene takes its name when the map loads.
    FieldScene::Instance().DrawLoadingProgress(iPercent, GameLoginMapName());
}

bool GameFrameWork::AttachConnections() {
    NetMgr& manager = NetMgr::Instance();
    if (m_spZoneNet != manager.GetZone()) {
        m_spZoneNet = manager.GetZone();
    }
    if (m_spWorldNet != manager.GetWorld()) {
        m_spWorldNet = manager.GetWorld();
    }
    if (!m_spZoneNet || !m_spWorldNet) {
        return false;
    }
    m_spZoneNet->SetSendEnabled(true);
    return true;
}

void GameFrameWork::ReleaseConnections() {
    if (m_spZoneNet) {
        m_spZoneNet->Disconnect();
        m_spZoneNet = nullptr;
    }
    if (!m_bLeaving) {
        if (m_spWorldNet) {
            m_spWorldNet->Disconnect();
        }
        m_spWorldNet = nullptr;
    }
}

bool GameFrameWork::ApplyDefaultKeyMap() {
    if (!m_spKeyMap) {
        m_spKeyMap = new KeyMap;
        m_spKeyMap->SetOwner(this);
    }
    for (const GameKeyBinding& binding : GameDefaultKeyBindings()) {
        m_spKeyMap->SetKey(binding.m_iAction, binding.m_iKey, binding.m_iFlag,
                           binding.m_uiModifier, 0);
    }
    return true;
}

void GameFrameWork::ReleaseKeyMap() {
    m_spKeyMap = nullptr;
}

KeyMap* GameFrameWork::GetKeyMap() const {
    return m_spKeyMap;
}

void GameFrameWork::ApplySystemOptions(const std::uint8_t* pucBlock) {
    if (!pucBlock) {
        return;
    }
    SystemOptionRecord& options = GetSystemOptions();
    std::uint8_t bytes[SystemOptionRecord::kSize];
    std::memcpy(bytes, pucBlock, sizeof(bytes));
    options.FromBytes(bytes);
    SetScreenGamma(options.m_fGamma);
    SetToonOutlineEnabled(options.m_ucToonOutline != 0);
    FieldScene::Instance().SetViewDistanceScale(options.m_fGroundViewFactor);
    // The other view distances, the camera factor and the shadow mode are read from the
    // live record by the actors.
}

bool GameFrameWork::LoadMap() {
    const std::string_view map = GameLoginMapName();
    const GameMapEntry entry = EnterGameMap(map, false);
    EnterMapSounds(map);
    // Another map needs its MapViewInfo row.
    return entry.m_bSameMap || entry.m_bHasView;
}

void GameFrameWork::EnterMapSounds(std::string_view map) {
    // Every sound stops, the map's ambience areas are built, then its music starts.
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->LoadMapAmbience(map);
    }
    FieldScene::Instance().PlayMapMusic();
}

bool GameFrameWork::CreateCollisionGroup() {
    delete m_pkCollisionGroup;
    m_pkCollisionGroup = new NiCollisionGroup;
    if (g_pkMainChar) {
        InstallMainCharCollision(g_pkMainChar->GetCameraNode());
    }
    // The world's side: the collision copies of the map's objects.
    if (NiNode* world = FieldScene::Instance().GetCollisionRoot()) {
        m_pkCollisionGroup->AddCollidee(world, false, -1, 1);
    }
    return true;
}

void GameFrameWork::InstallMainCharCollision(NiAVObject* pkNode) {
    if (!pkNode || !m_pkCollisionGroup) {
        return;
    }
    // The group's one collider is the character's collision node: a node of a model loaded
    // since (the character placed again on a second entry) replaces the old one, which
    // went with its model.
    std::vector<NiAVObject*> stale;
    for (unsigned int i = 0; i < m_pkCollisionGroup->GetColliderCount(); ++i) {
        const NiCollisionGroup::Record& collider = m_pkCollisionGroup->GetCollider(i);
        if (collider.m_pkGroupObject == pkNode) {
            return;
        }
        stale.push_back(collider.m_pkObject);
    }
    for (NiAVObject* collider : stale) {
        m_pkCollisionGroup->RemoveCollider(collider);
    }
    auto* data = dynamic_cast<NiCollisionData*>(pkNode->GetCollisionObject());
    if (!data) {
        // A model whose collision node brings no volume of its own is tested as a box
        // around a standing character, its feet at the node.
        data = new NiCollisionData(pkNode);
        data->SetCollisionMode(NiCollisionData::USE_ABV);
        data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
        data->SetLocalBoundingVolume(std::make_unique<NiBoxBV>(
            NiPoint3(0.0f, 0.0f, kMainCharBoxHalfHeight), NiPoint3(1.0f, 0.0f, 0.0f),
            NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f),
            NiPoint3(kMainCharBoxHalfWidth, kMainCharBoxHalfDepth, kMainCharBoxHalfHeight)));
        data->UpdateWorldData();
    }
    m_kPickResult.Clear();
    data->SetCollideCallback(&MainCharCollisionCallback);
    data->SetCollideCallbackData(&m_kPickResult);
    m_pkCollisionGroup->AddCollider(pkNode, false, -1, 1);
}

void GameFrameWork::TestMainCharCollisions(float fDeltaTime) {
    m_kPickResult.Clear();
    if (m_pkCollisionGroup) {
        m_pkCollisionGroup->FindCollisions(fDeltaTime);
    }
}

bool GameFrameWork::PlaceMainChar() {
    // The character as the zone server's stat block describes it, its model loaded.
    const CharStatBlock& stats = AccountCharData::Instance().GetStatBlock();
    if (!g_pkMainChar ||
        !g_pkMainChar->InitFromCharData(stats.Bytes(), MainChar::kCharDataSize) ||
        !g_pkMainChar->GetRootNode()) {
        return false;
    }
    FieldScene::Instance().AddChar(g_pkMainChar->GetRootNode());
    // On the first map the model came after the collision group was made.
    InstallMainCharCollision(g_pkMainChar->GetCameraNode());
    g_pkMainChar->PlayIdle();
    if (Party* party = Party::GetInstance()) {
        party->Clear();
    }
    return true;
}

void GameFrameWork::LeaveMap() {
    ClearSkillLists();
    ClearSkillCooldowns();
    ClearNewSkillList();
    if (CharacterManager* manager = CharacterManager::GetInstance()) {
        manager->RemoveAll();
    }
    FieldScene::Instance().ClearCharNodes();
}

void GameFrameWork::DestroyWindows() {
    m_kEscCloseWins.clear();
    if (RkWinMgr* windows = RkWinMgr::GetInstance()) {
        windows->CloseAll();
    }
    SaveWindowPositions();
    DestroyWindowSet();
    m_kWalkAwayWins.RemoveAll();
    m_pkWalkAwayWin = nullptr;
    m_kHudWins.RemoveAll();
    m_kFocusLossWins.clear();
}

bool GameFrameWork::Start(const RkFrameRecord* pkRecord) {
    if (ScenarioAreaTriggers* triggers = GetAreaTriggers()) {
        triggers->SetOwner(this);
    }
    GetQuestUiTriggers().SetOwner(this);
    ShowLoadingProgress(0);
    if (!AttachConnections() || !ApplyDefaultKeyMap()) {
        return false;
    }
    // The movement keys of the key binding table (walk keys held, jump).
    BindMovementKeys();
    if (!CreateWindows()) {
        return false;
    }
    if (!g_bBarLayoutAccepted) {
        SetDefaultShortcutBarLayout();
    }
    ApplyShortcutBarLayout();
    ShowLoadingProgress(60);
    ApplyWindowLayout();
    RefreshShortcutBars();
    // The key bindings of this stay: the server's key list, else its key map block.
    if (IKeyRemappingView* pkKeys = GetView<IKeyRemappingView>(GameWinSlot::KeyRemappingWin)) {
        pkKeys->EnterGame(ZoneLoginNetFrameWork::HasMark(ZoneLoginNetFrameWork::MARK_KEY_LIST));
    }
    ShowLoadingProgress(70);
    if (!LoadMap()) {
        return false;
    }
    StartMapNavigator();
    if (ActorModelCache* models = ActorModelCache::GetInstance()) {
        models->PreloadForGame(); // the game goes on without what failed to load
    }
    ShowLoadingProgress(95);
    if (!CreateCollisionGroup()) {
        return false;
    }
    m_kToon.Take(FieldScene::Instance().GetCamera(), CarToonShader::kGameOutlineWidth);
    if (!PlaceMainChar()) {
        MsgBox* box = ShowMsgBoxModal(1, "%s", {FormatArg(TextData2::GetText(kPlaceFailedText))});
        if (box) {
            MsgBoxMessage leave;
            leave.m_iKind = kLeaveZoneMessage;
            box->SetTargets(this, &leave, &leave);
        } else {
            QueueMessage(kLeaveZoneMessage, 0, 0);
        }
        return true;
    }
    ShowLoadingProgress(100);
    ReleaseFieldLoadingPictures(); // the load is over
    // Skills lost since the shortcuts were stored leave their slots.
    if (const auto& removeSkills = GetGameServices().m_kRemoveInvalidSkillShortCuts) {
        removeSkills();
    }
    std::uint8_t options[SystemOptionRecord::kSize];
    GetSystemOptions().ToBytes(options);
    ApplySystemOptions(options);
    QueueMessage(kEnterGameMessage, 0, 0);

    const std::string effects(GetEffectResourcePath());
    m_spQuestSuccNode = LoadNifAsNode((effects + "KQuestSucc.nif").c_str(), nullptr);
    m_spQuestFailNode = LoadNifAsNode((effects + "KQuestFail.nif").c_str(), nullptr);
    m_spOXONode = LoadNifAsNode((effects + "OX_O.nif").c_str(), nullptr);
    m_spOXXNode = LoadNifAsNode((effects + "OX_X.nif").c_str(), nullptr);
    // The glow of the system options, as the options were read at start-up.
    SetGlowScreenEffectEnabled(GetSystemOptions().m_ucGlow != 0);
    m_spBlindEffect = new CBlindEffect;
    m_spCameraEffect = new CameraEffect;
    m_pkResultBanners = std::make_unique<ResultBannerSet>();
    m_pkResultBanners->Load();

    RkFrameWork::Start(pkRecord);
    m_akWhisperTargets.fill(CharName{});
    RkWin::SetOpenSoundArmed(true);
    RkWin::SetCloseSoundArmed(true);
    m_bLeaving = false;
    // A stay starts without a logout wait, without the hidden others and before the
    // server's list of seen play-guide pages.
    m_iLogoutKind = -1;
    m_bHideOthersActive = false;
    ResetPlayGuide();
    m_bEscapeArmed = true;
    m_bConnectionLostShown = false;
    m_fLastUpdateTime = 0.0f;
    m_kEscCloseWins.clear();
    // The feature tasks of this stay under the root task, with the framework as their
    // messenger target (without a root nothing would hold them).
    if (ITask::GetRootTask()) {
        for (ITask* pkTask :
             {static_cast<ITask*>(new GatheringTask()), static_cast<ITask*>(new ProductTask())}) {
            pkTask->SetParentTarget(this);
        }
    }
    MHDiceGameTask::Create(this);
    if (MHDiceGameTask* pkDice = MHDiceGameTask::Find()) {
        InstallGambleHouse(*pkDice);
    }
    const GameServices& kServices = GetGameServices();
    if (kServices.m_kLinkQuests) {
        kServices.m_kLinkQuests(this);
    }
    // Quests ready to hand in from the last stay are announced at once.
    UpdateFinishableQuests();
    StartTutorialHints();
    if (kServices.m_kStartGuildTasks) {
        kServices.m_kStartGuildTasks(this);
    }
    if (kServices.m_kApplyBoardStyle) {
        kServices.m_kApplyBoardStyle();
    }
    TickTasks(0.0f);
    FillEscCloseWins();
    Tutorial::GetInstance()->Setup(this);
    return true;
}

void GameFrameWork::Stop() {
    RkWin::SetOpenSoundArmed(false);
    RkWin::SetCloseSoundArmed(false);
    SaveOptions();
    // Every timer of the screen goes with it, the proposal's time-out too (a proposal
    // still shown is left unanswered: the connection goes with the screen).
    ClearTimers();
    ReleaseTradeProposal();
    FinishAllTasks();
    StatPointReqTask::ReleaseCurrent();
    MHDiceGameTask::Release();
    if (const auto& kStopGuild = GetGameServices().m_kStopGuildTasks) {
        kStopGuild();
    }
    if (const auto& kUnlinkQuests = GetGameServices().m_kLinkQuests) {
        kUnlinkQuests(nullptr);
    }
    // The characters' guilds are asked again on the next stay.
    GuildIdMap::Destroy();
    // Both scripts go with the game screen; the next trigger loads them with fresh state.
    GetLuaScriptMgr()->RemoveAll();
    Tutorial::GetInstance()->Reset();
    DestroyWindows();
    if (m_pkCollisionGroup) {
        delete m_pkCollisionGroup;
        m_pkCollisionGroup = nullptr;
    }
    LeaveMap();
    m_kToon.GiveBack();
    // Rewards still waiting for a kill are not shown any more.
    ICharDeadEvent::ClearQueue();
    ReleasePortraitCache();
    if (const MapNavigatorPtr spNavigator = GetMapNavigator()) {
        spNavigator->SetOwner(nullptr); // a reference held elsewhere sends nothing more
    }
    if (GetQuestUiTriggers().GetOwner() == this) {
        GetQuestUiTriggers().SetOwner(nullptr); // an armed step sends nothing more
    }
    ReleaseMapNavigator();
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->StopBgm();
        sound->StopAll();
    }
    ReleaseKeyMap();
    ReleaseConnections();
    m_spQuestSuccNode = nullptr;
    m_spQuestFailNode = nullptr;
    m_spOXONode = nullptr;
    m_spOXXNode = nullptr;
    m_spBlindEffect = nullptr;
    m_spCameraEffect = nullptr;
    m_pkResultBanners.reset();
    m_bWelcomePending = true;
    RkFrameWork::Stop();
}
