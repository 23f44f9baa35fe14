/*
 * Draws a skill as layers: a coloured square, the picture, a tint quad and four gauges along the
 * border. SetSkill drives the rest: it reads the skill's table row, sets colour and picture, and
 * chooses the picture's alpha property by the id. The gauge levels travel as one packed 32-bit
 * number, which PackSkillEmpower builds and SetEmpower splits again. Icons whose creation
 * succeeded stand in a static list, and RefreshAll walks it to compute their levels anew.
 */
#include "ui/SkillIcon.h"

#include "data/SkillEmpower.h"
#include "data/SkillTables.h"
#include "engine/core/NiAlphaProperty.h"
#include "ui/InterfaceTexture.h"
#include "ui/ItemIcon.h"
#include "ui/RkSprData.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinFrame.h"

#include <algorithm>

// These plain pointers keep no icon alive. Create adds an icon as its last step and the destructor
// takes it out, so RefreshAll does not meet a destroyed one.
std::vector<SkillIcon*> SkillIcon::ms_kSkillIcons;

namespace {

// A gauge covers half of one side of the 32 x 32 icon: the second starts at x 28 and is 4 wide, so
// it ends at the right edge, and its height of 16 reaches half way down.
struct SkillIconGauge {
    std::int32_t m_iX, m_iY;
    std::int32_t m_iTx, m_iTy, m_iTw, m_iTh;
    // Handed on to RkWinBar; in the table below 2 fills from the left, 3 from the top, 1 from the
    // bottom and 0 from the right.
    std::uint32_t m_uiDirection;
};

// Along the top from the left, down the right from the top, up the left from the bottom,
// along the bottom from the right.
const SkillIconGauge kSkillIconGauges[4] = {
    {0, 0, 0, 0, 16, 4, 2},
    {28, 0, 16, 0, 4, 16, 3},
    {0, 16, 20, 0, 4, 16, 1},
    {16, 28, 0, 4, 16, 4, 0},
};

} // namespace

std::uint32_t PackSkillEmpower(std::uint16_t usSkillId) {
    const EmpowerSums kSums = SumSkillEmpower(usSkillId);
    std::uint32_t uiPacked = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast to an unsigned byte comes before the widening, otherwise the sign bits of a
        // negative sum would spill into the higher gauges' bytes. Sums of 1, 2, 0 and 5 pack to
        // 0x05000201.
        uiPacked |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(kSums[i])) << (8 * i);
    }
    return uiPacked;
}

SkillIcon::SkillIcon() {
    // The order of attachment matters: RkWin::OnVisible draws the children that are not windows by
    // index, so the tint quad is attached last to lie over the picture. The gauges are child
    // windows and are drawn after all of these.
    m_spBackQuad = NewIconColorQuad(32, 32, NiColorA(1.0f, 1.0f, 0.0f, 128.0f / 255.0f));
    AttachChild(m_spBackQuad);
    CreateIcon(32, 32);
    ReplacePictureAlpha(true);
    m_spTintQuad = NewIconColorQuad(32, 32, NiColorA(0.0f, 0.0f, 0.0f, 0.0f));
    AttachChild(m_spTintQuad);
    UpdateProperties();
    NiAVObject::Update(0.0f, false);
}

SkillIcon::~SkillIcon() {
    std::erase(ms_kSkillIcons, this);
    for (NiScreenElementsPtr* pspQuad : {&m_spBackQuad, &m_spTintQuad}) {
        if (*pspQuad) {
            DetachChild(*pspQuad);
            *pspQuad = nullptr;
        }
    }
}

SkillIcon* SkillIcon::New(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return NewRegisteredWindow<SkillIcon>(
        [&](SkillIcon& kIcon) { return kIcon.Create(x, y, pkParent); });
}

bool SkillIcon::Create(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    if (!CreateSized(x, y, 32, 32, pkParent, 0, 0)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(7);
    if (!pkTexture) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const SkillIconGauge& kGauge = kSkillIconGauges[i];
        RkWinBar* pkBar = RkWinBar::NewFromTextureRect(
            kGauge.m_iX, kGauge.m_iY, pkTexture, false, kGauge.m_iTx, kGauge.m_iTy, kGauge.m_iTw,
            kGauge.m_iTh, this, kGauge.m_uiDirection);
        m_apkEmpowerBar[i] = pkBar;
        // A gauge that could not be made stays null without failing the icon, so code that uses
        // the array tests the entry first.
        if (pkBar) {
            pkBar->SetValue(0.0f, 1.0f);
            pkBar->Enable(false);
        }
    }
    ms_kSkillIcons.push_back(this);
    return true;
}

// The old property is removed before another is added, so the two never stand side by side.
// Callers must run UpdateProperties afterwards for the change to reach the drawing state.
void SkillIcon::ReplacePictureAlpha(bool bFromMaterial) {
    if (!m_spPicture) {
        return;
    }
    m_spPicture->RemoveProperty(NiProperty::ALPHA);
    if (!bFromMaterial) {
        m_spPicture->AddProperty(NewBlendingAlphaProperty());
        return;
    }
    NiNodePtr spScene;
    if (!RkWinFrame::LoadCachedLayout("Game\\IconMaterial.nif", spScene)) {
        return;
    }
    NiAVObject* pkPlane = spScene->GetObjectByName("Plane01");
    NiProperty* pkAlpha = pkPlane ? pkPlane->GetProperty(NiProperty::ALPHA) : nullptr;
    // A layout without the node, or a node without an alpha property, falls back to plain
    // blending.
    m_spPicture->AddProperty(pkAlpha ? pkAlpha : NewBlendingAlphaProperty());
}

void SkillIcon::ApplyIconMaterial() {
    ReplacePictureAlpha(true);
    UpdateProperties();
    NiAVObject::Update(0.0f, false);
}

void SkillIcon::ApplyAlphaMaterial() {
    ReplacePictureAlpha(false);
    UpdateProperties();
    NiAVObject::Update(0.0f, false);
}

void SkillIcon::Show(bool bShow) {
    IconWin::Show(bShow);
    for (NiScreenElements* pkQuad : {m_spBackQuad.Get(), m_spTintQuad.Get()}) {
        if (pkQuad) {
            pkQuad->SetAppCulled(!bShow);
        }
    }
    ShowEmpowerBars(bShow);
}

void SkillIcon::ShowEmpowerBars(bool bShow) {
    for (RkWinBar* pkBar : m_apkEmpowerBar) {
        if (pkBar) {
            pkBar->Show(bShow);
        }
    }
}

void SkillIcon::SetEmpower(std::uint32_t uiPacked) {
    for (int i = 0; i < 4; ++i) {
        const auto cLevel = static_cast<std::int8_t>(uiPacked >> (8 * i));
        m_acEmpower[i] = cLevel;
        RkWinBar* pkBar = m_apkEmpowerBar[i];
        if (!pkBar) {
            continue;
        }
        // Level 1 gives 4 of 16 and level 5 gives 16, a full gauge. Level 0 is a case of its own
        // because the formula would leave it at 1 instead of empty.
        const float fValue = cLevel == 0 ? 0.0f : 3.0f * cLevel + 1.0f;
        // Create sets a maximum of 1, so the first call gets through even for level 0; later calls
        // with an unchanged level leave the bar alone.
        if (pkBar->GetValue() != fValue || pkBar->GetMax() != 16.0f) {
            pkBar->SetValue(fValue, 16.0f);
        }
    }
}

std::uint32_t SkillIcon::GetEmpower() const {
    std::uint32_t uiPacked = 0;
    for (int i = 0; i < 4; ++i) {
        uiPacked |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(m_acEmpower[i])) << (8 * i);
    }
    return uiPacked;
}

std::uint32_t SkillIcon::SumEmpower() const {
    return PackSkillEmpower(static_cast<std::uint16_t>(m_sSkillId));
}

void SkillIcon::RefreshAll() {
    for (SkillIcon* pkIcon : ms_kSkillIcons) {
        pkIcon->SetEmpower(pkIcon->SumEmpower());
    }
}

void SkillIcon::SetBackColor(float r, float g, float b, float a) {
    if (!m_spBackQuad) {
        return;
    }
    SetIconQuadColor(m_spBackQuad, NiColorA(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f));
    UpdateProperties();
    NiAVObject::Update(0.0f, false);
}

void SkillIcon::SetTintColor(float r, float g, float b, float a) {
    // The quick-slot icons give their tint every frame: an unchanged one leaves the quad
    // as it is, so that its vertices are not packed and sent to the device again.
    const NiColorA kColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    if (!IconQuadHasColor(m_spTintQuad, kColor)) {
        SetIconQuadColor(m_spTintQuad, kColor);
    }
}

void SkillIcon::SetSkill(std::int16_t sSkillId) {
    m_sSkillId = sSkillId;
    if (sSkillId == -1) {
        SetPicture(nullptr, -1, 32, 32);
        SetAppCulled(true);
        Enable(false);
        return;
    }
    const auto usId = static_cast<std::uint16_t>(sSkillId);
    const ActSkillViewInfoTab* pkTable = ActSkillViewInfoTab::GetInstance();
    const DataRow kRow = pkTable ? pkTable->GetRowById(usId) : DataRow();
    if (!kRow) {
        return;
    }
    SetBackColor(static_cast<float>(kRow.U32(75)), static_cast<float>(kRow.U32(79)),
                 static_cast<float>(kRow.U32(83)), 255.0f);
    SetPicture(GetMenuIconTexture(IconRowName(kRow.Data(), kRow.Size(), 43, 32)), kRow.I32(39),
               32, 32);
    SetAppCulled(false);
    Enable(true);
    // Ids from 20000 up show the bare picture with plain blending; lower ids get both quads, the
    // layout's alpha property and their gauge levels.
    const bool bSpecial = usId >= 20000;
    for (NiScreenElements* pkQuad : {m_spBackQuad.Get(), m_spTintQuad.Get()}) {
        if (pkQuad) {
            pkQuad->SetAppCulled(bSpecial);
        }
    }
    if (bSpecial) {
        ApplyAlphaMaterial();
    } else {
        ApplyIconMaterial();
        SetEmpower(PackSkillEmpower(usId));
    }
}
