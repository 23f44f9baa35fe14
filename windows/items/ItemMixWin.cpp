/*
 * Runs the window that mixes two items of the same kind plus one material into a result. Items
 * dropped from the bag pass the checks in PlaceItem, while the slots still waiting show ghosts,
 * greyed previews of what belongs there. Once A, B and the material are filled, Ok opens a
 * question box; its answer locks the slots and sends the request. OnMixResult then either unlocks
 * the slots or reports the result, starts the flash and resets. The slots, m_aucRequest and
 * m_iResultId change together, so each way of emptying the window goes through ClearSlots.
 */
#include "windows/items/ItemMixWin.h"

#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemMixDataTab.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"
#include "effects/SpriteEffect.h"
#include "game/GameFrameWork.h"
#include "platform/Log.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/SkillListParts.h"
#include "windows/items/ItemInfoWin.h"

#include <string>

namespace {

constexpr std::uint32_t kMixTexture = 4;    // "Game\MainInterface"
constexpr std::uint32_t kMixPlanTexture = 11; // "Game\MainInterface_11"
// TextData3.
constexpr std::uint32_t kMixTitle3 = 0x36483349;
constexpr std::uint32_t kMixOkCaption3 = 0x7D90A894;
constexpr std::uint32_t kMixOkOffTip3 = 0x6DA5857B;
constexpr std::uint32_t kMixItemSlotTip3 = 0xD962211E;
constexpr std::uint32_t kMixResultSlotTip3 = 0xD4622226;
constexpr std::uint32_t kMixFromEquipment3 = 0x6A928276;
constexpr std::uint32_t kMixNotMixable3 = 0x6B9B8770;
constexpr std::uint32_t kMixTooLow3 = 0xBD1B1B26;
constexpr std::uint32_t kMixOtherKind3 = 0x49B8E0C8;
constexpr std::uint32_t kMixNotMaterial3 = 0x9EF2D52B;
constexpr std::uint32_t kMixAsk3 = 0x6C8BA3D6;
constexpr std::uint32_t kMixDone3 = 0x78FFDAE2;
constexpr std::int32_t kMixAskStyle = 2;
constexpr std::int32_t kMixFromEquipment = 1;
// The ghost cover, RGBA 0-255.
constexpr float kMixGhostGrey = 175.0f;
constexpr float kMixGhostAlpha = 100.0f;
const NiColorA kMixWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kMixYellow(1.0f, 1.0f, 0.0f, 1.0f);

// Null is turned into an empty string because the callers feed the text to FormatChecked or build
// a std::string from it.
const char* MixT3(std::uint32_t uiId) {
    const char* pcText = TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

// An id without an item row gives an empty name, which callers put into their messages unchanged.
std::string MixNameOf(std::uint16_t usId) {
    const ItemInfo kInfo = GetItemInfo(usId);
    return kInfo ? std::string(kInfo.GetName()) : std::string();
}

} // namespace

// ---- the slot --------------------------------------------------------------------------------

MixItemIcon* MixItemIcon::New(std::int32_t x, std::int32_t y, std::int32_t iIndex, RkWin* pkParent,
                              IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<MixItemIcon>([&](MixItemIcon& kSlot) {
        if (!kSlot.CreateSlot(x, y, iIndex, pkParent, pkOwner)) {
            return false;
        }
        // The two cover layers the ghost look uses.
        kSlot.CreateOverlayGeometry();
        // A fresh slot starts without the ghost look; the layers must exist before they are
        // tinted.
        kSlot.SetCovered(false);
        return true;
    });
}

// Brings the slot back to empty, enabled and uncovered, whatever it showed before. ShowGhost and
// PlaceItem both rely on this before they put something new in.
void MixItemIcon::Clear() {
    ForgeSlotInvWin::Clear();
    // A ghost hid the count (it holds none); a bag item shows its own again.
    SetCountShown(true);
    HideCount();
    Enable(true);
    SetCovered(false);
}

// Shows an item the player has not supplied. The Item is created from the id alone and does not
// come from the bag. The id 0xFFFF, or one without an item row, just leaves the slot empty.
void MixItemIcon::ShowGhost(std::uint16_t usItemId) {
    NiPointer<Item> spItem = usItemId != 0xFFFF && GetItemInfo(usItemId) ? ItemFactory::CreateById(usItemId) : nullptr;
    // Must come before the three calls below: it turns the count back on and takes the cover off,
    // so clearing later would undo the ghost look.
    Clear();
    if (!spItem) {
        return;
    }
    SetCountShown(false);
    SetItem(spItem, false);
    SetCovered(true);
}

void MixItemIcon::ShowTooltip() {
    // A ghost shows what it stands for.
    ItemInfoWin* pkInfo = ItemInfoWin::GetInstance();
    // The shared tooltip window is refilled on each showing, because other icons write into it as
    // well. A locked ghost, or a missing tooltip window, takes the base path.
    if (IsGhost() && !IsLocked() && pkInfo) {
        pkInfo->SetItem(GetItem());
        SetTooltipWin(pkInfo);
        ItemIcon::ShowTooltip();
        return;
    }
    ForgeSlotInvWin::ShowTooltip();
}

// Both layers get the same tint. Uncovered means zero in all four channels, so the layers stay in
// place but add nothing; covered is grey 175 at alpha 100 of 255.
void MixItemIcon::SetCovered(bool bCovered) {
    m_bCovered = bCovered;
    const float fGrey = bCovered ? kMixGhostGrey : 0.0f;
    const float fAlpha = bCovered ? kMixGhostAlpha : 0.0f;
    SetTintA(fGrey, fGrey, fGrey, fAlpha);
    SetTintB(fGrey, fGrey, fGrey, fAlpha);
}

// ---- the window ------------------------------------------------------------------------------

ItemMixWin::ItemMixWin() {
    // The window owns one drag record and its contents, and lends them to the cursor whenever an
    // item is taken back out of a slot.
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
    // Both rules come from the data table: the lowest upgrade level a mixed item may have, and the
    // one item id accepted as material.
    m_usMinUpgrade = static_cast<std::uint16_t>(SingleDataTable::GetValue("MixMinUpgrade"));
    m_usMaterialId = static_cast<std::uint16_t>(SingleDataTable::GetValue("AddMixItem"));
}

ItemMixWin::~ItemMixWin() {
    // The global drag pointer may still refer to this window's own member, which is about to go
    // away. Another source's drag is left alone.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

ItemMixWin* ItemMixWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<ItemMixWin>([&](ItemMixWin& kWin) { return kWin.Create(pkOwner); });
}

// Returns false without the frame layout or the flash scene. Other missing nodes are tolerated,
// which is why the rest of the class tests its widget and slot pointers for null.
bool ItemMixWin::Create(IDirectMessenger* pkOwner) {
    m_pkOwner = pkOwner;
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!BeginSkillListFrame(*this, kLayoutFile, "Frame", "ItemMixWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kMixTexture);
    std::int32_t fx = 0, fy = 0, x = 0, y = 0, w = 0, h = 0;
    kBuilder.GetOrigin(fx, fy);
    // Uses the general interface texture when the plan's own one is not available.
    kBuilder.CreateSpr("Plan01", GetInterfaceTexture(kMixPlanTexture) ? GetInterfaceTexture(kMixPlanTexture) : pkTexture);
    kBuilder.CreateSpr("IconSlot", pkTexture);
    kBuilder.CreateSpr("Panel01", pkTexture);
    kBuilder.CreateTextAtNode("WinTitle", MixT3(kMixTitle3), kMixYellow, 1);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsOver", "ClsClick", nullptr, pkTexture);
    m_pkOk = kBuilder.CreateButByPrefix(CMD_OK, "Ok", pkTexture, 3);
    if (m_pkOk) {
        kBuilder.CreateCaption(m_pkOk, MixT3(kMixOkCaption3), kMixWhite, 5);
    }
    // A clear sprite over Ok whose tooltip says why Ok is off; it takes the mouse only then.
    if (GetLayoutNodeRect(spLayout, "OkNor", x, y, w, h)) {
        m_pkOkCover = RkWinSpr::NewSized(x - fx, y - fy, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), this,
                                          "OkCover", 0);
        if (m_pkOkCover) {
            m_pkOkCover->SetAlpha(0.0f);
            m_pkOkCover->SetTooltipWin(GetSharedTooltipWin());
            m_pkOkCover->SetTooltipText(MixT3(kMixOkOffTip3));
        }
    }
    struct SlotNode {
        const char* m_pcNode;
        std::int32_t m_iSlot;
        std::uint32_t m_uiTip;
    };
    // Ties each layout node to its slot index. A tip of 0 means no frame tooltip, as for the
    // material, whose ghost already shows the wanted item.
    const SlotNode kNodes[] = {{"MixItemSlot01", SLOT_A, kMixItemSlotTip3},
                               {"MixItemSlot02", SLOT_B, kMixItemSlotTip3},
                               {"MaterialSlot", SLOT_MATERIAL, 0},
                               {"CplMixItem", SLOT_RESULT, kMixResultSlotTip3}};
    for (const SlotNode& kNode : kNodes) {
        if (!GetLayoutNodeRect(spLayout, kNode.m_pcNode, x, y, w, h)) {
            // The slot's entry is not set here, so GetSlot users have to cope with a slot that is
            // not there.
            continue;
        }
        if (kNode.m_iSlot == SLOT_RESULT) {
            // The flash plays on a clear sprite of the result's place.
            m_pkFlashSprite = RkWinSpr::NewSized(x - fx, y - fy, 1, 1, this, "MixFlash", 0);
        }
        if (RkWinSpr* pkFrame = kBuilder.CreateSpr(kNode.m_pcNode, pkTexture); pkFrame && kNode.m_uiTip != 0) {
            pkFrame->SetTooltipWin(GetSharedTooltipWin());
            pkFrame->SetTooltipText(MixT3(kNode.m_uiTip));
        }
        // The icon sits one pixel inside its frame: a node at x 130 in a frame at x 100 gives 31.
        MixItemIcon* pkSlot = MixItemIcon::New(x - fx + 1, y - fy + 1, kNode.m_iSlot, this, pkOwner);
        if (pkSlot) {
            // Left and right click send the same command, with the slot index as data, so either
            // button takes the item back.
            pkSlot->SetCommandId(CMD_SLOT);
            pkSlot->SetRightCommandId(CMD_SLOT);
            pkSlot->SetCommandData(kNode.m_iSlot);
            pkSlot->SetRightCommandData(kNode.m_iSlot);
            pkSlot->SetMarked(true);
            pkSlot->Clear();
        }
        m_apkSlots[static_cast<std::size_t>(kNode.m_iSlot)] = pkSlot;
    }
    m_upFlash = SpriteEffect::FromEffectScene(kFlashScene);
    if (!m_upFlash) {
        platform::Log(platform::LogLevel::Warning, "ItemMixWin: no effect scene %s", kFlashScene);
        return false;
    }
    if (NiNode* pkRoot = m_upFlash->GetRoot()) {
        pkRoot->SetTranslate(NiPoint3(0.0f, 0.0f, 1000.0f));
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.3f, 0.5f);
    // Needs the slots and the Ok button, so it comes after both; it puts up the material ghost and
    // turns Ok off.
    Reset();
    return true;
}

GameFrameWork* ItemMixWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwner);
}

void ItemMixWin::SystemText(const std::string& kText) const {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowSystemMessage(kText.c_str());
    }
}

bool ItemMixWin::IsFlashPlaying() const {
    return m_upFlash && m_upFlash->IsPlaying();
}

// Empties the slots and forgets the request and the result with them, so no bag slot of an earlier
// mix can be sent again. It leaves no ghosts; Reset adds the material's.
void ItemMixWin::ClearSlots() {
    for (MixItemIcon* pkSlot : m_apkSlots) {
        if (pkSlot) {
            pkSlot->Clear();
        }
    }
    m_aucRequest.fill(kNoSlot);
    m_iResultId = -1;
}

void ItemMixWin::Reset() {
    ClearSlots();
    ShowMaterialGhost();
    SetOkDisabled(true);
}

void ItemMixWin::ShowMaterialGhost() {
    if (MixItemIcon* pkMaterial = GetSlot(SLOT_MATERIAL)) {
        pkMaterial->ShowGhost(m_usMaterialId);
    }
}

// Ok and its cover are always switched in opposite directions: the cover has to take the mouse
// while Ok is off to show the reason, and must let clicks through while Ok is on.
void ItemMixWin::SetOkDisabled(bool bDisabled) {
    if (m_pkOk) {
        m_pkOk->Enable(!bDisabled);
    }
    if (m_pkOkCover) {
        m_pkOkCover->Enable(bDisabled);
    }
}

// Entry for a drop on one of the slots; true means the item was taken. Only bag items qualify:
// worn equipment is refused with a message, other places silently.
bool ItemMixWin::DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) {
    const DropContents& kDrop = *kDrag.m_pkContents;
    if (kDrop.m_iKind != DropContents::KIND_ITEM || !kDrop.m_pkItem) {
        return false;
    }
    if (kDrop.m_iLocation == kMixFromEquipment) {
        SystemText(MixT3(kMixFromEquipment3));
        return false;
    }
    if (kDrop.m_iLocation != ForgeSlotInvWin::kFromBag) {
        return false;
    }
    if (!PlaceItem(kSlot.GetIndex(), kDrag)) {
        return false;
    }
    if (auto* pkMix = dynamic_cast<MixItemIcon*>(&kSlot)) {
        pkMix->SetCovered(false);
    }
    return true;
}

// Checks everything before touching the target slot, so a refused item leaves its earlier content
// in place. The result slot accepts nothing.
bool ItemMixWin::PlaceItem(std::int32_t iSlot, RkWinDrop& kDrag) {
    MixItemIcon* pkSlot = GetSlot(iSlot);
    const Item* pkItem = kDrag.m_pkContents ? kDrag.m_pkContents->m_pkItem : nullptr;
    if (!pkSlot || !pkItem) {
        return false;
    }
    if (iSlot == SLOT_A || iSlot == SLOT_B) {
        // An item is mixable when the mix table has an entry under its index name; ShowResultGhost
        // uses the same entry to find the result.
        if (!ItemMixDataTab::Instance().Find(pkItem->GetInfo().GetIndexName())) {
            SystemText(MixT3(kMixNotMixable3));
            return false;
        }
        // The minimum itself is allowed: with a minimum of 5, level 4 is refused and level 5
        // passes.
        if (pkItem->GetUpgradeLevel() < m_usMinUpgrade) {
            SystemText(FormatChecked(MixT3(kMixTooLow3), {static_cast<int>(m_usMinUpgrade)}));
            return false;
        }
        MixItemIcon* pkOther = GetSlot(iSlot == SLOT_A ? SLOT_B : SLOT_A);
        // With a real item on the other side the two must match, and the previews already fit.
        // Otherwise the new item sets the pair, so the other slot and the result are previewed
        // again from it.
        if (pkOther && pkOther->IsFilled()) {
            if (!pkItem->IsSameKind(pkOther->GetItem())) {
                SystemText(MixT3(kMixOtherKind3));
                return false;
            }
        } else if (pkOther) {
            pkOther->ShowGhost(pkItem->GetItemId());
            ShowResultGhost(pkItem);
        }
    } else if (iSlot == SLOT_MATERIAL) {
        if (pkItem->GetItemId() != m_usMaterialId) {
            SystemText(FormatChecked(MixT3(kMixNotMaterial3), {MixNameOf(m_usMaterialId)}));
            return false;
        }
    } else {
        return false;
    }
    // Removes the ghost or the item being replaced before the dragged one is taken in.
    pkSlot->Clear();
    pkSlot->Take(kDrag);
    // Ghosts must not count as filled here: after the first drop the other slot and the material
    // hold only ghosts, and Ok has to stay off.
    const bool bAll = GetSlot(SLOT_A) && GetSlot(SLOT_A)->IsFilled() && GetSlot(SLOT_B) && GetSlot(SLOT_B)->IsFilled() &&
                      GetSlot(SLOT_MATERIAL) && GetSlot(SLOT_MATERIAL)->IsFilled();
    if (bAll) {
        SetOkDisabled(false);
        // The result loses its grey cover to show that the mix can now be made; TakeBack puts the
        // cover on again.
        if (MixItemIcon* pkResult = GetSlot(SLOT_RESULT)) {
            pkResult->SetCovered(false);
        }
    }
    return true;
}

// Null clears the preview and the known result. Otherwise the mix table gives the result's name,
// and the item row of that name gives the id. The id is kept in a wider signed field, so -1 cannot
// clash with a 16-bit item id.
void ItemMixWin::ShowResultGhost(const Item* pkItem) {
    MixItemIcon* pkResult = GetSlot(SLOT_RESULT);
    if (!pkItem) {
        m_iResultId = -1;
        if (pkResult) {
            pkResult->Clear();
        }
        m_aucRequest[SLOT_RESULT] = kNoSlot;
        return;
    }
    const char* pcResult = ItemMixDataTab::Instance().Find(pkItem->GetInfo().GetIndexName());
    const ItemInfo kResult = pcResult ? GetItemInfoByName(pcResult) : ItemInfo();
    if (!kResult) {
        // No ghost; the preview stays as it was and no result is known.
        m_iResultId = -1;
        return;
    }
    m_iResultId = kResult.GetId();
    if (pkResult) {
        pkResult->ShowGhost(kResult.GetId());
    }
}

// Puts a real item back on the cursor and repairs the previews. Ghosts, locked slots and the
// result are ignored, so nothing can be pulled out while a request is pending.
void ItemMixWin::TakeBack(std::int32_t iSlot) {
    MixItemIcon* pkSlot = GetSlot(iSlot);
    if (iSlot == SLOT_RESULT || !pkSlot || !pkSlot->IsFilled() || pkSlot->IsLocked()) {
        return;
    }
    // The item has to reach the drag record before the slot is emptied.
    pkSlot->MoveToCursor(m_kDrag);
    pkSlot->Clear();
    if (iSlot == SLOT_MATERIAL) {
        const bool bItems = (GetSlot(SLOT_A) && GetSlot(SLOT_A)->IsFilled()) ||
                            (GetSlot(SLOT_B) && GetSlot(SLOT_B)->IsFilled());
        // With the material gone and neither item present, leftover previews are dropped too. If
        // an item remains, just the material turns back into a ghost.
        if (!bItems) {
            ClearSlots();
        }
        ShowMaterialGhost();
    } else {
        MixItemIcon* pkOther = GetSlot(iSlot == SLOT_A ? SLOT_B : SLOT_A);
        // The remaining item still decides the pair, so the emptied slot shows its ghost. With
        // none left, the other slot's ghost and the result preview go as well, while the material
        // stays.
        if (pkOther && pkOther->IsFilled()) {
            pkSlot->ShowGhost(pkOther->GetItemId());
        } else {
            if (pkOther) {
                pkOther->Clear();
            }
            ShowResultGhost(nullptr);
        }
    }
    // At least one part is missing now, so a result still shown goes back to being a preview.
    if (MixItemIcon* pkResult = GetSlot(SLOT_RESULT); pkResult && pkResult->HasItem()) {
        pkResult->SetCovered(true);
    }
    SetOkDisabled(true);
}

// Notes the bag slots of the three parts when the question is asked; the answer handler sends
// these noted values and does not read the slots again.
void ItemMixWin::AskConfirm() {
    for (std::int32_t iSlot : {SLOT_A, SLOT_B, SLOT_MATERIAL}) {
        if (MixItemIcon* pkSlot = GetSlot(iSlot); pkSlot && pkSlot->IsFilled()) {
            m_aucRequest[static_cast<std::size_t>(iSlot)] = static_cast<std::uint8_t>(pkSlot->GetSourceSlot());
        }
    }
    MixItemIcon* pkResult = GetSlot(SLOT_RESULT);
    // Without a previewed result there is no name to ask about, so no box appears and nothing can
    // be sent.
    if (!pkResult || !pkResult->HasItem()) {
        return;
    }
    m_pkBox = ShowMsgBox(kMixAskStyle, "%s",
                         {FormatChecked(MixT3(kMixAsk3), {MixNameOf(pkResult->GetItemId())})});
    if (m_pkBox) {
        // Routes the box's answer to this window's OnMessage.
        m_pkBox->SetParentTarget(this);
    }
}

// Holds the contents still between sending the request and the result; locking blocks TakeBack,
// disabling blocks clicks.
void ItemMixWin::SetSlotsLocked(bool bLocked) {
    for (MixItemIcon* pkSlot : m_apkSlots) {
        if (pkSlot) {
            pkSlot->SetLocked(bLocked);
            pkSlot->Enable(!bLocked);
        }
    }
}

void ItemMixWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId != MSG_ANSWER || !pvData) {
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        return;
    }
    const int iAnswer = *static_cast<const int*>(pvData);
    // Answer 0 is the one that starts the mix; with another answer the items stay where they are.
    if (iAnswer != 0) {
        return;
    }
    m_pkBox = nullptr;
    SetSlotsLocked(true);
    if (GameFrameWork* pkGame = Game()) {
        // The material goes first, then A and B, which differs from the order of the checks above.
        pkGame->SendItem105Req(m_aucRequest[SLOT_MATERIAL], m_aucRequest[SLOT_A], m_aucRequest[SLOT_B]);
    }
}

// A failed mix only unlocks the slots and keeps their items. A successful one empties the window
// for the next mix.
void ItemMixWin::OnMixResult(bool bSucceeded) {
    if (!bSucceeded) {
        SetSlotsLocked(false);
        return;
    }
    if (m_upFlash && m_pkFlashSprite) {
        m_upFlash->Play(m_pkFlashSprite);
    }
    // The message must be built before Reset, which clears slot A and sets the result id to -1. An
    // unknown name is put in as an empty string.
    const MixItemIcon* pkA = GetSlot(SLOT_A);
    const std::string kA = pkA && pkA->HasItem() ? std::string(pkA->GetItem()->GetInfo().GetName()) : std::string();
    const std::string kResult = m_iResultId >= 0 ? MixNameOf(static_cast<std::uint16_t>(m_iResultId)) : std::string();
    SystemText(FormatChecked(MixT3(kMixDone3), {kA, kResult}));
    Reset();
}

void ItemMixWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_SLOT:
        TakeBack(static_cast<std::int32_t>(data));
        return;
    case CMD_SLOT_RIGHT:
        return;
    case CMD_OK:
        AskConfirm();
        return;
    case CMD_CLOSE:
        m_pkBox = nullptr;
        // Closing goes through the game when there is one; the window manager is the fallback for
        // another kind of owner.
        if (GameFrameWork* pkGame = Game()) {
            pkGame->CloseItemMixWin(true);
        } else if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
    }
}

void ItemMixWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Repeats the Ok rule each frame, so the cover also comes up if Ok was disabled by some way
    // other than SetOkDisabled.
    if (m_pkOk && m_pkOkCover && !m_pkOk->IsEnabled()) {
        m_pkOkCover->Enable(true);
    }
    if (m_upFlash && m_upFlash->IsPlaying()) {
        m_upFlash->Update(fTime);
        // The effect may end during this very update, so it is tested again and taken off the
        // sprite in the same frame.
        if (!m_upFlash->IsPlaying() && m_pkFlashSprite) {
            m_upFlash->Detach(m_pkFlashSprite);
        }
    }
}

// Closes an open question box first, so that no answer can arrive for a closed window. Then the
// flash is detached and the slots emptied, before the base class closes the frame.
void ItemMixWin::OnClose() {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (m_pkBox && pkManager && pkManager->IsOpen(m_pkBox)) {
        pkManager->Close(m_pkBox);
    }
    m_pkBox = nullptr;
    if (m_upFlash && m_pkFlashSprite) {
        m_upFlash->Detach(m_pkFlashSprite);
    }
    ClearSlots();
    RkWinFrame::OnClose();
}
