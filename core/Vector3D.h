#pragma once

#include "core/Object.h"

// A point or direction of three floats whose setters refuse NaN.
class Vector3D : public virtual Object {
public:
    float x = 0;
    float y = 0;
    float z = 0;

    Vector3D() = default;
    // set(x, y, z): throws "ArithmeticException" for a NaN.
    Vector3D(float x, float y, float z);
    // set(*other): the testing copy, apart from the plain copy, which tests
    // nothing.
    explicit Vector3D(const Vector3D* other);
    Vector3D(const Vector3D&) = default;
    Vector3D& operator=(const Vector3D&) = default;

    // Stores the values, then throws the plain text "ArithmeticException"
    // when one is NaN (the values stay stored).
    void set(float x, float y, float z);
    void set(const Vector3D& other);
    float getX() const { return x; }
    float getY() const { return y; }
    float getZ() const { return z; }
    // Throws "ArithmeticException()" for the zero vector; a vector too small
    // for its squares to add up to more than 0 is left as it is.
    void normalize();
};
