#pragma once
// What a drag carries: where it comes from and what it is. The source window owns it;
// the window manager's drag record points to it while the drag lasts.

#include <cstdint>

class Item;

class DropContents {
public:
    // Content kinds.
    enum Kind : std::int32_t {
        KIND_NONE = -1,
        KIND_ITEM = 0,
        KIND_SKILL = 1,
        KIND_VAR_ITEM = 2,
        KIND_ACTION = 3,
        KIND_ITEM_BY_ID = 6,
    };

    virtual ~DropContents() = default;

    std::int32_t m_iLocation = 0;
    std::int32_t m_iSlot = 0;
    std::int32_t m_iKind = KIND_NONE;
    // Kind 0: the item (not counted; the source keeps it).
    Item* m_pkItem = nullptr;
    // Kind 1: the skill id.
    std::uint16_t m_usSkillId = 0;
    // Kind 2: a shop entry whose 16-bit item id follows its first byte (not owned).
    const std::uint8_t* m_pucVarRecord = nullptr;
    // Kind 3: the action id.
    std::int32_t m_iActionId = 0;
    // Kind 6: the item id; 0xFFFF none.
    std::uint16_t m_usItemId = 0xFFFF;
    // Set while the dragged item is offered elsewhere: it may not be put on a bar.
    std::int32_t m_iLock = 0;
    // Kind 3: the action's place in its tab of the action window.
    std::int32_t m_iIconIndex = 0;
    // Kind 6 from a quick-slot bar: the bag position of a money item (-1 none).
    std::int32_t m_iInvPosition = -1;
    // The pieces that go with the drag (a stack's count, or the quantity of a split).
    std::int32_t m_iCount = 0;
    // Items of the charged action class: their action view id, for an action shortcut.
    std::uint8_t m_ucActionView = 0;
};
