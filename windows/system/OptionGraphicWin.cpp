/*
 * Builds the graphic page's controls from its layout and ties them to the live system option
 * record. Create makes the slide bars and check boxes from the tables below, then the resolution
 * button and its text. TakeLiveRecord copies the record and shows it; from then on OnCommand
 * writes a changed control into the live record, starts its effect where it has one, and sets
 * m_bChanged. Cancel puts the copy back only when that flag is set, and Confirm clears it.
 */
#include "windows/system/OptionGraphicWin.h"

#include "app/DisplayState.h"
#include "app/OptionFiles.h"
#include "app/OptionSettings.h"
#include "data/TextData.h"
#include "effects/EffectMgr.h"
#include "game/GameFrameWork.h"
#include "ui/ColumnBut.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/UIUtil.h"
#include "windows/system/OptionBaseWin.h"
#include "windows/system/SystemWinText.h"
#include "world/FieldScene.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A bar position indexes this table: position 0 gives 0.6, position 4 gives 1.0. GroundPositionOf
// searches the same table for the way back, so entries must stay further apart than the tolerance
// in GraphicSameFactor.
constexpr float kGraphicGroundFactors[OptionGraphicWin::kGroundPositions] = {0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
// Position to shadow mode; the modes are not consecutive. ShadowPositionOf has the reverse mapping
// written out by hand, so a changed entry must be changed there too.
constexpr std::uint32_t kGraphicShadowModes[OptionGraphicWin::kShadowPositions] = {0, 1, 8};
constexpr std::int32_t kGraphicInitialGround = 4;
// Also the point where ObjectFactorAt gives 1.0. ObjectPositionOf has the same 5 written as a
// literal, so the two must change together.
constexpr std::int32_t kGraphicInitialObject = 5;
constexpr std::int32_t kGraphicInitialShadow = 1;

enum class GraphicTable { First, Second, Third };

// Looks the id up in the one table named by the caller. An id without text yields an empty string,
// so the result is never null.
const char* GraphicText(GraphicTable eTable, std::uint32_t uiId) {
    const char* pcText = eTable == GraphicTable::First    ? TextData::GetText(uiId)
                         : eTable == GraphicTable::Second ? TextData2::GetText(uiId)
                                                          : TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

// One slide bar and its label. The row's index in kGraphicBars is also the bar's slot in m_apkBars
// and the id handed to SlideBar::New, so the rows must keep the order of BAR_GROUND, BAR_OBJECT
// and BAR_SHADOW.
struct GraphicBarRow {
    const char* m_pcBar;
    const char* m_pcLabel;
    std::uint32_t m_uiLabel;
    std::int32_t m_iPositions;
    std::int32_t m_iInitial;
};

constexpr GraphicBarRow kGraphicBars[3] = {
    {"LongGroundBar", "LongGround", 0x2931AD8E, OptionGraphicWin::kGroundPositions, kGraphicInitialGround},
    {"LongObjectBar", "LongObject", 0x3530A075, OptionGraphicWin::kObjectPositions, kGraphicInitialObject},
    {"ChrShadowBar", "ChrShadow", 0x39453B7B, OptionGraphicWin::kShadowPositions, kGraphicInitialShadow}};

// One check box and its label. Create finds the member that keeps the box by a switch on
// m_iCommand, so a new row needs a case there as well as in GetCheck and OnCommand.
struct GraphicCheckRow {
    std::int32_t m_iCommand;
    const char* m_pcNormal;
    const char* m_pcClicked;
    const char* m_pcLabel;
    GraphicTable m_eTable;
    std::uint32_t m_uiLabel;
};

constexpr GraphicCheckRow kGraphicChecks[] = {
    {OptionGraphicWin::CMD_OUTLINE, "ChrOlineChNor", "ChrOlineChClick", "ChrOline", GraphicTable::First, 0xEDFA4C3D},
    {OptionGraphicWin::CMD_WINDOW_MODE, "WindowModNor", "WindowModClick", "WindowMod", GraphicTable::First,
     0x3354398D},
    {OptionGraphicWin::CMD_MULTISAMPLE, "MultiSampleNor", "MultiSampleClick", "MultiSample", GraphicTable::First,
     0x32347986},
    {OptionGraphicWin::CMD_GLOW, "GlowEffectNor", "GlowEffectClick", "GlowEffect", GraphicTable::First, 0x352E4430},
    {OptionGraphicWin::CMD_CAMERA_SHAKE, "CameraShakeNor", "CameraShaketClick", "CameraShake", GraphicTable::Second,
     0xF0D1C8CA},
    {OptionGraphicWin::CMD_AURA, "ChrAuraNor", "ChrAuraClick", "ChrAura", GraphicTable::Second, 0xA4A0E9ED},
    {OptionGraphicWin::CMD_HIDE_UI, "HideUINor", "HideUIClick", "HideUI", GraphicTable::Third, 0x989EAFBE},
};

constexpr std::uint32_t kGraphicHideUITitle3 = 0x7F936B6A;
constexpr std::uint32_t kGraphicResolutionLabel = 0xCDB7D5D8;

// Float factors need not match bit for bit, hence the tolerance. The ground table's steps are 0.1,
// so at most one entry fits: 0.7004 counts as 0.7, while 0.75 fits none.
bool GraphicSameFactor(float a, float b) {
    return std::fabs(a - b) < 0.001f;
}

} // namespace

OptionGraphicWin* OptionGraphicWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<OptionGraphicWin>([&](OptionGraphicWin& kWin) { return kWin.Create(pkOwner); });
}

// A missing layout, panel or bar makes creation fail. A missing check box or label does not: its
// pointer stays null, and the code that uses it later tests for that.
bool OptionGraphicWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!CreatePage(pkOwner, kLayoutFile, "Panel_Graphic", spLayout)) {
        return false;
    }
    for (std::size_t i = 0; i < m_apkBars.size(); ++i) {
        const GraphicBarRow& kRow = kGraphicBars[i];
        const std::string kBar = kRow.m_pcBar;
        AddLabel(spLayout, kRow.m_pcLabel, GraphicText(GraphicTable::First, kRow.m_uiLabel));
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spSlider = CreateSprDataFromLayout(spLayout, "MovingPoint", x, y);
        SlideBar* pkBar = spSlider ? SlideBar::New(spLayout, kBar.c_str(), (kBar + "Low").c_str(),
                                                   (kBar + "High").c_str(), spSlider, static_cast<std::int32_t>(i),
                                                   this)
                                   : nullptr;
        if (!pkBar) {
            return false;
        }
        pkBar->SetCommandId(CMD_BAR);
        pkBar->SetOrientation(SlideBar::HORIZONTAL);
        pkBar->SetRange(kRow.m_iPositions);
        pkBar->SetPos(kRow.m_iInitial);
        m_apkBars[i] = pkBar;
    }
    for (const GraphicCheckRow& kRow : kGraphicChecks) {
        ColumnBut* pkCheck = AddCheck(spLayout, kRow.m_iCommand, kRow.m_pcNormal, kRow.m_pcClicked);
        RkWinText* pkLabel = AddLabel(spLayout, kRow.m_pcLabel, GraphicText(kRow.m_eTable, kRow.m_uiLabel));
        switch (kRow.m_iCommand) {
        case CMD_OUTLINE: m_pkOutline = pkCheck; break;
        case CMD_WINDOW_MODE: m_pkWindowMode = pkCheck; break;
        case CMD_MULTISAMPLE:
            m_pkMultisample = pkCheck;
            // Kept because this label's text changes with the box.
            m_pkMultisampleLabel = pkLabel;
            break;
        case CMD_GLOW: m_pkGlow = pkCheck; break;
        case CMD_CAMERA_SHAKE: m_pkCameraShake = pkCheck; break;
        case CMD_AURA: m_pkAura = pkCheck; break;
        case CMD_HIDE_UI: m_pkHideUI = pkCheck; break;
        default: break;
        }
    }
    AddLabel(spLayout, "HideUITitle", GraphicText(GraphicTable::Third, kGraphicHideUITitle3));
    AddLabel(spLayout, "Resolution", GraphicText(GraphicTable::First, kGraphicResolutionLabel));
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // Building the button takes its node's quads: the text goes over the button.
    m_pkResolutionText =
        NewTextOverWin(kBuilder.CreateBut(CMD_RESOLUTION, "ResolutionNor", "ResolutionClick", "ResolutionOver", nullptr,
                                          nullptr),
                       0, "", kCaptionAlignCentre, kCaptionWhite);
    Enable(false);
    return true;
}

float OptionGraphicWin::GroundFactorAt(std::int32_t iPosition) {
    return iPosition >= 0 && iPosition < kGroundPositions ? kGraphicGroundFactors[iPosition] : 1.0f;
}

// The -1 for a factor outside the table, such as 0.75, tells ApplyToControls to leave the bar
// where it stands.
std::int32_t OptionGraphicWin::GroundPositionOf(float fFactor) {
    for (std::int32_t i = 0; i < kGroundPositions; ++i) {
        if (GraphicSameFactor(kGraphicGroundFactors[i], fFactor)) {
            return i;
        }
    }
    return -1;
}

float OptionGraphicWin::ObjectFactorAt(std::int32_t iPosition) {
    return 1.0f - static_cast<float>(iPosition - kGraphicInitialObject) / 10.0f;
}

// Inverse of ObjectFactorAt. Rounding absorbs float error and puts in-between factors on a real
// position: 0.6 gives 4 + 5 = 9, and 0.75 gives 7.5, rounded to 8. Factors beyond the ends are
// clamped, so 2.0 gives -5 and then 0.
std::int32_t OptionGraphicWin::ObjectPositionOf(float fFactor) {
    const auto iPosition = static_cast<std::int32_t>(std::lround((1.0f - fFactor) * 10.0f + 5.0f));
    return iPosition < 0 ? 0 : iPosition >= kObjectPositions ? kObjectPositions - 1 : iPosition;
}

std::uint32_t OptionGraphicWin::ShadowModeAt(std::int32_t iPosition) {
    return iPosition >= 0 && iPosition < kShadowPositions ? kGraphicShadowModes[iPosition] : 0;
}

// Modes 1 and 8 have positions of their own; 0 and any mode not in the table land on position 0.
std::int32_t OptionGraphicWin::ShadowPositionOf(std::uint32_t uiMode) {
    return uiMode == 1 ? 1 : uiMode == 8 ? 2 : 0;
}

SlideBar* OptionGraphicWin::GetBar(std::int32_t iBar) const {
    return iBar >= 0 && iBar < 3 ? m_apkBars[static_cast<std::size_t>(iBar)] : nullptr;
}

ColumnBut* OptionGraphicWin::GetCheck(std::int32_t iCommand) const {
    switch (iCommand) {
    case CMD_OUTLINE: return m_pkOutline;
    case CMD_WINDOW_MODE: return m_pkWindowMode;
    case CMD_MULTISAMPLE: return m_pkMultisample;
    case CMD_GLOW: return m_pkGlow;
    case CMD_CAMERA_SHAKE: return m_pkCameraShake;
    case CMD_AURA: return m_pkAura;
    case CMD_HIDE_UI: return m_pkHideUI;
    default: return nullptr;
    }
}

const char* OptionGraphicWin::GetResolutionText() const {
    return m_pkResolutionText && m_pkResolutionText->GetText() ? m_pkResolutionText->GetText() : "";
}

void OptionGraphicWin::ApplyAura(bool bShown) {
    if (EffectMgr* pkEffects = EffectMgr::GetInstance()) {
        pkEffects->ShowFlaggedEffects(bShown);
    }
}

void OptionGraphicWin::SetResolutionText(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    SystemOptionRecord& kLive = GetSystemOptions();
    kLive.m_uiScreenWidth = uiWidth;
    kLive.m_uiScreenHeight = uiHeight;
    // Two 32-bit numbers of up to ten digits, the three characters between them and the terminator
    // need 24 bytes, so nothing is cut off.
    char acText[32];
    std::snprintf(acText, sizeof(acText), "%u x %u", uiWidth, uiHeight);
    if (m_pkResolutionText) {
        m_pkResolutionText->SetText(acText);
    }
}

// Shows kRecord and carries part of it into effect: screen size, camera shake, auras and interface
// hiding go into the live record, and glow and auras are switched at once. The other fields,
// glow's included, are not written here, so a caller that wants them live must apply the record
// first, as RestoreDefaults and Cancel do. kRecord may be the live record itself; the copies then
// change nothing.
void OptionGraphicWin::ApplyToControls(const SystemOptionRecord& kRecord) {
    SystemOptionRecord& kLive = GetSystemOptions();
    SetCheck(m_pkOutline, kRecord.m_ucToonOutline != 0);
    if (const std::int32_t iGround = GroundPositionOf(kRecord.m_fGroundViewFactor); iGround >= 0 && m_apkBars[0]) {
        m_apkBars[0]->SetPos(iGround);
    }
    if (m_apkBars[1]) {
        m_apkBars[1]->SetPos(ObjectPositionOf(kRecord.m_fObjectViewFactor));
    }
    if (m_apkBars[2]) {
        m_apkBars[2]->SetPos(ShadowPositionOf(kRecord.m_uiShadowMode));
    }
    // The box means windowed while the field means full screen, hence the inverted test.
    SetCheck(m_pkWindowMode, kRecord.m_ucFullScreen == 0);
    SetCheck(m_pkMultisample, kRecord.m_uiMultisample != 0);
    if (m_pkMultisampleLabel) {
        m_pkMultisampleLabel->SetText(
            GraphicText(GraphicTable::First, kRecord.m_uiMultisample != 0 ? kMultisampleOnText : kMultisampleOffText));
    }
    SetResolutionText(kRecord.m_uiScreenWidth, kRecord.m_uiScreenHeight);
    SetCheck(m_pkGlow, kRecord.m_ucGlow != 0);
    SetGlowScreenEffectEnabled(kRecord.m_ucGlow != 0);
    SetCheck(m_pkCameraShake, kRecord.m_ucCameraShake != 0);
    SetCheck(m_pkAura, kRecord.m_ucCharacterAuras != 0);
    SetCheck(m_pkHideUI, kRecord.m_ucHideInterface != 0);
    kLive.m_ucCameraShake = kRecord.m_ucCameraShake;
    kLive.m_ucCharacterAuras = kRecord.m_ucCharacterAuras;
    kLive.m_ucHideInterface = kRecord.m_ucHideInterface;
    ApplyAura(kRecord.m_ucCharacterAuras != 0);
}

void OptionGraphicWin::TakeLiveRecord() {
    m_kSaved = GetSystemOptions();
    ApplyToControls(m_kSaved);
}

void OptionGraphicWin::RestoreDefaults() {
    SystemOptionRecord& kLive = GetSystemOptions();
    // Kept by value before the defaults go in: kLive is a reference, so reading it afterwards
    // would give the new mode.
    const std::uint8_t ucFullScreen = kLive.m_ucFullScreen;
    // The header stays the live record's; every field goes back to its default.
    SystemOptionRecord kDefaults;
    kDefaults.m_kHeader = kLive.m_kHeader;
    std::uint8_t aucBytes[SystemOptionRecord::kSize];
    kDefaults.ToBytes(aucBytes);
    GameFrameWork::ApplySystemOptions(aucBytes);
    ApplyToControls(GetSystemOptions());
    // Defaults count as a change, so Cancel can still bring back the copy taken by TakeLiveRecord.
    m_bChanged = true;
    if (GetSystemOptions().m_ucFullScreen != ucFullScreen && m_pkFrame) {
        m_pkFrame->RequestDisplayChange();
    }
}

// The controls have already written the live record, so there is nothing to store here. Clearing
// the flag keeps a later Cancel from rolling the accepted values back.
void OptionGraphicWin::Confirm() {
    m_bChanged = false;
    CloseFrame();
}

// The saved record is applied first, then ApplyToControls brings the controls and immediate
// effects in line with it. Without a change nothing is touched and no display change is asked for.
void OptionGraphicWin::Cancel() {
    if (m_bChanged) {
        std::uint8_t aucBytes[SystemOptionRecord::kSize];
        m_kSaved.ToBytes(aucBytes);
        GameFrameWork::ApplySystemOptions(aucBytes);
        ApplyToControls(m_kSaved);
        if (m_pkFrame) {
            m_pkFrame->RequestDisplayChange();
        }
    }
    m_bChanged = false;
}

void OptionGraphicWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    SystemOptionRecord& kLive = GetSystemOptions();
    // Flips the box and returns its new state for the case to store. It starts from the box, not
    // the record, so ApplyToControls must have brought the two in line.
    auto Toggle = [](ColumnBut* pkCheck) {
        const bool bOn = !IsChecked(pkCheck);
        SetCheck(pkCheck, bOn);
        return bOn;
    };
    switch (iId) {
    case CMD_BAR: {
        // The data holds only the bar's index; the position is read from the bar itself. An
        // unknown index gives null here and leaves below without setting m_bChanged.
        SlideBar* pkBar = GetBar(static_cast<std::int32_t>(data));
        const std::int32_t iPosition = pkBar ? pkBar->GetScrollPos() : 0;
        if (data == BAR_GROUND) {
            kLive.m_fGroundViewFactor = GroundFactorAt(iPosition);
            // The field keeps a view distance the map fixed.
            FieldScene::Instance().SetViewDistanceScale(kLive.m_fGroundViewFactor);
        } else if (data == BAR_OBJECT) {
            kLive.m_fObjectViewFactor = ObjectFactorAt(iPosition);
        } else if (data == BAR_SHADOW) {
            kLive.m_uiShadowMode = ShadowModeAt(iPosition);
        } else {
            return;
        }
        break;
    }
    case CMD_OUTLINE:
        kLive.m_ucToonOutline = Toggle(m_pkOutline) ? 1 : 0;
        SetToonOutlineEnabled(kLive.m_ucToonOutline != 0);
        break;
    case CMD_RESOLUTION:
        // This only asks for the menu; the chosen size arrives through SetResolutionText. The
        // press still sets m_bChanged below, so Cancel puts the old size back even if no other
        // control was used.
        if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwner)) {
            pkGame->QueueMessage(kResolutionMenuMessage, 0, 0);
        }
        break;
    case CMD_WINDOW_MODE:
        kLive.m_ucFullScreen = Toggle(m_pkWindowMode) ? 0 : 1;
        if (m_pkFrame) {
            m_pkFrame->RequestDisplayChange();
        }
        break;
    case CMD_MULTISAMPLE:
        kLive.m_uiMultisample = Toggle(m_pkMultisample) ? 1 : 0;
        if (m_pkMultisampleLabel) {
            m_pkMultisampleLabel->SetText(
                GraphicText(GraphicTable::First, kLive.m_uiMultisample ? kMultisampleOnText : kMultisampleOffText));
        }
        if (m_pkFrame) {
            m_pkFrame->RequestDisplayChange();
        }
        break;
    case CMD_GLOW:
        kLive.m_ucGlow = Toggle(m_pkGlow) ? 1 : 0;
        SetGlowScreenEffectEnabled(kLive.m_ucGlow != 0);
        break;
    case CMD_CAMERA_SHAKE:
        kLive.m_ucCameraShake = Toggle(m_pkCameraShake) ? 1 : 0;
        break;
    case CMD_AURA:
        kLive.m_ucCharacterAuras = Toggle(m_pkAura) ? 1 : 0;
        ApplyAura(kLive.m_ucCharacterAuras != 0);
        break;
    case CMD_HIDE_UI:
        kLive.m_ucHideInterface = Toggle(m_pkHideUI) ? 1 : 0;
        break;
    default:
        return;
    }
    m_bChanged = true;
}
