#pragma once
// Extra data holding an array of floats or of integers. An empty array is "no array":
// the count is 0 and the array pointer null.

#include "engine/core/NiExtraData.h"

#include <cstdint>
#include <vector>

class NiFloatsExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    NiFloatsExtraData() = default;
    // Copies `size` values; a null array gives none.
    NiFloatsExtraData(std::uint32_t size, const float* values) { SetArray(size, values); }
    static NiObject* CreateObject();

    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(m_kValues.size()); }
    // The values, null when there are none.
    const float* GetArray() const { return m_kValues.empty() ? nullptr : m_kValues.data(); }
    // Replaces the values with a copy; a null array or size 0 leaves none.
    void SetArray(std::uint32_t size, const float* values);
    // False (nothing stored) when the index is not below the count.
    bool SetValue(std::uint32_t index, float value);
    // 0 when the index is not below the count.
    float GetValue(std::uint32_t index) const;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::vector<float> m_kValues;
};

NiSmartPointer(NiFloatsExtraData);

class NiIntegersExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    NiIntegersExtraData() = default;
    // Copies `size` values; a null array gives none.
    NiIntegersExtraData(std::uint32_t size, const std::int32_t* values) { SetArray(size, values); }
    static NiObject* CreateObject();

    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(m_kValues.size()); }
    // The values, null when there are none.
    const std::int32_t* GetArray() const { return m_kValues.empty() ? nullptr : m_kValues.data(); }
    // Replaces the values with a copy; a null array or size 0 leaves none.
    void SetArray(std::uint32_t size, const std::int32_t* values);
    // False (nothing stored) when the index is not below the count.
    bool SetValue(std::uint32_t index, std::int32_t value);
    // 0 when the index is not below the count.
    std::int32_t GetValue(std::uint32_t index) const;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::vector<std::int32_t> m_kValues;
};

NiSmartPointer(NiIntegersExtraData);
