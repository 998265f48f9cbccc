/*
 * Stores three floats and scales them to length 1, throwing a std::string for a NaN or a zero
 * vector; the constructors go through set, so they can throw too.
 */
#include "core/Vector3D.h"

#include "core/DegreeMath.h"

#include <string>

Vector3D::Vector3D(float x, float y, float z)
{
    set(x, y, z);
}

Vector3D::Vector3D(const Vector3D* other)
{
    set(*other);
}

void Vector3D::set(float nx, float ny, float nz)
{
    x = nx;
    y = ny;
    z = nz;
    if (isNaN(x) || isNaN(y) || isNaN(z)) {
        throw std::string("ArithmeticException");
    }
}

void Vector3D::set(const Vector3D& other)
{
    set(other.x, other.y, other.z);
}

void Vector3D::normalize()
{
    if (x == 0 && y == 0 && z == 0) {
        throw std::string("ArithmeticException()");
    }
    const float xx = x * x;
    const float yy = y * y;
    const float zz = z * z;
    const float sum = (xx + yy) + zz;
    const float length = sqrtFloat(sum);
    // Components of 1e-30 square to 0 as floats; the test avoids dividing by that zero length.
    if (length != 0) {
        x /= length;
        y /= length;
        z /= length;
    }
}
