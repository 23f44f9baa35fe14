#pragma once
// One shortcut of a quick-slot: a skill, an action (basic action, emote or premium
// action), a soul stone, an item by its id or a bag position. Reference-counted; the
// shortcut model (ShortCutMgr.h) holds them by slot. GetData/SetData move a kind's own
// data through a byte buffer (the drag record of the bars) and return the bytes used.

#include "data/Item.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct ShortCutRecord;

class ShortCut : public NiRefObject {
public:
    enum Kind : int {
        KIND_SKILL = 1,
        KIND_ACTION = 2,
        KIND_SOUL_STONE = 3,
        KIND_ITEM = 4,
        KIND_INV_POS = 5,
    };

    // A new shortcut of kind 1-5 with its initial values; null for any other kind.
    static ShortCut* CreateByKind(int kind);

    virtual int GetKind() const = 0;
    // A buffer too small for the kind's data gets nothing (0).
    virtual std::size_t GetData(std::span<std::uint8_t> buffer) = 0;
    // A buffer shorter than the kind's data changes nothing (0).
    virtual std::size_t SetData(std::span<const std::uint8_t> buffer) = 0;
    // Fills the shortcut from a slot record; false for a null record or data the kind
    // refuses.
    virtual bool SetFromRecord(const ShortCutRecord* record) = 0;
    // Whether it can be used now: only a learned skill can.
    virtual bool IsUsable() const { return false; }
};

class ShortCutSkill : public ShortCut {
public:
    int GetKind() const override { return KIND_SKILL; }
    std::size_t GetData(std::span<std::uint8_t> buffer) override;
    std::size_t SetData(std::span<const std::uint8_t> buffer) override;
    bool SetFromRecord(const ShortCutRecord* record) override;
    bool IsUsable() const override;

    std::uint16_t GetSkillId() const { return m_usSkillId; }
    void SetSkillId(std::uint16_t id) { m_usSkillId = id; }

private:
    std::uint16_t m_usSkillId = 0xFFFF;
};

class ShortCutAction : public ShortCut {
public:
    int GetKind() const override { return KIND_ACTION; }
    std::size_t GetData(std::span<std::uint8_t> buffer) override;
    std::size_t SetData(std::span<const std::uint8_t> buffer) override;
    // The low 16 bits of the data must name a row of "ActionViewInfo.zrn"; then the action
    // id is the whole data word, a code of 4-6 becomes the kind word and the icon index is
    // computed from the table.
    bool SetFromRecord(const ShortCutRecord* record) override;

    std::uint32_t GetActionId() const { return m_uiActionId; }
    void SetActionId(std::uint32_t id) { m_uiActionId = id; }
    // Where the shortcut came from (4-6 from the server, the drag's source index from a
    // drop); carried along, read by nothing.
    std::uint32_t GetKindWord() const { return m_uiKindWord; }
    void SetKindWord(std::uint32_t word) { m_uiKindWord = word; }
    std::uint32_t GetIconIndex() const { return m_uiIconIndex; }
    void SetIconIndex(std::uint32_t index) { m_uiIconIndex = index; }

    // The action's place within its tab of the action window: how many rows of the same
    // type without a parent action come before it in table order; 0 without the table
    // or the row.
    static std::uint32_t ComputeIconIndex(std::uint32_t actionId);

private:
    std::uint32_t m_uiActionId = 0;
    std::uint32_t m_uiKindWord = 0;
    std::uint32_t m_uiIconIndex = 0;
};

class ShortCutSoulStone : public ShortCut {
public:
    int GetKind() const override { return KIND_SOUL_STONE; }
    std::size_t GetData(std::span<std::uint8_t>) override { return 0; }
    std::size_t SetData(std::span<const std::uint8_t>) override { return 0; }
    bool SetFromRecord(const ShortCutRecord*) override { return false; }
};

class ShortCutItem : public ShortCut {
public:
    int GetKind() const override { return KIND_ITEM; }
    // Nothing (0) while no item is bound; else the bound item's id, which also becomes
    // the stored id.
    std::size_t GetData(std::span<std::uint8_t> buffer) override;
    // Releases the bound item and stores the id.
    std::size_t SetData(std::span<const std::uint8_t> buffer) override;
    bool SetFromRecord(const ShortCutRecord* record) override;

    // Binds the item (null unbinds); the id follows it (0xFFFF for null).
    void SetItem(Item* item);
    Item* GetItem() const { return m_spItem; }
    std::uint16_t GetItemId() const { return m_usItemId; }

private:
    NiPointer<Item> m_spItem;
    std::uint16_t m_usItemId = 0xFFFF;
};

class ShortCutInvPosItem : public ShortCut {
public:
    int GetKind() const override { return KIND_INV_POS; }
    std::size_t GetData(std::span<std::uint8_t> buffer) override;
    std::size_t SetData(std::span<const std::uint8_t> buffer) override;
    bool SetFromRecord(const ShortCutRecord* record) override;

    // 0-143 are the bag slots.
    std::uint32_t GetPosition() const { return m_uiPosition; }
    void SetPosition(std::uint32_t position) { m_uiPosition = position; }

private:
    std::uint32_t m_uiPosition = 0;
};
