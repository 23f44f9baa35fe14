/*
 * Keeps one list of named window positions, stored as fractions of the screen, and converts it to
 * and from bytes. Saving and reading both go through Store, which looks the name up first, so a
 * name has at most one entry. Restoring multiplies the fractions by the current screen size. The
 * list owns its entries, and pointers to them stay usable until ClearWindowPositions or the end of
 * the program.
 */
#include "app/WindowPositions.h"

#include "app/LittleEndian.h"

#include <cstring>

namespace {

// Window names are short; longer claims in a file are damage.
constexpr std::uint32_t kMaxNameLength = 1024;

// The list holds raw pointers, so Clear deletes each entry as it takes it out; the destructor does
// the same at program exit.
struct PositionList {
    RkTList<MachineOpt::WinPos*> m_kList;

    ~PositionList() { Clear(); }

    void Clear() {
        while (!m_kList.IsEmpty()) {
            delete m_kList.RemoveHead();
        }
    }
};

PositionList& Positions() {
    static PositionList list;
    return list;
}

MachineOpt::WinPos* Find(std::string_view name) {
    for (MachineOpt::WinPos* entry : Positions().m_kList) {
        if (entry->m_kName == name) {
            return entry;
        }
    }
    return nullptr;
}

// An existing entry is changed in place and keeps its position in the list; a new name goes to the
// tail, which preserves the order of first saving.
void Store(std::string_view name, float x, float y) {
    MachineOpt::WinPos* entry = Find(name);
    if (!entry) {
        entry = new MachineOpt::WinPos;
        entry->m_kName.assign(name);
        Positions().m_kList.AddTail(entry);
    }
    entry->m_fX = x;
    entry->m_fY = y;
}

} // namespace

const RkTList<MachineOpt::WinPos*>& GetWindowPositions() {
    return Positions().m_kList;
}

bool SaveWindowPosition(std::string_view name, int x, int y, int screenWidth, int screenHeight) {
    if (name.empty() || screenWidth <= 0 || screenHeight <= 0) {
        return false;
    }
    // The division is done in floating point, as integers would lose the fraction: x 400 on a
    // width of 800 is stored as 0.5 and comes back as 640 on a width of 1280.
    Store(name, static_cast<float>(x) / static_cast<float>(screenWidth),
          static_cast<float>(y) / static_cast<float>(screenHeight));
    return true;
}

bool RestoreWindowPosition(std::string_view name, int screenWidth, int screenHeight, int& x,
                           int& y) {
    const MachineOpt::WinPos* entry = Find(name);
    if (!entry) {
        return false;
    }
    // The cast drops the fractional part, so a product just below a whole pixel lands one pixel
    // lower. When no entry is found, x and y keep the caller's values.
    x = static_cast<int>(entry->m_fX * static_cast<float>(screenWidth));
    y = static_cast<int>(entry->m_fY * static_cast<float>(screenHeight));
    return true;
}

const MachineOpt::WinPos* FindWindowPosition(std::string_view name) {
    return Find(name);
}

void ClearWindowPositions() {
    Positions().Clear();
}

std::vector<std::uint8_t> WriteWindowPositions() {
    // Four bytes are reserved for the count, which is filled in after the loop.
    std::vector<std::uint8_t> bytes(4);
    std::uint32_t count = 0;
    for (const MachineOpt::WinPos* entry : Positions().m_kList) {
        const std::size_t start = bytes.size();
        const auto length = static_cast<std::uint32_t>(entry->m_kName.size() + 1);
        // For the name "Map" the length is 4 with its terminator, so the entry takes 4 + 4 + 8 =
        // 16 bytes, with x at offset 8 and y at 12. Positions are kept as offsets because resize
        // may move the buffer.
        bytes.resize(start + 4 + length + 8);
        LittleEndian::WriteU32(&bytes[start], length);
        std::memcpy(&bytes[start + 4], entry->m_kName.c_str(), length);
        LittleEndian::WriteF32(&bytes[start + 4 + length], entry->m_fX);
        LittleEndian::WriteF32(&bytes[start + 8 + length], entry->m_fY);
        ++count;
    }
    LittleEndian::WriteU32(bytes.data(), count);
    return bytes;
}

bool ReadWindowPositions(const std::uint8_t* data, std::size_t size) {
    LittleEndian::Reader reader(data, data ? size : 0);
    std::uint32_t count = 0;
    if (!reader.U32(count)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        // Rejecting 0 also keeps the length - 1 index below from wrapping round.
        if (!reader.U32(length) || length == 0 || length > kMaxNameLength) {
            return false;
        }
        const std::uint8_t* name = reader.Bytes(length);
        float x = 0.0f;
        float y = 0.0f;
        // The order matters: the name is tested for null before its last byte is read, and x is
        // taken from the bytes before y. The final zero byte keeps strlen below inside the name.
        if (!name || name[length - 1] != 0 || !reader.F32(x) || !reader.F32(y)) {
            return false;
        }
        const std::string_view text(reinterpret_cast<const char*>(name),
                                    std::strlen(reinterpret_cast<const char*>(name)));
        // An entry with an empty name is skipped without failing, its bytes already consumed, so
        // the list holds no unnamed window, just as SaveWindowPosition ensures.
        if (!text.empty()) {
            Store(text, x, y);
        }
    }
    return true;
}
