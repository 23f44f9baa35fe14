#pragma once
// What the option frame asks of each of its three pages (system, graphic, sound). A page
// is a borderless window inside the frame; it edits the live option record it belongs to
// at once, keeps a copy taken when it was shown, and puts that copy back on cancel.

#include "ui/RkWin.h"

#include <cstdint>

class IDirectMessenger;
class NiNode;
class ColumnBut;
class OptionBaseWin;
class RkWinText;

class OptionPageWin : public RkWin {
public:
    // The pages' command of their bars (the data is the bar's index).
    static constexpr std::int32_t CMD_BAR = 11;

    virtual std::int32_t GetPageIndex() const = 0;
    // Takes a fresh copy of the live record (where the page keeps one) and puts the
    // record into the controls.
    virtual void TakeLiveRecord() = 0;
    virtual void RestoreDefaults() = 0;
    virtual void Confirm() = 0;
    virtual void Cancel() = 0;
    // The frame closed while the page was in it.
    virtual void OnFrameClosed() {}

    void SetFrame(OptionBaseWin* pkFrame) { m_pkFrame = pkFrame; }
    OptionBaseWin* GetFrame() const { return m_pkFrame; }
    bool IsChanged() const { return m_bChanged; }
    // A check box's state (its selected state shows the clicked picture).
    static void SetCheck(ColumnBut* pkCheck, bool bOn);
    static bool IsChecked(const ColumnBut* pkCheck);

protected:
    // The page's own window at (-15, 0) in the frame, without size or input of its own,
    // then its layout with the panel sprite (added first, no input); false without the
    // layout or its panel.
    bool CreatePage(IDirectMessenger* pkOwner, const char* pcLayout, const char* pcPanel,
                    NiNodePtr& spLayout);
    // A label over a layout node in font 0, no input; null without the node.
    RkWinText* AddLabel(NiNode* pkLayout, const char* pcNode, const char* pcText);
    // A check box from its normal and clicked nodes; null without either.
    ColumnBut* AddCheck(NiNode* pkLayout, std::int32_t iCommand, const char* pcNormal, const char* pcClicked);
    // Closes the frame through the window manager.
    void CloseFrame();

    IDirectMessenger* m_pkOwner = nullptr;
    OptionBaseWin* m_pkFrame = nullptr;
    bool m_bChanged = false;
};
