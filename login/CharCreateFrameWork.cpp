/*
 * Runs the character creation screen: it loads the room, shows a turning preview character, opens
 * the windows and sends the creation request. m_kShape holds the chosen looks as packed bytes and
 * is the shared state: the windows' choices change it, the Apply methods copy it onto the avatar,
 * and SubmitCreate sends it. Start builds scene, preview, windows and connection in that order,
 * and Stop takes them down again. Update handles packets, the answer timeout, the greeting
 * animation and the turning once per frame. Answers come in through OnPacket, while message box
 * buttons come back through HandleMessage.
 */
#include "login/CharCreateFrameWork.h"

#include "actors/ActorModelCache.h"
#include "actors/Avatar.h"
#include "actors/CharacterManager.h"
#include "app/NetMgr.h"
#include "app/NiApplication.h"
#include "app/ResourcePaths.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/ItemInfoTab.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"
#include "effects/SoundGroupBgm.h"
#include "effects/SoundMgr.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiSystem.h"
#include "login/AccountFrameWork.h"
#include "login/AppearanceOptions.h"
#include "login/CharCreateClassWin.h"
#include "login/CharCreateInfoWin.h"
#include "login/CharSelectFrameWork.h"
#include "login/LoginFrameStep.h"
#include "login/LoginInfo.h"
#include "login/LoginRoomLights.h"
#include "login/LoginRoomRender.h"
#include "login/LoginServices.h"
#include "login/ScreenAspect.h"
#include "platform/Log.h"
#include "ui/ImeEditWin.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"
#include "ui/UIUtil.h"
#include "world/WdFadeNode.h"

#include <cstring>

RkImplementFrameWork(CharCreateFrameWork, RkFrameWork);


namespace {

constexpr const char* kCharCreateMusic = "X_Rou.mp3";
constexpr const char* kCharCreateAnchorName = "Avatar01";
constexpr float kCharCreateCreateOutline = 0.0008f;
constexpr float kCharCreateAnchorScale = 1.5f;
constexpr int kCharCreateLoadKind = 2;

// Turns a missing text into an empty one, so the message box is not handed a null string.
const char* CharCreateText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

void CharCreateDestroy(RkWinMgr* pkMgr, RkWin* pkWin) {
    if (pkMgr && pkWin) {
        pkMgr->Destroy(pkWin);
    }
}

// The first hair style of the class line and gender (grade 0), 0 when none is offered.
std::uint8_t CharCreateFirstHair(const CharCreate::ShapeBytes& kShape) {
    AppearanceList kHair;
    // Byte 0 packs the class into bits 2 to 6 and the gender into bit 7. For 0x84 the shift by 2
    // and the mask give class 1, and the shift by 7 gives gender 1.
    ListHairStyles(static_cast<std::uint8_t>(kShape[0] >> 2 & 0x1F),
                   static_cast<std::uint8_t>(kShape[0] >> 7 & 1), 0, kHair);
    return kHair.empty() ? 0 : static_cast<std::uint8_t>(kHair.front());
}

} // namespace

CharCreateFrameWork::CharCreateFrameWork() = default;
CharCreateFrameWork::~CharCreateFrameWork() = default;

// The names begin with a backslash because they are appended directly to the resource folder.
const char* CharCreateFrameWork::GetCameraFile(std::int32_t iAspectKind) {
    return ScreenAspect::IsWide(iAspectKind) ? "\\Charcreate\\CreatCam_16_9.nif"
                                             : "\\Charcreate\\CreatCam_4_3.nif";
}

// Shared by the creation windows. On failure it reports through the engine's message hook, if one
// is set and a text was given, and returns false so that the window's Create can stop.
bool CharCreateFrameWork::LoadWindowLayout(const char* pcPath, const char* pcFailText,
                                           NiNodePtr& spLayout) {
    if (RkWinFrame::LoadLayout(pcPath, spLayout)) {
        return true;
    }
    if (pcFailText && NiMessageBoxHook) {
        NiMessageBoxHook(pcFailText, "LoadFail", 0);
    }
    return false;
}

// Makes the builder place parts relative to the node pcOrigin, normally the window's background.
// Without a name the origin stays at 0, 0.
void CharCreateFrameWork::StartBuilder(UIUtil& kBuilder, NiNode* pkLayout, RkWin* pkParent,
                                       const char* pcOrigin) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (pcOrigin) {
        GetLayoutNodeRect(pkLayout, pcOrigin, x, y, w, h);
    }
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(pkParent);
    kBuilder.SetOrigin(x, y);
}

// --- start and stop -----------------------------------------------------------------------

bool CharCreateFrameWork::Start(const RkFrameRecord* pkRecord) {
    RkFrameWork::Start(pkRecord);
    m_bRunning = false;
    // The order matters and the chain stops at the first failure: the preview needs the camera and
    // the anchor from the scene, and the info window gets the looks that the preview sets up.
    if (!CreateScene() || !CreatePreview() || !CreateWindows() || !TakeConnection()) {
        return false;
    }
    m_bRunning = true;
    // No slot is chosen yet; SubmitCreate looks for a free one.
    m_iSlot = -1;
    PlayMusic();
    return true;
}

bool CharCreateFrameWork::CreateScene() {
    m_spRoot = new NiNode;
    m_spLitNode = LoginRoomLights::MakeLitNode(0.58f);

    const std::string kFolder(GetMenuResourcePath());
    NiPointer<NiNode> spBack = LoadNifObject((kFolder + "\\CharCreate\\CreatBack.nif").c_str());
    if (!spBack) {
        platform::Log(platform::LogLevel::Error, "the creation room cannot be loaded");
        return false;
    }
    // Without the anchor there is nothing to hang the preview on nor to turn.
    NiNode* pkAnchor = NiDynamicCast<NiNode>(spBack->GetObjectByName(kCharCreateAnchorName));
    if (!pkAnchor) {
        platform::Log(platform::LogLevel::Error, "the creation room has no preview anchor");
        return false;
    }
    // Takes a reference before the anchor leaves its parent. Otherwise the detach could drop the
    // last one and delete the node.
    m_spAnchor = pkAnchor;
    if (NiNode* pkParent = pkAnchor->GetParent()) {
        pkParent->DetachChild(pkAnchor);
    }
    // The anchor moves from the room to the lit node, so what hangs on it, the preview model,
    // belongs to that node and not to the room.
    m_spLitNode->AttachChild(pkAnchor);
    m_spRoot->AttachChild(spBack);
    m_spRoot->AttachChild(m_spLitNode);

    NiPointer<NiNode> spCamScene =
        LoadNifObject((kFolder + GetCameraFile(ScreenAspect::CurrentKind())).c_str());
    NiAVObject* pkCamera = nullptr;
    if (!spCamScene || !FindFirstCamera(spCamScene, pkCamera)) {
        platform::Log(platform::LogLevel::Error, "the creation room has no camera");
        return false;
    }
    // The cast relies on FindFirstCamera having returned true, that is, on having found a camera.
    m_spCamera = static_cast<NiCamera*>(pkCamera);
    // The camera's scene joins the root so that the update below, and the one in each frame, reach
    // the camera too.
    m_spRoot->AttachChild(spCamScene);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
    m_spRoot->Update(0.0f, true);
    return true;
}

bool CharCreateFrameWork::CreatePreview() {
    // Paired with GiveBack in StopPreview.
    m_kToon.Take(m_spCamera, kCharCreateCreateOutline);
    m_spAnchor->SetScale(kCharCreateAnchorScale);
    m_kShape = {kInitialShapeByte, 0, 0, 0};
    // Byte 0 must be set before this call, since the hair list depends on the class and gender
    // packed in it.
    m_kShape[1] = CharCreateFirstHair(m_kShape);

    if (ActorModelCache* pkCache = ActorModelCache::GetInstance()) {
        pkCache->Clear();
    }
    CharacterManager* pkChars = CharacterManager::GetInstance();
    if (!pkChars) {
        return false;
    }
    // The looks and an empty equipment record.
    std::uint8_t aucBlock[Avatar::kShapeBlockSize];
    std::memcpy(aucBlock, m_kShape.data(), m_kShape.size());
    std::memset(aucBlock + m_kShape.size(), 0xFF, sizeof(aucBlock) - m_kShape.size());
    m_pkAvatar = pkChars->CreateAvatarFromShape(aucBlock, NiPoint3(0.0f, 0.0f, 0.0f),
                                                NiPoint3(0.0f, -1.0f, 0.0f), kCharCreateLoadKind);
    if (!m_pkAvatar) {
        platform::Log(platform::LogLevel::Error, "the creation preview cannot be made");
        return false;
    }
    m_pkAvatar->Update(0.0f);
    if (NiNode* pkModel = m_pkAvatar->GetRootNode()) {
        pkModel->Update(0.0f, false);
    }
    m_spAnchor->UpdateEffects();
    m_spAnchor->UpdateProperties();
    // Puts on the equipment, hangs the model on the anchor and starts the greeting. Until then the
    // avatar exists outside the scene.
    ApplyPreview();
    return true;
}

bool CharCreateFrameWork::CreateWindows() {
    m_ucTurning = 0;
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!pkMgr) {
        return true; // no window framework (a protocol-only run): the screen still works
    }
    // The creation windows' tooltips use the shared tooltip window.
    if (const auto& kMake = GetLoginServices().m_kMakeSharedToolTip) {
        // Has to come before the windows: CharCreateClassWin gives the shared tooltip window to
        // its lock picture while it is being created.
        m_pkTooltipWin = kMake();
    }
    m_pkInfoWin = CharCreateInfoWin::New(m_kShape.data(), this);
    m_pkViewCtrlWin = CharCreateViewCtrlWin::New(this);
    m_pkDescritWin = CharCreateDescritWin::New(this);
    if (m_pkDescritWin) {
        m_pkDescritWin->SetClass(1);
        // The window already starts at class 1, so SetClass changes nothing here and this call
        // does the first filling.
        m_pkDescritWin->Refresh();
    }
    m_pkStatWin = CharCreateStatWin::New(this);
    m_pkOkCancelWin = CharCreateOkCancelWin::New(this);
    m_pkClassWin = CharCreateClassWin::New(this);
    // Windows that were made are opened even if another one failed; the check for missing windows
    // follows further down. The casts give the list one common element type.
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkInfoWin), static_cast<RkWin*>(m_pkViewCtrlWin),
                         static_cast<RkWin*>(m_pkDescritWin), static_cast<RkWin*>(m_pkStatWin),
                         static_cast<RkWin*>(m_pkOkCancelWin), static_cast<RkWin*>(m_pkClassWin)}) {
        if (pkWin) {
            pkMgr->Open(pkWin);
        }
    }
    // The turn buttons stand below the middle of the screen, where on a small screen
    // (800 x 600) the description reaches from the right: they stay in front of it, to be
    // seen and hit.
    if (m_pkViewCtrlWin) {
        pkMgr->BringToFront(m_pkViewCtrlWin);
    }
    if (!m_pkInfoWin || !m_pkViewCtrlWin || !m_pkDescritWin || !m_pkStatWin || !m_pkOkCancelWin ||
        !m_pkClassWin) {
        platform::Log(platform::LogLevel::Error, "a creation window cannot be made");
        return false;
    }
    const std::uint16_t usSentinelLevel = SingleDataTable::GetValue(kSentinelLevelName);
    const AccountCharData& kAccount = AccountCharData::Instance();
    for (int i = 0; i < kAccount.GetCharSlotCount(); ++i) {
        const CharSlotInfo* pkSlot = kAccount.GetCharSlotByIndex(i);
        // One character at or above the level is enough. If the table gave 60, a level 60
        // character would unlock the class and a level 59 one would not. Empty slots come back as
        // null and are skipped.
        if (pkSlot && pkSlot->GetLevel() >= usSentinelLevel) {
            m_pkClassWin->SetSentinelAvailable(true);
            break;
        }
    }
    return true;
}

// Without a connection to the world server the start fails, as a creation could not be sent.
bool CharCreateFrameWork::TakeConnection() {
    m_spNet = NetMgr::Instance().GetWorld();
    return m_spNet != nullptr;
}

// Takes things down from the outside in: the windows go before the preview they control, and the
// preview before the scene it hangs in.
void CharCreateFrameWork::Stop() {
    m_kWait.Clear();
    m_spNet = nullptr;
    CloseWindows();
    StopPreview();
    ReleaseScene();
    RkFrameWork::Stop();
}

void CharCreateFrameWork::CloseWindows() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkInfoWin), static_cast<RkWin*>(m_pkViewCtrlWin),
                         static_cast<RkWin*>(m_pkDescritWin), static_cast<RkWin*>(m_pkStatWin),
                         static_cast<RkWin*>(m_pkOkCancelWin), static_cast<RkWin*>(m_pkClassWin)}) {
        CharCreateDestroy(pkMgr, pkWin);
    }
    if (const auto& kDestroy = GetLoginServices().m_kDestroySharedToolTip) {
        // The tooltip window goes after the windows that refer to it.
        kDestroy();
    }
    // Cleared because other methods, such as GetNameText and BackToCharSelect, test these pointers
    // and would otherwise reach destroyed windows.
    m_pkInfoWin = nullptr;
    m_pkViewCtrlWin = nullptr;
    m_pkDescritWin = nullptr;
    m_pkStatWin = nullptr;
    m_pkOkCancelWin = nullptr;
    m_pkClassWin = nullptr;
    m_pkTooltipWin = nullptr;
    if (pkMgr) {
        RkWinRequestQueue& kRequests = pkMgr->GetRequests();
        // Empties the manager's request queue, so nothing queued while the screen was open is
        // carried out after its windows are gone.
        while (kRequests.Count() > 0) {
            kRequests.Pop();
        }
    }
}

void CharCreateFrameWork::StopPreview() {
    m_kToon.GiveBack();
    // The character manager owns the preview; at shut-down it may be gone already.
    CharacterManager* pkChars = CharacterManager::GetInstance();
    // An avatar that the manager no longer holds must not be touched. Setting the pointer to null
    // makes DetachModel return at once.
    if (!pkChars || !pkChars->Contains(m_pkAvatar)) {
        m_pkAvatar = nullptr;
    }
    // The model leaves the anchor while both still exist; afterwards RemoveAll may delete the
    // characters.
    DetachModel();
    m_spAnchor = nullptr;
    m_pkAvatar = nullptr;
    if (pkChars) {
        pkChars->RemoveAll();
    }
    m_ucCurrentClass = 1;
    m_bWaitingForGreetingEnd = false;
}

void CharCreateFrameWork::ReleaseScene() {
    m_spAnchor = nullptr;
    m_spCamera = nullptr;
    m_spLitNode = nullptr;
    m_spRoot = nullptr;
}

// --- the preview --------------------------------------------------------------------------

void CharCreateFrameWork::DetachModel() {
    if (!m_pkAvatar || !m_spAnchor) {
        return;
    }
    if (NiNode* pkModel = m_pkAvatar->GetRootNode(); pkModel && pkModel->GetParent()) {
        pkModel->GetParent()->DetachChild(pkModel);
    }
}

// Attaches the model only if it has no parent, so it is harmless to call with the model already in
// place, as happens when SubmitCreate applies the preview again. The updates pass the anchor's
// properties, lights and position on to the model.
void CharCreateFrameWork::AttachModel() {
    if (!m_pkAvatar || !m_spAnchor) {
        return;
    }
    if (NiNode* pkModel = m_pkAvatar->GetRootNode(); pkModel && !pkModel->GetParent()) {
        m_spAnchor->AttachChild(pkModel);
    }
    m_spAnchor->UpdateProperties();
    m_spAnchor->UpdateEffects();
    m_spAnchor->Update(0.0f, true);
}

// Dresses the avatar in the starting items of its class line. It uses m_pkAvatar without a test,
// so the caller has to make sure there is one, as ApplyPreview does.
void CharCreateFrameWork::PutDefaultEquipment() {
    const std::int32_t iLine = GetClassLineIndex(m_ucCurrentClass);
    if (iLine < 0) {
        return;
    }
    const DataRow kRow = FindChrCreateEquip(iLine, m_ucEquipmentKey);
    if (!kRow) {
        return;
    }
    for (std::size_t i = 0; i < kChrCreateEquipItemCount; ++i) {
        // The row stores the item names as fixed-width fields one after another: item 2 begins two
        // widths after the offset. Empty fields and unknown items are passed over.
        const std::string_view kName = kRow.Text(
            kChrCreateEquipItemOffset + i * kChrCreateEquipItemSize, kChrCreateEquipItemSize);
        if (kName.empty()) {
            continue;
        }
        const ItemInfo kItem = GetItemInfoByName(kName);
        if (kItem) {
            m_pkAvatar->GetShape().EquipItemInfo(&kItem);
        }
    }
}

// Applies the shape first and the equipment second, because the items go onto the shape just
// applied. Then it attaches the model and restarts the greeting, whose end CheckGreetingEnd waits
// for.
void CharCreateFrameWork::ApplyPreview() {
    if (!m_pkAvatar) {
        return;
    }
    m_pkAvatar->ApplyShape(m_kShape.data(), kCharCreateLoadKind);
    PutDefaultEquipment();
    AttachModel();
    m_iAwaitedAction = kGreetingAction;
    m_pkAvatar->PlayAction(kGreetingAction, false, false);
    m_bWaitingForGreetingEnd = true;
    if (CharacterManager* pkChars = CharacterManager::GetInstance()) {
        NiApplication* pkApp = NiApplication::GetApplication();
        pkChars->UpdatePreviewChars(pkApp ? pkApp->GetCurrentTime() : 0.0f);
    }
}

void CharCreateFrameWork::SetClass(std::uint8_t ucClass) {
    // The mask 0x83 keeps bits 0, 1 and 7 and clears the class bits. With 0x84 and class 11, 0x80
    // is left, 11 shifted by 2 is 0x2C, and the result is 0xAC: a new class, the same gender.
    m_kShape[0] = static_cast<std::uint8_t>((m_kShape[0] & 0x83) | (ucClass & 0x1F) << 2);
    m_ucCurrentClass = ucClass;
    if (m_pkDescritWin) {
        // The two windows are refreshed here, but the model is not. RebuildPreview does that, and
        // CharCreateClassWin::SelectClass calls it right after.
        m_pkDescritWin->SetClass(ucClass);
        m_pkDescritWin->Refresh();
    }
    if (m_pkStatWin) {
        m_pkStatWin->SetClass(ucClass);
        m_pkStatWin->Refresh();
    }
}

// Goes on to ApplyPreview, which attaches the model again, only if the avatar accepts the new
// shape. If it does not, the model stays off the anchor.
void CharCreateFrameWork::RebuildPreview() {
    DetachModel();
    if (m_pkAvatar && m_pkAvatar->ApplyShape(m_kShape.data(), kCharCreateLoadKind)) {
        ApplyPreview();
    }
}

void CharCreateFrameWork::ResetLooks() {
    DetachModel();
    if (!m_pkAvatar || !m_pkAvatar->ApplyShape(m_kShape.data(), kCharCreateLoadKind)) {
        return;
    }
    // Byte 0 stays as it is, and the hair style is chosen anew to fit its class and gender. An
    // empty list of styles or faces gives 0.
    m_kShape[1] = CharCreateFirstHair(m_kShape);
    AppearanceList kFaces;
    ListFaces(0, kFaces);
    m_kShape[3] = kFaces.empty() ? 0 : static_cast<std::uint8_t>(kFaces.front());
    m_kShape[2] = 0;
    // The ApplyShape call above still used the old bytes, so the new looks reach the model here.
    ApplyPreview();
}

// This and the two methods below hand over the whole shape, so the changed byte must be in
// m_kShape before the call. They leave the equipment and the running animation code alone, unlike
// ApplyPreview.
void CharCreateFrameWork::ApplyFace() {
    if (m_pkAvatar) {
        m_pkAvatar->ApplyFace(m_kShape.data());
    }
}

void CharCreateFrameWork::ApplyHair() {
    if (m_pkAvatar) {
        m_pkAvatar->ApplyHair(m_kShape.data());
    }
}

void CharCreateFrameWork::ApplyHairColor() {
    if (m_pkAvatar) {
        m_pkAvatar->ApplyHairColor(m_kShape.data());
    }
}

void CharCreateFrameWork::PlayTurnPose() {
    if (m_pkAvatar) {
        m_pkAvatar->PlayAction(kTurnAction, false, false);
    }
}

void CharCreateFrameWork::PlayIdle() {
    if (m_pkAvatar) {
        m_pkAvatar->PlayAction(kIdleAction, false, false);
    }
}

// --- the request --------------------------------------------------------------------------

std::string CharCreateFrameWork::GetNameText() const {
    if (m_pkClassWin && m_pkClassWin->GetNameBox()) {
        const char* pcText = m_pkClassWin->GetNameBox()->GetText();
        return pcText ? pcText : "";
    }
    return m_kNameText;
}

bool CharCreateFrameWork::SubmitCreate() {
    ApplyPreview();
    m_iSlot = AccountCharData::Instance().GetFreeSlotNumber();
    const std::string kName = GetNameText();
    // CheckName gives 0 for an acceptable name and otherwise the id of the text that explains the
    // refusal. The box gets message 0, so closing it triggers nothing further.
    if (const std::uint32_t uiRefusal = CharCreate::CheckName(kName); uiRefusal != 0) {
        ShowBox(uiRefusal, 0);
        return false;
    }
    m_kName = MakeCharName(kName);
    // SendCreateRequest returns nothing, so the same two conditions, a free slot and a connection,
    // are tested here to tell the caller whether the request goes out.
    const bool bSent = m_iSlot != -1 && m_spNet;
    SendCreateRequest();
    if (m_pkClassWin && m_pkClassWin->GetNameBox()) {
        m_pkClassWin->GetNameBox()->DropFocus(true);
    }
    return bSent;
}

void CharCreateFrameWork::SendCreateRequest() {
    if (m_iSlot == -1 || !m_spNet) {
        return;
    }
    const auto kBody = CharCreate::MakeCreateRequest(m_iSlot, m_kName, m_kShape);
    // The department sits above the lower ten bits, which hold the command. Department 4 with
    // command 1 would give 4 * 1024 + 1 = 4097.
    const std::uint16_t usOpcode = CharCreate::kCharDepartment << 10 | CharCreate::kCreateCommand;
    // The opcode has to precede the body in the stream, so it is appended first and Send follows
    // with the rest.
    m_spNet->Append(&usOpcode, sizeof(usOpcode));
    m_spNet->Send(kBody.data(), static_cast<std::uint32_t>(kBody.size()));
    // Starts the time limit for the answer. OnCharCreated and OnCreateFailed end it; if it runs
    // out, Update calls OnNoAnswer.
    m_kWait.Begin(WAIT_CREATE);
}

void CharCreateFrameWork::BackToCharSelect() {
    SwitchTo(&CharSelectFrameWork::ms_RTTI);
    if (m_pkClassWin && m_pkClassWin->GetNameBox()) {
        m_pkClassWin->GetNameBox()->DropFocus(true);
    }
}

void CharCreateFrameWork::OnCharCreated(
    std::span<const std::uint8_t, CharCreate::kSlotRecordSize> kRecord) {
    m_kWait.End(WAIT_CREATE);
    CharSlotInfo kSlot;
    // Copies the server's record byte for byte into the slot. The span type fixes its length at
    // kSlotRecordSize.
    std::memcpy(kSlot.Bytes(), kRecord.data(), kRecord.size());
    // The new character is stored before the switch, so the selection screen can find it in the
    // account data.
    AccountCharData::Instance().AddCharSlot(kSlot);
    SwitchTo(&CharSelectFrameWork::ms_RTTI);
}

void CharCreateFrameWork::OnCreateFailed(std::uint16_t usCode) {
    m_kWait.End(WAIT_CREATE);
    // A code without a text gives 0 and shows no box. Otherwise the box's button empties the name
    // box and returns the focus to it.
    if (const std::uint32_t uiText = CharCreate::RefusalText(usCode); uiText != 0) {
        ShowBox(uiText, MSG_REFOCUS_NAME);
    }
}

// iButtonMessage is what HandleMessage receives once the player confirms; 0 means no follow-up.
void CharCreateFrameWork::ShowBox(std::uint32_t uiText, std::int32_t iButtonMessage) {
    m_uiLastBoxText = uiText;
    // The text goes in as an argument of "%s", so a percent sign inside it is not read as a
    // format.
    MsgBox* pkBox = ShowMsgBoxModal(1, "%s", {FormatArg(CharCreateText(uiText))});
    if (!pkBox) {
        // Without a box (no window framework) the answer follows at once.
        if (iButtonMessage != 0) {
            QueueMessage(iButtonMessage, 0, 0);
        }
        return;
    }
    MsgBoxMessage kButton;
    kButton.m_iKind = iButtonMessage;
    pkBox->SetTargets(this, &kButton, nullptr);
}

// Returns the packet's length when it was handled and 0 when it is unknown or cannot be read. A
// creation answer that cannot be read leaves the wait running, so the time limit still applies.
std::int32_t CharCreateFrameWork::OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                           std::int32_t iLength, const std::uint8_t* pucPayload) {
    using namespace CharCreate;
    // A null pointer or a negative length becomes an empty span, which keeps the readers below
    // within bounds.
    const std::span<const std::uint8_t> kPayload(
        pucPayload, pucPayload ? static_cast<std::size_t>(std::max(iLength, 0)) : 0);
    if (uiDepartment == kActDepartment && uiCommand == kIgnoredActCommand) {
        return iLength;
    }
    if (uiDepartment == kSessionDepartment && uiCommand == kSessionResultCommand) {
        const std::optional<std::uint16_t> kCode = ReadCode(kPayload);
        if (!kCode) {
            return 0;
        }
        if (*kCode == kSessionResultOther) {
            // Only remembered here. CheckLostConnection uses it later to choose the text when the
            // connection closes.
            LoginInfo::Instance().m_bSessionResult = true;
        }
        return iLength;
    }
    if (uiDepartment != kCharDepartment) {
        return 0;
    }
    if (uiCommand == kCreatedCommand) {
        const auto kRecord = ReadCreated(kPayload);
        if (!kRecord) {
            return 0;
        }
        OnCharCreated(*kRecord);
        return iLength;
    }
    if (uiCommand == kRefusedCommand) {
        const std::optional<std::uint16_t> kCode = ReadCode(kPayload);
        if (!kCode) {
            return 0;
        }
        OnCreateFailed(*kCode);
        return iLength;
    }
    return 0;
}

void CharCreateFrameWork::HandleMessage(std::int32_t iKind, std::intptr_t, std::intptr_t) {
    switch (iKind) {
    case MSG_TO_ACCOUNT:
        SwitchTo(&AccountFrameWork::ms_RTTI);
        break;
    case MSG_REFOCUS_NAME:
        if (m_pkClassWin && m_pkClassWin->GetNameBox()) {
            m_pkClassWin->GetNameBox()->TakeFocus();
            // Both the box and the stored name are emptied, so GetNameText gives an empty name
            // with or without windows.
            m_pkClassWin->GetNameBox()->SetText("");
        }
        m_kNameText.clear();
        break;
    case MSG_QUIT:
        NetMgr::Instance().DisconnectAll();
        RkFrameMgr::Instance().RequestQuit(0);
        break;
    default:
        break;
    }
}

// --- per frame ----------------------------------------------------------------------------

void CharCreateFrameWork::Update(float fTime) {
    LoginFrameStep::Begin(*this, m_spNet, kMaxPacketsPerFrame, fTime);
    if (m_spNet) {
        // Sends what is waiting after the frame's packets have been handled, which lets their
        // replies leave in the same frame.
        m_spNet->Flush();
    }
    if (m_spRoot) {
        m_spRoot->Update(fTime, true);
    }
    // Runs before the wait is advanced: a lost connection clears the wait, so the timeout does not
    // open a second box for the same loss.
    CheckLostConnection();
    if (m_kWait.Update(fTime) != 0) {
        OnNoAnswer();
    }
    CheckGreetingEnd();
    if (m_ucTurning) {
        NiApplication* pkApp = NiApplication::GetApplication();
        const float fDelta = pkApp ? pkApp->GetFrameTime() : 0.0f;
        // Scales the speed by the frame time, so the turn takes equally long at different frame
        // rates. Direction 1 turns by a positive angle, other values by a negative one.
        Rotate(fDelta * (m_ucTurnDirection == 1 ? kTurnSpeed : -kTurnSpeed));
    }
    if (CharacterManager* pkChars = CharacterManager::GetInstance()) {
        pkChars->UpdatePreviewChars(fTime);
    }
    PlayMusic();
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->Update(fTime);
    }
}

void CharCreateFrameWork::CheckLostConnection() {
    if (!m_spNet || !m_spNet->IsClosed()) {
        return;
    }
    NetMgr::Instance().DisconnectAll();
    m_spNet->Disconnect(); // the closed flag is taken: one box per loss
    m_kWait.Clear();
    LoginInfo& kInfo = LoginInfo::Instance();
    std::uint32_t uiText = kLostConnectionText;
    // A session result that arrived before the close replaces the general text. The flag is reset
    // so that it does not colour a later loss.
    if (kInfo.m_bSessionResult) {
        uiText = kSessionResultText;
        kInfo.m_bSessionResult = false;
    }
    ShowBox(uiText, MSG_QUIT);
}

// The world manager left the creation unanswered: the session is taken as lost. The
// connections are closed at once, and the box leads back to the login screen, where the
// next log-in connects anew.
void CharCreateFrameWork::OnNoAnswer() {
    platform::Log(platform::LogLevel::Error, "the world manager did not answer in time");
    NetMgr::Instance().CloseConnections();
    ShowBox(kLostConnectionText, MSG_TO_ACCOUNT);
}

void CharCreateFrameWork::CheckGreetingEnd() {
    if (!m_bWaitingForGreetingEnd || !m_pkAvatar) {
        return;
    }
    NiControllerSequence* pkSequence =
        m_pkAvatar->FindActionSequence(static_cast<std::uint32_t>(m_iAwaitedAction));
    // The greeting is over when the sequence's time has reached its last key. The flag is cleared
    // first, so the idle action starts once and not in each following frame. Without a sequence
    // the wait goes on.
    if (pkSequence && pkSequence->GetLastScaledTime() >= pkSequence->GetEndKeyTime()) {
        m_bWaitingForGreetingEnd = false;
        m_pkAvatar->PlayAction(kIdleAction, false, false);
    }
}

void CharCreateFrameWork::Rotate(float fAngle) {
    if (!m_pkAvatar || !m_pkAvatar->GetRootNode() || !m_spAnchor) {
        return;
    }
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(fAngle);
    // Turns the anchor and not the model, and adds to the rotation it already has, so the angle
    // survives when the model is detached and attached again.
    m_spAnchor->SetRotate(m_spAnchor->GetRotate() * kTurn);
}

void CharCreateFrameWork::PlayMusic() {
    SoundMgr* pkSound = SoundMgr::GetInstance();
    // Called every frame, this acts only while the music group exists and is silent. It thus
    // starts the music and starts it again when it ends, without cutting off what is playing.
    if (pkSound && pkSound->GetBgmGroup() && !pkSound->GetBgmGroup()->IsPlaying()) {
        pkSound->StopBgm();
        pkSound->GetBgmGroup()->SetFadeTime(0.0f);
        pkSound->PlayBgm(kCharCreateMusic);
    }
}

void CharCreateFrameWork::Render() {
    if (m_spCamera) {
        LoginRoomRender::Draw(m_spCamera, m_spRoot);
    }
}
