#pragma once
// Every extra-data kind, and their entries in the class loader registry.

#include "engine/core/NiColorExtraData.h"
#include "engine/core/NiExtraData.h"
#include "engine/core/NiFloatsExtraData.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiStringExtraData.h"
#include "engine/core/NiVertWeightsExtraData.h"

// Registers the create function of every extra-data kind (the base, the bytes kind and
// the obsolete vertex weights included) under its NIF class name. The loader registry
// must exist. Called by the engine's start-up.
void NiRegisterExtraDataClasses();
// Removes what NiRegisterExtraDataClasses registered.
void NiUnregisterExtraDataClasses();
