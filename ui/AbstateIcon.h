#pragma once
// The 16 x 16 icon of an abnormal state (a buff or debuff), with an optional count
// ("x3") and an optional right-click menu whose one entry asks the server to act on the
// state (or, for windows that handle it themselves, goes up as message 82).

#include "ui/IconWin.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinText.h"

#include <cstdint>

class AbstateIcon : public IconWin {
public:
    // The menu entry's command and the message windows get instead of the request.
    static constexpr std::int32_t kMenuCommand = 1014;
    static constexpr std::uint32_t MSG_MENU_FORWARD = 82;
    // The abnormal-state request: department 9, command 84, the state's 16-bit key.
    static constexpr std::uint32_t kRequestDepartment = 9;
    static constexpr std::uint32_t kRequestCommand = 84;

    AbstateIcon() = default;
    ~AbstateIcon() override;

    // Registered, created, then the picture (CreateIcon (w, h)), OnCreate.
    static AbstateIcon* New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                            NiNode* pkParent, bool bMenuEnabled);
    virtual bool Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                        NiNode* pkParent, bool bMenuEnabled);

    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // A view row whose icon name is not "-": its picture, the id stored, shown; else
    // hidden and the id kept.
    void SetAbstate(std::uint16_t usId);
    void SetPictureByName(const char* pcName, std::int32_t iCell);
    // Cell 49 of "AbState01" with the count "x<n>".
    void SetCount(std::int32_t n);
    void ClearCount();
    void OnMenuCommand();

    std::uint16_t GetAbstateId() const { return m_sAbstateId; }
    RkWinText* GetCountText() const { return m_pkCountText; }
    PopupMenuWin* GetMenu() const { return m_spMenu; }
    bool IsRightArmed() const { return m_bRightArmed; }

    // Written by the owning windows after creating the icon.
    bool m_bMenuEnabled = false;
    bool m_bForwardMenuCommand = false;
    std::int32_t m_iForwardValue = 0;

protected:
    std::uint16_t m_sAbstateId = 0;
    bool m_bRightArmed = false;
    PopupMenuWinPtr m_spMenu;
    RkWinText* m_pkCountText = nullptr;
};

NiSmartPointer(AbstateIcon);
