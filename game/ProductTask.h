#pragma once
// Item production: the recipe chosen in the production window, the start request with
// its casting bar, the repeat count run down one result at a time, and what other
// characters' production shows. Made under the root task by every game-screen start.

#include "game/ITask.h"
#include "ui/RkWin.h"

#include <cstdint>
#include <string>

class Char;

class ProductTask : public ITask {
public:
    static constexpr std::uint32_t kTextMessage = 25;
    static constexpr std::uint32_t kSelectMessage = 33;
    static constexpr std::uint32_t kStartMessage = 34;
    static constexpr std::uint32_t kCancelMessage = 35;
    static constexpr std::uint16_t kSuccess = 2817;
    static constexpr std::uint32_t kRefusedText = 0x0B312958; // TextData
    static constexpr std::uint32_t kFailedText = 0xCEF24328;  // TextData
    static constexpr std::uint32_t kReadyCaption = 0xD8FAF1F6; // TextData
    // The cast time of an ActiveSkill row (ms).
    static constexpr std::size_t kSkillCastTime = 203;

    explicit ProductTask(ITask* pkParent = nullptr);
    ~ProductTask() override;

    void OnStart() override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

    // The production window of the running task (the framework's Escape set takes it).
    static RkWin* GetProductionWin() { return ms_pkProductionWin; }
    RkWin* GetBarWin() const { return m_spBar; }
    const std::string& GetLastText() const { return m_kLastText; }

private:
    void SendText(const char* pcText);
    void SetReady();
    void ToIdle(Char* pkActor);
    void PlayResultEffect(Char* pkActor, const char* pcEffect);

    static RkWin* ms_pkProductionWin;
    RkWinPtr m_spWin;
    RkWinPtr m_spBar;
    std::string m_kLastText;
};
