#pragma once
// The framework's list class: the engine's pointer list with nodes from the shared pool.

#include "engine/core/NiTPointerList.h"

template <class T> class RkTList : public NiTPointerList<T> {};
