#pragma once
// Extra data holding text: one string, an array of strings, or an array of switch
// labels with the index of the chosen one. Each string may be absent (null); an empty
// array is "no array": the count is 0.

#include "engine/core/NiExtraData.h"

#include <cstdint>
#include <vector>

class NiStringExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    NiStringExtraData() = default;
    // Keeps a copy; null gives no string.
    explicit NiStringExtraData(const char* value) : m_kString(value) {}
    static NiObject* CreateObject();

    // Null when there is no string.
    const char* GetValue() const { return m_kString.Get(); }
    void SetValue(const char* value) { m_kString.Set(value); }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiHeapString m_kString;
};

NiSmartPointer(NiStringExtraData);

class NiStringsExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    NiStringsExtraData() = default;
    // Copies `size` strings (null entries stay absent); a null array gives none.
    NiStringsExtraData(std::uint32_t size, const char* const* values) { SetArray(size, values); }
    static NiObject* CreateObject();

    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(m_kValues.size()); }
    // Replaces the strings with copies; a null array or size 0 leaves none.
    void SetArray(std::uint32_t size, const char* const* values);
    // False (nothing stored) when the index is not below the count.
    bool SetValue(std::uint32_t index, const char* value);
    // Null when the index is not below the count or the string is absent.
    const char* GetValue(std::uint32_t index) const;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::vector<NiHeapString> m_kValues;
};

NiSmartPointer(NiStringsExtraData);

// The labels of a switch node's children and the index of the active one (-1: none).
class NiSwitchStringExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    NiSwitchStringExtraData() = default;
    // Copies `size` strings (null entries stay absent); a null array gives none.
    NiSwitchStringExtraData(std::uint32_t size, const char* const* values, std::int32_t index) {
        SetArray(size, values);
        m_iIndex = index;
    }
    static NiObject* CreateObject();

    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(m_kValues.size()); }
    // Replaces the strings with copies; a null array or size 0 leaves none.
    void SetArray(std::uint32_t size, const char* const* values);
    // False (nothing stored) when the index is not below the count.
    bool SetValue(std::uint32_t index, const char* value);
    // Null when the index is not below the count or the string is absent.
    const char* GetValue(std::uint32_t index) const;

    // Stored as given; a file may hold any value.
    std::int32_t GetIndex() const { return m_iIndex; }
    void SetIndex(std::int32_t index) { m_iIndex = index; }

    // The copy keeps the index only while it selects one of the strings, else -1.
    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::vector<NiHeapString> m_kValues;
    std::int32_t m_iIndex = -1;
};

NiSmartPointer(NiSwitchStringExtraData);
