#pragma once
// The aspect kind of the current screen size, from the game framework's resolution table
// (1, 3 and 4 are wide). The login screens sit below the game framework, so the client
// installs the answer at start-up; without it every screen counts as 4:3 (kind 0).

#include <cstdint>

namespace ScreenAspect {

using Source = std::int32_t (*)(std::uint32_t uiWidth, std::uint32_t uiHeight);
void SetSource(Source pfnSource);
bool HasSource();
// The kind of a screen size, and of the window's current size.
std::int32_t KindOf(std::uint32_t uiWidth, std::uint32_t uiHeight);
std::int32_t CurrentKind();
// Whether a kind takes the 16:9 camera.
bool IsWide(std::int32_t iKind);

} // namespace ScreenAspect
