#pragma once
// Gathering from world objects (herbs, trees): the start request for a gathering object,
// the bar while the main character gathers, its completion or cancellation, and what other
// characters' gathering shows. Made under the root task by every game-screen start.

#include "data/DataRow.h"
#include "game/ITask.h"
#include "ui/RkWin.h"

#include <cstdint>
#include <string>

class Char;

class GatheringTask : public ITask {
public:
    enum State : std::int32_t { IDLE = 0, START_REQUESTED = 1, GATHERING = 2, CANCEL_REQUESTED = 3 };
    // Messenger messages: a text; start on an actor (data: Char**); cancel; the bar ran out
    // (data 0 for a normal end).
    static constexpr std::uint32_t kTextMessage = 25;
    static constexpr std::uint32_t kStartMessage = 30;
    static constexpr std::uint32_t kCancelMessage = 31;
    static constexpr std::uint32_t kBarEndMessage = 32;
    static constexpr std::uint16_t kSuccess = 2817;
    static constexpr std::uint32_t kNotGatheringText = 0x6C92597B; // TextData
    static constexpr std::uint32_t kNoToolText = 0xFF3B7E8D;       // TextData
    static constexpr std::uint32_t kToolLockedText = 0xBFF72827;   // TextData
    // Gather.zrn row offsets.
    static constexpr std::size_t kRowSkill = 0;
    static constexpr std::size_t kRowKind = 34;
    static constexpr std::size_t kRowTool = 38;
    static constexpr std::size_t kRowShownItem = 134;
    static constexpr std::size_t kRowTime = 166;
    static constexpr std::size_t kNameSize = 32;

    explicit GatheringTask(ITask* pkParent = nullptr);
    ~GatheringTask() override;

    void OnStart() override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

    // The row of a kind for a tool item id (0xFFFF: no tool: kinds 0 and 2 only).
    static DataRow FindGatherInfo(std::int32_t iKind, std::int32_t iToolItemId);
    // The row whose tool the bag holds (a row needing no tool at once); `bUsable` false
    // when that tool lies beyond the open bag pages. Empty without one.
    static DataRow FindToolItem(std::int32_t iKind, bool& bUsable);
    // The skill of the first row of the kind; 0xFFFF without one.
    static std::uint16_t GatheringKindOfMob(std::int32_t iKind);

    std::int32_t GetGatherState() const { return m_iGatherState; }
    RkWin* GetWindow() const { return m_spWin; }
    const std::string& GetLastText() const { return m_kLastText; }

private:
    void SendText(const char* pcText);
    void StartOn(Char* pkActor);
    void EndGathering();

    std::int32_t m_iGatherState = IDLE;
    RkWinPtr m_spWin;
    std::string m_kLastText;
};
