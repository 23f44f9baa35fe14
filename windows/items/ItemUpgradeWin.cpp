/*
 * Runs the upgrade of a bag item, from filling the slots to showing the result. Drops pass
 * DropAllowed and set the upgrade kind, which decides whether the material slots are usable and
 * which request is sent. TryUpgrade checks the slots and fills m_aucRequest; a normal upgrade then
 * waits for the confirmation dialog to call SendRequest, the other kinds call it directly.
 * SendRequest starts a roulette that Update advances, OnUpgradeResult stores the server's code and
 * lets it slow down, and ShowResult reports the outcome and clears the slots. While m_bStaging is
 * set, no new request starts and no slot can be taken back.
 */
#include "windows/items/ItemUpgradeWin.h"

#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "effects/SpriteEffect.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/SkillListParts.h"
#include "windows/items/ItemUpgradeMsgWin.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr std::uint32_t kUpTexture = 4; // "Game\MainInterface"
// TextData.
constexpr std::uint32_t kUpTitle = 0x33598174;
constexpr std::uint32_t kUpOkCaption = 0x9D06FADC;
constexpr std::uint32_t kUpOkIdleCaption = 0xCF06FADC;
constexpr std::uint32_t kUpOkRunningCaption = 0x30798C95;
constexpr std::uint32_t kUpCancelCaption = 0x97A4A8DF;
constexpr std::uint32_t kUpForgeCaption = 0x333F8F7E;
constexpr std::uint32_t kUpForgeCaption2 = 0xDFD9E4D8;
constexpr std::uint32_t kUpStoneTooltip = 0xD5174325;
constexpr std::uint32_t kUpItemTooltip = 0x92B9FCD4;
constexpr std::uint32_t kUpNotUpgradable = 0xB6E3E423;
constexpr std::uint32_t kUpNotAStone = 0x0726426A;
constexpr std::uint32_t kUpRunning = 0xC7E4E718;
constexpr std::uint32_t kUpNoItem = 0x699587F8;
constexpr std::uint32_t kUpNoStone = 0xCB510E0B;
constexpr std::uint32_t kUpStoneLevelLow = 0xCBFD210A;
constexpr std::uint32_t kUpStoneGrade = 0xB9DFB7B5;
constexpr std::uint32_t kUpStoneLevelHigh = 0xC7FA2512;
constexpr std::uint32_t kUpStoneCount = 0x946B8C9C;
constexpr std::uint32_t kUpStoneCount2 = 0x2B91B779;
// TextData2: the material slots' tooltips.
constexpr std::uint32_t kUpRedTooltip2 = 0x0CF1BF12;
constexpr std::uint32_t kUpBlueTooltip2 = 0xF0361326;
constexpr std::uint32_t kUpGoldTooltip2 = 0xF6351520;
// TextData3.
constexpr std::uint32_t kUpNotFromBag3 = 0x4779B4D5;
constexpr std::uint32_t kUpBraceletOnly3 = 0xF4333A4C;
constexpr std::uint32_t kUpStoneOfKind3 = 0x5FFCC4C7;
constexpr std::uint32_t kUpGradeDiffers3 = 0xED462021;
constexpr std::uint32_t kUpAtLimit3 = 0x4EA8C4C2;
constexpr std::uint32_t kUpMaterialsUnused3 = 0xEF71897F;
constexpr std::uint32_t kUpSpecialCaption3 = 0xBCE0AFCF;
constexpr std::uint32_t kUpBraceletResult3 = 0xF4333A4B;

constexpr std::uint8_t kUpStoneClass = 14;
constexpr std::uint8_t kUpRedClass = 19;
constexpr std::uint8_t kUpBlueClass = 20;
constexpr std::uint8_t kUpGoldClass = 25;
constexpr std::uint8_t kUpBraceletClass = 38;
constexpr std::uint32_t kUpGrade6 = 6;
// NC_ITEM requests: normal, grade 6, bracelet.
constexpr std::uint32_t kUpItemDept = 12;
constexpr std::uint32_t kUpGrade6Request = 109;
constexpr std::uint32_t kUpBraceletRequest = 111;
// Roulette speeds are in steps per second, so 15 means a step about every 0.067 seconds. The
// slowing is the speed lost per second once a reply is in.
constexpr float kUpRunSpeed = 15.0f;
constexpr float kUpSlowing = 1.8f;
// The crawl speed has to stay below this limit: StepStaging stops the marker only while the speed
// is under it, and sets the speed to kUpCrawlSpeed as soon as it falls below.
constexpr float kUpCrawlBelow = 1.7f;
constexpr float kUpCrawlSpeed = 1.6f;
constexpr float kUpMarkInterval = 2.0f / 3.0f;
// PlayResultScene uses the SCENE_ value as an index into the scenes loaded from this list, so the
// order here must match those values, and the list needs a name for each element of m_aupScenes.
const char* const kUpSceneFiles[] = {"SUCC_1", "SUCC_2", "FAIL_0", "FAIL_1", "DESTROY"};
const NiColorA kUpWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kUpYellow(1.0f, 1.0f, 0.0f, 1.0f);

// The material slots in the order the checks run: slot, class, refusal on drop, the
// three failed checks (grade, level, count).
struct UpMaterialRule {
    int m_iSlot;
    std::uint8_t m_ucClass;
    std::uint32_t m_uiWrongClass;
    std::uint32_t m_uiGrade;
    std::uint32_t m_uiLevel;
    std::uint32_t m_uiCount;
};
// The order red, blue, gold is relied on twice: DropAllowed indexes the table with the slot mode
// minus MODE_RED, and TryUpgrade copies the bag slots in this order into the request.
constexpr UpMaterialRule kUpMaterials[] = {
    {ItemUpgradeWin::kRedSlot, kUpRedClass, 0x09233929, 0xBFDF0804, 0x96CCDCC7, 0xD5BED8EF},
    {ItemUpgradeWin::kBlueSlot, kUpBlueClass, 0x1527306F, 0xA641020E, 0x90D6C329, 0xE1C2CF35},
    {ItemUpgradeWin::kGoldSlot, kUpGoldClass, 0x0C2A356E, 0xA5380513, 0x93DBC220, 0xD8C5D434},
};

// The result codes: which codes share a scene, a sound and a text.
struct UpOutcomeRow {
    std::uint16_t m_ausCodes[3]; // 0: unused
    ItemUpgradeWin::Outcome m_kOutcome;
};
using UpWin = ItemUpgradeWin;
// Each outcome gives the scene, the sound (-1 for none), the text file (1 to 3) and the text id,
// then the success and destroyed flags. Code 14339, for example, plays SCENE_SUCC_1 with sound 13,
// shows a TextData line and counts as a success. A text id of 0 makes ShowResult build the line
// from item names.
const UpOutcomeRow kUpOutcomes[] = {
    {{2242, 14338, 15361}, {UpWin::SCENE_NONE, -1, 1, 0x957ADDD1}},
    {{2243, 14339, 15367}, {UpWin::SCENE_SUCC_1, 13, 1, 0x23664B7C, true}},
    {{2244, 15368}, {UpWin::SCENE_SUCC_2, 12, 1, 0x24664B7C, true}},
    {{2245, 14340, 15369}, {UpWin::SCENE_FAIL_0, 14, 1, 0x729AA57A}},
    {{2246, 14341, 15370}, {UpWin::SCENE_FAIL_1, 14, 1, 0x12B4A27B}},
    {{2247, 15371}, {UpWin::SCENE_DESTROY, -1, 1, 0x24524480, false, true}},
    {{2248, 14342}, {UpWin::SCENE_NONE, -1, 1, 0xB6E3E423}},
    {{2249, 14343}, {UpWin::SCENE_NONE, -1, 2, 0xFF869D74}},
    {{2250, 14344}, {UpWin::SCENE_NONE, -1, 1, 0x7E92A6CB}},
    {{2251}, {UpWin::SCENE_NONE, -1, 1, 0x304F412D}},
    {{2255}, {UpWin::SCENE_NONE, -1, 1, 0x2B90B779}},
    {{2256}, {UpWin::SCENE_NONE, -1, 1, 0xC9114F0D}},
    {{2257}, {UpWin::SCENE_NONE, -1, 1, 0xC0575B11}},
    {{2258}, {UpWin::SCENE_NONE, -1, 1, 0x60DFB2B8}},
    {{2259}, {UpWin::SCENE_NONE, -1, 1, 0xA6EBB6AF}},
    {{2260}, {UpWin::SCENE_NONE, -1, 1, 0xA5E2B9B4}},
    {{14337}, {UpWin::SCENE_NONE, -1, 3, 0xED462021}},
    // Formatted with the names of the request's item and stone and of the bracelet stone.
    {{15362, 15364}, {UpWin::SCENE_NONE, -1, 3, 0}},
    {{15363}, {UpWin::SCENE_NONE, -1, 3, 0x4779B4D5}},
    {{15365}, {UpWin::SCENE_NONE, -1, 3, 0x4EA8C4C2}},
};

// File 2 is TextData2, 3 is TextData3, and any other number falls back to TextData. A missing text
// becomes an empty string, so the result can go straight into a std::string or a text control.
const char* UpText(int iFile, std::uint32_t uiId) {
    const char* pcText = iFile == 2 ? TextData2::GetText(uiId) : iFile == 3 ? TextData3::GetText(uiId)
                                                                            : TextData::GetText(uiId);
    return pcText ? pcText : "";
}
const char* UpT1(std::uint32_t uiId) { return UpText(1, uiId); }
const char* UpT3(std::uint32_t uiId) { return UpText(3, uiId); }

// An id that the item table does not know gives an empty name.
std::string UpItemName(std::uint16_t usId) {
    const ItemInfo kInfo = GetItemInfo(usId);
    return kInfo ? std::string(kInfo.GetName()) : std::string();
}

// 0xFF stands for no item and equals none of the class constants above, so callers can compare the
// result without a null check.
std::uint8_t UpClassOf(const Item* pkItem) {
    return pkItem ? static_cast<std::uint8_t>(pkItem->GetItemClass()) : 0xFF;
}

// Gives the bag slot that the forge slot's item came from, which is what the request carries. An
// empty or missing forge slot gives kNoSlot.
std::uint8_t UpBagSlot(const ForgeSlotInvWin* pkSlot) {
    return pkSlot && pkSlot->HasItem() ? static_cast<std::uint8_t>(pkSlot->GetSourceSlot())
                                       : ItemUpgradeWin::kNoSlot;
}

} // namespace

// A linear search over the table; a code that is not listed gives a default Outcome. Zeros are
// skipped because shorter rows are padded with them: without the test, code 0, which the timeout
// uses, would match the row of 2244.
ItemUpgradeWin::Outcome ItemUpgradeWin::OutcomeOf(std::uint16_t usCode) {
    for (const UpOutcomeRow& kRow : kUpOutcomes) {
        for (std::uint16_t usRowCode : kRow.m_ausCodes) {
            if (usRowCode != 0 && usRowCode == usCode) {
                return kRow.m_kOutcome;
            }
        }
    }
    return {};
}

bool ItemUpgradeWin::IsSuccessCode(std::uint16_t usCode) {
    return OutcomeOf(usCode).m_bSuccess;
}

ItemUpgradeWin::ItemUpgradeWin() {
    // The drag structure is a member that is filled anew whenever an item is taken back onto the
    // cursor, so its source and contents pointers are set once and stay valid as long as the
    // window lives.
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
    m_kRandom = [] { return static_cast<std::uint32_t>(std::rand()); };
    char acKey[32];
    for (int i = 0; i < 4; ++i) {
        // The loop reads the keys BR_UPSORCE01 to BR_UPSORCE04. The comparisons with these ids
        // skip 0, so an entry without a value matches no item.
        std::snprintf(acKey, sizeof(acKey), "BR_UPSORCE0%d", i + 1);
        m_ausBraceletStones[static_cast<std::size_t>(i)] = SingleDataTable::GetValue(acKey);
    }
    m_usGrade6Stone = SingleDataTable::GetValue("Grade6");
}

ItemUpgradeWin::~ItemUpgradeWin() {
    // The global drag pointer may still refer to this window's member, which is about to go;
    // without this reset it would dangle.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

ItemUpgradeWin* ItemUpgradeWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<ItemUpgradeWin>([&](ItemUpgradeWin& kWin) { return kWin.Create(pkOwner); });
}

bool ItemUpgradeWin::Create(IDirectMessenger* pkOwner) {
    // Set before anything else, since Reset at the end of Create already reaches the game through
    // it.
    m_pkOwner = pkOwner;
    for (std::size_t i = 0; i < m_aupScenes.size(); ++i) {
        m_aupScenes[i] = SpriteEffect::FromEffectScene(kUpSceneFiles[i]);
    }
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!BeginSkillListFrame(*this, kLayoutFile, "Frame", "ItemUpgradeWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kUpTexture);
    std::int32_t fx = 0, fy = 0, x = 0, y = 0, w = 0, h = 0;
    kBuilder.GetOrigin(fx, fy);
    if (!GetLayoutNodeRect(spLayout, "WinTitle", x, y, w, h)) {
        return false;
    }
    kBuilder.CreateTextAtNodeOffset("WinTitle", UpT1(kUpTitle), kUpYellow, 1, 0, 0);
    for (const char* pcPanel : {"Panel01", "Panel02", "Panel03"}) {
        kBuilder.CreateSpr(pcPanel, pkTexture);
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTexture);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, pkTexture);
    kBuilder.CreateSpr("Object01", pkTexture);
    if (RkWinBut* pkOk = kBuilder.CreateBut(CMD_OK, "OkNor", "OkClick", "OkOver", nullptr, pkTexture)) {
        m_pkOkCaption = kBuilder.CreateCaption(pkOk, UpT1(kUpOkCaption), kUpWhite, 5);
    }
    if (RkWinBut* pkCancel = kBuilder.CreateBut(CMD_CLOSE, "CancelNor", "CancelClick", "CancelOver", nullptr, pkTexture)) {
        kBuilder.CreateCaption(pkCancel, UpT1(kUpCancelCaption), kUpWhite, 5);
    }
    m_pkForgeText = kBuilder.CreateTextAtNodeOffset("ForgeText", UpT1(kUpForgeCaption), kUpWhite, 5, 0, 1);
    m_pkForgeText2 = kBuilder.CreateTextAtNodeOffset("ForgeText", UpT1(kUpForgeCaption2), kUpWhite, 5, 0, 20);
    kBuilder.CreateSpr("IconSlot", pkTexture);
    // The dialog gets a pointer to this window while the slots are still null. That works because
    // it reads them only when it is opened.
    m_pkMsgWin = ItemUpgradeMsgWin::New(pkOwner, this);

    char acNode[32];
    for (int i = 0; i < kSlotCount; ++i) {
        std::snprintf(acNode, sizeof(acNode), "ForgeSlot%02d", i + 1);
        // A slot whose node is missing from the layout stays null along with its frame, which is
        // why the other methods test both before use.
        if (!GetLayoutNodeRect(spLayout, acNode, x, y, w, h)) {
            continue;
        }
        RkWinSpr* pkFrame = kBuilder.CreateSpr(acNode, pkTexture);
        m_apkFrames[static_cast<std::size_t>(i)] = pkFrame;
        if (pkFrame) {
            pkFrame->Enable(true);
            pkFrame->SetTooltipWin(GetSharedTooltipWin());
        }
        // Node positions are turned into positions relative to the frame's origin, and the slot
        // sits one pixel inside its sprite. With the origin at 100 and a node at 140, the slot's x
        // is 41.
        ForgeSlotInvWin* pkSlot = ForgeSlotInvWin::New(x - fx + 1, y - fy + 1, i, this, pkOwner);
        m_apkSlots[static_cast<std::size_t>(i)] = pkSlot;
        if (!pkSlot) {
            continue;
        }
        // Every index that is not one of the four special slots is a stone slot of the ring.
        std::int32_t iMode = MODE_STONE;
        const char* pcTip = UpT1(kUpStoneTooltip);
        if (i == kItemSlot) {
            iMode = MODE_ITEM, pcTip = UpT1(kUpItemTooltip);
        } else if (i == kRedSlot) {
            iMode = MODE_RED, pcTip = UpText(2, kUpRedTooltip2);
        } else if (i == kBlueSlot) {
            iMode = MODE_BLUE, pcTip = UpText(2, kUpBlueTooltip2);
        } else if (i == kGoldSlot) {
            iMode = MODE_GOLD, pcTip = UpText(2, kUpGoldTooltip2);
        }
        pkSlot->SetMode(iMode);
        if (pkFrame) {
            pkFrame->SetTooltipText(pcTip);
        }
        pkSlot->SetCommandId(CMD_SLOT);
        pkSlot->SetCommandData(i);
        pkSlot->SetRightCommandId(CMD_SLOT_RIGHT);
        pkSlot->SetRightCommandData(i);
        pkSlot->SetMarked(true);
        pkSlot->Clear();
    }
    std::int32_t ox = 0;
    if (GetLayoutNodeRect(spLayout, "SlotOn", ox, y, w, h)) {
        m_pkSlotOn = kBuilder.CreateSpr("SlotOn", pkTexture);
    }
    if (GetLayoutNodeRect(spLayout, "SlotBomb", x, y, w, h)) {
        for (int i = 0; i < kMarkCount; ++i) {
            RkWinSpr* pkMark = kBuilder.CreateSpr("SlotBomb", pkTexture);
            if (pkMark) {
                // This spreads the marks 40 pixels apart, 45, 85, 125 and so on to the right of
                // the node. StepStaging moves each one onto a slot frame before it shows it.
                pkMark->SetPos(x - fx + 45 + 40 * i, y - fy);
                pkMark->Enable(false);
            }
            m_apkMarks[static_cast<std::size_t>(i)] = pkMark;
        }
    }
    if (m_pkSlotOn) {
        m_pkSlotOn->Enable(false);
    }
    Reset();
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.3f, 0.5f);
    return true;
}

// Null when the owner is not a GameFrameWork; callers test for that and then leave out the game's
// part.
GameFrameWork* ItemUpgradeWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwner);
}

void ItemUpgradeWin::SystemText(const char* pcText) const {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowSystemMessage(pcText);
    }
}

std::string ItemUpgradeWin::GetOkCaption() const {
    return m_pkOkCaption && m_pkOkCaption->GetText() ? m_pkOkCaption->GetText() : "";
}

std::string ItemUpgradeWin::GetForgeCaption() const {
    return m_pkForgeText && m_pkForgeText->GetText() ? m_pkForgeText->GetText() : "";
}

// Searches the ring from the highest index down and gives -1 when it is empty. PlaceItem keeps at
// most one stone in the ring, so the result is the stone in use.
int ItemUpgradeWin::LastStoneSlot() const {
    for (int i = kRingSlots - 1; i >= 0; --i) {
        if (m_apkSlots[static_cast<std::size_t>(i)] && m_apkSlots[static_cast<std::size_t>(i)]->HasItem()) {
            return i;
        }
    }
    return -1;
}

// A frame is enabled exactly while its slot is empty. Call this after each change to a slot's
// contents, or the frame keeps its old state.
void ItemUpgradeWin::RefreshFrame(int i) {
    RkWinSpr* pkFrame = GetSlotFrame(i);
    ForgeSlotInvWin* pkSlot = GetSlot(i);
    if (pkFrame && pkSlot) {
        pkFrame->Enable(!pkSlot->HasItem());
    }
}

void ItemUpgradeWin::MoveOnto(RkWinSpr* pkSprite, int iSlot) const {
    const RkWinSpr* pkFrame = GetSlotFrame(iSlot);
    if (pkSprite && pkFrame) {
        pkSprite->SetPos(pkFrame->GetX(), pkFrame->GetY());
    }
}

void ItemUpgradeWin::HideMarks() {
    if (m_pkSlotOn) {
        m_pkSlotOn->Show(false);
    }
    for (RkWinSpr* pkMark : m_apkMarks) {
        if (pkMark) {
            pkMark->Show(false);
        }
    }
}

// Brings the slots, the marks and the roulette state back to idle and tells the game that no
// upgrade is running. The upgrade kind is not touched here; OnClose resets it separately.
void ItemUpgradeWin::Reset() {
    HideMarks();
    for (int i = 0; i < kSlotCount; ++i) {
        if (ForgeSlotInvWin* pkSlot = GetSlot(i)) {
            pkSlot->Clear();
        }
        RefreshFrame(i);
    }
    m_bStaging = false;
    m_bReply = false;
    m_iStage = STAGE_IDLE;
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SetUpgradeRunning(false);
    }
    if (m_pkOkCaption) {
        m_pkOkCaption->SetText(UpT1(kUpOkIdleCaption));
    }
}

void ItemUpgradeWin::OnClose() {
    Reset();
    // Runs after Reset, so the slots are already empty and the change of kind prints no message
    // about removed stones.
    SetUpgradeKind(true, KIND_NORMAL);
    RkWinFrame::OnClose();
}

void ItemUpgradeWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_SLOT:
        TakeBackSlot(static_cast<std::int32_t>(data));
        return;
    case CMD_OK:
        TryUpgrade();
        return;
    case CMD_CLOSE:
        // Closing goes through the game, not through this window directly, and the Cancel button
        // sends the same command.
        if (GameFrameWork* pkGame = Game()) {
            pkGame->CloseItemUpgradeWin(true);
        }
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowPlayGuide("ItemUpgrade");
        }
        return;
    case CMD_SLOT_RIGHT:
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
    }
}

void ItemUpgradeWin::Update(float fTime) {
    // The time is kept first because StartStaging, which runs from a command and has no time of
    // its own, starts its timers from it. The roulette is stepped before the scene, so a scene
    // started by ShowResult gets its first update in the same frame.
    m_fNow = fTime;
    RkWinFrame::Update(fTime);
    StepStaging(fTime);
    if (m_pkPlaying && m_pkPlaying->IsPlaying()) {
        m_pkPlaying->Update(fTime);
    }
    if (m_pkPlaying && !m_pkPlaying->IsPlaying()) {
        m_pkPlaying = nullptr;
    }
}

// ---- drops -------------------------------------------------------------------------------------

bool ItemUpgradeWin::DropAllowed(ForgeSlotInvWin& kSlot, const RkWinDrop& kDrag) {
    const DropContents& kDrop = *kDrag.m_pkContents;
    if (kDrop.m_iLocation != ForgeSlotInvWin::kFromBag) {
        SystemText(UpT3(kUpNotFromBag3));
        return false;
    }
    if (kDrop.m_iKind != DropContents::KIND_ITEM || !kDrop.m_pkItem) {
        return false;
    }
    const Item* pkItem = kDrop.m_pkItem;
    const ItemInfo& kInfo = pkItem->GetInfo();
    const std::uint8_t ucClass = UpClassOf(pkItem);
    switch (kSlot.GetMode()) {
    case MODE_ITEM:
        // The item slot refuses items with an upgrade limit of 0, and also stones and materials of
        // whatever limit, because for those the limit field is the lowest item level they work on
        // (see TryUpgrade).
        if (kInfo.GetUpgradeLimit() == 0 || ucClass == kUpStoneClass || ucClass == kUpRedClass ||
            ucClass == kUpBlueClass || ucClass == kUpGoldClass) {
            SystemText(UpT1(kUpNotUpgradable));
            return false;
        }
        return true;
    case MODE_STONE: {
        if (ucClass != kUpStoneClass) {
            SystemText(UpT1(kUpNotAStone));
            return false;
        }
        // A stone is compared with the item only if one is already in place. With an empty item
        // slot any stone is accepted here, and the kind is then derived from the stone itself.
        const Item* pkTarget = m_apkSlots[kItemSlot] ? m_apkSlots[kItemSlot]->GetItem() : nullptr;
        if (!pkTarget) {
            return true;
        }
        const bool bBraceletItem = UpClassOf(pkTarget) == kUpBraceletClass;
        const std::string kBraceletStone = UpItemName(m_ausBraceletStones[0]);
        bool bBraceletStone = false;
        for (std::uint16_t usId : m_ausBraceletStones) {
            bBraceletStone = bBraceletStone || (usId != 0 && usId == pkItem->GetItemId());
        }
        // Bracelet stones are tested before the grade, so a bracelet stone of grade 6 is still
        // judged as a bracelet stone.
        if (bBraceletStone) {
            if (!bBraceletItem) {
                SystemText(FormatChecked(UpT3(kUpBraceletOnly3), {std::string(pkTarget->GetInfo().GetName())}).c_str());
                return false;
            }
            return true;
        }
        if (kInfo.GetUpgradeGrade() == kUpGrade6) {
            if (bBraceletItem) {
                SystemText(FormatChecked(UpT3(kUpStoneOfKind3), {kBraceletStone}).c_str());
                return false;
            }
            if (pkTarget->GetInfo().GetUpgradeGrade() != kInfo.GetUpgradeGrade()) {
                SystemText(UpT3(kUpGradeDiffers3));
                return false;
            }
            return true;
        }
        // An ordinary stone does not fit while a special kind is active. The message names the
        // bracelet stone if the item is a bracelet and otherwise speaks of the differing grade.
        if (m_iKind != KIND_NORMAL) {
            SystemText(bBraceletItem ? FormatChecked(UpT3(kUpStoneOfKind3), {kBraceletStone}).c_str()
                                     : UpT3(kUpGradeDiffers3));
            return false;
        }
        return true;
    }
    case MODE_RED:
    case MODE_BLUE:
    case MODE_GOLD: {
        // Needs MODE_RED, MODE_BLUE and MODE_GOLD to be consecutive and in the order of
        // kUpMaterials.
        const UpMaterialRule& kRule = kUpMaterials[kSlot.GetMode() - MODE_RED];
        if (ucClass != kRule.m_ucClass) {
            SystemText(UpT1(kRule.m_uiWrongClass));
            return false;
        }
        return true;
    }
    default:
        return false;
    }
}

bool ItemUpgradeWin::DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) {
    if (!DropAllowed(kSlot, kDrag)) {
        return false;
    }
    const Item* pkItem = kDrag.m_pkContents->m_pkItem;
    bool bBraceletStone = false;
    for (std::uint16_t usId : m_ausBraceletStones) {
        bBraceletStone = bBraceletStone || (usId != 0 && usId == pkItem->GetItemId());
    }
    // The kind comes from the dropped item alone, and the bracelet test goes first: a bracelet of
    // grade 6 gives KIND_BRACELET, while another item of grade 6 gives KIND_GRADE6.
    const std::int32_t iKind = UpClassOf(pkItem) == kUpBraceletClass || bBraceletStone ? KIND_BRACELET
                               : pkItem->GetInfo().GetUpgradeGrade() == kUpGrade6 ? KIND_GRADE6
                                                                                : KIND_NORMAL;
    // The kind must change before the item is placed. SetUpgradeKind empties the material slots
    // and may remove stones from the ring, so in the other order it could throw out what was just
    // dropped.
    if (iKind != m_iKind) {
        SetUpgradeKind(iKind == KIND_NORMAL, iKind);
    }
    PlaceItem(kSlot, kDrag);
    return true;
}

void ItemUpgradeWin::PlaceItem(ForgeSlotInvWin& kSlot, const RkWinDrop& kDrag) {
    const int iIndex = kSlot.GetIndex();
    // For the ring, the earlier item is the stone in any of its slots, so dropping a stone on slot
    // 5 while one lies in slot 2 empties slot 2. Other slots only replace their own content. An
    // empty ring gives -1, for which GetSlot must return null.
    const int iEarlier = iIndex >= kRingSlots ? iIndex : LastStoneSlot();
    if (ForgeSlotInvWin* pkEarlier = GetSlot(iEarlier); pkEarlier && pkEarlier->HasItem()) {
        pkEarlier->Clear();
        RefreshFrame(iEarlier);
    }
    kSlot.Take(kDrag);
    RefreshFrame(iIndex);
}

void ItemUpgradeWin::TakeBackSlot(std::int32_t iIndex) {
    ForgeSlotInvWin* pkSlot = GetSlot(iIndex);
    // While the roulette runs, the slots must keep showing what was sent, so nothing can be taken
    // back.
    if (m_bStaging || !pkSlot || !pkSlot->HasItem()) {
        return;
    }
    pkSlot->MoveToCursor(m_kDrag);
    RefreshFrame(iIndex);
    // A special kind is tied to the item. Once the item slot is empty, after taking out the item
    // or a stone that lay there without one, the window returns to normal, which also clears a
    // stone left in the ring.
    if (m_iKind != KIND_NORMAL && !m_apkSlots[kItemSlot]->HasItem()) {
        SetUpgradeKind(true, KIND_NORMAL);
    }
}

void ItemUpgradeWin::SetUpgradeKind(bool bNormal, std::int32_t iKind) {
    m_bNormal = bNormal;
    m_iKind = iKind;
    // This has to come before RefreshMaterialSlots at the end, which empties these slots. The
    // break keeps it to one message even if several materials were placed.
    if (!bNormal) {
        for (const UpMaterialRule& kRule : kUpMaterials) {
            if (m_apkSlots[static_cast<std::size_t>(kRule.m_iSlot)] &&
                m_apkSlots[static_cast<std::size_t>(kRule.m_iSlot)]->HasItem()) {
                SystemText(UpT3(kUpMaterialsUnused3));
                break;
            }
        }
    }
    if (m_pkForgeText) {
        if (bNormal) {
            m_pkForgeText->SetText(UpT1(kUpForgeCaption));
        } else {
            m_pkForgeText->FitText(UpT3(kUpSpecialCaption3), 0);
        }
    }
    if (m_pkForgeText2) {
        m_pkForgeText2->Show(bNormal);
    }
    // The normal kind always runs this step; a special kind runs it only if the grade 6 stone is
    // in the item table. Otherwise stones and tooltips stay as they are.
    const bool bStoneStep = iKind == KIND_NORMAL || GetItemInfo(m_usGrade6Stone);
    if (bStoneStep) {
        const Item* pkTarget = m_apkSlots[kItemSlot] ? m_apkSlots[kItemSlot]->GetItem() : nullptr;
        const std::string kTip = iKind == KIND_NORMAL ? std::string(UpT1(kUpStoneTooltip))
                                 : FormatChecked(UpT3(kUpStoneOfKind3),
                                                 {UpItemName(iKind == KIND_GRADE6 ? m_usGrade6Stone
                                                                                : m_ausBraceletStones[0])});
        for (int i = 0; i < kRingSlots; ++i) {
            ForgeSlotInvWin* pkSlot = GetSlot(i);
            // A stone stays only if an item is in place and both have the same grade. The item
            // compared is the one from before the current drop, because PlaceItem runs later. With
            // no item the stone is removed without a message.
            if (pkSlot && pkSlot->HasItem() &&
                !(pkTarget && pkTarget->GetInfo().GetUpgradeGrade() == pkSlot->GetItem()->GetInfo().GetUpgradeGrade())) {
                pkSlot->Clear();
                RefreshFrame(i);
                if (pkTarget) {
                    SystemText(UpT3(kUpGradeDiffers3));
                }
            }
            if (RkWinSpr* pkFrame = GetSlotFrame(i)) {
                pkFrame->SetTooltipText(kTip.c_str());
            }
        }
    }
    RefreshMaterialSlots();
}

void ItemUpgradeWin::RefreshMaterialSlots() {
    for (const UpMaterialRule& kRule : kUpMaterials) {
        if (ForgeSlotInvWin* pkSlot = GetSlot(kRule.m_iSlot)) {
            // Each call empties the material slots, also on the way back to the normal kind. The
            // frame therefore needs no RefreshFrame: with an empty slot, being enabled depends on
            // the kind alone.
            pkSlot->Clear();
            pkSlot->SetMarked(true);
        }
        if (RkWinSpr* pkFrame = GetSlotFrame(kRule.m_iSlot)) {
            pkFrame->Show(m_bNormal);
            pkFrame->Enable(m_bNormal);
        }
    }
}

// ---- the request -------------------------------------------------------------------------------

void ItemUpgradeWin::TryUpgrade() {
    if (m_bStaging) {
        SystemText(UpT1(kUpRunning));
        return;
    }
    ForgeSlotInvWin* pkItemSlot = m_apkSlots[kItemSlot];
    const Item* pkItem = pkItemSlot ? pkItemSlot->GetItem() : nullptr;
    if (!pkItem) {
        SystemText(UpT1(kUpNoItem));
        return;
    }
    const int iStone = LastStoneSlot();
    if (iStone < 0) {
        SystemText(UpT1(kUpNoStone));
        return;
    }
    const Item* pkStone = m_apkSlots[static_cast<std::size_t>(iStone)]->GetItem();
    // Both ids are kept for the result text, since by then the item in the slot may have changed
    // or gone. ShowResult resets them after use.
    m_usRequestItem = pkItem->GetItemId();
    m_usRequestStone = pkStone->GetItemId();
    m_iStoneRing = iStone;
    // The marker's success position lies opposite the stone on the ring of eight. The mask also
    // wraps negative values: a stone in slot 6 gives 2, one in slot 1 gives -3 and so 5.
    m_iTarget = (iStone - 4) & 7;
    const ItemInfo& kItemInfo = pkItem->GetInfo();
    const ItemInfo& kStoneInfo = pkStone->GetInfo();
    const std::uint32_t uiLevel = pkItem->GetUpgradeLevel();
    if (uiLevel >= kItemInfo.GetUpgradeLimit()) {
        SystemText(UpT3(kUpAtLimit3));
        return;
    }
    // Bracelet upgrades skip these three checks. For stones and materials GetUpgradeLimit is the
    // lowest item level they work on and GetUpgradeLevelTo the highest: a stone with 3 and 6
    // refuses an item at level 2 or 7. A stone of grade 0 fits every item grade.
    if (m_iKind != KIND_BRACELET) {
        if (uiLevel < kStoneInfo.GetUpgradeLimit()) {
            SystemText(UpT1(kUpStoneLevelLow));
            return;
        }
        if (kStoneInfo.GetUpgradeGrade() != 0 && kStoneInfo.GetUpgradeGrade() != kItemInfo.GetUpgradeGrade()) {
            SystemText(UpT1(kUpStoneGrade));
            return;
        }
        if (uiLevel > kStoneInfo.GetUpgradeLevelTo()) {
            SystemText(UpT1(kUpStoneLevelHigh));
            return;
        }
    }
    // Every failed material check is shown before the request is refused.
    bool bRefused = false;
    // Entries stay at kNoSlot for materials that were not placed, which are optional and pass
    // without a check.
    std::uint8_t aucMaterial[3] = {kNoSlot, kNoSlot, kNoSlot};
    for (std::size_t m = 0; m < 3; ++m) {
        const UpMaterialRule& kRule = kUpMaterials[m];
        const ForgeSlotInvWin* pkSlot = m_apkSlots[static_cast<std::size_t>(kRule.m_iSlot)];
        const Item* pkMaterial = pkSlot ? pkSlot->GetItem() : nullptr;
        if (!pkMaterial) {
            continue;
        }
        aucMaterial[m] = UpBagSlot(pkSlot);
        const ItemInfo& kInfo = pkMaterial->GetInfo();
        // Unlike a stone, a material gets no exception for grade 0: its grade has to equal the
        // item's.
        if (kInfo.GetUpgradeGrade() != kItemInfo.GetUpgradeGrade()) {
            SystemText(UpT1(kRule.m_uiGrade));
            bRefused = true;
        }
        if (uiLevel < kInfo.GetUpgradeLimit() || uiLevel > kInfo.GetUpgradeLevelTo()) {
            SystemText(UpT1(kRule.m_uiLevel));
            bRefused = true;
        }
        if (pkMaterial->GetCount() < 1 || pkMaterial->GetCount() > pkMaterial->GetMaxStack()) {
            SystemText(UpT1(kRule.m_uiCount));
            bRefused = true;
        }
    }
    if (bRefused) {
        return;
    }
    if (pkStone->GetCount() < 1 || pkStone->GetCount() > pkStone->GetMaxStack()) {
        SystemText(UpT1(kUpStoneCount));
        SystemText(UpT1(kUpStoneCount2));
        return;
    }
    m_uiFee = 0;
    // The order is item, stone, red, blue, gold. SendRequest and the confirmation dialog both read
    // this array by index, so they have to change together with it.
    m_aucRequest = {UpBagSlot(pkItemSlot), UpBagSlot(m_apkSlots[static_cast<std::size_t>(iStone)]), aucMaterial[0],
                    aucMaterial[1], aucMaterial[2]};
    // A normal upgrade ends here for now: the dialog calls SendRequest after a Yes, and nothing is
    // sent after a No or if the dialog could not be built.
    if (m_iKind == KIND_NORMAL) {
        RkWinMgr* pkManager = RkWinMgr::GetInstance();
        if (pkManager && m_pkMsgWin) {
            pkManager->DoModal(m_pkMsgWin);
        }
        return;
    }
    SendRequest();
}

void ItemUpgradeWin::SendRequest() {
    // The roulette starts before the message goes out, so an answer finds m_bStaging set and is
    // accepted by OnUpgradeResult. Without a game to send through, the roulette runs until the
    // reply timeout ends it.
    StartStaging();
    for (ForgeSlotInvWin* pkSlot : m_apkSlots) {
        if (pkSlot) {
            pkSlot->SetLocked(true);
        }
    }
    GameFrameWork* pkGame = Game();
    if (!pkGame) {
        return;
    }
    const auto& r = m_aucRequest;
    if (m_iKind == KIND_NORMAL) {
        // The fee stands between the blue and the gold slot in this call, so the arguments do not
        // simply follow the array.
        pkGame->SendItemUpgradeReq(r[0], r[1], r[2], r[3], m_uiFee, r[4]);
        return;
    }
    // The special kinds send only the item's and the stone's bag slots; the request number tells
    // the two kinds apart.
    const std::uint8_t aucBody[2] = {r[0], r[1]};
    pkGame->SendZoneMessage(kUpItemDept, m_iKind == KIND_GRADE6 ? kUpGrade6Request : kUpBraceletRequest, aucBody,
                            sizeof(aucBody));
}

// ---- the roulette ------------------------------------------------------------------------------

void ItemUpgradeWin::StartStaging() {
    if (m_pkOkCaption) {
        m_pkOkCaption->SetText(UpT1(kUpOkRunningCaption));
    }
    m_usResult = 0;
    // The time is that of the last Update. With a deceleration of 0 the speed stays at 15 steps
    // per second until a reply comes, however long that takes within the timeout.
    m_fStagingStart = m_fNow;
    m_kStepTimer.Restart(m_fNow);
    m_kStepTimer.m_fInterval = 1.0f / kUpRunSpeed;
    m_fStartSpeed = kUpRunSpeed;
    m_fDeceleration = 0.0f;
    m_bStaging = true;
    m_bReply = false;
    m_iStage = STAGE_RUNNING;
    m_iMarkStep = 0;
    m_iPosition = m_iTarget & 7;
    if (m_pkSlotOn) {
        MoveOnto(m_pkSlotOn, m_iPosition);
        m_pkSlotOn->Show(true);
    }
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SetUpgradeRunning(true);
    }
}

void ItemUpgradeWin::OnUpgradeResult(std::uint16_t usCode) {
    // A result with no roulette running (a late answer after the wait gave up) changes
    // nothing: it would lock the window in a roulette that never ends.
    if (!m_bStaging || m_bReply) {
        return;
    }
    // From here on StepStaging slows the marker. Setting m_bReply also switches off the timeout
    // and makes any second reply be ignored.
    m_fDeceleration = kUpSlowing;
    m_bReply = true;
    m_usResult = usCode;
    if (!IsSuccessCode(usCode)) {
        // A failure never stops on the success position.
        m_iTarget = (m_iTarget + 1 + static_cast<std::int32_t>(m_kRandom() % 7)) & 7;
    }
}

void ItemUpgradeWin::StepStaging(float fNow) {
    if (!m_bStaging) {
        return;
    }
    switch (m_iStage) {
    case STAGE_RUNNING: {
        // With no reply in time, the result code becomes 0 and is reported like any other result,
        // which also unlocks the window.
        if (!m_bReply && fNow - m_fStagingStart >= kReplyTimeout) {
            m_usResult = 0;
            ShowResult();
            return;
        }
        // The speed falls with the time since the start of the roulette, not since the reply. A
        // reply after 2 seconds drops it at once from 15 to 11.4, and the crawl begins about 7.4
        // seconds after the start. Fixing the speed at the crawl value also keeps it above zero
        // for the division below.
        float fSpeed = m_fStartSpeed - (fNow - m_fStagingStart) * m_fDeceleration;
        if (fSpeed < kUpCrawlBelow) {
            fSpeed = kUpCrawlSpeed;
        }
        m_kStepTimer.m_fInterval = 1.0f / fSpeed;
        const std::uint32_t uiSteps = m_kStepTimer.Update(fNow);
        if (uiSteps > 0) {
            if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
                pkSound->PlayInterfaceSoundByName("SFX_SlotOne");
            }
            // A slow frame can bring several steps at once; the remainder keeps the position on
            // the ring. From position 6, three steps lead to 1.
            m_iPosition = static_cast<std::int32_t>((static_cast<std::uint32_t>(m_iPosition) + uiSteps) % kRingSlots);
        }
        // The marker stops only at crawl speed and exactly on the target. If several steps in one
        // frame carry it past, it goes round once more.
        if (m_bReply && fSpeed < kUpCrawlBelow && m_iPosition == m_iTarget) {
            if (IsSuccessCode(m_usResult)) {
                m_iStage = STAGE_MARKS;
                // The restart gives the first mark a full interval of two thirds of a second after
                // the stop. The failed stage keeps the crawl interval instead, so its result
                // follows 0.625 seconds later.
                m_kStepTimer.Restart(fNow);
                m_kStepTimer.m_fInterval = kUpMarkInterval;
            } else {
                m_iStage = STAGE_FAILED;
            }
        }
        MoveOnto(m_pkSlotOn, m_iPosition);
        return;
    }
    case STAGE_FAILED:
        if (m_kStepTimer.Update(fNow) > 0) {
            ShowResult();
        }
        return;
    case STAGE_MARKS:
        if (m_kStepTimer.Update(fNow) == 0) {
            return;
        }
        if (m_iMarkStep < kMarkCount) {
            // The marks appear one by one on the success position, on the item and on the stone.
            const int aiOnto[kMarkCount] = {m_iTarget, kItemSlot, m_iStoneRing};
            if (m_iMarkStep == 0) {
                if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
                    pkSound->PlayInterfaceSoundByName("SFX_SlotEnd");
                }
            }
            if (m_pkSlotOn) {
                m_pkSlotOn->Show(false);
            }
            RkWinSpr* pkMark = m_apkMarks[static_cast<std::size_t>(m_iMarkStep)];
            MoveOnto(pkMark, aiOnto[m_iMarkStep]);
            if (pkMark) {
                pkMark->Show(true);
            }
        }
        // The extra step leaves the last mark visible for one more interval before the result is
        // shown and HideMarks removes it.
        if (++m_iMarkStep >= kMarkCount + 1) {
            ShowResult();
        }
        return;
    default:
        return;
    }
}

void ItemUpgradeWin::PlayResultScene(std::int32_t iScene) {
    // The index is stored even if it has no scene, so the field tells what the last result asked
    // for, not what was really played.
    m_iPlayedScene = iScene;
    if (iScene < 0 || iScene >= static_cast<std::int32_t>(m_aupScenes.size())) {
        return;
    }
    SpriteEffect* pkScene = m_aupScenes[static_cast<std::size_t>(iScene)].get();
    RkWinSpr* pkFrame = GetSlotFrame(kItemSlot);
    if (!pkScene || !pkFrame) {
        return;
    }
    // A different scene that is still playing is taken off the item's frame first, so two scenes
    // never run there together.
    if (m_pkPlaying && m_pkPlaying != pkScene) {
        m_pkPlaying->Detach(pkFrame);
    }
    pkScene->Play(pkFrame);
    m_pkPlaying = pkScene;
}

void ItemUpgradeWin::ShowResult() {
    const Outcome kOutcome = OutcomeOf(m_usResult);
    PlayResultScene(kOutcome.m_iScene);
    if (kOutcome.m_iSound >= 0) {
        if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
            pkSound->PlayInterfaceSound(static_cast<std::uint32_t>(kOutcome.m_iSound));
        }
    }
    // Every row of kUpOutcomes names a text file from 1 to 3, so this branch can only be reached
    // by a code outside the table, such as the 0 set by the timeout.
    if (kOutcome.m_iTextFile == 0) {
        char acLine[64];
        std::snprintf(acLine, sizeof(acLine), " Upgrade Error (Code:%d)", static_cast<int>(m_usResult));
        SystemText(acLine);
    } else if (kOutcome.m_uiText != 0) {
        // Codes 15362 and 15364 are the rows with text id 0 and go to the branch below instead. It
        // prints nothing if either the item or the stone is unknown to the item table.
        SystemText(UpText(kOutcome.m_iTextFile, kOutcome.m_uiText));
    } else if (GetItemInfo(m_usRequestItem) && GetItemInfo(m_usRequestStone)) {
        SystemText(FormatChecked(UpT3(kUpBraceletResult3), {UpItemName(m_usRequestItem), UpItemName(m_usRequestStone),
                                                         UpItemName(m_ausBraceletStones[0])})
                       .c_str());
    }
    // Must come after the text and the scene but before m_usResult is changed, because it looks up
    // the outcome again to see whether the item was destroyed.
    ClearAfterResult();
    m_iStage = STAGE_IDLE;
    if (m_pkOkCaption) {
        m_pkOkCaption->SetText(UpT1(kUpOkIdleCaption));
    }
    m_usRequestItem = kNoItem;
    m_usRequestStone = kNoItem;
}

void ItemUpgradeWin::ClearAfterResult() {
    HideMarks();
    for (int i = 0; i < kSlotCount; ++i) {
        ForgeSlotInvWin* pkSlot = GetSlot(i);
        if (!pkSlot) {
            continue;
        }
        // A surviving item stays in its slot and is read again from its source, so a further
        // upgrade can follow at once. Stones and materials are cleared after every result, and the
        // item too if it was destroyed.
        if (i == kItemSlot && !OutcomeOf(m_usResult).m_bDestroyed) {
            pkSlot->RefreshFromSource();
        } else {
            pkSlot->Clear();
        }
        RefreshFrame(i);
    }
    // Ends the block on new requests and on taking items back. The request array returns to
    // kNoSlot, so no bag slot of the finished upgrade remains in it.
    m_bStaging = false;
    m_bReply = false;
    m_aucRequest = {kNoSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot};
    m_uiFee = 0;
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SetUpgradeRunning(false);
    }
}
