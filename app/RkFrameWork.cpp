/*
 * Gives frameworks their default behaviour and two ways to communicate. QueueMessage writes
 * straight into the framework's own queue, which the base Update empties into HandleMessage. The
 * switching calls all go through Post, which fills one command and hands it to the manager, so the
 * caller keeps running until the manager acts on it. A subclass that overrides Update has to drain
 * the queue itself or call the base.
 */
#include "app/RkFrameWork.h"

#include "app/RkFrameMgr.h"

NiImplementRootRTTI(RkFrameWork);

RkFrameWork::RkFrameWork() : m_kMessages(1) {}

RkFrameWork::~RkFrameWork() = default;

bool RkFrameWork::Start(const RkFrameRecord*) {
    m_bRunning = true;
    return true;
}

void RkFrameWork::Update(float) {
    DispatchQueuedMessages();
}

void RkFrameWork::Stop() {
    m_bRunning = false;
    m_pkParentId = nullptr;
}

std::int32_t RkFrameWork::OnPacket(std::uint32_t, std::uint32_t, std::int32_t,
                                   const std::uint8_t*) {
    return 0;
}

void RkFrameWork::HandleMessage(std::int32_t, std::intptr_t, std::intptr_t) {}

void RkFrameWork::QueueMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) {
    RkFrameRecord kEntry;
    kEntry.iKind = iKind;
    kEntry.a = a;
    kEntry.b = b;
    m_kMessages.Push(kEntry);
}

// Each entry is popped into a local copy before its handler runs, because a handler may call
// QueueMessage, and a push into a full queue moves the storage. The failed Pop covers a handler
// that drains the queue itself.
void RkFrameWork::DispatchQueuedMessages() {
    const std::uint32_t uiCount = m_kMessages.Count();
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        RkFrameRecord kEntry;
        if (!m_kMessages.Pop(kEntry)) {
            break;
        }
        HandleMessage(kEntry.iKind, kEntry.a, kEntry.b);
    }
}

// The fields are copied out of pkMessage, so the record need only live for this call; its own ids
// are ignored in favour of the two arguments.
void RkFrameWork::Post(std::int32_t iCommand, RkFrameWorkId pkId, RkFrameWorkId pkSecond,
                       const RkFrameRecord* pkMessage) {
    RkFrameCommand kCommand;
    kCommand.iCommand = iCommand;
    kCommand.kRecord.pkId = pkId;
    kCommand.kRecord.pkSecondId = pkSecond;
    if (pkMessage) {
        kCommand.kRecord.iKind = pkMessage->iKind;
        kCommand.kRecord.a = pkMessage->a;
        kCommand.kRecord.b = pkMessage->b;
    }
    RkFrameMgr::Instance().PostCommand(kCommand);
}

void RkFrameWork::StopSelf() {
    Post(RKFC_STOP, GetId(), nullptr, nullptr);
}

void RkFrameWork::StartOther(RkFrameWorkId pkId, const RkFrameRecord* pkMessage) {
    Post(RKFC_START_RUN, pkId, nullptr, pkMessage);
}

void RkFrameWork::SwitchTo(RkFrameWorkId pkTarget, const RkFrameRecord* pkMessage) {
    Post(RKFC_REPLACE, GetId(), pkTarget, pkMessage);
}

void RkFrameWork::PushFrameWork(RkFrameWorkId pkTarget, const RkFrameRecord* pkMessage) {
    Post(RKFC_PUSH, GetId(), pkTarget, pkMessage);
}

void RkFrameWork::PopSelf() {
    Post(RKFC_POP, GetId(), nullptr, nullptr);
}

void RkFrameWork::PostToOther(RkFrameWorkId pkId, const RkFrameRecord* pkMessage) {
    Post(RKFC_POST, pkId, nullptr, pkMessage);
}

void RkFrameWork::PostToSelf(const RkFrameRecord* pkMessage) {
    Post(RKFC_POST, GetId(), nullptr, pkMessage);
}
