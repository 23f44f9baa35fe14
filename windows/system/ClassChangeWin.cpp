/*
 * Shows a class change offer and sends the player's acceptance. TakeClassChange fills the window
 * through SetClasses and SetCost; Confirm opens a question box, whose first button comes back as
 * message 27 to OnMessage. There CheckRequest tests the item, level, class and equipment, and
 * either the request goes out with the bag slot or a system message gives the reason. Success
 * reported to OnResult leads to character select. Create must have built the emblem maps and money
 * texts first, since the setters only change what it stored.
 */
#include "windows/system/ClassChangeWin.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/ChargedEffectTable.h"
#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/Money.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "effects/SpriteEffect.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/UIUtil.h"
#include "windows/system/MapViewRow.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kClassItemDepartment = 12;
constexpr std::uint32_t kClassChangeCommand = 94;
constexpr std::uint32_t kClassThemeTexture = 19;
constexpr std::uint32_t kClassHelpTexture = 4;
constexpr std::int32_t kClassConfirmStyle = 2;
constexpr int kClassCenter = 5;
constexpr int kClassRightMiddle = 6;
constexpr std::int32_t kClassUpToDisable = 3;
// The class change item's ItemInfo row: the level it needs.
constexpr std::size_t kClassItemLevelOffset = 127;
// A class-27 character wears the emblem of class 26.
constexpr std::uint8_t kClassEmblemAlias = 27;
constexpr std::uint8_t kClassEmblemOfAlias = 26;

// Pairs a class id with the layout node of its emblem. Create reads the table twice: the current
// class uses the name as it stands, the new class the same name with "01" added, so
// "ClassEmblemKnight" and "ClassEmblemKnight01".
struct ClassEmblemNode {
    std::uint8_t m_ucClass;
    const char* m_pcNode;
};
constexpr ClassEmblemNode kClassEmblems[] = {
    {4, "ClassEmblemGladiator"}, {5, "ClassEmblemKnight"},        {9, "ClassEmblemHolyknight"},
    {10, "ClassEmblemGuardian"}, {14, "ClassEmblemSharpshooter"}, {15, "ClassEmblemRanger"},
    {19, "ClassEmblemWarlock"},  {20, "ClassEmblemWizard"},       {24, "ClassEmblemCloser"},
    {25, "ClassEmblemAssassin"}, {26, "ClassEmblemSentinel"},
};

// The texts that the local check and the server's result show (third table).
const char* ClassCodeText(std::uint16_t usCode) {
    switch (usCode) {
    case ClassChangeWin::kCodeNotUsable:
        return TextData3::GetText(0x54A4445F);
    case ClassChangeWin::kCodeNoItem:
        return TextData3::GetText(0x079E4867);
    case ClassChangeWin::kCodeWearing:
        return TextData3::GetText(0x539A5864);
    default:
        // With null, OnMessage shows no text.
        return nullptr;
    }
}

std::string ClassMoneyText(std::uint64_t ullValue) {
    // The largest 64-bit value has 20 digits; with the blank and the terminator that makes 22
    // characters, so 32 are enough.
    char acText[32];
    std::snprintf(acText, sizeof(acText), "%" PRIu64 " ", ullValue);
    return acText;
}

const NiColorA kClassWhite(1.0f, 1.0f, 1.0f, 1.0f);

// An effect scene drawn in the window's coordinates, to be played on the sprite: moved by
// the sprite's negated place so it lands where it was drawn. Null without the scene.
std::unique_ptr<SpriteEffect> ClassSpriteEffect(const char* pcName, const RkWinSpr* pkSprite) {
    // For a sprite at (40, 25) the root moves to (-40, -25), so a shape drawn at (40, 25) lands on
    // the sprite's own origin. A returned effect has a root, which is why Create and Confirm use
    // GetRoot() without testing it.
    std::unique_ptr<SpriteEffect> upEffect = pkSprite ? SpriteEffect::FromEffectScene(pcName) : nullptr;
    if (!upEffect || !upEffect->GetRoot()) {
        return nullptr;
    }
    upEffect->GetRoot()->SetTranslate(
        NiPoint3(-static_cast<float>(pkSprite->GetX()), -static_cast<float>(pkSprite->GetY()), 0.0f));
    return upEffect;
}

} // namespace

ClassChangeCost ClassChangeCost::Of(std::int64_t llAmount) {
    const auto ullAmount = static_cast<std::uint64_t>(llAmount);
    // The values must follow the field order of the struct: gem, gold, silver, copper.
    return {GetMoneyGem(ullAmount), GetMoneyGold(ullAmount), GetMoneySilver(ullAmount),
            GetMoneyCopper(ullAmount)};
}

// Defined here because the header only forward-declares SpriteEffect, which unique_ptr must see
// complete to delete.
ClassChangeWin::~ClassChangeWin() = default;

ClassChangeWin* ClassChangeWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<ClassChangeWin>(
        [&](ClassChangeWin& kWin) { return kWin.Create(pkOwner); });
}

bool ClassChangeWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook("ClassChangeWin load fail", "LoadFail", 0);
        }
        return false;
    }
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The frame's corner is kept in fx and fy: it is the builder's origin, and the slide bar is
    // shifted by it further down.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "ClassChageWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kClassThemeTexture));
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateSpr("Panel02", nullptr);
    m_pkImage = kBuilder.CreateSpr("ClassChangeImage", nullptr);
    // The class picture's loop stays on it when a run ends.
    m_upLoop = ClassSpriteEffect(kLoopEffect, m_pkImage);
    // Unlike the layout, the two effects are optional: the window is still created without them,
    // so each use tests the pointer first.
    if (m_upLoop) {
        m_upLoop->m_ucKeepOnEnd = 1;
        m_upLoop->Play(m_pkImage);
    }
    m_pkArrow = kBuilder.CreateSpr("ArrowIcon", nullptr);
    // The finish waits, hidden, for the confirmation.
    m_upEnd = ClassSpriteEffect(kEndEffect, m_pkArrow);
    if (m_upEnd) {
        // Culling hides the scene without removing it; Confirm lifts the culling when it plays the
        // effect.
        m_upEnd->GetRoot()->SetAppCulled(true);
    }
    if (RkWinBut* pkOk =
            kBuilder.CreateButByPrefix(CMD_CONFIRM, "Ok", nullptr, kClassUpToDisable)) {
        kBuilder.CreateCaption(pkOk, TextData3::GetText(0xB2E6EFC5), kClassWhite, kClassCenter);
    }
    if (RkWinBut* pkCancel =
            kBuilder.CreateButByPrefix(CMD_CANCEL, "Cancel", nullptr, kClassUpToDisable)) {
        kBuilder.CreateCaption(pkCancel, TextData3::GetText(0xF41F3213), kClassWhite, kClassCenter);
    }
    // The corner button raises the same command as the Cancel button, so both close the window
    // through one path.
    kBuilder.CreateButByPrefix(CMD_CANCEL, "Cls", nullptr, kClassUpToDisable);
    kBuilder.CreateTextAtNodeOffset("CautionText", TextData3::GetText(0x4620F773), kClassWhite,
                                    kClassCenter, 0, 0);
    m_pkCurrentName = kBuilder.CreateTextAtNodeOffset(
        "ClassNameText01", TextData3::GetText(0x204CFC4C), kClassWhite, kClassCenter, 0, 0);
    m_pkNewName = kBuilder.CreateTextAtNodeOffset("ClassNameText02", TextData3::GetText(0x1F420A08),
                                                  kClassWhite, kClassCenter, 0, 0);
    // The order copper, silver, gold, gem fixes the indices of m_apMoney. SetCost lists its parts
    // in the same order, so both must change together.
    const char* const apcMoney[4][2] = {{"CopperBtn", "CopperInput"},
                                        {"SilverBtn", "SilverInput"},
                                        {"GoldBtn", "GoldInput"},
                                        {"GemBtn", "GemInput"}};
    for (int i = 0; i < 4; ++i) {
        kBuilder.CreateSpr(apcMoney[i][0], nullptr);
        m_apMoney[i] = kBuilder.CreateSprWithText(apcMoney[i][1], "", 0, kClassWhite,
                                                  kClassRightMiddle, nullptr, 0, 0);
    }
    kBuilder.CreateSpr("IconSlot", nullptr);
    kBuilder.CreateTextAtNodeOffset("RecompenseText", TextData3::GetText(0x68DCA5A8), kClassWhite,
                                    kClassCenter, 0, 0);
    // The help link is made only when the layout has its node.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick", nullptr,
                           GetInterfaceTexture(kClassHelpTexture));
    }
    if (RkWinAbbreviateText* pkExplain = kBuilder.CreateSprWithAbbrevText(
            "Text01", TextData3::GetText(0x9BCCAEDA), 2, kClassWhite, 0, nullptr, false)) {
        pkExplain->Enable(false);
    }
    kBuilder.CreateTextAtNodeOffset("WinTitle", TextData3::GetText(0xBBCA1A3B),
                                    mapwin::kTitleYellow, kClassCenter, 0, 0);
    // The scroll bar beside the explanation; the window does not react to it.
    std::int32_t sx = 0, sy = 0;
    if (RkSprDataPtr spSlider = CreateSprDataFromLayout(spLayout, "SlideBar_SlideBtnMiddle", sx, sy)) {
        m_pkSlideBar =
            SlideBar::New(spLayout, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", spSlider, 0, this);
        if (m_pkSlideBar) {
            // The bar finds its nodes in layout coordinates: bring it under the window.
            m_pkSlideBar->RkWin::SetPos(-fx, -fy);
        }
    }
    // Side 0 holds the emblems of the current class, side 1 those of the new one. All start
    // hidden, and a sprite that could not be made gets no map entry, so its class shows no emblem.
    for (int iSide = 0; iSide < 2; ++iSide) {
        for (const ClassEmblemNode& kEmblem : kClassEmblems) {
            const std::string kNode = std::string(kEmblem.m_pcNode) + (iSide ? "01" : "");
            if (RkWinSpr* pkSprite = kBuilder.CreateSpr(kNode.c_str(), nullptr)) {
                pkSprite->Show(false);
                m_akEmblems[iSide][kEmblem.m_ucClass] = pkSprite;
            }
        }
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

RkWinSpr* ClassChangeWin::GetShownEmblem(int iSide) const {
    // The mask keeps the index at 0 or 1 whatever is passed in. SetClasses shows at most one
    // emblem per side, so the first shown one found is the answer.
    for (const auto& [ucClass, pkSprite] : m_akEmblems[iSide & 1]) {
        if (pkSprite && pkSprite->IsShown()) {
            return pkSprite;
        }
    }
    return nullptr;
}

void ClassChangeWin::SetClasses(std::uint8_t ucNewClass) {
    m_ucNewClass = ucNewClass;
    // Both sides are hidden first, so that a second offer does not leave the emblems of the
    // previous one on view.
    for (auto& kSide : m_akEmblems) {
        for (auto& [ucClass, pkSprite] : kSide) {
            mapwin::ShowWin(pkSprite, false);
        }
    }
    // Without a main character the class counts as 0, which has no emblem in the table.
    const std::uint8_t ucCurrent = g_pkMainChar ? g_pkMainChar->GetClassId() : 0;
    if (m_pkCurrentName) {
        // The temporary string gives SetText a terminated text and lives until the call has
        // returned.
        m_pkCurrentName->SetText(std::string(GetClassNameText(ucCurrent)).c_str());
    }
    if (m_pkNewName) {
        m_pkNewName->SetText(std::string(GetClassNameText(ucNewClass)).c_str());
    }
    // The table has no entry for 27, so a current class 27 is looked up as 26; other ids are
    // looked up unchanged.
    const std::uint8_t ucCurrentEmblem =
        ucCurrent == kClassEmblemAlias ? kClassEmblemOfAlias : ucCurrent;
    // find is used instead of the index operator, which would insert an empty entry for a class
    // that has no emblem.
    if (const auto it = m_akEmblems[0].find(ucCurrentEmblem); it != m_akEmblems[0].end()) {
        mapwin::ShowWin(it->second, true);
    }
    if (const auto it = m_akEmblems[1].find(ucNewClass); it != m_akEmblems[1].end()) {
        mapwin::ShowWin(it->second, true);
    }
}

void ClassChangeWin::SetCost(std::int64_t llAmount) {
    const ClassChangeCost kCost = ClassChangeCost::Of(llAmount);
    const std::uint64_t aullParts[4] = {kCost.m_ullCopper, kCost.m_ullSilver, kCost.m_ullGold,
                                        kCost.m_ullGem};
    for (int i = 0; i < 4; ++i) {
        if (m_apMoney[i]) {
            m_apMoney[i]->SetText(ClassMoneyText(aullParts[i]).c_str());
        }
    }
}

// Asks the question and sends nothing itself; the request goes out from OnMessage once the box
// answers 0. The new class's name is put into the question.
void ClassChangeWin::Confirm() {
    const std::string kNewName(GetClassNameText(m_ucNewClass));
    m_spBox = ShowMsgBoxModal(kClassConfirmStyle, TextData3::GetText(kConfirmText3),
                              {FormatArg(kNewName.c_str())});
    if (m_spBox) {
        // Makes this window the box's target, so that the answer arrives in OnMessage.
        m_spBox->SetParentTarget(this);
    }
    // The finish starts together with the question and does not wait for the answer.
    if (m_upEnd && m_pkArrow) {
        m_upEnd->Play(m_pkArrow);
        m_upEnd->GetRoot()->SetAppCulled(false);
    }
}

void ClassChangeWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    for (SpriteEffect* pkEffect : {m_upLoop.get(), m_upEnd.get()}) {
        if (pkEffect) {
            pkEffect->Update(fTime);
        }
    }
}

// Returns kCodeDone when the request may go out, otherwise the code of the first test that fails:
// item, level, class, then worn equipment. The order decides which text the player reads when
// several apply.
std::uint16_t ClassChangeWin::CheckRequest(std::int32_t& iSlot) const {
    iSlot = kNoSlot;
    const ChargedEffectTable* pkTable = ChargedEffectTable::GetInstance();
    const std::uint32_t uiRows = pkTable ? pkTable->GetRowCount() : 0;
    for (std::uint32_t i = 0; i < uiRows; ++i) {
        const ChargedEffectInfo kRow = pkTable->GetRow(i);
        if (kRow.GetEffectKind() != kChangeItemKind) {
            continue;
        }
        const ItemInfo kInfo = GetItemInfoByName(kRow.GetIndexName());
        const int iFound =
            kInfo ? ItemContainer::Instance().FindInventorySlotById(kInfo.GetId()) : -1;
        // 145 stands for an item that was looked for and not found, apart from the 144 set at the
        // start. Both fail the test below, as would a found slot of 144 or more.
        iSlot = iFound >= 0 ? iFound : kNoSlot + 1;
        if (iSlot >= kNoSlot) {
            return kCodeNoItem;
        }
        if (kInfo) {
            // Reaching the required level is enough: level 60 passes a requirement of 60, level 59
            // does not.
            if (AccountCharData::Instance().GetLevel() < kInfo.U32(kClassItemLevelOffset)) {
                return kCodeNotUsable;
            }
            const std::uint64_t ullMask = GetUseClassMask(kInfo.GetUseClassTypeId());
            const std::uint8_t ucClass = g_pkMainChar ? g_pkMainChar->GetClassId() : 0;
            // Each class is one bit of the mask: with mask 0x30, class 5 gives 0x30 >> 5 = 1 and
            // passes, class 6 gives 0 and fails. Ids from 64 up are refused first, because
            // shifting a 64-bit value that far is undefined.
            if (ucClass >= 64 || !(ullMask >> ucClass & 1u)) {
                return kCodeNotUsable;
            }
        }
        // The first row of the kind decides; later ones are not looked at.
        break;
    }
    // A single filled equipment slot is enough to refuse.
    for (std::uint32_t e = 0; e < ItemContainer::kEquipSlots; ++e) {
        if (ItemContainer::Instance().GetEquipItem(e)) {
            return kCodeWearing;
        }
    }
    return kCodeDone;
}

void ClassChangeWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // The tests run in this order so that pvData is read as an int only for message 27 and only
    // when it is not null. Other messages and other answers go on to the frame.
    if (uiId != kAnswerMessage || !pvData || *static_cast<const int*>(pvData) != 0) {
        RkWinFrame::OnMessage(uiId, pvData, pkFrom);
        return;
    }
    GameFrameWork* pkGame = GameFrameWork::Find();
    if (!pkGame) {
        return;
    }
    std::int32_t iSlot = kNoSlot;
    // The check runs at the answer, not when the box opens, so it sees the bag and equipment as
    // they are at that moment.
    const std::uint16_t usCode = CheckRequest(iSlot);
    if (usCode == kCodeDone) {
        const auto ucSlot = static_cast<std::uint8_t>(iSlot);
        NetMgr::Instance().SendToZone(kClassItemDepartment, kClassChangeCommand, &ucSlot, 1);
    } else if (const char* pcText = ClassCodeText(usCode)) {
        pkGame->ShowSystemMessage(pcText);
    }
}

void ClassChangeWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CONFIRM:
        Confirm();
        return;
    case CMD_CANCEL:
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("ClassChangeWin");
        }
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

void ClassChangeWin::OnClose() {
    // The question box is closed along with the window, since its answer is meant for this window.
    if (m_spBox) {
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(m_spBox);
        }
        m_spBox = nullptr;
    }
    RkWinFrame::OnClose();
}

void ClassChangeWin::LeaveToCharSelect() {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->FinishLogoutWait(1);
    }
}

void ClassChangeWin::OnResult(std::uint16_t usCode) {
    // Codes other than success leave the window as it is.
    if (usCode == kCodeDone) {
        LeaveToCharSelect();
    }
}

void ClassChangeWin::TakeClassChange(std::uint8_t ucKind, std::uint32_t uiLow,
                                     std::uint32_t uiHigh) {
    SetClasses(ucKind);
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. A high half of 1 and a low half of 5 give 4294967301.
    SetCost(static_cast<std::int64_t>(std::uint64_t{uiHigh} << 32 | uiLow));
}
