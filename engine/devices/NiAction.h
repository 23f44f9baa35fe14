#pragma once
// The engine's own action mapping, used only when an action map is given to the input
// system: an action names one control of one device kind (a key, a button or an axis),
// and every change of that control queues an NiActionData record on the input system.
// The program itself never gives a map; the mode exists for completeness.

#include "engine/core/NiHeapString.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiTPointerList.h"

#include <cstdint>

NiSmartPointer(NiAction);
NiSmartPointer(NiActionMap);

class NiAction : public NiRefObject {
public:
    // Device kind bits of a semantic, and the bit that marks an analogue control.
    static constexpr std::uint32_t GAMEPAD = 0x10000000;
    static constexpr std::uint32_t KEYBOARD = 0x20000000;
    static constexpr std::uint32_t MOUSE = 0x40000000;
    static constexpr std::uint32_t DEVICE_MASK = 0xF0000000;
    static constexpr std::uint32_t ANALOG = 0x01000000;

    // Flags.
    static constexpr std::uint32_t RETURN_BOOLEAN = 0x0001; // report 0 or 1, not the value
    static constexpr std::uint32_t MAPPED_TWICE =
        0x8000; // set when mapping found the control taken

    // `control` is the key code, the button number, or (analogue) the axis number.
    // For an axis, a range with low < high limits the reports to values that enter,
    // stay in or leave it. `modifiers` must all be held for the action to report.
    NiAction(const char* name, std::uint32_t appData, std::uint32_t semantic, std::uint32_t control,
             std::uint32_t flags = 0, std::int32_t rangeLow = 0, std::int32_t rangeHigh = 0,
             std::uint32_t modifiers = 0, void* context = nullptr);

    const char* GetName() const { return m_kName.Get(); }
    std::uint32_t GetAppData() const { return m_uiAppData; }
    std::uint32_t GetSemantic() const { return m_uiSemantic; }
    std::uint32_t GetDeviceKind() const { return m_uiSemantic & DEVICE_MASK; }
    bool IsAnalog() const { return (m_uiSemantic & ANALOG) != 0; }
    std::uint32_t GetControl() const { return m_uiControl; }
    std::uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(std::uint32_t flags) { m_uiFlags = flags; }
    std::int32_t GetRangeLow() const { return m_iRangeLow; }
    std::int32_t GetRangeHigh() const { return m_iRangeHigh; }
    std::uint32_t GetModifiers() const { return m_uiModifiers; }
    void* GetContext() const { return m_pvContext; }

    bool HasRange() const { return m_iRangeLow < m_iRangeHigh; }
    bool InRange(std::int32_t value) const {
        return !HasRange() || (value >= m_iRangeLow && value <= m_iRangeHigh);
    }
    bool ModifiersHeld(std::uint32_t word) const { return (word & m_uiModifiers) == m_uiModifiers; }

private:
    NiHeapString m_kName;
    std::uint32_t m_uiAppData;
    std::uint32_t m_uiSemantic;
    std::uint32_t m_uiControl;
    std::uint32_t m_uiFlags;
    std::int32_t m_iRangeLow;
    std::int32_t m_iRangeHigh;
    std::uint32_t m_uiModifiers;
    void* m_pvContext;
};

class NiActionMap : public NiRefObject {
public:
    explicit NiActionMap(const char* name = nullptr) : m_kName(name) {}

    const char* GetName() const { return m_kName.Get(); }
    void AddAction(NiAction* action) {
        if (action) {
            m_kActions.AddTail(action);
        }
    }
    unsigned int GetActionCount() const { return m_kActions.GetSize(); }
    const NiTPointerList<NiActionPtr>& GetActions() const { return m_kActions; }

private:
    NiHeapString m_kName;
    NiTPointerList<NiActionPtr> m_kActions;
};

// The device control an action's semantic code names: the game-pad bit is tested first,
// then the mouse bit, then the keyboard bit; -1 when the code names no control.
// A keyboard code gives its key number (the code without the keyboard bit), except that
// a keyboard code with bit 16 set names none.
std::int32_t MapSemanticToControl(std::uint32_t semantic);
// Game pad: 0x10000001-0x10000004 are the two sticks' axes (0x00010001, 0x00010002,
// 0x00020001, 0x00020002); 0x10000100-0x1000010F are buttons 0-15. Others -1.
std::int32_t MapGamePadSemantic(std::uint32_t semantic);
// Mouse: 0x40000001-0x40000003 are axes 0-2; 0x40001000-0x40001007 are controls 0-7.
// Others -1.
std::int32_t MapMouseSemantic(std::uint32_t semantic);

// One queued change of a mapped control. Records come from the input system's pool.
struct NiActionData {
    std::uint32_t m_uiAppData = 0;
    std::uint32_t m_uiDeviceID = 0; // description sub-index << 16 | description index
    std::int32_t m_iValue = 0;
    void* m_pvContext = nullptr;
    std::uint32_t m_uiSequence = 0;
};
