#pragma once
// The program's type tree: every class that takes part in the engine's kind tests (305
// of them) with its type object and the name of its direct base. Kind tests compare type
// objects by identity, walking from a class to its bases.

#include "engine/core/NiRTTI.h"

#include <cstdint>
#include <span>
#include <string_view>

struct TypeObjectRow {
    const char* m_pcName;
    const char* m_pcBase; // null at a root
    std::uint32_t m_uiSubsystem;
    const NiRTTI* m_pkType;
};

// Every row, grouped by the subsystem that specifies the class.
std::span<const TypeObjectRow> GetTypeObjectTable();
// The type object of a class by its name; null for a class not in the tree.
const NiRTTI* FindTypeObject(std::string_view name);
