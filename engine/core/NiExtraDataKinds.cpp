/*
 * Registers and unregisters the stream loaders of the extra-data kinds, both from one table of
 * class names and create functions.
 */
#include "engine/core/NiExtraDataKinds.h"

#include "engine/core/NiStream.h"

namespace {

struct ExtraDataLoader {
    const char* m_pcName;
    NiCreateFunction m_pfnCreate;
};

// A kind needs an entry here before these functions make it loadable by name. Both loops walk the
// same table, so whatever is registered is also unregistered. The entries are compile-time
// constants, so the table is ready even for a call during static initialisation.
constexpr ExtraDataLoader kLoaders[] = {
    {"NiExtraData", &NiExtraData::CreateObject},
    {"NiBinaryExtraData", &NiBinaryExtraData::CreateObject},
    {"NiIntegerExtraData", &NiIntegerExtraData::CreateObject},
    {"NiFloatExtraData", &NiFloatExtraData::CreateObject},
    {"NiBooleanExtraData", &NiBooleanExtraData::CreateObject},
    {"NiStringExtraData", &NiStringExtraData::CreateObject},
    {"NiColorExtraData", &NiColorExtraData::CreateObject},
    {"NiVectorExtraData", &NiVectorExtraData::CreateObject},
    {"NiFloatsExtraData", &NiFloatsExtraData::CreateObject},
    {"NiIntegersExtraData", &NiIntegersExtraData::CreateObject},
    {"NiStringsExtraData", &NiStringsExtraData::CreateObject},
    {"NiSwitchStringExtraData", &NiSwitchStringExtraData::CreateObject},
    {"NiVertWeightsExtraData", &NiVertWeightsExtraData::CreateObject},
};

} // namespace

void NiRegisterExtraDataClasses() {
    for (const ExtraDataLoader& loader : kLoaders) {
        NiStream::RegisterLoader(loader.m_pcName, loader.m_pfnCreate);
    }
}

void NiUnregisterExtraDataClasses() {
    for (const ExtraDataLoader& loader : kLoaders) {
        NiStream::UnregisterLoader(loader.m_pcName);
    }
}
