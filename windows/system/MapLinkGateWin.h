#pragma once
// The town portal of a link-town NPC: the portal's destinations as pictures, three a page,
// each with the level it needs; the chosen one goes to the zone server as 6/26 with its
// link id. Clicking such an NPC (8/28 of an NPC whose view kind is 23) opens it instead of
// the NPC dialogue. The window fades in over one second; only then do the slots the
// player's level allows, and the close button, take clicks.
//
// The destinations are the rows of TownPortal.zrn: link id (byte 0), minimum level (byte
// 1), page (byte 2) and the destination's map name (12 bytes from 3), which also names its
// pictures "<interface>\TownPortal\<map>.DDS" and "..._disable.DDS".

#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class IDirectMessenger;
class RkWinBut;
class RkWinText;

// Why a town portal table is refused: pages must follow each other, page 0 holds at most
// three rows before a further row and a later page at most four.
enum class TownPortalPagesCheck { Accepted, TooManyRows, PageGap };

struct TownPortalPages {
    TownPortalPagesCheck m_eResult = TownPortalPagesCheck::Accepted;
    std::int32_t m_iHighestPage = 0;
    // The pages of the rows in table order.
    static TownPortalPages Check(const std::vector<std::uint8_t>& kPages);
};

class MapLinkGateWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_CLOSE = 1, CMD_SLOT = 2, CMD_PREVIOUS = 6, CMD_NEXT = 7 };
    static constexpr const char* kLayoutFile = "Game\\MapLinkGate.nif";
    static constexpr std::size_t kSlotCount = 3;
    static constexpr std::uint32_t kChosenMessage = 36;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr std::uint32_t kTitleText2 = 0x7FA494E1;
    static constexpr std::uint32_t kHintText2 = 0x6EF2EBE0;
    static constexpr std::uint32_t kNeedLevelText2 = 0xCA2B4841;
    static constexpr std::uint32_t kHereText3 = 0x7CA1DBE4;
    static constexpr const char* kActionKey = "action";
    static constexpr const char* kLevelKey = "MinLV";

    // What a slot shows, for the tests and the capture.
    enum class SlotPicture { None, Usable, Disabled, Empty };

    static MapLinkGateWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnOpen() override;
    void OnClose() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The fade's step by the seconds passed (the frame's Update passes the frame time).
    void AdvanceFade(float fSeconds);
    void FillPage();

    std::int32_t GetPage() const { return m_iPage; }
    std::int32_t GetHighestPage() const { return m_iHighestPage; }
    float GetFade() const { return m_fFade; }
    bool IsReady() const { return m_bReady; }
    RkWinBut* GetSlot(std::size_t i) const { return m_apSlots[i % kSlotCount]; }
    RkWinText* GetNameCaption(std::size_t i) const { return m_apNames[i % kSlotCount]; }
    RkWinText* GetLevelCaption(std::size_t i) const { return m_apLevels[i % kSlotCount]; }
    SlotPicture GetSlotPicture(std::size_t i) const { return m_aePictures[i % kSlotCount]; }
    RkWinBut* GetCloseButton() const { return m_pkClose; }
    // The slot's "action" text; empty without it.
    std::string GetSlotAction(std::size_t i) const;

private:
    void ShowSlotPicture(std::size_t i, std::string_view map, SlotPicture ePicture);
    void ApplyFadeAlpha(float fAlpha);
    void Choose(RkWinBut* pkSlot);

    std::int32_t m_iPage = 0;
    std::int32_t m_iHighestPage = 0;
    float m_fFade = 1.0f;
    float m_fLastTime = -1.0f;
    bool m_bReady = false;
    RkWinBut* m_pkClose = nullptr;
    std::array<RkWinBut*, kSlotCount> m_apSlots = {};
    std::array<RkWinText*, kSlotCount> m_apNames = {};
    std::array<RkWinText*, kSlotCount> m_apLevels = {};
    std::array<SlotPicture, kSlotCount> m_aePictures = {};
};
