#pragma once
// The shortcut model behind the quick-slot bars: 100 slots, each empty or holding one
// shortcut (ShortCut.h). The world manager stores it per character: it arrives on the
// character select screen (28/50 records, or the 28/3 option block), and every change the
// player makes is sent back at most once a second as a 28/55 list of the changed slots.
// There is no local file and no default layout. Main thread only.
//
// The start-up list makes the one instance in its place of the start-up order and
// destroys it in reverse; it is published while it lives.

#include "engine/core/NiPointer.h"
#include "windows/character/IOptionBase.h"
#include "windows/character/ShortCut.h"
#include "windows/character/ShortCutRecord.h"

#include <array>
#include <cstdint>
#include <vector>

class ShortCutMgr : public IOptionBase {
public:
    static constexpr std::uint32_t kSlotCount = 100;
    // 28/55 goes on the world-manager connection.
    static constexpr std::uint32_t kChangeDepartment = 28;
    static constexpr std::uint32_t kChangeCommand = 55;

    ShortCutMgr();
    ~ShortCutMgr() override;
    ShortCutMgr(const ShortCutMgr&) = delete;
    ShortCutMgr& operator=(const ShortCutMgr&) = delete;

    // The one living instance, or null.
    static ShortCutMgr* GetInstance() { return ms_pkInstance; }

    // The option block carries nothing the model keeps: one word is read and ignored.
    bool Load(LittleEndian::Reader& reader) override;
    void Save(std::vector<std::uint8_t>& writer) const override;

    // Puts the shortcut (null empties) into the slot; false (nothing changed) for a slot
    // above 99. `notify` marks the slot changed: true for the player's changes, false for
    // what the server sent.
    bool SetShortCut(ShortCut* shortcut, std::uint32_t slot, bool notify);
    // The slot's shortcut; null for an empty slot or an index of 100 or more.
    ShortCut* GetShortCut(std::uint32_t slot) const;
    // Empties every slot without marking it changed.
    void ClearAll();
    // Makes the record's shortcut (codes 1-6) and puts it into the record's slot without
    // marking it; other codes place nothing. False only for a null record.
    bool AddFromRecord(const ShortCutRecord* record);
    // Every record of a 28/50 body after emptying the model; a body whose count runs past
    // its records is refused whole and leaves the model as it was.
    bool LoadList(std::span<const std::uint8_t> body);
    // Appends a slot 0-99 to the changed list unless it is there.
    void MarkDirty(std::uint32_t slot);
    const std::vector<std::uint32_t>& GetChangedSlots() const { return m_kChanged; }

    // Per frame with the game time in seconds: at most once a second, the changed slots
    // go to the world manager as 28/55.
    void SendChanges(float now);
    // The records of the changed slots in list order (slots that make no record are
    // skipped), at most one body's worth; the slots they came from leave the list, and so
    // do the skipped slots before the last one taken.
    std::vector<ShortCutRecord> TakeChangeRecords();

    // Binds the item shortcuts to the character's items again (a display item for an id
    // the character no longer has); false when one cannot be bound. An id without an
    // ItemInfo row ends the pass.
    bool ResolveItemShortcuts();
    // Empties the skill slots whose skill the character cannot use (not marked).
    void RemoveInvalidSkills();
    // Bag-position shortcuts at `from` now point at `to`; unless `oneWay`, those at `to`
    // point at `from` (the two items were swapped). Positions compare as 16-bit values.
    void MoveInvPosShortcuts(std::uint32_t to, std::uint32_t from, bool oneWay);
    // Every action shortcut of the action gets the icon index; false for negative values.
    bool UpdateActionIcons(int actionId, int icon);

private:
    // The record a slot's shortcut is sent as; false when it makes none.
    static bool MakeChangeRecord(std::uint32_t slot, const ShortCut* shortcut,
                                 ShortCutRecord& record);

    static ShortCutMgr* ms_pkInstance;

    std::array<NiPointer<ShortCut>, kSlotCount> m_aspSlots;
    std::vector<std::uint32_t> m_kChanged;
    float m_fLastSendTime = 0.0f;
    bool m_bSendTimeSet = false;
};
