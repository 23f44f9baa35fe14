// The window layout scenes of the demo data, written by the layout writer. Each screen
// that reads a layout file gets its description here; the scenes so far are the small
// ones the window framework itself reads (the dragged item's frame, the icons' pick
// highlights and the icon material).

#include "tools/demodata/DemoTables.h"
#include "tools/layout/LayoutWriter.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

struct DemoWindowLayout {
    const char* m_pcPath;
    const char* m_pcDescription;
};

const DemoWindowLayout kDemoWindowLayouts[] = {
    {"ResMenu/Game/ItemCursor.nif", R"(root ItemCursor
texture frame color 0 0 0 0 size 32 32
paint frame 0 0 32 2 255 220 120 255
paint frame 0 30 32 2 255 220 120 255
paint frame 0 0 2 32 255 220 120 255
paint frame 30 0 2 32 255 220 120 255
quad ItemCurser 0 0 32 32 texture frame alpha
)"},
    {"ResMenu/Game/ItemPick.nif", R"(root ItemPick
texture click color 255 255 255 96 size 8 8
texture over color 255 240 160 64 size 8 8
quad ItemClick 0 0 32 32 texture click alpha
quad ItemOver 0 0 32 32 texture over alpha
)"},
    {"ResMenu/Game/IconMaterial.nif", R"(root IconMaterial
quad Plane01 0 0 32 32 alpha
)"},
};

} // namespace

void BuildDemoWindowLayouts(DemoTables& tables) {
    for (const DemoWindowLayout& layout : kDemoWindowLayouts) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!WriteLayoutNif(layout.m_pcDescription, bytes, error)) {
            // The descriptions are part of the program: a bad one is a bug to fix at once.
            std::fprintf(stderr, "demodata: %s: %s\n", layout.m_pcPath, error.c_str());
            std::abort();
        }
        tables.AddFile(layout.m_pcPath, std::move(bytes));
    }
}
