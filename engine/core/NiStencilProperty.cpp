/*
 * Copies, loads, saves, compares and prints the stencil state. Each of these runs the NiProperty
 * part first and then handles the same eight fields, so a new field has to be added to every one
 * of them. Loading and saving must also keep the same field order, since the file has no field
 * names. Numbers are stored as read, without a range check.
 */
#include "engine/core/NiStencilProperty.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiStencilProperty, NiProperty);

namespace {
// A name's position is its value in TestFunction, so the order must follow that enumeration: entry
// 4 is TEST_GREATER.
const char* const kStencilTestNames[] = {
    "TEST_NEVER",   "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
    "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_ALWAYS",
};
// Indexed by Action and used for all three action fields: entry 3 is ACTION_INCREMENT.
const char* const kActionNames[] = {
    "ACTION_KEEP",      "ACTION_ZERO",      "ACTION_REPLACE",
    "ACTION_INCREMENT", "ACTION_DECREMENT", "ACTION_INVERT",
};
const char* const kDrawModeNames[] = {"DRAW_CCW_OR_BOTH", "DRAW_CCW", "DRAW_CW", "DRAW_BOTH"};
} // namespace

NiObject* NiStencilProperty::CreateObject() {
    return new NiStencilProperty;
}

NiObject* NiStencilProperty::MakeClone(NiCloneContext& context) {
    // CopyFieldsInto is given the clone for the inherited part; the stencil fields are copied by
    // hand below, and one left out would keep its default in the clone.
    auto* clone = new NiStencilProperty;
    CopyFieldsInto(clone, context);
    clone->m_bEnable = m_bEnable;
    clone->m_eTest = m_eTest;
    clone->m_uiRef = m_uiRef;
    clone->m_uiMask = m_uiMask;
    clone->m_eFailAct = m_eFailAct;
    clone->m_eZFailAct = m_eZFailAct;
    clone->m_ePassAct = m_ePassAct;
    clone->m_eDrawMode = m_eDrawMode;
    return clone;
}

bool NiStencilProperty::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // After the base part come one byte for the switch and seven 32-bit values, 29 bytes in all.
    // The chain stops at the first failed read, so later fields keep their earlier values, and the
    // false result makes the stream report a truncated object.
    return NiProperty::LoadBinary(stream) && stream.ReadBool(m_bEnable) && in.ReadUInt32(m_eTest) &&
           in.ReadUInt32(m_uiRef) && in.ReadUInt32(m_uiMask) && in.ReadUInt32(m_eFailAct) &&
           in.ReadUInt32(m_eZFailAct) && in.ReadUInt32(m_ePassAct) && in.ReadUInt32(m_eDrawMode);
}

bool NiStencilProperty::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiProperty::SaveBinary(stream) && stream.WriteBool(m_bEnable) &&
           out.WriteUInt32(m_eTest) && out.WriteUInt32(m_uiRef) && out.WriteUInt32(m_uiMask) &&
           out.WriteUInt32(m_eFailAct) && out.WriteUInt32(m_eZFailAct) &&
           out.WriteUInt32(m_ePassAct) && out.WriteUInt32(m_eDrawMode);
}

bool NiStencilProperty::EqualsObject(const NiObject* other) const {
    if (!NiProperty::EqualsObject(other)) {
        return false;
    }
    // The base comparison has to reject other classes before this cast.
    const auto* stencil = static_cast<const NiStencilProperty*>(other);
    return m_bEnable == stencil->m_bEnable && m_eTest == stencil->m_eTest &&
           m_uiRef == stencil->m_uiRef && m_uiMask == stencil->m_uiMask &&
           m_eFailAct == stencil->m_eFailAct && m_eZFailAct == stencil->m_eZFailAct &&
           m_ePassAct == stencil->m_ePassAct && m_eDrawMode == stencil->m_eDrawMode;
}

void NiStencilProperty::GetDebugStrings(NiDebugStringArray& strings) const {
    NiProperty::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiStencilProperty"));
    // The switch is printed as 1 or 0, because the helper takes an unsigned number.
    strings.push_back(NiMakeDebugUInt("m_bEnable", m_bEnable ? 1u : 0u));
    strings.push_back(NiMakeDebugUInt("m_uiRef", m_uiRef));
    strings.push_back(NiMakeDebugUInt("m_uiMask", m_uiMask));
    strings.push_back(NiMakeDebugEnum("m_eTest", m_eTest, kStencilTestNames));
    strings.push_back(NiMakeDebugEnum("m_eFailAct", m_eFailAct, kActionNames));
    strings.push_back(NiMakeDebugEnum("m_eZFailAct", m_eZFailAct, kActionNames));
    strings.push_back(NiMakeDebugEnum("m_ePassAct", m_ePassAct, kActionNames));
    strings.push_back(NiMakeDebugEnum("m_eDrawMode", m_eDrawMode, kDrawModeNames));
}
