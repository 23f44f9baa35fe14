/*
 * Builds the stat title window from its layout and closes it again. New hands Create to
 * NewRegisteredWindow; Create opens the frame first, because that step prepares the builder which
 * the sprites, buttons, texts and entries then share. An entry makes a builder of its own, so that
 * its parts hang under the entry while keeping the frame's coordinates. Commands other than OK and
 * Cancel are ignored.
 */
#include "windows/character/StatTitleWin.h"

#include "data/TextData.h"
#include "ui/IconWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/SkillListParts.h"

namespace {

constexpr std::uint32_t kStatTitleTexture = 4;
constexpr std::uint32_t kStatTitleCaption = 0x31554C23; // TextData
constexpr std::uint32_t kStatTitleOk = 0xA6B4A8DA;      // TextData
constexpr std::uint32_t kStatTitleCancel = 0xE0E7EBE3;  // TextData
constexpr std::uint32_t kStatTitleIconSide = 32;
constexpr std::int32_t kStatTitleIconInset = 3;
constexpr int kStatTitleLeft = 4;
constexpr int kStatTitleCentre = 5;
const NiColorA kStatTitleWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kStatTitleYellow(1.0f, 1.0f, 0.0f, 1.0f);

// An entry's first name is its icon node and the other five are its texts, in the order GetText
// numbers them. From the second entry on, the text nodes carry a suffix one lower than the title
// number, as in Title2Name01.
constexpr StatTitleListItemWin::Nodes kStatTitleEntries[StatTitleWin::kEntryCount] = {
    {{"Title1Icon", "Title1Name", "Title1Rank", "Title1Desc", "Title1NextTxt", "Title1NextDesc"}},
    {{"Title2Icon", "Title2Name01", "Title2Rank01", "Title2Desc01", "Title2NextTxt01", "Title2NextDesc01"}},
    {{"Title3Icon", "Title3Name02", "Title3Rank02", "Title3Desc02", "Title3NextTxt02", "Title3NextDesc02"}},
    {{"Title4Icon", "Title4Name03", "Title4Rank03", "Title4Desc03", "Title4NextTxt03", "Title4NextDesc03"}},
};

// The sprite of the node and an icon 3 pixels inside it; null without the node.
IconWin* IconInSprite(UIUtil& kBuilder, const char* pcNode) {
    std::int32_t ox = 0, oy = 0, x = 0, y = 0, w = 0, h = 0;
    kBuilder.GetOrigin(ox, oy);
    // The node is looked up before the sprite is made, and the short circuit skips the sprite when
    // the lookup fails.
    if (!GetLayoutNodeRect(kBuilder.GetLayout(), pcNode, x, y, w, h) ||
        !kBuilder.CreateSpr(pcNode, GetInterfaceTexture(kStatTitleTexture))) {
        return nullptr;
    }
    // Subtracting the origin turns layout coordinates into the parent's: a node at x 100 with the
    // origin at 40 puts the icon at 63.
    IconWin* pkIcon = IconWin::New(x - ox + kStatTitleIconInset, y - oy + kStatTitleIconInset, kStatTitleIconSide,
                                   kStatTitleIconSide, kBuilder.GetParent());
    // Nothing gives it a picture: it stays out of sight until something does.
    if (pkIcon) {
        pkIcon->Show(false);
    }
    return pkIcon;
}

} // namespace

StatTitleListItemWin* StatTitleListItemWin::New(UIUtil& kBuilder, const Nodes& kNodes, int iIndex) {
    return NewRegisteredWindow<StatTitleListItemWin>(
        [&](StatTitleListItemWin& kWin) { return kWin.Create(kBuilder, kNodes, iIndex); });
}

// Fails on the first text or icon that cannot be made, so a built entry has all five texts and its
// icon.
bool StatTitleListItemWin::Create(UIUtil& kBuilder, const Nodes& kNodes, int iIndex) {
    m_iIndex = iIndex;
    if (!RkWin::Create(0, 0, kStatTitleIconSide, kStatTitleIconSide, kBuilder.GetParent(), nullptr, iIndex)) {
        return false;
    }
    // The entry's parts are laid out from the frame's origin under the entry itself.
    UIUtil kEntry;
    // The entry stands at 0, 0 of its parent, so the frame's origin still gives the right places
    // for parts that hang under the entry.
    kEntry.SetLayout(kBuilder.GetLayout());
    kEntry.SetParent(this);
    std::int32_t ox = 0, oy = 0;
    kBuilder.GetOrigin(ox, oy);
    kEntry.SetOrigin(ox, oy);
    for (int i = 0; i < kTextCount; ++i) {
        m_apkTexts[i] = kEntry.CreateTextAtNode(kNodes.m_apcNames[i + 1], "", kStatTitleWhite, kStatTitleLeft);
        if (!m_apkTexts[i]) {
            return false;
        }
    }
    m_pkIcon = IconInSprite(kEntry, kNodes.m_apcNames[0]);
    return m_pkIcon != nullptr;
}

StatTitleWin* StatTitleWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<StatTitleWin>([&](StatTitleWin& kWin) { return kWin.Create(pkOwner); });
}

bool StatTitleWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BeginSkillListFrame(*this, kLayoutFile, "Plane01", "StatTitleWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kStatTitleTexture);
    kBuilder.CreateSpr("Plane02", pkTexture);
    // The button and the chosen name use the same node, so they share one place; OnCommand does
    // nothing with this command.
    kBuilder.CreateButSized(CMD_SELECTION, "SelectionName");
    m_pkSelectedName = kBuilder.CreateSprWithAbbrevText("SelectionName", "", 0, kStatTitleWhite, kStatTitleCentre,
                                                        pkTexture, false);
    MakeSkillButton(kBuilder, CMD_OK, "Ok", TextData::GetText(kStatTitleOk));
    MakeSkillButton(kBuilder, CMD_CANCEL, "Cancel", TextData::GetText(kStatTitleCancel));
    // The close button sends Cancel's command, so OnCommand needs no case of its own for it.
    kBuilder.CreateBut(CMD_CANCEL, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTexture);
    kBuilder.CreateTextAtNode("WinTitle", TextData::GetText(kStatTitleCaption), kStatTitleYellow, kStatTitleCentre);
    m_pkSelectedIcon = IconInSprite(kBuilder, "SelectIcon");
    for (int i = 0; i < kEntryCount; ++i) {
        // A failed entry stays null and does not fail the window, so callers of GetEntry have to
        // check the result.
        m_apkEntries[i] = StatTitleListItemWin::New(kBuilder, kStatTitleEntries[i], i);
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.79f, 0.5f);
    return true;
}

void StatTitleWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId != CMD_OK && iId != CMD_CANCEL) {
        return;
    }
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}
