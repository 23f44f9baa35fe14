// Exercises the engine base once and reports: the data folder, the clock, and that
// every reference-counted object is gone at the end.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "platform/Clock.h"
#include "platform/PathResolver.h"

#include <cstdio>

namespace {
class SmokeObject : public NiRefObject {};
} // namespace

int main() {
    const double start = platform::MonotonicSeconds();
    std::printf("data folder: %s\n", platform::PathResolver::Instance().DataRoot().c_str());
    {
        NiPointer<SmokeObject> a = new SmokeObject;
        NiPointer<SmokeObject> b = a;
        std::printf("objects alive while held: %u\n", NiRefObject::GetLiveObjectCount());
    }
    const unsigned int alive = NiRefObject::GetLiveObjectCount();
    std::printf("objects alive at the end: %u\n", alive);
    std::printf("elapsed: %.6f s\n", platform::MonotonicSeconds() - start);
    return alive == 0 ? 0 : 1;
}
