#pragma once
// Candidate paths for a file named by another file (a texture named by a NIF file):
// the name itself, its bare file name, then both below the folder of the reference
// file. Cycles through them until Reset.

#include <string>
#include <string_view>

class NiSearchPath {
public:
    NiSearchPath() = default;
    virtual ~NiSearchPath() = default;

    // The name being looked for. Null means empty.
    void SetFilePath(const char* path);
    // Keeps the drive and directory of `path`; null or empty clears the folder.
    void SetReferencePath(const char* path);

    virtual void Reset() { m_uiNextPath = 0; }
    // For the file path a\b.nif and the reference c:\data\x.nif: a\b.nif, b.nif,
    // c:\data\a\b.nif, c:\data\b.nif, then false (out untouched).
    virtual bool GetNextSearchPath(std::string& out);

    const std::string& GetFilePath() const { return m_kFilePath; }
    const std::string& GetReferencePath() const { return m_kReferencePath; }

private:
    unsigned int m_uiNextPath = 0;
    std::string m_kFilePath;
    std::string m_kReferencePath; // drive and directory only
};
