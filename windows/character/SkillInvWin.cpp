/*
 * Fills one icon of a skill list from table rows and feeds the shared tooltip box with what the
 * icon shows. SetSkill takes the picture and colour of an ordinary skill from the passive or
 * active view table, while SetGuildTournamentSkill searches two parallel tables for the next skill
 * of a kind. m_ucTournament records which of the two filled the icon last, and ShowTooltip picks
 * its text by it.
 */
#include "windows/character/SkillInvWin.h"

#include "data/GameInfoTables.h"
#include "data/SkillTables.h"
#include "ui/InterfaceTexture.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinFactory.h"
#include "windows/character/SkillInfoWin.h"

namespace {

constexpr std::uint16_t kRowNoSkill = 0xFFFF;
constexpr std::uint16_t kRowFirstNonActiveId = 20000;
// Icon fields shared by both view tables.
constexpr std::size_t kIconIndexOffset = 39;
// The fields follow each other: the four-byte index at 39 ends at 43, the 32-byte file name at 75,
// and the three u32 colour parts at 87.
constexpr std::size_t kIconFileOffset = 43;
constexpr std::size_t kIconFileSize = 32;
constexpr std::size_t kColourOffset = 75;
// GuildTournamentSkill.zrn: 0 u16 key, 2 u16 skill key, 38 u32 kind. Its description
// table starts with the same two keys, then 4 u32 icon index and 8 the icon file.
constexpr std::size_t kTournamentKindAt = 38;
constexpr std::size_t kTournamentIconAt = 4;
constexpr std::size_t kTournamentFileAt = 8;

} // namespace

SkillInvWin* SkillInvWin::New(std::int32_t x, std::int32_t y, std::int32_t iRow, NiNode* pkParent) {
    return NewRegisteredWindow<SkillInvWin>(
        [&](SkillInvWin& kIcon) { return kIcon.CreateRow(x, y, iRow, pkParent); });
}

bool SkillInvWin::CreateRow(std::int32_t x, std::int32_t y, std::int32_t iRow, NiNode* pkParent) {
    if (!SkillIcon::Create(x, y, pkParent)) {
        return false;
    }
    m_iRow = iRow;
    // The icon is a drag source: the press starts the drag, so that the button can come
    // up over a quick slot (a command on the release would only fire over the icon).
    SetFireMode(FIRE_ON_PRESS);
    return true;
}

void SkillInvWin::SetSkill(std::uint16_t usId, bool bPassive) {
    m_ucTournament = 0;
    m_usShown = usId;
    m_bPassive = bPassive;
    // 0xFFFF becomes -1 here, the negative id that stands for no skill.
    m_sSkillId = static_cast<std::int16_t>(usId);
    if (usId == kRowNoSkill) {
        SetPicture(nullptr, -1, 32, 32);
        Show(false);
        Enable(false);
        return;
    }
    DataRow kRow;
    if (bPassive) {
        if (const PasSkillViewInfoTab* pkTable = PasSkillViewInfoTab::GetInstance()) {
            kRow = pkTable->GetRowById(usId);
        }
    } else if (const ActSkillViewInfoTab* pkTable = ActSkillViewInfoTab::GetInstance()) {
        kRow = pkTable->GetRowById(usId);
    }
    // A missing row, or one under 75 + 12 = 87 bytes, ends here: the new id and kind are already
    // stored, but picture, visibility and empower levels stay as they were.
    if (!kRow || kRow.Size() < kColourOffset + 12) {
        return;
    }
    SetBackColor(static_cast<float>(kRow.U32(kColourOffset)), static_cast<float>(kRow.U32(kColourOffset + 4)),
                 static_cast<float>(kRow.U32(kColourOffset + 8)), 255.0f);
    SetPicture(GetMenuIconTexture(IconRowName(kRow.Data(), kRow.Size(), kIconFileOffset, kIconFileSize)),
               kRow.I32(kIconIndexOffset), 32, 32);
    Show(true);
    Enable(true);
    if (bPassive) {
        SetEmpower(0);
        return;
    }
    // Ids from 20000 up are shown without empower levels, so the bars are hidden and the packed
    // levels set to 0; 19999 still gets its bars.
    if (usId >= kRowFirstNonActiveId) {
        ShowEmpowerBars(false);
        SetEmpower(0);
        ApplyAlphaMaterial();
    } else {
        ShowEmpowerBars(true);
        ApplyIconMaterial();
        SetEmpower(PackSkillEmpower(usId));
    }
}

void SkillInvWin::FireCommand() {
    if (!m_bPassive) {
        SkillIcon::FireCommand();
    }
}

void SkillInvWin::FireRightCommand() {
    if (!m_bPassive) {
        SkillIcon::FireRightCommand();
    }
}

// Works as a cursor: the caller starts with -1 and passes each answer back in. With matches at
// rows 2 and 5 the answers are 2, 5 and then -1. If either table is missing the row count is 0 and
// the search ends at once.
std::int32_t SkillInvWin::SetGuildTournamentSkill(std::int32_t iAfter, std::uint32_t uiKind) {
    const GuildTournamentStateTab* pkSkills = GuildTournamentStateTab::GetInstance();
    const GuildTournamentStateDescTab* pkDescs = GuildTournamentStateDescTab::GetInstance();
    const std::uint32_t uiRows = pkSkills && pkDescs ? std::min(pkSkills->GetRowCount(), pkDescs->GetRowCount()) : 0;
    // The two tables run in step: row i of one belongs to row i of the other.
    for (std::uint32_t i = iAfter < 0 ? 0 : static_cast<std::uint32_t>(iAfter) + 1; i < uiRows; ++i) {
        const DataRow kSkill = pkSkills->GetRow(i);
        const DataRow kDesc = pkDescs->GetRow(i);
        if (!kSkill || !kDesc || kSkill.U32(kTournamentKindAt) != uiKind || kSkill.U16(0) != kDesc.U16(0) ||
            kSkill.U16(2) != kDesc.U16(2)) {
            continue;
        }
        SetPicture(GetMenuIconTexture(IconRowName(kDesc.Data(), kDesc.Size(), kTournamentFileAt, kIconFileSize)),
                   kDesc.I32(kTournamentIconAt), 32, 32);
        Show(true);
        Enable(true);
        m_ausTournamentKeys[0] = kSkill.U16(0);
        m_ausTournamentKeys[1] = kSkill.U16(2);
        m_ucTournament = 1;
        return static_cast<std::int32_t>(i);
    }
    // Clearing through SetSkill also resets m_ucTournament, so the tooltip no longer shows the old
    // tournament skill.
    SetSkill(kRowNoSkill, false);
    return -1;
}

void SkillInvWin::ShowTooltip() {
    SkillInfoWin* pkInfo = SkillInfoWin::GetShared();
    if (!pkInfo) {
        return;
    }
    // The tournament flag is tested first because SetGuildTournamentSkill leaves m_usShown alone;
    // that may still be 0xFFFF, which would end the tooltip in the next test.
    if (m_ucTournament != 0) {
        pkInfo->ShowGuildTournamentSkill(m_ausTournamentKeys[1]);
    } else if (m_usShown == kRowNoSkill) {
        return;
    } else if (m_bPassive) {
        pkInfo->ShowPassiveSkill(m_usShown, false);
    } else {
        pkInfo->ShowActiveSkill(m_usShown, true, nullptr, false);
    }
    SetTooltipWin(pkInfo);
    SetTooltipText(nullptr);
    RkWin::ShowTooltip();
}
