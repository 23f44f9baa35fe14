// The layouts of the minimap, the full map and the world map.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoMapLayouts() {
    return {};
}
