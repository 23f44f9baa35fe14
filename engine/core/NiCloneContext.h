#pragma once
// One cloning pass over a graph: which clone each source object got, and which
// objects have finished their second pass. Lives on the caller's stack.

#include "engine/core/NiTMap.h"

#include <cstdint>

class NiObject;

// How a clone is named: no name, the same name, or the name with the append character.
enum NiCloneCopyType : std::uint32_t {
    COPY_NONE = 0,
    COPY_EXACT = 1,
    COPY_UNIQUE = 2,
};

class NiCloneContext {
public:
    // Takes the copy type and the append character from the process-wide defaults.
    NiCloneContext();

    // The defaults new contexts start from: COPY_NONE and '$' until the game changes them.
    static void SetDefaultCopyType(NiCloneCopyType type);
    static NiCloneCopyType GetDefaultCopyType();
    static void SetDefaultAppendCharacter(char c);
    static char GetDefaultAppendCharacter();

    NiTPointerMap<const NiObject*, NiObject*> m_kCloneMap;
    NiTPointerMap<const NiObject*, bool> m_kProcessMap;
    NiCloneCopyType m_eCopyType;
    char m_cAppendChar;
};
