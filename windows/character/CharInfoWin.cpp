/*
 * Builds the character sheet from a layout file and keeps its texts in step with the account data.
 * Create makes the controls once and files each text under its layout node name; Update then looks
 * them up by that name and rewrites them while the window is shown. Passive skill bonuses arrive
 * through AddPassiveBonus, stay in a table and from then on can replace combat values that Update
 * draws. OnCommand turns button presses into stat requests for the task made in the constructor,
 * or opens a helper window. The title record is kept here, so a change that arrives before the
 * title window exists is shown once that window opens.
 */
#include "windows/character/CharInfoWin.h"

#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "data/CGuild.h"
#include "data/ItemContainer.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "game/GameFrameWork.h"
#include "game/StatPointReqTask.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/CharInfoValues.h"
#include "windows/character/CharTitleWin.h"
#include "windows/character/FreeStatView.h"
#include "windows/character/StatTitleWin.h"
#include "windows/guild/GuildTask.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t kInfoTexture = 4;
constexpr std::uint32_t kInfoThemeTexture = 19;
constexpr std::uint32_t kInfoPopupTexture = 1;
constexpr std::int32_t kInfoPopupMargin = 7;
constexpr int kInfoTextFont = 7;
constexpr int kInfoAlignTitle = 1;
constexpr int kInfoAlignRight = 2;
constexpr int kInfoAlignCentre = 5;
// Stat block indexes of the values shown.
constexpr int kInfoStatStrength = 0;
constexpr int kInfoStatConstitution = 1;
constexpr int kInfoStatDexterity = 2;
constexpr int kInfoStatIntelligence = 3;
// Index 4 of the stat block is not shown in this window, so mental power does not follow
// intelligence directly.
constexpr int kInfoStatMental = 5;
constexpr int kInfoWeaponMin = 6;
constexpr int kInfoWeaponMax = 7;
constexpr int kInfoArmour = 8;
constexpr int kInfoToHit = 9;
constexpr int kInfoToBlock = 10;
constexpr int kInfoMagicMin = 11;
constexpr int kInfoMagicMax = 12;
constexpr int kInfoMagicRes = 13;
// Job classes that use LP instead of SP.
constexpr std::uint8_t kInfoLPClasses[] = {26, 27};
// Bonus kinds of the passive rules.
constexpr std::uint8_t kInfoMoveBlockKind = 35;
// The fury kinds come in minimum and maximum pairs; ShowPassiveBonus uses a pair only when both
// entries are found.
constexpr std::uint8_t kInfoFuryWeaponMin = 28;
constexpr std::uint8_t kInfoFuryWeaponMax = 29;
constexpr std::uint8_t kInfoFuryMagicMin = 30;
constexpr std::uint8_t kInfoFuryMagicMax = 31;
constexpr std::uint8_t kInfoEndureArmour = 32;
constexpr std::uint8_t kInfoEndureMagicRes = 33;

// The value is taken as signed 32 bits before it is widened, so the bit pattern 0xFFFFFFFB reads
// as -5 and not as 4294967291. The colour comparison and the printed number both depend on that
// sign.
std::int64_t InfoBase(int i) {
    return static_cast<std::int32_t>(AccountCharData::Instance().GetStatBase(i));
}

std::int64_t InfoCurrent(int i) {
    return static_cast<std::int32_t>(AccountCharData::Instance().GetStatValue(i));
}

// A label: its node, its text and its tooltip (first table; 0 none).
struct InfoLabelDef {
    const char* m_pcNode;
    std::uint32_t m_uiText;
    std::uint32_t m_uiTooltip;
};

// Create asks for each of these nodes as required, so a row added here without a matching node in
// the layout makes the whole window fail to build. A non-zero tooltip also makes Create enable the
// label.
constexpr InfoLabelDef kInfoLabels[] = {
    {"SubName", 0xdff0f646, 0},        {"sID", 0x80a49695, 0},
    {"Job", 0x4a5f8ba3, 0},            {"Guild", 0x8bab92a9, 0},
    {"nExp", 0x455f99ac, 0},           {"honor", 0x9bae96e8, 0},
    {"Strength", 0x535f9ba8, 0xfb0a3a40}, {"Dexterity", 0x445fa199, 0xec0a4031},
    {"Constitution", 0x9cab8ae1, 0x34533580}, {"Intelligence", 0x495f9da2, 0xf10a3c3a},
    {"MentalPower", 0x575f9c9d, 0xff0a3b35}, {"HP", 0x485f49a4, 0xe007f443},
    {"Point", 0xa4ad92a3, 0x43453a4e}, {"Point01", 0x36602732, 0},
    {"WeaponClass", 0xd342414a, 0},    {"ArmorClass", 0x34482b2b, 0},
    {"ToHit", 0x9a03f1de, 0},          {"ToBlock", 0xd9e9ea4e, 0},
    {"MagicAtt", 0x3b4b7398, 0},       {"MagicRes", 0x2d3c7698, 0},
};

// The value texts: node, first text, alignment.
struct InfoValueDef {
    const char* m_pcNode;
    const char* m_pcText;
    int m_iAlign;
};

// The node names are the keys Update uses to find the texts. A name changed here but not in Update
// leaves the first text standing without any error, because SetValue ignores unknown names.
constexpr InfoValueDef kInfoValues[] = {
    {"SubNameTxt", "", 0}, {"sIDTxt", "-", 0},  {"JobTxt", "-", 0},    {"GuildTxt", "-", 0},
    {"nExpVal", "", 0},    {"honorVal", "", 0}, {"StrNum", "", 0},     {"DexNum", "", 0},
    {"ConNum", "", 0},     {"IntNum", "", 0},   {"MenNum", "", 0},     {"HPNum", "-", kInfoAlignRight},
    {"PointNum", "-", kInfoAlignRight}, {"PointNum01", "-", kInfoAlignRight}, {"WPNum", "", 0},
    {"ACNum", "", 0},      {"THNum", "", 0},    {"TBNum", "", 0},      {"MANum", "", 0},
    {"MRNum", "", 0},
};

// The order must match kStatOfRow and the command numbers, since one row index serves all three.
// Create appends the button part: "Str" gives "StrUpNor", "StrUpClick" and "StrUpOver" for the
// plus button and "StrDnNor" and so on for the minus button.
const char* const kInfoRowPrefixes[CharInfoWin::kStatCount] = {"Str", "Dex", "Con", "Int", "Men"};
constexpr std::uint32_t kInfoRaiseTooltip = 0xc580798b;

} // namespace

CharInfoWin::CharInfoWin() {
    // The task enters the task tree now and answers the stat replies from its first tick;
    // its messages go up through this window to the game screen.
    m_pkTask = new StatPointReqTask(ITask::GetRootTask());
    // The counted reference keeps the task alive as long as the window holds it; the plain pointer
    // beside it is the one used for calls.
    m_spTaskRef = m_pkTask;
    m_pkTask->SetParentTarget(this);
}

CharInfoWin::~CharInfoWin() {
    if (m_pkTask) {
        // The task was given this window as its target, so the link is cut before the window goes
        // away; otherwise a later message would go to a destroyed object.
        m_pkTask->SetParentTarget(nullptr);
        m_pkTask->SetState(ITask::STATE_DONE);
    }
    // The reference is dropped last, after the final calls through m_pkTask, because releasing it
    // may destroy the task.
    m_spTaskRef = nullptr;
}

CharInfoWin* CharInfoWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<CharInfoWin>(pkOwner);
}

// Places a text on a layout node and files it under the node's name. The node's rectangle is moved
// by the frame's origin: a node at x 120 in a frame at x 100 lands at 20 inside the window. A
// missing required node sets bMissing, which is never cleared here, so one flag can gather the
// result of many calls. A missing optional node only returns null.
RkWinText* CharInfoWin::AddText(NiNode* pkLayout, const char* pcNode, std::int32_t fx, std::int32_t fy,
                                const char* pcText, int iAlign, bool bRequired, bool& bMissing) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        bMissing = bMissing || bRequired;
        return nullptr;
    }
    RkWinText* pkText = RkWinText::New(x - fx, y - fy, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                                       GetFontByIndex(kInfoTextFont), this, nullptr, 0);
    if (pkText) {
        // Texts start disabled; Create enables again the ones that carry a tooltip.
        pkText->Enable(false);
        pkText->SetAlign(iAlign);
        pkText->SetText(pcText);
        m_kTexts.push_back({pcNode, pkText});
    }
    return pkText;
}

// Builds all controls while the layout is loaded; the layout is held only by a local pointer and
// is not kept afterwards. A false return can come after controls were already made, so a window
// that failed here must not be used.
bool CharInfoWin::Create(IDirectMessenger* pkOwner) {
    m_pkOwner = pkOwner;
    NiSourceTexture* pkTexture = GetInterfaceTexture(kInfoTexture);
    NiNodePtr spLayout;
    if (!pkTexture || !LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    // The frame's position is needed before anything else is placed, because both the builder and
    // AddText subtract it from each control's layout position.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "CharInfoWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    // The theme picture is optional: without its texture the window is still built, unlike with
    // the main interface texture.
    if (NiSourceTexture* pkTheme = GetInterfaceTexture(kInfoThemeTexture)) {
        kBuilder.CreateSpr("Theme", pkTheme);
    }
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    // The help button is made only for layouts that contain its node.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, pkTexture);
    }
    kBuilder.CreateSpr("Panel01", pkTexture);
    kBuilder.CreateSpr("Panel02", pkTexture);
    bool bMissing = false;
    if (RkWinText* pkTitle = AddText(spLayout, "WinTitle", fx, fy, TextData::GetText(kTitleText), kInfoAlignTitle, true, bMissing)) {
        pkTitle->SetColor(CharInfoValues::kYellow);
    }
    if (RkWinBut* pkTitles =
            kBuilder.CreateBut(CMD_TITLE, "SubNameBtnNor", "SubNameBtnClick", "SubNameBtnOver", nullptr, pkTexture)) {
        kBuilder.CreateCaption(pkTitles, TextData::GetText(0x1c3e377a), CharInfoValues::kWhite, kInfoAlignCentre);
    }
    for (int i = 0; i < kStatCount; ++i) {
        const std::string kPrefix = kInfoRowPrefixes[i];
        m_apkRaise[i] = kBuilder.CreateBut(CMD_RAISE_FIRST + i, (kPrefix + "UpNor").c_str(),
                                           (kPrefix + "UpClick").c_str(), (kPrefix + "UpOver").c_str(), nullptr,
                                           pkTexture);
        if (m_apkRaise[i]) {
            m_apkRaise[i]->SetTooltipWin(GetSharedTooltipWin());
            m_apkRaise[i]->SetTooltipText(TextData2::GetText(kInfoRaiseTooltip));
        }
        m_apkLower[i] = kBuilder.CreateBut(CMD_LOWER_FIRST + i, (kPrefix + "DnNor").c_str(),
                                           (kPrefix + "DnClick").c_str(), (kPrefix + "DnOver").c_str(), nullptr,
                                           pkTexture);
        // Minus buttons start hidden; Update shows them once the item container reports a reload
        // item.
        if (m_apkLower[i]) {
            m_apkLower[i]->Show(false);
        }
    }
    kBuilder.CreateSpr("IconSlot", pkTexture);
    for (const InfoLabelDef& kLabel : kInfoLabels) {
        RkWinText* pkText = AddText(spLayout, kLabel.m_pcNode, fx, fy, TextData::GetText(kLabel.m_uiText), 0, true, bMissing);
        if (pkText && kLabel.m_uiTooltip) {
            pkText->Enable(true);
            pkText->SetTooltipWin(GetSharedTooltipWin());
            pkText->SetTooltipText(TextData::GetText(kLabel.m_uiTooltip));
        }
    }
    for (const InfoValueDef& kValue : kInfoValues) {
        AddText(spLayout, kValue.m_pcNode, fx, fy, kValue.m_pcText, kValue.m_iAlign, true, bMissing);
    }
    // Only the tooltip window is set here, as the tooltip's words change with the experience and
    // are written by Update.
    if (RkWinText* pkExp = GetText("nExpVal")) {
        pkExp->Enable(true);
        pkExp->SetTooltipWin(GetSharedTooltipWin());
    }
    // SP and LP share their rectangles; the job class picks one in Update.
    m_pkSPLabel = AddText(spLayout, "SP", fx, fy, TextData::GetText(0x535f49a4), 0, true, bMissing);
    // Both labels are filed under "SP" and both values under "SPNum", and GetText returns the
    // first match, which is the SP one. The LP texts can therefore be reached only through their
    // member pointers.
    m_pkLPLabel = AddText(spLayout, "SP", fx, fy, "LP", 0, true, bMissing);
    m_pkSPText = AddText(spLayout, "SPNum", fx, fy, "-", kInfoAlignRight, true, bMissing);
    m_pkLPText = AddText(spLayout, "SPNum", fx, fy, "-", kInfoAlignRight, true, bMissing);
    if (m_pkSPLabel) {
        m_pkSPLabel->SetTooltipText(TextData::GetText(0xeb07f443));
    }
    if (m_pkLPLabel) {
        m_pkLPLabel->SetTooltipText(TextData3::GetText(0x9bb29b7d));
    }
    for (RkWinText* pkText : {m_pkSPLabel, m_pkLPLabel}) {
        if (pkText) {
            pkText->Enable(true);
            pkText->SetTooltipWin(GetSharedTooltipWin());
        }
    }
    // All four stay hidden until the first Update that runs while the window is shown has read the
    // job class, so the two overlapping pairs are never drawn together.
    for (RkWinText* pkText : {m_pkSPLabel, m_pkLPLabel, m_pkSPText, m_pkLPText}) {
        if (pkText) {
            pkText->Show(false);
        }
    }
    // Kill points are optional: a layout without these two nodes still builds, and Update's write
    // to "KillPointVal" then does nothing.
    if (RkWinText* pkKill = AddText(spLayout, "KillPoint", fx, fy, TextData::GetText(0xf8f4e441), 0, false, bMissing)) {
        pkKill->Enable(true);
        pkKill->SetTooltipWin(GetSharedTooltipWin());
        pkKill->SetTooltipText(TextData::GetText(0x909c8fe0));
    }
    AddText(spLayout, "KillPointVal", fx, fy, "-", kInfoAlignTitle, false, bMissing);
    // Checked only after the last required text, so that one test covers them all.
    if (bMissing) {
        return false;
    }
    if (RkWinBut* pkCards =
            kBuilder.CreateBut(CMD_CARDS, "Btn04Nor", "Btn04Click", "Btn04Over", "Btn04Disable", pkTexture)) {
        pkCards->SetTooltipWin(GetSharedTooltipWin());
        pkCards->SetTooltipText(TextData2::GetText(0xff286b7b));
        kBuilder.CreateCaption(pkCards, TextData2::GetText(0x80ac7bc0), CharInfoValues::kWhite, kInfoAlignCentre);
    }
    if (RkWinBut* pkFree =
            kBuilder.CreateBut(CMD_FREE_STAT, "FreeStatNor", "FreeStatClick", "FreeStatOver", nullptr, pkTexture)) {
        kBuilder.CreateCaption(pkFree, TextData::GetText(0xe9f84123), CharInfoValues::kWhite, kInfoAlignCentre);
    }
    // The title worn at creation: the first title of the list that is both listed and
    // current.
    if (g_pkMainChar) {
        SetTitleLabel(static_cast<const Char*>(g_pkMainChar)->GetTitle());
        for (int i = 0; i < g_pkMainChar->GetTitleCount(); ++i) {
            const TitleEntry& kEntry = g_pkMainChar->GetTitle(i);
            // Values from 192 up are those with both top bits set. For example 0xC5 (197) passes,
            // with state bits 0xC0 and level 5, while 0x85 (133) does not.
            if (kEntry.m_ucLevelState >= 192) {
                m_ucTitleId = kEntry.m_ucId;
                m_ucTitleLevel = kEntry.m_ucLevelState;
                break;
            }
        }
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.0f, 0.5f);
    // Made last, so an earlier failure leaves no popup behind. The result may be null, which
    // ToggleFreeStatView checks.
    m_pkFreeStat = FreeStatView::New(GetInterfaceTexture(kInfoPopupTexture), kInfoPopupMargin, kInfoPopupMargin);
    return true;
}

// Compares the characters of the names, not the pointers, and returns the first match in the order
// the texts were added.
RkWinText* CharInfoWin::GetText(const char* pcNode) const {
    for (const NamedText& kText : m_kTexts) {
        if (kText.m_kNode == pcNode) {
            return kText.m_pkText;
        }
    }
    return nullptr;
}

void CharInfoWin::SetValue(const char* pcNode, const std::string& kText) {
    if (RkWinText* pkText = GetText(pcNode)) {
        pkText->SetText(kText.c_str());
    }
}

// The colour comes from comparing base with current alone; the extra points only change the text.
// Base 10, current 12 and extra 3 give a green "12 (+3)".
void CharInfoWin::ShowStat(const char* pcNode, std::int64_t iBase, std::int64_t iCurrent, std::int64_t iExtra) {
    if (RkWinText* pkText = GetText(pcNode)) {
        pkText->SetColor(CharInfoValues::ValueColour(iBase, iCurrent));
        pkText->SetText(CharInfoValues::StatText(iCurrent, iExtra).c_str());
    }
}

// Only the minimum is compared with its base, so the maximum has no say in the colour. A base of
// 50 with a range of 60 to 80 gives a green "60 ~ 80".
void CharInfoWin::ShowRange(const char* pcNode, std::int64_t iMinBase, std::int64_t iMinimum,
                            std::int64_t iMaximum) {
    if (RkWinText* pkText = GetText(pcNode)) {
        pkText->SetColor(CharInfoValues::ValueColour(iMinBase, iMinimum));
        pkText->SetText(CharInfoValues::RangeText(iMinimum, iMaximum).c_str());
    }
}

void CharInfoWin::SetCurrentTitle(std::uint8_t ucId, std::uint8_t ucLevel, std::uint16_t usValue) {
    m_ucTitleId = ucId;
    // The mask 0xC0 keeps the two state bits and 0x3F limits the level to 0 through 63. A stored
    // 0xC5 with a new level of 7 becomes 0xC7.
    m_ucTitleLevel = static_cast<std::uint8_t>((m_ucTitleLevel & 0xC0) | (ucLevel & 0x3F));
    m_usTitleValue = usValue;
    // The record is stored before this call, so without a title window nothing is lost:
    // OpenTitleWin reads the same members.
    ShowTitle();
}

void CharInfoWin::SetTitleLabel(const char* pcText) {
    SetValue("SubNameTxt", pcText ? pcText : "");
}

// The bare name stands only until the next Update of the shown window, which writes the name
// together with the level.
void CharInfoWin::SetJobName(std::uint8_t ucClass) {
    m_kJobName = std::string(GetClassNameText(ucClass));
    SetValue("JobTxt", m_kJobName);
}

// uiCount counts entries, not bytes, so the buffer must hold uiCount * 6 bytes. A null buffer adds
// no entries but still turns bonus mode on and lists the skill. Nothing in this class turns the
// mode off again.
void CharInfoWin::AddPassiveBonus(std::uint16_t usSkill, std::uint16_t usStepWidth,
                                  const std::uint8_t* pucEntries, std::size_t uiCount) {
    m_bBonusMode = true;
    if (std::find(m_kBonusSkills.begin(), m_kBonusSkills.end(), usSkill) == m_kBonusSkills.end()) {
        m_kBonusSkills.push_back(usSkill);
    }
    // One step width serves the whole table, so the latest call sets it for all listed skills.
    m_uiStepWidth = usStepWidth;
    for (std::size_t i = 0; pucEntries && i < uiCount; ++i) {
        const std::uint8_t* p = pucEntries + i * 6;
        BonusEntry kEntry;
        kEntry.m_ucKind = p[0];
        kEntry.m_ucStep = p[1];
        // The value is stored low byte first: 2C 01 00 00 gives 0x012C, or 300, and FF FF FF FF
        // gives -1. The top byte is made unsigned before the shift, because moving a set high bit
        // into the sign of an int would overflow.
        kEntry.m_iValue = static_cast<std::int32_t>(p[2] | p[3] << 8 | p[4] << 16 | static_cast<std::uint32_t>(p[5]) << 24);
        // Replacing an entry of the same kind and step keeps each pair unique, so the first match
        // in FindBonus is the only one.
        auto it = std::find_if(m_kBonusTable.begin(), m_kBonusTable.end(), [&](const BonusEntry& kOld) {
            return kOld.m_ucKind == kEntry.m_ucKind && kOld.m_ucStep == kEntry.m_ucStep;
        });
        if (it != m_kBonusTable.end()) {
            *it = kEntry;
        } else {
            m_kBonusTable.push_back(kEntry);
        }
    }
}

// iValue is left untouched when nothing is found, so callers must test the result before using it.
bool CharInfoWin::FindBonus(std::uint8_t ucKind, std::uint8_t ucStep, std::int32_t& iValue) const {
    for (const BonusEntry& kEntry : m_kBonusTable) {
        if (kEntry.m_ucKind == ucKind && kEntry.m_ucStep == ucStep) {
            iValue = kEntry.m_iValue;
            return true;
        }
    }
    return false;
}

// Draws the six values from the stat block without any passive bonus. ShowPassiveBonus calls it
// first and then overwrites the values its rule changes.
void CharInfoWin::ShowCombatValues() {
    ShowRange("WPNum", InfoBase(kInfoWeaponMin), InfoCurrent(kInfoWeaponMin), InfoCurrent(kInfoWeaponMax));
    ShowStat("ACNum", InfoBase(kInfoArmour), InfoCurrent(kInfoArmour), 0);
    ShowStat("THNum", InfoBase(kInfoToHit), InfoCurrent(kInfoToHit), 0);
    ShowStat("TBNum", InfoBase(kInfoToBlock), InfoCurrent(kInfoToBlock), 0);
    ShowRange("MANum", InfoBase(kInfoMagicMin), InfoCurrent(kInfoMagicMin), InfoCurrent(kInfoMagicMax));
    ShowStat("MRNum", InfoBase(kInfoMagicRes), InfoCurrent(kInfoMagicRes), 0);
}

// A rule whose bonus entry is missing shows the normal value instead.
void CharInfoWin::ShowPassiveBonus(std::uint16_t usSkill) {
    const PasSkillInfoTab* pkTable = PasSkillInfoTab::GetInstance();
    // Without the table an empty row is used, so one Data() check covers both a missing table and
    // an unknown skill.
    const PassiveSkillInfo kRow = pkTable ? pkTable->GetRowById(usSkill) : PassiveSkillInfo();
    if (!kRow.Data()) {
        return;
    }
    std::string_view kName = kRow.GetIndexName();
    // The last two characters are cut off so that numbered variants share one rule: "StrongFury01"
    // would become "StrongFury". A name shorter than two characters becomes empty and matches no
    // rule.
    kName = kName.substr(0, kName.size() >= 2 ? kName.size() - 2 : 0);
    const AccountCharData& kData = AccountCharData::Instance();
    // Turns the lost HP into a step of the bonus table: the percentage lost divided by the step
    // width, with the fraction cut off. With 1300 of 2000 HP and a width of 10, 35 percent is lost
    // and the step is 3. A zero maximum or a zero width gives step 0, which also avoids dividing
    // by zero.
    const auto hpStep = [&]() -> std::uint8_t {
        const double dMax = kData.GetMaxHP();
        if (dMax <= 0.0 || m_uiStepWidth == 0) {
            return 0;
        }
        const double dLost = (dMax - static_cast<double>(kData.GetHP())) / dMax * 100.0;
        return static_cast<std::uint8_t>(static_cast<std::int64_t>(dLost / m_uiStepWidth));
    };
    std::int32_t a = 0, b = 0;
    if (kName == "MoveEvasion") {
        // The normal values are drawn first, so a block bonus shown in an earlier frame disappears
        // once the character stops moving.
        ShowCombatValues();
        // This bonus does not depend on HP, so it is looked up under step 0.
        if (g_pkMainChar && g_pkMainChar->IsMoving() && FindBonus(kInfoMoveBlockKind, 0, a)) {
            ShowStat("TBNum", InfoBase(kInfoToBlock), a, 0);
        }
    } else if (kName == "StrongFury") {
        ShowCombatValues();
        const std::uint8_t ucStep = hpStep();
        // Both ends must be present for the current step; with only one of them the normal range
        // drawn above stays.
        if (FindBonus(kInfoFuryWeaponMin, ucStep, a) && FindBonus(kInfoFuryWeaponMax, ucStep, b)) {
            ShowRange("WPNum", InfoBase(kInfoWeaponMin), a, b);
        }
        if (FindBonus(kInfoFuryMagicMin, ucStep, a) && FindBonus(kInfoFuryMagicMax, ucStep, b)) {
            ShowRange("MANum", InfoBase(kInfoMagicMin), a, b);
        }
    } else if (kName == "StrongEndure") {
        ShowCombatValues();
        const std::uint8_t ucStep = hpStep();
        // Armour and magic resistance are looked up separately, so one can show its bonus while
        // the other keeps its normal value.
        if (FindBonus(kInfoEndureArmour, ucStep, a)) {
            ShowStat("ACNum", InfoBase(kInfoArmour), a, 0);
        }
        if (FindBonus(kInfoEndureMagicRes, ucStep, a)) {
            ShowStat("MRNum", InfoBase(kInfoMagicRes), a, 0);
        }
    }
}

void CharInfoWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The base class is updated even when hidden; the work of reading and formatting the values is
    // skipped.
    if (!IsShown()) {
        return;
    }
    const AccountCharData& kData = AccountCharData::Instance();
    // The name is cut at 20 characters and at the first zero byte. The length limit is also held
    // to the size of the name, so the search for the zero does not run past a shorter one.
    SetValue("sIDTxt", std::string(kData.GetCharName().substr(0, 20).data(),
                                   ::strnlen(kData.GetCharName().data(), std::min<std::size_t>(20, kData.GetCharName().size()))));
    // This buffer is reused for several lines below, so each must be handed to its text before the
    // next is formatted. A longer line is cut to fit.
    char acLine[128];
    m_kJobName = std::string(GetClassNameText(kData.GetClass()));
    std::snprintf(acLine, sizeof(acLine), "%s (Lv %d)", m_kJobName.c_str(), kData.GetLevel());
    SetValue("JobTxt", acLine);
    const CharInfoValues::ExperienceLine kExp =
        CharInfoValues::MakeExperienceLine(kData.GetLevelStartExp(), kData.GetNextLevelExp(), kData.GetExp());
    if (RkWinText* pkExp = GetText("nExpVal")) {
        pkExp->SetText(kExp.m_kText.c_str());
        pkExp->SetTooltipText(kExp.m_kTooltip.empty() ? nullptr : kExp.m_kTooltip.c_str());
    }
    const CClientGuild* pkGuild = GuildTask::GetClientGuild();
    if (pkGuild && pkGuild->IsGuildActive()) {
        // The guild name is a field of fixed size inside the raw record, and the bounded length
        // lets it fill the field without a closing zero.
        const char* pcName = reinterpret_cast<const char*>(pkGuild->GetRecord() + CGuild::kNameOffset);
        SetValue("GuildTxt", std::string(pcName, ::strnlen(pcName, CGuild::kNameSize)));
    } else {
        SetValue("GuildTxt", "-");
    }
    SetValue("honorVal", std::to_string(static_cast<std::int32_t>(kData.GetHonourPoints())));
    // The stat block and the spent points are numbered differently, so each row carries both
    // indexes: mental power is 5 in the block but 4 among the points. The point indexes agree with
    // kStatOfRow.
    const struct {
        const char* m_pcNode;
        int m_iStat;
        int m_iPoints;
    } kStats[] = {{"StrNum", kInfoStatStrength, 0},
                  {"DexNum", kInfoStatDexterity, 2},
                  {"ConNum", kInfoStatConstitution, 1},
                  {"IntNum", kInfoStatIntelligence, 3},
                  {"MenNum", kInfoStatMental, 4}};
    for (const auto& kStat : kStats) {
        ShowStat(kStat.m_pcNode, InfoBase(kStat.m_iStat), InfoCurrent(kStat.m_iStat),
                 kData.GetSpentStatPoints(kStat.m_iPoints));
    }
    // In bonus mode the combat values are drawn only through the listed skills, each of which
    // starts from the normal values when its rule is known.
    if (!m_bBonusMode) {
        ShowCombatValues();
    } else {
        for (std::uint16_t usSkill : m_kBonusSkills) {
            ShowPassiveBonus(usSkill);
        }
    }
    std::snprintf(acLine, sizeof(acLine), "%u/%u", kData.GetHP(), kData.GetMaxHP());
    SetValue("HPNum", acLine);
    // The class of the character in the world is preferred, with the account data as fallback
    // while there is no such character. The job text above uses the account data only.
    const std::uint8_t ucClass = g_pkMainChar ? g_pkMainChar->GetClassId() : kData.GetClass();
    const bool bLP = std::find(std::begin(kInfoLPClasses), std::end(kInfoLPClasses), ucClass) != std::end(kInfoLPClasses);
    for (RkWinText* pkText : {m_pkLPLabel, m_pkLPText}) {
        if (pkText) {
            pkText->Show(bLP);
        }
    }
    for (RkWinText* pkText : {m_pkSPLabel, m_pkSPText}) {
        if (pkText) {
            pkText->Show(!bLP);
        }
    }
    if (bLP) {
        std::snprintf(acLine, sizeof(acLine), "%u/%u", kData.GetLP(), kData.GetMaxLP());
    } else {
        std::snprintf(acLine, sizeof(acLine), "%u/%u", kData.GetSP(), kData.GetMaxSP());
    }
    // Only the visible one of the two overlapping value texts is written; the hidden one keeps its
    // old content.
    if (RkWinText* pkValue = bLP ? m_pkLPText : m_pkSPText) {
        pkValue->SetText(acLine);
    }
    SetValue("PointNum", std::to_string(kData.GetFreeStatPoints()));
    std::snprintf(acLine, sizeof(acLine), "%d Point", static_cast<std::int32_t>(kData.GetKillPoints()));
    SetValue("KillPointVal", acLine);
    // The count decides two things: whether the minus buttons can be seen and which number
    // "PointNum01" shows.
    const int iReload = ItemContainer::Instance().CountFreeStatusReloadItems();
    for (RkWinBut* pkLower : m_apkLower) {
        if (pkLower) {
            pkLower->Show(iReload > 0);
        }
    }
    if (iReload > 0) {
        // The number is padded to two places, so 5 is shown as a space and 5.
        std::snprintf(acLine, sizeof(acLine), "%2d", iReload);
        SetValue("PointNum01", acLine);
    } else {
        SetValue("PointNum01", "0");
    }
}

// The two button ranges are handled first, because their ids are turned into a row index. Id 11 is
// row 1, and kStatOfRow[1] is 2, the point index of dexterity.
void CharInfoWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId >= CMD_RAISE_FIRST && iId < CMD_RAISE_FIRST + kStatCount) {
        if (m_pkTask) {
            m_pkTask->SendSpendReq(kStatOfRow[iId - CMD_RAISE_FIRST]);
        }
        return;
    }
    if (iId >= CMD_LOWER_FIRST && iId < CMD_LOWER_FIRST + kStatCount) {
        if (m_pkTask) {
            m_pkTask->SendResetReq(kStatOfRow[iId - CMD_LOWER_FIRST]);
        }
        return;
    }
    // The result is null when the owner is not the game screen, and the help and card commands
    // then do nothing. The other commands do not need it.
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwner);
    switch (iId) {
    case CMD_STAT_TITLE:
        OpenStatTitleWin();
        return;
    case CMD_TITLE:
        OpenTitleWin();
        return;
    case CMD_FREE_STAT:
        ToggleFreeStatView();
        return;
    case CMD_HELP:
        if (pkGame) {
            pkGame->ShowPlayGuide("ChrStatus");
        }
        return;
    case CMD_CARDS:
        // The card collection window, when the game screen has one.
        if (pkGame && pkGame->GetWin(GameWinSlot::CollectWin)) {
            pkGame->OpenSlot(GameWinSlot::CollectWin);
        }
        return;
    default:
        // Ids this window does not know go on to the base frame, so its own commands keep working.
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

void CharInfoWin::OpenTitleWin() {
    // Made on first use and kept for later openings. If the creation fails, the pointer stays null
    // and the next press tries again.
    if (!m_pkTitleWin) {
        m_pkTitleWin = CharTitleWin::New(m_pkOwner);
    }
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!m_pkTitleWin || !pkManager) {
        return;
    }
    pkManager->Open(m_pkTitleWin);
    // The list is rebuilt before the current title is marked, so the mark is set on the new rows
    // and not on ones about to be replaced.
    m_pkTitleWin->RefreshTitles();
    m_pkTitleWin->ShowCurrentTitle(m_ucTitleId, m_ucTitleLevel);
}

void CharInfoWin::OpenStatTitleWin() {
    if (!m_pkStatTitleWin) {
        m_pkStatTitleWin = StatTitleWin::New(m_pkOwner);
    }
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); m_pkStatTitleWin && pkManager) {
        pkManager->Open(m_pkStatTitleWin);
    }
}

// The same button opens and closes the popup. Position and contents are set again before each
// opening, so it starts out centred and with fresh values.
void CharInfoWin::ToggleFreeStatView() {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!m_pkFreeStat || !pkManager) {
        return;
    }
    if (pkManager->IsOpen(m_pkFreeStat)) {
        pkManager->Close(m_pkFreeStat);
        return;
    }
    m_pkFreeStat->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    m_pkFreeStat->Fill();
    pkManager->Open(m_pkFreeStat);
}

// The title window is closed before the base class handles the sheet's own closing. It is only
// closed, not destroyed, so the pointer stays good for the next opening.
void CharInfoWin::OnClose() {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); m_pkTitleWin && pkManager && pkManager->IsOpen(m_pkTitleWin)) {
        pkManager->Close(m_pkTitleWin);
    }
    RkWinFrame::OnClose();
}

// Without a title window there is nothing to rebuild, and OpenTitleWin fills the list anyway when
// it opens one.
void CharInfoWin::RefreshTitles() {
    if (m_pkTitleWin) {
        m_pkTitleWin->RefreshTitles();
    }
}

void CharInfoWin::ShowTitle() {
    if (m_pkTitleWin) {
        m_pkTitleWin->ShowCurrentTitle(m_ucTitleId, m_ucTitleLevel);
    }
}
