#pragma once
// The framework manager: frameworks by id, the running and paused lists, and the queue of
// switch commands. Frameworks post commands at any moment of a frame; the manager carries
// out those queued before its update began, then updates every running framework, so a
// switch always takes effect at the start of the next frame.

#include "app/RkFrameWork.h"
#include "app/RkRingQueue.h"
#include "app/RkTList.h"
#include "engine/core/NiTMap.h"

#include <cstdint>

class RkFrameMgr {
public:
    // The process-wide manager.
    static RkFrameMgr& Instance();

    RkFrameMgr();
    RkFrameMgr(const RkFrameMgr&) = delete;
    RkFrameMgr& operator=(const RkFrameMgr&) = delete;
    ~RkFrameMgr();

    // Files the framework under its id and takes ownership; a second registration of the
    // same id changes nothing. Returns the id (null for a null framework).
    RkFrameWorkId Register(RkFrameWork* pkFrameWork);
    RkFrameWork* GetFrameWork(RkFrameWorkId pkId) const;
    bool IsRunning(RkFrameWorkId pkId) const;
    bool IsPaused(RkFrameWorkId pkId) const;

    void PostCommand(const RkFrameCommand& kCommand);
    // Start and run at once (start-up only).
    bool Start(RkFrameWorkId pkId, const RkFrameRecord* pkRecord);
    // Clears the quit request.
    bool Init();
    void RequestQuit(std::int32_t iCode);
    bool IsQuitRequested() const { return m_bQuit; }
    std::int32_t GetExitCode() const { return m_iExitCode; }

    // Queued commands, then every running framework's Update, head to tail.
    void Update(float fTime);
    void Render();
    // Stops every running and paused framework, deletes every registered one and drops
    // the commands still queued.
    void Shutdown();

    // Carries out the commands queued before the call.
    void ProcessCommands();

    std::uint32_t GetQueuedCommandCount() const { return m_kCommands.Count(); }
    std::uint32_t GetCommandCapacity() const { return m_kCommands.GetCapacity(); }
    const RkTList<RkFrameWorkId>& GetRunningList() const { return m_kRunning; }
    const RkTList<RkFrameWorkId>& GetPausedList() const { return m_kPaused; }

private:
    void Execute(const RkFrameCommand& kCommand);
    bool StartFrameWork(RkFrameWorkId pkId, const RkFrameRecord* pkRecord);
    bool StopFrameWork(RkFrameWorkId pkId);
    bool StopChain(RkFrameWorkId pkId);
    void AddRunning(RkFrameWorkId pkId);
    void AddPaused(RkFrameWorkId pkId);
    void RemoveRunning(RkFrameWorkId pkId) { m_kRunning.RemoveValue(pkId); }
    void RemovePaused(RkFrameWorkId pkId) { m_kPaused.RemoveValue(pkId); }
    void Resume(RkFrameWorkId pkId);
    void Pause(RkFrameWorkId pkId);

    bool m_bQuit = true;
    std::int32_t m_iExitCode = 0;
    NiTPointerMap<RkFrameWorkId, RkFrameWork*> m_kFrameWorks;
    RkTList<RkFrameWorkId> m_kRunning;
    RkTList<RkFrameWorkId> m_kPaused;
    RkRingQueue<RkFrameCommand> m_kCommands;
};
