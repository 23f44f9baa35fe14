/*
 * Draws one member cell of the expedition window and reports clicks on it. Create cuts the cell's
 * sprites, texts and hit button out of the shared layout scene by node names made from party and
 * place. After that Update drives the cell each frame: it reads the role and loot marks from
 * RaidInfo, steps the hover fade and applies the result as transparency. Clicks reach OnCommand
 * from the hit button and go on to the parent with the cell's number, which UpdateMarks also uses
 * to find the member.
 */
#include "windows/social/EntryIconWin.h"

#include "app/GameFrameClock.h"
#include "data/TextData.h"
#include "game/RaidInfo.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// The order fixes the index GetClassIcon takes, and each name is part of a layout node name, so
// neither can change on its own.
constexpr const char* kEntryClassNames[EntryIconWin::kClassSprites] = {"Fighter", "Cleric", "Archer",
                                                                      "Mage",    "Joker",  "Sentinel"};
constexpr int kEntryTextFont = 2;
constexpr int kEntryAlignLevel = 6;
constexpr int kEntryAlignName = 4;
const NiColorA kEntryWhite{1.0f, 1.0f, 1.0f, 1.0f};

// "Party%.2dMember%.2d" with the suffix.
std::string EntryNode(int iParty, int iPlace, const char* pcSuffix) {
    char acName[64];
    // Nodes count from 01 while the arguments count from 0: party 0, place 4 and "Name" give
    // "Party01Member05Name".
    std::snprintf(acName, sizeof(acName), "Party%.2dMember%.2d%s", iParty + 1, iPlace + 1, pcSuffix);
    return acName;
}

const char* EntryText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    // A missing text becomes an empty string, so the tooltip setter is never handed null.
    return pcText ? pcText : "";
}

} // namespace

// Picture and position come from different nodes, so the cells can share one mark picture and each
// show it at a place of its own.
RkWinSpr* EntryIconWin::SpriteAtNode(NiNode* pkLayout, const char* pcNode, std::initializer_list<const char*> kFrames,
                                     const char* pcPlace, std::int32_t iOriginX, std::int32_t iOriginY,
                                     RkWin* pkParent) {
    std::int32_t x = 0, y = 0, w = 0, h = 0, nx = 0, ny = 0;
    if (!GetLayoutNodeRect(pkLayout, pcPlace, x, y, w, h)) {
        return nullptr;
    }
    // nx and ny receive the picture node's own position, which is not used.
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, pcNode, nx, ny);
    if (!spData) {
        return nullptr;
    }
    // The first picture is frame 0 and the further ones follow in the order given. For the role
    // mark this puts "Chief01" at kLeaderFrame (0) and "Chief02" at kSubLeaderFrame (1).
    for (const char* pcFrame : kFrames) {
        spData->AddFrame(pkLayout, pcFrame);
    }
    RkWinSpr* pkSprite = RkWinSpr::New(x - iOriginX, y - iOriginY, spData, pkParent, nullptr, 0);
    if (pkSprite) {
        pkSprite->Enable(false);
        pkSprite->SetFrame(0);
        pkSprite->Show(false);
    }
    return pkSprite;
}

EntryIconWin* EntryIconWin::New(NiNode* pkLayout, int iParty, int iPlace, RkWin* pkParent, std::int32_t iCommand,
                                std::int32_t iRightCommand) {
    return NewRegisteredWindow<EntryIconWin>([&](EntryIconWin& kWin) {
        return kWin.Create(pkLayout, iParty, iPlace, pkParent, iCommand, iRightCommand);
    });
}

bool EntryIconWin::Create(NiNode* pkLayout, int iParty, int iPlace, RkWin* pkParent, std::int32_t iCommand,
                          std::int32_t iRightCommand) {
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The cell window itself is only 1 by 1 at the origin; its children are placed relative to
    // "Frame" instead. With the frame at x 100, a node at x 130 lands at 30.
    if (!pkLayout || !GetLayoutNodeRect(pkLayout, "Frame", fx, fy, fw, fh) ||
        !RkWin::Create(0, 0, 1, 1, pkParent, "EntryIconWin", 0)) {
        return false;
    }
    // Numbers start at 1 and run through the parties in turn. With five places to a party, party
    // 2, place 3 gives 14; UpdateMarks subtracts 1 and splits 13 back into 2 and 3.
    m_iIconNo = iParty * static_cast<int>(RaidInfo::kSlotCount) + iPlace + 1;
    UIUtil kBuilder;
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    const std::string kCell = EntryNode(iParty, iPlace, "");
    m_pBackground = kBuilder.CreateSpr(kCell.c_str(), nullptr);
    // The background cannot be left out, because its rectangle becomes that of the hit button.
    if (!m_pBackground) {
        return false;
    }
    m_pBackground->Enable(false);
    m_pBackground->SetAlpha(1.0f);
    for (int i = 0; i < kClassSprites; ++i) {
        const std::string kNode = EntryNode(iParty, iPlace, (std::string("Class") + kEntryClassNames[i]).c_str());
        m_apClassIcons[static_cast<std::size_t>(i)] = kBuilder.CreateSpr(kNode.c_str(), nullptr);
        // A class icon missing from the layout stays null. Those present start hidden, since the
        // class is not known yet.
        if (RkWinSpr* pkIcon = m_apClassIcons[static_cast<std::size_t>(i)]) {
            pkIcon->Enable(false);
            pkIcon->Show(false);
        }
    }
    // The size is raised to at least 1 before the cast, as a negative value would turn into a huge
    // unsigned one.
    m_pHitBut = RkWinLRBut::NewSized(m_pBackground->GetX(), m_pBackground->GetY(),
                                     static_cast<std::uint32_t>(std::max(m_pBackground->GetWidth(), 1)),
                                     static_cast<std::uint32_t>(std::max(m_pBackground->GetHeight(), 1)), this,
                                     iCommand, iRightCommand);
    m_iCommand = iCommand;
    m_iRightCommand = iRightCommand;
    m_pRoleMark = SpriteAtNode(pkLayout, "Chief01", {"Chief02", "Rooter"}, EntryNode(iParty, iPlace, "Chief").c_str(),
                               fx, fy, this);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // The level and name nodes are required, whereas a missing "Chief" or "Root" node just leaves
    // that mark null.
    if (!GetLayoutNodeRect(pkLayout, EntryNode(iParty, iPlace, "Level").c_str(), x, y, w, h)) {
        return false;
    }
    m_pLevelText = RkWinText::New(x - fx, y - fy, static_cast<std::uint32_t>(std::max(w, 1)),
                                  static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(kEntryTextFont), this,
                                  nullptr, 0);
    if (m_pLevelText) {
        m_pLevelText->SetAlign(kEntryAlignLevel);
        m_pLevelText->SetColor(kEntryWhite);
        m_pLevelText->SetText("");
        m_pLevelText->Enable(false);
    }
    if (!GetLayoutNodeRect(pkLayout, EntryNode(iParty, iPlace, "Name").c_str(), x, y, w, h)) {
        return false;
    }
    m_pNameText = RkWinAbbreviateText::New(x - fx, y - fy, static_cast<std::uint32_t>(std::max(w, 1)),
                                           static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(kEntryTextFont),
                                           this, nullptr, 0, 0, false, nullptr,
                                           RkWinAbbreviateText::kDefaultWidthReserve);
    if (m_pNameText) {
        m_pNameText->SetAlign(kEntryAlignName);
        m_pNameText->SetText("");
        m_pNameText->Enable(false);
    }
    m_pLootMark = SpriteAtNode(pkLayout, "Rooter", {}, EntryNode(iParty, iPlace, "Root").c_str(), fx, fy, this);
    for (RkWinSpr* pkMark : {m_pRoleMark, m_pLootMark}) {
        if (pkMark) {
            pkMark->SetTooltipWin(GetSharedTooltipWin());
        }
    }
    return true;
}

RkWinSpr* EntryIconWin::GetClassIcon(int i) const {
    return i >= 0 && i < kClassSprites ? m_apClassIcons[static_cast<std::size_t>(i)] : nullptr;
}

void EntryIconWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // Either click is passed on under its own id, with the cell's number in place of the button's
    // data, so the parent can tell which cell was meant.
    if ((iId == m_iCommand || iId == m_iRightCommand) && GetParentWin()) {
        PostCommand(GetParentWin(), iId, m_iIconNo);
        return;
    }
    RkWin::OnCommand(iId, data);
}

void EntryIconWin::UpdateMarks() {
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    // Needs the number set by Create: a 0 would wrap around to the largest unsigned value.
    const std::uint32_t uiFlat = static_cast<std::uint32_t>(m_iIconNo - 1);
    const RaidInfo::Member* pkMember =
        pkRaid ? pkRaid->GetMemberAt(uiFlat / RaidInfo::kSlotCount, uiFlat % RaidInfo::kSlotCount) : nullptr;
    auto showMark = [](RkWinSpr* pkMark, bool bShow, const char* pcTip) {
        if (!pkMark) {
            return;
        }
        pkMark->Show(bShow);
        pkMark->Enable(bShow);
        if (bShow) {
            pkMark->SetAlpha(1.0f);
            pkMark->SetTooltipText(pcTip);
        }
    };
    if (!pkMember) {
        showMark(m_pRoleMark, false, "");
        showMark(m_pLootMark, false, "");
        return;
    }
    const bool bLeader = pkMember->m_kName == pkRaid->GetMaster();
    // The leader is ruled out first, so a member who is both shows the leader's frame.
    const bool bSubLeader = !bLeader && pkRaid->IsSubMaster(pkMember->m_kName);
    if (m_pRoleMark && (bLeader || bSubLeader)) {
        m_pRoleMark->SetFrame(bLeader ? kLeaderFrame : kSubLeaderFrame);
    }
    showMark(m_pRoleMark, bLeader || bSubLeader, EntryText2(bLeader ? kLeaderTip2 : kSubLeaderTip2));
    // Being loot master is not enough: the mark also needs the first loot rule to be the loot
    // master one.
    const bool bLoot = pkRaid->IsLootMaster(pkMember->m_kName) && pkRaid->GetFirstLootRule() == RaidInfo::kLootMasterRule;
    showMark(m_pLootMark, bLoot, EntryText2(kLootMasterTip2));
}

float EntryIconWin::StepHover(bool bHovered, float fFrameTime) {
    if (!bHovered) {
        // m_fHover runs linearly at 2 per second. Only when it has fallen back to 0 is the delay
        // set again, so a mouse that returns halfway through the fade continues at once.
        if (m_fHover <= 0.0f) {
            return 0.0f;
        }
        m_fHover -= kHoverRate * fFrameTime;
        if (m_fHover <= 0.0f) {
            m_fHover = 0.0f;
            m_fHoverDelay = 1.0f;
            return 0.0f;
        }
        // The sine bends the linear value into a curve: an m_fHover of 0.2 gives about 0.31.
        return std::sin(m_fHover * std::numbers::pi_v<float> / 2.0f);
    }
    // The delay falls from 1 at 10 per second, so the mouse must rest about a tenth of a second
    // before the fade starts. Until then the last level is returned unchanged.
    if (m_fHoverDelay > 0.0f) {
        m_fHoverDelay -= kDelayRate * fFrameTime;
        if (m_fHoverDelay > 0.0f) {
            return m_fLevel;
        }
    }
    m_fHover = std::min(m_fHover + kHoverRate * fFrameTime, kMaxHover);
    return m_fHover >= kMaxHover ? kMaxHover : std::sin(m_fHover * std::numbers::pi_v<float> / 2.0f);
}

void EntryIconWin::ApplyHighlight() {
    // The normal look gives way to the highlight up to 70 %.
    const float fLook = 1.0f - m_fLevel;
    if (m_pBackground) {
        m_pBackground->SetAlpha(fLook);
    }
    // Hidden class icons are faded too, so whichever one is shown matches the background. A level
    // of 0.7 leaves an alpha of 0.3.
    for (RkWinSpr* pkIcon : m_apClassIcons) {
        if (pkIcon) {
            pkIcon->SetAlpha(fLook);
        }
    }
}

void EntryIconWin::Update(float fTime) {
    RkWin::Update(fTime);
    // The hit button is asked because the cell's own window is only one pixel in size.
    const bool bHovered = m_pHitBut && m_pHitBut->IsInside(ms_iMouseX, ms_iMouseY);
    // A selected cell keeps the marks and transparency it last had; once it is deselected, the
    // fade goes on from the stored values.
    if (m_bSelected) {
        return;
    }
    UpdateMarks();
    // The level must be stored before ApplyHighlight reads it, and StepHover itself returns it
    // during the delay.
    m_fLevel = StepHover(bHovered, g_fFrameTime);
    ApplyHighlight();
}
