#pragma once
// Reading back what a screen text laid out: its glyph quads, page by page in drawing
// order, with their rectangles and colours.

#include "tests/ui/FontTestSupport.h"
#include "ui/SpScreenText.h"

#include <string>
#include <vector>

namespace texttest {

struct Quad {
    int m_iPage = 0;
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    NiColorA m_kColor;
};

// The quads of the pages the last layout drew on (attached to the text).
inline std::vector<Quad> Quads(const SpScreenText& text) {
    std::vector<Quad> quads;
    for (int page = 0; page < text.GetPageCount(); ++page) {
        const SpTextPage& entry = text.GetPage(page);
        if (!entry.m_bUsed || !entry.m_spGeometry) {
            continue;
        }
        const NiScreenElementsData* data = entry.m_spGeometry->GetScreenData();
        const NiPoint3* v = data->NiGeometryData::GetVertices();
        const NiColorA* c = data->GetColors();
        for (unsigned int i = 0; i + 3 < data->GetVertexCount(); i += 4) {
            quads.push_back(Quad{page, v[i].x, v[i].y, v[i + 2].x - v[i].x, v[i + 1].y - v[i].y,
                                 c ? c[i] : NiColorA()});
        }
    }
    return quads;
}

// How many children of the text are page geometries.
inline int AttachedPages(const SpScreenText& text) {
    int count = 0;
    for (unsigned int i = 0; i < text.GetArrayCount(); ++i) {
        if (IsKindOf(&SpScreenGeometryClip::ms_RTTI, text.GetAt(i))) {
            ++count;
        }
    }
    return count;
}

inline bool SameColor(const NiColorA& a, const NiColorA& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace texttest
