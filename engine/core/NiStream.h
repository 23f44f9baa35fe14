#pragma once
// Reads NIF files into live objects and writes object graphs back. A file is a header,
// a class-name table, object groups, the object bodies in order (links between them
// are object indexes) and the list of top objects.

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiObject.h"
#include "engine/core/NiTArray.h"
#include "engine/core/NiTMap.h"

#include <cstdint>
#include <memory>

// A memory block that several objects of one file carve their arrays from.
class NiObjectGroup {
public:
    explicit NiObjectGroup(std::uint32_t size);

    std::uint32_t GetSize() const { return m_uiSize; }
    std::uint32_t GetRefCount() const { return m_uiRefCount; }

private:
    std::uint32_t m_uiSize;
    std::unique_ptr<unsigned char[]> m_pvBuffer;
    unsigned char* m_pvFree;
    std::uint32_t m_uiRefCount = 0;
};

class NiStream {
public:
    NiStream();
    virtual ~NiStream();
    NiStream(const NiStream&) = delete;
    NiStream& operator=(const NiStream&) = delete;

    // a.b.c.d packed into 32 bits, as files and comparisons use it.
    static constexpr std::uint32_t GetVersion(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                              std::uint32_t d) {
        return (a << 24) | (b << 16) | (c << 8) | d;
    }

    // The version of the file being read (0 until a header was read).
    std::uint32_t GetFileVersion() const { return m_uiNifFileVersion; }
    std::uint32_t GetUserVersion() const { return m_uiNifUserVersion; }

    // Set only while one load or save runs.
    NiBinaryStream* GetInputStream() const { return m_pkIstr; }
    NiBinaryStream* GetOutputStream() const { return m_pkOstr; }

    // The group of an index read from a file; 0 and unknown indexes mean no group.
    NiObjectGroup* GetObjectGroup(std::uint32_t index) const;

    // Appends an object to the save order (its index becomes its link id); false when
    // it was registered already.
    virtual bool RegisterSaveObject(NiObject* object);

protected:
    std::uint32_t m_uiNifFileVersion = 0;
    std::uint32_t m_uiNifUserVersion = 0;
    NiBinaryStream* m_pkIstr = nullptr;
    NiBinaryStream* m_pkOstr = nullptr;
    NiTArray<NiObjectGroup*> m_kGroups;
    NiTArray<NiObjectPtr> m_kObjects;
    NiTPointerMap<const NiObject*, std::uint32_t> m_kSaveMap;
};
