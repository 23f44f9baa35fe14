#include "engine/core/NiRefObject.h"

namespace {
constinit platform::AtomicCount g_liveObjects{0};
}

NiRefObject::NiRefObject() { g_liveObjects.Increment(); }

NiRefObject::NiRefObject(const NiRefObject&) : NiRefObject() {}

NiRefObject::~NiRefObject() { g_liveObjects.Decrement(); }

std::uint32_t NiRefObject::DecRefCount() {
    const std::uint32_t count = m_refCount.Decrement();
    if (count == 0) {
        delete this;
    }
    return count;
}

std::uint32_t NiRefObject::GetLiveObjectCount() { return g_liveObjects.Get(); }
