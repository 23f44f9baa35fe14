#pragma once
// Bounds on shader assembly text before the assembler sees it. The assembler's
// preprocessor expands macros without a limit (a chain of macros that each name the one
// before twice doubles the text at every link) and reads any file an "#include" names, so
// program files are checked first: no includes, at most kMaxShaderSourceLines lines, and
// at most kMaxShaderExpandedTokens tokens once every macro is expanded (an upper bound:
// a macro counts with its longest definition, a parameter with its argument at every
// use). Real programs stay far below both limits.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kMaxShaderSourceLines = 8192;
inline constexpr std::size_t kMaxShaderExpandedTokens = 65536;

// False with the reason when the text breaks a bound.
bool CheckShaderSourceLimits(std::string_view source, std::string& error);

} // namespace platform
