#pragma once
// The parts of a path written the Windows way: drive ("c:"), directory (with its
// trailing separator), file name and extension (with its dot). Both '\' and '/'
// separate. The extra sub-folder, when set, is appended to the directory on merging.

#include <string>
#include <string_view>

struct NiPath {
    std::string m_kDrive;
    std::string m_kDirectory;
    std::string m_kFileName;
    std::string m_kExtension;
    std::string m_kSubFolder;

    // Fills drive, directory, file name and extension; empties the sub-folder.
    void Split(std::string_view path);
    // Drive + directory (+ sub-folder) + file name + extension. A non-empty directory
    // ends with a separator ('\' added when missing); an extension gets its dot.
    std::string Merge() const;
};
