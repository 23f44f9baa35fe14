// The layouts of the party member windows, loot rules, invitation prompts and the expedition window.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoPartyLayouts() {
    return {};
}
