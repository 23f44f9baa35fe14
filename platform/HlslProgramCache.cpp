/*
 * Keeps compiled token streams on disk, one file per program, under a name hashed from the build
 * id, entry point, profile and source. Storing writes a record that carries those four texts in
 * full ahead of the tokens. Looking up hashes the same texts to the same path and compares every
 * stored text with the caller's before handing out tokens, so two programs with the same hash cost
 * a miss and never a wrong program. An empty folder string is the off switch: the constructor
 * clears it when the build id is unknown or the folder cannot be made, and both lookups and
 * storing then do nothing.
 */
#include "platform/HlslProgramCache.h"

#include "platform/AtomicFile.h"
#include "platform/UserFolders.h"

#include <link.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// Four characters with no terminator, so sizeof gives exactly the bytes that are written and
// compared.
constexpr char kHlslCacheMagic[4] = {'L', 'H', 'P', 'C'};
// Must change whenever the layout in WriteRecord does; ReadRecord refuses any other value, which
// makes old entries plain misses.
constexpr std::uint32_t kHlslCacheFormat = 1;
// Far above any program's size: a larger file is not one of ours.
constexpr std::size_t kHlslCacheMaxFileSize = std::size_t{16} << 20;

// Lowest byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
void HlslCachePut32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void HlslCachePutText(std::vector<std::uint8_t>& out, std::string_view text) {
    HlslCachePut32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Reads the record front to back; every read checks what is left.
class HlslCacheReader {
public:
    // Holds a reference, so the bytes must outlive the reader. `start` must not be past their end:
    // every check subtracts the position from the size, unsigned.
    HlslCacheReader(const std::vector<std::uint8_t>& bytes, std::size_t start)
        : m_kBytes(bytes), m_uiAt(start) {}

    bool Get32(std::uint32_t& value) {
        if (m_kBytes.size() - m_uiAt < 4) {
            return false;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(m_kBytes[m_uiAt++]) << (8 * i);
        }
        return true;
    }
    // True when the next text equals `expected`.
    bool Matches(std::string_view expected) {
        std::uint32_t size = 0;
        // The stored length has to equal the expected one before any text is compared, so a
        // damaged length cannot carry the comparison past either buffer.
        if (!Get32(size) || size != expected.size() || m_kBytes.size() - m_uiAt < size) {
            return false;
        }
        // An empty view may have a null data pointer, which memcmp must not be given even for zero
        // bytes.
        const bool same =
            size == 0 || std::memcmp(m_kBytes.data() + m_uiAt, expected.data(), size) == 0;
        m_uiAt += size;
        return same;
    }
    std::size_t Left() const { return m_kBytes.size() - m_uiAt; }

private:
    const std::vector<std::uint8_t>& m_kBytes;
    std::size_t m_uiAt;
};

// Xors in each byte and then multiplies, as FNV-1a does, so the order of bytes counts. The result
// of one text is the starting value for the next.
std::uint64_t HlslCacheHash(std::uint64_t hash, std::string_view text) {
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    // A separator, so that moving text between the fields changes the hash.
    hash ^= 0xFFu;
    return hash * 0x100000001b3ull;
}

} // namespace

HlslProgramCache::HlslProgramCache(std::string folder)
    : m_kFolder(std::move(folder)), m_kBuild(CompilerBuild()) {
    if (m_kFolder.empty() || m_kBuild.empty()) {
        m_kFolder.clear();
        return;
    }
    if (m_kFolder.back() != '/') {
        m_kFolder += '/';
    }
    // mkdir makes only the last folder of the path; when its parent is missing it fails and the
    // cache stays off. An existing folder is the usual case after the first run.
    if (::mkdir(m_kFolder.c_str(), 0700) != 0 && errno != EEXIST) {
        m_kFolder.clear();
    }
}

HlslProgramCache HlslProgramCache::ForUser() {
    return HlslProgramCache(UserCacheFolder() + "hlsl/");
}

const std::string& HlslProgramCache::CompilerBuild() {
    // The address of a function in this file selects the program or library it is linked into. The
    // lookup runs once and its result is shared by all later calls.
    static const std::string build = BuildIdOf(reinterpret_cast<const void*>(
        &HlslProgramCache::WriteRecord));
    return build;
}

// An object may carry several note segments (ld.bfd puts the 8-aligned property note in
// its own, before the build id's), so every one is searched.
std::string HlslProgramCache::BuildIdOf(const void* address) {
    struct Search {
        std::uintptr_t m_uiAddress;
        std::string m_kId;
    } search{reinterpret_cast<std::uintptr_t>(address), {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) -> int {
            auto* s = static_cast<Search*>(data);
            bool holds = false;
            for (int i = 0; i < info->dlpi_phnum && !holds; ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
                // The start is compared first so that the unsigned difference cannot wrap for an
                // address below the segment.
                holds = header.p_type == PT_LOAD && s->m_uiAddress >= start &&
                        s->m_uiAddress - start < header.p_memsz;
            }
            if (!holds) {
                return 0;
            }
            for (int i = 0; i < info->dlpi_phnum && s->m_kId.empty(); ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type == PT_NOTE) {
                    s->m_kId = HlslProgramCache::BuildIdInNotes(
                        reinterpret_cast<const std::uint8_t*>(info->dlpi_addr + header.p_vaddr),
                        header.p_memsz);
                }
            }
            // Non-zero ends the walk: the object holding the address is found, and others cannot
            // matter even if it has no id.
            return 1;
        },
        &search);
    return search.m_kId;
}

std::string HlslProgramCache::BuildIdInNotes(const std::uint8_t* notes, std::size_t size) {
    // Names and descriptions are padded to four bytes. A linker may put 8-aligned property
    // notes into the same segment; their sizes are multiples of eight, so they read the same.
    const auto padded = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
    std::string id;
    while (notes && size >= sizeof(ElfW(Nhdr))) {
        ElfW(Nhdr) note;
        std::memcpy(&note, notes, sizeof(note));
        const std::size_t name = padded(note.n_namesz);
        const std::size_t desc = padded(note.n_descsz);
        const std::size_t left = size - sizeof(note);
        // Each length is taken off only after it is known to fit. The last test catches padding
        // that wrapped where size_t has 32 bits: 0xFFFFFFFE would be padded to 0.
        if (left < name || left - name < desc || note.n_descsz > desc) {
            break;
        }
        // The name length of 4 counts the terminator of "GNU", which memcmp compares too.
        if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
            std::memcmp(notes + sizeof(note), "GNU", 4) == 0) {
            const std::uint8_t* bytes = notes + sizeof(note) + name;
            for (std::size_t b = 0; b < note.n_descsz; ++b) {
                char hex[3];
                std::snprintf(hex, sizeof(hex), "%02x", bytes[b]);
                id += hex;
            }
            return id;
        }
        // Every round takes off at least the note header, so the loop ends; the check above keeps
        // the size from wrapping.
        notes += sizeof(note) + name + desc;
        size -= sizeof(note) + name + desc;
    }
    return id;
}

std::string HlslProgramCache::EntryPath(std::string_view source, std::string_view entry,
                                        std::string_view profile) const {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::string_view part : {std::string_view(m_kBuild), entry, profile, source}) {
        hash = HlslCacheHash(hash, part);
    }
    char name[32];
    // Sixteen hex digits and ".bin" make 20 characters, well inside the buffer.
    std::snprintf(name, sizeof(name), "%016llx.bin", static_cast<unsigned long long>(hash));
    return m_kFolder + name;
}

bool HlslProgramCache::Find(std::string_view source, std::string_view entry,
                            std::string_view profile, std::vector<std::uint32_t>& tokens) const {
    if (m_kFolder.empty()) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(EntryPath(source, entry, profile), bytes, kHlslCacheMaxFileSize) !=
        FileReadResult::Read) {
        return false;
    }
    return ReadRecord(bytes, m_kBuild, source, entry, profile, tokens);
}

void HlslProgramCache::Keep(std::string_view source, std::string_view entry,
                            std::string_view profile,
                            const std::vector<std::uint32_t>& tokens) const {
    if (m_kFolder.empty()) {
        return;
    }
    const std::vector<std::uint8_t> bytes = WriteRecord(m_kBuild, source, entry, profile, tokens);
    // Find refuses larger files, so writing one would only waste space.
    if (bytes.size() <= kHlslCacheMaxFileSize) {
        WriteFileAtomically(EntryPath(source, entry, profile), bytes.data(), bytes.size());
    }
}

std::vector<std::uint8_t> HlslProgramCache::WriteRecord(std::string_view build,
                                                        std::string_view source,
                                                        std::string_view entry,
                                                        std::string_view profile,
                                                        const std::vector<std::uint32_t>& tokens) {
    std::vector<std::uint8_t> out(std::begin(kHlslCacheMagic), std::end(kHlslCacheMagic));
    HlslCachePut32(out, kHlslCacheFormat);
    // ReadRecord must take the texts in this same order.
    for (const std::string_view text : {build, entry, profile, source}) {
        HlslCachePutText(out, text);
    }
    HlslCachePut32(out, static_cast<std::uint32_t>(tokens.size()));
    for (const std::uint32_t token : tokens) {
        HlslCachePut32(out, token);
    }
    return out;
}

bool HlslProgramCache::ReadRecord(const std::vector<std::uint8_t>& bytes, std::string_view build,
                                  std::string_view source, std::string_view entry,
                                  std::string_view profile, std::vector<std::uint32_t>& tokens) {
    if (bytes.size() < sizeof(kHlslCacheMagic) ||
        std::memcmp(bytes.data(), kHlslCacheMagic, sizeof(kHlslCacheMagic)) != 0) {
        return false;
    }
    HlslCacheReader reader(bytes, sizeof(kHlslCacheMagic));
    std::uint32_t format = 0;
    std::uint32_t count = 0;
    // The chain does the parsing: each call moves the reader on, and the first mismatch stops it.
    // The bytes left must be exactly the tokens, so a count of 3 needs 12 bytes. That rejects cut
    // or overlong files and bounds the allocation below. A record without tokens counts as a miss.
    if (!reader.Get32(format) || format != kHlslCacheFormat || !reader.Matches(build) ||
        !reader.Matches(entry) || !reader.Matches(profile) || !reader.Matches(source) ||
        !reader.Get32(count) || count == 0 || reader.Left() != std::size_t{count} * 4) {
        return false;
    }
    std::vector<std::uint32_t> read(count);
    for (std::uint32_t& token : read) {
        // Cannot fail here, since the remaining length was checked against the count.
        reader.Get32(token);
    }
    // Handed over only at the end, so the caller's vector is unchanged on every failure.
    tokens = std::move(read);
    return true;
}

} // namespace platform
