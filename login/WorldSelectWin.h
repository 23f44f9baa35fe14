#pragma once
// The world selection of the account screen, opened once the login server has accepted
// the account and sent its world list:
//
//   WorldSelectWin           eight world-name buttons (pictures of the name atlas,
//                            interface texture 17) with a load-state picture beside each,
//                            and the select button ("\Account\LoginServerList.nif"). A
//                            double click (two clicks on one name within half a second),
//                            the select button or Enter sends the choice through the
//                            account screen; Up and Down move the row, Escape goes back to
//                            the login form.
//   WorldSelectExitWin       the cancel button back to the login form ("\Account\Exit.nif").
//   WorldSelectOptionWin     the option button ("Account\Option.nif") that shows or hides
//   WorldSelectOptionSetWin  the modal panel of screen resolution and window mode
//                            ("Account\OptionSet.nif"); closing it without "Apply" (by
//                            "Cls" or a click outside it) sets the earlier mode and size
//                            back.
//
// The rows show the worlds in the order of "SOrder.sdf" when the player keeps one (else
// in list order); the chosen row is remembered in "WCInfo.hsb" (WorldSelectFiles.h).

#include "app/IntervalTimer.h"
#include "app/OptionRecords.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <vector>

class AccountFrameWork;
class ColumnBut;
class RkWinAbbreviateText;
class RkWinBut;
class RkWinSpr;
class WorldSelectExitWin;
class WorldSelectOptionWin;
class WorldSelectOptionSetWin;

class WorldSelectWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static constexpr std::int32_t kRows = 8;
    // Pictures per row: good, busy, normal, check, closed.
    enum StatusPicture : std::int32_t {
        STATUS_GOOD = 0,
        STATUS_BUSY = 1,
        STATUS_NORMAL = 2,
        STATUS_CHECK = 3,
        STATUS_CLOSED = 4,
        STATUS_NONE = -1,
    };
    static constexpr std::int32_t kStatusPictures = 5;
    static constexpr std::int32_t CMD_CONNECT = 0;
    static constexpr std::int32_t CMD_BACK = 1;
    static constexpr std::int32_t CMD_FIRST_NAME = 2; // row k's name button: 2 + k
    static constexpr std::uint32_t kPanelTexture = 16;
    static constexpr std::uint32_t kNameAtlasTexture = 17;
    // The name atlas: cells of 268 x 32 with a 2-pixel margin and gap, three worlds side by
    // side, each with its normal, mouse-over and pressed picture 34 pixels apart.
    static constexpr float kNameCellWidth = 268.0f;
    static constexpr float kNameCellHeight = 32.0f;
    static constexpr float kNameCellGap = 2.0f;
    static constexpr std::int32_t kNamesPerAtlasRow = 3;
    static constexpr float kDoubleClickSeconds = 0.5f;

    WorldSelectWin();
    ~WorldSelectWin() override;

    // Registered, Create, OnCreate; null without interface texture 16 or 17, the layout or
    // its "Frame" node. Reads the world order at construction.
    static WorldSelectWin* New(AccountFrameWork* pkOwner);
    virtual bool Create(AccountFrameWork* pkOwner);
    // The exit, option and option-set windows; the option-set panel stands left of the
    // option button.
    void CreateSubWindows(AccountFrameWork* pkOwner);

    void OnOpen() override;
    void OnClose() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The world number of the selected row, -1 none.
    std::int32_t GetSelectedWorld() const { return m_iSelectedWorld; }
    // The load-state pictures of the rows, from the stored world list.
    void RefreshStatus();
    // Every row again: name pictures and states.
    void RefreshList();
    // Places this window and its sub-windows again for the current screen size.
    void Relayout();
    void SelectRow(std::uint32_t uiRow);
    // Asks the account screen to send the choice and remembers the row.
    void ConnectSelected();
    void ResetSelection();

    // The picture a world status shows (STATUS_NONE above 10).
    static std::int32_t StatusPictureOf(std::uint8_t ucStatus);
    // The texture rectangle (left, top, right, bottom as shares of the atlas) of world
    // index e's picture in the state row (0 normal, 1 mouse over, 2 pressed).
    static void NameAtlasRect(std::int32_t e, std::int32_t iState, float fAtlasW, float fAtlasH,
                              float& fLeft, float& fTop, float& fRight, float& fBottom);

    std::int32_t GetRow() const { return m_iRow; }
    std::int32_t GetMaxRow() const { return m_iMaxRow; }
    std::int32_t GetPage() const { return m_iPage; }
    bool IsRestored() const { return m_bRestored; }
    bool IsClickArmed() const { return m_bClickArmed; }
    const std::vector<std::int32_t>& GetOrder() const { return m_kOrder; }
    RkWinBut* GetNameButton(std::int32_t iRow) const;
    RkWinSpr* GetStatusPicture(std::int32_t iRow, std::int32_t iPicture) const;
    WorldSelectExitWin* GetExitWin() const { return m_pkExitWin; }
    WorldSelectOptionWin* GetOptionWin() const { return m_pkOptionWin; }
    WorldSelectOptionSetWin* GetOptionSetWin() const { return m_pkOptionSetWin; }

private:
    void BuildDefaultOrder();
    // The world index at order position p, -1 when there is none or it is not one.
    std::int32_t WorldAt(std::int32_t p) const;
    void ClearToggles();
    void PlaceOptionSetWin();

    AccountFrameWork* m_pkOwner = nullptr;
    std::int32_t m_iPage = 0;
    std::int32_t m_iSelectedWorld = -1;
    RkWinBut* m_apkNameButtons[kRows] = {};
    RkWinSpr* m_apkStatusPics[kRows][kStatusPictures] = {};
    std::uint32_t m_uiAtlasWidth = 0;
    std::uint32_t m_uiAtlasHeight = 0;
    std::int32_t m_iRow = -1;
    std::int32_t m_iLastClicked = -1;
    std::int32_t m_iMaxRow = -1;
    bool m_bClickArmed = false;
    bool m_bRestored = false;
    bool m_bSecondClick = false;
    IntervalTimer m_kClickTimer;
    float m_fNow = 0.0f; // the frame time of the last update
    std::vector<std::int32_t> m_kOrder;
    WorldSelectExitWin* m_pkExitWin = nullptr;
    WorldSelectOptionWin* m_pkOptionWin = nullptr;
    WorldSelectOptionSetWin* m_pkOptionSetWin = nullptr;
};

class WorldSelectExitWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static WorldSelectExitWin* New(AccountFrameWork* pkOwner);
    virtual bool Create(AccountFrameWork* pkOwner);
    // Command 0: back to the login form.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    AccountFrameWork* m_pkOwner = nullptr;
};

class WorldSelectOptionWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static WorldSelectOptionWin* New(AccountFrameWork* pkOwner);
    virtual bool Create(AccountFrameWork* pkOwner);
    // Command 0: the option-set panel closes when shown, else it is shown modally.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void SetOptionSetWin(WorldSelectOptionSetWin* pkWin) { m_pkOptionSetWin = pkWin; }

private:
    WorldSelectOptionSetWin* m_pkOptionSetWin = nullptr;
};

class WorldSelectOptionSetWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    enum Command : std::int32_t {
        CMD_APPLY = 0,
        CMD_CLOSE = 1,
        CMD_RESOLUTION = 2,
        CMD_WINDOW_MODE = 3,
    };
    static constexpr std::uint32_t kThemeTexture = 19;
    static constexpr std::uint32_t kApplyText = 0x9FF9F4E6;
    static constexpr std::uint32_t kWindowModeText = 0x3354398D;

    static WorldSelectOptionSetWin* New(AccountFrameWork* pkOwner);
    virtual bool Create(AccountFrameWork* pkOwner);
    // Keeps the display options and shows their size on the resolution button.
    void OnOpen() override;
    // Without "Apply", the kept window mode and size come back.
    void OnClose() override;
    // A release of the left button outside the panel closes it (the panel is not dragged).
    void ProcessInput(bool& bTook) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    void SetResolutionText(const char* pcText);
    RkWinAbbreviateText* GetResolutionLabel() const { return m_pkResolutionLabel; }
    ColumnBut* GetWinModeBut() const { return m_pkWinModeBut; }
    bool IsApplied() const { return m_bApplied; }

private:
    AccountFrameWork* m_pkOwner = nullptr;
    ColumnBut* m_pkWinModeBut = nullptr;
    SystemOptionRecord m_kSavedOptions;
    bool m_bApplied = false;
    RkWinAbbreviateText* m_pkResolutionLabel = nullptr;
};
