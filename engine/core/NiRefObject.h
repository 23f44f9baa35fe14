#pragma once
// Base of every reference-counted object. An object starts with count 0; whoever drops
// the count back to 0 deletes it at once. Every construction and destruction moves a
// process-wide live-object count, reported when the engine shuts down.

#include "platform/Threading.h"

#include <cstdint>

class NiRefObject {
public:
    NiRefObject();
    // A copy is a new object: its count starts at 0.
    NiRefObject(const NiRefObject&);
    NiRefObject& operator=(const NiRefObject&) { return *this; }
    virtual ~NiRefObject();

    void IncRefCount() { m_refCount.Increment(); }
    // Returns the new count; at 0 the object has been deleted.
    std::uint32_t DecRefCount();
    std::uint32_t GetRefCount() const { return m_refCount.Get(); }

    static std::uint32_t GetLiveObjectCount();

private:
    platform::AtomicCount m_refCount;
};
