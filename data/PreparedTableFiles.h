#pragma once
// Table files read, unscrambled and digested ahead of their loads, so that the work can
// run on another thread while the program does other things. A table load that finds its
// file here (CDataReader::SetPreparedFiles) takes the prepared bytes instead of reading
// the file; everything else of the load (the layout checks, the rows, the check list)
// stays where and when it was. A file that could not be read whole is simply not here:
// its load reads it itself and fails the way it always did.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct PreparedTableFile {
    std::unique_ptr<std::uint8_t[]> m_pucBytes; // the file, its body unscrambled
    std::uint32_t m_uiSize = 0;
    char m_acDigest[32] = {}; // MD5 of those bytes, lower-case hex
};

class PreparedTableFiles {
public:
    // Prepares each file (data paths, "ResSystem\ItemInfo.zrn" style); a path given twice
    // is prepared once.
    void Prepare(std::span<const std::string> paths);
    // The prepared file of `path`, taken out of the set (a second load of the same path
    // reads the file again, as before); null when it was not prepared.
    std::unique_ptr<PreparedTableFile> Take(std::string_view path);
    std::size_t GetCount() const { return m_kFiles.size(); }

private:
    std::map<std::string, std::unique_ptr<PreparedTableFile>, std::less<>> m_kFiles;
};
