#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tools/demodata/DemoData.h"
#include "tools/layout/LayoutWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using DemoLayoutNames = std::map<std::string, std::vector<std::string>>;

// The layout files of the demo data and the names each holds, read back through the
// engine's stream as the client reads them.
DemoLayoutNames ReadDemoLayoutNames() {
    NiMainInit();
    NiGeometryInit();
    DemoLayoutNames names;
    for (const DemoFile& file : BuildDemoData()) {
        if (file.m_kPath.size() < 4 || file.m_kPath.compare(file.m_kPath.size() - 4, 4, ".nif") != 0) {
            continue;
        }
        NiStream stream;
        std::vector<std::string>& listed = names[file.m_kPath];
        if (!stream.LoadFromMemory(file.m_kBytes.data(), static_cast<unsigned int>(file.m_kBytes.size())) ||
            stream.GetObjectCount() != 1 || !NiDynamicCast<NiNode>(stream.GetObjectAt(0))) {
            listed = {"<not one scene>"};
            continue;
        }
        listed = ListLayoutNames(NiDynamicCast<NiNode>(stream.GetObjectAt(0)));
    }
    NiGeometryShutdown();
    NiMainShutdown();
    return names;
}

// The contract between the demo data and the code that reads its layouts: every node a
// reader looks up by name is there.
TEST(DemoWindowLayoutsTest, EveryLayoutHoldsTheNodesItsReadersLookUp) {
    const DemoLayoutNames expected = {
        {"ResMenu/Game/IconMaterial.nif", {"IconMaterial", "Plane01"}},
        {"ResMenu/Game/ItemCursor.nif", {"ItemCursor", "ItemCurser"}},
        {"ResMenu/Game/ItemPick.nif", {"ItemPick", "ItemClick", "ItemOver"}},
    };
    EXPECT_EQ(ReadDemoLayoutNames(), expected);
}

} // namespace
