#pragma once
// The graphic page of the option window ("Game\Option_Graphic.nif"): ground and object
// view distance, character shadows, outline, screen size, window mode, multisampling,
// glow, camera shake, character auras and the interface-hiding switch. Each control writes
// the live system option record at once; what needs a new display mode asks for one.
// Cancel puts back the copy taken when the page was shown.

#include "app/OptionRecords.h"
#include "game/SystemWinViews.h"
#include "windows/system/OptionPageWin.h"

#include <array>
#include <cstdint>

class ColumnBut;
class IDirectMessenger;
class SlideBar;

class OptionGraphicWin : public OptionPageWin, public IOptionGraphicView {
public:
    static constexpr const char* kLayoutFile = "Game\\Option_Graphic.nif";
    enum Command : std::int32_t {
        CMD_OUTLINE = 12,
        CMD_RESOLUTION = 13,
        CMD_WINDOW_MODE = 14,
        CMD_MULTISAMPLE = 15,
        CMD_GLOW = 16,
        CMD_CAMERA_SHAKE = 18,
        CMD_AURA = 19,
        CMD_HIDE_UI = 20,
    };
    enum Bar : std::int32_t { BAR_GROUND = 0, BAR_OBJECT = 1, BAR_SHADOW = 2 };
    // Framework message that opens the resolution menu.
    static constexpr std::int32_t kResolutionMenuMessage = 140;
    static constexpr std::int32_t kGroundPositions = 5;
    static constexpr std::int32_t kObjectPositions = 10;
    static constexpr std::int32_t kShadowPositions = 3;
    static constexpr std::uint32_t kMultisampleOnText = 0x819379D4;
    static constexpr std::uint32_t kMultisampleOffText = 0x8193BFCC;

    static OptionGraphicWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    using RkWin::Create;

    std::int32_t GetPageIndex() const override { return 1; }
    void TakeLiveRecord() override;
    void RestoreDefaults() override;
    void Confirm() override;
    void Cancel() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The record's values in the controls (and the values that take effect at once).
    void ApplyToControls(const SystemOptionRecord& kRecord);
    // The chosen screen size into the live record and the text.
    void SetResolutionText(std::uint32_t uiWidth, std::uint32_t uiHeight) override;

    // Bar positions and the values they stand for.
    static float GroundFactorAt(std::int32_t iPosition);
    // -1 for a factor that is none of the five.
    static std::int32_t GroundPositionOf(float fFactor);
    static float ObjectFactorAt(std::int32_t iPosition);
    static std::int32_t ObjectPositionOf(float fFactor);
    static std::uint32_t ShadowModeAt(std::int32_t iPosition);
    static std::int32_t ShadowPositionOf(std::uint32_t uiMode);

    const SystemOptionRecord& GetSavedCopy() const { return m_kSaved; }
    SlideBar* GetBar(std::int32_t iBar) const;
    ColumnBut* GetCheck(std::int32_t iCommand) const;
    const char* GetResolutionText() const;

private:
    void ApplyAura(bool bShown);

    std::array<SlideBar*, 3> m_apkBars = {};
    ColumnBut* m_pkOutline = nullptr;
    ColumnBut* m_pkWindowMode = nullptr;
    ColumnBut* m_pkMultisample = nullptr;
    ColumnBut* m_pkGlow = nullptr;
    ColumnBut* m_pkCameraShake = nullptr;
    ColumnBut* m_pkAura = nullptr;
    ColumnBut* m_pkHideUI = nullptr;
    SystemOptionRecord m_kSaved;
    RkWinText* m_pkResolutionText = nullptr;
    RkWinText* m_pkMultisampleLabel = nullptr;
};
