#pragma once
// The rows of the program's type tree, kept in three files by the part of the program the
// classes belong to; GetTypeObjectTable joins them in this order.

#include "client/TypeObjects.h"

#include <span>

std::span<const TypeObjectRow> TypeObjectRowsEngine();
std::span<const TypeObjectRow> TypeObjectRowsAnimation();
std::span<const TypeObjectRow> TypeObjectRowsEffects();
