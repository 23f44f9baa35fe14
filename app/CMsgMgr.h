#pragma once
// The message-eater registry: senders post typed messages without knowing who consumes
// them; a dispatch step hands each queued message to the eater registered for its type.

#include "app/RkRingQueue.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiTMap.h"

#include <cstdint>

class CMsgMgr {
public:
    // A posted message: reference counted, it knows its type.
    class IMessage : public NiRefObject {
    public:
        virtual std::uint32_t GetMsgType() const = 0;
    };

    // A consumer of the messages of one type.
    class IEater {
    public:
        virtual ~IEater() = default;
        virtual void Eat(IMessage* pkMessage) = 0;
    };

    CMsgMgr();
    CMsgMgr(const CMsgMgr&) = delete;
    CMsgMgr& operator=(const CMsgMgr&) = delete;
    virtual ~CMsgMgr();

    // The eater of a type (not owned); a later registration replaces an earlier one, and
    // null removes it.
    void RegisterEater(std::uint32_t uiType, IEater* pkEater);
    IEater* GetEater(std::uint32_t uiType) const;

    // Queues the message (the queue holds a reference); null is ignored.
    void Post(IMessage* pkMessage);
    // Hands each message queued before the call to its type's eater, in order, and drops
    // the queue's reference. A message without an eater is skipped; messages posted
    // meanwhile wait for the next dispatch.
    void Dispatch();
    // Drops every queued message and every eater.
    void Clear();

    std::uint32_t GetQueuedCount() const { return m_kQueue.Count(); }

private:
    NiTPointerMap<std::uint32_t, IEater*> m_kEaters;
    RkRingQueue<NiPointer<IMessage>> m_kQueue;
};
