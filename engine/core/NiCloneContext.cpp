/*
 * Holds the process-wide cloning defaults and copies them into each context as it is constructed,
 * so changing a default leaves existing contexts alone.
 */
#include "engine/core/NiCloneContext.h"

namespace {
NiCloneCopyType g_defaultCopyType = COPY_NONE;
char g_defaultAppendCharacter = '$';
constexpr unsigned int kCloneMapBuckets = 37;
} // namespace

// Copy type and append character can still be changed on the single context afterwards.
NiCloneContext::NiCloneContext()
    : m_kCloneMap(kCloneMapBuckets), m_kProcessMap(kCloneMapBuckets),
      m_eCopyType(g_defaultCopyType), m_cAppendChar(g_defaultAppendCharacter) {}

void NiCloneContext::SetDefaultCopyType(NiCloneCopyType type) { g_defaultCopyType = type; }
NiCloneCopyType NiCloneContext::GetDefaultCopyType() { return g_defaultCopyType; }
void NiCloneContext::SetDefaultAppendCharacter(char c) { g_defaultAppendCharacter = c; }
char NiCloneContext::GetDefaultAppendCharacter() { return g_defaultAppendCharacter; }
