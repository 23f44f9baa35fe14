/*
 * Posted messages wait in a ring queue until Dispatch pops them in order and finds each one's
 * eater by message type in the map. The map holds bare pointers, so an eater has to be
 * unregistered before it is destroyed.
 */
#include "app/CMsgMgr.h"

CMsgMgr::CMsgMgr() : m_kEaters(37), m_kQueue(1) {}

CMsgMgr::~CMsgMgr() {
    Clear();
}

void CMsgMgr::RegisterEater(std::uint32_t uiType, IEater* pkEater) {
    if (pkEater) {
        m_kEaters.SetAt(uiType, pkEater);
    } else {
        m_kEaters.RemoveAt(uiType);
    }
}

CMsgMgr::IEater* CMsgMgr::GetEater(std::uint32_t uiType) const {
    IEater* pkEater = nullptr;
    return m_kEaters.Lookup(uiType, pkEater) ? pkEater : nullptr;
}

void CMsgMgr::Post(IMessage* pkMessage) {
    if (pkMessage) {
        m_kQueue.Push(NiPointer<IMessage>(pkMessage));
    }
}

void CMsgMgr::Dispatch() {
    const std::uint32_t uiCount = m_kQueue.Count();
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        // This local reference keeps the message alive through Eat, after the queue has let go of
        // it.
        NiPointer<IMessage> spMessage;
        if (!m_kQueue.Pop(spMessage)) {
            break;
        }
        if (IEater* pkEater = GetEater(spMessage->GetMsgType())) {
            pkEater->Eat(spMessage);
        }
    }
}

void CMsgMgr::Clear() {
    NiPointer<IMessage> spMessage;
    while (m_kQueue.Pop(spMessage)) {
        spMessage = nullptr;
    }
    m_kEaters.RemoveAll();
}
