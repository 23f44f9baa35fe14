#pragma once
// Compiled HLSL programs kept between runs: translating a program (glslang, then
// SPIRV-Cross) costs far more than reading the result back, and a player's shaders are the
// same at every start. An entry holds the program's whole source, entry point and profile
// and the build of the compiler that made it, and is used only when all of them match
// byte for byte, so a changed source or a rebuilt program compiles afresh. Failed compiles
// are never kept; an entry that cannot be read is ignored (and written again). The shader
// translator's assembled and translated programs are kept the same way, in a folder of
// their own (platform/ShaderTranslator.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class HlslProgramCache {
public:
    // Entries in `folder` (made when missing); an empty folder keeps nothing.
    explicit HlslProgramCache(std::string folder);

    // The user's cache: UserCacheFolder() + "hlsl/"; nothing when the build is unknown.
    static HlslProgramCache ForUser();

    // The kept tokens of the program; false when none match.
    bool Find(std::string_view source, std::string_view entry, std::string_view profile,
              std::vector<std::uint32_t>& tokens) const;
    // Keeps the program's tokens (a failed write only costs the next start a compile).
    void Keep(std::string_view source, std::string_view entry, std::string_view profile,
              const std::vector<std::uint32_t>& tokens) const;

    // The entry's bytes, and the tokens read back from them when every key matches.
    static std::vector<std::uint8_t> WriteRecord(std::string_view build, std::string_view source,
                                                 std::string_view entry, std::string_view profile,
                                                 const std::vector<std::uint32_t>& tokens);
    static bool ReadRecord(const std::vector<std::uint8_t>& bytes, std::string_view build,
                           std::string_view source, std::string_view entry,
                           std::string_view profile, std::vector<std::uint32_t>& tokens);

    // The build identity of the code that compiles (its ELF build id, in hex); empty when
    // the program carries none.
    static const std::string& CompilerBuild();
    // The build id (in hex) of the loaded program or library that holds `address`; empty
    // when it carries none.
    static std::string BuildIdOf(const void* address);
    // The GNU build id (in hex) among the notes of one note segment of `size` bytes; empty
    // when none is there or the notes are cut short.
    static std::string BuildIdInNotes(const std::uint8_t* notes, std::size_t size);

private:
    std::string EntryPath(std::string_view source, std::string_view entry,
                          std::string_view profile) const;

    std::string m_kFolder;
    std::string m_kBuild;
};

} // namespace platform
