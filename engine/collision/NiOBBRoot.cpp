// Building oriented-box trees, and the root's operations.

#include "engine/collision/NiOBBRoot.h"

#include "engine/core/NiMatrix3.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Builds a binary tree of oriented boxes over an indexed triangle mesh and holds the entry points
// for querying it. The build gathers area, centroid and second moments per triangle, then works
// from the top down: fit a box to a range, split the range at the box centre, and go on until
// single triangles become leaves or a range is small enough to stay a bare box. Collision queries
// pass the roots' change counts down as stamps, which tell nodes when to refresh their world
// boxes. Leaves keep pointers into the caller's world vertices, so that array must outlive the
// tree.
constexpr float kOBBThird = 0.33333334f;
// Compared with extents scaled to a unit vector, so it is a proportion of the box's size and not a
// length.
constexpr float kOBBFlatExtent = 0.0001f;

// The box with the given centre and axes, fitted around points given by their offsets
// from that centre: per axis the lowest and highest projection (both starting at 0);
// the centre moves to the middle of each range.
class OBBExtentFit {
public:
    // The axes must be unit length and perpendicular to one another, or the projections would not
    // be distances along them.
    OBBExtentFit(const NiPoint3& center, const NiPoint3 (&axes)[3]) : m_kCenter(center) {
        for (unsigned int i = 0; i < 3; ++i) {
            m_akAxis[i] = axes[i];
        }
    }
    void Add(const NiPoint3& point) {
        const NiPoint3 d = point - m_kCenter;
        for (unsigned int i = 0; i < 3; ++i) {
            const float p = m_akAxis[i].Dot(d);
            if (p < m_afLow[i]) {
                m_afLow[i] = p;
            }
            if (p > m_afHigh[i]) {
                m_afHigh[i] = p;
            }
        }
    }
    void Store(NiBoxBV& box) const {
        NiPoint3 center = m_kCenter;
        for (unsigned int i = 0; i < 3; ++i) {
            box.SetAxis(i, m_akAxis[i]);
            box.SetExtent(i, (m_afHigh[i] - m_afLow[i]) * 0.5f);
            // Projections from -1 to 3 give an extent of 2 and move the centre by 1 along the
            // axis.
            center += ((m_afLow[i] + m_afHigh[i]) * 0.5f) * m_akAxis[i];
        }
        box.SetCenter(center);
    }

private:
    NiPoint3 m_kCenter;
    NiPoint3 m_akAxis[3];
    float m_afLow[3] = {0.0f, 0.0f, 0.0f};
    float m_afHigh[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace

// What building a tree needs: the triangles, their areas and centroids, and the two
// index arrays the ranges are split between.
struct NiOBBBuild {
    // Handed to each node and leaf, which read the step length and velocity through it during
    // queries.
    NiOBBRoot* m_pkRoot;
    const std::uint16_t* m_pusTriangles;
    const NiPoint3* m_pkModel;
    NiPoint3* m_pkWorld;
    // Ranges whose last - first is below this stay a single box without children.
    int m_iMinSplit;
    // What the fits read of each triangle.
    struct Triangle {
        float m_fArea;
        NiPoint3 m_kCentroid;
        float m_afMoments[6]; // P0P0ᵀ + P1P1ᵀ + P2P2ᵀ + ccᵀ: xx, xy, xz, yy, yz, zz
    };
    std::vector<Triangle> m_kTriangles;

    NiOBBNode* m_pkNodes;
    NiOBBLeaf* m_pkLeaves;
    unsigned int m_uiNodesUsed = 0;
    unsigned int m_uiLeavesUsed = 0;

    NiOBBBuild(NiOBBRoot* root, std::uint16_t count, const std::uint16_t* triangles,
               const NiPoint3* model, NiPoint3* world, int minSplit, NiOBBNode* nodes,
               NiOBBLeaf* leaves)
        : m_pkRoot(root), m_pusTriangles(triangles), m_pkModel(model), m_pkWorld(world),
          m_iMinSplit(minSplit), m_kTriangles(count), m_pkNodes(nodes), m_pkLeaves(leaves) {
        // Done once per triangle, so that fitting a range at each level only has to add up ready
        // sums.
        for (std::uint16_t j = 0; j < count; ++j) {
            const NiPoint3& p0 = Corner(j, 0);
            const NiPoint3& p1 = Corner(j, 1);
            const NiPoint3& p2 = Corner(j, 2);
            Triangle& t = m_kTriangles[j];
            t.m_fArea = 0.5f * std::sqrt((p1 - p0).Cross(p2 - p0).SqrLength());
            t.m_kCentroid = (p2 + (p0 + p1)) * kOBBThird;
            float* m = t.m_afMoments;
            std::fill(m, m + 6, 0.0f);
            const NiPoint3* points[4] = {&p0, &p1, &p2, &t.m_kCentroid};
            for (const NiPoint3* p : points) {
                m[0] += p->x * p->x;
                m[1] += p->x * p->y;
                m[2] += p->x * p->z;
                m[3] += p->y * p->y;
                m[4] += p->y * p->z;
                m[5] += p->z * p->z;
            }
        }
    }

    const NiPoint3& Corner(std::uint16_t triangle, unsigned int k) const {
        // The index is computed in unsigned int, since three times a 16-bit triangle number can
        // exceed 16 bits.
        return m_pkModel[m_pusTriangles[3u * triangle + k]];
    }

    // The box of the triangles at index[first..last]: centred on their area-weighted
    // mean, along the eigenvectors of their covariance.
    void Fit(NiOBBNode& node, const std::uint16_t* index, int first, int last) const {
        float total = 0.0f;
        for (int i = first; i <= last; ++i) {
            total += m_kTriangles[index[i]].m_fArea;
        }
        // Triangles without area would weigh nothing at all; weigh them alike instead.
        const bool unit = !(total > 0.0f);
        if (unit) {
            total = static_cast<float>(last - first + 1);
        }
        NiPoint3 mean;
        float moments[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        for (int i = first; i <= last; ++i) {
            const Triangle& t = m_kTriangles[index[i]];
            const float weight = unit ? 1.0f : t.m_fArea;
            mean += weight * t.m_kCentroid;
            for (unsigned int k = 0; k < 6; ++k) {
                moments[k] += weight * t.m_afMoments[k];
            }
        }
        // Areas 1 and 3 with centroids at x = 0 and x = 4 give a mean of x = 3. The total is above
        // 0 here: either real area or a count of at least one.
        mean /= total;
        // The covariance is symmetric: entry (r, c) from the moment of the pair.
        static constexpr unsigned int kEntry[3][3] = {{0, 1, 2}, {1, 3, 4}, {2, 4, 5}};
        NiMatrix3 covariance;
        for (unsigned int r = 0; r < 3; ++r) {
            for (unsigned int c = 0; c < 3; ++c) {
                // Each triangle added four points to its moments, three corners and the centroid,
                // hence the 4. Subtracting the product of the means turns raw moments into a
                // covariance.
                covariance.m_pEntry[r][c] =
                    moments[kEntry[r][c]] / (4.0f * total) - mean[r] * mean[c];
            }
        }
        NiPoint3 axes[3];
        GetPrincipalAxes(covariance, axes);
        OBBExtentFit fit(mean, axes);
        for (int i = first; i <= last; ++i) {
            // The covariance only sets the directions. The size comes from the corners themselves,
            // so the box encloses each triangle of the range.
            for (unsigned int k = 0; k < 3; ++k) {
                fit.Add(Corner(index[i], k));
            }
        }
        fit.Store(node.m_kModelBox);
        // Until a query brings a stamp other than 0, the model box also serves as the world box.
        node.m_kWorldBox = node.m_kModelBox;
        node.m_uiStamp = 0;
        node.m_pkRoot = m_pkRoot;
    }

    // Splits index[first..last] into scratch: triangles whose centroid lies on the positive
    // side of the box centre along axis 0 (or 1, or 2: the first axis that leaves both
    // parts non-empty) go left, written upward from first; the rest go right, written
    // downward from last. Centroids on the plane go left up to the middle position.
    // Without such an axis the range is halved by position.
    void Split(const NiOBBNode& node, const std::uint16_t* index, std::uint16_t* scratch, int first,
               int last, int& leftEnd) const {
        const int mid = (first + last) / 2;
        const NiPoint3& center = node.m_kModelBox.GetCenter();
        for (unsigned int k = 0; k < 3; ++k) {
            const NiPoint3& axis = node.m_kModelBox.GetAxis(k);
            int left = first;
            int right = last;
            for (int i = first; i <= last; ++i) {
                const std::uint16_t j = index[i];
                const float d = axis.Dot(m_kTriangles[j].m_kCentroid - center);
                if (d > 0.0f || (d == 0.0f && i <= mid)) {
                    // The two write positions close in on each other, so each slot of the range is
                    // filled exactly once. Offsets 1, -1, 2 for triangles 4, 7, 9 give 4, 9, 7,
                    // with the right part in reverse order.
                    scratch[left++] = j;
                } else {
                    scratch[right--] = j;
                }
            }
            // Both parts must be non-empty, or a child would get the same range again and the
            // build would not end. A failed attempt is simply overwritten by the next axis.
            if (left > first && left <= last) {
                leftEnd = left - 1;
                return;
            }
        }
        for (int i = first; i <= last; ++i) {
            scratch[i] = index[i];
        }
        // With at least two triangles mid is below last, so both halves have something in them.
        leftEnd = mid;
    }

    // A node over index[first..last] (at least two triangles). The right child of each
    // node is built in the same loop, so only left children add stack depth.
    NiOBBNode* BuildNode(int first, int last, std::uint16_t* index, std::uint16_t* scratch) {
        NiOBBNode* top = NewNode();
        NiOBBNode* node = top;
        for (;;) {
            Fit(*node, index, first, last);
            // A minSplit of 4 keeps four triangles (last - first = 3) in one box and splits five.
            // With 1 or less, splitting goes on down to single triangles.
            if (last - first < m_iMinSplit) {
                break; // a box-only node
            }
            int leftEnd = first;
            Split(*node, index, scratch, first, last, leftEnd);
            const int rightStart = leftEnd + 1;
            // The arrays trade places for the child, because the split order now stands in
            // scratch. The child writes only between first and leftEnd in either array, so the
            // right part in scratch survives until its turn.
            node->m_pkChild0 = leftEnd > first ? BuildNode(first, leftEnd, scratch, index)
                                               : MakeLeaf(scratch[first]);
            if (rightStart == last) {
                node->m_pkChild1 = MakeLeaf(scratch[last]);
                break;
            }
            NiOBBNode* right = NewNode();
            node->m_pkChild1 = right;
            node = right;
            first = rightStart;
            // Only after the left child is finished may the roles change for the right part, which
            // then reads the order just written.
            std::swap(index, scratch);
        }
        return top;
    }

    NiOBBNode* NewNode() {
        // No bounds check: each split makes two non-empty parts, so n triangles need at most n - 1
        // nodes, for example 3 for 4 triangles.
        NiOBBNode* node = &m_pkNodes[m_uiNodesUsed++];
        node->m_pkRoot = m_pkRoot;
        return node;
    }

    NiOBBNode* MakeLeaf(std::uint16_t triangle) {
        // A triangle ends up in at most one leaf, so a store of one leaf per triangle is enough.
        // Those covered by a box-only node leave their slots unused.
        NiOBBLeaf* leaf = &m_pkLeaves[m_uiLeavesUsed++];
        leaf->Build(m_pkRoot, triangle, m_pusTriangles, m_pkModel, m_pkWorld);
        return leaf;
    }
};

// --- root -------------------------------------------------------------------------------

NiOBBRoot::NiOBBRoot(std::uint16_t triangleCount, const std::uint16_t* triangles,
                     const NiPoint3* modelVertices, NiPoint3* worldVertices, int minSplit) {
    if (triangleCount == 0 || !triangles || !modelVertices || !worldVertices) {
        return; // no tree: every query finds nothing
    }
    m_pkLeafStore.reset(new NiOBBLeaf[triangleCount]);
    // BuildNode expects two triangles or more, so a single one becomes a leaf that is itself the
    // top of the tree.
    if (triangleCount == 1) {
        m_pkLeafStore[0].Build(this, 0, triangles, modelVertices, worldVertices);
        m_pkRoot = &m_pkLeafStore[0];
        return;
    }
    m_pkNodeStore.reset(new NiOBBNode[triangleCount - 1u]);
    NiOBBBuild build(this, triangleCount, triangles, modelVertices, worldVertices, minSplit,
                     m_pkNodeStore.get(), m_pkLeafStore.get());
    std::vector<std::uint16_t> index(triangleCount);
    std::vector<std::uint16_t> scratch(triangleCount);
    for (std::uint16_t j = 0; j < triangleCount; ++j) {
        index[j] = j;
    }
    // The index arrays can go away afterwards: nodes hold pointers to children and vertices, not
    // index ranges.
    m_pkRoot = build.BuildNode(0, triangleCount - 1, index.data(), scratch.data());
}

NiOBBRoot::~NiOBBRoot() = default;

// Moves no box itself. The raised count makes nodes refresh when a query next reaches them, and
// they take the transform from the object passed to that query, so it should match this one. An
// unchanged transform leaves the boxes valid.
void NiOBBRoot::UpdateWorldTransform(const NiTransform& world) {
    if (world != m_kWorld) {
        m_kWorld = world;
        ++m_uiChangeCount;
    }
}

bool NiOBBRoot::TestCollision(NiOBBRoot* other, NiAVObject* object0, NiAVObject* object1,
                              int depth0, int depth1) {
    // A tree is not tested against itself, and a root built without triangles meets nothing.
    if (!other || other == this || !m_pkRoot || !other->m_pkRoot) {
        return false;
    }
    return m_pkRoot->TestCollision(other->m_pkRoot, object0, object1, depth0, depth1,
                                   m_uiChangeCount, other->m_uiChangeCount);
}

int NiOBBRoot::FindCollisions(NiOBBRoot* other, NiAVObject* groupObject0, NiAVObject* groupObject1,
                              NiAVObject* object0, NiAVObject* object1, int depth0, int depth1,
                              bool* found) {
    if (!other || other == this || !m_pkRoot || !other->m_pkRoot) {
        return 0;
    }
    return m_pkRoot->FindCollisions(other->m_pkRoot, groupObject0, groupObject1, object0, object1,
                                    depth0, depth1, m_uiChangeCount, other->m_uiChangeCount, found);
}

// The stamp comes from the caller, not from m_uiChangeCount, yet it is compared with the same node
// stamps that collision queries set. One equal to a node's current stamp leaves that box as it is.
int NiOBBRoot::FindRayIntersections(const NiPoint3& origin, const NiPoint3& direction,
                                    NiPickResultSink& pick, bool* hit, NiAVObject* object,
                                    std::uint32_t stamp) {
    if (!m_pkRoot) {
        return 0;
    }
    return m_pkRoot->FindRayIntersections(origin, direction, pick, hit, object, stamp);
}

// --- nodes and leaves ---------------------------------------------------------------------

void NiOBBNode::UpdateWorldBox(const NiTransform& world) {
    m_kWorldBox.UpdateWorldData(m_kModelBox, world);
}

// Approximates the surface direction at a point. A box that is flat along an axis gives that axis,
// whichever side the point is on; a leaf's third axis is perpendicular to its triangle, so this is
// normally the triangle's own normal.
void NiOBBNode::GetBoxNormal(const NiPoint3& point, NiPoint3& normal) const {
    NiPoint3 extents(m_kWorldBox.GetExtent(0), m_kWorldBox.GetExtent(1), m_kWorldBox.GetExtent(2));
    // Scaling first makes flatness relative: extents 10, 5 and 0.0005 give about 0.00004 for the
    // third, which counts as flat.
    extents.Normalize();
    if (extents.x <= kOBBFlatExtent) {
        normal = m_kWorldBox.GetAxis(0);
    } else if (extents.y <= kOBBFlatExtent) {
        normal = m_kWorldBox.GetAxis(1);
    } else if (extents.z <= kOBBFlatExtent) {
        normal = m_kWorldBox.GetAxis(2);
    } else {
        const NiPoint3 d = point - m_kWorldBox.GetCenter();
        NiPoint3 sum;
        for (unsigned int i = 0; i < 3; ++i) {
            const float e = m_kWorldBox.GetExtent(i);
            const NiPoint3& axis = m_kWorldBox.GetAxis(i);
            // Gradient direction of the ellipsoid with the box's extents. With extents 1, 2, 2 and
            // an offset of (1,1,0), the parts are 1 and 0.25, so the normal leans towards the
            // short axis. No extent is near 0 here, as flat boxes were handled above.
            sum += (axis.Dot(d) / (e * e)) * axis;
        }
        sum.Normalize();
        normal = sum;
    }
}

void NiOBBLeaf::Build(NiOBBRoot* root, std::uint16_t triangle, const std::uint16_t* triangles,
                      const NiPoint3* modelVertices, NiPoint3* worldVertices) {
    m_pkRoot = root;
    const std::uint16_t* corners = triangles + 3u * triangle;
    const NiPoint3& p0 = modelVertices[corners[0]];
    const NiPoint3& p1 = modelVertices[corners[1]];
    const NiPoint3& p2 = modelVertices[corners[2]];
    const NiPoint3 center = (p0 + p1 + p2) * kOBBThird;
    NiPoint3 axes[3];
    axes[0] = p1 - p0;
    axes[0].Normalize();
    const NiPoint3 side = p2 - p0;
    // Removes the part of side that runs along the first edge, leaving the in-plane perpendicular.
    // For corners (0,0,0), (4,0,0), (1,3,0), side (1,3,0) becomes (0,3,0).
    axes[1] = side - axes[0].Dot(side) * axes[0];
    axes[1].Normalize();
    axes[2] = axes[0].Cross(axes[1]);
    OBBExtentFit fit(center, axes);
    fit.Add(p0);
    fit.Add(p1);
    fit.Add(p2);
    // The third axis is perpendicular to the triangle, so its extent is 0 up to rounding. In the
    // same example the other extents are 2 and 1.5, around the centre (2, 1.5, 0).
    fit.Store(m_kModelBox);
    m_kWorldBox = m_kModelBox;
    for (unsigned int k = 0; k < 3; ++k) {
        // Points into the shared array instead of copying, so queries see moved vertices without a
        // rebuild. The array must therefore stay at the same address.
        m_apkVertex[k] = worldVertices + corners[k];
    }
}
