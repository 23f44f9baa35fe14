/*
 * Draws an icon as a textured screen quad inside a window and lays highlights and a cool-time
 * shadow over it. Creation builds the quad and its highlights; after that SetPicture changes the
 * texture and the atlas cell without rebuilding the geometry. Mouse input only switches the
 * culling of the two highlights. Cool times arrive from outside through the process-wide icon
 * list, start the shadow, and are watched by Update, which plays a flash when the shadow stops
 * running by itself. The highlight templates are shared between icons and counted by reference, so
 * the order in which they are taken and released matters.
 */
#include "ui/IconWin.h"

#include "data/SkillTables.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinFrame.h"
#include "ui/UiServices.h"
#include "ui/WindowEffect.h"

#include <algorithm>
#include <string>

// The two templates are filled by the first icon that needs them and dropped again by
// ReleaseTemplate when the last icon that holds them goes.
NiAVObjectPtr IconWin::ms_spItemClick;
NiAVObjectPtr IconWin::ms_spItemOver;
std::vector<IconWin*> IconWin::ms_kCoolTimeIcons;

namespace {

void IconWinShowObject(NiAVObject* pkObject, bool bShow) {
    if (pkObject) {
        pkObject->SetAppCulled(!bShow);
    }
}

// The vertex-colour property (lighting by emission, vertex colours ignored) and the
// material of the material helpers.
NiMaterialProperty* IconWinPrepareMaterial(NiAVObject* pkObject) {
    // The object must not be null. Properties already on it are changed in place and missing ones
    // are added, so repeated calls do not pile up properties.
    auto* pkVertexColor =
        NiDynamicCast<NiVertexColorProperty>(pkObject->GetProperty(NiProperty::VERTEX_COLOR));
    if (!pkVertexColor) {
        pkVertexColor = new NiVertexColorProperty;
        pkObject->AddProperty(pkVertexColor);
    }
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    pkVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    auto* pkMaterial =
        NiDynamicCast<NiMaterialProperty>(pkObject->GetProperty(NiProperty::MATERIAL));
    if (!pkMaterial) {
        pkMaterial = new NiMaterialProperty;
        pkObject->AddProperty(pkMaterial);
    }
    return pkMaterial;
}

} // namespace

// --- helpers ---------------------------------------------------------------------------------

void SetDimmed(NiAVObject* pkObject, bool bDimmed) {
    if (!pkObject) {
        return;
    }
    // SetMaterialColor writes the same emissive colour, so restoring a node here sets it to white
    // and also removes a tint given there.
    const float f = bDimmed ? 0.4f : 1.0f;
    IconWinPrepareMaterial(pkObject)->SetEmittance(NiColor(f, f, f));
    // A property that was just added takes effect on the geometry only after this update.
    pkObject->UpdateProperties();
}

void SetMaterialColor(NiAVObject* pkObject, float r, float g, float b) {
    if (!pkObject) {
        return;
    }
    IconWinPrepareMaterial(pkObject)->SetEmittance(NiColor(r, g, b));
    pkObject->UpdateProperties();
}

void SetElementTextureRect(NiScreenElements* pkElements, int iRect, std::uint32_t uiTexW,
                           std::uint32_t uiTexH, std::int32_t x, std::int32_t y, std::int32_t w,
                           std::int32_t h) {
    NiScreenElementsData* pkData = pkElements ? pkElements->GetScreenData() : nullptr;
    if (!pkData || uiTexW == 0 || uiTexH == 0) {
        return;
    }
    const float fw = static_cast<float>(uiTexW);
    const float fh = static_cast<float>(uiTexH);
    // Pixels become fractions of the texture size. In a 256 x 256 texture the rectangle at (64,
    // 32), 32 x 32, gives 0.25, 0.125, 0.375 and 0.25.
    pkData->SetTextureRectangle(iRect, 0, static_cast<float>(x) / fw, static_cast<float>(y) / fh,
                                static_cast<float>(x + w) / fw, static_cast<float>(y + h) / fh);
    // The mark tells the renderer that the coordinates it holds are out of date.
    pkData->SetChangedMarks(NiGeometryData::TEXTURES_CHANGED);
}

NiTexturingProperty* NewIconTexturing() {
    auto* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseTexture(nullptr);
    if (NiTexturingProperty::Map* pkBase = pkTexturing->GetBaseMap()) {
        pkBase->SetTexture(nullptr);
    }
    // Modulate multiplies the texture by the lit colour, which is what lets SetDimmed and
    // SetMaterialColor change how a picture looks.
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    // Clamping keeps filtering at the border of the texture from blending in the opposite edge.
    pkTexturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    return pkTexturing;
}

NiScreenElements* NewIconColorQuad(std::uint32_t w, std::uint32_t h, const NiColorA& kColor) {
    auto* pkQuad = new NiScreenElements(CreateScreenRect(static_cast<std::int32_t>(w),
                                                         static_cast<std::int32_t>(h)));
    pkQuad->AddProperty(NewBlendingAlphaProperty());
    auto* pkVertexColor = new NiVertexColorProperty;
    // Here the vertex colours are the visible colour. SetDimmed and SetMaterialColor switch the
    // source to ignore, so after one of them SetIconQuadColor no longer shows on the quad.
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkQuad->AddProperty(pkVertexColor);
    SetIconQuadColor(pkQuad, kColor);
    return pkQuad;
}

bool IconQuadHasColor(const NiScreenElements* pkQuad, const NiColorA& kColor) {
    const NiScreenElementsData* pkData = pkQuad ? pkQuad->GetScreenData() : nullptr;
    const NiColorA* pkColors = pkData ? pkData->GetColors() : nullptr;
    // The test for zero vertices is needed because all_of is true for an empty range.
    if (!pkColors || pkData->GetVertexCount() == 0) {
        return false;
    }
    // The comparison is exact, so it suits colours that were set from the same constant, not ones
    // that were computed again.
    return std::all_of(pkColors, pkColors + pkData->GetVertexCount(),
                       [&kColor](const NiColorA& kHeld) { return kHeld == kColor; });
}

void SetIconQuadColor(NiScreenElements* pkQuad, const NiColorA& kColor) {
    NiScreenElementsData* pkData = pkQuad ? pkQuad->GetScreenData() : nullptr;
    if (!pkData) {
        return;
    }
    pkData->SetColors(0, kColor);
    pkData->SetChangedMarks(NiGeometryData::COLORS_CHANGED);
    pkData->UpdateBound();
    pkQuad->UpdateProperties();
    pkQuad->NiAVObject::Update(0.0f, false);
}

// --- IconWin --------------------------------------------------------------------------------

IconWin::IconWin() {
    // Owners that handle drops themselves, such as IconSlotWin, switch this off after creating the
    // icon.
    m_bDropTarget = true;
    SetClickSound(false);
}

IconWin::~IconWin() {
    // The list holds plain pointers: a destroyed icon must not stay in it.
    std::erase(ms_kCoolTimeIcons, this);
    if (m_spClickHighlight) {
        DetachChild(m_spClickHighlight);
        m_spClickHighlight = nullptr;
    }
    if (m_spOverHighlight) {
        DetachChild(m_spOverHighlight);
        m_spOverHighlight = nullptr;
    }
    if (m_spPicture) {
        DetachChild(m_spPicture);
        m_spPicture = nullptr;
    }
    m_spPictureTexturing = nullptr;
    // The templates are released one by one through ReleaseTemplate, because this may be the last
    // icon using them.
    ReleaseTemplate(m_spClickTemplate, ms_spItemClick);
    ReleaseTemplate(m_spOverTemplate, ms_spItemOver);
    m_pkFinishEffect.reset();
    m_spCoolTimeShadow = nullptr;
}

void IconWin::ReleaseTemplate(NiAVObjectPtr& spTemplate, NiAVObjectPtr& spShared) {
    // This has to be worked out before the icon's own reference is cleared. It is false when the
    // shared pointer was already dropped or now holds a newer template, which then stays
    // untouched.
    const bool bShared = spTemplate && spTemplate == spShared;
    spTemplate = nullptr;
    // A count of 1 means that just the static pointer is left. With two icons alive the count is
    // 3; the first to go leaves 2, the second leaves 1, and the template is freed. The next
    // CreateIcon loads it again.
    if (bShared && spShared->GetRefCount() == 1) {
        spShared = nullptr;
    }
}

IconWin* IconWin::New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                      NiNode* pkParent) {
    return NewRegisteredWindow<IconWin>([&](IconWin& kIcon) {
        if (!kIcon.CreateSized(x, y, w, h, pkParent, 0, 0)) {
            return false;
        }
        // CreateIcon reports no result, so an icon whose highlight layout cannot be loaded still
        // counts as created.
        kIcon.CreateIcon(w, h);
        return true;
    });
}

void IconWin::AddCoolTimeIcon(IconWin* pkIcon) {
    // Null and icons already in the list are ignored. A second entry would hand the icon each cool
    // time twice.
    if (pkIcon && std::find(ms_kCoolTimeIcons.begin(), ms_kCoolTimeIcons.end(), pkIcon) ==
                      ms_kCoolTimeIcons.end()) {
        ms_kCoolTimeIcons.push_back(pkIcon);
    }
}

void IconWin::MakePicture(std::uint32_t w, std::uint32_t h, std::uint32_t uiTexW,
                          std::uint32_t uiTexH, std::int32_t tx, std::int32_t ty) {
    if (m_spPicture) {
        DetachChild(m_spPicture);
    }
    m_spPicture = new NiScreenElements(CreateScreenQuad(uiTexW, uiTexH, tx, ty,
                                                        static_cast<std::int32_t>(w),
                                                        static_cast<std::int32_t>(h)));
    // The new texturing has no texture yet, so SetIconTexture must follow a rebuild before the
    // picture shows anything from the atlas.
    m_spPictureTexturing = NewIconTexturing();
    m_spPicture->AddProperty(m_spPictureTexturing);
    m_spPicture->AddProperty(NewBlendingAlphaProperty());
    AttachChild(m_spPicture);
}

void IconWin::CreateIcon(std::uint32_t w, std::uint32_t h) {
    // With the texture size equal to the quad size the coordinates cover the whole texture, until
    // SetCell narrows them to one cell.
    MakePicture(w, h, w, h, 0, 0);
    // The file is read only when both templates are missing. If it fails to load, the icon keeps
    // its picture without highlights, and the next icon tries again.
    if (!ms_spItemClick && !ms_spItemOver) {
        NiNodePtr spScene;
        if (!RkWinFrame::LoadCachedLayout("Game\\ItemPick.nif", spScene)) {
            UpdateProperties();
            NiAVObject::Update(0.0f, false);
            return;
        }
        ms_spItemClick = spScene->GetObjectByName("ItemClick");
        ms_spItemOver = spScene->GetObjectByName("ItemOver");
        // The template is taken out of its scene so that the scene's reference does not count.
        // ReleaseTemplate relies on this when it compares the count with 1.
        if (ms_spItemClick && ms_spItemClick->GetParent()) {
            ms_spItemClick->GetParent()->DetachChild(ms_spItemClick);
        }
        if (ms_spItemOver && ms_spItemOver->GetParent()) {
            ms_spItemOver->GetParent()->DetachChild(ms_spItemOver);
        }
    }
    // The icon holds the templates as well as its clones; these references are what keeps the
    // shared ones alive.
    m_spClickTemplate = ms_spItemClick;
    m_spOverTemplate = ms_spItemOver;
    if (!m_spClickHighlight && m_spClickTemplate) {
        // Each icon needs its own copy, since a node has one parent and the culling flag differs
        // from icon to icon. The copy stays hidden until ProcessInput or ShowPressedHighlight
        // shows it.
        m_spClickHighlight = NiDynamicCast<NiAVObject>(m_spClickTemplate->Clone());
        if (m_spClickHighlight) {
            AttachChild(m_spClickHighlight);
            m_spClickHighlight->SetAppCulled(true);
        }
    }
    if (!m_spOverHighlight && m_spOverTemplate) {
        m_spOverHighlight = NiDynamicCast<NiAVObject>(m_spOverTemplate->Clone());
        if (m_spOverHighlight) {
            AttachChild(m_spOverHighlight);
            m_spOverHighlight->SetAppCulled(true);
        }
    }
    UpdateProperties();
    // The call is qualified because IconWin declares its own Update, which hides the two-argument
    // one of the base.
    NiAVObject::Update(0.0f, false);
}

void IconWin::CreatePictureGeometry(std::uint32_t w, std::uint32_t h, const char* pcLayout) {
    MakePicture(w, h, w, h, 0, 0);
    m_spClickTemplate = ms_spItemClick;
    m_spOverTemplate = ms_spItemOver;
    // A second call rebuilds only the picture once at least one highlight exists, so the offset
    // below is not applied twice.
    if (!m_spClickHighlight && !m_spOverHighlight && pcLayout) {
        NiNodePtr spScene;
        // For the layout "GuildEmblemPick" this reads "Game\GuildEmblemPick.nif" and looks for
        // "GuildEmblemPickClick" and "GuildEmblemPickOver".
        const std::string kPath = std::string("Game\\") + pcLayout + ".nif";
        if (!RkWinFrame::LoadLayout(kPath.c_str(), spScene)) {
            return;
        }
        m_spClickHighlight = spScene->GetObjectByName((std::string(pcLayout) + "Click").c_str());
        m_spOverHighlight = spScene->GetObjectByName((std::string(pcLayout) + "Over").c_str());
        // The objects themselves are moved from the scene to the icon, not cloned. The members
        // already hold references, so detaching does not free them. A highlight missing from the
        // file is skipped.
        for (NiAVObject* pkHighlight : {m_spClickHighlight.Get(), m_spOverHighlight.Get()}) {
            if (!pkHighlight) {
                continue;
            }
            if (NiNode* pkParent = pkHighlight->GetParent()) {
                pkParent->DetachChild(pkHighlight);
            }
            AttachChild(pkHighlight);
            pkHighlight->SetAppCulled(true);
            const NiPoint3& kAt = pkHighlight->GetTranslate();
            // Shifts the highlight by 2 units on both axes from its place in the layout file.
            pkHighlight->SetTranslate(NiPoint3(kAt.x - 2.0f, kAt.y - 2.0f, kAt.z));
        }
    }
    NiAVObject::Update(0.0f, false);
}

void IconWin::SetPictureTexture(NiTexture* pkTexture, std::int32_t iCell, std::uint32_t uiCellW,
                                std::uint32_t uiCellH) {
    if (!pkTexture || uiCellW == 0 || iCell < 0) {
        return;
    }
    // At least one cell per row is assumed, which avoids a division by zero when the texture is
    // narrower than a cell.
    const std::uint32_t uiPerRow = std::max<std::uint32_t>(1, pkTexture->GetWidth() / uiCellW);
    const auto uiCell = static_cast<std::uint32_t>(iCell);
    // Cells count from the left, row by row. With a 256 pixel wide texture and 32 pixel cells
    // there are 8 per row, so cell 10 is column 2 of row 1, at (64, 32).
    MakePicture(uiCellW, uiCellH, pkTexture->GetWidth(), pkTexture->GetHeight(),
                static_cast<std::int32_t>(uiCell % uiPerRow * uiCellW),
                static_cast<std::int32_t>(uiCell / uiPerRow * uiCellH));
}

void IconWin::SetIconTexture(NiTexture* pkTexture) {
    if (!m_spPictureTexturing) {
        return;
    }
    // Null is passed on too and takes the texture off the picture.
    m_spPictureTexturing->SetBaseTexture(pkTexture);
    if (m_spPicture) {
        m_spPicture->UpdateProperties();
    }
}

void IconWin::SetCell(NiTexture* pkTexture, std::int32_t iCell, std::uint32_t uiCellW,
                      std::uint32_t uiCellH) {
    if (!pkTexture || !m_spPicture || uiCellW == 0 || iCell < 0) {
        return;
    }
    // A texture narrower than a cell still has its first cell.
    const std::uint32_t uiPerRow = std::max<std::uint32_t>(1, pkTexture->GetWidth() / uiCellW);
    const auto uiCell = static_cast<std::uint32_t>(iCell);
    // Pixels left over at the right edge are not used: a 100 pixel wide texture holds three 32
    // pixel cells per row, and cell 3 starts at (0, 32). The row is not compared with the
    // texture's height, so the caller must pass a cell that lies inside the atlas.
    SetElementTextureRect(m_spPicture, 0, pkTexture->GetWidth(), pkTexture->GetHeight(),
                          static_cast<std::int32_t>(uiCell % uiPerRow * uiCellW),
                          static_cast<std::int32_t>(uiCell / uiPerRow * uiCellH),
                          static_cast<std::int32_t>(uiCellW), static_cast<std::int32_t>(uiCellH));
    m_spPicture->NiAVObject::Update(0.0f, false);
}

void IconWin::SetPicture(NiTexture* pkTexture, std::int32_t iCell, std::uint32_t uiCellW,
                         std::uint32_t uiCellH) {
    SetIconTexture(pkTexture);
    if (iCell != m_iCell) {
        // Cell -1 keeps the rectangle on the quad but is still remembered, so the next real cell
        // is applied again even if it is the one from before.
        if (iCell != -1) {
            SetCell(pkTexture, iCell, uiCellW, uiCellH);
        }
        m_iCell = iCell;
    }
}

void IconWin::Show(bool bShow) {
    IconWinShowObject(m_spPicture, bShow);
    if (m_spCoolTimeShadow) {
        m_spCoolTimeShadow->SetShowWhenRunning(bShow);
    }
}

bool IconWin::IsShown() const {
    // The state is read from the picture's culling flag, the one Show sets. An icon without a
    // picture counts as hidden and gets no cool time from the list.
    return m_spPicture && !m_spPicture->GetAppCulled();
}

void IconWin::HideHighlights() {
    IconWinShowObject(m_spClickHighlight, false);
    IconWinShowObject(m_spOverHighlight, false);
}

void IconWin::SetMarked(bool bMarked) {
    m_bHighlight = bMarked;
    // Turning the mark off hides the highlights at once; turning it on shows nothing until the
    // next ProcessInput with the mouse inside.
    if (!bMarked) {
        HideHighlights();
    }
}

void IconWin::ShowPressedHighlight() {
    // This does not look at the mark, and ProcessInput and OnMouseLeave set the highlights anew.
    // To keep the pressed look, call it again after them.
    IconWinShowObject(m_spClickHighlight, true);
    IconWinShowObject(m_spOverHighlight, false);
}

void IconWin::OnMouseLeave() {
    HideHighlights();
}

void IconWin::ProcessInput(bool& bTook) {
    // The incoming value is overwritten: the icon claims the mouse purely by position, and the
    // base class then works with that result.
    bTook = IsInside(ms_iMouseX, ms_iMouseY);
    if (bTook && m_bHighlight) {
        const bool bHeld = ms_kLButtonDown.IsSet();
        // Exactly one of the two is shown, the pressed one while the left button is held and the
        // other one otherwise.
        IconWinShowObject(m_spClickHighlight, bHeld);
        IconWinShowObject(m_spOverHighlight, !bHeld);
    } else {
        HideHighlights();
    }
    RkWinLRBut::ProcessInput(bTook);
}

void IconWin::Update(float fTime) {
    const bool bRunning = m_spCoolTimeShadow && m_spCoolTimeShadow->IsRunning();
    // Catches the one update in which the shadow has gone from running to stopped, so the flash is
    // started once per cool time.
    if (m_spCoolTimeShadow && m_bWasRunning && !bRunning) {
        if (!m_pkFinishEffect) {
            // The effect is made at the first finish and then reused. Without a maker there is no
            // flash, and the next finish asks again.
            if (const auto& kMake = GetUiServices().m_kMakeWindowEffect) {
                m_pkFinishEffect = kMake("WeaponTitle");
            }
        }
        if (m_pkFinishEffect) {
            m_pkFinishEffect->Play(this);
        }
    }
    // Stored after the test above, so that it holds the state of the previous update there. A cool
    // time that starts and ends between two updates is not noticed.
    m_bWasRunning = bRunning;
    if (m_pkFinishEffect) {
        m_pkFinishEffect->Update(fTime);
    }
}

void IconWin::SetCoolTimeKey(std::int16_t sKey) {
    if (m_spCoolTimeShadow) {
        m_spCoolTimeShadow->Stop();
        // Clearing the flag keeps this stop from looking like a finished cool time, which would
        // play the flash in the next Update.
        m_bWasRunning = false;
    }
    m_sCoolTimeKey = sKey;
}

void IconWin::SetCoolTimeGroup(std::int16_t sItemAction) {
    if (m_spCoolTimeShadow) {
        m_spCoolTimeShadow->Stop();
        // As for the key, a stop caused by new content must not set off the flash.
        m_bWasRunning = false;
    }
    m_sCoolTimeGroup = sItemAction;
}

bool IconWin::IsCoolTimeRunning() const {
    return m_spCoolTimeShadow && m_spCoolTimeShadow->IsRunning();
}

void IconWin::CountDownCoolTime(std::int16_t sKey) {
    if (m_spCoolTimeShadow) {
        m_spCoolTimeShadow->CountDown(sKey);
    }
}

void IconWin::SetCoolTime(float fNow, float fTotal, float fElapsed) {
    if (!m_spCoolTimeShadow) {
        // The shadow is made on first use, so icons that get no cool time carry no extra child
        // window. If it cannot be made, the call does nothing and the next one tries again.
        m_spCoolTimeShadow = ClockShadowWin::New(0, 0, this);
        if (!m_spCoolTimeShadow) {
            return;
        }
        m_spCoolTimeShadow->Enable(false);
        UpdateProperties();
    }
    m_spCoolTimeShadow->SetTime(fNow, fTotal, fElapsed);
}

// --- the cool-time list ------------------------------------------------------------------------

void SetIconCoolTimeByKey(std::int16_t sKey, float fNow, float fTotal, float fElapsed) {
    // A copy: setting a cool time may make windows, never icons, but stay safe.
    const std::vector<IconWin*> kIcons = IconWin::GetCoolTimeIcons();
    for (IconWin* pkIcon : kIcons) {
        // Icons without a key hold -1, so passing -1 would reach all shown icons of the list that
        // have none.
        if (pkIcon->IsShown() && pkIcon->GetCoolTimeKey() == sKey) {
            pkIcon->SetCoolTime(fNow, fTotal, fElapsed);
        }
    }
}

void SetIconCoolTimeByGroup(std::uint16_t usItemAction, float fNow, float fTotal,
                            float fElapsed) {
    const ItemActionInfo kGiven = FindItemAction(usItemAction);
    if (!kGiven) {
        return;
    }
    const std::uint16_t usGroup = kGiven.GetCooldownGroup();
    // Icons of one item action share its row: look each action up once per call.
    std::int32_t iLastAction = -2;
    bool bLastMatches = false;
    const std::vector<IconWin*> kIcons = IconWin::GetCoolTimeIcons();
    for (IconWin* pkIcon : kIcons) {
        if (!pkIcon->IsShown()) {
            continue;
        }
        const std::int16_t sAction = pkIcon->GetCoolTimeGroup();
        // Just the previous action is remembered, so the saving depends on the list order: icons
        // with actions A, A, B, A need three lookups.
        if (sAction != iLastAction) {
            iLastAction = sAction;
            const ItemActionInfo kOwn = FindItemAction(static_cast<std::uint16_t>(sAction));
            // Group 0 is not shared. If the given action 12 is in group 5, an icon with action 30
            // of group 5 matches too; if both are in group 0, only icons with action 12 match. The
            // test of kOwn comes first so that no group is read from a failed lookup.
            bLastMatches = kOwn && kOwn.GetCooldownGroup() == usGroup &&
                           (usGroup != 0 || kOwn.GetId() == kGiven.GetId());
        }
        if (bLastMatches) {
            pkIcon->SetCoolTime(fNow, fTotal, fElapsed);
        }
    }
}
