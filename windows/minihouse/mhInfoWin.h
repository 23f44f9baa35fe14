#pragma once
// The mini house's info page ("Game\MiniHomeInfo.nif"), the first of the house's pages:
// the owner, the title, the visitor count against the maximum, the greeting and a list of
// the characters in the house (picking one opens the framework's visitor menu). It also
// holds the house's values that the settings page is filled from. The values come from
// the framework's record of the house (the mini-house messages write it).

#include "game/MiniHouseWinViews.h"
#include "ui/RkWinFrame.h"
#include "windows/minihouse/MiniHousePage.h"

#include <cstdint>
#include <string>
#include <vector>

class IDirectMessenger;
class RkWinAbbreviateText;
class RkWinText;
class SlideBar;
class SlideListWin;
struct MiniHouseRecord;

class mhInfoWin : public RkWinFrame,
                  public IMiniHouseInfoView,
                  public IMiniHouseResetView,
                  public IMiniHouseTabView {
public:
    static constexpr const char* kLayoutFile = "Game\\MiniHomeInfo.nif";
    enum Command : std::int32_t { CMD_SCROLL = 6, CMD_PICK = 7, CMD_CLOSE = 9, CMD_HELP = 10 };
    static constexpr std::int32_t kOwnTab = 0;
    static constexpr std::int32_t kVisitorMenuMessage = 194;
    static constexpr const char* kUnknownName = "UnKnown";

    ~mhInfoWin() override;
    static mhInfoWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The house's values as the framework's record holds them (the greeting included).
    void TakeRecord(const MiniHouseRecord& kRecord);
    // The list rebuilt from the characters present (all of them, but the owner).
    void RefreshVisitors();
    // The players present (monsters and NPCs left out) shown against the maximum.
    void UpdateVisitorCount();
    void SetVisitorRow(const char* pcName, const char* pcValue, std::int32_t iRow);

    MiniHouseInfoValues GetHouseInfo() const override;
    void Reset() override;
    void SelectTab() override { m_kPage.PressOwnTab(true); }

    const std::string& GetGreeting() const { return m_kGreeting; }
    std::int32_t GetVisitorCount() const { return m_iVisitorCount; }
    std::int32_t GetPickedVisitor() const { return m_iPickedVisitor; }
    SlideListWin* GetList() const { return m_pkList; }
    RkWinText* GetVisitorField() const { return m_pkVisitors; }
    MiniHousePage& GetPage() { return m_kPage; }

    void OnOpen() override;
    void OnClose() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    void FollowRecord();
    void PickVisitor();
    // Who is present: handle and visitor value of each character, in list order.
    std::vector<std::uint32_t> PresentKey() const;

    MiniHousePage m_kPage;
    std::string m_kTitle;
    std::string m_kOwner;
    std::string m_kPassword;
    std::string m_kGreeting;
    std::uint8_t m_ucOption = 0;
    std::int32_t m_iMaxVisitors = 0;
    std::int32_t m_iVisitorCount = 0;
    std::int32_t m_iPickedVisitor = -1;
    std::vector<std::uint32_t> m_kPresent;
    RkWinAbbreviateText* m_pkOwnerField = nullptr;
    RkWinAbbreviateText* m_pkTitleField = nullptr;
    RkWinText* m_pkVisitors = nullptr;
    RkWinText* m_pkGreetingField = nullptr;
    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkBar = nullptr;
};
