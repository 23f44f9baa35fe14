// The layouts of the player trade window, the charged item windows and the market search.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoTradeLayouts() {
    return {};
}
