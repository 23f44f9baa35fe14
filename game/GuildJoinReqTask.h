#pragma once
// Joining a guild by name: the name stored by the guild windows, or asked for in a text
// input box, goes to the world manager (29/9); the answer (29/10) shows its text and ends
// the task (unless a mini-house dice game runs).

#include "game/ITask.h"
#include "ui/RkWin.h"

#include <array>
#include <cstdint>
#include <string>

class GuildJoinReqTask : public ISingletonTask<GuildJoinReqTask> {
public:
    static constexpr std::size_t kNameSize = 20;
    // The entered name keeps at most 16 bytes.
    static constexpr std::size_t kEnteredMax = 16;
    static constexpr std::uint32_t kPromptText = 0x159C5589; // TextData
    static constexpr std::uint32_t kDiceGameText = 0xB1DBBE52; // TextData

    GuildJoinReqTask();
    ~GuildJoinReqTask() override;

    void SetGuildName(const char* pcName);
    const char* GetGuildName() const { return m_acName.data(); }
    void OnStart() override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
    // The text shown for a result code (empty: none), and whether as a message box.
    struct JoinAnswer {
        std::uint8_t m_ucTable = 0; // 0 none, 1-2 the text table
        std::uint32_t m_uiText = 0;
        bool m_bBox = false;
        bool m_bWithName = false;
    };
    static JoinAnswer AnswerOf(std::uint16_t usCode);

private:
    void SendJoin();

    std::array<char, kNameSize + 1> m_acName{};
    RkWinPtr m_spInput;
};
