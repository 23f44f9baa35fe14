/*
 * Holds the stencil settings as plain values with getters and setters, plus the overrides that
 * clone, save, load and compare them. The enumerations name the known values, but the fields and
 * accessors use 32-bit integers, so a number outside them survives a load and a save unchanged.
 * Setters do no checking and touch just their own field.
 */
#pragma once
// Stencil test and actions. Its test enumeration swaps the two ends of the alpha and
// depth tests' list: 0 is NEVER and 7 ALWAYS (the default test 4 is GREATER).

#include "engine/core/NiProperty.h"

#include <cstdint>

class NiStencilProperty : public NiProperty {
    NiDeclareRTTI;

public:
    // These numbers are stored in files and index the debug name table in the source file, so they
    // must not be renumbered.
    enum TestFunction : std::uint32_t {
        TEST_NEVER = 0,
        TEST_LESS = 1,
        TEST_EQUAL = 2,
        TEST_LESSEQUAL = 3,
        TEST_GREATER = 4,
        TEST_NOTEQUAL = 5,
        TEST_GREATEREQUAL = 6,
        TEST_ALWAYS = 7,
    };
    // One list serves the three outcomes: stencil test failed, stencil passed but depth failed,
    // and both passed.
    enum Action : std::uint32_t {
        ACTION_KEEP = 0,
        ACTION_ZERO = 1,
        ACTION_REPLACE = 2,
        ACTION_INCREMENT = 3,
        ACTION_DECREMENT = 4,
        ACTION_INVERT = 5,
    };
    // Which faces are drawn.
    enum DrawMode : std::uint32_t {
        DRAW_CCW_OR_BOTH = 0,
        DRAW_CCW = 1,
        DRAW_CW = 2,
        DRAW_BOTH = 3,
    };

    // The member initialisers below give the starting state: the test is off, although its other
    // settings already hold usable values.
    NiStencilProperty() = default;
    static NiObject* CreateObject();

    int GetType() const override { return STENCIL; }

    bool GetStencilOn() const { return m_bEnable; }
    void SetStencilOn(bool on) { m_bEnable = on; }
    std::uint32_t GetStencilFunction() const { return m_eTest; }
    // Takes a plain number, so code that switches on the value needs a case for those outside
    // TestFunction.
    void SetStencilFunction(std::uint32_t test) { m_eTest = test; }
    std::uint32_t GetStencilReference() const { return m_uiRef; }
    void SetStencilReference(std::uint32_t reference) { m_uiRef = reference; }
    std::uint32_t GetStencilMask() const { return m_uiMask; }
    void SetStencilMask(std::uint32_t mask) { m_uiMask = mask; }
    std::uint32_t GetStencilFailAction() const { return m_eFailAct; }
    void SetStencilFailAction(std::uint32_t action) { m_eFailAct = action; }
    std::uint32_t GetStencilPassZFailAction() const { return m_eZFailAct; }
    void SetStencilPassZFailAction(std::uint32_t action) { m_eZFailAct = action; }
    std::uint32_t GetStencilPassAction() const { return m_ePassAct; }
    void SetStencilPassAction(std::uint32_t action) { m_ePassAct = action; }
    std::uint32_t GetDrawMode() const { return m_eDrawMode; }
    void SetDrawMode(std::uint32_t mode) { m_eDrawMode = mode; }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // Files may carry any value: enumerations are kept as read.
    bool m_bEnable = false;
    // Four bytes wide to match the 32-bit reads and writes of the file format.
    std::uint32_t m_eTest = TEST_GREATER;
    std::uint32_t m_uiRef = 0;
    // All 32 bits are set, so a new property masks nothing out.
    std::uint32_t m_uiMask = 0xFFFFFFFFu;
    std::uint32_t m_eFailAct = ACTION_KEEP;
    std::uint32_t m_eZFailAct = ACTION_KEEP;
    // Unlike the two failure actions, which keep the stored value, the default on a pass changes
    // it.
    std::uint32_t m_ePassAct = ACTION_INCREMENT;
    std::uint32_t m_eDrawMode = DRAW_CCW_OR_BOTH;
};

NiSmartPointer(NiStencilProperty);
