// The layouts of the quest window, its description panel and the epic quest window.

#include "tools/demodata/DemoWindowLayouts.h"

std::vector<DemoWindowLayout> DemoQuestLayouts() {
    return {};
}
