#pragma once
// Every extra-data kind. The engine's main library registers them for loading.

#include "engine/core/NiColorExtraData.h"
#include "engine/core/NiExtraData.h"
#include "engine/core/NiFloatsExtraData.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiStringExtraData.h"
#include "engine/core/NiVertWeightsExtraData.h"
