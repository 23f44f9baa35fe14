/*
 * Reads a NIF file into a graph of objects and hands back its top-level ones. Every load entry
 * ends in LoadStream, which reads the header, creates and loads the objects, reads the top links,
 * then runs two link passes over the object array. Objects call back into the stream while they
 * load, for values, links and shared textures, and m_uiLoad tells those calls which slot is being
 * read. Errors inside an object just mark the stream damaged; the loops check that mark after each
 * object and drop the whole load.
 */
#include "engine/core/NiStream.h"

#include "engine/core/NiFile.h"
#include "engine/core/NiMemStream.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStringFormat.h"
#include "engine/core/NiTexturePalette.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr unsigned int kLoadFileBufferSize = 32768;
// Files up to this size are read whole before they are parsed.
constexpr unsigned int kWholeFileLimit = 256u << 20;
constexpr unsigned int kHeaderLineBuffer = 128;
// The object array is not sized from the header's count up front: a damaged count would
// reserve memory the file never fills. Objects are added as they are read.
constexpr std::uint32_t kMaxObjectReserve = 256;
// Groups larger than this are not carved from: their objects use their own memory.
constexpr std::uint32_t kMaxGroupBytes = 64u << 20;

} // namespace

// Carves the next bytes from the group's buffer, or returns null so that the caller uses other
// memory. With a size of 64 and 48 used, a request for 16 fits and one for 17 does not. The test
// subtracts because adding a huge request to m_uiUsed could wrap round.
void* NiObjectGroup::Allocate(std::uint32_t bytes) {
    if (m_uiSize > kMaxGroupBytes || bytes > m_uiSize - m_uiUsed) {
        return nullptr;
    }
    if (!m_pvBuffer) {
        // Made at the first request, so a group size read from a file costs no memory until an
        // object uses it.
        m_pvBuffer = std::make_unique<unsigned char[]>(m_uiSize);
    }
    void* block = m_pvBuffer.get() + m_uiUsed;
    m_uiUsed += bytes;
    return block;
}

RecursiveLock& NiStreamLock() {
    // One lock for all streams. It has to be recursive: ResetStream holds it while it calls
    // ClearLoadState, which takes it again.
    static RecursiveLock lock;
    return lock;
}

std::uint32_t NiParseVersionString(const char* text) {
    if (!text || std::strlen(text) > 15) {
        return 0;
    }
    std::uint32_t parts[4] = {};
    int count = 0;
    const char* walk = text;
    while (count < 4) {
        if (*walk < '0' || *walk > '9') {
            return 0;
        }
        std::uint32_t value = 0;
        while (*walk >= '0' && *walk <= '9') {
            value = value * 10 + static_cast<std::uint32_t>(*walk - '0');
            ++walk;
        }
        if (value > 255) {
            return 0;
        }
        parts[count++] = value;
        if (*walk == '.') {
            ++walk;
        } else {
            break;
        }
    }
    if (count != 4 || *walk != '\0') {
        return 0;
    }
    return NiStream::GetVersion(parts[0], parts[1], parts[2], parts[3]);
}

NiStream::NiStream()
    : m_pkSearchPath(std::make_unique<NiSearchPath>()), m_kObjects(0, 1024), m_kTopObjects(0, 1),
      m_spTexturePalette(new NiDefaultTexturePalette(false)) {
    m_kGroups.emplace_back(); // slot 0: no group
}

NiStream::~NiStream() {
    RecursiveLockGuard guard(NiStreamLock());
    // Emptied by hand, because the members' own destructors run after the guard has let go of the
    // lock.
    m_kTopObjects.RemoveAll();
    m_kObjects.RemoveAll();
    m_kSharedAway.clear();
    m_kReplaced.clear();
    m_spTexturePalette = nullptr;
}

// --- loading --------------------------------------------------------------------------

bool NiStream::Load(const char* fileName) {
    m_kFileName = fileName ? fileName : "";
    // Set before parsing, since textures ask the search path for their images while they load.
    m_pkSearchPath->SetReferencePath(m_kFileName.c_str());
    std::unique_ptr<NiBinaryStream> file =
        NiFile::Open(m_kFileName.c_str(), NiFile::READ_ONLY, kLoadFileBufferSize);
    if (!file || !file->IsGood()) {
        SetError(FILE_NOT_LOADED, "Cannot open file.");
        return false;
    }
    // The whole file is read in one go and parsed from memory, where most values are
    // plain copies; a file too large for that is read as it goes.
    auto* disk = dynamic_cast<NiFile*>(file.get());
    // A stream that is not an NiFile counts as size 0 and is parsed directly.
    const unsigned int size = disk ? disk->GetFileSize() : 0;
    if (size == 0 || size > kWholeFileLimit) {
        return LoadFromOpenStream(file.get());
    }
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[size]);
    if (!bytes) {
        // Nothing has been read yet, so parsing can still start at the beginning of the file.
        return LoadFromOpenStream(file.get());
    }
    // The memory stream gets the number of bytes really read, so a short read looks like a
    // truncated file and not like valid data. The buffer has to live until the load returns.
    NiMemStream memory(bytes.get(), file->Read(bytes.get(), size));
    return LoadFromOpenStream(&memory);
}

bool NiStream::LoadFromStream(NiBinaryStream* stream) {
    // An empty name makes log lines say "(memory)" and not the name of an earlier file.
    m_kFileName.clear();
    return LoadFromOpenStream(stream);
}

bool NiStream::LoadFromMemory(const void* block, unsigned int size) {
    NiMemStream memory(block, size);
    return LoadFromStream(&memory);
}

bool NiStream::LoadFromOpenStream(NiBinaryStream* stream) {
    if (!stream || !stream->IsGood()) {
        return false;
    }
    m_pkIstr = stream;
    const bool loaded = LoadStream();
    // The input belongs to the caller and may be a local variable there, so the pointer is not
    // kept after the load.
    m_pkIstr = nullptr;
    return loaded;
}

// Reads the text line, the version, the byte order, the user version and the object count, with
// the later fields depending on the version. Returns false with the error set when the file cannot
// be read further.
bool NiStream::LoadHeader() {
    char line[kHeaderLineBuffer];
    m_pkIstr->SetEndianSwap(false);
    m_pkIstr->ReadLine(line, sizeof(line));
    if (!std::strstr(line, "File Format")) {
        SetError(NOT_NIF_FILE, "Not a NIF file");
        return false;
    }
    std::uint32_t version = 0;
    if (!m_pkIstr->ReadUInt32(version)) {
        SetError(NOT_NIF_FILE, "Not a NIF file");
        return false;
    }
    m_uiNifFileVersion = version;
    if (version < GetOldestVersion()) {
        SetError(OLDER_VERSION, "NIF version is too old.");
        return false;
    }
    if (version > GetCurrentVersion()) {
        SetError(LATER_VERSION, "Unknown NIF version.");
        return false;
    }
    m_ucFileEndian = LITTLE_ENDIAN_ORDER;
    if (version >= GetVersion(20, 0, 0, 3) && !m_pkIstr->ReadUInt8(m_ucFileEndian)) {
        return FailDamaged();
    }
    if (m_ucFileEndian != LITTLE_ENDIAN_ORDER) {
        // This is a warning: the message is set, but the error code stays STREAM_OKAY and the load
        // goes on.
        m_kLastErrorMessage =
            NiFormatString("Warning: %s has to be endian swapped.\n", m_kFileName.c_str());
    }
    m_uiNifUserVersion = 0;
    if (version >= GetVersion(10, 0, 1, 8)) {
        if (!m_pkIstr->ReadUInt32(m_uiNifUserVersion)) {
            return FailDamaged();
        }
        if (m_uiNifUserVersion != 0) {
            SetError(LATER_VERSION, "Unknown NIF user defined version.");
            return false;
        }
    }
    if (!m_pkIstr->ReadUInt32(m_uiObjectCount)) {
        return FailDamaged();
    }
    // A count of 100000 reserves 256 slots; the array grows later as objects are added.
    m_kObjects.SetSize(std::min(m_uiObjectCount, kMaxObjectReserve));
    // Swapping starts here, after the count, so all the header fields above are read unswapped,
    // whatever the file's byte order.
    m_pkIstr->SetEndianSwap(m_ucFileEndian != LITTLE_ENDIAN_ORDER);
    return true;
}

bool NiStream::ReadClassName(char (&name)[kMaxClassNameLength + 1]) {
    std::uint32_t length = 0;
    // The length is checked before the read because the buffer is fixed; its extra byte holds the
    // closing zero, so a name of the full length still fits.
    if (!m_pkIstr->ReadUInt32(length) || length > kMaxClassNameLength ||
        m_pkIstr->Read(name, length) != length) {
        MarkDamaged("bad class name");
        return false;
    }
    name[length] = '\0';
    return true;
}

// Reads each class name once, then one 16-bit class index per object, and creates all objects
// empty. With names A and B, the indices 1, 0, 1 create B, A, B. Since every object exists before
// any is loaded, a link read early can already point to a later one.
bool NiStream::ReadBlockTypeTable() {
    std::uint16_t classCount = 0;
    if (!m_pkIstr->ReadUInt16(classCount)) {
        return FailDamaged();
    }
    std::vector<NiCreateFunction> creators;
    creators.reserve(classCount);
    for (std::uint16_t i = 0; i < classCount; ++i) {
        char name[kMaxClassNameLength + 1];
        if (!ReadClassName(name)) {
            return FailDamaged();
        }
        const NiCreateFunction create = FindLoader(name);
        // One unknown class ends the load, even if no object uses it.
        if (!create) {
            SetError(NO_CREATE_FUNCTION, std::string(name) + ": cannot find create function.");
            return false;
        }
        creators.push_back(create);
    }
    for (std::uint32_t i = 0; i < m_uiObjectCount; ++i) {
        std::uint16_t classIndex = 0;
        // With an empty class table any index is out of range, so the vector is not touched.
        if (!m_pkIstr->ReadUInt16(classIndex) || classIndex >= creators.size()) {
            MarkDamaged("class index out of range");
            return FailDamaged();
        }
        NiObject* object = creators[classIndex]();
        if (!object) {
            MarkDamaged("class cannot be created");
            return FailDamaged();
        }
        // The array doubles as it fills: the header's count is not trusted to reserve
        // memory up front.
        if (m_kObjects.GetSize() == m_kObjects.GetAllocatedSize()) {
            // A full array of 256 grows by 256 to 512; the minimum of 16 lets an array without
            // slots start growing.
            m_kObjects.SetGrowBy(std::max(m_kObjects.GetAllocatedSize(), 16u));
        }
        m_kObjects.Add(object);
    }
    return true;
}

bool NiStream::ReadObjectGroups() {
    std::uint32_t groupCount = 0;
    if (!m_pkIstr->ReadUInt32(groupCount)) {
        return FailDamaged();
    }
    // Drops the groups of an earlier load but keeps the empty slot 0, so the first group in the
    // file gets index 1.
    m_kGroups.resize(1);
    for (std::uint32_t i = 0; i < groupCount; ++i) {
        std::uint32_t size = 0;
        if (!m_pkIstr->ReadUInt32(size)) {
            return FailDamaged();
        }
        m_kGroups.push_back(std::make_unique<NiObjectGroup>(size));
    }
    return true;
}

// Older files put the class name in front of each object, so creating and loading alternate here.
bool NiStream::LoadObjectByName() {
    char name[kMaxClassNameLength + 1];
    if (!ReadClassName(name)) {
        return FailDamaged();
    }
    NiObjectPtr object = CreateObjectByName(name);
    if (!object) {
        SetError(NO_CREATE_FUNCTION, std::string(name) + ": cannot find create function.");
        ResetStream();
        return false;
    }
    // Added before it loads, because ShareObject and ChangeObject look for the object at slot
    // m_uiLoad.
    m_kObjects.Add(object);
    if (!object->LoadBinary(*this)) {
        MarkDamaged("truncated object");
    }
    // FailDamaged returns false, so the result is true just for an undamaged stream.
    return !m_bDamaged || FailDamaged();
}

bool NiStream::LoadTopLevelObjects() {
    std::uint32_t count = 0;
    if (!m_pkIstr->ReadUInt32(count)) {
        return FailDamaged();
    }
    m_kTopObjects.SetSize(std::min(count, kMaxObjectReserve));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t linkId = 0;
        if (!m_pkIstr->ReadUInt32(linkId)) {
            return FailDamaged();
        }
        // Runs after all objects are loaded, so the array has its full size and a link to a shared
        // texture yields the shared one. The null id is allowed and leaves a null entry.
        if (linkId != NULL_LINKID && linkId >= m_kObjects.GetSize()) {
            MarkDamaged("top object link out of range");
            return FailDamaged();
        }
        NiObject* object = linkId == NULL_LINKID ? nullptr : m_kObjects.GetAt(linkId).Get();
        if (i >= m_kTopObjects.GetAllocatedSize()) {
            // With a count of 1000, the array starts at 256 slots, grows to 513 at index 256 and
            // to 1000 at index 513.
            m_kTopObjects.SetSize(std::min(count, 2 * i + 1)); // doubles as it fills
        }
        m_kTopObjects.SetAt(i, object);
    }
    return true;
}

bool NiStream::LoadStream() {
    m_uiLastError = STREAM_OKAY;
    m_kLastErrorMessage.clear();
    m_bDamaged = false;
    if (!LoadHeader()) {
        return false;
    }
    m_uiLoad = m_uiLink = m_uiPostLink = 0;
    {
        RecursiveLockGuard guard(NiStreamLock());
        m_kTopObjects.RemoveAll();
    }
    const std::uint32_t version = m_uiNifFileVersion;
    if (version >= GetVersion(5, 0, 0, 1) && !ReadBlockTypeTable()) {
        return false;
    }
    if (version >= GetVersion(5, 0, 0, 6) && !ReadObjectGroups()) {
        return false;
    }
    // The counter is a member, not a local, because calls made from inside LoadBinary use it to
    // find the current slot.
    for (m_uiLoad = 0; m_uiLoad < m_uiObjectCount; ++m_uiLoad) {
        if (version < GetVersion(5, 0, 0, 1)) {
            if (!LoadObjectByName()) {
                return false;
            }
            continue;
        }
        // Not held here: an object that replaces itself in the array while it loads is
        // kept alive by the stream (ChangeObject) until the load ends.
        NiObject* object = m_kObjects.GetAt(m_uiLoad);
        if (!object->LoadBinary(*this)) {
            MarkDamaged("truncated object");
        }
        if (m_bDamaged) {
            return FailDamaged();
        }
    }
    if (!LoadTopLevelObjects()) {
        return false;
    }
    // The link passes need no hold of their own: the object array (and the list of
    // objects shared away) keeps every object read alive until the load ends.
    for (m_uiLink = 0; m_uiLink < m_kObjects.GetSize(); ++m_uiLink) {
        NiObject* object = GetLinkPassObject(m_uiLink);
        // Links are resolved once every object has been read; a second pass then lets objects do
        // work that needs other objects' links to be set.
        object->ResolveLinks(*this);
        if (m_bDamaged) {
            return FailDamaged();
        }
    }
    for (m_uiPostLink = 0; m_uiPostLink < m_kObjects.GetSize(); ++m_uiPostLink) {
        NiObject* object = GetLinkPassObject(m_uiPostLink);
        object->AfterResolveLinks(*this);
        if (m_bDamaged) {
            return FailDamaged();
        }
    }
    RunPostProcessFunctions();
    if (version < GetVersion(4, 1, 0, 12)) {
        // Walks parents and children, so it has to follow the link passes and come before the
        // object array is emptied.
        FixOldSelectiveUpdateFlags();
    }
    // From here the top-level array and the objects' own references keep the result alive; an
    // object nothing refers to is destroyed.
    ClearLoadState();
    return true;
}

void NiStream::ClearLoadState() {
    RecursiveLockGuard guard(NiStreamLock());
    m_kObjects.RemoveAll();
    m_kSharedAway.clear();
    m_kReplaced.clear();
    m_kLinkIDs.clear();
    // The read positions go back to 0 together with their lists; otherwise the next load would
    // start past its first link.
    m_uiLinkIndex = 0;
    m_kLinkCounts.clear();
    m_uiLinkCountIndex = 0;
}

void NiStream::SetError(std::uint32_t code, std::string message) {
    m_uiLastError = code;
    m_kLastErrorMessage = std::move(message);
}

void NiStream::MarkDamaged(const char* why) {
    // Logs the first reason and ignores the rest, which often follow from it. The load is not
    // stopped here: the loops test the flag when the object returns.
    if (!m_bDamaged) {
        m_bDamaged = true;
        platform::Log(platform::LogLevel::Warning, "NIF %s: damaged file (%s)",
                      m_kFileName.empty() ? "(memory)" : m_kFileName.c_str(), why);
    }
}

void NiStream::Warn(const char* what) const {
    platform::Log(platform::LogLevel::Warning, "NIF %s: %s",
                  m_kFileName.empty() ? "(memory)" : m_kFileName.c_str(), what);
}

bool NiStream::FailDamaged() {
    // Set here too, since some callers fail without having called MarkDamaged.
    m_bDamaged = true;
    SetError(DAMAGED_FILE, "Damaged NIF file.");
    ResetStream();
    return false;
}

// Throws away everything a failed load built, but leaves the error code and message for the caller
// to read.
void NiStream::ResetStream() {
    RecursiveLockGuard guard(NiStreamLock());
    m_kTopObjects.RemoveAll();
    m_kGroups.resize(1);
    m_usLastObjectFlags = 0;
    ClearLoadState();
}

void NiStream::InsertObject(NiObject* object) { m_kTopObjects.Add(object); }

void NiStream::RemoveAllObjects() {
    RecursiveLockGuard guard(NiStreamLock());
    m_kTopObjects.RemoveAll();
}

// --- links ----------------------------------------------------------------------------

bool NiStream::ReadLinkIdRuns(std::uint32_t count) {
    // In runs, the list growing only with the ids actually read.
    constexpr std::uint32_t kRun = 256;
    std::uint32_t run[kRun];
    for (std::uint32_t done = 0; done < count;) {
        // A count of 600 is read as runs of 256, 256 and 88, so a huge count in a short file fails
        // before it has claimed much memory.
        const std::uint32_t take = std::min(kRun, count - done);
        if (!m_pkIstr->ReadValues(run, take)) {
            return false;
        }
        m_kLinkIDs.insert(m_kLinkIDs.end(), run, run + take);
        done += take;
    }
    return true;
}

std::uint32_t NiStream::MissingLinkCount() {
    // The 0 makes the caller's link loop do nothing, and the mark then ends the load after this
    // object.
    MarkDamaged("link count missing");
    return 0;
}

NiObject* NiStream::BadLinkId(bool missing) {
    MarkDamaged(missing ? "link id missing" : "link id out of range");
    return nullptr;
}

NiObject* NiStream::ReadLinkAndResolve() {
    std::uint32_t linkId = 0;
    if (!m_pkIstr->ReadUInt32(linkId)) {
        MarkDamaged("truncated link");
        return nullptr;
    }
    if (linkId == NULL_LINKID) {
        return nullptr;
    }
    if (linkId >= m_kObjects.GetSize()) {
        MarkDamaged("link id out of range");
        return nullptr;
    }
    return m_kObjects.GetAt(linkId);
}

void NiStream::ChangeObject(NiObject* object) {
    // Once the load loop has ended, m_uiLoad equals the object count and the call does nothing.
    if (object && m_uiLoad < m_kObjects.GetSize()) {
        // The replaced object is usually the caller itself, still running.
        m_kReplaced.emplace_back(m_kObjects.GetAt(m_uiLoad));
        // The new object takes over the slot completely, so the link passes visit it and not the
        // old one; ShareObject differs in this.
        m_kObjects.SetAt(m_uiLoad, object);
    }
}

// Puts an existing object in the current slot, so links to that slot reach it, and remembers the
// object that was read. That object still runs through the link passes and takes the links it
// read, which keeps the ids of later objects in step.
void NiStream::ShareObject(NiObject* existing) {
    if (!existing || m_uiLoad >= m_kObjects.GetSize()) {
        return;
    }
    NiObjectPtr read = m_kObjects.GetAt(m_uiLoad);
    if (read == existing) {
        return;
    }
    bool recorded = false;
    for (const auto& entry : m_kSharedAway) {
        recorded = recorded || entry.first == m_uiLoad;
    }
    if (!recorded) {
        m_kSharedAway.emplace_back(m_uiLoad, read);
    }
    m_kObjects.SetAt(m_uiLoad, existing);
}

// Returns the object that was read for a slot, even when the slot now holds a shared one. If slot
// 5 was shared, links to 5 lead to the existing texture, but the passes visit the original.
NiObject* NiStream::GetLinkPassObject(unsigned int index) const {
    for (const auto& entry : m_kSharedAway) {
        if (entry.first == index) {
            return entry.second;
        }
    }
    return m_kObjects.GetAt(index);
}

// --- texture palette ------------------------------------------------------------------

void NiStream::SetTexturePalette(NiTexturePalette* palette) {
    RecursiveLockGuard guard(NiStreamLock());
    // A null palette turns sharing off: FindTexture then finds nothing and StoreTexture does
    // nothing.
    m_spTexturePalette = palette;
}

NiTexturePalette* NiStream::GetTexturePalette() const {
    return m_spTexturePalette;
}

NiTexture* NiStream::FindTexture(const char* fileName, const NiTexture* requester) const {
    return m_spTexturePalette ? m_spTexturePalette->GetTexture(fileName, requester) : nullptr;
}

void NiStream::StoreTexture(const char* fileName, NiTexture* texture) {
    if (m_spTexturePalette) {
        m_spTexturePalette->SetTexture(fileName, texture);
    }
}

// --- values ---------------------------------------------------------------------------

bool NiStream::ReadCString(NiHeapString& text) {
    // Read in place: the text keeps its own memory, no copy in between.
    std::string& characters = text.PresentText();
    if (!m_pkIstr->ReadString(characters)) {
        text.Clear();
        return false;
    }
    // An empty text is cleared, so it counts as no text at all.
    if (characters.empty()) {
        text.Clear();
    } else {
        // Texts are C strings to everything that reads them: nothing past a zero byte.
        // (Names are short: a plain loop, not a library call per name.)
        const auto end = std::find(characters.begin(), characters.end(), '\0');
        if (end != characters.end()) {
            // A stored text of "ab", a zero byte and "cd" is cut to "ab".
            characters.erase(end, characters.end());
        }
    }
    return true;
}

bool NiStream::WriteCString(const char* text) { return m_pkOstr->WriteString(text); }

bool NiStream::ReadBool(bool& value) {
    std::uint8_t byte = 0;
    const bool read = m_pkIstr->ReadUInt8(byte);
    // Any byte but 0 counts as true; WriteBool writes 1.
    value = byte != 0;
    return read;
}

bool NiStream::WriteBool(bool value) { return m_pkOstr->WriteUInt8(value ? 1 : 0); }

NiObjectGroup* NiStream::GetObjectGroup(std::uint32_t index) const {
    // Slot 0 and an index past the end both give null, which means no group.
    return index < m_kGroups.size() ? m_kGroups[index].get() : nullptr;
}

std::uint32_t NiStream::GetObjectGroupIndex(const NiObjectGroup* group) const {
    // Starts at 1 because slot 0 is the empty one. A null group, or one this stream does not hold,
    // gives 0, which GetObjectGroup turns back into null.
    for (std::uint32_t i = 1; group && i < m_kGroups.size(); ++i) {
        if (m_kGroups[i].get() == group) {
            return i;
        }
    }
    return 0;
}

namespace {
// Old files predate selective updates: every object takes part fully, none rigidly.
void SetOldSelectiveFlags(NiAVObject* object) {
    // Sets bits 1 to 3 and clears bit 4, leaving the others alone: 0x0011 becomes 0x000F.
    object->SetFlags(static_cast<std::uint16_t>((object->GetFlags() | 0x000E) & ~0x0010));
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiAVObject* child = node->GetAt(i)) {
                SetOldSelectiveFlags(child);
            }
        }
    }
}
} // namespace

void NiStream::FixOldSelectiveUpdateFlags() {
    for (unsigned int i = 0; i < m_kObjects.GetSize(); ++i) {
        auto* object = NiDynamicCast<NiAVObject>(m_kObjects.GetAt(i).Get());
        // Starts at objects without a parent; the recursion reaches the rest through their nodes,
        // so a subtree is not walked again for each object in it.
        if (object && !object->GetParent()) {
            SetOldSelectiveFlags(object);
        }
    }
}
