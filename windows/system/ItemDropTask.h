#pragma once
// One item dropped on the ground: the drop request 12/7 {16-bit location, 32-bit count,
// 32-bit x, 32-bit y} goes out when the task starts (nothing when the location holds no
// item), and the task ends on the server's answer 12/8 (or on a message box's second
// answer). A drop that worked tells the quest work the item's new count.

#include "game/ITask.h"

#include <array>
#include <cstdint>

class IDirectMessenger;

class ItemDropTask : public ITask {
public:
    static constexpr std::uint32_t kBodySize = 14;
    static constexpr std::uint16_t kDropSucceeded = 769;

    // `pkGame` hears the request (messenger message 23); the task links under the root.
    ItemDropTask(IDirectMessenger* pkGame, std::uint16_t usLocation, std::uint32_t uiCount, std::int32_t iX,
                 std::int32_t iY);

    // The request body, packed little-endian.
    std::array<std::uint8_t, kBodySize> GetBody() const;
    std::uint16_t GetLocation() const { return m_usLocation; }

    void OnStart() override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

private:
    IDirectMessenger* m_pkGame = nullptr;
    std::uint16_t m_usLocation = 0;
    std::uint32_t m_uiCount = 0;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
};
