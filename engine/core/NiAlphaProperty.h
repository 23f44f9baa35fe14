/*
 * Packs the blending and alpha test state into one 16-bit word and keeps the test's reference
 * value in a separate byte. The named getters and setters go through GetBits and SetBits, so each
 * field's mask and shift are written twice, once for reading and once for writing, and the two
 * must stay in step. SetFlags replaces the whole word at once, bits 14-15 included.
 */
#pragma once
// Blending and alpha test. The flags word packs: bit 0 blending on, bits 1-4 the source
// factor, bits 5-8 the destination factor, bit 9 alpha test on, bits 10-12 the test
// function, bit 13 "no sorter" (drawn without depth sorting); bits 14-15 mean nothing.
// The default 0x00EC: blending off, source SRCALPHA, destination INVSRCALPHA, no test.

#include "engine/core/NiProperty.h"

#include <cstdint>

class NiAlphaProperty : public NiProperty {
    NiDeclareRTTI;

public:
    enum AlphaFunction : std::uint32_t {
        ALPHA_ONE = 0,
        ALPHA_ZERO = 1,
        ALPHA_SRCCOLOR = 2,
        ALPHA_INVSRCCOLOR = 3,
        ALPHA_DESTCOLOR = 4,
        ALPHA_INVDESTCOLOR = 5,
        ALPHA_SRCALPHA = 6,
        ALPHA_INVSRCALPHA = 7,
        ALPHA_DESTALPHA = 8,
        ALPHA_INVDESTALPHA = 9,
        ALPHA_SRCALPHASAT = 10,
    };
    // Also the depth test's functions.
    enum TestFunction : std::uint32_t {
        TEST_ALWAYS = 0,
        TEST_LESS = 1,
        TEST_EQUAL = 2,
        TEST_LESSEQUAL = 3,
        TEST_GREATER = 4,
        TEST_NOTEQUAL = 5,
        TEST_GREATEREQUAL = 6,
        TEST_NEVER = 7,
    };
    // Traced through the getters: (0x00EC & 0x001E) >> 1 is 6, ALPHA_SRCALPHA, and (0x00EC &
    // 0x01E0) >> 5 is 7, ALPHA_INVSRCALPHA.
    static constexpr std::uint16_t DEFAULT_FLAGS = 0x00EC;

    NiAlphaProperty() = default;
    static NiObject* CreateObject();

    int GetType() const override { return ALPHA; }

    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t flags) { m_usFlags = flags; }
    bool GetAlphaBlending() const { return GetBits(0x0001, 0) != 0; }
    void SetAlphaBlending(bool on) { SetBits(0x0001, 0, on ? 1 : 0); }
    // The field is four bits wide, so a word given to SetFlags can yield 11 to 15, which have no
    // enumerator; a switch or table over the result has to allow for them. The destination factor
    // has the same range.
    AlphaFunction GetSrcBlendMode() const { return AlphaFunction(GetBits(0x001E, 1)); }
    void SetSrcBlendMode(AlphaFunction mode) { SetBits(0x001E, 1, mode); }
    AlphaFunction GetDestBlendMode() const { return AlphaFunction(GetBits(0x01E0, 5)); }
    void SetDestBlendMode(AlphaFunction mode) { SetBits(0x01E0, 5, mode); }
    bool GetAlphaTesting() const { return GetBits(0x0200, 9) != 0; }
    void SetAlphaTesting(bool on) { SetBits(0x0200, 9, on ? 1 : 0); }
    TestFunction GetTestMode() const { return TestFunction(GetBits(0x1C00, 10)); }
    void SetTestMode(TestFunction mode) { SetBits(0x1C00, 10, mode); }
    bool GetNoSorter() const { return GetBits(0x2000, 13) != 0; }
    void SetNoSorter(bool on) { SetBits(0x2000, 13, on ? 1 : 0); }
    std::uint8_t GetTestRef() const { return m_ucTestRef; }
    void SetTestRef(std::uint8_t reference) { m_ucTestRef = reference; }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::uint32_t GetBits(std::uint16_t mask, unsigned int shift) const {
        return static_cast<std::uint32_t>(m_usFlags & mask) >> shift;
    }
    // Clears the field, then merges the shifted value, masked so that an oversized value loses its
    // high bits instead of spilling into the neighbouring field. Setting the destination to
    // ALPHA_ONE on 0x00EC clears 0x00E0 and leaves 0x000C.
    void SetBits(std::uint16_t mask, unsigned int shift, std::uint32_t value) {
        m_usFlags = static_cast<std::uint16_t>((m_usFlags & ~mask) | ((value << shift) & mask));
    }

    std::uint16_t m_usFlags = DEFAULT_FLAGS;
    std::uint8_t m_ucTestRef = 0;
};

NiSmartPointer(NiAlphaProperty);
