#pragma once
// One stat-point request at a time: spending a free point on a stat (4/92) or taking one
// back (4/98) waits for its answer (4/95, 4/97, 4/101, 4/103) before the next may go. The
// character information window makes and holds the task; the last started one is also
// held process-wide, so that a map change can drop a request the server will not answer.

#include "game/ITask.h"

#include <cstdint>
#include <string>

class StatPointReqTask : public ITask {
public:
    enum State : std::int32_t { NONE = 0, SPEND_WAITING = 1, RESET_WAITING = 2 };
    // The messenger messages the task sends up: a text to print, a stat changed.
    static constexpr std::uint32_t kTextMessage = 25;
    static constexpr std::uint32_t kStatMessage = 29;
    static constexpr std::uint32_t kCharDepartment = 4;

    explicit StatPointReqTask(ITask* pkParent = nullptr);
    ~StatPointReqTask() override;

    void OnStart() override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;

    // 4/92 with the stat byte: only with no request waiting and a free point.
    bool SendSpendReq(std::int32_t iStat);
    // 4/98: only with no request waiting, an item that takes a point back, and a point
    // spent on the stat.
    bool SendResetReq(std::int32_t iStat);
    // The process-wide task's request is dropped (the main character is reset).
    static void ClearPending();
    static StatPointReqTask* GetCurrent() { return ms_spCurrent; }
    // Drops the process-wide task and its counted reference (the game screen stops), so
    // that the task does not outlive the screen.
    static void ReleaseCurrent() {
        ms_spCurrent = nullptr;
        ms_spCurrentRef = nullptr;
    }
    std::int32_t GetRequestState() const { return m_iRequestState; }
    // The text of a refused request.
    const std::string& GetLastText() const { return m_kLastText; }
    // The free points lowered by a spent point (raised by one taken back): the account
    // data's counter, which the stat's points follow.
    static void SpendFreePoints(int iPoints);

private:
    void SendText(const std::string& kText);

    static NiPointer<ITask> ms_spCurrentRef;
    static StatPointReqTask* ms_spCurrent;
    std::int32_t m_iRequestState = NONE;
    std::string m_kLastText;
};
