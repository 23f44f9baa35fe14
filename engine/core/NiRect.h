#pragma once
// A rectangle by its four edges, in the order left, right, top, bottom. Copies between
// 2D buffers use pixels; clears use fractions of the render target.

template <class T> struct NiRect {
    T m_left{};
    T m_right{};
    T m_top{};
    T m_bottom{};

    constexpr NiRect() = default;
    constexpr NiRect(T left, T right, T top, T bottom)
        : m_left(left), m_right(right), m_top(top), m_bottom(bottom) {}
    constexpr bool operator==(const NiRect&) const = default;
};
