#pragma once
// The whole world as one picture with a button for each of its regions and a marker for
// the region the player is in. Clicking a region asks whether to travel there with a
// world-link item; the answer sends the world-link request, and the reply shows its
// result and plays the region's animation.

#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class IDirectMessenger;
class MsgBox;
class RkWinSpr;
class RkWinText;
class WindowEffect;

class WorldMapWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\WorldMap.nif";
    static constexpr int kRegionCount = 32;
    // The confirmation box's answers come back as these commands.
    static constexpr std::int32_t CMD_CONFIRM = 100;
    static constexpr std::int32_t CMD_CANCEL = 101;
    // Reply codes of the world-link request.
    static constexpr std::uint16_t kLinkClose = 14152;

    ~WorldMapWin() override;
    static WorldMapWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnOpen() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;
    // The reply to the world-link request (every nonzero code but the closing one).
    void OnLinkResult(std::uint16_t usCode, std::uint8_t ucDetail);

    std::int32_t GetSelectedRegion() const { return m_iSelected; }
    RkWinSpr* GetAvatar(int i) const { return m_apAvatars[static_cast<std::size_t>(i & 1)]; }
    // The display name of the map whose region number is `id`; empty when none.
    static std::string RegionMapName(std::int32_t id);

private:
    void Confirm();

    IDirectMessenger* m_pkGame = nullptr;
    RkWinText* m_pkMapName = nullptr;
    std::array<RkWinSpr*, 2> m_apAvatars = {};
    std::array<std::unique_ptr<WindowEffect>, kRegionCount> m_aspAnimations;
    std::array<RkWin*, kRegionCount> m_apAnchors = {};
    std::int32_t m_iSelected = 0;
    MsgBox* m_pkConfirm = nullptr;
};
