#pragma once
// Base of every screen mode ("framework"). Frameworks are made once, registered with the
// framework manager (RkFrameMgr) and never switch one another directly: they post
// commands that the manager carries out at the start of its next update. Each framework
// also has a private queue of framework messages {kind, a, b}, drained into HandleMessage
// by its Update.
//
// A framework's id is its class's run-time type object; every subclass declares its own
// with RkDeclareFrameWork / RkImplementFrameWork.

#include "app/IDirectMessenger.h"
#include "app/RkRingQueue.h"
#include "engine/core/NiRTTI.h"

#include <cstdint>

using RkFrameWorkId = const NiRTTI*;

// A framework message or start record: {id, second id, kind, a, b}. Messages carry only
// kind, a and b; a start record names the framework started and the second one of the
// command. `a` and `b` are pointer-wide so a pointer survives the trip.
struct RkFrameRecord {
    RkFrameWorkId pkId = nullptr;
    RkFrameWorkId pkSecondId = nullptr;
    std::int32_t iKind = 0;
    std::intptr_t a = 0;
    std::intptr_t b = 0;
};

// Commands of the framework manager's queue.
enum RkFrameCommandCode : std::int32_t {
    RKFC_START = 0,      // start; the lists are not touched
    RKFC_STOP = 1,       // stop
    RKFC_STOP_CHAIN = 2, // stop the framework and every one it was pushed over
    RKFC_START_RUN = 3,  // start and run beside the others
    RKFC_REPLACE = 4,    // stop the chain of the first, start and run the second
    RKFC_PUSH = 5,       // pause the first, start and run the second over it
    RKFC_POP = 6,        // stop the first, run its parent again
    RKFC_POST = 7,       // queue {kind, a, b} on the framework
};

struct RkFrameCommand {
    std::int32_t iCommand = 0;
    RkFrameRecord kRecord; // {id, second id, kind, a, b}
};

#define RkDeclareFrameWork                                                                         \
public:                                                                                            \
    static const NiRTTI ms_RTTI;                                                                   \
    const NiRTTI* GetType() const override {                                                       \
        return &ms_RTTI;                                                                           \
    }

#define RkImplementFrameWork(Class, Base)                                                          \
    constinit const NiRTTI Class::ms_RTTI(#Class, &Base::ms_RTTI)

class RkFrameWork : public IDirectMessenger {
public:
    static const NiRTTI ms_RTTI;

    RkFrameWork();
    ~RkFrameWork() override;

    virtual const NiRTTI* GetType() const { return &ms_RTTI; }
    // Sets the running flag; a subclass returns false to stay stopped.
    virtual bool Start(const RkFrameRecord* pkRecord);
    // Drains the message queue (DispatchQueuedMessages).
    virtual void Update(float fTime);
    virtual void Render() {}
    // Clears the running flag and the parent framework.
    virtual void Stop();
    virtual RkFrameWorkId GetId() const { return GetType(); }
    virtual const char* GetName() const { return GetType()->GetName(); }
    // A connection offers here each message its own handler declined. Returns the payload
    // length for a message handled, 0 otherwise.
    virtual std::int32_t OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                  std::int32_t iLength, const std::uint8_t* pucPayload);
    virtual void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b);

    // Queues {kind, a, b} on this framework at once; its next Update delivers it.
    void QueueMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b);
    // Delivers the messages queued before the call, oldest first; messages queued during
    // delivery wait for the next call.
    void DispatchQueuedMessages();

    // Command posting: each takes effect at the manager's next update. A message record
    // contributes its kind, a and b (zeros without one).
    void StopSelf();
    void StartOther(RkFrameWorkId pkId, const RkFrameRecord* pkMessage = nullptr);
    void SwitchTo(RkFrameWorkId pkTarget, const RkFrameRecord* pkMessage = nullptr);
    void PushFrameWork(RkFrameWorkId pkTarget, const RkFrameRecord* pkMessage = nullptr);
    void PopSelf();
    void PostToOther(RkFrameWorkId pkId, const RkFrameRecord* pkMessage);
    void PostToSelf(const RkFrameRecord* pkMessage);

    bool IsRunning() const { return m_bRunning; }
    RkFrameWorkId GetParentId() const { return m_pkParentId; }
    void SetParentId(RkFrameWorkId pkParent) { m_pkParentId = pkParent; }
    std::uint32_t GetQueuedMessageCount() const { return m_kMessages.Count(); }

protected:
    RkRingQueue<RkFrameRecord> m_kMessages;
    RkFrameWorkId m_pkParentId = nullptr;
    bool m_bRunning = false;

private:
    void Post(std::int32_t iCommand, RkFrameWorkId pkId, RkFrameWorkId pkSecond,
              const RkFrameRecord* pkMessage);
};
