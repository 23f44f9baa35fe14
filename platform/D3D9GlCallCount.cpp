// Counting the GL calls a device makes, for tests that check what a draw asks of the driver:
// each entry of the device's table is swapped for one that counts and calls the original.

#include "platform/D3D9GlDeviceImpl.h"

#include <array>
#include <cstring>

namespace platform {
namespace {

enum GlEntry : std::size_t {
#define PLATFORM_GL_ENTRY(ret, name, params) GL_ENTRY_##name,
    PLATFORM_GL_FUNCTIONS(PLATFORM_GL_ENTRY)
#undef PLATFORM_GL_ENTRY
        GL_ENTRY_COUNT
};

constexpr const char* kGlEntryNames[GL_ENTRY_COUNT] = {
#define PLATFORM_GL_NAME(ret, name, params) #name,
    PLATFORM_GL_FUNCTIONS(PLATFORM_GL_NAME)
#undef PLATFORM_GL_NAME
};

std::array<std::uint64_t, GL_ENTRY_COUNT> g_auiGlCallCounts{};

template <std::size_t Entry, class Function> struct CountedGlCall;
template <std::size_t Entry, class Result, class... Arguments>
struct CountedGlCall<Entry, Result(APIENTRY*)(Arguments...)> {
    static inline Result(APIENTRY* s_pfnOriginal)(Arguments...) = nullptr;
    static Result APIENTRY Call(Arguments... arguments) {
        ++g_auiGlCallCounts[Entry];
        return s_pfnOriginal(arguments...);
    }
};

} // namespace

void CountGlCalls(IDirect3DDevice9* device) {
    auto* gl = dynamic_cast<gl_d3d9::GlDevice*>(device);
    if (!gl) {
        return;
    }
    gl::GlApi& api = gl->ApiForTest();
#define PLATFORM_GL_COUNT(ret, name, params)                                                       \
    {                                                                                              \
        using Counted = CountedGlCall<GL_ENTRY_##name, decltype(api.name)>;                       \
        if (api.name != &Counted::Call) {                                                          \
            Counted::s_pfnOriginal = api.name;                                                     \
            api.name = &Counted::Call;                                                             \
        }                                                                                          \
    }
    PLATFORM_GL_FUNCTIONS(PLATFORM_GL_COUNT)
#undef PLATFORM_GL_COUNT
    g_auiGlCallCounts.fill(0);
}

// Counts are read and reset once the presents in flight have made their calls.
void ResetGlCallCounts() {
    gl_d3d9::FinishPresents();
    g_auiGlCallCounts.fill(0);
}

std::uint64_t GetGlCallCount(const char* name) {
    gl_d3d9::FinishPresents();
    for (std::size_t i = 0; i < GL_ENTRY_COUNT; ++i) {
        if (std::strcmp(kGlEntryNames[i], name) == 0) {
            return g_auiGlCallCounts[i];
        }
    }
    return 0;
}

std::uint64_t GetGlCallCountTotal() {
    gl_d3d9::FinishPresents();
    std::uint64_t total = 0;
    for (const std::uint64_t count : g_auiGlCallCounts) {
        total += count;
    }
    return total;
}

} // namespace platform
