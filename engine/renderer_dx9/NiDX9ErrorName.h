#pragma once
// The names the renderer's traces give device results.

#include "platform/D3D9Types.h"

// "D3DERR_INVALIDCALL", "E_OUTOFMEMORY", ...; "UNKNOWN!" for a result without a name
// here (success codes included).
const char* GetD3DErrorName(HRESULT result);
