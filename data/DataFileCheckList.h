#pragma once
// The digests of the 49 data tables that the login reports to the server. Every table
// load records its file's digest here; the login message carries entries 0-48 in order.

#include <cstddef>
#include <cstdint>
#include <string_view>

class DataFileCheckList {
public:
    static constexpr std::uint32_t kEntryCount = 49;
    static constexpr std::size_t kDigestSize = 32;
    static constexpr std::size_t kNameSize = 32;
    // Longest path Register accepts.
    static constexpr std::size_t kMaxPathLength = 127;

    // The program's one check list.
    static DataFileCheckList& Instance();

    DataFileCheckList();

    // Back to the constructed state: nothing registered, count 0.
    void Reset();

    // Records `digest` (32 hex digits) for the listed file that `path` names: the first
    // path component, in any case, equal to a listed name. True when the file is not
    // listed; false when the path is too long, the digest is not 32 characters, or the
    // registration count already exceeds 49. Every registration counts, repeats too.
    bool Register(std::string_view path, std::string_view digest);

    // The 32 digest bytes of entry n (all zero until registered); null when n > 48.
    const char* GetDigest(std::uint32_t n) const;
    // The lower-cased file name of entry n; null when n > 48.
    const char* GetName(std::uint32_t n) const;
    bool IsRegistered(std::uint32_t n) const {
        return n < kEntryCount && m_akEntries[n].m_ucRegistered;
    }
    std::uint32_t GetRegistrationCount() const { return m_uiRegistrationCount; }

private:
    struct Entry {
        std::uint8_t m_ucRegistered;
        char m_acDigest[kDigestSize];
        char m_acName[kNameSize];
    };

    std::uint32_t m_uiRegistrationCount;
    Entry m_akEntries[kEntryCount];
};
