/*
 * Implements a 3x3 float matrix stored as [row][column] and applied to column vectors: rotation
 * builders, products, inversion, conversion to angle and axis, an eigenvalue solver for symmetric
 * matrices, and binary and text output. Products and sums are built in a separate result and
 * returned by value, so an operand may also be the target of the assignment. The nine-float
 * constructor takes entries row by row, whereas the three-point one takes columns. Near-singular,
 * near-zero and near-degenerate cases are decided by the small absolute thresholds defined first.
 */
#include "engine/core/NiMatrix3.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiMath.h"
#include "engine/core/NiStringFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// Compared with the determinant itself, so it depends on scale: a uniform scale of 0.005 has
// determinant 1.25e-7 and is refused as singular.
constexpr float kInverseEpsilon = 1e-6f;
constexpr float kMatrixSnapEpsilon = 1e-8f;
// Serves as a length limit for the raw axis and as a squared-length limit for the residual of a
// candidate axis.
constexpr float kMatrixAxisEpsilon = 1e-6f;
constexpr float kEigenSkipEpsilon = 1e-8f;
constexpr int kEigenMaxIterations = 32;

} // namespace

// The index is not checked; row must be 0 to 2, and the same holds for the column in SetCol.
void NiMatrix3::SetRow(unsigned int row, const NiPoint3& p) {
    m_pEntry[row][0] = p.x;
    m_pEntry[row][1] = p.y;
    m_pEntry[row][2] = p.z;
}

void NiMatrix3::SetCol(unsigned int col, const NiPoint3& p) {
    m_pEntry[0][col] = p.x;
    m_pEntry[1][col] = p.y;
    m_pEntry[2][col] = p.z;
}

void NiMatrix3::MakeZero() {
    *this = ZERO;
}

void NiMatrix3::MakeIdentity() {
    *this = IDENTITY;
}

void NiMatrix3::MakeDiagonal(float d0, float d1, float d2) {
    *this = NiMatrix3(d0, 0.0f, 0.0f, 0.0f, d1, 0.0f, 0.0f, 0.0f, d2);
}

// The axis (x, y, z) must have unit length, since it is used as given. The sign convention is that
// 90 degrees about z takes (1, 0, 0) to (0, -1, 0); the three single-axis builders below agree
// with it, and ToAngleAxis reverses it.
void NiMatrix3::MakeRotation(float angle, float x, float y, float z) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    *this = NiMatrix3(c + t * x * x, t * x * y + s * z, t * x * z - s * y, //
                      t * x * y - s * z, c + t * y * y, t * y * z + s * x, //
                      t * x * z + s * y, t * y * z - s * x, c + t * z * z);
}

void NiMatrix3::MakeXRotation(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *this = NiMatrix3(1.0f, 0.0f, 0.0f, 0.0f, c, s, 0.0f, -s, c);
}

void NiMatrix3::MakeYRotation(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *this = NiMatrix3(c, 0.0f, -s, 0.0f, 1.0f, 0.0f, s, 0.0f, c);
}

void NiMatrix3::MakeZRotation(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *this = NiMatrix3(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

void NiMatrix3::ToAngleAxis(float& angle, NiPoint3& axis) const {
    const float(&m)[3][3] = m_pEntry;
    // The trace of a rotation is 1 + 2 cos(angle). Rounding can push the cosine slightly outside
    // -1 to 1, where acos gives NaN, hence the two end cases. The angle comes out between 0 and
    // pi.
    const float cosine = 0.5f * (m[0][0] + m[1][1] + m[2][2] - 1.0f);
    if (cosine <= -1.0f) {
        angle = NI_PI;
    } else if (cosine >= 1.0f) {
        angle = 0.0f;
    } else {
        angle = std::acos(cosine);
    }

    // Subtracting mirrored entries cancels the symmetric part and leaves 2 sin(angle) times the
    // axis. For 90 degrees about z this is (0, 0, 1 - (-1)) = (0, 0, 2), which normalises to (0,
    // 0, 1).
    axis = NiPoint3(m[1][2] - m[2][1], m[2][0] - m[0][2], m[0][1] - m[1][0]);
    if (axis.Length() > kMatrixAxisEpsilon) {
        axis.Normalize();
        return;
    }
    // The sine vanishes both near 0 and near pi, and the angle tells the two apart. Near 0 any
    // axis describes the rotation, so a fixed one is returned.
    if (angle <= 1.0f) {
        axis = NiPoint3::UNIT_X;
        return;
    }

    // Angle near pi: the matrix is almost symmetric, so the axis comes from the diagonal
    // (m_ii = 2 n_i² - 1) and only the signs are unknown. x is taken as non-negative; the
    // sign patterns are tried in turn until M n = n. Rounding can push a diagonal element
    // just below -1, so the root arguments are clamped at 0.
    const NiPoint3 magnitude(std::sqrt(std::max(0.0f, 0.5f * (m[0][0] + 1.0f))),
                             std::sqrt(std::max(0.0f, 0.5f * (m[1][1] + 1.0f))),
                             std::sqrt(std::max(0.0f, 0.5f * (m[2][2] + 1.0f))));
    // Four patterns are enough, because n and -n describe the same half turn. For the axis (0.6,
    // -0.8, 0) the magnitudes are (0.6, 0.8, 0); the first two candidates fail and the third is
    // left unchanged by the matrix, so it is returned.
    const NiPoint3 candidates[4] = {
        magnitude,
        NiPoint3(magnitude.x, magnitude.y, -magnitude.z),
        NiPoint3(magnitude.x, -magnitude.y, -magnitude.z),
        NiPoint3(magnitude.x, -magnitude.y, magnitude.z),
    };
    float bestResidual = 0.0f;
    for (unsigned int i = 0; i < 4; ++i) {
        const float residual = (MultiplyVector(candidates[i]) - candidates[i]).SqrLength();
        if (residual < kMatrixAxisEpsilon) {
            axis = candidates[i];
            return;
        }
        // Keeps the closest candidate as the answer in case rounding stops all four from passing
        // the limit; i == 0 seeds the comparison.
        if (i == 0 || residual < bestResidual) {
            bestResidual = residual;
            axis = candidates[i];
        }
    }
}

// The product applies b to a vector first and this matrix second.
NiMatrix3 NiMatrix3::Multiply(const NiMatrix3& b) const {
    NiMatrix3 result;
    for (unsigned int i = 0; i < 3; ++i) {
        for (unsigned int j = 0; j < 3; ++j) {
            result.m_pEntry[i][j] = m_pEntry[i][0] * b.m_pEntry[0][j] +
                                    m_pEntry[i][1] * b.m_pEntry[1][j] +
                                    m_pEntry[i][2] * b.m_pEntry[2][j];
        }
    }
    return result;
}

// Gives transpose(this) * b without building the transpose: entry (i, j) is column i of this
// matrix dotted with column j of b. For a pure rotation this equals inverse(this) * b.
NiMatrix3 NiMatrix3::TransposeTimes(const NiMatrix3& b) const {
    NiMatrix3 result;
    for (unsigned int i = 0; i < 3; ++i) {
        for (unsigned int j = 0; j < 3; ++j) {
            result.m_pEntry[i][j] = m_pEntry[0][i] * b.m_pEntry[0][j] +
                                    m_pEntry[1][i] * b.m_pEntry[1][j] +
                                    m_pEntry[2][i] * b.m_pEntry[2][j];
        }
    }
    return result;
}

NiPoint3 NiMatrix3::MultiplyVector(const NiPoint3& v) const {
    return {m_pEntry[0][0] * v.x + m_pEntry[0][1] * v.y + m_pEntry[0][2] * v.z,
            m_pEntry[1][0] * v.x + m_pEntry[1][1] * v.y + m_pEntry[1][2] * v.z,
            m_pEntry[2][0] * v.x + m_pEntry[2][1] * v.y + m_pEntry[2][2] * v.z};
}

// Multiplies by the transpose, so for a pure rotation it undoes MultiplyVector.
NiPoint3 NiMatrix3::MultiplyVectorTransposed(const NiPoint3& v) const {
    return {m_pEntry[0][0] * v.x + m_pEntry[1][0] * v.y + m_pEntry[2][0] * v.z,
            m_pEntry[0][1] * v.x + m_pEntry[1][1] * v.y + m_pEntry[2][1] * v.z,
            m_pEntry[0][2] * v.x + m_pEntry[1][2] * v.y + m_pEntry[2][2] * v.z};
}

NiMatrix3 NiMatrix3::Transpose() const {
    // Passing the rows to the constructor that takes columns is what performs the transposition.
    return NiMatrix3(GetRow(0), GetRow(1), GetRow(2));
}

NiMatrix3 NiMatrix3::Scale(float s) const {
    NiMatrix3 result;
    for (unsigned int i = 0; i < 3; ++i) {
        for (unsigned int j = 0; j < 3; ++j) {
            result.m_pEntry[i][j] = m_pEntry[i][j] * s;
        }
    }
    return result;
}

float NiMatrix3::Determinant() const {
    return GetCol(0).Dot(GetCol(1).Cross(GetCol(2)));
}

NiMatrix3 NiMatrix3::operator+(const NiMatrix3& b) const {
    NiMatrix3 result;
    for (unsigned int i = 0; i < 3; ++i) {
        for (unsigned int j = 0; j < 3; ++j) {
            result.m_pEntry[i][j] = m_pEntry[i][j] + b.m_pEntry[i][j];
        }
    }
    return result;
}

NiMatrix3 NiMatrix3::operator-(const NiMatrix3& b) const {
    NiMatrix3 result;
    for (unsigned int i = 0; i < 3; ++i) {
        for (unsigned int j = 0; j < 3; ++j) {
            result.m_pEntry[i][j] = m_pEntry[i][j] - b.m_pEntry[i][j];
        }
    }
    return result;
}

// An exact comparison with no tolerance; a matrix that holds a NaN is not equal even to itself.
bool NiMatrix3::operator==(const NiMatrix3& b) const {
    for (unsigned int i = 0; i < 3; ++i) {
        for (unsigned int j = 0; j < 3; ++j) {
            if (m_pEntry[i][j] != b.m_pEntry[i][j]) {
                return false;
            }
        }
    }
    return true;
}

// Divides the adjugate by the determinant. For diag(2, 4, 5) the adjugate is diag(20, 10, 8) and
// the determinant 40, giving diag(0.5, 0.25, 0.2). out must be a different matrix from this one,
// because column 0 is read again after out has been written.
bool NiMatrix3::Inverse(NiMatrix3& out) const {
    // The rows of the adjugate are the cross products of the column pairs.
    const NiPoint3 row0 = GetCol(1).Cross(GetCol(2));
    const NiPoint3 row1 = GetCol(2).Cross(GetCol(0));
    const NiPoint3 row2 = GetCol(0).Cross(GetCol(1));
    out = NiMatrix3(row0.x, row0.y, row0.z, row1.x, row1.y, row1.z, row2.x, row2.y, row2.z);
    const float determinant = GetCol(0).Dot(row0);
    // When this returns false, out holds the undivided adjugate and not an inverse; InverseOrZero
    // replaces it with zero.
    if (std::fabs(determinant) <= kInverseEpsilon) {
        return false;
    }
    out *= 1.0f / determinant;
    return true;
}

NiMatrix3 NiMatrix3::InverseOrZero() const {
    NiMatrix3 inverse;
    if (!Inverse(inverse)) {
        return ZERO;
    }
    return inverse;
}

// Reads only the diagonal and the entries above it, so the matrix must be symmetric; the lower
// half is never checked. The work is done in double and the outputs are written only on success.
// eigenvectors[i] belongs to eigenvalues[i], and the pairs are not sorted.
bool NiMatrix3::EigenSolveSymmetric(float eigenvalues[3], NiPoint3 eigenvectors[3]) const {
    const float(&m)[3][3] = m_pEntry;
    double v[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    double diagonal[3];
    double sub[3]; // sub[i] couples diagonal[i] and diagonal[i + 1]
    bool reflected = false;

    // Householder reduction: one reflection in the (y, z) plane zeroes m02.
    if (std::fabs(m[0][2]) < kEigenSkipEpsilon) {
        diagonal[0] = m[0][0];
        diagonal[1] = m[1][1];
        diagonal[2] = m[2][2];
        sub[0] = m[0][1];
        sub[1] = m[1][2];
    } else {
        // The length cannot be zero here, as m02 has passed the threshold. Example: m01 = 3, m02 =
        // 4, m11 = 1, m22 = 2 and m12 = 0 give length 5, a = 0.6, b = 0.8 and q = 0.8, so the
        // diagonal entries become 1.64 and 1.36 (their sum is still 3) and sub[1] is -0.48.
        const double length = std::hypot(double(m[0][1]), double(m[0][2]));
        const double a = m[0][1] / length;
        const double b = m[0][2] / length;
        const double q = 2.0 * a * m[1][2] + b * (double(m[2][2]) - m[1][1]);
        diagonal[0] = m[0][0];
        diagonal[1] = m[1][1] + b * q;
        diagonal[2] = m[2][2] - b * q;
        sub[0] = length;
        sub[1] = m[1][2] - a * q;
        v[1][1] = a;
        v[1][2] = b;
        v[2][1] = b;
        v[2][2] = -a;
        reflected = true;
    }
    // There is no third coupling, but the sweep below writes sub[i + 1] and sub[last], which reach
    // index 2.
    sub[2] = 0.0;

    // QL with implicit shifts; the plane rotations accumulate into the columns of v.
    for (int l = 0; l < 3; ++l) {
        int iterations = 0;
        for (;;) {
            // Finds the end of the block that starts at l. A coupling counts as zero once adding
            // it to its neighbouring diagonal entries no longer changes their sum in double
            // precision. If last stays at l, diagonal[l] has converged.
            int last = l;
            for (; last < 2; ++last) {
                const double scale = std::fabs(diagonal[last]) + std::fabs(diagonal[last + 1]);
                if (std::fabs(sub[last]) + scale == scale) {
                    break;
                }
            }
            if (last == l) {
                break;
            }
            // Allows 32 sweeps for each l and then gives up.
            if (iterations++ == kEigenMaxIterations) {
                return false;
            }
            // sub[l] is not zero, or the search would have stopped at l. copysign gives r the sign
            // of g, so their sum cannot cancel and the division that follows is by at least 1 in
            // magnitude.
            double g = (diagonal[l + 1] - diagonal[l]) / (2.0 * sub[l]);
            double r = std::hypot(g, 1.0);
            g = diagonal[last] - diagonal[l] + sub[l] / (g + std::copysign(r, g));
            double s = 1.0;
            double c = 1.0;
            double p = 0.0;
            bool underflow = false;
            // Sweeps upwards from the end of the block, each plane rotation moving the unwanted
            // off-diagonal entry one place nearer to l.
            for (int i = last - 1; i >= l; --i) {
                const double f = s * sub[i];
                const double bb = c * sub[i];
                r = std::hypot(f, g);
                sub[i + 1] = r;
                // f and g are both zero, so f / r would be 0 / 0. The matrix has split here: the
                // pending shift p is taken off, the coupling is cleared and the search for a block
                // starts again.
                if (r == 0.0) {
                    diagonal[i + 1] -= p;
                    sub[last] = 0.0;
                    underflow = true;
                    break;
                }
                s = f / r;
                c = g / r;
                g = diagonal[i + 1] - p;
                r = (diagonal[i] - g) * s + 2.0 * c * bb;
                p = s * r;
                diagonal[i + 1] = g + p;
                g = c * r - bb;
                // Applies the same rotation to columns i and i + 1 of v, so that its columns end
                // up as the eigenvectors. The old value is saved in t because both new values need
                // it.
                for (auto& row : v) {
                    const double t = row[i + 1];
                    row[i + 1] = s * row[i] + c * t;
                    row[i] = c * row[i] - s * t;
                }
            }
            if (underflow) {
                continue;
            }
            diagonal[l] -= p;
            sub[l] = g;
            sub[last] = 0.0;
        }
    }

    // A reflection leaves a left-handed frame; turning one eigenvector round keeps every
    // vector an eigenvector and makes the frame right-handed.
    const double sign2 = reflected ? -1.0 : 1.0;
    for (unsigned int i = 0; i < 3; ++i) {
        const double sign = i == 2 ? sign2 : 1.0;
        eigenvalues[i] = static_cast<float>(diagonal[i]);
        eigenvectors[i] =
            NiPoint3(static_cast<float>(sign * v[0][i]), static_cast<float>(sign * v[1][i]),
                     static_cast<float>(sign * v[2][i]));
    }
    return true;
}

void NiMatrix3::SnapToZero() {
    for (auto& row : m_pEntry) {
        for (float& value : row) {
            // The limit is absolute, not relative to the other entries; a negative zero also
            // becomes plain 0.
            if (std::fabs(value) <= kMatrixSnapEpsilon) {
                value = 0.0f;
            }
        }
    }
}

bool NiMatrix3::LoadBinary(NiBinaryStream& stream) {
    float values[9];
    const bool ok = stream.ReadValues(values, 9);
    for (unsigned int i = 0; i < 9; ++i) {
        // Entries are stored row by row: value 5 goes to [1][2].
        m_pEntry[i / 3][i % 3] = values[i];
    }
    return ok;
}

bool NiMatrix3::SaveBinary(NiBinaryStream& stream) {
    // Changes the matrix itself and not just the output, so that memory and file hold the same
    // values; this is why saving is not const.
    SnapToZero();
    float values[9];
    for (unsigned int i = 0; i < 9; ++i) {
        values[i] = m_pEntry[i / 3][i % 3];
    }
    return stream.WriteValues(values, 9);
}

// Builds a rotation that keeps z upright and points column 1 opposite to the horizontal part of
// direction: (0, -1, 0) gives the identity and (0, 1, 0) a half turn about z. direction needs a
// horizontal part, because its cross product with z is otherwise zero and gives no heading.
NiMatrix3 MakeFacingRotation(const NiPoint3& direction) {
    NiPoint3 a = -direction;
    a.Normalize();
    const NiPoint3 col0 = a.NormalizedCross(NiPoint3::UNIT_Z);
    const NiPoint3 col1 = NiPoint3::UNIT_Z.NormalizedCross(col0);
    return NiMatrix3(col0, col1, NiPoint3::UNIT_Z);
}

std::string NiMakeDebugMatrix(const char* name, const NiMatrix3& matrix) {
    const float(&m)[3][3] = matrix.m_pEntry;
    // %g prints six significant digits, so the text is for reading and cannot restore the exact
    // values.
    return NiFormatString("%s = ((%g,%g,%g),(%g,%g,%g),(%g,%g,%g))", name, m[0][0], m[0][1],
                          m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
}
