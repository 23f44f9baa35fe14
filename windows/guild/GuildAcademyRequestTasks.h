#pragma once
// The guild academy's requests that ask first or wait for one reply: expelling a member,
// joining an academy, leaving it and sending its notice (the master's appointment and
// release sit with the guild's request tasks). At most one of each kind lives; the
// windows hand it the data in the frame they make it, the task tree starts it.

#include "game/ITask.h"
#include "ui/RkWin.h"
#include "windows/guild/GuildRequestTasks.h"

#include <array>
#include <cstdint>
#include <string>

// Expelling an academy member: 38/22 {name 20}, reply 38/23 {name 20, result}.
class GuildAcademyMemberVanishTask : public GuildConfirmTask<GuildAcademyMemberVanishTask> {
public:
    static constexpr std::uint16_t kRequest = 22;
    static constexpr std::uint16_t kReply = 23;

    void SetTarget(const char* pcName) { SetName(pcName); }
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

protected:
    std::string Question() const override;
    void Confirm() override;
};

// Leaving the academy: the question names the own guild; 38/27 without a body, reply
// 38/28 {result}.
class GuildAcademyLeaveTask : public GuildConfirmTask<GuildAcademyLeaveTask> {
public:
    static constexpr std::uint16_t kRequest = 27;
    static constexpr std::uint16_t kReply = 28;
    static constexpr std::uint16_t kLeft = 6016;

    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

protected:
    std::string Question() const override;
    void Confirm() override;
};

// The academy notice: sent when the task starts as {u16 length + 1, the text, its zero};
// reply 38/37 {result}. A second notice while the first waits only replaces the text.
class GuildAcademyNotifyTask : public ISingletonTask<GuildAcademyNotifyTask> {
public:
    static constexpr std::uint16_t kRequest = 36;
    static constexpr std::uint16_t kReply = 37;

    void SetText(std::string kText) { m_kText = std::move(kText); }
    const std::string& GetText() const { return m_kText; }
    void OnStart() override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

private:
    std::string m_kText;
};

// Joining an academy: the selection window sends 38/17 itself for its chosen row (its
// join flag set); otherwise an input box asks for the academy's name. Reply 38/18 {name
// 16, result}.
class GuildAcademyJoinReqTask : public ISingletonTask<GuildAcademyJoinReqTask> {
public:
    static constexpr std::uint16_t kRequest = 17;
    static constexpr std::uint16_t kReply = 18;
    static constexpr std::size_t kNameSize = 16;
    static constexpr std::uint16_t kJoined = 6024;

    void OnStart() override;
    void OnFinish() override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
    RkWin* GetInputBox() const { return m_spBox; }

private:
    RkWinPtr m_spBox;
    std::array<std::uint8_t, kNameSize + 1> m_aucName{};
};
