/*
 * Builds and takes down an actor and answers what kind of actor it is. The constructor sets up
 * turning, movement, the node tree, the lights and the staging sequences; the destructor cuts the
 * links to the outside before it lets go of the nodes. SetMobId fetches the table rows, and the
 * kind tests, the level and the weapon class read them through two pointers that are null when
 * there is no row. The kind tests build on each other, from IsMob and IsNpc up to the choice of
 * shader, so a change in one reaches the others.
 */
#include "actors/Char.h"

#include "actors/CharacterManager.h"

#include "data/ActorTables.h"
#include "data/ItemInfoTab.h"
#include "engine/animation/NiActorManager.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "effects/DirectionControllers.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>
#include <cstring>
#include <numbers>

// Holds the rows by value; m_pkMobInfo and m_pkMobViewInfo point into it, so they stay usable as
// long as the char lives.
struct Char::RowViews {
    MobInfo m_kMobInfo;
    MobViewInfo m_kMobViewInfo;
};

namespace {

// The staging sequences call back into the char that owns them; the first char made
// installs the operations.
void InstallCharDirectionHooks() {
    // The static's initialiser runs once per process, so later chars pass through without
    // installing the hooks again.
    static const bool installed = [] {
        SetDirectionCharHooks(DirectionCharHooks{
            [](Char& kChar, const char* pcAction) { kChar.PlayNamedAction(pcAction, false); },
            [](Char& kChar) { kChar.EndMetamorphosis(); }});
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace

// One set serves all chars, and it is returned by reference, so replacing a hook changes it for
// each of them.
Char::Services& Char::GetServices() {
    static Services services = [] {
        Services made;
        made.m_kMapName = [] { return FieldScene::Instance().GetMapName(); };
        return made;
    }();
    return services;
}

Char::Char() : m_kJump(this), m_pkRows(std::make_unique<RowViews>()) {
    // The three bases and the members are built by now, in declaration order.
    m_kSelfLink = CharLink::Enter(this);
    // 4 pi is two full turns per unit of time.
    m_fTurnRate = 4.0f * std::numbers::pi_v<float>;
    m_kTurn.m_fAngularSpeed = m_fTurnRate;
    // Direction and target are both +Y, turning about Z, so a new char has no turn left to make.
    m_kTurn.SetDirectionAndAxis(NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f));
    m_kTurn.SetTarget(NiPoint3(0.0f, 1.0f, 0.0f));
    m_kSpeedTrailTimer.m_fInterval = 0.04f;
    // Born hidden and so far unchanged: the animation step has nothing new to show.
    m_ucPreviousHidden = 1;
    m_fWalkSpeed = ms_fDefaultWalkSpeed;
    m_fRunSpeed = ms_fDefaultRunSpeed;
    m_kMover.SetSpeed(m_fRunSpeed);
    // A worn model brings its own effects; one taken off takes them away.
    m_kShape.SetEquipmentChanged([this] { RestartItemEffects(); });

    // The root fades the whole actor in and out; hidden until the visibility pass shows it.
    m_spRoot = new WdFadeNode;
    m_spRoot->SetName(kRootName);
    m_spRoot->SetAppCulled(true);
    // A hangs below the root, and B, C and D are siblings below A. The culled root hides them all,
    // so the flags set on B and C matter once the root is shown.
    m_spNodeA = new NiNode;
    m_spRoot->AttachChild(m_spNodeA);
    m_spNodeB = new NiNode;
    m_spNodeA->AttachChild(m_spNodeB);
    m_spNodeB->SetAppCulled(false);
    m_spNodeC = new NiNode;
    // Half a turn about Z: what hangs below C has x and y negated and keeps its z.
    NiMatrix3 halfTurn;
    halfTurn.MakeRotation(std::numbers::pi_v<float>, 0.0f, 0.0f, 1.0f);
    m_spNodeC->SetRotate(halfTurn);
    m_spNodeA->AttachChild(m_spNodeC);
    m_spNodeC->SetAppCulled(true);
    m_spNodeD = new NiNode;
    m_spNodeA->AttachChild(m_spNodeD);

    for (ActionMgr& actions : m_akActionMgr) {
        actions.SetOwner(this);
    }
    m_akActionMgr[0].ClearAction();
    m_akActionMgr[2].ClearAction();
    m_usTargetHandle = 0xFFFF;
    m_iActionState = 0;
    m_fLastUpdateTime = kNotStarted;
    m_fActorClock = kNotStarted;
    m_fClockRate = 1.0f;
    m_kJump.Reset(0);

    std::memset(m_acTitle, 0, sizeof(m_acTitle));
    m_aspLights[0] = new NiAmbientLight;
    m_aspLights[0]->SetDimmer(100.0f);
    m_aspLights[0]->SetAmbientColor(NiColor(0.0f, 0.0f, 1.0f));
    m_aspLights[0]->SetDiffuseColor(NiColor(0.0f, 0.0f, 1.0f));
    m_aspLights[0]->SetSpecularColor(NiColor(0.0f, 0.0f, 1.0f));
    m_aspLights[1] = new NiAmbientLight;
    m_aspLights[1]->SetDimmer(1.0f);
    m_aspLights[1]->SetAmbientColor(NiColor(0.2f, 1.0f, 0.2f));
    m_aspLights[1]->SetDiffuseColor(NiColor(0.2f, 1.0f, 0.2f));
    m_aspLights[1]->SetSpecularColor(NiColor(0.2f, 1.0f, 0.2f));
    for (auto& light : m_aspLights) {
        light->SetSwitchState(true);
    }
    m_ucPlayerType = 1;
    m_iLevel = -1;
    m_fJumpGravity = 190.0f;
    m_fJumpSpeed = 140.0f;

    // The hooks go in before the sequences are built, because the sequences reach the char through
    // them.
    InstallCharDirectionHooks();
    m_spDirections = BuildMetamorphosisDirections(*this);
    // Each shake kind has its own time map.
    m_bShakeKindsOpen = true;
    ClearShakeEvents();
}

Char::~Char() {
    // A mover that still lists the char as a passenger forgets it; every link to the char
    // answers null from here on.
    ForgetVehicle();
    CharLink::Leave(m_kSelfLink);
    StopWeaponTrail();
    // The callback captures this char, so it is removed before the teardown goes on; a later
    // change of equipment must not restart effects.
    m_kShape.SetEquipmentChanged(nullptr);
    // The animation first, then the node references.
    SetActorManager(nullptr);
    // This drops the char's own reference. The root still holds A as a child, so the tree stays
    // together at least until the root is released.
    m_spNodeA = nullptr;
    m_spRoot = nullptr;
    m_spNodeC = nullptr;
    m_spNodeB = nullptr;
    m_spNodeD = nullptr;
    m_spExtraNode1 = nullptr;
    m_spExtraNode2 = nullptr;
    m_kItemEffects.clear();
    m_kItemEffectSources.clear();
    m_kJump.Reset(0);
    m_aspLights[0] = nullptr;
    m_aspLights[1] = nullptr;
    MarkBeingDestroyed();
    RemoveAll(true);
    ClearShakeEvents();
    m_bShakeKindsOpen = false;
    m_iLevel = -1;
    m_spDirections = nullptr;
}

// ---- staging sequences, shakes and target ---------------------------------------------

bool Char::IsDirectionRunning() const {
    return m_spDirections && m_spDirections->IsRunning();
}

bool Char::StartDirection(const char* name) {
    return m_spDirections && name && m_spDirections->Start(name);
}

void Char::UpdateDirections(float time) {
    if (m_spDirections) {
        // A part may end the char's metamorphosis: keep the set alive through the step.
        NiPointer<DirectionControllers> spDirections = m_spDirections;
        spDirections->Update(time);
    }
}

// Starts the staging only; the form itself ends when a part of the sequence calls EndMetamorphosis
// through the hook. A sequence that is already running blocks the start, and the char is not
// stopped then.
bool Char::StartUnmetamorphosis() {
    if (!IsMetamorphosed() || IsDirectionRunning()) {
        return false;
    }
    StopMoving(1);
    return StartDirection("UnMetamorphosis");
}

// The limit comes from the array itself, so adding a kind needs no change here. The answer is null
// for a kind out of range, and for any kind once the destructor has closed them.
Char::ShakeTimes* Char::GetShakeTimes(int kind) {
    constexpr int kinds = static_cast<int>(std::extent_v<decltype(m_akShakeTimes)>);
    return m_bShakeKindsOpen && kind >= 0 && kind < kinds ? &m_akShakeTimes[kind] : nullptr;
}

bool Char::HasShakeEvents() const {
    return std::any_of(std::begin(m_akShakeTimes), std::end(m_akShakeTimes),
                       [](const ShakeTimes& times) { return !times.empty(); });
}

void Char::ClearShakeEvents() {
    for (auto& times : m_akShakeTimes) {
        times.clear();
    }
}

// The target is kept as a handle and looked up on each call, so no pointer to a char that has
// since gone is held.
Char* Char::GetTarget() const {
    CharacterManager* manager = CharacterManager::GetInstance();
    return manager ? manager->FindByHandle(m_usTargetHandle) : nullptr;
}

// ---- kinds ---------------------------------------------------------------------------

bool Char::IsMob() const {
    // An NPC with a mob row passes this test as well; use IsNpc to tell the two apart.
    return m_ucPlayerType == 0 && !IsInMode45();
}

bool Char::IsNpc() const {
    // Mode byte 4 makes an NPC of a char whatever its type and without a table row.
    if (m_ucModeByte == 4) {
        return true;
    }
    return m_ucPlayerType == 0 && !IsInMode45() && m_pkMobInfo && m_pkMobInfo->IsNpc();
}

bool Char::IsNpcOfViewKind5() const {
    // IsMob is not redundant: a char of player type 1 with mode byte 4 passes IsNpc but fails
    // here.
    return IsNpc() && IsMob() && m_pkMobViewInfo && m_pkMobViewInfo->GetViewKind() == 5;
}

bool Char::IsGatherObject() const {
    if (!IsMob() || !m_pkMobInfo) {
        return false;
    }
    const std::int32_t type = m_pkMobInfo->GetType();
    // The gatherable row types are 8 to 10, 21 and 22. The row is needed, so a mob without one is
    // not gatherable.
    return type == 8 || type == 9 || type == 10 || type == 21 || type == 22;
}

// Players go by class, 11 to 15 inclusive; class 10 or 16 falls through to the mob test, which
// wants a ranged word of exactly 1 in the view row.
bool Char::IsRangedAttacker() const {
    const std::uint8_t classId = GetClassId();
    if (IsPlayerType() && classId >= 11 && classId <= 15) {
        return true;
    }
    return IsMob() && m_pkMobViewInfo && m_pkMobViewInfo->GetRangedWord() == 1;
}

bool Char::UsesPlainShader() const {
    // Always-shown chars count as plain, which is why Avatar::ApplyShape puts the cartoon shading
    // on after loading the model.
    return m_ucAlwaysShown != 0 || (m_kShape.GetClassByte() == 0 && IsNpcOfViewKind5());
}

bool Char::UsesPlainShaderEx() const {
    return UsesPlainShader() || (IsMob() && m_pkMobInfo && m_pkMobInfo->GetType() == 11);
}

bool Char::IsMetamorphosed() const {
    // Mob id 0xFFFF stands for none. The class test keeps out a shape that has a mob id but no
    // class, neither saved nor current.
    return IsPlayerType() && m_kShape.GetMobId() != 0xFFFF &&
           (m_ucSavedClass != 0 || m_kShape.GetClassByte() != 0);
}

// ---- identity ------------------------------------------------------------------------

namespace {

// Cuts the text to leave room for the terminator, which the zero fill supplies: 10 characters into
// a field of 8 give 7 and a NUL. The field size must be at least 1, or the subtraction wraps. The
// text must not lie inside the field, as that is cleared before the copy.
void CopyCharText(char* field, std::size_t fieldSize, std::string_view text) {
    const std::size_t length = text.size() < fieldSize - 1 ? text.size() : fieldSize - 1;
    std::memset(field, 0, fieldSize);
    std::memcpy(field, text.data(), length);
}

// Lets callers pass a whole fixed-size buffer: what follows the first NUL is cut off.
std::string_view CharTextUntilNul(std::string_view text) {
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

} // namespace

void Char::SetName(std::string_view name) {
    CopyCharText(m_acName, sizeof(m_acName), CharTextUntilNul(name));
}

// Other kinds of char get an empty string, not null, so the result can be used without a test.
const char* Char::GetSecondText() const {
    return IsNpcOfViewKind5() ? m_acSecondText : "";
}

bool Char::SetSecondText(std::string_view text) {
    if (!IsNpcOfViewKind5()) {
        return false;
    }
    CopyCharText(m_acSecondText, sizeof(m_acSecondText), CharTextUntilNul(text));
    return true;
}

void Char::SetTitle(std::string_view title) {
    CopyCharText(m_acTitle, sizeof(m_acTitle), CharTextUntilNul(title));
}

// Indexes count from 1: index 1 reads slot 0 and index 8 slot 7; anything else reads as 0 and is
// ignored by the setter.
std::int32_t Char::GetStatusValue(int index) const {
    return index >= 1 && index <= 8 ? m_aiStatus[index - 1] : 0;
}

void Char::SetStatusValue(int index, std::int32_t value) {
    if (index >= 1 && index <= 8) {
        m_aiStatus[index - 1] = value;
    }
}

// The mode data shares its storage with the store title, so this call and SetStoreSign overwrite
// each other's data and flag.
void Char::SetModeData(const std::int32_t (&data)[7], std::uint8_t modeByte, bool flag) {
    std::memcpy(m_aiModeData, data, sizeof(m_aiModeData));
    m_ucMode5Byte = modeByte;
    m_ucMode5Flag = flag ? 1 : 0;
}

void Char::SetStoreSign(const char* title, std::uint16_t value, bool kind) {
    std::memset(m_aiModeData, 0, sizeof(m_aiModeData));
    if (title) {
        // A title of the full kStoreTitleSize is stored without a terminator, so readers must
        // bound the length as GetStoreTitle does. A null title leaves the sign empty.
        std::memcpy(m_aiModeData, title, strnlen(title, kStoreTitleSize));
    }
    m_usStoreSignValue = value;
    m_ucMode5Flag = kind ? 1 : 0;
}

// The view points into the char's own storage and changes with the next SetStoreSign or
// SetModeData.
std::string_view Char::GetStoreTitle() const {
    const char* title = reinterpret_cast<const char*>(m_aiModeData);
    return std::string_view(title, strnlen(title, kStoreTitleSize));
}

// The rows are stored first and the pointers then set to them or to null, so other methods need to
// test the pointer alone. Row pointers handed out earlier refer to the same holder and now show
// the new mob.
const MobViewInfo* Char::SetMobId(std::uint16_t id) {
    m_kShape.SetMobId(id);
    m_pkRows->m_kMobInfo = ::GetMobInfo(id);
    m_pkRows->m_kMobViewInfo = FindMobViewInfo(id);
    m_pkMobInfo = m_pkRows->m_kMobInfo ? &m_pkRows->m_kMobInfo : nullptr;
    m_pkMobViewInfo = m_pkRows->m_kMobViewInfo ? &m_pkRows->m_kMobViewInfo : nullptr;
    return m_pkMobViewInfo;
}

const MobInfo* Char::GetMobInfo() const {
    return m_pkMobInfo;
}

const MobViewInfo* Char::GetMobViewInfo() const {
    return m_pkMobViewInfo;
}

std::int32_t Char::GetMobLevel() const {
    return IsMob() && m_pkMobInfo ? m_pkMobInfo->GetLevel() : 1;
}

// Either part may be null and then stays as it was; Avatar::ApplyShape passes the appearance
// alone.
void Char::SetShapeData(const std::uint8_t* appearance, const std::uint8_t* equipment) {
    if (appearance) {
        m_kShape.SetAppearanceBytes(appearance);
    }
    if (equipment) {
        m_kShape.SetShapeRecord(equipment);
    }
}

std::int32_t Char::GetWeaponGroup() const {
    // Kind 50 gives group 2 and kind 70 group 3; a kind not listed gives 6.
    switch (m_kShape.GetWeaponKind()) {
    case 10:
    case 50: return 2;
    case 20:
    case 30:
    case 40:
    case 60:
    case 70:
    case 80: return 3;
    case 90: return 4;
    default: return 6;
    }
}

// The fallbacks differ: a mob without a row answers 1, any other char without a weapon row answers
// 7.
std::int32_t Char::GetWeaponClass() const {
    if (IsMob()) {
        return m_pkMobInfo ? m_pkMobInfo->GetWeaponClass() : 1;
    }
    const ItemInfo weapon = GetItemInfo(m_kShape.GetItemId(CharShape::POS_WEAPON));
    return weapon ? static_cast<std::int32_t>(weapon.GetWeaponKind()) : 7;
}

ItemInfo Char::GetWeaponItemRow() const {
    const ItemInfo weapon = GetItemInfo(m_kShape.GetItemId(CharShape::POS_WEAPON));
    // A row of weapon kind 0 does not count as a weapon, so the shield slot is tried next. The row
    // returned from there may be empty, and callers must test it.
    if (weapon && weapon.GetWeaponKind() != 0) {
        return weapon;
    }
    return GetItemInfo(m_kShape.GetItemId(CharShape::POS_SHIELD));
}

void Char::SetHandItems(std::uint16_t first, std::uint16_t second) {
    m_usHandItems[0] = first;
    m_usHandItems[1] = second;
}

// ---- nodes ---------------------------------------------------------------------------

NiActorManager* Char::GetActorManager() const {
    return m_spActorManager;
}

// The callback is taken off only while it is still this char's, so a manager that reports
// elsewhere keeps its receiver. Setting the same manager again skips this step, and null is
// accepted, as the destructor uses it.
void Char::SetActorManager(NiActorManager* manager) {
    // A manager that outlives its char must not report to it.
    if (m_spActorManager && m_spActorManager != manager &&
        m_spActorManager->GetCallbackObject() == &m_akActionMgr[0]) {
        m_spActorManager->SetCallbackObject(nullptr);
    }
    m_spActorManager = manager;
    m_akActionMgr[0].Register(manager);
    ForgetNameAnchor();
}

WdFadeNode* Char::GetRootNode() const {
    return m_spRoot;
}
NiNode* Char::GetNodeA() const {
    return m_spNodeA;
}
NiNode* Char::GetNodeB() const {
    return m_spNodeB;
}
NiNode* Char::GetNodeC() const {
    return m_spNodeC;
}
NiNode* Char::GetNodeD() const {
    return m_spNodeD;
}

NiAmbientLight* Char::GetAmbientLight(int i) const {
    return i == 0 || i == 1 ? m_aspLights[i] : nullptr;
}

void Char::SetScale(float scale) {
    if (m_spRoot) {
        // The sign is dropped, so -2 scales like 2 and the model is not mirrored.
        m_spRoot->SetScale(std::fabs(scale));
    }
}

// Without a clock hook the frame time is 0, so steps scaled by it do not advance.
float Char::FrameTime() const {
    const auto& clock = GetServices().m_kFrameTime;
    return clock ? clock() : 0.0f;
}

