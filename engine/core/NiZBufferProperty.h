/*
 * Keeps the depth switches as single bits of one flags word, with the test function in a separate
 * number. SetFlags replaces both switches at once, while the individual setters go through SetBit
 * and leave the other bits alone.
 */
#pragma once
// Depth test and depth write (flags bits 0 and 1) and the depth test function, which
// uses the alpha test's function list.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiProperty.h"

#include <cstdint>

class NiZBufferProperty : public NiProperty {
    NiDeclareRTTI;

public:
    using TestFunction = NiAlphaProperty::TestFunction;

    NiZBufferProperty() = default;
    static NiObject* CreateObject();

    int GetType() const override { return ZBUFFER; }

    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t flags) { m_usFlags = flags; }
    bool GetZBufferTest() const { return (m_usFlags & 0x0001) != 0; }
    void SetZBufferTest(bool on) { SetBit(0x0001, on); }
    bool GetZBufferWrite() const { return (m_usFlags & 0x0002) != 0; }
    void SetZBufferWrite(bool on) { SetBit(0x0002, on); }
    std::uint32_t GetTestFunction() const { return m_eTest; }
    void SetTestFunction(std::uint32_t test) { m_eTest = test; }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    void SetBit(std::uint16_t mask, bool on) {
        // Clearing 0x0002 in 0x0003 leaves 0x0001. The operators promote to int, hence the cast
        // back to 16 bits.
        m_usFlags = static_cast<std::uint16_t>(on ? (m_usFlags | mask) : (m_usFlags & ~mask));
    }

    // Both the depth test and depth writing start switched on.
    std::uint16_t m_usFlags = 0x0003;
    // Also the value that remains in a new object loaded from a file without a test function.
    std::uint32_t m_eTest = NiAlphaProperty::TEST_LESSEQUAL;
};

NiSmartPointer(NiZBufferProperty);
