/*
 * Shows one square cell of a guild emblem atlas as an icon that can be clicked and selected.
 * Create builds the window, its picture geometry and a material; SetEmblem then chooses the atlas
 * and cell and shows or hides the icon. Selection is a flag that Update and ProcessInput turn into
 * the pressed highlight after the base class has done its step. FireCommand reports to the parent
 * window with the index given to Create.
 */
#include "ui/GuildEmblemIcon.h"

#include "engine/core/NiMaterialProperty.h"
#include "ui/ActionIcon.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFactory.h"

#include <cstdio>

namespace {

NiMaterialProperty* EmblemMaterial(NiAVObject& kIcon) {
    auto* pkMaterial = NiDynamicCast<NiMaterialProperty>(kIcon.GetProperty(NiProperty::MATERIAL));
    // A new material is attached to the icon, so later calls such as SetAlpha find the same one.
    if (!pkMaterial) {
        pkMaterial = new NiMaterialProperty;
        kIcon.AddProperty(pkMaterial);
    }
    return pkMaterial;
}

} // namespace

GuildEmblemIcon* GuildEmblemIcon::New(std::int32_t x, std::int32_t y, std::intptr_t index,
                                      RkWin* pkParent, IDirectMessenger* pkOwner, std::uint32_t w,
                                      std::uint32_t h) {
    return NewRegisteredWindow<GuildEmblemIcon>(
        [&](GuildEmblemIcon& kIcon) { return kIcon.Create(x, y, index, pkParent, pkOwner, w, h); });
}

bool GuildEmblemIcon::Create(std::int32_t x, std::int32_t y, std::intptr_t index, NiNode* pkParent,
                             IDirectMessenger* pkOwner, std::uint32_t w, std::uint32_t h,
                             const char* pcPickLayout) {
    m_pkOwner = pkOwner;
    if (!CreateSized(x, y, w, h, pkParent, 0, 0)) {
        return false;
    }
    CreatePictureGeometry(w, h, pcPickLayout);
    m_index = index;
    SetCommandData(index);
    EmblemMaterial(*this)->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    UpdateProperties();
    return true;
}

std::string GuildEmblemIcon::AtlasName(std::uint8_t ucAtlas) {
    // The 11 letters, 3 digits and the terminator take 15 of the 16 bytes; atlas 7 gives
    // GuildEmblem007.
    char acName[16];
    std::snprintf(acName, sizeof(acName), "GuildEmblem%03u", static_cast<unsigned>(ucAtlas));
    return acName;
}

bool GuildEmblemIcon::SetEmblem(std::uint8_t ucAtlas, std::uint8_t ucCell, bool bShow) {
    NiSourceTexture* pkAtlas = ucAtlas == kNone || ucCell == kNone
                                   ? nullptr
                                   : GetEmblemTexture(AtlasName(ucAtlas).c_str());
    // A cell past the atlas's last one would show whatever the clamped edge holds: the
    // server may name any cell, so such an emblem shows nothing.
    const std::uint32_t uiCells =
        pkAtlas ? (pkAtlas->GetWidth() / kCellSide) * (pkAtlas->GetHeight() / kCellSide) : 0;
    // Cells count from 0: an atlas of 8 x 8 cells has 64, so 63 is the last one accepted.
    if (!pkAtlas || ucCell >= uiCells) {
        Show(false);
        Enable(false);
        return false;
    }
    SetPicture(pkAtlas, ucCell, kCellSide, kCellSide);
    // With bShow false the picture is set but stays hidden, and the result is still true.
    Show(bShow);
    Enable(bShow);
    NiAVObject::Update(0.0f, false);
    return true;
}

void GuildEmblemIcon::SetSelected(bool bSelected) {
    // Selecting only sets the flag, and the highlight comes with the next Update or ProcessInput;
    // deselecting hides it at once.
    m_bSelected = bSelected;
    if (!bSelected) {
        HideHighlights();
    }
}

void GuildEmblemIcon::SetAlpha(float fAlpha) {
    // The material made by Create is the one the picture draws with: no property update.
    NiMaterialProperty* pkMaterial = EmblemMaterial(*this);
    if (pkMaterial->GetAlpha() != fAlpha) {
        pkMaterial->SetAlpha(fAlpha);
    }
}

void GuildEmblemIcon::Update(float fTime) {
    // The base step goes first, since it may change the highlight that is put back here.
    IconWin::Update(fTime);
    if (m_bSelected) {
        ShowPressedHighlight();
    }
}

void GuildEmblemIcon::ProcessInput(bool& bTook) {
    IconWin::ProcessInput(bTook);
    // The mouse's highlights do not take the selection's away.
    if (m_bSelected) {
        ShowPressedHighlight();
    }
}

void GuildEmblemIcon::FireCommand() {
    // The command goes to the parent window, not to the owner; without a parent nothing is posted.
    if (RkWin* pkParent = GetParentWin()) {
        RkWin::PostCommand(pkParent, GetCommandId(), m_index);
    }
}

void ClearIconCaches() {
    ReleaseEmblemTextures();
    ReleaseIconTexturingProperties();
}
