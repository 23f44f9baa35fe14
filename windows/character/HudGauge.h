#pragma once
// What the HUD windows share: their frame built from a layout over interface texture 4,
// gauges and their caps, "%d/%d" value texts and the half-second fade-out of the progress
// bars.

#include "engine/core/NiColor.h"
#include "engine/core/NiNode.h"
#include "ui/UIUtil.h"

#include <cstdint>
#include <memory>

class IDirectMessenger;
class MaskedWin;
class RkWin;
class RkWinCircleGauge;
class RkWinBar;
class RkWinFrame;
class RkWinSpr;
class RkWinText;
class WindowEffect;

// A layout read and its frame made: the builder places controls relative to the frame's
// node.
struct HudLayout {
    NiNodePtr m_spLayout;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
    UIUtil m_kBuilder;

    // Reads `pcFile`, makes the frame from `pcFrameNode` (registered under `pcName`);
    // false without interface texture 4, the layout or the node.
    bool Build(RkWinFrame& kFrame, const char* pcFile, const char* pcFrameNode, const char* pcName,
               IDirectMessenger* pkOwner);
    // The node's rectangle relative to the frame; false without the node.
    bool NodeRect(const char* pcNode, std::int32_t& x, std::int32_t& y, std::int32_t& w,
                  std::int32_t& h) const;
    // A sprite of the node, disabled for input when `bEnabled` is false; null without it.
    RkWinSpr* Sprite(const char* pcNode, bool bEnabled = false);
    // A gauge of the node keeping the given end, disabled; null without the node.
    RkWinBar* Bar(const char* pcNode, std::uint32_t uiDirection);
    // A text over the node's rectangle moved by (dx, dy), in the font slot, aligned, in
    // the colour, disabled for input; null without the node.
    RkWinText* Text(const char* pcNode, int iFont, int iAlign, const NiColorA& kColour,
                    std::int32_t dx = 0, std::int32_t dy = 0, const char* pcText = "");
};

// The masked portrait over the node's geometry moved `dy` pixels down: the node's own
// picture becomes the mask; null without the node.
MaskedWin* NewHudPortrait(HudLayout& kLayout, const char* pcNode, std::int32_t dy);
// A circular gauge (0 to 360 degrees) on the node's disc shape, disabled; null without
// the node or when it is not a disc of slices.
RkWinCircleGauge* NewHudCircle(HudLayout& kLayout, const char* pcNode);

// A text window in the font slot, aligned, coloured, disabled for input.
RkWinText* NewHudText(RkWin* pkParent, std::int32_t x, std::int32_t y, std::int32_t w,
                      std::int32_t h, int iFont, int iAlign, const NiColorA& kColour,
                      const char* pcText = "");

// The gauge takes (maximum, value); it recuts only when either changed. Nothing without it.
void SetGauge(RkWinBar* pkBar, float fMax, float fValue);
// Shows or hides a window when it exists.
void ShowWin(RkWin* pkWin, bool bShow);
// "%d/%d" of the two values into the text.
void SetValueText(RkWinText* pkText, std::int64_t iValue, std::int64_t iMax);

// The alpha of a fading HUD window: sin(fade x pi / 2).
float HudFadeAlpha(float fFade);
// One frame of a fade-out over half a second: the fade falls by twice the frame time (not
// below 0), the window takes the fade's alpha and is hidden once the fade reached 0.
void StepHudFade(RkWin& kWin, float& fFade, float fFrameTime);

// Progress gauges are full from 95 % of their time.
constexpr float kHudGaugeFull = 0.95f;
// The gauge at share `fShare` of its time: (0.95, share) up to the whole time, then full;
// the start cap from 0, the end cap from 95 %.
void SetProgressGauge(RkWinBar* pkGauge, RkWin* pkStartCap, RkWin* pkEndCap, float fShare);

// The job classes 26 and 27 have LP where the others have SP.
bool IsLPJobClass(std::uint8_t ucClass);
// A text of TextData, TextData2 or TextData3 ("" when missing).
const char* HudText(std::uint32_t uiId);
const char* HudText2(std::uint32_t uiId);
const char* HudText3(std::uint32_t uiId);
// A new window effect of the effect scene of that name; null without one.
std::unique_ptr<WindowEffect> MakeHudEffect(const char* pcName);

// The colours of the HUD texts.
inline const NiColorA kHudYellow{1.0f, 1.0f, 0.0f, 1.0f};
inline const NiColorA kHudLPColour{0.3098f, 0.1569f, 0.0627f, 1.0f};
inline const NiColorA kHudGreen{0.4f, 1.0f, 0.2f, 1.0f};
inline const NiColorA kHudWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const NiColorA kHudRed{1.0f, 0.0f, 0.0f, 1.0f};
// Text alignments: centred both ways; left and middle; centred at the top.
constexpr int kHudAlignCentre = 5;
constexpr int kHudAlignLeftMiddle = 4;
