// The demo's particle fountain: an effect scene of the particle-scene writer, for the
// spot where the demo map's characters appear.

#include "tools/demodata/DemoTables.h"
#include "tools/particlescene/ParticleSceneWriter.h"

#include <cstdio>

void BuildDemoFountain(DemoTables& tables) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!WriteParticleSceneNif(DemoFountainDesc(), bytes, error)) {
        std::fprintf(stderr, "demo fountain: %s\n", error.c_str());
        return;
    }
    tables.AddFile("ResEffect/DemoFountain.nif", std::move(bytes));
}
