#pragma once
// The chat filters' own block list: names whose chat is hidden, at most 100, oldest
// first, kept in the file "blist.zrd" in the user's data folder: u32 count, then count
// names of 32 zero-padded bytes. (The server's block list is ChatBlockList.)

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class LocalBlockList {
public:
    static constexpr std::size_t kMaxNames = 100;
    static constexpr std::size_t kNameSize = 32;
    static constexpr const char* kFileName = "blist.zrd";

    static LocalBlockList& Instance();
    // The file in the user's data folder.
    static std::string DefaultPath();

    // Names are compared exactly (case-sensitive). A name is kept to 31 bytes (cut on a
    // character boundary) so that it always fits its file field with a terminator.
    bool IsBlocked(std::string_view name) const;
    // Nothing when already blocked or empty; with 100 names the oldest is dropped first.
    void Block(std::string_view name);
    // Removes every entry equal to the name.
    void Unblock(std::string_view name);

    // Writes the list (an empty list leaves an empty file) through a temporary file and
    // a rename, then empties the list. False when the file could not be written.
    bool Save(const std::string& path);
    // Empties the list, then reads the file. A missing, empty or damaged file (a count
    // above 100, fewer names than the count) leaves the list empty. Empty names are
    // skipped. False unless names were read.
    bool Load(const std::string& path);

    const std::vector<std::string>& GetNames() const { return m_kNames; }
    void Clear() { m_kNames.clear(); }

private:
    std::vector<std::string> m_kNames;
};

// The same on the program's list and file.
bool IsChatBlocked(std::string_view name);
void BlockChat(std::string_view name);
void UnblockChat(std::string_view name);
void SaveChatBlockList();
void LoadChatBlockList();
