#pragma once
// An expected square image for golden tests drawn in world coordinates [-1, 1]: painted
// rectangle by rectangle, compared with what the device drew while pixels on a change of
// expected colour (where sampling rules may round either way) are not counted.

#include "tests/platform/gl/GlDeviceFixture.h"

#include <cstdint>
#include <vector>

class ExpectedImage {
public:
    ExpectedImage(std::uint32_t size, std::uint32_t background, std::uint32_t dontCare)
        : m_uiSize(size), m_uiDontCare(dontCare),
          m_kPixels(static_cast<std::size_t>(size) * size, background) {}

    // Paints an axis-aligned world rectangle.
    void Paint(float x1, float y1, float x2, float y2, std::uint32_t colour) {
        const float left = WindowX(x1);
        const float right = WindowX(x2);
        const float top = WindowY(y2);
        const float bottom = WindowY(y1);
        for (int y = 0; y < Side(); ++y) {
            for (int x = 0; x < Side(); ++x) {
                if (x >= left && x < right && y >= top && y < bottom) {
                    At(x, y) = colour;
                }
            }
        }
    }

    // Pixels of `drawn` (A8R8G8B8, rows top first) off by more than the tolerance in any
    // channel.
    std::uint32_t CountWrong(const std::vector<std::uint32_t>& drawn, int tolerance) const {
        std::uint32_t wrong = 0;
        for (int y = 0; y < Side(); ++y) {
            for (int x = 0; x < Side(); ++x) {
                const std::uint32_t expected = At(x, y);
                if (!OnEdge(x, y) &&
                    !GlDeviceTest::Near(drawn[Index(x, y)] | 0xFF000000u, expected, tolerance)) {
                    ++wrong;
                }
            }
        }
        return wrong;
    }

private:
    float WindowX(float x) const { return (x + 1.0f) * 0.5f * static_cast<float>(m_uiSize); }
    float WindowY(float y) const { return (1.0f - y) * 0.5f * static_cast<float>(m_uiSize); }
    int Side() const { return static_cast<int>(m_uiSize); }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * m_uiSize + static_cast<std::size_t>(x);
    }
    std::uint32_t& At(int x, int y) { return m_kPixels[Index(x, y)]; }
    std::uint32_t At(int x, int y) const { return m_kPixels[Index(x, y)]; }

    bool OnEdge(int x, int y) const {
        const std::uint32_t expected = At(x, y);
        if (expected == m_uiDontCare) {
            return true;
        }
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < Side() && ny < Side() && At(nx, ny) != expected) {
                    return true;
                }
            }
        }
        return false;
    }

    std::uint32_t m_uiSize;
    std::uint32_t m_uiDontCare;
    std::vector<std::uint32_t> m_kPixels;
};
