#pragma once
// The named areas of a map: circles and rotated rectangles on the ground that scripts and
// game logic test the player's position against. Heights play no part: every test is in
// the ground plane (x, y).
//
// Area file (".aid", little-endian): i32 count, then count records of a 32-byte name, an
// i32 kind and the kind's values: kind 0 (circle) centre x, centre y, radius; kind 1
// (rectangle) centre x, centre y, half width, half depth, angle in degrees (f32 each). A
// record of another kind has no values and leaves its slot empty. At most 256 areas.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class AreaInfoData {
public:
    static constexpr std::size_t kSlotCount = 256;
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::int32_t kCircle = 0;
    static constexpr std::int32_t kSquare = 1;

    class AE_Shape {
    public:
        virtual ~AE_Shape() = default;
        virtual bool Contains(float x, float y) const = 0;

        // The 32-byte zero-padded name.
        const std::array<char, kNameSize>& GetName() const { return m_acName; }
        std::int32_t GetKind() const { return m_iKind; }

    protected:
        AE_Shape(const std::array<char, kNameSize>& name, std::int32_t kind)
            : m_acName(name), m_iKind(kind) {}

    private:
        std::array<char, kNameSize> m_acName;
        std::int32_t m_iKind;
    };

    // A circle: a point on the circle is outside.
    class AE_Circle : public AE_Shape {
    public:
        AE_Circle(const std::array<char, kNameSize>& name, float x, float y, float radius)
            : AE_Shape(name, kCircle), m_fX(x), m_fY(y), m_fRadius(radius) {}
        bool Contains(float x, float y) const override;

    private:
        float m_fX;
        float m_fY;
        float m_fRadius;
    };

    // A rectangle turned by an angle (radians) about its centre: the border is inside.
    class AE_Square : public AE_Shape {
    public:
        AE_Square(const std::array<char, kNameSize>& name, float x, float y, float halfWidth,
                  float halfDepth, float angle)
            : AE_Shape(name, kSquare), m_fX(x), m_fY(y), m_fHalfWidth(halfWidth),
              m_fHalfDepth(halfDepth), m_fAngle(angle) {}
        bool Contains(float x, float y) const override;

    private:
        float m_fX;
        float m_fY;
        float m_fHalfWidth;
        float m_fHalfDepth;
        float m_fAngle;
    };

    AreaInfoData() = default;
    virtual ~AreaInfoData() = default;
    AreaInfoData(const AreaInfoData&) = delete;
    AreaInfoData& operator=(const AreaInfoData&) = delete;

    // False (the table unchanged) when the file does not open; otherwise the table is
    // emptied and refilled from the file, a record cut short ending the reading.
    bool Load(std::string_view path);
    // The same for file bytes in memory (always read).
    void LoadFromMemory(const std::uint8_t* data, std::size_t size);
    // Deletes every shape; count 0.
    void Clear();
    // The first shape, in slot order, whose 32-byte name equals `name` zero-padded to 32
    // bytes; the search stops at the first empty slot. Null when none.
    const AE_Shape* Find(std::string_view name) const;

    std::int32_t GetCount() const { return m_iCount; }
    const AE_Shape* GetShape(std::size_t slot) const;

private:
    std::array<std::unique_ptr<AE_Shape>, kSlotCount> m_akShapes;
    std::int32_t m_iCount = 0;
};
