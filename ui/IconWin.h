#pragma once
// The base of every icon: a two-button window that draws one cell of a texture atlas,
// shows pick highlights while the mouse is over it or pressing it, carries a cool-time
// shadow and plays a short flash when a cool time ends. Items, skills, abnormal states,
// actions and animated pictures derive from it.
//
// Icons that show cool times join one process-wide list (not counted); the skill
// cooldown model feeds every running cooldown to the list each frame. An icon leaves the
// list when it is destroyed.
//
// Also the material helpers that grey out or tint any node, and the texture rectangle of
// a screen quad.

#include "engine/core/NiTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiScreenElements.h"
#include "ui/ClockShadowWin.h"
#include "ui/RkWinBut.h"

#include <cstdint>
#include <memory>
#include <vector>

class WindowEffect;

class IconWin : public RkWinLRBut {
public:
    IconWin();
    ~IconWin() override;

    // Registered, created w x h at (x, y) under the parent with its picture, OnCreate.
    static IconWin* New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                        NiNode* pkParent);

    // --- picture --------------------------------------------------------------------------
    // The texture; then, when the cell changed and is not -1, the cell's rectangle.
    virtual void SetPicture(NiTexture* pkTexture, std::int32_t iCell, std::uint32_t uiCellW,
                            std::uint32_t uiCellH);
    // The picture and its texturing, with the highlights of "Game\<layout>.nif"
    // ("<layout>Click", "<layout>Over") when the icon has none.
    virtual void CreatePictureGeometry(std::uint32_t w, std::uint32_t h, const char* pcLayout);
    // Rebuilds the picture as a quad of one cell (nothing without a texture).
    virtual void SetPictureTexture(NiTexture* pkTexture, std::int32_t iCell, std::uint32_t uiCellW,
                                   std::uint32_t uiCellH);
    // The picture quad, its texturing and the shared pick highlights.
    virtual void CreateIcon(std::uint32_t w, std::uint32_t h);
    virtual void SetIconTexture(NiTexture* pkTexture);
    // The cell's rectangle of the atlas: cells per row = texture width / cell width.
    virtual void SetCell(NiTexture* pkTexture, std::int32_t iCell, std::uint32_t uiCellW,
                         std::uint32_t uiCellH);

    // --- window -----------------------------------------------------------------------------
    // Shows or hides the picture only (the window node stays), and tells the shadow.
    void Show(bool bShow) override;
    bool IsShown() const override;
    void ProcessInput(bool& bTook) override;
    void OnMouseLeave() override;
    void Update(float fTime) override;

    // --- highlights --------------------------------------------------------------------------
    void SetMarked(bool bMarked);
    void ShowPressedHighlight();

    // --- cool time ----------------------------------------------------------------------------
    void SetCoolTimeKey(std::int16_t sKey);
    void SetCoolTimeGroup(std::int16_t sItemAction);
    std::int16_t GetCoolTimeKey() const { return m_sCoolTimeKey; }
    std::int16_t GetCoolTimeGroup() const { return m_sCoolTimeGroup; }
    bool IsCoolTimeRunning() const;
    void CountDownCoolTime(std::int16_t sKey);
    // Makes the shadow on first use, then starts it.
    void SetCoolTime(float fNow, float fTotal, float fElapsed);
    ClockShadowWin* GetCoolTimeShadow() const { return m_spCoolTimeShadow; }
    WindowEffect* GetFinishEffect() const { return m_pkFinishEffect.get(); }

    // The icons that take part in cool-time display (not counted).
    static std::vector<IconWin*>& GetCoolTimeIcons() { return ms_kCoolTimeIcons; }
    static void ClearCoolTimeIcons() { ms_kCoolTimeIcons.clear(); }
    // Appends the icon once.
    static void AddCoolTimeIcon(IconWin* pkIcon);

    NiScreenElements* GetPicture() const { return m_spPicture; }
    NiTexturingProperty* GetPictureTexturing() const { return m_spPictureTexturing; }
    std::int32_t GetCell() const { return m_iCell; }
    NiAVObject* GetOverHighlight() const { return m_spOverHighlight; }
    NiAVObject* GetClickHighlight() const { return m_spClickHighlight; }
    bool IsMarked() const { return m_bHighlight; }

    static NiAVObject* GetClickTemplate() { return ms_spItemClick; }
    // Drops the shared highlight templates (at the window framework's shut-down; icons
    // still alive keep their own references).
    static void ReleaseSharedTemplates() {
        ms_spItemClick = nullptr;
        ms_spItemOver = nullptr;
    }
    static NiAVObject* GetOverTemplate() { return ms_spItemOver; }

protected:
    // A w x h quad over the whole texture, with texturing (kept in m_spPictureTexturing)
    // and blending, attached to the icon.
    void MakePicture(std::uint32_t w, std::uint32_t h, std::uint32_t uiTexW, std::uint32_t uiTexH,
                     std::int32_t tx, std::int32_t ty);
    void HideHighlights();
    void ReleaseTemplate(NiAVObjectPtr& spTemplate, NiAVObjectPtr& spShared);

    NiScreenElementsPtr m_spPicture;
    NiTexturingPropertyPtr m_spPictureTexturing;
    std::int32_t m_iCell = -1;
    NiAVObjectPtr m_spOverTemplate;
    NiAVObjectPtr m_spClickTemplate;
    NiAVObjectPtr m_spOverHighlight;
    NiAVObjectPtr m_spClickHighlight;
    bool m_bHighlight = false;
    std::int16_t m_sCoolTimeKey = -1;
    std::int16_t m_sCoolTimeGroup = -1;
    ClockShadowWinPtr m_spCoolTimeShadow;
    std::unique_ptr<WindowEffect> m_pkFinishEffect;
    bool m_bWasRunning = false;

    static NiAVObjectPtr ms_spItemClick;
    static NiAVObjectPtr ms_spItemOver;
    static std::vector<IconWin*> ms_kCoolTimeIcons;
};

NiSmartPointer(IconWin);

// Every shown icon of the list whose key is the skill id gets the cool time.
void SetIconCoolTimeByKey(std::int16_t sKey, float fNow, float fTotal, float fElapsed);
// Every shown icon of the list whose item action shares the cool-time group of the given
// item action (for group 0: is that item action) gets the cool time.
void SetIconCoolTimeByGroup(std::uint16_t usItemAction, float fNow, float fTotal, float fElapsed);

// Greys the node out (emissive 0.4) or restores it (emissive 1), through a vertex-colour
// property that ignores vertex colours and a material made when missing.
void SetDimmed(NiAVObject* pkObject, bool bDimmed);
// The same preparation, then the emissive colour (r, g, b).
void SetMaterialColor(NiAVObject* pkObject, float r, float g, float b);
// The quad's texture coordinates of the pixel rectangle (x, y, w, h) of a texture of
// the given size.
void SetElementTextureRect(NiScreenElements* pkElements, int iRect, std::uint32_t uiTexW,
                           std::uint32_t uiTexH, std::int32_t x, std::int32_t y, std::int32_t w,
                           std::int32_t h);
// A screen quad with blending and a vertex-colour property that lights by the vertex
// colour (emissive only), coloured and updated: the plain colour quads of the icons.
NiScreenElements* NewIconColorQuad(std::uint32_t w, std::uint32_t h, const NiColorA& kColor);
// Sets a quad's colour, bound and properties and updates it.
void SetIconQuadColor(NiScreenElements* pkQuad, const NiColorA& kColor);
// Whether every vertex of the quad has that colour already (false without a quad).
bool IconQuadHasColor(const NiScreenElements* pkQuad, const NiColorA& kColor);
// A texturing property as the icon layers use it: base map without texture, modulate,
// clamped.
NiTexturingProperty* NewIconTexturing();
