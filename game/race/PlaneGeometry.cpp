/*
 * Answers overlap, crossing, angle and circle questions with float formulas. The overloads for
 * ground points hand x and z to the plain pair versions, so a rule changed there changes for both.
 * The segment test works in two stages, boxes first and then sides, and the two circle functions
 * share one weighted-centre formula. How a NaN is answered hangs on the way each comparison is
 * written, so turning a test round can change the result.
 */
#include "game/race/PlaneGeometry.h"

#include "core/DegreeMath.h"
#include "core/GlobalObjects.h"

#include <cmath>
#include <string>

namespace {

// A sum of two ints as the 32-bit machine adds them.
int wrappingSum(int a, int b) {
    // Overflow of signed ints is undefined in C++, so the sum is made unsigned, where it wraps:
    // 2147483647 + 1 becomes -2147483648.
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

Vector3D sharedProjection;

float distance(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return sqrtFloat(dx * dx + dy * dy);
}

// Centre and radius of the circle whose centre weighs the vertices by the
// given side lengths; incircle and excircles differ only in a sign of a side
// and in how the radius is written.
NumArray<float>* weightedCircle(float x1, float y1, float x2, float y2, float x3, float y3, float la,
                                float lb, float lc, bool excircle, NumArray<float>* out) {
    // An array passed in is filled and returned as it is, so it needs room for three values.
    if (out == nullptr) {
        out = new NumArray<float>(3);
        addStatic(out);
    }
    // For the vertices (0, 0), (3, 0), (0, 4) the sides are 5, 4 and 3: s is 12, the centre (1, 1)
    // and the radius 6 / 6 = 1. With the third side negated s is 6, the centre (2, -2) and the
    // radius 12 / 6 = 2.
    const float s = la + lb + lc;
    out->set(0, (la * x1 + lb * x2 + lc * x3) / s);
    out->set(1, (la * y1 + lb * y2 + lc * y3) / s);
    const float area = triangleArea(x1, y1, x2, y2, x3, y3);
    out->set(2, excircle ? 2.0f * area / s : area / (s * 0.5f));
    return out;
}

} // namespace

bool rectIntersects(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
    if (wrappingSum(x2, w2) < x1) return false;
    if (wrappingSum(y2, h2) < y1) return false;
    if (x2 > wrappingSum(x1, w1)) return false;
    return wrappingSum(y1, h1) >= y2;
}

bool rectIntersects(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2) {
    // Written as the ordered tests, so that a NaN fails each of them.
    if (!(x2 + w2 >= x1)) return false;
    if (!(y2 + h2 >= y1)) return false;
    if (!(x2 <= x1 + w1)) return false;
    return y1 + h1 >= y2;
}

bool boundsOverlap(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    // The branch finds which end is the larger, so that no sorted copies are needed; the second
    // segment is rejected when both its ends lie beyond the same end of the first.
    if (x1 >= x2) {
        if ((x1 < x3 && x1 < x4) || (x2 > x3 && x2 > x4)) return false;
    } else if ((x2 < x3 && x2 < x4) || (x1 > x3 && x1 > x4)) {
        return false;
    }
    if (y1 >= y2) {
        if ((y1 < y3 && y1 < y4) || (y2 > y3 && y2 > y4)) return false;
    } else if ((y2 < y3 && y2 < y4) || (y1 > y3 && y1 > y4)) {
        return false;
    }
    return true;
}

bool boundsOverlap(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Vector3D& d) {
    return boundsOverlap(a.x, a.z, b.x, b.z, c.x, c.z, d.x, d.z);
}

bool segmentsStraddle(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    // d1 and d2 are cross products whose signs tell the side of the first line on which points 3
    // and 4 lie. A positive product means the same side; a zero, for a point on the line, passes.
    const float d1 = (x1 - x2) * (y3 - y1) + (y1 - y2) * (x1 - x3);
    const float d2 = (x1 - x2) * (y4 - y1) + (y1 - y2) * (x1 - x4);
    if (d1 * d2 > 0.0f) return false;
    const float e1 = (x3 - x4) * (y1 - y3) + (y3 - y4) * (x3 - x1);
    const float e2 = (x3 - x4) * (y2 - y3) + (y3 - y4) * (x3 - x2);
    return !(e1 * e2 > 0.0f);
}

bool segmentsStraddle(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Vector3D& d) {
    return segmentsStraddle(a.x, a.z, b.x, b.z, c.x, c.z, d.x, d.z);
}

bool segmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    // The box test is needed for collinear segments: (0, 0)-(1, 0) and (5, 0)-(6, 0) give zero
    // cross products and would pass the side test alone.
    return boundsOverlap(x1, y1, x2, y2, x3, y3, x4, y4) && segmentsStraddle(x1, y1, x2, y2, x3, y3, x4, y4);
}

bool segmentsIntersect(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Vector3D& d) {
    return segmentsIntersect(a.x, a.z, b.x, b.z, c.x, c.z, d.x, d.z);
}

float dotFrom(float x0, float y0, float x1, float y1, float x2, float y2) {
    return (x1 - x0) * (x2 - x0) + (y1 - y0) * (y2 - y0);
}

float dot(float ax, float ay, float bx, float by) {
    return ax * bx + ay * by;
}

float cubeRoot(float a) {
    const double v = a;
    double x = 1.0;
    double next = x;
    // Each pass takes the mean of x, x and v / x², until two guesses differ by no more than 1e-11.
    // For 8 the guesses run 1, 3.33, 2.46, 2.08 and on toward 2.
    do {
        x = next;
        next = (2.0 * x + v / (x * x)) / 3.0;
    } while (std::fabs(next - x) > 1e-11);
    return static_cast<float>(next);
}

float triangleArea(float x0, float y0, float x1, float y1, float x2, float y2) {
    // Half the absolute cross product of two edges, so the order of the vertices does not matter.
    return absFloat((x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)) * 0.5f;
}

int orientation(float x0, float y0, float x1, float y1, float x2, float y2) {
    // Twice the signed area: (0, 0), (1, 0), (0, 1) gives 1, and swapping two of the points gives
    // -1.
    const float s = x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1);
    if (s > 0.0f) return 1;
    if (s < 0.0f) return -1;
    return 0;
}

float angleBetween(float ax, float ay, float bx, float by) {
    auto unit = [](float& x, float& y) {
        const float sq = x * x + y * y;
        // Within the tolerance a vector is taken as it is.
        if (sq <= 0.9999f || sq >= 1.0001f) {
            const float len = sqrtFloat(sq);
            x /= len;
            y /= len;
        }
    };
    unit(ax, ay);
    unit(bx, by);
    const float angle = acosDeg(bx * ax + by * ay);
    // The arccosine covers just half a turn, so the sign of the cross product picks the half. From
    // (0, 1) to (1, 0) it is 1, and 90 becomes 270.
    return bx * ay - by * ax > 0.0f ? 360.0f - angle : angle;
}

Vector3D lineIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    // Each line is written as a * x + b * y + c = 0 and the pair is solved by determinants. The
    // lines y = 0 and x = 2 give det -1 and x = -2 / -1 = 2.
    const float a1 = y2 - y1;
    const float b1 = x1 - x2;
    const float c1 = -a1 * x1 - b1 * y1;
    const float a2 = y4 - y3;
    const float b2 = x3 - x4;
    const float c2 = -a2 * x3 - b2 * y3;
    const float det = b1 * a2 - b2 * a1;
    const float x = (c1 * b2 - c2 * b1) / det;
    // det is not tested for zero: 0 / 0 gives the NaN that throws here, while another value over 0
    // gives an infinity that passes.
    if (isNaN(x)) throw std::string("ArithmeticException");
    const float y = (a1 * c2 - a2 * c1) / det;
    if (isNaN(y)) throw std::string("ArithmeticException");
    return Vector3D(x, 0.0f, y);
}

Vector3D lineIntersection(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Vector3D& d) {
    return lineIntersection(a.x, a.z, b.x, b.z, c.x, c.z, d.x, d.z);
}

const Vector3D* projectOntoLine(const Vector3D& a, const Vector3D& b, const Vector3D& p) {
    const float ux = b.x - a.x;
    const float uz = b.z - a.z;
    const float uu = ux * ux + uz * uz;
    if (uu == 0.0f) return nullptr;
    // t is the foot's share of the way from a to b: for a (0, 0), b (4, 0) and p (1, 3) it is 4 /
    // 16, which puts the foot at x 1.
    const float t = (ux * (p.x - a.x) + uz * (p.z - a.z)) / uu;
    sharedProjection.set(a.x + t * ux, 0.0f, a.z + t * uz);
    return &sharedProjection;
}

float angleOf(float x, float y) {
    if (x == 0.0f && y == 0.0f) return 0.0f;
    float r = atan2Deg(y, x);
    if (x < 0.0f) {
        r += 180.0f;
        while (r >= 360.0f)
            r -= 360.0f;
    } else if (x == 0.0f && y < 0.0f) {
        r = 180.0f;
    }
    return r;
}

float angleDistance(float a, float b) {
    float d = absFloat(b - a);
    // The short way crosses 0, so a is moved by one full turn toward b: for 350 and 10, |10 - (350
    // - 360)| is 20. One turn is enough for angles in [0, 360).
    if (d > 180.0f) d = b < a ? absFloat(b - (a - 360.0f)) : absFloat(b - (a + 360.0f));
    return d;
}

NumArray<float>* getExcircle(float x1, float y1, float x2, float y2, float x3, float y3, int which,
                             NumArray<float>* out) {
    // Each length belongs to the side facing the vertex of the same order, so lc, between the
    // first two vertices, faces the third; negating it moves the centre out across that side.
    float la = distance(x2, y2, x3, y3);
    float lb = distance(x3, y3, x1, y1);
    float lc = distance(x1, y1, x2, y2);
    if (which == 0) lc = -lc;
    if (which == 1) la = -la;
    if (which == 2) lb = -lb;
    return weightedCircle(x1, y1, x2, y2, x3, y3, la, lb, lc, true, out);
}

NumArray<float>* getIncircle(float x1, float y1, float x2, float y2, float x3, float y3,
                             NumArray<float>* out) {
    return weightedCircle(x1, y1, x2, y2, x3, y3, distance(x2, y2, x3, y3), distance(x3, y3, x1, y1),
                          distance(x1, y1, x2, y2), false, out);
}
