#pragma once
// The guild requests that need a confirmation or show a reply: one small task per kind,
// at most one of each alive. The guild windows hand the data to the task (GetInstance,
// then SetTarget in the same frame); the task asks the player, sends the request on the
// world-manager connection, shows the outcome of the reply and finishes. A second request
// of a kind while its task lives only replaces the stored data.
//
// Replies are heard, not taken: the member task takes the member messages itself.

#include "game/ITask.h"
#include "ui/RkWin.h"

#include <array>
#include <cstdint>
#include <string>

class InputBox;

// The text of a guild grade (0 master, 1, 2, 3, 4, 6); "default" for any other value.
const char* GetGuildGradeText(std::uint8_t ucGrade);

// A request task that first asks a yes/no question: the box's answer 0 runs Confirm,
// any other answer ends the task without sending.
template <class T> class GuildConfirmTask : public ISingletonTask<T> {
public:
    static constexpr std::uint32_t kAnswerMessage = 27;
    static constexpr std::size_t kNameSize = 20;

    void OnStart() override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    RkWin* GetBox() const { return m_spBox; }
    std::string GetName() const;

protected:
    // The question of the box (formatted).
    virtual std::string Question() const = 0;
    virtual void Confirm() = 0;
    void SetName(const char* pcName);
    void Finish() { this->SetState(ITask::STATE_DONE); }

    std::array<std::uint8_t, kNameSize> m_aucName{};
    RkWinPtr m_spBox;
};

class GuildMemberGradeSetupTask : public GuildConfirmTask<GuildMemberGradeSetupTask> {
public:
    static constexpr std::uint16_t kRequest = 22;
    static constexpr std::uint16_t kReply = 23;
    // A member handed the guild must have reached this level.
    static constexpr std::uint8_t kMasterMinLevel = 20;
    static constexpr std::uint8_t kMasterGrade = 0;

    void SetTarget(const char* pcName, std::uint8_t ucGrade, std::uint8_t ucLevel);
    std::uint8_t GetGrade() const { return m_ucGrade; }
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

protected:
    std::string Question() const override;
    void Confirm() override;

private:
    std::uint8_t m_ucLevel = 0;
    std::uint8_t m_ucGrade = 0;
};

class GuildMemberVanishTask : public GuildConfirmTask<GuildMemberVanishTask> {
public:
    static constexpr std::uint16_t kRequest = 14;
    static constexpr std::uint16_t kReply = 15;

    void SetTarget(const char* pcName) { SetName(pcName); }
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

protected:
    std::string Question() const override;
    void Confirm() override;
};

// Appointing and releasing the guild academy's master (department 38): a confirmation,
// the request 38/89 with the name, and the reply 38/90 ends the task.
class GuildAcademyMasterAppointTask : public GuildConfirmTask<GuildAcademyMasterAppointTask> {
public:
    void SetTarget(const char* pcName) { SetName(pcName); }
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

protected:
    std::string Question() const override;
    void Confirm() override;
};

class GuildAcademyMasterInitializeTask
    : public GuildConfirmTask<GuildAcademyMasterInitializeTask> {
public:
    void SetTarget(const char* pcName) { SetName(pcName); }
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

protected:
    std::string Question() const override;
    void Confirm() override;
};

// Leaving: no question; the request goes out when the task starts.
class GuildLeaveTask : public ISingletonTask<GuildLeaveTask> {
public:
    static constexpr std::uint16_t kRequest = 28;
    static constexpr std::uint16_t kReply = 29;

    void OnStart() override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
};

// The guild notice: sent when the task starts as {u16 length + 1, the text, its zero}.
class GuildNotifyTask : public ISingletonTask<GuildNotifyTask> {
public:
    static constexpr std::uint16_t kRequest = 16;
    static constexpr std::uint16_t kReply = 17;

    void SetText(std::string kText) { m_kText = std::move(kText); }
    void OnStart() override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

private:
    std::string m_kText;
};

// Dismissing the guild: the guild password is asked in an input box that stays open
// until the reply; a wrong password keeps it for another try.
class GuildDismissTask : public ISingletonTask<GuildDismissTask> {
public:
    static constexpr std::uint16_t kRequest = 7;
    static constexpr std::uint16_t kReply = 8;
    static constexpr std::size_t kGuildNameSize = 16;
    static constexpr std::size_t kPasswordSize = 12;
    static constexpr std::size_t kPasswordMaxLength = 10;
    static constexpr std::uint16_t kWrongPassword = 3331;

    // At most 16 bytes of the guild's name field.
    void SetGuildName(const std::uint8_t* pucName);
    void OnStart() override;
    void OnFinish() override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
    InputBox* GetInputBox() const;

    // The 12-byte password field: a text of at most 10 characters with its zero, else all
    // zero.
    static std::array<std::uint8_t, kPasswordSize> CopyGuildPassword(const char* pcText);

private:
    // The box's text says the password was wrong and its edit takes the focus again.
    void AskPasswordAgain();

    std::array<std::uint8_t, kGuildNameSize> m_aucGuildName{};
    RkWinPtr m_spBox;
};
