// The mini house's furniture as the owner edits it and as players use it: the edit
// panel's item placed, dropped or shown, a piece taken in hand, the item menu, the repair
// window, the dice table's reward windows, and the right-click use of a piece with its
// emotion window and animation.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "data/ByteFields.h"
#include "data/Item.h"
#include "data/ItemInfoTab.h"
#include "data/MiniHouseTables.h"
#include "data/TextData.h"
#include "game/ItemWinViews.h"
#include "game/MHDiceGameTask.h"
#include "game/MiniHouseWinViews.h"
#include "minihouse/mhObject.h"
#include "ui/PopupMenuItems.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::int32_t kFoldPagesMessage = 218;
constexpr std::uint8_t kNewPieceState = 0;
// A new piece is added at this point and then put in hand by PlaceEditItem, so the position is
// only a starting value.
const NiPoint3 kNewPiecePosition(-100.0f, -100.0f, -100.0f);
// The item record bytes of a furniture item: its item id, its object id and its angle.
constexpr std::size_t kItemIdAt = 0;
constexpr std::size_t kObjectIdAt = 3;
// Offset 21 is not a multiple of four, so the angle is copied out with memcpy instead of being
// read through a float pointer.
constexpr std::size_t kAngleAt = 21;
// The menu commands.
constexpr std::int32_t kJoinTableCommand = 224;
constexpr std::int32_t kTableRewardCommand = 225;
constexpr std::int32_t kObjectInfoCommand = 191;
constexpr std::int32_t kPlaceCommand = 192;
constexpr std::int32_t kDropCommand = 193;
// ItemInfo.zrn: the NPC buy price and the sell-view price.
constexpr std::size_t kBuyPriceAt = 211;
constexpr std::size_t kSellPriceAt = 215;

// The RTTI test comes before the static_cast, so a missing window or one of another class gives
// null.
PopupMenuWin* EditMenuPopup(RkWin* pkWin) {
    return pkWin && IsKindOf(&PopupMenuWin::ms_RTTI, pkWin) ? static_cast<PopupMenuWin*>(pkWin) : nullptr;
}

} // namespace

// ---- the join and settings panels ---------------------------------------------------------------

void GameFrameWork::ResetMHJoinWin() {
    RkWin* pkJoin = GetWin(GameWinSlot::MHJoinWin);
    if (IMiniHouseJoinView* pkView = ViewOf<IMiniHouseJoinView>(pkJoin)) {
        pkView->ResetJoin(std::to_string(2).c_str());
    }
    CloseOnScreen(pkJoin);
}

std::string GameFrameWork::ShownMHPassword(const std::string& kPassword) {
    // Only the owner editing the house sees the password itself.
    if (ms_iMiniHouseState != kMiniHouseEditing) {
        // An empty password stays empty, so the shown text still tells whether one is set; any
        // other becomes the same fixed text, whatever its length.
        return kPassword.empty() ? "" : kHiddenPassword;
    }
    return kPassword;
}

void GameFrameWork::FillMHSettingsFromInfo() {
    const IMiniHouseInfoView* pkInfo = GetView<IMiniHouseInfoView>(GameWinSlot::MHInfoWin);
    // This is a copy, so the changes below do not reach the info window. Without that window,
    // default values are what the settings receive.
    MiniHouseInfoValues kValues = pkInfo ? pkInfo->GetHouseInfo() : MiniHouseInfoValues();
    if (kValues.m_kName.empty()) {
        kValues.m_kName = kValues.m_kOwnText;
    }
    kValues.m_kPassword = ShownMHPassword(kValues.m_kPassword);
    // The number's text is always rebuilt from m_iNumber, replacing whatever text the info window
    // supplied.
    kValues.m_kNumberText = std::to_string(kValues.m_iNumber);
    if (IMiniHouseSettingView* pkSettings =
            GetView<IMiniHouseSettingView>(GameWinSlot::MHSettingWin)) {
        pkSettings->SetHouseSettings(kValues);
    }
}

void GameFrameWork::RefillMHSettingsPassword() {
    const IMiniHouseInfoView* pkInfo = GetView<IMiniHouseInfoView>(GameWinSlot::MHInfoWin);
    const std::string kPassword = pkInfo ? pkInfo->GetHouseInfo().m_kPassword : std::string();
    // An empty password leaves the settings window's field as it is, unlike
    // FillMHSettingsFromInfo, which writes all the values.
    if (kPassword.empty()) {
        return;
    }
    if (IMiniHouseSettingView* pkSettings =
            GetView<IMiniHouseSettingView>(GameWinSlot::MHSettingWin)) {
        // The string is a temporary that dies at the end of this statement, so the pointer is
        // valid only during the call.
        pkSettings->SetPassword(ShownMHPassword(kPassword).c_str());
    }
}

void GameFrameWork::ShowMHEmotionWin(const mhObject* pkObject, std::uint8_t ucA, std::uint8_t ucB) {
    RkWin* pkWin = GetWin(GameWinSlot::MHEmotionWin);
    if (!pkWin || !pkObject) {
        return;
    }
    if (IMiniHouseEmotionView* pkView = ViewOf<IMiniHouseEmotionView>(pkWin)) {
        pkView->SetEmotionObject(pkObject->GetObjectId(), ucA, ucB);
    }
    // Half the window's size is taken off to centre it on the cursor: with the mouse at x 500 and
    // a width of 200, the left edge lands at 400.
    pkWin->SetPos(RkWin::ms_iMouseX - pkWin->GetWidth() / 2, RkWin::ms_iMouseY - pkWin->GetHeight() / 2);
    ShowOnScreen(pkWin);
}

// ---- the edit panel's item ---------------------------------------------------------------------

MiniHouseEditItem GameFrameWork::GetEditItem() const {
    const IEditRoomView* pkEdit = GetView<IEditRoomView>(GameWinSlot::MHEditRoomWin);
    // Callers take a null m_pkItem to mean that there is no item, and test it before using the
    // other fields.
    return pkEdit ? pkEdit->GetEditItem() : MiniHouseEditItem();
}

// Adds the panel's item to the room as a new piece, looks it up again by its object id and puts
// its model in hand in the move mode. The selection is cleared first, so that an earlier pick does
// not linger while the new piece is added.
void GameFrameWork::PlaceEditItem() {
    const MiniHouseEditItem kItem = GetEditItem();
    if (!kItem.m_pkItem) {
        return;
    }
    if (ms_iMiniHouseState < 1) {
        ShowSystemMessage(TextData2::GetText(kNotInMiniHouseText));
        return;
    }
    // The item may change under the server's messages: its record is read once.
    std::uint8_t aucData[ItemRecord::kSize];
    std::memcpy(aucData, kItem.m_pkItem->GetRecord().m_aucBytes, sizeof(aucData));
    FieldScene& scene = FieldScene::Instance();
    scene.ClearMiniHouseSelection();
    RkWin* pkControl = GetWin(GameWinSlot::MHMouseControlWin);
    ShowOnScreen(pkControl);
    QueueMessage(kFoldPagesMessage, 1, 0);
    const std::uint16_t usObject = GetU16(aucData + kObjectIdAt);
    float fAngle = 0.0f;
    std::memcpy(&fAngle, aucData + kAngleAt, sizeof(fAngle));
    // Only a result of 1 counts as added. The piece must be in the room before it can be found and
    // picked, which is why the adding comes first.
    if (scene.AddMiniHouseFurniture(usObject, GetU16(aucData + kItemIdAt), kNewPiecePosition, fAngle,
                                    kNewPieceState, true) == 1) {
        if (const mhObject* pkObject = scene.FindMiniHouseObject(usObject)) {
            scene.PickMiniHouseObject(pkObject->GetModel(), MiniHouseRoom::kMoveMouseMode, true);
            return;
        }
    }
    // Reached when the piece was not added and also when it was added but cannot be found; both
    // undo the selection and close the mouse window opened above.
    scene.ClearMiniHouseSelection();
    CloseOnScreen(pkControl);
}

// Takes a piece already in the room in hand, so nothing is added. The last pick argument is false
// here, where PlaceEditItem passes true for a new piece.
void GameFrameWork::EditMHObject(mhObject* pkObject) {
    FieldScene& scene = FieldScene::Instance();
    scene.ClearMiniHouseSelection();
    ShowOnScreen(GetWin(GameWinSlot::MHMouseControlWin));
    scene.PickMiniHouseObject(pkObject ? pkObject->GetModel() : nullptr, MiniHouseRoom::kMoveMouseMode, false);
    QueueMessage(kFoldPagesMessage, 1, 0);
}

void GameFrameWork::ShowMHObjectInfo(bool bFromItem) {
    if (ms_iMiniHouseState < 1) {
        ShowSystemMessage(TextData2::GetText(kNotInMiniHouseText));
        return;
    }
    MiniHouseRoom& room = FieldScene::Instance().GetMiniHouse();
    // kNone stands for "nothing to show": it remains when the panel has no item or when the
    // selected id matches no object, and the final test then skips the call.
    std::uint16_t usFurniture = mhObject::kNone;
    if (bFromItem) {
        const MiniHouseEditItem kItem = GetEditItem();
        usFurniture = kItem.m_pkItem ? kItem.m_pkItem->GetItemId() : mhObject::kNone;
    } else if (const mhObject* pkSelected = room.FindObject(room.GetSelected())) {
        usFurniture = pkSelected->GetItemId();
    }
    if (usFurniture != mhObject::kNone) {
        room.GetObjectController().ShowObjectInfo(usFurniture);
    }
}

void GameFrameWork::DropEditItem() {
    if (const MiniHouseEditItem kItem = GetEditItem(); kItem.m_pkItem) {
        DropEditItem(kItem.m_usLocation);
    }
}

// Builds the command list from the furniture row's value and kind. With value 1 an unplaced item
// gives 225, 192, 193 and a placed one 225, 191; with value 2 an unplaced item gives just 192,
// 193.
std::vector<std::int32_t> GameFrameWork::EditItemMenuCommands(std::uint32_t uiValue,
                                                              std::string_view kKindText, bool bPlaced) {
    const std::vector<std::int32_t> kStore =
        bPlaced ? std::vector<std::int32_t>{kObjectInfoCommand} : std::vector<std::int32_t>{kPlaceCommand, kDropCommand};
    // A "MINIGAME" piece with value 0 offers joining alone; the early return leaves out the place,
    // drop and info commands whatever bPlaced says.
    if (uiValue == 0 && kKindText == "MINIGAME") {
        return {kJoinTableCommand};
    }
    std::vector<std::int32_t> kCommands;
    if (uiValue == 1) {
        kCommands.push_back(kTableRewardCommand);
    }
    kCommands.insert(kCommands.end(), kStore.begin(), kStore.end());
    return kCommands;
}

void GameFrameWork::ShowEditItemMenu(bool bPlaced, std::int32_t iArg) {
    PopupMenuWin* pkMenu = EditMenuPopup(GetWin(GameWinSlot::PopupMenuWin));
    if (!pkMenu) {
        return;
    }
    // The popup window is reused, so entries from its last use must go before new ones are added.
    // This also happens when the item turns out to have no furniture row and the menu is not
    // opened.
    pkMenu->RemoveAllItems();
    const MiniHouseEditItem kItem = GetEditItem();
    const DataRow row = kItem.m_pkItem ? FindMiniHouseFurnitureOfItem(kItem.m_pkItem->GetItemId()) : DataRow{};
    if (!row) {
        return;
    }
    using Row = MiniHouseFurnitureRow;
    for (const std::int32_t iCommand : EditItemMenuCommands(
             row.U32(Row::kValueOffset), row.Text(Row::kKindOffset, Row::kKindSize), bPlaced)) {
        // The info entry has its own builder; the others are made from their command number. A
        // builder that returns null just leaves its entry out.
        PopupMenu* pkEntry = iCommand == kObjectInfoCommand ? GetObjectInfoMenuItem(1)
                                                            : GetCommandMenuItem(iCommand);
        if (pkEntry) {
            pkMenu->AddItem(pkEntry);
        }
    }
    pkMenu->AddItem(GetMenuCloseItem());
    // The fitting has to follow the last AddItem, because the size depends on the entries present.
    pkMenu->FitToItems(0);
    pkMenu->SetX(RkWin::ms_iMouseX);
    pkMenu->SetY(RkWin::ms_iMouseY);
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->OpenPopup(nullptr, pkMenu);
    }
    // Stored only once the menu has been built; the early returns above keep the previous
    // argument.
    m_iEditItemMenuArg = iArg;
}

// ---- the repair window ----------------------------------------------------------------------------

void GameFrameWork::ShowMHRepairObjWin(bool bShow, bool bKeep) {
    RkWin* pkRepair = GetWin(GameWinSlot::MHRepairObjWin);
    if (bShow) {
        // Dimming the inventory slots here is matched by UndimAllSlots on the closing path and in
        // SendMHRepair; a new way of closing the window must do the same.
        if (IInventoryView* pkInventory = GetInventoryView()) {
            pkInventory->DimAllSlots();
        }
        ShowOnScreen(pkRepair);
        return;
    }
    CloseOnScreen(pkRepair);
    ResetRepairObjWin();
    // bKeep lets the window close while the mouse mode and the selected object stay as they are.
    // Outside the editing state they are left alone too.
    if (!bKeep && ms_iMiniHouseState == kMiniHouseEditing) {
        LeaveRepairPick();
    }
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->UndimAllSlots();
    }
}

void GameFrameWork::LeaveRepairPick() {
    MiniHouseRoom& room = FieldScene::Instance().GetMiniHouse();
    // Only the repair mode is turned back into picking, so another mode, such as moving a held
    // piece, is not interrupted. The selection below is dropped in either case.
    if (room.GetMouseMode() == MiniHouseRoom::kRepairMouseMode) {
        room.SetMouseMode(MiniHouseRoom::kPickMouseMode);
    }
    room.SelectObject(mhObject::kNone);
    if (IRepairObjView* pkRepair = GetView<IRepairObjView>(GameWinSlot::MHRepairObjWin)) {
        pkRepair->ForgetObject();
    }
}

void GameFrameWork::SendMHRepair() {
    RkWin* pkRepair = GetWin(GameWinSlot::MHRepairObjWin);
    const IRepairObjView* pkView = ViewOf<IRepairObjView>(pkRepair);
    // The request is copied out before the window closes, since LeaveRepairPick makes the view
    // forget its object.
    const MiniHouseRepairRequest kRequest =
        pkView ? pkView->GetRepairRequest() : MiniHouseRepairRequest();
    SendMHRepair(kRequest.m_ucKitSlot, kRequest.m_usObjectId);
    CloseOnScreen(pkRepair);
    LeaveRepairPick();
    // This path closes the window without going through ShowMHRepairObjWin, so it has to undo the
    // dimming itself.
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->UndimAllSlots();
    }
}

// ---- the dice table ------------------------------------------------------------------------------

void GameFrameWork::ShowMHDiceReward() {
    RkWin* pkWin = GetWin(GameWinSlot::MHDiceRewardMoneyWin);
    const MiniHouseEditItem kItem = GetEditItem();
    if (!pkWin || !kItem.m_pkItem) {
        return;
    }
    const ItemInfo& info = kItem.m_pkItem->GetInfo();
    if (IDiceRewardView* pkView = ViewOf<IDiceRewardView>(pkWin)) {
        pkView->SetDiceReward(info.U32(kBuyPriceAt), info.U32(kSellPriceAt), kItem.m_usLocation);
    }
    ShowOnScreen(pkWin);
}

void GameFrameWork::RequestMHDiceRewardInfo() {
    const MiniHouseEditItem kItem = GetEditItem();
    // The reward window is only checked for here, not filled or shown; the request itself goes
    // through the dice game task.
    if (!GetWin(GameWinSlot::MHDiceRewardMoneyWin2) || !kItem.m_pkItem) {
        return;
    }
    // The smart pointer holds a reference, so the task stays alive for the length of the call.
    if (const NiPointer<MHDiceGameTask> spTask = GetDiceGameTask()) {
        spTask->RequestRewardMoneyInfo(kItem.m_usLocation);
    }
}

// ---- using a piece -------------------------------------------------------------------------------

std::uint16_t GameFrameWork::ChooseFurnitureAnimation(const mhObject& kObject) {
    using Row = MiniHouseObjAniRow;
    // The first row of the use kind carries both the starting id and the number of variants to
    // draw from. With id 40, count 3 and a draw of 5, row 40 + 5 % 3 = 42 is fetched and its id
    // returned.
    const DataRow first = FindMiniHouseObjAni(kObject.GetItemId(), Row::kUseKind, 0);
    if (!first) {
        return mhObject::kNone;
    }
    const std::uint8_t ucCount = first.U8(Row::kCountOffset);
    // Counts of 0 and 1 need no draw, and returning here also keeps the remainders below from
    // dividing by zero.
    if (ucCount <= 1) {
        return first.U16(Row::kIdOffset);
    }
    const std::uint32_t uiDraw = m_kFurnitureRandom ? m_kFurnitureRandom(ucCount)
                                                    : static_cast<std::uint32_t>(std::rand()) % ucCount;
    // The remainder is taken again because m_kFurnitureRandom, when set, may return a number not
    // below the count.
    const DataRow chosen = GetMiniHouseObjAni(first.U16(Row::kIdOffset) + uiDraw % ucCount);
    return chosen ? chosen.U16(Row::kIdOffset) : mhObject::kNone;
}

void GameFrameWork::NoteFurnitureAtPress(mhObject* pkObject) {
    if (!pkObject) {
        // A press on empty space clears all three ids, so neither a later release nor
        // UseMHFurniture works with an older piece.
        m_usLastAniObject = mhObject::kNone;
        m_usLastAniRow = mhObject::kNone;
        m_usPressedFurniture = mhObject::kNone;
        return;
    }
    m_usLastAniRow = ChooseFurnitureAnimation(*pkObject);
    m_usLastAniObject = pkObject->GetObjectId();
    // The first piece pressed is kept until the release, while the animation fields above follow
    // each call.
    if (m_usPressedFurniture == mhObject::kNone) {
        m_usPressedFurniture = pkObject->GetObjectId();
    }
}

// A piece is used only if the button comes up over the same object it went down on. The pressed id
// is cleared either way, so the next press starts afresh.
void GameFrameWork::NoteFurnitureAtRelease(mhObject* pkObject) {
    if (pkObject && pkObject->GetObjectId() == m_usPressedFurniture) {
        UseMiniHouseFurniture(pkObject);
    }
    m_usPressedFurniture = mhObject::kNone;
}

void GameFrameWork::UseMiniHouseFurniture(mhObject* pkObject) {
    // The comparison covers the repair mode and every mode numbered above it, so a right click
    // does not use furniture during those.
    if (!pkObject || FieldScene::Instance().GetMiniHouse().GetMouseMode() >= MiniHouseRoom::kRepairMouseMode) {
        return;
    }
    const DataRow row = FindMiniHouseFurnitureOfItem(pkObject->GetItemId());
    if (!row) {
        return;
    }
    bool bAnimated = false;
    // The animation is drawn anew, replacing the one chosen at the press; this later row is what
    // UseMHFurniture plays. For any other object the stored row is untouched and the window is
    // told there is no animation.
    if (m_usLastAniObject == pkObject->GetObjectId()) {
        m_usLastAniRow = ChooseFurnitureAnimation(*pkObject);
        bAnimated = m_usLastAniRow != mhObject::kNone;
    }
    // Both values are reduced to 0 or 1, so the window sees plain flags and not the table's raw
    // byte.
    ShowMHEmotionWin(pkObject, row.U8(MiniHouseFurnitureRow::kFlagOffset) != 0 ? 1 : 0, bAnimated ? 1 : 0);
}

void GameFrameWork::UseMHFurniture() {
    MiniHouseRoom& room = FieldScene::Instance().GetMiniHouse();
    // The ids were stored by an earlier click and the piece may have left the room since, so
    // object and animation are both looked up again before use.
    if (!room.FindObject(m_usLastAniObject) || !FindMiniHouseObjAniById(m_usLastAniRow)) {
        return;
    }
    room.GetObjectController().UseObject(m_usLastAniObject, m_usLastAniRow);
}

void GameFrameWork::ResetRepairObjWin() const {
    if (auto* pkRepair = GetView<IRepairObjView>(GameWinSlot::MHRepairObjWin)) {
        pkRepair->Reset();
    }
}

void GameFrameWork::ShowRepairKitSlot(std::int32_t iSlot) const {
    if (auto* pkRepair = GetView<IRepairObjView>(GameWinSlot::MHRepairObjWin)) {
        pkRepair->TakeRepairSlot(iSlot);
    }
}
