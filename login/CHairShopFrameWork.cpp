/*
 * Runs the hair shop room, where a preview avatar wears the looks being tried while the owned
 * looks are kept apart until a purchase succeeds. Start builds the scene first, because the
 * preview and the shadows use its camera, anchors and nodes, and then requests the coupons. The
 * setters change the preview record and pass it to the avatar. ConfirmPurchase asks through
 * message boxes whose answers return to HandleMessage, which sends the record. OnPacket passes on
 * the replies: coupons, the purchase result, and the character list that leads back to character
 * selection.
 */
#include "login/CHairShopFrameWork.h"

#include "actors/Avatar.h"
#include "actors/CharacterManager.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/NiApplication.h"
#include "app/ResourcePaths.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiSceneHelpers.h"
#include "login/AccountFrameWork.h"
#include "login/AccountLoginMessages.h"
#include "login/AppearanceOptions.h"
#include "login/CharSelectFrameWork.h"
#include "login/HairShopWin.h"
#include "login/LoginFrameStep.h"
#include "login/LoginInfo.h"
#include "login/LoginRoomLights.h"
#include "login/LoginRoomRender.h"
#include "login/LoginServices.h"
#include "login/LoginShadows.h"
#include "login/WorldLoginMessages.h"
#include "platform/Log.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "world/Shadow.h"
#include "world/WdFadeNode.h"
#include "world/WorldConfigList.h"

#include <algorithm>

RkImplementFrameWork(CHairShopFrameWork, RkFrameWork);

namespace {

constexpr float kHairShopAnchorScale = 1.5f;
constexpr float kHairShopOutlineWidth = 0.00045f;
// The top bit of shape byte 0 is the gender; bits 2 to 6 hold the job class. For example 0xAC is
// gender 1 with class 11.
constexpr std::uint8_t kHairShopGenderBit = 0x80;
// The preview loads in creation mode.
constexpr int kHairShopLoadMode = 2;

const char* HairShopText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

std::uint8_t HairShopGender(std::uint8_t ucClassGender) {
    return static_cast<std::uint8_t>(ucClassGender >> 7);
}

// The need of a changed part: its grade less one, 0 for grade 0 or without a row.
std::uint8_t HairShopNeed(const DataRow& kRow, std::size_t uiGradeOffset) {
    if (!kRow || !kRow.Has(uiGradeOffset, 1)) {
        return 0;
    }
    const std::uint8_t ucGrade = kRow.U8(uiGradeOffset);
    // Grade 3 gives 2 and grade 1 gives 0. The test for 0 keeps the subtraction from wrapping to
    // 255.
    return ucGrade == 0 ? 0 : static_cast<std::uint8_t>(ucGrade - 1);
}

// A missing table or an index past its end gives an empty row, which callers can test like a null.
template <class Table> DataRow HairShopRow(std::uint32_t uiIndex) {
    const Table* pkTable = Table::GetInstance();
    if (!pkTable || uiIndex >= pkTable->GetRowCount()) {
        return {};
    }
    return pkTable->GetRow(uiIndex);
}

NiNode* HairShopNode(NiNode* pkScene, const char* pcName) {
    NiAVObject* pkObject = pkScene ? pkScene->GetObjectByName(pcName) : nullptr;
    return NiDynamicCast<NiNode>(pkObject);
}

// The first entry of an appearance list, or the kept value when it is empty.
std::uint8_t HairShopFirstOr(const AppearanceList& kList, std::uint8_t ucKept) {
    // The index is cut to one byte because the shape record holds each part in one byte.
    return kList.empty() ? ucKept : static_cast<std::uint8_t>(kList.front());
}

} // namespace

CHairShopFrameWork::CHairShopFrameWork() = default;
CHairShopFrameWork::~CHairShopFrameWork() = default;

// --- start and stop -----------------------------------------------------------------------

bool CHairShopFrameWork::Start(const RkFrameRecord* pkRecord) {
    RkFrameWork::Start(pkRecord);
    m_bRunning = false;
    // The chain stops at the first step that fails, and m_bRunning then stays false.
    if (!CreateScene() || !CreatePreview() || !CreateWindows() || !TakeConnection() ||
        !CreateShadows()) {
        return false;
    }
    m_bRunning = true;
    // The coupons are reset before the request goes out, so none from an earlier visit remain
    // while the answer is on its way.
    m_kCoupons.fill(HairShop::Coupon{});
    RequestCoupons();
    if (WorldConfigList* pkConfigs = GetWorldConfigList()) {
        pkConfigs->Load("shop\\shop.conf");
    }
    return true;
}

bool CHairShopFrameWork::CreateScene() {
    m_spRoot = new NiNode;
    m_spShadowNode = LoginShadows::NewPropertyNode();
    m_spLitNode = LoginRoomLights::MakeLitNode(0.58f);

    const std::string kPath = std::string(GetMenuResourcePath()) + "shop\\HairShopBack.nif";
    NiNodePtr spScene = LoadNifObject(kPath.c_str());
    if (!spScene) {
        platform::Log(platform::LogLevel::Error, "the hair shop room cannot be loaded");
        return false;
    }
    NiAVObject* pkCamera = nullptr;
    if (!FindFirstCamera(spScene, pkCamera)) {
        platform::Log(platform::LogLevel::Error, "the hair shop room has no camera");
        return false;
    }
    m_spCamera = static_cast<NiCamera*>(pkCamera);
    m_spAnchor = HairShopNode(spScene, "Avatar01");
    // The anchor moves from the room to the lit node, so the avatar hung on it takes that node's
    // lighting. It must leave its old parent first, as a node has one parent; m_spAnchor keeps it
    // alive in between.
    if (m_spAnchor) {
        if (NiNode* pkParent = m_spAnchor->GetParent()) {
            pkParent->DetachChild(m_spAnchor);
        }
        m_spLitNode->AttachChild(m_spAnchor);
    }
    m_spFaceAnchor = HairShopNode(spScene, "Avatar_Face");
    // The face anchor moves in the same way. Either anchor may be missing without failing the
    // start.
    if (m_spFaceAnchor) {
        if (NiNode* pkParent = m_spFaceAnchor->GetParent()) {
            pkParent->DetachChild(m_spFaceAnchor);
        }
        m_spLitNode->AttachChild(m_spFaceAnchor);
    }
    m_spRoot->AttachChild(spScene);
    m_spRoot->AttachChild(m_spLitNode);
    m_kCasters.clear();
    m_kGroundObjects.clear();
    // The anchor casts the shadow in place of the avatar, which does not exist yet at this point.
    if (m_spAnchor) {
        m_kCasters.push_back(m_spAnchor);
    }
    // Without this object the ground list stays empty, and the room still loads.
    if (NiAVObject* pkGround = spScene->GetObjectByName("Object33")) {
        m_kGroundObjects.push_back(pkGround);
    }
    m_spLitNode->AttachChild(m_spShadowNode);
    // Property and effect state is passed down once the whole graph is attached; nodes added later
    // need these calls again, as CreatePreview and CreateShadows do.
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
    m_spRoot->Update(0.0f);
    return true;
}

bool CHairShopFrameWork::CreatePreview() {
    m_kToon.Take(m_spCamera, kHairShopOutlineWidth);
    for (NiNode* pkAnchor : {m_spAnchor.Get(), m_spFaceAnchor.Get()}) {
        if (pkAnchor) {
            pkAnchor->SetScale(kHairShopAnchorScale);
        }
    }
    // The looks must be taken before the block below is filled, as it copies m_aucPreview.
    TakeLooks(AccountCharData::Instance().GetShape());
    CharacterManager* pkChars = CharacterManager::GetInstance();
    if (!pkChars) {
        platform::Log(platform::LogLevel::Error, "the hair shop has no character manager");
        return false;
    }
    // The preview block: the looks, then an empty equipment record.
    std::array<std::uint8_t, Avatar::kShapeBlockSize> aucBlock;
    // The whole block is filled first and the looks are then written over its front; the other way
    // round the fill would wipe them.
    aucBlock.fill(0xFF);
    std::copy(m_aucPreview.begin(), m_aucPreview.end(), aucBlock.begin());
    m_pkPreview = pkChars->CreateAvatarFromShape(aucBlock.data(), NiPoint3(0.0f, 0.0f, 0.0f),
                                                NiPoint3(0.0f, -1.0f, 0.0f), kHairShopLoadMode);
    if (!m_pkPreview) {
        platform::Log(platform::LogLevel::Error, "the hair shop preview cannot be made");
        return false;
    }
    m_pkModelRoot = m_pkPreview->GetRootNode();
    m_pkPreview->Update(0.0f);
    if (m_pkModelRoot) {
        // The model root is updated once on its own; the anchor's update further down then carries
        // the anchor's position and scale to it.
        m_pkModelRoot->Update(0.0f, false);
        if (m_spAnchor) {
            m_spAnchor->AttachChild(m_pkModelRoot);
        }
    }
    if (m_spAnchor) {
        m_spAnchor->UpdateProperties();
        m_spAnchor->UpdateEffects();
        m_spAnchor->Update(0.0f);
    }
    RefreshPreview();
    return true;
}

bool CHairShopFrameWork::CreateWindows() {
    // These are reset at every start, so a turn left on at the last visit does not go on and Leave
    // can send its request again.
    m_bTurning = false;
    m_ucTurnDirection = 0;
    m_bLeaveSent = false;
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!pkMgr) {
        return true; // no window framework: the protocol still works
    }
    // The swatches' tooltips use the shared tooltip window.
    if (const auto& kMake = GetLoginServices().m_kMakeSharedToolTip) {
        kMake();
    }
    // A window that cannot be made is left out and its pointer stays null, so later users such as
    // RevertPreview test it first.
    m_pkOkCancelWin = CHairShopOkCancelWin::New(this);
    if (m_pkOkCancelWin) {
        pkMgr->OpenBehind(m_pkOkCancelWin);
    }
    m_pkViewCtrlWin = CHairShopViewCtrlWin::New(this);
    if (m_pkViewCtrlWin) {
        pkMgr->Open(m_pkViewCtrlWin);
    }
    m_pkShopWin = CHairShopwin::New(this);
    if (m_pkShopWin) {
        pkMgr->Open(m_pkShopWin);
    }
    return true;
}

// A missing world connection does not fail the start. SendToWorld then drops its messages, and
// Update skips the flush and the test for a lost connection.
bool CHairShopFrameWork::TakeConnection() {
    m_spNet = NetMgr::Instance().GetWorld();
    return true;
}

bool CHairShopFrameWork::CreateShadows() {
    // One shadow is enough, as the preview's anchor is the one possible caster.
    m_uiShadowCount = 1;
    LoginShadows::MakeShadows(m_spShadowNode, m_uiShadowCount, m_kShadows);
    NiNodePtr spGround = LoginShadows::GatherGround(m_kGroundObjects);
    // The ground joins the lit node and is updated before the shadow builders take it as their
    // target scene, so its world transforms are current by then.
    m_spLitNode->AttachChild(spGround);
    m_spLitNode->Update(0.0f);
    m_spLitNode->UpdateProperties();
    m_spLitNode->UpdateEffects();
    for (const NiPointer<Shadow>& spShadow : m_kShadows) {
        spShadow->GetBuilder().SetTargetScene(spGround);
    }
    return true;
}

void CHairShopFrameWork::CloseWindows() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkShopWin), static_cast<RkWin*>(m_pkViewCtrlWin),
                         static_cast<RkWin*>(m_pkOkCancelWin)}) {
        if (pkWin && pkMgr) {
            pkMgr->Destroy(pkWin);
        }
    }
    // The pointers are cleared whether or not a manager was there to destroy the windows, so
    // nothing can reach a destroyed window through them.
    m_pkShopWin = nullptr;
    m_pkViewCtrlWin = nullptr;
    m_pkOkCancelWin = nullptr;
    if (const auto& kDestroy = GetLoginServices().m_kDestroySharedToolTip) {
        kDestroy();
    }
    // Requests still waiting in the queue are dropped, so none is handled for a window that has
    // just been destroyed.
    if (pkMgr) {
        RkWinRequestQueue& kRequests = pkMgr->GetRequests();
        while (kRequests.Count() > 0) {
            kRequests.Pop();
        }
    }
}

// The anchor is not among these because Stop releases it earlier, when it detaches the model.
void CHairShopFrameWork::ReleaseScene() {
    m_spCamera = nullptr;
    m_spLitNode = nullptr;
    m_spRoot = nullptr;
    m_spShadowNode = nullptr;
    m_spFaceAnchor = nullptr;
}

void CHairShopFrameWork::Stop() {
    // The caster and ground lists and the shadows go first, while the nodes they refer to still
    // exist.
    m_kGroundObjects.clear();
    m_kCasters.clear();
    m_kShadows.clear();
    m_spNet = nullptr;
    CloseWindows();
    m_kToon.GiveBack();
    // The model leaves the anchor before the character manager removes the avatar, so the scene
    // does not keep hold of a model whose avatar is gone.
    if (m_spAnchor && m_pkModelRoot) {
        m_spAnchor->DetachChild(m_pkModelRoot);
    }
    m_pkModelRoot = nullptr;
    m_spAnchor = nullptr;
    // The pointer is cleared before RemoveAll, as the avatar belongs to the character manager and
    // must not be used afterwards.
    m_pkPreview = nullptr;
    if (CharacterManager* pkChars = CharacterManager::GetInstance()) {
        pkChars->RemoveAll();
    }
    ReleaseScene();
    RkFrameWork::Stop();
}

// --- per frame ----------------------------------------------------------------------------

void CHairShopFrameWork::Update(float fTime) {
    LoginFrameStep::Begin(*this, m_spNet, kMaxPacketsPerFrame, fTime);
    // The shadows are placed before the root's update below, so their new positions reach the
    // scene in the same frame.
    UpdateShadows();
    if (m_spNet) {
        m_spNet->Flush();
    }
    if (m_spRoot) {
        m_spRoot->Update(fTime);
    }
    if (m_spNet && m_spNet->IsClosed()) {
        NetMgr::Instance().DisconnectAll();
        m_spNet->Disconnect(); // the closed flag is taken: one box per loss
        LoginInfo& kInfo = LoginInfo::Instance();
        std::uint32_t uiText = kLostConnectionText;
        // OnPacket sets this flag when a flagged session result arrives. It picks the text for the
        // loss that follows and is then cleared, so a later loss shows the general text again.
        if (kInfo.m_bSessionResult) {
            uiText = kLostSessionText;
            kInfo.m_bSessionResult = false;
        }
        ShowBox(uiText, MSG_QUIT);
    }
    if (m_bTurning) {
        // Direction 1 turns right and any other value turns left.
        if (m_ucTurnDirection == 1) {
            RotateRight();
        } else {
            RotateLeft();
        }
    }
    if (CharacterManager* pkChars = CharacterManager::GetInstance()) {
        pkChars->UpdatePreviewChars(fTime);
    }
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->Update(fTime);
    }
}

void CHairShopFrameWork::UpdateShadows() {
    // The anchor and the shadow node share the lit node as parent, so the caster's local
    // translation can be used without converting it to world space.
    LoginShadows::Place(m_kShadows, m_uiShadowCount, m_kCasters,
                        [](NiAVObject* pkCaster) { return pkCaster->GetTranslate(); });
}

void CHairShopFrameWork::Render() {
    // Without a camera nothing is drawn, which is also the state after Stop.
    if (!m_spCamera) {
        return;
    }
    LoginRoomRender::Draw(m_spCamera, m_spRoot, true);
}

void CHairShopFrameWork::Rotate(float fAngle) {
    if (!m_pkPreview || !m_pkModelRoot || !m_spAnchor) {
        return;
    }
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(fAngle);
    // The anchor turns, not the avatar, so the model keeps its own transform. The new turn is
    // multiplied on the right and so happens about the anchor's own Z axis.
    m_spAnchor->SetRotate(m_spAnchor->GetRotate() * kTurn);
}

void CHairShopFrameWork::RotateRight() {
    const NiApplication* pkApp = NiApplication::GetApplication();
    // The angle grows with the frame time, so the speed does not depend on the frame rate: two
    // frames of 0.01 s turn as far as one of 0.02 s. Without an application the angle is 0.
    Rotate((pkApp ? pkApp->GetFrameTime() : 0.0f) * kTurnSpeed);
}

void CHairShopFrameWork::RotateLeft() {
    const NiApplication* pkApp = NiApplication::GetApplication();
    Rotate((pkApp ? pkApp->GetFrameTime() : 0.0f) * -kTurnSpeed);
}

// --- looks --------------------------------------------------------------------------------

void CHairShopFrameWork::TakeLooks(const std::uint8_t* pucShape) {
    // Without a shape record the preview and the owned looks stay as they were.
    if (!pucShape) {
        return;
    }
    std::copy(pucShape, pucShape + HairShop::kShapeSize, m_aucPreview.begin());
    // Byte 1 is the hair, byte 2 the hair colour and byte 3 the face; byte 0 holds the class and
    // the gender bit.
    m_ucOwnedHair = pucShape[1];
    m_ucOwnedColor = pucShape[2];
    m_ucOwnedFace = pucShape[3];
    m_ucOwnedGender = HairShopGender(pucShape[0]);
}

// The class bits can come from the preview because the shop changes nothing but the gender bit in
// that byte. A preview byte 0x2C with owned gender 1 gives 0xAC.
std::array<std::uint8_t, HairShop::kShapeSize> CHairShopFrameWork::GetOwnedLooks() const {
    return {static_cast<std::uint8_t>((m_aucPreview[0] & ~kHairShopGenderBit) |
                                      (m_ucOwnedGender << 7)),
            m_ucOwnedHair, m_ucOwnedColor, m_ucOwnedFace};
}

// Starts the idle action again and runs a zero-time update, so the pose shows without waiting for
// the next frame.
void CHairShopFrameWork::RefreshPreview() {
    if (m_pkPreview) {
        m_pkPreview->PlayAction(kIdleAction, false, false);
    }
    if (CharacterManager* pkChars = CharacterManager::GetInstance()) {
        pkChars->UpdatePreviewChars(0.0f);
    }
}

void CHairShopFrameWork::SetHair(std::uint8_t ucHair) {
    // A value already worn is skipped, so the hair is not applied to the avatar again for nothing.
    if (!m_pkPreview || m_aucPreview[1] == ucHair) {
        return;
    }
    m_aucPreview[1] = ucHair;
    m_pkPreview->ApplyHair(m_aucPreview.data());
}

void CHairShopFrameWork::SetHairColor(std::uint8_t ucColor) {
    if (!m_pkPreview || m_aucPreview[2] == ucColor) {
        return;
    }
    m_aucPreview[2] = ucColor;
    m_pkPreview->ApplyHairColor(m_aucPreview.data());
}

void CHairShopFrameWork::SetFace(std::uint8_t ucFace) {
    // The face is a row index of FaceInfo. An index without a row is ignored, so the preview keeps
    // the face it had.
    if (!m_pkPreview || !HairShopRow<FaceInfoTab>(ucFace)) {
        return;
    }
    m_aucPreview[3] = ucFace;
    m_pkPreview->ApplyFace(m_aucPreview.data());
}

void CHairShopFrameWork::SetGender(std::uint8_t ucGender) {
    // Any non-zero value becomes 1, because the value is compared with a single bit and then
    // shifted into bit 7.
    ucGender = ucGender ? 1 : 0;
    if (!m_pkPreview || HairShopGender(m_aucPreview[0]) == ucGender) {
        return;
    }
    m_aucPreview[0] =
        static_cast<std::uint8_t>((m_aucPreview[0] & ~kHairShopGenderBit) | ucGender << 7);
    // Hair styles are offered by gender, so a switch away from the owned gender starts from the
    // first grade 0 choices, and an empty list keeps the current part. Switching back restores the
    // owned looks and drops what was tried.
    if (ucGender != m_ucOwnedGender) {
        AppearanceList kHair, kColors, kFaces;
        ListHairStyles(GetBaseClass(m_aucPreview[0] >> 2 & 0x1F), ucGender, 0, kHair);
        ListHairColors(0, kColors);
        ListFaces(0, kFaces);
        m_aucPreview[1] = HairShopFirstOr(kHair, m_aucPreview[1]);
        m_aucPreview[2] = HairShopFirstOr(kColors, m_aucPreview[2]);
        m_aucPreview[3] = HairShopFirstOr(kFaces, m_aucPreview[3]);
    } else {
        m_aucPreview[1] = m_ucOwnedHair;
        m_aucPreview[2] = m_ucOwnedColor;
        m_aucPreview[3] = m_ucOwnedFace;
    }
    ApplyPreviewLooks();
}

void CHairShopFrameWork::ApplyPreviewLooks() {
    if (!m_pkPreview) {
        return;
    }
    // The whole record is applied at once, unlike in the single-part setters, because a change of
    // gender or a revert can alter all parts together.
    m_pkPreview->ApplyShape(m_aucPreview.data(), kHairShopLoadMode);
    m_pkPreview->Update(0.0f);
    if (m_pkModelRoot) {
        m_pkModelRoot->Update(0.0f, false);
    }
    RefreshPreview();
}

void CHairShopFrameWork::RevertPreview() {
    // The shop window comes to the front even when there is nothing to revert.
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance(); pkMgr && m_pkShopWin) {
        pkMgr->BringToFront(m_pkShopWin);
    }
    if (!m_pkPreview || GetOwnedLooks() == m_aucPreview) {
        return;
    }
    m_aucPreview = GetOwnedLooks();
    ApplyPreviewLooks();
}

// Tells which coupon kind the tried looks need. A change of gender decides the kind by itself;
// otherwise it is the highest need among the changed parts. A new face of grade 3 and new hair of
// grade 1 need 2 and 0, so the kind is 2. bChanged is reported apart because 0 is a valid kind.
std::uint8_t CHairShopFrameWork::GetCouponKind(bool& bChanged) const {
    if (HairShopGender(m_aucPreview[0]) != m_ucOwnedGender) {
        bChanged = true;
        return kGenderCouponKind;
    }
    bChanged = false;
    std::uint8_t ucKind = 0;
    if (m_aucPreview[3] != m_ucOwnedFace) {
        bChanged = true;
        ucKind = std::max(ucKind, HairShopNeed(HairShopRow<FaceInfoTab>(m_aucPreview[3]),
                                               kFaceInfoGradeOffset));
    }
    if (m_aucPreview[1] != m_ucOwnedHair) {
        bChanged = true;
        // Hair is looked up by its id, while the face and colour values are used directly as row
        // indices.
        ucKind = std::max(ucKind, HairShopNeed(FindHairInfoById(m_aucPreview[1]),
                                               kHairInfoGradeOffset));
    }
    if (m_aucPreview[2] != m_ucOwnedColor) {
        bChanged = true;
        ucKind = std::max(ucKind, HairShopNeed(HairShopRow<HairColorInfoTab>(m_aucPreview[2]),
                                               kHairColorInfoGradeOffset));
    }
    return bChanged ? ucKind : kNoChangeKind;
}

// Returns the lowest stocked kind that covers the need, or -1. With counts 0, 0 and 2 and a need
// of 1 the result is 2, if 2 is below the limit. The last kind is left out while the gender is
// unchanged.
std::int32_t CHairShopFrameWork::FindCoupon(std::uint8_t ucKind) const {
    const std::size_t uiLimit =
        HairShopGender(m_aucPreview[0]) == m_ucOwnedGender ? HairShop::kCouponKinds - 1
                                                           : HairShop::kCouponKinds;
    for (std::size_t k = ucKind; k < uiLimit; ++k) {
        if (m_kCoupons[k].m_usCount == 0) {
            continue;
        }
        // A stocked kind without an item ends the search; higher kinds are not tried.
        if (m_kCoupons[k].m_usItemId == HairShop::kNoCouponItem) {
            return -1;
        }
        return static_cast<std::int32_t>(k);
    }
    return -1;
}

void CHairShopFrameWork::ConfirmPurchase() {
    bool bChanged = false;
    const std::uint8_t ucKind = GetCouponKind(bChanged);
    if (!bChanged) {
        ShowBox(kNothingChangedText);
        return;
    }
    // A need beyond the coupon kinds, or the value for no change, ends here before it can be used
    // as an index.
    if (ucKind >= HairShop::kCouponKinds) {
        return;
    }
    const std::int32_t iCoupon = FindCoupon(ucKind);
    if (iCoupon < 0) {
        ShowBox(kNoCouponText);
        return;
    }
    // The item is needed for its name, which the question shows. Without an item row no question
    // appears and nothing is bought.
    const ItemInfo kItem = GetItemInfo(m_kCoupons[static_cast<std::size_t>(iCoupon)].m_usItemId);
    if (!kItem) {
        return;
    }
    const std::string kName(kItem.GetName());
    m_uiLastBoxText = kConfirmPurchaseText;
    MsgBox* pkBox =
        ShowMsgBoxModal(2, HairShopText(kConfirmPurchaseText), {FormatArg(kName.c_str())});
    if (!pkBox) {
        return;
    }
    MsgBoxMessage kYes;
    kYes.m_iKind = MSG_PURCHASE_CONFIRMED;
    // The first button sends the message to HandleMessage; the second has none, so declining
    // changes nothing.
    pkBox->SetTargets(this, &kYes, nullptr);
}

void CHairShopFrameWork::Leave() {
    // The request is sent once per visit. The room stays open until the character list arrives,
    // and OnCharList then changes the framework.
    if (m_bLeaveSent) {
        return;
    }
    const std::uint8_t ucBody = 0;
    SendToWorld(AccountLogin::kUser, HairShop::kLeaveCommand, &ucBody, 1);
    m_bLeaveSent = true;
}

// --- messages -----------------------------------------------------------------------------

void CHairShopFrameWork::SendToWorld(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                     const void* pvBody, std::uint32_t uiSize) {
    if (!m_spNet) {
        return;
    }
    // The department takes the upper six bits and the command the lower ten: department 3 with
    // command 5 gives 3 * 1024 + 5 = 3077. A command of 1024 or more would spill into the
    // department.
    const std::uint16_t usOpcode = static_cast<std::uint16_t>(uiDepartment << 10 | uiCommand);
    // The opcode is appended before the body is sent, so it stands in front of the body in the
    // packet.
    m_spNet->Append(&usOpcode, sizeof(usOpcode));
    m_spNet->Send(pvBody, uiSize);
}

void CHairShopFrameWork::RequestCoupons() {
    const std::uint8_t ucBody = 0;
    SendToWorld(HairShop::kShopDepartment, HairShop::kCouponRequestCommand, &ucBody, 1);
}

void CHairShopFrameWork::SendPurchase() {
    // The message holds the tried looks and names no coupon. The owned looks stay unchanged until
    // OnPurchaseResult reports success.
    SendToWorld(HairShop::kShopDepartment, HairShop::kChangeLooksCommand, m_aucPreview.data(),
                static_cast<std::uint32_t>(m_aucPreview.size()));
}

std::int32_t CHairShopFrameWork::OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                          std::int32_t iLength, const std::uint8_t* pucPayload) {
    // A null payload or a negative length becomes an empty span, so the size checks below can
    // refuse it. The method returns the length for a packet it handled and 0 for one it did not.
    const std::span<const std::uint8_t> kPayload(
        pucPayload, pucPayload ? static_cast<std::size_t>(std::max(iLength, 0)) : 0);
    if (uiDepartment == HairShop::kShopDepartment) {
        if (uiCommand == HairShop::kCouponListCommand) {
            if (kPayload.size() < HairShop::kCouponListSize) {
                return 0;
            }
            OnCouponList(kPayload);
            return iLength;
        }
        if (uiCommand == HairShop::kChangeResultCommand) {
            const std::optional<std::uint16_t> kCode = AccountLogin::ReadCode(kPayload);
            if (!kCode) {
                return 0;
            }
            OnPurchaseResult(*kCode);
            return iLength;
        }
        return 0;
    }
    if (uiDepartment != AccountLogin::kUser) {
        return 0;
    }
    if (uiCommand == WorldLogin::kAcceptedCommand) {
        const std::optional<WorldLogin::CharList> kList = WorldLogin::ReadCharList(kPayload);
        if (!kList) {
            platform::Log(platform::LogLevel::Error,
                          "the world manager's character list is shorter than its count");
            return 0;
        }
        OnCharList(*kList);
        return iLength;
    }
    if (uiCommand == HairShop::kSessionResultCommand) {
        const std::optional<std::uint16_t> kCode = AccountLogin::ReadCode(kPayload);
        if (!kCode) {
            return 0;
        }
        // The flag is kept in LoginInfo until the connection closes, when Update uses it to choose
        // the text of the box.
        if (*kCode == HairShop::kSessionResultFlagged) {
            LoginInfo::Instance().m_bSessionResult = true;
        }
        return iLength;
    }
    return 0;
}

void CHairShopFrameWork::OnCouponList(std::span<const std::uint8_t> kPayload) {
    const std::optional<HairShop::CouponListAnswer> kAnswer = HairShop::ReadCouponList(kPayload);
    // An unreadable answer or one with another result leaves the present coupons as they are.
    if (kAnswer && kAnswer->m_usResult == HairShop::kResultOk) {
        m_kCoupons = kAnswer->m_kCoupons;
    }
}

void CHairShopFrameWork::OnPurchaseResult(std::uint16_t usResult) {
    switch (usResult) {
    case HairShop::kResultOk: {
        ShowBox(kPurchasedText);
        bool bChanged = false;
        // The kind must be worked out before the owned looks are replaced below; afterwards the
        // preview and the owned looks would match and no kind would be found.
        const std::uint8_t ucKind = GetCouponKind(bChanged);
        // The first test keeps the index inside the array, and the second keeps the count from
        // dropping below zero.
        if (ucKind < HairShop::kCouponKinds && m_kCoupons[ucKind].m_usCount > 0) {
            --m_kCoupons[ucKind].m_usCount;
        }
        // The bought looks become the owned ones, so another purchase without further changes
        // reports that nothing changed.
        m_ucOwnedHair = m_aucPreview[1];
        m_ucOwnedColor = m_aucPreview[2];
        m_ucOwnedFace = m_aucPreview[3];
        m_ucOwnedGender = HairShopGender(m_aucPreview[0]);
        break;
    }
    case HairShop::kResultRefused1:
    case HairShop::kResultRefused2:
        ShowCodeBox(kRefusedText, usResult);
        break;
    case HairShop::kResultNoCoupon:
        ShowBox(kNoCouponText);
        break;
    case HairShop::kResultFailed:
        ShowCodeBox(kFailedText, usResult);
        break;
    case HairShop::kResultUnavailable:
        ShowBox(kUnavailableText);
        break;
    // An unknown result shows no box and leaves the looks and coupons alone.
    default:
        break;
    }
}

void CHairShopFrameWork::OnCharList(const WorldLogin::CharList& kList) {
    // The session and the character slots are stored before the switch, so the new data is in
    // place when character selection starts.
    LoginInfo::Instance().m_usWorldSession = kList.m_usSession;
    AccountCharData::Instance().SetCharSlots(kList.m_kRecords.data(), kList.m_kRecords.size(),
                                             kList.m_ucCount);
    if (m_spNet) {
        m_spNet->SendAck();
    }
    SwitchTo(&CharSelectFrameWork::ms_RTTI);
}

void CHairShopFrameWork::ShowBox(std::uint32_t uiTextId, std::int32_t iFirstButtonMessage) {
    m_uiLastBoxText = uiTextId;
    // The text goes through "%s", so a percent sign in it is not read as a format. A first-button
    // message of 0 means that the button just closes the box.
    MsgBox* pkBox = ShowMsgBoxModal(1, "%s", {FormatArg(HairShopText(uiTextId))});
    if (pkBox && iFirstButtonMessage != 0) {
        MsgBoxMessage kFirst;
        kFirst.m_iKind = iFirstButtonMessage;
        pkBox->SetTargets(this, &kFirst, nullptr);
    }
}

void CHairShopFrameWork::ShowCodeBox(std::uint32_t uiTextId, std::uint16_t usCode) {
    m_uiLastBoxText = uiTextId;
    // Code 5, for example, shows the text followed by "(5)".
    ShowMsgBoxModal(1, "%s(%d)", {FormatArg(HairShopText(uiTextId)), FormatArg(usCode)});
}

void CHairShopFrameWork::HandleMessage(std::int32_t iKind, std::intptr_t, std::intptr_t) {
    switch (iKind) {
    case MSG_TO_ACCOUNT:
        SwitchTo(&AccountFrameWork::ms_RTTI);
        break;
    case MSG_PURCHASE_CONFIRMED:
        // A purchase that keeps the gender is sent at once. One that changes it needs a second
        // confirmation, whose first button leads to the next case.
        if (HairShopGender(m_aucPreview[0]) == m_ucOwnedGender) {
            SendPurchase();
        } else {
            m_uiLastBoxText = kConfirmGenderText;
            if (MsgBox* pkBox = ShowMsgBoxModal(2, "%s", {FormatArg(HairShopText(kConfirmGenderText))})) {
                MsgBoxMessage kYes;
                kYes.m_iKind = MSG_GENDER_CHANGE_CONFIRMED;
                pkBox->SetTargets(this, &kYes, nullptr);
            }
        }
        break;
    // The parts are set back to the first grade 0 choices of the new gender before sending, so
    // styles tried after the switch are not bought with it. The setters also write the preview
    // record, which SendPurchase then sends. An empty list keeps the part.
    case MSG_GENDER_CHANGE_CONFIRMED: {
        const std::uint8_t ucGender = HairShopGender(m_aucPreview[0]);
        AppearanceList kHair, kColors, kFaces;
        ListHairStyles(GetBaseClass(m_aucPreview[0] >> 2 & 0x1F), ucGender, 0, kHair);
        ListHairColors(0, kColors);
        ListFaces(0, kFaces);
        if (!kHair.empty()) {
            SetHair(static_cast<std::uint8_t>(kHair.front()));
        }
        if (!kColors.empty()) {
            SetHairColor(static_cast<std::uint8_t>(kColors.front()));
        }
        if (!kFaces.empty()) {
            SetFace(static_cast<std::uint8_t>(kFaces.front()));
        }
        SendPurchase();
        break;
    }
    case MSG_QUIT:
        // The connections are closed before the quit is requested; the box for a lost connection
        // ends here as well.
        NetMgr::Instance().DisconnectAll();
        RkFrameMgr::Instance().RequestQuit(0);
        break;
    default:
        break;
    }
}
