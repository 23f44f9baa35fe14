#pragma once
// Writes area files (".aid"): i32 count, then per area a 32-byte NUL-padded name, i32
// kind and its values (f32): kind 0 circle: centre x, centre y, radius; kind 1 rectangle:
// centre x, centre y, half width, half depth, angle in degrees; any other kind: none.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class AreaFileWriter {
public:
    void AddCircle(const std::string& name, float x, float y, float radius);
    void AddRectangle(const std::string& name, float x, float y, float halfWidth, float halfDepth,
                      float angleDegrees);
    // A record of another kind: its name and kind only.
    void AddOtherKind(const std::string& name, std::int32_t kind);

    std::vector<std::uint8_t> Build() const { return BuildWithCount(m_iCount); }
    // The records behind another count, for fixtures of cut or overlong files.
    std::vector<std::uint8_t> BuildWithCount(std::int32_t count) const;

private:
    void AddRecord(const std::string& name, std::int32_t kind, std::initializer_list<float> values);

    std::int32_t m_iCount = 0;
    std::vector<std::uint8_t> m_kRecords;
};
