#pragma once
// Reads NIF files into live objects and writes object graphs back.
//
// A file is a header line and version, a class-name table, object groups, the object
// bodies in order (each written by its class; a link to another object is that object's
// index, 0xFFFFFFFF for none), and the list of top objects. Loading creates every
// object first, reads each body, then resolves the links of each object in the same
// order: the ids a class read while loading are taken back, in order, while linking.
//
// Damaged files (bad class indexes, over-long class names, links past the object count,
// truncated bodies) fail the load with an error code and text; they are never read
// outside the data.

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiHeapString.h"
#include "engine/core/NiObject.h"
#include "engine/core/NiSearchPath.h"
#include "engine/core/NiTArray.h"
#include "engine/core/NiTMap.h"
#include "engine/core/RecursiveLock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A memory block that several objects of one file carve their arrays from. The block
// is allocated on first use, so a file cannot reserve memory it never fills.
class NiObjectGroup {
public:
    explicit NiObjectGroup(std::uint32_t size = 0) : m_uiSize(size) {}

    std::uint32_t GetSize() const { return m_uiSize; }
    void SetSize(std::uint32_t size) { m_uiSize = size; }
    std::uint32_t GetRefCount() const { return m_uiRefCount; }
    void IncRefCount() { ++m_uiRefCount; }
    void DecRefCount() { --m_uiRefCount; }

    // Carves `bytes` from the block; null when the group has no room left.
    void* Allocate(std::uint32_t bytes);

private:
    std::uint32_t m_uiSize;
    std::unique_ptr<unsigned char[]> m_pvBuffer;
    std::uint32_t m_uiUsed = 0;
    std::uint32_t m_uiRefCount = 0;
};

class NiStream;
class NiTexture;
class NiTexturePalette;
using NiCreateFunction = NiObject* (*)();
using NiPostProcessFunction = void (*)(NiStream& stream, NiObject* topObject);

class NiStream {
public:
    enum ErrorCode : std::uint32_t {
        STREAM_OKAY = 0,
        FILE_NOT_LOADED = 1,
        NOT_NIF_FILE = 2,
        OLDER_VERSION = 3,
        LATER_VERSION = 4,
        NO_CREATE_FUNCTION = 5,
        DAMAGED_FILE = 6,
    };

    static constexpr std::uint32_t NULL_LINKID = 0xFFFFFFFFu;
    // The byte order this system writes: 1 = little-endian.
    static constexpr std::uint8_t LITTLE_ENDIAN_ORDER = 1;

    // a.b.c.d packed into 32 bits, as files and comparisons use it.
    static constexpr std::uint32_t GetVersion(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                              std::uint32_t d) {
        return (a << 24) | (b << 16) | (c << 8) | d;
    }
    static constexpr std::uint32_t GetCurrentVersion() { return GetVersion(20, 0, 0, 4); }
    static constexpr std::uint32_t GetOldestVersion() { return GetVersion(4, 2, 1, 0); }

    NiStream();
    virtual ~NiStream();
    NiStream(const NiStream&) = delete;
    NiStream& operator=(const NiStream&) = delete;

    // --- loading and saving -------------------------------------------------------
    virtual bool Load(const char* fileName);
    virtual bool LoadFromStream(NiBinaryStream* stream);
    virtual bool LoadFromMemory(const void* block, unsigned int size);
    virtual bool Save(const char* fileName);
    virtual bool SaveToStream(NiBinaryStream* stream);
    // The saved bytes go to the caller.
    virtual bool SaveToMemory(std::unique_ptr<unsigned char[]>& block, unsigned int& size);

    // The top objects: after a load, the file's roots; before a save, what InsertObject added.
    unsigned int GetObjectCount() const { return m_kTopObjects.GetSize(); }
    NiObject* GetObjectAt(unsigned int index) const { return m_kTopObjects.GetAt(index); }
    void InsertObject(NiObject* object);
    void RemoveAllObjects();
    void ResetStream();

    std::uint32_t GetLastError() const { return m_uiLastError; }
    const char* GetLastErrorMessage() const { return m_kLastErrorMessage.c_str(); }
    std::uint32_t GetFileVersion() const { return m_uiNifFileVersion; }
    std::uint32_t GetUserVersion() const { return m_uiNifUserVersion; }
    const std::string& GetFileName() const { return m_kFileName; }
    NiSearchPath* GetSearchPath() const { return m_pkSearchPath.get(); }

    // --- for the classes' load and link steps -------------------------------------
    NiBinaryStream* GetInputStream() const { return m_pkIstr; }
    NiBinaryStream* GetOutputStream() const { return m_pkOstr; }

    // Every object reads and takes back several links and counts: the common paths are
    // inline.
    // Reads one link id and keeps it for the link step.
    bool ReadLinkId() {
        std::uint32_t linkId = 0;
        if (!m_pkIstr->ReadUInt32(linkId)) {
            return false;
        }
        m_kLinkIDs.push_back(linkId);
        return true;
    }
    // Reads a count, keeps it, then reads that many link ids.
    bool ReadLinkIdList() {
        std::uint32_t count = 0;
        if (!m_pkIstr->ReadUInt32(count)) {
            return false;
        }
        PushLinkCount(count);
        return count == 0 || ReadLinkIdRuns(count);
    }
    // Keeps a count the class read itself.
    void PushLinkCount(std::uint32_t count) { m_kLinkCounts.push_back(count); }
    // The next kept count (0 when none is left, which marks the file damaged).
    std::uint32_t ReadLinkCount() {
        return m_uiLinkCountIndex < m_kLinkCounts.size() ? m_kLinkCounts[m_uiLinkCountIndex++]
                                                         : MissingLinkCount();
    }
    // The object of the next kept link id: null for the null link; a missing id or one
    // past the object count gives null and marks the file damaged.
    NiObject* TakeNextLinkedObject() {
        if (m_uiLinkIndex >= m_kLinkIDs.size()) {
            return BadLinkId(true);
        }
        const std::uint32_t linkId = m_kLinkIDs[m_uiLinkIndex++];
        if (linkId == NULL_LINKID) {
            return nullptr;
        }
        return linkId < m_kObjects.GetSize() ? m_kObjects.GetAt(linkId).Get() : BadLinkId(false);
    }
    // Reads a link id and returns its object at once (all objects must exist).
    NiObject* ReadLinkAndResolve();

    // A uint32 length and the characters; length 0 is an absent text.
    bool ReadCString(NiHeapString& text);
    bool WriteCString(const char* text);
    bool WriteCString(const NiHeapString& text) { return WriteCString(text.Get()); }
    // One byte, non-zero is true.
    bool ReadBool(bool& value);
    bool WriteBool(bool value);

    NiObjectGroup* GetObjectGroup(std::uint32_t index) const;
    // 0 for no group or a group this stream does not hold.
    std::uint32_t GetObjectGroupIndex(const NiObjectGroup* group) const;

    // Replaces the object being loaded, so every link to its index resolves to `object`;
    // the replacement also takes the object's place in the link passes.
    void ChangeObject(NiObject* object);
    // Every link to the object being loaded resolves to `existing` (an object already
    // linked, from this file or an earlier one), while the link passes still run on the
    // object that was read, so the link ids it read are consumed by it and `existing`
    // is left as it is.
    void ShareObject(NiObject* existing);

    // For files before 10.0.1.2: the flag word of the last scene object read.
    std::uint16_t GetLastObjectFlags() const { return m_usLastObjectFlags; }
    void SetLastObjectFlags(std::uint16_t flags) { m_usLastObjectFlags = flags; }

    // For files before 10.0.1.2: the flag word the property base read last.
    std::uint16_t GetLastPropertyFlags() const { return m_usLastPropertyFlags; }
    void SetLastPropertyFlags(std::uint16_t flags) { m_usLastPropertyFlags = flags; }

    // --- textures named by the file --------------------------------------------------
    // The palette through which the textures of several loads share one object per file
    // name. A new stream has its own default palette (search-all-textures off); null
    // leaves the stream without one.
    void SetTexturePalette(NiTexturePalette* palette);
    NiTexturePalette* GetTexturePalette() const;
    // The palette's texture for the name (not `requester`); null without a palette.
    NiTexture* FindTexture(const char* fileName, const NiTexture* requester) const;
    void StoreTexture(const char* fileName, NiTexture* texture);

    // A class found data it cannot use: the load fails once the current pass ends.
    void MarkDamaged(const char* why);
    bool IsDamaged() const { return m_bDamaged; }
    // A class dropped a part it cannot keep; the load goes on (logged as a warning).
    void Warn(const char* what) const;

    // --- for the classes' save steps ----------------------------------------------
    // Appends an object to the save order (its index becomes its link id); false when
    // it was registered already.
    virtual bool RegisterSaveObject(NiObject* object);
    std::uint32_t GetLinkIDFromObject(const NiObject* object) const;
    bool SaveLinkID(const NiObject* object);

    // --- class loader registry (process-wide) -------------------------------------
    static void CreateLoaderRegistry();
    static void DestroyLoaderRegistry();
    // Registering a name again keeps the later function. Names must outlive the registry.
    static void RegisterLoader(const char* name, NiCreateFunction create);
    static bool UnregisterLoader(const char* name);
    static NiObject* CreateObjectByName(const char* name);
    // Slot index, or -1 for a null function.
    static int AddPostProcessFunction(NiPostProcessFunction function);
    static void RemovePostProcessFunction(NiPostProcessFunction function);

protected:
    virtual bool LoadHeader();
    virtual bool SaveHeader();
    virtual bool LoadStream();
    virtual bool SaveStream();
    virtual void RegisterSaveObjects();
    virtual bool LoadTopLevelObjects();
    virtual bool SaveTopLevelObjects();
    virtual bool LoadObjectByName();

    // Class names are at most 255 characters.
    static constexpr std::uint32_t kMaxClassNameLength = 255;
    bool ReadClassName(char (&name)[kMaxClassNameLength + 1]);
    bool ReadBlockTypeTable();
    bool ReadObjectGroups();
    // Notes the class and group of an object just registered for saving.
    void DescribeSaveObject(const NiObject& object);
    bool WriteBlockTypeTable();
    void ClearSaveState();
    bool WriteObjectGroups(const std::vector<NiObjectGroup*>& groups);
    void FixOldSelectiveUpdateFlags();
    void SetError(std::uint32_t code, std::string message);
    bool FailDamaged();
    void ClearLoadState();
    bool LoadFromOpenStream(NiBinaryStream* stream);
    // The object the link passes run on for an index: the one read there.
    NiObject* GetLinkPassObject(unsigned int index) const;
    // Each registered function, in registration order, on each non-null top object.
    void RunPostProcessFunctions();
    static NiCreateFunction FindLoader(const char* name);
    // The out-of-line parts of the link readers above.
    bool ReadLinkIdRuns(std::uint32_t count);
    std::uint32_t MissingLinkCount();
    NiObject* BadLinkId(bool missing);
    bool SaveToOpenStream(NiBinaryStream* stream);

    std::vector<std::unique_ptr<NiObjectGroup>> m_kGroups; // [0] stands for no group
    std::uint32_t m_uiNifFileVersion = 0;
    std::uint32_t m_uiNifUserVersion = 0;
    std::uint32_t m_uiObjectCount = 0; // as the header says
    std::string m_kFileName;
    std::uint8_t m_ucEndian = LITTLE_ENDIAN_ORDER;
    std::uint8_t m_ucFileEndian = LITTLE_ENDIAN_ORDER;
    std::unique_ptr<NiSearchPath> m_pkSearchPath;
    NiTArray<NiObjectPtr> m_kObjects;
    NiTArray<NiObjectPtr> m_kTopObjects;
    NiBinaryStream* m_pkIstr = nullptr;
    NiBinaryStream* m_pkOstr = nullptr;
    std::vector<std::uint32_t> m_kLinkIDs;
    std::size_t m_uiLinkIndex = 0;
    std::vector<std::uint32_t> m_kLinkCounts;
    std::size_t m_uiLinkCountIndex = 0;
    // Link id of every object registered for saving: an open-addressing table over the
    // objects' addresses that doubles as it fills (a fixed bucket count made large saves
    // quadratic, and a node per object costs an allocation each). A slot holds only the
    // link id (plus one; 0 is empty): the object it stands for is the save order's entry,
    // so the table stays small enough to sit in the processor's cache.
    class SaveIndex {
    public:
        using Objects = std::vector<NiObject*>;
        // False when the object is in the table already. `objects` is the save order,
        // to which the object is appended next (its link id is objects.size()).
        bool Insert(const NiObject* object, const Objects& objects);
        // NULL_LINKID when the object is not in the table.
        std::uint32_t Find(const NiObject* object, const Objects& objects) const;
        void Clear();

    private:
        std::size_t SlotOf(const NiObject* object) const;
        void Grow(const Objects& objects);

        std::vector<std::uint32_t> m_kSlots; // a power of two of them, or none
    };
    SaveIndex m_kSaveMap;
    // The objects of a save in link-id order. Not held: the top objects hold them.
    std::vector<NiObject*> m_kSaveOrder;
    // What a save writes before the objects' bodies.
    struct SaveLayout {
        std::vector<const char*> m_kClassNames;      // in order of first appearance
        std::vector<std::uint16_t> m_kClassOfObject; // per object of the save order
        std::vector<NiObjectGroup*> m_kGroups;       // their sizes counted for this save
        std::vector<std::pair<const NiRTTI*, std::uint16_t>> m_kTypeNumbers;
    };
    SaveLayout m_kSaveLayout;
    unsigned int m_uiLoad = 0;
    unsigned int m_uiLink = 0;
    unsigned int m_uiPostLink = 0;
    std::uint16_t m_usLastObjectFlags = 0;
    std::uint16_t m_usLastPropertyFlags = 0;
    // Objects read by this load whose index now resolves to a shared object: they still
    // take part in the link passes (by index).
    std::vector<std::pair<unsigned int, NiObjectPtr>> m_kSharedAway;
    // Objects that replaced themselves in the array (ChangeObject) while loading: kept
    // alive until the load ends, as their load step may still be running.
    std::vector<NiObjectPtr> m_kReplaced;
    NiPointer<NiTexturePalette> m_spTexturePalette;
    std::uint32_t m_uiLastError = STREAM_OKAY;
    std::string m_kLastErrorMessage;
    bool m_bDamaged = false;
};

// Guards clearing the top objects and the object array, and replacing the palette.
RecursiveLock& NiStreamLock();

// "a.b.c.d" (at most 15 characters) packed as NiStream::GetVersion does; 0 when not of
// that form.
std::uint32_t NiParseVersionString(const char* text);
