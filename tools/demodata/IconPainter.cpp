/*
 * Collects shapes in a list and rasterises them into a square of an RGBA buffer. The shape calls
 * only append, each with the vertical extent that its shading needs, and the list's order is the
 * paint order. Paint first measures how much of each texel every shape covers, then builds each
 * texel from the background, the outline and the shapes on top. It leaves the list alone, so one
 * painter can paint at several places and sizes.
 */
#include "tools/demodata/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDesignSide = 32.0f;
// Samples across a texel, each way.
constexpr int kSamples = 4;
constexpr DemoColour kOutline{16, 14, 20, 255};

// The nearest point is found by projecting onto the line and clamping to the ends, which gives
// lines their round caps. `length` is the squared length; at zero the start point is used, so such
// a line is a disc.
float IconDistanceToSegment(float px, float py, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length = dx * dx + dy * dy;
    float t = length > 0.0f ? ((px - x0) * dx + (py - y0) * dy) / length : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

std::uint8_t IconChannel(float value) {
    // Adding a half after the clamp rounds to nearest, and 255.5 still truncates to 255, so
    // nothing wraps.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

} // namespace

IconPainter& IconPainter::Rect(float x0, float y0, float x1, float y1, DemoColour colour) {
    m_kShapes.push_back({Kind::Rect, {x0, y0, x1, y1, 0.0f}, {}, colour, y0, y1});
    return *this;
}

IconPainter& IconPainter::Disc(float cx, float cy, float radius, DemoColour colour) {
    m_kShapes.push_back({Kind::Disc, {cx, cy, radius, 0.0f, 0.0f}, {}, colour, cy - radius, cy + radius});
    return *this;
}

IconPainter& IconPainter::Ring(float cx, float cy, float radius, float width, DemoColour colour) {
    m_kShapes.push_back(
        {Kind::Ring, {cx, cy, radius, width, 0.0f}, {}, colour, cy - radius - width / 2, cy + radius + width / 2});
    return *this;
}

IconPainter& IconPainter::Line(float x0, float y0, float x1, float y1, float width, DemoColour colour) {
    m_kShapes.push_back({Kind::Line,
                         {x0, y0, x1, y1, width},
                         {},
                         colour,
                         std::min(y0, y1) - width / 2,
                         std::max(y0, y1) + width / 2});
    return *this;
}

IconPainter& IconPainter::Polygon(std::initializer_list<std::pair<float, float>> points, DemoColour colour) {
    // The extent starts inside out, so the first point sets both ends.
    Shape shape{Kind::Polygon, {}, points, colour, 1e9f, -1e9f};
    for (const auto& point : points) {
        shape.m_fTop = std::min(shape.m_fTop, point.second);
        shape.m_fBottom = std::max(shape.m_fBottom, point.second);
    }
    m_kShapes.push_back(std::move(shape));
    return *this;
}

IconPainter& IconPainter::Erase(float x0, float y0, float x1, float y1) {
    // An erasing entry is a rectangle that is never painted itself. It acts only through its place
    // in the list, directly behind the shape it cuts.
    m_kShapes.push_back({Kind::Rect, {x0, y0, x1, y1, 0.0f}, {}, {0, 0, 0, 0}, y0, y1, true});
    return *this;
}

bool IconPainter::Covers(const Shape& shape, float x, float y) {
    const float* v = shape.m_afValues;
    switch (shape.m_eKind) {
    case Kind::Rect:
        // The right and bottom edges are excluded, so rectangles that share an edge do not both
        // claim a sample on it.
        return x >= v[0] && x < v[2] && y >= v[1] && y < v[3];
    case Kind::Disc:
        return std::hypot(x - v[0], y - v[1]) <= v[2];
    case Kind::Ring:
        return std::fabs(std::hypot(x - v[0], y - v[1]) - v[2]) <= v[3] / 2;
    case Kind::Line:
        return IconDistanceToSegment(x, y, v[0], v[1], v[2], v[3]) <= v[4] / 2;
    case Kind::Polygon: {
        bool inside = false;
        const auto& p = shape.m_kPoints;
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            // Counts the edges crossed to the right of the sample; an odd number means inside. The
            // first test also rejects horizontal edges, which keeps the division below from a zero
            // divisor.
            if ((p[i].second > y) != (p[j].second > y) &&
                x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) +
                        p[i].first) {
                inside = !inside;
            }
        }
        return inside;
    }
    }
    return false;
}

void IconPainter::Paint(std::vector<std::uint8_t>& rgba, int stride, int x, int y, int side,
                        const Background* background) const {
    // Design units per texel: 1 for a side of 32, 2 for a side of 16, where the samples of texel 0
    // lie at 0.25, 0.75, 1.25 and 1.75.
    const float scale = kDesignSide / static_cast<float>(side);
    // Each shape's share of each texel, from samples spread over the texel.
    const std::size_t texels = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    std::vector<std::vector<float>> cover(m_kShapes.size(), std::vector<float>(texels, 0.0f));
    std::vector<float> any(texels, 0.0f);
    for (int ty = 0; ty < side; ++ty) {
        for (int tx = 0; tx < side; ++tx) {
            const std::size_t at = static_cast<std::size_t>(ty * side + tx);
            for (std::size_t s = 0; s < m_kShapes.size(); ++s) {
                if (m_kShapes[s].m_bErase) {
                    continue;
                }
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const float px = (static_cast<float>(tx) + (static_cast<float>(sx) + 0.5f) / kSamples) * scale;
                        const float py = (static_cast<float>(ty) + (static_cast<float>(sy) + 0.5f) / kSamples) * scale;
                        bool covered = Covers(m_kShapes[s], px, py);
                        // Just the one entry behind the shape is looked at, so a second Erase in a
                        // row has no effect.
                        if (covered && s + 1 < m_kShapes.size() && m_kShapes[s + 1].m_bErase) {
                            covered = !Covers(m_kShapes[s + 1], px, py);
                        }
                        hits += covered ? 1 : 0;
                    }
                }
                cover[s][at] = static_cast<float>(hits) / (kSamples * kSamples);
                any[at] = std::max(any[at], cover[s][at]);
            }
        }
    }
    // A second pass is needed because the outline reads the coverage of neighbouring texels, which
    // must all be known by then.
    for (int ty = 0; ty < side; ++ty) {
        for (int tx = 0; tx < side; ++tx) {
            const std::size_t at = static_cast<std::size_t>(ty * side + tx);
            float r = 0.0f;
            float g = 0.0f;
            float b = 0.0f;
            float a = 0.0f;
            if (background) {
                const float t = static_cast<float>(ty) / static_cast<float>(std::max(1, side - 1));
                const DemoColour& top = background->m_kTop;
                const DemoColour& bottom = background->m_kBottom;
                const bool edge = tx == 0 || ty == 0 || tx == side - 1 || ty == side - 1;
                const float dim = edge ? 0.55f : 1.0f;
                r = (top.r + (bottom.r - top.r) * t) * dim;
                g = (top.g + (bottom.g - top.g) * t) * dim;
                b = (top.b + (bottom.b - top.b) * t) * dim;
                a = 255.0f;
            }
            // The outline: texels beside the shapes that the shapes barely cover.
            float near = 0.0f;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = tx + dx;
                    const int ny = ty + dy;
                    if (nx >= 0 && ny >= 0 && nx < side && ny < side) {
                        near = std::max(near, any[static_cast<std::size_t>(ny * side + nx)]);
                    }
                }
            }
            // More than half means at least 9 of the 16 samples, in this texel or one of its eight
            // neighbours. The shapes are blended over the outline next, so it stays visible only
            // where they leave room.
            if (near > 0.5f) {
                r = kOutline.r;
                g = kOutline.g;
                b = kOutline.b;
                a = 255.0f;
            }
            for (std::size_t s = 0; s < m_kShapes.size(); ++s) {
                const float share = cover[s][at];
                if (share <= 0.0f) {
                    continue;
                }
                const Shape& shape = m_kShapes[s];
                // At least one unit, so a flat shape does not divide by zero.
                const float height = std::max(1.0f, shape.m_fBottom - shape.m_fTop);
                const float t = std::clamp(((static_cast<float>(ty) + 0.5f) * scale - shape.m_fTop) / height, 0.0f, 1.0f);
                // Falls from 1.25 at the shape's top to 0.8 at its bottom. A red of 214 becomes
                // 267.5 at the top and is cut to 255 only in IconChannel.
                const float light = 1.25f - 0.45f * t;
                r = r * (1.0f - share) + static_cast<float>(shape.m_kColour.r) * light * share;
                g = g * (1.0f - share) + static_cast<float>(shape.m_kColour.g) * light * share;
                b = b * (1.0f - share) + static_cast<float>(shape.m_kColour.b) * light * share;
                // Opacity comes from coverage; the alpha of the shape's colour is not used.
                a = std::max(a, 255.0f * share);
            }
            // Nothing is clipped here: the caller must pass a buffer that holds the whole square
            // at (x, y).
            std::uint8_t* texel =
                &rgba[(static_cast<std::size_t>(y + ty) * static_cast<std::size_t>(stride) +
                       static_cast<std::size_t>(x + tx)) * 4];
            texel[0] = IconChannel(r);
            texel[1] = IconChannel(g);
            texel[2] = IconChannel(b);
            texel[3] = IconChannel(a);
        }
    }
}
