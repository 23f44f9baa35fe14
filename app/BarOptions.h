#pragma once
// The two process-wide switches of the bars over the characters' heads: the HP bar and
// the SP (or LP) bar. The option files, the system option page and the scripts set them.

#include <cstdint>

inline std::uint8_t ShowHPBarOption = 1;
inline std::uint8_t ShowSPBarOption = 1;
