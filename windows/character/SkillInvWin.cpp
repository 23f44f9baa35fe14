#include "windows/character/SkillInvWin.h"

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
constexpr std::size_t kIconFileOffset = 43;
constexpr std::size_t kIconFileSize = 32;
constexpr std::size_t kColourOffset = 75;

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
    m_usShown = usId;
    m_bPassive = bPassive;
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

void SkillInvWin::ShowTooltip() {
    SkillInfoWin* pkInfo = SkillInfoWin::GetShared();
    if (!pkInfo || m_bPassive || m_usShown == kRowNoSkill) {
        return;
    }
    pkInfo->ShowActiveSkill(m_usShown, true, nullptr, false);
    SetTooltipWin(pkInfo);
    SetTooltipText(nullptr);
    RkWin::ShowTooltip();
}
